#pragma once
// Shared painting helpers of the interface picture generator: canvases,
// fonts, shadowed text, gradients, a fixed random sequence and file output.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace uiart {

// Family names of the Debian fonts the pictures use.
inline const QString kSans = QStringLiteral("Liberation Sans");
inline const QString kSerif = QStringLiteral("DejaVu Serif");
inline const QString kCjkSerif = QStringLiteral("Noto Serif CJK SC");

// A premultiplied ARGB canvas filled with `fill`.
QImage NewCanvas(int w, int h, QColor fill = Qt::transparent);
// Antialiasing for shapes, text and scaled pictures.
void Prepare(QPainter& p);
QFont Font(const QString& family, double pixelSize, int weight = QFont::Normal, bool italic = false);

// Text first in the shadow colour moved by `offset`, then in its colour.
void ShadowText(QPainter& p, const QRectF& box, int flags, const QString& text, QColor colour,
                QColor shadow, QPointF offset = {1, 1});
// Text as a filled outline: a soft dark halo, a stroke and a gradient fill.
void TitleText(QPainter& p, const QPointF& baseline, const QFont& font, const QString& text,
               const QBrush& fill, QColor stroke, double strokeWidth);
double TextWidth(const QFont& font, const QString& text);

using Stops = std::initializer_list<std::pair<double, QColor>>;
QLinearGradient Vertical(const QRectF& r, Stops stops);
QLinearGradient Horizontal(const QRectF& r, Stops stops);

QPainterPath RoundRect(const QRectF& r, double radius);

// A small deterministic generator so that every build writes the same bytes.
class Sequence {
 public:
  explicit Sequence(uint32_t seed) : state_(seed ? seed : 1u) {}
  uint32_t Next();
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

// Smooth periodic noise in [0, 1) over a w x h field that tiles seamlessly.
class PeriodicNoise {
 public:
  PeriodicNoise(int cellsX, int cellsY, uint32_t seed);
  // u, v in cell units; wraps at the cell counts.
  double At(double u, double v) const;

 private:
  int cx_, cy_;
  std::vector<double> values_;
};

// Adds fine grain: every pixel's channels move by up to +-amount.
void AddGrain(QImage& img, int amount, uint32_t seed);

// Straight (non-premultiplied) ARGB with fully transparent pixels given the
// colour `hidden`, so a reader that ignores alpha still sees a sensible colour.
QImage Finish(const QImage& img, QRgb hidden = 0);
QImage Shrink(const QImage& img, int w, int h);

bool SavePng(const QImage& img, const QString& path);
bool SaveJpeg(const QImage& img, const QString& path, int quality);

}  // namespace uiart
