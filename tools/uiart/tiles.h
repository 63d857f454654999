#pragma once
// MahJongg tiles for the interface pictures: an ivory face over a jade body,
// seen from the lower right, with simple faces of the suits and honours.
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace uiart {

enum class Face { Blank, Dots, Bamboo, Character, RedDragon, GreenDragon, WhiteDragon, Wind, Flower, Back };

struct TileStyle {
  QColor faceLight{255, 252, 242};
  QColor faceDark{232, 222, 198};
  QColor bone{226, 214, 186};  // the ivory layer seen on the side
  QColor body{28, 120, 92};    // the coloured back layer
  QColor edge{96, 80, 56};
};

// A jade style, a blue one (tiles made by players) and a gold one (big layouts).
TileStyle JadeTiles();
TileStyle BlueTiles();
TileStyle GoldTiles();

// The face fills `face`; the body shows `depth` pixels to the right and below.
// `rank` is 1..9 for the suits and 0..3 for the winds.
void DrawTile(QPainter& p, const QRectF& face, double depth, Face kind = Face::Blank, int rank = 1,
              const TileStyle& style = JadeTiles());
// Only the face picture, inside r.
void DrawFace(QPainter& p, const QRectF& r, Face kind, int rank);
// A soft shadow under a tile (to be drawn first).
void DrawTileShadow(QPainter& p, const QRectF& face, double depth, double blur);

}  // namespace uiart
