#pragma once
// Moving pictures between clImage (bottom-up rows, straight alpha) and
// QImage (top-down rows), for drawing with QPainter and saving screenshots.
#include <QImage>

#include "graphics/image.h"

// An owned copy of any QImage; false for a null picture.
bool ImageFromQImage(const QImage& picture, clImage& image);
// A QImage (ARGB32, straight alpha, top-down) copy of the image.
QImage QImageFromImage(const clImage& image);
