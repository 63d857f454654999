/*
 * Ties a picture to a window at creation and paints the damaged part of it on request. Only the
 * pointer is kept, as a widget property, so the picture must outlive the window's painting.
 */
#include "gamelist/picturewindow.h"

#include <QVariant>
#include <QWidget>

#include "graphics/image.h"

namespace {

constexpr const char* kPictureProperty = "tslnPicture";

}  // namespace

bool PictureWindowMessage(WindowHandle window, uint32_t message, intptr_t lParam) {
  if (message == msg::kCreate) {
    window->setProperty(kPictureProperty, QVariant::fromValue(reinterpret_cast<void*>(lParam)));
    return true;
  }
  if (message != msg::kPaint) return false;
  clWindow w(window);
  QRect damaged;
  if (w.BeginPaint(&damaged)) {
    const auto* picture = static_cast<const clImage*>(window->property(kPictureProperty).value<void*>());
    if (picture && !picture->IsEmpty()) w.PaintFrom(*picture, damaged, damaged.x(), damaged.y());
    w.EndPaint();
  }
  return true;
}
