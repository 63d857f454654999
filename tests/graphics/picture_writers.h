#pragma once
// Writers of small picture files for the decoder tests: PNG through libpng,
// JPEG through libjpeg, BMP of any depth by hand.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

// A pixel as clImage::Pixel reports it: 0xAARRGGBB.
constexpr uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

// One sample per channel (0..2^depth-1) for pixel (x, y).
using Sampler = std::function<std::vector<uint16_t>(int x, int y)>;

struct PngFormat {
  int colourType;  // PNG_COLOR_TYPE_*
  int bitDepth;
  bool interlaced = false;
  std::vector<uint8_t> palette;       // r, g, b triples for palette pictures
  std::vector<uint8_t> transparency;  // tRNS alpha per palette entry
};
bool WritePng(const std::string& path, int w, int h, const PngFormat& format, const Sampler& sample);

// RGB or greyscale JPEG; `colour` gives r, g, b (grey uses r).
bool WriteJpeg(const std::string& path, int w, int h, bool grey, bool progressive,
               const std::function<uint32_t(int x, int y)>& colour);

// A BMP file: 40-byte header, palette of `palette` b, g, r, 0 quads, rows
// bottom-up padded to 4 bytes. `rows` holds the packed source rows top-down
// (without padding).
std::vector<uint8_t> Bmp(int w, int h, int bits, const std::vector<uint8_t>& palette,
                         const std::vector<std::vector<uint8_t>>& rows);

}  // namespace pictures
