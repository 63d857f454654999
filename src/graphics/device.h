#pragma once
// The off-screen surface behind the main window, and the interface image.
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include <QImage>

#include "graphics/image.h"

class QPainter;

// A 32-bit surface whose bytes are both a clImage view (drawn by our own
// code, bottom row first) and a QImage of the same memory (shown on screen).
class clDevice {
 public:
  clDevice() = default;
  ~clDevice() { Free(); }
  clDevice(const clDevice&) = delete;
  clDevice& operator=(const clDevice&) = delete;

  // Replaces any earlier surface by a w x h one (transparent black) and lays
  // `image` over its pixels. False when w or h is below 1 or the memory
  // cannot be had; the old surface is then kept. Views of an old surface
  // are invalid after a successful call.
  bool CreateSurface(int32_t w, int32_t h, clImage& image);
  // Copies one rectangle of the surface (top-left coordinates) to the
  // painter at (destX, destY): one draw call, nothing for an empty or
  // outside rectangle. The copied pixels are made opaque first. With a
  // scale, `scale` surface pixels make one of the painter's logical pixels
  // (its device pixels on a HiDPI screen), so they land one to one.
  void Blit(QPainter& painter, int32_t destX, int32_t destY, const clRect& rect, double scale = 1.0);
  void Free();

  bool IsValid() const { return !surface_.isNull(); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  std::unique_ptr<clMemory> bits_;
  QImage surface_;  // rows appear upside down: row 0 is the bottom row
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// An interface image being decoded on a worker thread: `done` says whether
// it decoded; `image` is complete, and never changed, once `done` is ready.
struct clPrefetchedImage {
  std::string fullPath;
  std::shared_ptr<const clImage> image;
  std::shared_future<bool> done;
};

// The interface image "tsln.iface" (a PNG in the current folder, which is
// the program's data folder), loaded on first use and kept for the program's life.
class clCache {
 public:
  // Makes `view` a view of the interface image at (x, y), w x h; w = 0 means
  // up to the right edge, h = 0 up to the bottom. False (and no image kept)
  // when the file cannot be decoded.
  static bool GetInterfaceImage(clImage& view, int32_t x, int32_t y, int32_t w = 0, int32_t h = 0);
  // Reads another file from now on and forgets the loaded image (tests).
  static void SetInterfaceFile(const std::string& path);
  // Starts decoding the interface image at `fullPath` on a worker thread, so
  // that start-up need not wait for it. The first GetInterfaceImage takes
  // the result when its file is that one, and reads the file itself when
  // the decoding failed.
  static void PrefetchInterfaceImage(const std::string& fullPath);
  // The prefetch started last and not yet taken (no `done` when none), for
  // other workers that read the same picture. Window's thread only.
  static clPrefetchedImage PrefetchedInterfaceImage();
};
