#pragma once
// Drawing small icons: painted four times larger and scaled down, so that
// 17 to 32 pixel pictures keep smooth edges, with a soft drop shadow.
#include <QImage>
#include <QPainter>
#include <functional>

#include "tiles.h"

namespace uiart {

// Paints `draw` in a 32 x 32 unit space and returns a size x size picture.
QImage RenderIcon(int size, const std::function<void(QPainter&)>& draw, bool shadow = true);

// Shapes shared by the tool bar and the list view pictures.
void IconTile(QPainter& p, QRectF face, double depth, Face kind = Face::Blank, int rank = 1, int style = 0);
void IconArrow(QPainter& p, bool left, QColor colour);  // a curved undo/redo arrow
void IconCamera(QPainter& p);
void IconStar(QPainter& p, QPointF c, double outer, QColor fill);
void IconPencil(QPainter& p, QPointF tip, double length, double angleDegrees);

}  // namespace uiart
