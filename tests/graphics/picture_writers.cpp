/*
 * Makes picture files from callbacks or packed rows. The PNG writer packs the whole picture in
 * memory and hands libpng all rows at once, the JPEG writer feeds libjpeg one line at a time, and
 * both return false when the file cannot be opened. The BMP writer lays out the headers by hand
 * and returns bytes instead of a file, so a caller can alter them before saving or loading.
 */
#include "picture_writers.h"

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace pictures {

bool WritePng(const std::string& path, int w, int h, const PngFormat& format, const Sampler& sample) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a later error by jumping back to this point, so the structs and the file are
  // released here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, format.bitDepth, format.colourType,
               format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!format.palette.empty()) {
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < format.palette.size(); i += 3)
      colours.push_back({format.palette[i], format.palette[i + 1], format.palette[i + 2]});
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  }
  if (!format.transparency.empty())
    png_set_tRNS(png, info, format.transparency.data(), static_cast<int>(format.transparency.size()), nullptr);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // Zeroed because samples under 8 bits are ORed into their byte.
  std::vector<std::vector<uint8_t>> rows(h, std::vector<uint8_t>(rowBytes, 0));
  for (int y = 0; y < h; ++y) {
    // Pack samples of any depth, most significant first.
    size_t bit = 0;
    for (int x = 0; x < w; ++x) {
      const std::vector<uint16_t> s = sample(x, y);
      for (int c = 0; c < channels; ++c) {
        const unsigned v = s[c];
        if (format.bitDepth == 16) {
          rows[y][bit / 8] = static_cast<uint8_t>(v >> 8);
          rows[y][bit / 8 + 1] = static_cast<uint8_t>(v);
        } else if (format.bitDepth == 8) {
          rows[y][bit / 8] = static_cast<uint8_t>(v);
        } else {
          // The first sample takes the high bits: at depth 2 the third one starts at bit 4, so it
          // shifts by 8 - 2 - 4 = 2. A sample above the depth's maximum would spill into its
          // neighbour.
          const int shift = 8 - format.bitDepth - static_cast<int>(bit % 8);
          rows[y][bit / 8] |= static_cast<uint8_t>(v << shift);
        }
        bit += format.bitDepth;
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  // Takes complete rows because libpng makes the Adam7 passes itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

bool WriteJpeg(const std::string& path, int w, int h, bool grey, bool progressive,
               const std::function<uint32_t(int x, int y)>& colour) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // Reads the input colour space, so that is set before; quality and progression change these
  // defaults, so they follow.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> line(static_cast<size_t>(w) * c.input_components);
  // jpeg_write_scanlines moves next_scanline on, which ends the loop.
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colour(x, y);
      if (grey) {
        line[x] = static_cast<uint8_t>(v >> 16);
      } else {
        line[x * 3] = static_cast<uint8_t>(v >> 16);
        line[x * 3 + 1] = static_cast<uint8_t>(v >> 8);
        line[x * 3 + 2] = static_cast<uint8_t>(v);
      }
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
  return true;
}

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
}  // namespace

std::vector<uint8_t> Bmp(int w, int h, int bits, const std::vector<uint8_t>& palette,
                         const std::vector<std::vector<uint8_t>>& rows) {
  // Bits rounded up to whole 32-bit words: 2 pixels of 24 bits are 48, (48 + 31) / 32 = 2 words, 8
  // bytes.
  const size_t stride = (static_cast<size_t>(w) * bits + 31) / 32 * 4;
  const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> b{'B', 'M'};
  Put32(b, offset + static_cast<uint32_t>(stride * h));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint16_t>(bits));
  // Compression, image size, two resolutions, colours used and important colours; zeros mean
  // uncompressed and a full palette.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  for (int y = h - 1; y >= 0; --y) {
    std::vector<uint8_t> row = rows[y];
    // Pads a short row and cuts a longer one to the stride.
    row.resize(stride, 0);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

}  // namespace pictures
