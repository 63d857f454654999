/*
 * Supplies the drawing helpers for the pictures and writes the results to disk. Canvases use
 * premultiplied colour, which AddGrain relies on; Finish turns a completed picture into straight
 * alpha and sets the colour of its transparent pixels. Randomness comes from seeded sequences, so
 * equal seeds give equal pictures. SavePng and SaveJpeg create the folder, convert the pixels to
 * the byte order the C libraries expect and pass them to WritePng or WriteJpeg, where library
 * errors come back through setjmp and end as a false result.
 */
#include "paint.h"

#include <jpeglib.h>
#include <png.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace uiart {

QImage NewCanvas(int w, int h, QColor fill) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont Font(const QString& family, double pixelSize, int weight, bool italic) {
  QFont f(family);
  // Qt takes whole pixel sizes, so fractions are rounded: 10.4 becomes 10, 10.5 becomes 11.
  f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void ShadowText(QPainter& p, const QRectF& box, int flags, const QString& text, QColor colour,
                QColor shadow, QPointF offset) {
  p.save();
  p.setPen(shadow);
  p.drawText(box.translated(offset), flags, text);
  p.setPen(colour);
  p.drawText(box, flags, text);
  p.restore();
}

// Builds the text as an outline and paints it in layers: halo, edge, then fill. The fill comes
// last and covers the inner half of the edge stroke, so with an opaque fill about half of
// strokeWidth shows around the letters.
void TitleText(QPainter& p, const QPointF& baseline, const QFont& font, const QString& text,
               const QBrush& fill, QColor stroke, double strokeWidth) {
  QPainterPath path;
  path.addText(baseline, font, text);
  p.save();
  // Soft halo: a few widening translucent strokes.
  for (int i = 4; i >= 1; --i) {
    QColor halo(0, 0, 0, 28);
    p.setPen(QPen(halo, strokeWidth + 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path.translated(1.5, 2.0));
  }
  p.setPen(QPen(stroke, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

double TextWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

// Stop positions run from 0 at the top of r to 1 at the bottom, in the painter's coordinates, so r
// should be the area to be filled.
QLinearGradient Vertical(const QRectF& r, Stops stops) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  return g;
}

QLinearGradient Horizontal(const QRectF& r, Stops stops) {
  QLinearGradient g(r.topLeft(), r.topRight());
  for (const auto& [at, colour] : stops) g.setColorAt(at, colour);
  return g;
}

QPainterPath RoundRect(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Zero maps to itself, so the state must never be zero.
uint32_t Sequence::Next() {
  // xorshift32: short, fast and the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Fills a grid of cellsX by cellsY random values, stored row by row. Both counts must be positive,
// as At divides by them.
PeriodicNoise::PeriodicNoise(int cellsX, int cellsY, uint32_t seed)
    : cx_(cellsX), cy_(cellsY), values_(static_cast<std::size_t>(cellsX * cellsY)) {
  Sequence s(seed);
  for (double& v : values_) v = s.Unit();
}

// Blends the four grid values around (u, v), measured in cells. Indices wrap, so the pattern
// repeats without a seam after cx_ and cy_ cells: with cx_ = 4, u = 3.5 mixes columns 3 and 0
// equally.
double PeriodicNoise::At(double u, double v) const {
  const double fu = std::floor(u), fv = std::floor(v);
  const double tu = u - fu, tv = v - fv;
  // The remainder of a negative number is negative in C++, hence the second step: -1 with n = 4
  // gives 3.
  const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  const int x0 = wrap(static_cast<int>(fu), cx_), y0 = wrap(static_cast<int>(fv), cy_);
  const int x1 = (x0 + 1) % cx_, y1 = (y0 + 1) % cy_;
  const auto at = [&](int x, int y) { return values_[static_cast<std::size_t>(y * cx_ + x)]; };
  // Smoothstep weights are flat at 0 and 1, which avoids visible creases along the cell borders.
  const double su = tu * tu * (3 - 2 * tu), sv = tv * tv * (3 - 2 * tv);
  const double a = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * su;
  const double b = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * su;
  return a + (b - a) * sv;
}

void AddGrain(QImage& img, int amount, uint32_t seed) {
  Sequence s(seed);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // With amount 3 the remainder is 0 to 6 and d is -3 to 3. One draw serves all three
      // channels, so the grain changes brightness and hardly the hue.
      const int d = static_cast<int>(s.Next() % static_cast<uint32_t>(2 * amount + 1)) - amount;
      const QRgb c = row[x];
      const int a = qAlpha(c);
      // Premultiplied channels may not exceed alpha, so the change is scaled by alpha and clamped
      // to it. With a = 128, d = 3 adds 1; transparent pixels stay at 0.
      const auto add = [&](int v) { return qBound(0, v + d * a / 255, a); };
      row[x] = qRgba(add(qRed(c)), add(qGreen(c)), add(qBlue(c)), a);
    }
  }
}

QImage Finish(const QImage& img, QRgb hidden) {
  // Premultiplied pixels cannot carry a colour at alpha 0, so the conversion has to precede the
  // loop.
  QImage out = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      if (qAlpha(row[x]) == 0) row[x] = hidden & 0x00FFFFFFu;
    }
  }
  return out;
}

QImage Shrink(const QImage& img, int w, int h) {
  return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {
bool MakeFolderFor(const QString& path) {
  return QDir().mkpath(QFileInfo(path).absolutePath());
}

// base must stay the first member: libjpeg knows just its address, and OnJpegError casts that back
// to the whole structure.
struct JpegError {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return, so this one jumps back into WriteJpeg.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool WriteJpeg(std::FILE* file, const uchar* pixels, int w, int h, int stride, int quality) {
  jpeg_compress_struct c{};
  JpegError error{};
  c.err = jpeg_std_error(&error.base);
  error.base.error_exit = OnJpegError;
  // Set before the first call that can fail. c starts zeroed, so destroying it is fine even if
  // creating it was what failed. The file stays open for the caller to close.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&c);
    return false;
  }
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, file);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // Rows are found by stride, not by 3 * w, because QImage pads them to multiples of four bytes:
    // 5 pixels take 16 bytes, not 15.
    JSAMPROW row = const_cast<uchar*>(pixels + static_cast<std::ptrdiff_t>(c.next_scanline) * stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return true;
}

// Every row with the "Up" filter at the strongest compression: the program
// decodes these pictures while it starts, and such rows undo about twice as
// fast as the adaptive choice (mostly Paeth), at about the same file size.
bool WritePng(std::FILE* file, const QImage& image, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this one branch cleans up after a failed info
  // struct and after any later failure.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) png_write_row(png, image.constScanLine(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool SavePng(const QImage& img, const QString& path) {
  if (!MakeFolderFor(path)) return false;
  const bool alpha = img.hasAlphaChannel();
  // The format must match the colour type WritePng declares: four bytes a pixel with alpha, three
  // without.
  const QImage bytes = img.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // Written beside the old picture and renamed over it, so a failed run
  // leaves the previous one whole.
  const QString temporary = path + QStringLiteral(".new");
  std::FILE* file = std::fopen(QFile::encodeName(temporary).constData(), "wb");
  if (!file) return false;
  const bool ok = WritePng(file, bytes, alpha);
  // fclose writes out the last buffered bytes and can fail too, on a full disk for example. It
  // stands first so that the file is closed even when ok is false.
  if (std::fclose(file) != 0 || !ok) {
    QFile::remove(temporary);
    return false;
  }
  return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
}

bool SaveJpeg(const QImage& img, const QString& path, int quality) {
  if (!MakeFolderFor(path)) return false;
  const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
  std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!file) return false;
  const bool ok = WriteJpeg(file, rgb.constBits(), rgb.width(), rgb.height(),
                            static_cast<int>(rgb.bytesPerLine()), quality);
  // As in SavePng, closing comes first and its result counts.
  return std::fclose(file) == 0 && ok;
}

}  // namespace uiart
