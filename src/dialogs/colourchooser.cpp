/*
 * Carries the option pages' colours, plain numbers with red in the lowest byte, over to Qt and
 * back. FromRef and ToRef convert at the border for both the modal chooser and the painted
 * buttons. The custom colours pass through Qt's static list, filled before the chooser opens and
 * read back after it closes.
 */
#include "dialogs/colourchooser.h"

#include <QColorDialog>
#include <QPainter>
#include <algorithm>

#include "playerdata/settings.h"

namespace {

// 0x00FF8000 gives red 0, green 128 and blue 255; the top byte is dropped.
QColor FromRef(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

uint32_t ToRef(const QColor& colour) {
  return Rgb(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
             static_cast<uint8_t>(colour.blue()));
}

}  // namespace

bool ChooseColour(WindowHandle owner, uint32_t& colour, std::array<uint32_t, 16>& custom) {
  // Qt sets its own number of custom colours: the smaller count keeps both lists in range.
  const int count = std::min(QColorDialog::customCount(), 16);
  for (int i = 0; i < count; ++i) QColorDialog::setCustomColor(i, FromRef(custom[static_cast<std::size_t>(i)]));
  QColorDialog dialog(FromRef(colour), owner);
  const bool chosen = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
  // Read back whatever the answer was, so custom colours survive a cancel.
  for (int i = 0; i < count; ++i) custom[static_cast<std::size_t>(i)] = ToRef(QColorDialog::customColor(i));
  if (chosen) colour = ToRef(dialog.selectedColor());
  return chosen;
}

clColourChooser PlayerColourChooser() {
  return [](WindowHandle owner, uint32_t& colour) { return ChooseColour(owner, colour, Settings().customColours); };
}

void DrawColourButton(const clDrawItem& item, uint32_t colour) {
  if (!item.painter) return;
  QPainter& p = *item.painter;
  const QRect r(0, 0, item.width, item.height);
  p.fillRect(r, FromRef(colour));
  const bool pressed = (item.state & kDrawSelected) != 0;
  const QColor light = pressed ? QColor(64, 64, 64) : QColor(255, 255, 255);
  const QColor dark = pressed ? QColor(255, 255, 255) : QColor(64, 64, 64);
  // Two nested one-pixel frames. The dark lines come second and so own the two shared corners.
  for (int i = 0; i < 2; ++i) {
    p.setPen(light);
    p.drawLine(i, i, r.width() - 1 - i, i);
    p.drawLine(i, i, i, r.height() - 1 - i);
    p.setPen(dark);
    p.drawLine(i, r.height() - 1 - i, r.width() - 1 - i, r.height() - 1 - i);
    p.drawLine(r.width() - 1 - i, i, r.width() - 1 - i, r.height() - 1 - i);
  }
  if (item.state & kDrawDisabled) p.fillRect(r.adjusted(2, 2, -2, -2), QColor(192, 192, 192, 160));
}
