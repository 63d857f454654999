#pragma once
// Pieces shared by the larger pictures: the night-silk backdrop, the title,
// and small arrangements of tiles.
#include <QPainter>
#include <QRectF>
#include <vector>

#include "tiles.h"

namespace uiart {

// Deep violet silk with a warm glow centred at `glow`.
void Backdrop(QPainter& p, const QRectF& r, QPointF glow, uint32_t seed);
// A faint lattice of coin motifs with the given period.
void Lattice(QPainter& p, const QRectF& r, double cellW, double cellH, QColor ink);
// The gold gradient used by titles and highlights.
QLinearGradient GoldFill(const QRectF& r);
// The word mark "Tessellan" with its baseline at `baseline`.
void WordMark(QPainter& p, QPointF baseline, double pixelSize);

// A 400 x 300 title picture's background: the backdrop, the word mark at
// the top left and an italic subtitle below the band (20, 68) that the
// program writes its version into.
void TitlePicture(QPainter& p, QPointF glow, uint32_t seed, const QString& subtitle);

struct PlacedTile {
  int col, row, level;  // half-tile columns allow a tile to sit across two
  Face face;
  int rank;
};
// Draws tiles on a grid of (faceW / 2) x (faceH / 2) cells whose origin is
// `origin`, lowest level first, rows top to bottom, columns left to right.
void DrawStack(QPainter& p, QPointF origin, double faceW, double faceH, double depth,
               std::vector<PlacedTile> tiles, const TileStyle& style = JadeTiles());

struct FanTile {
  Face face;
  int rank;
};
// Tiles fanned like a hand of cards around a pivot below them: the middle
// tile upright, each neighbour turned by `spread` degrees more.
void DrawFan(QPainter& p, QPointF pivot, double radius, double faceW, double faceH, double depth,
             const std::vector<FanTile>& tiles, double spread);

}  // namespace uiart
