/*
 * Does the pixel work on 32-bit pictures in memory: creates and shares pixel blocks, then copies,
 * blends, fills, tints, scales and turns them. An image owns its block or looks into pixels held
 * elsewhere; CreateImage finishes in TakeBlock and the view calls finish in BecomeView, both of
 * which reset the clip to the full size. Copying and blending first pass through ClipSpan, which
 * settles one destination and source area, and then run row by row with no further bounds tests.
 * FillRect and Stretch get their area from ClipArea instead. Empty pictures and areas that are
 * clipped away draw nothing.
 */
#include "graphics/image.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kestlib/context.h"
#include "kestlib/file.h"

namespace {

// One hook serves the whole program. While it is null, ShowImageMessage drops the text.
clImageMessageHook g_messageHook = nullptr;

// The part of a drawing operation that survives clipping: destination
// (x, y), source (sx, sy), size w x h.
struct Span {
  int32_t x, y, sx, sy, w, h;
};

// Cuts the source rectangle to the source, then the destination area to the
// clip rectangle (itself cut to the destination). False when nothing is left.
bool ClipSpan(const clImage& dst, const clRect* clip, const clImage& src, int32_t x, int32_t y,
              const clRect* srcRect, Span& out) {
  // On false, out is left untouched, so callers must not use it.
  if (dst.IsEmpty() || src.IsEmpty()) return false;
  // A clip passed in replaces the image's own clip; the two are not intersected. Cutting it to the
  // destination here is what lets the row loops write without checks.
  clRect c = clip ? *clip : dst.Clip();
  c.left = std::max(c.left, 0);
  c.top = std::max(c.top, 0);
  c.right = std::min(c.right, dst.Width());
  c.bottom = std::min(c.bottom, dst.Height());
  if (c.IsEmpty()) return false;

  clRect r = srcRect ? *srcRect : src.Bounds();
  // Positions are kept in 64 bits because x plus a width, or x minus a negative source edge, can
  // leave the 32-bit range before the clip brings it back.
  int64_t dx = x, dy = y;
  // A source rectangle that starts outside the source moves the destination by the same amount, so
  // the pixels that do exist keep their place: left = -3 drawn at x = 10 becomes left = 0 at x =
  // 13.
  if (r.left < 0) dx -= r.left, r.left = 0;
  if (r.top < 0) dy -= r.top, r.top = 0;
  r.right = std::min(r.right, src.Width());
  r.bottom = std::min(r.bottom, src.Height());
  int64_t sx = r.left, sy = r.top, w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;

  // What is cut from the left or top must also be skipped in the source. With c.left = 5, x = 2
  // and w = 10, sx grows by 3, w drops to 7 and dx becomes 5. dx is set last because the two steps
  // before it still need its old value.
  if (dx < c.left) sx += c.left - dx, w -= c.left - dx, dx = c.left;
  if (dx + w > c.right) w = c.right - dx;
  if (dy < c.top) sy += c.top - dy, h -= c.top - dy, dy = c.top;
  if (dy + h > c.bottom) h = c.bottom - dy;
  if (w <= 0 || h <= 0) return false;
  out = {static_cast<int32_t>(dx), static_cast<int32_t>(dy), static_cast<int32_t>(sx),
         static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

// The destination area of a fill: rect cut to the clip and the image.
bool ClipArea(const clImage& dst, const clRect* clip, const clRect& rect, clRect& out) {
  if (dst.IsEmpty()) return false;
  const clRect c = clip ? *clip : dst.Clip();
  // The extra 0 and the image size keep the area inside the pixels even when the caller's clip is
  // larger than the image. An inverted or disjoint rectangle comes out empty and gives false.
  out.left = std::max({c.left, rect.left, 0});
  out.top = std::max({c.top, rect.top, 0});
  out.right = std::min({c.right, rect.right, dst.Width()});
  out.bottom = std::min({c.bottom, rect.bottom, dst.Height()});
  return !out.IsEmpty();
}

// Calls op(dstRow, srcRow, w) for each row of a clipped span.
template <typename RowOp>
void ForEachRow(clImage& dst, const clImage& src, const Span& s, RowOp op) {
  for (int32_t j = 0; j < s.h; ++j) op(dst.PixelAt(s.x, s.y + j), src.PixelAt(s.sx, s.sy + j), s.w);
}

// The weights m and 255 - m add up to 255, so the result stays within a byte; the division rounds
// down. Source 200 over destination 100 with m = 128 gives (25600 + 12700) / 255 = 150. d[3] is
// left to the caller.
inline void BlendPixel(uint8_t* d, const uint8_t* s, unsigned m) {
  const unsigned n = 255 - m;
  d[0] = static_cast<uint8_t>((s[0] * m + d[0] * n) / 255);
  d[1] = static_cast<uint8_t>((s[1] * m + d[1] * n) / 255);
  d[2] = static_cast<uint8_t>((s[2] * m + d[2] * n) / 255);
}

inline void AlphaOverScalar(uint8_t* d, const uint8_t* s, int32_t w) {
  for (int32_t i = 0; i < w; ++i, d += 4, s += 4) {
    const unsigned m = s[3];
    if (m == 255) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else if (m != 0) {
      BlendPixel(d, s, m);
    }
  }
}

#if defined(__SSE2__)
// Four pixels at a time. Blocks that are wholly opaque or wholly clear take
// the short ways; the rest use (s*m + d*(255-m)) / 255 in 16-bit lanes, with
// x / 255 computed exactly as (x + 1 + (x >> 8)) >> 8. The alpha lane gets
// m = 0, so the destination alpha is kept.
inline void AlphaOverRow(uint8_t* d, const uint8_t* s, int32_t w) {
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  const __m128i full = _mm_set1_epi16(255);
  int32_t i = 0;
  // Only whole groups of four are handled here. The unaligned loads and stores are needed because
  // a span may start at any pixel.
  for (; i + 4 <= w; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
    const __m128i alpha = _mm_and_si128(sv, alphaBytes);
    __m128i* dp = reinterpret_cast<__m128i*>(d + i * 4);
    const __m128i dv = _mm_loadu_si128(dp);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
      // Takes the colours from the source but the alpha bytes from the destination, as the scalar
      // version does.
      _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(dv, alphaBytes), _mm_andnot_si128(alphaBytes, sv)));
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    // m in the three colour bytes of each pixel, 0 in its alpha byte.
    const __m128i a = _mm_srli_epi32(sv, 24);
    const __m128i m = _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)), _mm_slli_epi32(a, 16));
    auto blend = [&](__m128i s16, __m128i d16, __m128i m16) {
      // The sum is at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, and adding 1 and
      // x >> 8 gives at most 65280. The shifts must be logical ones, since these values pass
      // 32767. For x = 38300 the next line gives (38300 + 1 + 149) >> 8 = 150, the same as the
      // scalar division.
      const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, m16), _mm_mullo_epi16(d16, _mm_sub_epi16(full, m16)));
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = blend(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(m, zero));
    const __m128i hi = blend(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(m, zero));
    _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
  }
  // The last zero to three pixels. Both ways round alike, so no seam shows where they meet.
  AlphaOverScalar(d + i * 4, s + i * 4, w - i);
}
#else
inline void AlphaOverRow(uint8_t* d, const uint8_t* s, int32_t w) { AlphaOverScalar(d, s, w); }
#endif

