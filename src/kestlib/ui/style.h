#pragma once
// The application's widget style: the platform's own, with the pictures the
// first window needs drawn here.
#include <QProxyStyle>

namespace kest::ui {

// The toolkit's style draws the menu bar's overflow button from a picture
// file; reading it first starts the icon theme and looks through every
// picture-format module, which costs the first window several milliseconds.
// This style draws that arrow itself and leaves everything else to the
// platform's style.
class ApplicationStyle : public QProxyStyle {
 public:
  explicit ApplicationStyle(QStyle* base);
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override;
};

// Puts ApplicationStyle over the style the application would use, also one
// chosen on the command line. Call once the application object exists.
void InstallApplicationStyle();

// The overflow arrow: two chevrons pointing right (or down when
// `vertical`), in `colour`.
QIcon ExtensionArrow(bool vertical, const QColor& colour);

}  // namespace kest::ui
