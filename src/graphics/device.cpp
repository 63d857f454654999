#include "graphics/device.h"

#include <algorithm>
#include <future>
#include <memory>

#include <QPainter>

#include "kestlib/context.h"
#include "kestlib/file.h"

// ---------------------------------------------------------------- clDevice

bool clDevice::CreateSurface(int32_t w, int32_t h, clImage& image) {
  if (w < 1 || h < 1 || int64_t{w} * h * 4 > INT32_MAX) return false;
  auto bits = std::make_unique<clMemory>();
  if (!bits->TryAllocate(w * h * 4)) return false;
  Free();
  bits_ = std::move(bits);
  width_ = w;
  height_ = h;
  surface_ = QImage(bits_->Data(), w, h, w * 4, QImage::Format_RGB32);
  image.ViewMemory(bits_->Data(), w, h, w * 4);
  return true;
}

void clDevice::Blit(QPainter& painter, int32_t destX, int32_t destY, const clRect& rect, double scale) {
  if (surface_.isNull()) return;
  const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  const int32_t right = std::min(rect.right, width_), bottom = std::min(rect.bottom, height_);
  if (right <= left || bottom <= top) return;
  if (!(scale > 0.0)) scale = 1.0;
  // Fills leave alpha 0 in the background; the screen wants opaque pixels.
  clImage view;
  view.ViewMemory(bits_->Data(), width_, height_, width_ * 4);
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* p = view.PixelAt(left, y);
    for (int32_t x = left; x < right; ++x, p += 4) p[3] = 255;
  }
  // The QImage sees the rows bottom-up: flip while drawing.
  const int32_t w = right - left, h = bottom - top;
  const double x = destX + (left - rect.left) / scale, y = destY + (top - rect.top) / scale;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.translate(x, y + h / scale);
  painter.scale(1, -1);
  painter.drawImage(QRectF(0, 0, w / scale, h / scale), surface_, QRectF(left, height_ - bottom, w, h));
  painter.restore();
}

void clDevice::Free() {
  surface_ = QImage();
  bits_.reset();
  width_ = height_ = 0;
}

// ----------------------------------------------------------------- clCache

namespace {

struct InterfaceCache {
  std::string path;
  clImage image;  // a view of `owner` once a prefetched image is taken
  std::shared_ptr<const clImage> owner;
  clPrefetchedImage prefetch;
};

InterfaceCache& Cache() {
  static InterfaceCache cache{"tsln.iface", {}, {}, {}};
  return cache;
}

std::string FullPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return kest::CurrentFolder() + "/" + path;
}

// Takes the prefetched image when it is of `path` and decoded; always ends
// the prefetch. The image is shared, never changed, with whoever else
// reads it.
bool TakePrefetch(InterfaceCache& cache) {
  clPrefetchedImage prefetch = std::move(cache.prefetch);
  cache.prefetch = {};
  if (!prefetch.done.valid()) return false;
  if (!prefetch.done.get() || prefetch.fullPath != FullPath(cache.path)) return false;
  cache.owner = prefetch.image;
  cache.image = *cache.owner;
  return !cache.image.IsEmpty();
}

}  // namespace

void clCache::PrefetchInterfaceImage(const std::string& fullPath) {
  InterfaceCache& cache = Cache();
  if (cache.prefetch.done.valid() || !cache.image.IsEmpty()) return;
  auto image = std::make_shared<clImage>();
  cache.prefetch.fullPath = fullPath;
  cache.prefetch.image = image;
  // Decoding only: no message is shown from the worker; a failure is read
  // again, and told, on the window's thread.
  cache.prefetch.done =
      std::async(std::launch::async, [image, fullPath] { return image->DecodeFile(fullPath); }).share();
}

clPrefetchedImage clCache::PrefetchedInterfaceImage() { return Cache().prefetch; }

bool clCache::GetInterfaceImage(clImage& view, int32_t x, int32_t y, int32_t w, int32_t h) {
  InterfaceCache& cache = Cache();
  if (cache.image.IsEmpty() && !TakePrefetch(cache) && !cache.image.LoadFile(cache.path)) return false;
  if (w == 0) w = cache.image.Width() - x;
  if (h == 0) h = cache.image.Height() - y;
  view.View(cache.image, x, y, w, h);
  return !view.IsEmpty();
}

void clCache::SetInterfaceFile(const std::string& path) {
  InterfaceCache& cache = Cache();
  if (cache.prefetch.done.valid()) cache.prefetch.done.wait();
  cache.prefetch = {};
  cache.path = path;
  cache.image.Free();
  cache.owner.reset();
}