inline void InvertOverRow(uint8_t* d, const uint8_t* s, int32_t w) {
  for (int32_t i = 0; i < w; ++i, d += 4, s += 4) {
    const unsigned m = s[3];
    if (m == 0) continue;
    // Inverts before blending, so the source alpha weighs the inverted colour: 200 enters the mix
    // as 55. The destination alpha is not touched.
    const unsigned b = 255u - s[0], g = 255u - s[1], r = 255u - s[2];
    if (m == 255) {
      d[0] = static_cast<uint8_t>(b), d[1] = static_cast<uint8_t>(g), d[2] = static_cast<uint8_t>(r);
      continue;
    }
    const unsigned n = 255 - m;
    d[0] = static_cast<uint8_t>((b * m + d[0] * n) / 255);
    d[1] = static_cast<uint8_t>((g * m + d[1] * n) / 255);
    d[2] = static_cast<uint8_t>((r * m + d[2] * n) / 255);
  }
}

inline void ComposeRow(uint8_t* d, const uint8_t* s, int32_t w) {
  for (int32_t i = 0; i < w; ++i, d += 4, s += 4) {
    const unsigned u = d[3], m = s[3];
    // Tested before the source alpha: a clear destination has no colour worth mixing, so it takes
    // the source pixel whole, alpha included.
    if (u == 0) {
      std::memcpy(d, s, 4);
    } else if (m == 0) {
      continue;
    } else if (u == 255) {
      if (m == 255) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
      } else {
        const unsigned n = 255 - m;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((d[c] * n + s[c] * m) / 255);
      }
    } else if (m == 255) {
      std::memcpy(d, s, 4);
    } else {
      // k is the weight the destination keeps behind the source, and k + m is at least 1 because m
      // is not 0 here. With u = m = 128, k = 128 * 127 / 255 = 63; source 200 over 100 gives
      // (25600 + 6300) / 191 = 167, and the new alpha is 255 - 127 * 127 / 255 = 192.
      const unsigned k = u * (255 - m) / 255;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * m + d[c] * k) / (k + m));
      d[3] = static_cast<uint8_t>(255 - (255 - u) * (255 - m) / 255);
    }
  }
}

