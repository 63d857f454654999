/*
 * Draws wrapped text through Qt into a 32-bit pixel block that the caller owns. A font and a
 * surface must both be set, in either order, before a draw call; the draw calls turn their box and
 * alignment into one call of Paint. Paint renders shadow and text on a temporary layer clipped to
 * the surface, then blends that layer into the pixels. The surface is borrowed, so its memory must
 * stay valid until Detach.
 */
#include "kestlib/ui/textpainter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "kestlib/ui/bridge.h"

clTextPainter::clTextPainter() = default;
clTextPainter::~clTextPainter() = default;

bool clTextPainter::CreateFont(int height, int weight, bool underline) {
  // A refused height leaves the former font in place.
  if (height <= 0) return false;
  auto font = std::make_unique<QFont>();
  font->setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
  font->setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
  font->setPixelSize(height);
  font->setWeight(weight >= 600 ? QFont::Bold : (weight >= 500 ? QFont::Medium : QFont::Normal));
  font->setUnderline(underline);
  font->setKerning(true);
  font_ = std::move(font);
  return true;
}

void clTextPainter::DeleteFont() { font_.reset(); }

bool clTextPainter::Attach(uint8_t* pixels, int width, int height, int stride) {
  // A row needs 4 bytes per pixel, so a width of 100 needs a stride of at least 400. A refused
  // call keeps the former surface attached.
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return false;
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  stride_ = stride;
  return true;
}

void clTextPainter::Detach() {
  pixels_ = nullptr;
  width_ = height_ = stride_ = 0;
}

void clTextPainter::SetShadowColour(uint32_t colour) {
  shadowColour_ = colour;
  shadow_ = true;
}

void clTextPainter::SetShadowOffset(int x, int y) {
  shadowX_ = x;
  shadowY_ = y;
  shadow_ = true;
}

bool clTextPainter::DrawCentred(const std::string& text, int x, int y, int width, int height) {
  return Paint(text, x, y, width, height, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

bool clTextPainter::DrawLeft(const std::string& text, int x, int y, int width, int height) {
  return Paint(text, x, y, width, height, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
}

bool clTextPainter::Draw(const std::string& text, int left, int top, int right, int bottom) {
  return Paint(text, left, top, right - left, bottom - top, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

int clTextPainter::TextWidth(const std::string& text) const {
  return font_ ? QFontMetrics(*font_).horizontalAdvance(QString::fromStdString(text)) : 0;
}

int clTextPainter::TextHeight() const { return font_ ? QFontMetrics(*font_).height() : 0; }

bool clTextPainter::Paint(const std::string& text, int x, int y, int width, int height, int flags) {
  if (!pixels_ || !font_ || width <= 0 || height <= 0) return false;
  // The box on the surface, and a scratch layer of its size (premultiplied)
  // that the text is drawn on before it is laid over the surface.
  const QRect box = QRect(x, y, width, height).intersected(QRect(0, 0, width_, height_));
  // A box wholly off the surface counts as success.
  if (box.isEmpty()) return true;
  QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(*font_);
    const QString t = QString::fromStdString(text);
    // The whole box in layer coordinates, so clipping changes neither wrapping nor centring: a box
    // at x = -10 gives a layer starting at 0 and a local x of -10.
    const QRect local(x - box.left(), y - box.top(), width, height);
    if (!transparent_) {
      const QRect used = p.boundingRect(local, flags, t);
      p.fillRect(used, kest::ui::ColourFromRef(textColour_));
    }
    // The shadow goes first so that the text covers it.
    if (shadow_) {
      p.setPen(kest::ui::ColourFromRef(shadowColour_));
      p.drawText(local.translated(shadowX_, shadowY_), flags, t);
    }
    p.setPen(kest::ui::ColourFromRef(textColour_));
    p.drawText(local, flags, t);
  }
  // Lay the layer over the surface (rows bottom-up there).
  for (int row = 0; row < box.height(); ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(row));
    // With height_ 100, picture row 0 lands in memory row 99. The product is widened to 64 bits
    // before the stride is applied.
    uint8_t* dst = pixels_ + static_cast<int64_t>(height_ - 1 - (box.top() + row)) * stride_ + box.left() * 4;
    for (int col = 0; col < box.width(); ++col, dst += 4) {
      const QRgb s = src[col];
      const int a = qAlpha(s);
      if (a == 0) continue;
      // The layer's colours are already multiplied by alpha, so only the old pixel is scaled.
      // Adding 127 rounds to nearest: an old 200 under alpha 128 keeps (200 * 127 + 127) / 255 =
      // 100.
      const int keep = 255 - a;
      dst[0] = static_cast<uint8_t>(qBlue(s) + (dst[0] * keep + 127) / 255);
      dst[1] = static_cast<uint8_t>(qGreen(s) + (dst[1] * keep + 127) / 255);
      dst[2] = static_cast<uint8_t>(qRed(s) + (dst[2] * keep + 127) / 255);
      dst[3] = static_cast<uint8_t>(a + (dst[3] * keep + 127) / 255);
    }
  }
  return true;
}

void clTextPainter::Clear() {
  Detach();
  DeleteFont();
  shadow_ = false;
  transparent_ = true;
  textColour_ = 0xFFFFFF;
  shadowColour_ = 0x404040;
  shadowX_ = shadowY_ = 1;
}
