// Decoding picture files into images: PNG through libpng, JPEG through
// libjpeg, Windows bitmaps by hand. Every decoder checks sizes against the
// data it has before it reads or allocates.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "graphics/image.h"
#include "kestlib/context.h"
#include "kestlib/file.h"
#include "kestlib/text.h"

namespace {

// Gives the lower-case text after the last dot of the file name, so "x.PNG" yields "png". A dot
// before the last slash belongs to a folder: "sets.v2/tiles" yields an empty string, which
// ReadFile sends straight to the bitmap path.
std::string Extension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return kest::ToLower(path.substr(dot + 1));
}

// The sides arrive as 64-bit values so that the product cannot wrap: 65535 x 65535 is 4294836225,
// which no longer fits in 32 bits.
bool SizeAcceptable(int64_t w, int64_t h) { return w > 0 && h > 0 && w * h <= clImage::kMaxPixels; }

// ---------------------------------------------------------------- PNG

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Warnings are dropped and decoding goes on; only PngError leaves the decoder.
void PngWarning(png_structp, png_const_charp) {}

// Owns both libpng structures for one decode. A longjmp lands inside ReadPng, which then returns
// normally, so this destructor runs in DecodePng after success and failure alike.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Also copes with a half-built reader: info may be null, and libpng returns at once when png
  // itself is null.
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Nothing with a destructor is created between setjmp and a possible
// longjmp in here: rows and the image belong to the caller.
bool ReadPng(std::FILE* file, PngReader& r, clImage& image, std::vector<png_bytep>& rows) {
  // Must precede the other libpng calls here: an error in one of them comes back to this line with
  // a nonzero value and ends the decode.
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_init_io(r.png, file);
  // DecodePng has already consumed the eight signature bytes, so libpng must not look for them
  // again.
  png_set_sig_bytes(r.png, 8);
  // Makes png_read_info itself raise an error for a side over 65535, before the area is tested
  // below.
  png_set_user_limits(r.png, 65535, 65535);
  png_read_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info);
  const png_uint_32 h = png_get_image_height(r.png, r.info);
  if (!SizeAcceptable(w, h)) return false;
  png_set_strip_16(r.png);
  png_set_packing(r.png);
  // Turns palette indexes into colours, widens low-depth grey to 8 bits and turns a transparency
  // chunk into real alpha.
  png_set_expand(r.png);
  png_set_bgr(r.png);
  // Grey becomes (g, g, g), and opaque pictures get alpha 255.
  png_set_gray_to_rgb(r.png);
  // Adds a fourth byte only to pixels without alpha; pictures that bring their own alpha keep it.
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(r.png);
  // Applies the transformations above to info, so the next test sees the format libpng will
  // deliver instead of the one stored in the file.
  png_read_update_info(r.png, r.info);
  // libpng writes directly into the image's rows, so a row must be exactly four bytes per pixel: a
  // width of 100 has to report 400.
  if (png_get_bit_depth(r.png, r.info) != 8 || png_get_channels(r.png, r.info) != 4 ||
      png_get_rowbytes(r.png, r.info) != size_t{w} * 4)
    return false;
  if (!image.CreateImage(static_cast<int32_t>(w), static_cast<int32_t>(h))) return false;
  rows.resize(h);
  // libpng delivers rows from the top and Row counts from the top, so the pointers hide the
  // bottom-up order in memory. The image must keep its pixels in place until reading ends.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = image.Row(static_cast<int32_t>(y));
  png_read_image(r.png, rows.data());
  // Reads on to the end chunk. An error raised here still fails the picture, although its pixels
  // are already complete.
  png_read_end(r.png, nullptr);
  return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegError {
  // Has to stay the first member: JpegExit turns the library's pointer to mgr back into a
  // JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler would end the whole
// process.
void JpegExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void JpegMessage(j_common_ptr) {}

// Progressive files with endless scans would keep the decoder busy for
// minutes; no real picture has this many.
void JpegProgress(j_common_ptr info) {
  // The library hands over the common part of the structure; the cast holds because ReadJpeg
  // installs this callback only on a decompressor.
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > 200) JpegExit(info);
}