// Reorders the bytes: a clColour has red lowest while a pixel starts with blue, so the value
// cannot simply be copied into memory.
inline void PutColour(uint8_t* p, clColour colour) {
  p[0] = static_cast<uint8_t>(ColourBlue(colour));
  p[1] = static_cast<uint8_t>(ColourGreen(colour));
  p[2] = static_cast<uint8_t>(ColourRed(colour));
  p[3] = static_cast<uint8_t>(ColourAlpha(colour));
}

}  // namespace

void SetImageMessageHook(clImageMessageHook hook) { g_messageHook = hook; }

void ShowImageMessage(const std::string& text) {
  if (g_messageHook) g_messageHook(text);
}

// ------------------------------------------------------------ life cycle

clImage::~clImage() = default;

// block_ is left out on purpose of the list and so starts null: the copy shares the pixels and the
// current clip but never frees them.
clImage::clImage(const clImage& other)
    : pixels_(other.pixels_),
      width_(other.width_),
      height_(other.height_),
      stride_(other.stride_),
      clip_(other.clip_) {}

clImage& clImage::operator=(const clImage& other) {
  if (this != &other) {
    // The other may be a view into our own block: keep it alive until done.
    std::unique_ptr<clMemory> old = std::move(block_);
    pixels_ = other.pixels_;
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.stride_;
    clip_ = other.clip_;
    // Assigning a view of our own picture narrows this image to that part and keeps ownership. In
    // other cases the old block is freed when old goes out of scope, and views into it end with
    // it.
    if (old && other.pixels_ >= old->Data() && other.pixels_ < old->Data() + old->Size()) block_ = std::move(old);
  }
  return *this;
}

// Only the owner changes, not the address of the block, so views into these pixels stay valid. The
// source is cleared so that it reads as empty.
clImage::clImage(clImage&& other) noexcept
    : block_(std::move(other.block_)),
      pixels_(other.pixels_),
      width_(other.width_),
      height_(other.height_),
      stride_(other.stride_),
      clip_(other.clip_) {
  other.pixels_ = nullptr;
  other.width_ = other.height_ = other.stride_ = 0;
  other.clip_ = {};
}

