#pragma once
// The pictures of the tile faces and symbol glyphs, drawn with QPainter into
// a rectangle (the picture area of one face).
#include <QColor>
#include <QPainter>
#include <QRectF>

// The colours one look uses for its motifs.
struct Palette {
  QColor ink;     // characters, winds, numbers
  QColor red;
  QColor green;
  QColor blue;
  QColor stick;   // bamboo sticks
  QColor accent;  // flower and season numbers
};

Palette ClassicPalette();
Palette NightPalette();

// Classic faces 0-41: circles, bamboos, characters with Chinese numerals,
// dragons, winds, flowers and seasons.
void PaintClassicFace(QPainter& p, int face, const QRectF& area, const Palette& palette);
// High-readability faces: a large Western index over a small emblem.
void PaintTesselFace(QPainter& p, int face, const QRectF& area);
// Abstract faces: coloured shapes, no text.
void PaintShapeFace(QPainter& p, int face, const QRectF& area);
// Symbol glyphs 0-19 (placeholders and marks drawn on the table).
void PaintGlyph(QPainter& p, int glyph, const QRectF& area);
constexpr int kGlyphCount = 20;
