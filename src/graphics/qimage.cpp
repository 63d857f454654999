/*
 * Copies pictures row by row between QImage and clImage, addressing rows from the top on both
 * sides, so their different memory order needs no flipping.
 */
#include "graphics/qimage.h"

#include <cstring>

bool ImageFromQImage(const QImage& picture, clImage& image) {
  // The null test comes first, so a null picture leaves image untouched.
  if (picture.isNull() || !image.CreateImage(picture.width(), picture.height())) return false;
  // ARGB32 words in memory are blue, green, red, alpha: our own order.
  const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y)
    std::memcpy(image.Row(y), straight.constScanLine(y), static_cast<size_t>(straight.width()) * 4);
  return true;
}

QImage QImageFromImage(const clImage& image) {
  if (image.IsEmpty()) return {};
  QImage out(image.Width(), image.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < image.Height(); ++y)
    std::memcpy(out.scanLine(y), image.Row(y), static_cast<size_t>(image.Width()) * 4);
  return out;
}
