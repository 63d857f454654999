#pragma once
// Inside the window layer: controls and layouts built from dialog resources.
#include <QAbstractButton>
#include <QWidget>

#include "kestlib/ui/resource.h"

class QLayout;

namespace kest::ui {

// Lays out the item's controls on `host` (their parent) and returns the
// layout; every control gets its number and tells its owner of changes.
QLayout* BuildBody(const res::DialogItem& item, QWidget* host);

// Connects a control's signals to its owner's messages (commands,
// notifications, scroll messages) by the control's type.
void WireControl(QWidget* control);

// A button or picture that paints itself through msg::kDrawItem.
class OwnerDrawButton : public QAbstractButton {
 public:
  OwnerDrawButton(QWidget* parent, bool clickable);
  QSize sizeHint() const override;
  void SetFixed(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QSize fixed_;
};

}  // namespace kest::ui