clImage& clImage::operator=(clImage&& other) noexcept {
  // Without this test a move onto itself would clear the fields at the end and lose the picture.
  if (this != &other) {
    block_ = std::move(other.block_);
    pixels_ = other.pixels_;
    width_ = other.width_;
    height_ = other.height_;
    stride_ = other.stride_;
    clip_ = other.clip_;
    other.pixels_ = nullptr;
    other.width_ = other.height_ = other.stride_ = 0;
    other.clip_ = {};
  }
  return *this;
}

bool clImage::CreateImage(int32_t w, int32_t h) {
  if (w < 1 || h < 1) return false;
  const int64_t bytes = int64_t{w} * h * 4;
  // The size is computed in 64 bits so the limit can be tested before it is narrowed for Allocate.
  if (bytes > INT32_MAX) RaiseContext("clMemory::Allocate");
  auto block = std::make_unique<clMemory>();
  block->Allocate(static_cast<int32_t>(bytes));
  uint8_t* pixels = block->Data();
  // The old block is replaced only now, so a raise during allocation leaves the previous picture
  // in place.
  TakeBlock(std::move(block), pixels, w, h, w * 4);
  return true;
}

// pixels must point into block but need not be its start. The previous block is freed here, and a
// clip set earlier is lost.
void clImage::TakeBlock(std::unique_ptr<clMemory> block, uint8_t* pixels, int32_t w, int32_t h, int32_t stride) {
  block_ = std::move(block);
  pixels_ = pixels;
  width_ = w;
  height_ = h;
  stride_ = stride;
  clip_ = Bounds();
}

void clImage::BecomeView(uint8_t* pixels, int32_t w, int32_t h, int32_t stride) {
  std::unique_ptr<clMemory> old = std::move(block_);
  pixels_ = pixels;
  width_ = w;
  height_ = h;
  stride_ = stride;
  clip_ = Bounds();
  // A view into our own old block keeps that block.
  if (old && pixels && pixels >= old->Data() && pixels < old->Data() + old->Size()) block_ = std::move(old);
}

void clImage::View(const clImage& parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Cut to the parent so a view never reaches outside its pixels.
  const int32_t left = std::clamp(x, 0, parent.width_);
  const int32_t top = std::clamp(y, 0, parent.height_);
  // Adding in 64 bits avoids overflow, and the lower limit left turns a negative width into an
  // empty view. x = -2 with w = 5 gives left = 0 and right = 3: the part outside is dropped, not
  // shifted in.
  const int32_t right = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + w, left, parent.width_));
  const int32_t bottom = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + h, top, parent.height_));
  if (parent.IsEmpty() || right <= left || bottom <= top) {
    BecomeView(nullptr, 0, 0, 0);
    return;
  }
  // The lowest row of the rectangle comes first in memory, hence bottom - 1. The parent's stride
  // is kept so that stepping a row skips the pixels beside the view. The arguments are computed
  // before BecomeView changes anything, so an image may be narrowed to a part of itself.
  BecomeView(parent.PixelAt(left, bottom - 1), right - left, bottom - top, parent.stride_);
}

void clImage::View(const clImage& parent, const clRect& rect) {
  View(parent, rect.left, rect.top, rect.Width(), rect.Height());
}

void clImage::ViewMemory(uint8_t* pixels, int32_t w, int32_t h, int32_t stride) {
  // The stride may exceed the row for padding but must be positive, so memory with its top row
  // first cannot be viewed this way.
  if (!pixels || w < 1 || h < 1 || stride < w * 4) {
    BecomeView(nullptr, 0, 0, 0);
    return;
  }
  BecomeView(pixels, w, h, stride);
}

void clImage::Free() {
  block_.reset();
  pixels_ = nullptr;
  width_ = height_ = stride_ = 0;
  clip_ = {};
}

// ---------------------------------------------------------------- drawing

