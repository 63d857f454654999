#pragma once
// 32-bit images drawn by our own code.
//
// Pixels are 4 bytes in the order blue, green, red, alpha (straight alpha,
// 255 opaque). Rows are stored bottom-up: the first byte in memory belongs to
// the bottom row. Every coordinate an operation takes is measured from the
// top-left corner, x to the right and y downward.
//
// Copying a clImage record makes a second view of the same pixels, never a
// second image; only the original owns the block. Views must not outlive the
// image they look into.
#include <cstdint>
#include <memory>
#include <string>

#include "kestlib/file.h"

// Colour values as the settings keep them: red in bits 0-7, green in 8-15,
// blue in 16-23, and bits 24-31 written to alpha where an operation says so.
using clColour = uint32_t;

constexpr clColour MakeColour(int red, int green, int blue, int alpha = 0) {
  return static_cast<clColour>((red & 255) | ((green & 255) << 8) | ((blue & 255) << 16) |
                               (static_cast<uint32_t>(alpha & 255) << 24));
}
constexpr int ColourRed(clColour c) { return static_cast<int>(c & 255); }
constexpr int ColourGreen(clColour c) { return static_cast<int>((c >> 8) & 255); }
constexpr int ColourBlue(clColour c) { return static_cast<int>((c >> 16) & 255); }
constexpr int ColourAlpha(clColour c) { return static_cast<int>((c >> 24) & 255); }

// Left, top, right, bottom; right and bottom are exclusive.
struct clRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  static constexpr clRect Sized(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }
  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool operator==(const clRect&) const = default;
};

// Where a failing picture load tells the player: the program sets a hook that
// shows the text in a message box; by default nothing is shown. The texts are
// "Cannot find '%s' file.", "Unable to load '%s' file.", "Unable to load
// bitmap file." and "Invalid bitmap file data.".
using clImageMessageHook = void (*)(const std::string& text);
void SetImageMessageHook(clImageMessageHook hook);
void ShowImageMessage(const std::string& text);

class clImage {
 public:
  // Pictures larger than this many pixels (128 MB decoded) are refused by
  // the decoders.
  static constexpr int64_t kMaxPixels = int64_t{1} << 25;

  clImage() = default;
  ~clImage();
  // A copy is a view of the same pixels (it owns nothing).
  clImage(const clImage& other);
  clImage& operator=(const clImage& other);
  // A move hands the block over.
  clImage(clImage&& other) noexcept;
  clImage& operator=(clImage&& other) noexcept;

  // ---- creation ---------------------------------------------------------
  // w x h transparent black pixels. False (old block kept) when w or h < 1;
  // raises "clMemory::Allocate" when the memory cannot be had.
  bool CreateImage(int32_t w, int32_t h);
  // The w x h rectangle of parent whose top-left is (x, y), cut to parent.
  void View(const clImage& parent, int32_t x, int32_t y, int32_t w, int32_t h);
  void View(const clImage& parent, const clRect& rect);
  // A view over foreign memory laid out like an image (bottom row first).
  void ViewMemory(uint8_t* pixels, int32_t w, int32_t h, int32_t stride);
  // Decodes a PNG (also ".iface"), JPEG or BMP file. Failures show a message
  // through the hook and leave the image without a block.
  bool LoadFile(const std::string& path);
  // Takes a memory BMP file image (file header, information header, palette,
  // pixels). 32-bit bitmaps are used in place; other depths are converted.
  bool LoadImage(std::unique_ptr<clMemory> block);
  // LoadFile without any message, for callers that only want to know.
  bool DecodeFile(const std::string& path);
  // Decoders without messages, for callers that report failures themselves.
  bool DecodePng(const std::string& path);
  bool DecodeJpeg(const std::string& path);
  bool DecodeBmp(std::unique_ptr<clMemory> block);
  // Releases the block; a view releases nothing. The image becomes empty.
  void Free();

  // ---- drawing ----------------------------------------------------------
  // Each drawing operation takes an optional clip rectangle; without one the
  // image's own clip applies. srcRect (optional) picks part of src.
  void Copy(const clImage& src, int32_t x, int32_t y, const clRect* srcRect = nullptr, const clRect* clip = nullptr);
  // Source over destination by source alpha; destination alpha kept.
  void AlphaOver(const clImage& src, int32_t x, int32_t y, const clRect* srcRect = nullptr,
                 const clRect* clip = nullptr);
  // As AlphaOver with the source colours inverted (selected tiles).
  void InvertOver(const clImage& src, int32_t x, int32_t y, const clRect* srcRect = nullptr,
                  const clRect* clip = nullptr);
  // The general over operation, also onto transparent pixels; updates alpha.
  void Compose(const clImage& src, int32_t x, int32_t y, const clRect* srcRect = nullptr,
               const clRect* clip = nullptr);
  // Every pixel gets the colour and bits 24-31 as alpha.
  void Fill(clColour colour, const clRect* clip = nullptr);
  void FillRect(clColour colour, const clRect& rect, const clRect* clip = nullptr);
  void SetAlpha(uint8_t alpha);
  // Colour replaced, alpha scaled: alpha = a * alpha / 255.
  void Tint(clColour colour, uint8_t a);
  // Rows 0..rows-1 fade from the colour at the top to black; rows = 1 fills.
  void Fade(clColour colour, int32_t rows);
  // src scaled to w x h at the top-left, nearest neighbour.
  void Stretch(const clImage& src, int32_t w, int32_t h, const clRect* clip = nullptr);
  // src repeated over w x h from the top-left.
  void TileFill(const clImage& src, int32_t w, int32_t h, const clRect* clip = nullptr);
  // Each channel multiplied by the mask's channel / 255 (same-size area from
  // the top-left of both).
  void Modulate(const clImage& mask);
  // This image becomes src turned a quarter turn counter-clockwise: source
  // column c, row r goes to column r, row srcWidth - 1 - c.
  bool RotateLeft(const clImage& src);
  // This image becomes src reduced (or enlarged) to w x h by area
  // averaging; colour is weighted by alpha so transparent pixels add none.
  bool ScaleArea(const clImage& src, int32_t w, int32_t h);
  // An owned copy of src (all four channels).
  bool Duplicate(const clImage& src);

  // ---- access -----------------------------------------------------------
  bool IsEmpty() const { return pixels_ == nullptr; }
  bool OwnsBlock() const { return block_ != nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  // First byte of the bottom row.
  uint8_t* Pixels() const { return pixels_; }
  // First byte of row y counted from the top.
  uint8_t* Row(int32_t y) const { return pixels_ + static_cast<int64_t>(height_ - y - 1) * stride_; }
  uint8_t* PixelAt(int32_t x, int32_t y) const { return Row(y) + static_cast<int64_t>(x) * 4; }
  // The pixel as a little-endian value 0xAARRGGBB; 0 outside the image.
  uint32_t Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t argb);
  clRect Bounds() const { return {0, 0, width_, height_}; }
  const clRect& Clip() const { return clip_; }
  void SetClip(const clRect& clip) { clip_ = clip; }
  void ResetClip() { clip_ = Bounds(); }

 private:
  void TakeBlock(std::unique_ptr<clMemory> block, uint8_t* pixels, int32_t w, int32_t h, int32_t stride);
  void BecomeView(uint8_t* pixels, int32_t w, int32_t h, int32_t stride);
  bool ConvertBmp(std::unique_ptr<clMemory> block);
  bool ReadFile(const std::string& path, bool report);

  std::unique_ptr<clMemory> block_;
  uint8_t* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  clRect clip_;
};