// The library keeps pointers to error and progress in here, so a reader must stay at one address
// while it is in use.
struct JpegReader {
  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  // Stays false until jpeg_create_decompress has returned, so the destructor does not destroy a
  // structure that was never set up.
  bool created = false;
  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

bool ReadJpeg(std::FILE* file, JpegReader& r, clImage& image, std::vector<uint8_t>& line) {
  // Fills in the default handlers, so the two replacements must follow it. It also comes before
  // creation, which can already report errors.
  r.info.err = jpeg_std_error(&r.error.mgr);
  r.error.mgr.error_exit = JpegExit;
  r.error.mgr.output_message = JpegMessage;
  if (setjmp(r.error.jump)) return false;
  jpeg_create_decompress(&r.info);
  r.created = true;
  // Set after creation because jpeg_create_decompress clears the structure apart from the error
  // pointer.
  r.progress.progress_monitor = JpegProgress;
  r.info.progress = &r.progress;
  jpeg_stdio_src(&r.info, file);
  jpeg_read_header(&r.info, TRUE);
  // Greyscale pictures are widened to RGB by the library.
  if (r.info.jpeg_color_space == JCS_GRAYSCALE) r.info.out_color_space = JCS_RGB;
  // Tested before jpeg_start_decompress, which allocates working buffers according to the
  // picture's size.
  if (!SizeAcceptable(r.info.image_width, r.info.image_height)) return false;
  jpeg_start_decompress(&r.info);
  // The loop below reads three bytes per pixel, so CMYK pictures, which come out with four
  // components, are refused.
  if (r.info.output_components != 3 || !SizeAcceptable(r.info.output_width, r.info.output_height)) return false;
  const auto w = static_cast<int32_t>(r.info.output_width);
  const auto h = static_cast<int32_t>(r.info.output_height);
  if (!image.CreateImage(w, h)) return false;
  line.resize(static_cast<size_t>(w) * 3);
  while (r.info.output_scanline < r.info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    const auto y = static_cast<int32_t>(r.info.output_scanline);
    JSAMPROW row = line.data();
    if (jpeg_read_scanlines(&r.info, &row, 1) != 1) return false;
    uint8_t* d = image.Row(y);
    for (int32_t x = 0; x < w; ++x, d += 4) {
      // Swaps red, green, blue into blue, green, red: pixel 2 takes its blue from line[8] and its
      // red from line[6].
      d[0] = line[x * 3 + 2];
      d[1] = line[x * 3 + 1];
      d[2] = line[x * 3];
      d[3] = 255;
    }
  }
  jpeg_finish_decompress(&r.info);
  return true;
}

// ---------------------------------------------------------------- BMP

int32_t Int32At(const uint8_t* p) {
  // Builds the little-endian value byte by byte, so p needs no alignment. The bytes are widened to
  // unsigned first, since shifting a large byte by 24 would overflow int.
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24));
}
int32_t Int16At(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// The parts of a memory bitmap every decoder step needs, checked against
// the block so no row or palette entry is read past its end.
struct BmpLayout {
  int32_t width = 0, height = 0, bits = 0, planes = 0;
  int64_t offset = 0, rowBytes = 0, paletteAt = 0, paletteEntries = 0;
};

// Bytes of one stored row, padded to a multiple of four: five pixels of 24 bits take 15 bytes and
// occupy 16. An unsupported depth gives -1, which ReadBmpLayout rejects.
int64_t RowBytes(int32_t bits, int64_t w) {
  switch (bits) {
    case 1: return ((w + 7) / 8 + 3) / 4 * 4;
    case 4: return ((w + 1) / 2 + 3) / 4 * 4;
    case 8: return (w + 3) / 4 * 4;
    case 16: return (2 * w + 3) / 4 * 4;
    case 24: return (3 * w + 3) / 4 * 4;
    case 32: return 4 * w;
    default: return -1;
  }
}

bool ReadBmpLayout(const uint8_t* data, int64_t size, BmpLayout& b) {
  // 54 bytes are the 14-byte file header plus the 40-byte information header; the fixed reads
  // below all lie within them.
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
  b.offset = Int32At(data + 10);
  const int64_t headerSize = Int32At(data + 14);
  b.width = Int32At(data + 18);
  b.height = Int32At(data + 22);
  b.planes = Int16At(data + 26);
  b.bits = Int16At(data + 28);
  // Also refuses a negative height, so top-down bitmaps are not accepted and the rows can be taken
  // as bottom-up.
  if (b.planes != 1 || !SizeAcceptable(b.width, b.height)) return false;
  b.rowBytes = RowBytes(b.bits, b.width);
  // The offset is compared with size first, so size - offset cannot go negative when the rows are
  // measured against what remains.
  if (b.rowBytes < 0 || b.offset < 14 || b.offset > size || b.rowBytes * b.height > size - b.offset) return false;
  // The palette follows the information header, whatever its size.
  b.paletteAt = 14 + std::max<int64_t>(headerSize, 40);
  if (b.bits <= 8) {
    // Zero when the header size puts the palette beyond the block.
    const int64_t room = std::max<int64_t>(0, (size - b.paletteAt) / 4);
    // Keeps only entries lying inside the block. An 8-bit file of 300 bytes with a 40-byte header
    // has room for (300 - 54) / 4 = 61 of its 256.
    b.paletteEntries = std::min<int64_t>(int64_t{1} << b.bits, room);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- clImage

bool clImage::DecodePng(const std::string& path) {
  // Regular files only: a FIFO would wait and a device never end.
  std::FILE* file = kest::OpenRegularStream(path);
  if (!file) return false;
  png_byte signature[8];
  // Checks the content as well as the name; a file shorter than eight bytes fails here too.
  bool ok = std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
  if (ok) {
    PngReader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (r.png) r.info = png_create_info_struct(r.png);
    std::vector<png_bytep> rows;
    ok = r.info && ReadPng(file, r, *this, rows);
  }
  std::fclose(file);
  // Decoding may stop after CreateImage with some rows filled, so a failure empties the image.
  if (!ok) Free();
  return ok;
}

bool clImage::DecodeJpeg(const std::string& path) {
  std::FILE* file = kest::OpenRegularStream(path);
  if (!file) return false;
  bool ok;
  {
    // Lives in an inner block so that libjpeg is torn down while its source file is still open.
    JpegReader r;
    std::vector<uint8_t> line;
    ok = ReadJpeg(file, r, *this, line);
  }
  std::fclose(file);
  if (!ok) Free();
  return ok;
}

// Takes over the block in both outcomes and leaves the image empty on failure. 32-bit pixels are
// used as stored, fourth byte included; lower depths go through ConvertBmp.
bool clImage::DecodeBmp(std::unique_ptr<clMemory> block) {
  Free();
  if (!block || !block->Data()) return false;
  BmpLayout b;
  if (!ReadBmpLayout(block->Data(), block->Size(), b)) return false;
  if (b.bits == 32) {
    // Worked out before the move, after which block no longer points at the data.
    uint8_t* pixels = block->Data() + b.offset;
    TakeBlock(std::move(block), pixels, b.width, b.height, b.width * 4);
    return true;
  }
  return ConvertBmp(std::move(block));
}

bool clImage::ConvertBmp(std::unique_ptr<clMemory> block) {
  const uint8_t* data = block->Data();
  BmpLayout b;
  if (!ReadBmpLayout(data, block->Size(), b)) return false;
  try {
    CreateImage(b.width, b.height);
  } catch (const clContextError&) {
    return false;
  }
  const uint8_t* palette = data + b.paletteAt;
  // An index past the palette's end is drawn black.
  auto entry = [&](unsigned index, uint8_t* d) {
    if (index < b.paletteEntries) {
      // A palette entry is blue, green, red and a reserved byte; the last is not alpha and is left
      // out.
      std::memcpy(d, palette + index * 4, 3);
    } else {
      d[0] = d[1] = d[2] = 0;
    }
    d[3] = 255;
  };
  // Source rows are bottom-up like ours, so source row k is our row k in memory.
  for (int32_t k = 0; k < b.height; ++k) {
    const uint8_t* s = data + b.offset + k * b.rowBytes;
    uint8_t* d = pixels_ + int64_t{k} * stride_;
    for (int32_t x = 0; x < b.width; ++x, d += 4) {
      switch (b.bits) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 and shifts it by 5.
        case 1: entry((s[x >> 3] >> (7 - (x & 7))) & 1, d); break;
        // Even pixels are in the high half of a byte, odd ones in the low half: x = 3 is the low
        // half of byte 1.
        case 4: entry((x & 1) ? (s[x >> 1] & 15) : (s[x >> 1] >> 4), d); break;
        case 8: entry(s[x], d); break;
        case 16: {
          // Five bits per channel with blue lowest and the top bit ignored. The shift by 3 maps 31
          // to 248, so white does not quite reach 255.
          const unsigned v = s[2 * x] | (s[2 * x + 1] << 8);
          d[0] = static_cast<uint8_t>((v & 31) << 3);
          d[1] = static_cast<uint8_t>(((v >> 5) & 31) << 3);
          d[2] = static_cast<uint8_t>(((v >> 10) & 31) << 3);
          d[3] = 255;
          break;
        }
        case 24: {
          const uint8_t* p = s + 3 * x;
          // Pure magenta is the transparent colour of 24-bit bitmaps, which have no alpha. Only
          // the exact value counts; 254, 0, 255 stays opaque.
          if (p[0] == 255 && p[1] == 0 && p[2] == 255) {
            d[0] = d[1] = d[2] = 128;
            d[3] = 0;
          } else {
            d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = 255;
          }
          break;
        }
        default: return false;
      }
    }
  }
  return true;
}

bool clImage::LoadImage(std::unique_ptr<clMemory> block) {
  if (DecodeBmp(std::move(block))) return true;
  ShowImageMessage("Invalid bitmap file data.");
  return false;
}

bool clImage::LoadFile(const std::string& path) { return ReadFile(path, true); }

bool clImage::DecodeFile(const std::string& path) { return ReadFile(path, false); }

// The extension only picks the first decoder to try. When that fails, the file is read again as a
// bitmap, so a bitmap named "x.png" still loads. With report false the same steps run without
// messages.
bool clImage::ReadFile(const std::string& path, bool report) {
  const std::string ext = Extension(path);
  if ((ext == "png" || ext == "iface") && DecodePng(path)) return true;
  if ((ext == "jpg" || ext == "jpeg") && DecodeJpeg(path)) return true;
  Free();
  clFile file;
  if (!file.Open(path)) {
    if (report) ShowImageMessage(kest::Format("Cannot find '%s' file.", path.c_str()));
    return false;
  }
  std::unique_ptr<clMemory> block = file.ReadAll();
  if (!block) {
    if (report) ShowImageMessage(kest::Format("Unable to load '%s' file.", path.c_str()));
    return false;
  }
  if (DecodeBmp(std::move(block))) return true;
  if (report) ShowImageMessage("Unable to load bitmap file.");
  return false;
}