void clImage::Copy(const clImage& src, int32_t x, int32_t y, const clRect* srcRect, const clRect* clip) {
  Span s{};
  if (!ClipSpan(*this, clip, src, x, y, srcRect, s)) return;
  const size_t bytes = static_cast<size_t>(s.w) * 4;
  // Overlapping copies within one picture go in the safe row order.
  const bool upward = PixelAt(s.x, s.y) > src.PixelAt(s.sx, s.sy);
  for (int32_t k = 0; k < s.h; ++k) {
    const int32_t j = upward ? k : s.h - 1 - k;
    std::memmove(PixelAt(s.x, s.y + j), src.PixelAt(s.sx, s.sy + j), bytes);
  }
}

void clImage::AlphaOver(const clImage& src, int32_t x, int32_t y, const clRect* srcRect, const clRect* clip) {
  Span s{};
  if (ClipSpan(*this, clip, src, x, y, srcRect, s)) ForEachRow(*this, src, s, AlphaOverRow);
}

void clImage::InvertOver(const clImage& src, int32_t x, int32_t y, const clRect* srcRect, const clRect* clip) {
  Span s{};
  if (ClipSpan(*this, clip, src, x, y, srcRect, s)) ForEachRow(*this, src, s, InvertOverRow);
}

void clImage::Compose(const clImage& src, int32_t x, int32_t y, const clRect* srcRect, const clRect* clip) {
  Span s{};
  if (ClipSpan(*this, clip, src, x, y, srcRect, s)) ForEachRow(*this, src, s, ComposeRow);
}

void clImage::Fill(clColour colour, const clRect* clip) { FillRect(colour, Bounds(), clip); }

void clImage::FillRect(clColour colour, const clRect& rect, const clRect* clip) {
  clRect a;
  if (!ClipArea(*this, clip, rect, a)) return;
  uint8_t value[4];
  PutColour(value, colour);
  for (int32_t y = a.top; y < a.bottom; ++y) {
    uint8_t* p = PixelAt(a.left, y);
    for (int32_t x = a.left; x < a.right; ++x, p += 4) std::memcpy(p, value, 4);
  }
}

// Works on every pixel and ignores the clip, as Tint and Modulate do.
void clImage::SetAlpha(uint8_t alpha) {
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* p = Row(y);
    for (int32_t x = 0; x < width_; ++x, p += 4) p[3] = alpha;
  }
}

void clImage::Tint(clColour colour, uint8_t a) {
  for (int32_t y = 0; y < height_; ++y) {
    uint8_t* p = Row(y);
    for (int32_t x = 0; x < width_; ++x, p += 4) {
      // The old alpha has to be read before PutColour overwrites all four bytes. a = 128 on alpha
      // 200 gives 100.
      const unsigned alpha = a * unsigned{p[3]} / 255;
      PutColour(p, colour);
      p[3] = static_cast<uint8_t>(alpha);
    }
  }
}

void clImage::Fade(clColour colour, int32_t rows) {
  if (rows < 1) return;
  // Handled apart because the divisor rows - 1 would be 0. This path goes through Fill and so
  // respects the image's clip, which the row loop below does not.
  if (rows == 1) {
    Fill(colour, nullptr);
    return;
  }
  const int32_t n = rows - 1;
  const int32_t last = std::min(rows, height_);
  for (int32_t i = 0; i < last; ++i) {
    // Runs from n down to 0: five rows of red 200 give 200, 150, 100, 50, 0. If rows exceeds the
    // height, the picture ends before black is reached. The rows are written opaque whatever alpha
    // the colour carries.
    const int32_t k = n - i;
    const clColour c = MakeColour(k * ColourRed(colour) / n, k * ColourGreen(colour) / n,
                                  k * ColourBlue(colour) / n, 255);
    uint8_t value[4];
    PutColour(value, c);
    uint8_t* p = Row(i);
    for (int32_t x = 0; x < width_; ++x, p += 4) std::memcpy(p, value, 4);
  }
}

