#include "kestlib/ui/style.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QWidget>

namespace kest::ui {

ApplicationStyle::ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ApplicationStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton) {
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return ExtensionArrow(which == SP_ToolBarVerticalExtensionButton, palette.color(QPalette::ButtonText));
  }
  return QProxyStyle::standardIcon(which, option, widget);
}

void InstallApplicationStyle() {
  // A fresh instance of the style in use: the proxy owns its base, while the
  // application deletes the style it replaces.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  QApplication::setStyle(new ApplicationStyle(base));
}

QIcon ExtensionArrow(bool vertical, const QColor& colour) {
  QIcon icon;
  // Drawn for 16 pixels and for twice that, so the arrow stays sharp on a
  // scaled display.
  for (const int size : {16, 32}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    if (vertical) {
      painter.translate(16, 0);
      painter.rotate(90);
    }
    QPainterPath path;
    for (const double x : {4.0, 9.0}) {
      path.moveTo(x, 4.5);
      path.lineTo(x + 3.5, 8);
      path.lineTo(x, 11.5);
    }
    painter.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace kest::ui