namespace {

// Source index of destination index i when n source pixels are stretched
// over m destination pixels.
inline int32_t StretchSource(int32_t i, int32_t n, int32_t m) {
  if (i == 0) return 0;
  const int64_t num = int64_t{i - 1} * n;
  const int64_t ceil = (num + m - 1) / m;
  // The clamp is needed at the start too: i = 1 gives a ceiling of 0 and thus -1 before it.
  return static_cast<int32_t>(std::clamp<int64_t>(ceil - 1, 0, n - 1));
}

}  // namespace

void clImage::Stretch(const clImage& src, int32_t w, int32_t h, const clRect* clip) {
  if (src.IsEmpty() || IsEmpty() || w < 1 || h < 1) return;
  if (w == src.width_ && h == src.height_) {
    Copy(src, 0, 0, nullptr, clip);
    return;
  }
  clRect a;
  if (!ClipArea(*this, clip, {0, 0, w, h}, a)) return;
  // Only the clipped area is walked, but source indices are worked out from the full w x h, so
  // redrawing a part gives the same pixels as drawing the whole.
  for (int32_t j = a.top; j < a.bottom; ++j) {
    const uint8_t* s = src.Row(StretchSource(j, src.height_, h));
    uint8_t* d = PixelAt(a.left, j);
    for (int32_t i = a.left; i < a.right; ++i, d += 4) std::memcpy(d, s + int64_t{StretchSource(i, src.width_, w)} * 4, 4);
  }
}

void clImage::TileFill(const clImage& src, int32_t w, int32_t h, const clRect* clip) {
  if (src.IsEmpty() || IsEmpty() || w < 1 || h < 1) return;
  if (w == src.width_ && h == src.height_) {
    Copy(src, 0, 0, nullptr, clip);
    return;
  }
  // Index of the last column, not a count: w = 250 with a source 100 wide gives 2, so copies start
  // at 0, 100 and 200. The copies are whole ones, trimmed only by the clip.
  const int32_t columns = (w - 1) / src.width_;
  const int32_t rows = (h - 1) / src.height_;
  for (int32_t r = 0; r <= rows; ++r) {
    for (int32_t c = 0; c <= columns; ++c) Copy(src, c * src.width_, r * src.height_, nullptr, clip);
  }
}

void clImage::Modulate(const clImage& mask) {
  const int32_t w = std::min(width_, mask.width_);
  const int32_t h = std::min(height_, mask.height_);
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = Row(y);
    const uint8_t* m = mask.Row(y);
    // Alpha is multiplied as well. A mask byte of 255 leaves the channel as it was, and 0 clears
    // it.
    for (int32_t i = 0; i < w * 4; ++i) d[i] = static_cast<uint8_t>(unsigned{d[i]} * m[i] / 255);
  }
}

bool clImage::RotateLeft(const clImage& src) {
  // Turning an image into itself is refused because CreateImage would replace the pixels before
  // they are read.
  if (src.IsEmpty() || &src == this) return false;
  if (!CreateImage(src.height_, src.width_)) return false;
  for (int32_t r = 0; r < src.height_; ++r) {
    const uint8_t* s = src.Row(r);
    // In a source 3 wide, the top right pixel (2, 0) lands at (0, 3 - 1 - 2) = (0, 0), the top
    // left corner.
    for (int32_t c = 0; c < src.width_; ++c) std::memcpy(PixelAt(r, src.width_ - 1 - c), s + int64_t{c} * 4, 4);
  }
  return true;
}

// Turns a view into a picture with its own block. The new rows are packed at w * 4 bytes, whatever
// the stride of src, and the clip covers the full size.
bool clImage::Duplicate(const clImage& src) {
  if (src.IsEmpty() || &src == this) return false;
  if (!CreateImage(src.width_, src.height_)) return false;
  const clRect all = Bounds();
  Copy(src, 0, 0, nullptr, &all);
  return true;
}

uint32_t clImage::Pixel(int32_t x, int32_t y) const {
  // 0 is also the value of a transparent black pixel, so callers cannot tell the two apart. The
  // clip plays no part in reading or in SetPixel.
  if (IsEmpty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* p = PixelAt(x, y);
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void clImage::SetPixel(int32_t x, int32_t y, uint32_t argb) {
  if (IsEmpty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = PixelAt(x, y);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(argb >> (8 * i));
}

namespace {

// One pass of the area-averaging reduction over premultiplied float pixels:
// n source samples become m, each destination sample the mean of the source
// span it covers (partial pixels by their covered fraction).
void AverageLine(const float* src, size_t srcStep, int32_t n, float* dst, size_t dstStep, int32_t m) {
  // Source pixels per destination pixel, and also the total weight of each span. For n = 3 and m =
  // 2 it is 1.5: the first result takes pixel 0 whole and half of pixel 1, the second the other
  // half and pixel 2, each sum divided by 1.5. Steps are counted in floats, so the same code walks
  // rows and columns.
  const double scale = double{static_cast<double>(n)} / m;
  for (int32_t i = 0; i < m; ++i) {
    const double from = i * scale, to = (i + 1) * scale;
    float sum[4] = {0, 0, 0, 0};
    // The test k < n stops a rounding error in to from reading past the last sample.
    for (auto k = static_cast<int32_t>(from); k < n && k < to; ++k) {
      const double weight = std::min<double>(to, k + 1) - std::max<double>(from, k);
      const float* p = src + k * srcStep;
      for (int c = 0; c < 4; ++c) sum[c] += static_cast<float>(p[c] * weight);
    }
    float* d = dst + i * dstStep;
    for (int c = 0; c < 4; ++c) d[c] = static_cast<float>(sum[c] / scale);
  }
}

}  // namespace

bool clImage::ScaleArea(const clImage& src, int32_t w, int32_t h) {
  if (src.IsEmpty() || &src == this || w < 1 || h < 1) return false;
  const int32_t sw = src.width_, sh = src.height_;
  // Premultiplied source, then rows reduced, then columns.
  std::vector<float> in(static_cast<size_t>(sw) * sh * 4), mid(static_cast<size_t>(w) * sh * 4),
      out(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < sh; ++y) {
    const uint8_t* p = src.Row(y);
    float* q = in.data() + static_cast<size_t>(y) * sw * 4;
    for (int32_t x = 0; x < sw; ++x, p += 4, q += 4) {
      const float a = p[3] / 255.0f;
      // Colour is weighted by alpha while alpha stays on the 0 to 255 scale, which is why the way
      // back multiplies by 255 / a.
      q[0] = p[0] * a, q[1] = p[1] * a, q[2] = p[2] * a, q[3] = p[3];
    }
  }
  for (int32_t y = 0; y < sh; ++y)
    AverageLine(in.data() + static_cast<size_t>(y) * sw * 4, 4, sw, mid.data() + static_cast<size_t>(y) * w * 4, 4, w);
  // Columns are walked over the already narrowed rows, so the step from one sample to the next is
  // a full row of w pixels.
  for (int32_t x = 0; x < w; ++x)
    AverageLine(mid.data() + static_cast<size_t>(x) * 4, static_cast<size_t>(w) * 4, sh, out.data() + static_cast<size_t>(x) * 4,
                static_cast<size_t>(w) * 4, h);
  // The source has been read completely by now, so replacing our block cannot disturb the result.
  if (!CreateImage(w, h)) return false;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = Row(y);
    const float* q = out.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x, d += 4, q += 4) {
      const float a = q[3];
      // Undoes the weighting. Opaque red 255 averaged with one clear pixel gives 127.5 for both
      // colour and alpha; the factor 2 restores red to 255 and the alpha rounds to 128. Fully
      // clear pixels become black instead of dividing by 0.
      const float unmul = a > 0 ? 255.0f / a : 0.0f;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(q[c] * unmul + 0.5f, 0.0f, 255.0f));
      d[3] = static_cast<uint8_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
    }
  }
  return true;
}
