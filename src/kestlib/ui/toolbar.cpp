/*
 * Builds a Qt tool bar whose buttons report to their owner by command number. Create cuts the
 * bitmap strip into icons and keeps them on the bar widget, so it has to run before buttons are
 * added. Later calls find the bar through the window handle and a button by its command, while
 * DeleteButton and ButtonRect take a position in the bar's action list. Buttons that do not fit
 * are offered in a menu on the toolkit's overflow button, which the bar fills from an event
 * filter.
 */
#include "kestlib/ui/toolbar.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include "kestlib/context.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/resource.h"

namespace {

class ToolButton : public QToolButton {
 public:
  ToolButton(QWidget* parent, int command) : QToolButton(parent), command_(command) {
    kest::ui::SetControlId(this, command);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(clToolBar::kImageSize, clToolBar::kImageSize));
    QObject::connect(this, &QToolButton::clicked, this, [this] { kest::ui::SendCommand(this, notify::kClicked); });
  }
  int Command() const { return command_; }
  int image = -1;

  // The tool tip the owner gives, else the label.
  QString Name() {
    clNotification tip;
    kest::ui::SendNotify(this, notify::kNeedToolTip, command_, -1, &tip);
    QString text = QString::fromUtf8(tip.text);
    return text.isEmpty() ? this->text().trimmed() : text;
  }

 protected:
  bool event(QEvent* event) override {
    // The text is asked for each time a tip is due, so the owner's answer may change with its
    // state. Returning true keeps QToolButton from showing a tip of its own.
    if (event->type() == QEvent::ToolTip) {
      const QString text = Name();
      if (text.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
      return true;
    }
    return QToolButton::event(event);
  }

 private:
  int command_;
};

class ToolBarWidget : public QToolBar {
 public:
  explicit ToolBarWidget(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(clToolBar::kImageSize, clToolBar::kImageSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The client area under the bar is never painted by the game.
    setAutoFillBackground(true);
    // The bar's overflow button: its menu is made of the buttons hidden
    // at the moment it opens (the toolkit leaves buttons out of it).
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) more->installEventFilter(this);
  }
  std::vector<QIcon> images;

  // An index outside the strip gives an empty icon instead of an error.
  QIcon Image(int index) const {
    return index >= 0 && index < static_cast<int>(images.size()) ? images[index] : QIcon();
  }

  void FillOverflowMenu(QToolButton* more) {
    QMenu* menu = more->menu();
    if (!menu) {
      menu = new QMenu(more);
      more->setMenu(menu);
      more->setPopupMode(QToolButton::InstantPopup);
    }
    menu->clear();
    for (QAction* a : actions()) {
      auto* b = dynamic_cast<ToolButton*>(widgetForAction(a));
      // Separators and spacers fail the cast. isVisibleTo ignores whether the bar itself is shown,
      // so what remains are the buttons the layout has hidden.
      if (!b || b->isVisibleTo(this)) continue;
      QAction* item = menu->addAction(b->icon(), b->Name());
      item->setEnabled(b->isEnabled());
      // click() takes the same path as a real click and sends the same command. With b as the
      // context object, the connection ends if the button is deleted.
      QObject::connect(item, &QAction::triggered, b, [b] { b->click(); });
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* more = qobject_cast<QToolButton*>(watched);
    if (!more) return QToolBar::eventFilter(watched, event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      // The filter runs before the button handles the press, so the menu is filled by the time it
      // pops up.
      case QEvent::KeyPress: FillOverflowMenu(more); break;
      // The toolkit disables the button when only buttons overflow.
      case QEvent::EnabledChange:
        // This raises another EnabledChange, but the button is enabled by then and the test stops
        // the recursion.
        if (!more->isEnabled()) more->setEnabled(true);
        break;
      default: break;
    }
    return QToolBar::eventFilter(watched, event);
  }

  // When two buttons share a command, the first one in the bar is found.
  ToolButton* Button(int command) const {
    for (QAction* a : actions()) {
      auto* b = dynamic_cast<ToolButton*>(widgetForAction(a));
      if (b && b->Command() == command) return b;
    }
    return nullptr;
  }
};

// Null before Create and for a handle that is another kind of widget; the methods below turn that
// into false, 0 or an empty rectangle.
ToolBarWidget* Bar(const clWindow& w) { return dynamic_cast<ToolBarWidget*>(w.Handle()); }

}  // namespace

void clToolBar::Create(WindowHandle parent, int id, int bitmap, int imageCount) {
  QWidget* client = kest::ui::ClientOf(parent);
  const QImage strip = res::LoadBitmap(bitmap);
  if (!client || strip.isNull() || imageCount <= 0) RaiseContext("clToolBar::Initialize");
  auto* bar = new ToolBarWidget(client);
  kest::ui::SetControlId(bar, id);
  for (int i = 0; i < imageCount; ++i) {
    // Image 2 covers columns 64 to 95 of the strip.
    QImage cell = strip.copy(i * kImageSize, 0, kImageSize, kImageSize);
    // Magenta marks transparency when the cell has no alpha channel or its top-left pixel is
    // opaque magenta; otherwise its own alpha is kept. The conversion guarantees 32-bit pixels for
    // the row loop.
    if (!cell.hasAlphaChannel() || cell.pixel(0, 0) == 0xFFFF00FF) {
      cell = cell.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < cell.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x)
          if ((row[x] & 0xFFFFFF) == 0xFF00FF) row[x] = 0;
      }
    }
    bar->images.emplace_back(QPixmap::fromImage(cell));
  }
  bar->show();
  Attach(bar);
  AutoSize();
}

bool clToolBar::AddButton(int image, int command, const char* label) {
  ToolBarWidget* bar = Bar(*this);
  if (!bar) return false;
  auto* button = new ToolButton(bar, command);
  button->image = image;
  button->setIcon(bar->Image(image));
  const bool labelled = label && *label;
  if (labelled) button->setText(QString::fromUtf8(label));
  button->setToolButtonStyle(labelled ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  bar->addWidget(button);
  return true;
}

bool clToolBar::AddSeparator(int width) {
  ToolBarWidget* bar = Bar(*this);
  if (!bar) return false;
  if (width <= 0) {
    bar->addSeparator();
  } else {
    auto* room = new QWidget(bar);
    room->setFixedWidth(width);
    bar->addWidget(room);
  }
  return true;
}

bool clToolBar::ChangeImage(int command, int image) {
  ToolBarWidget* bar = Bar(*this);
  ToolButton* b = bar ? bar->Button(command) : nullptr;
  if (!b) return false;
  b->image = image;
  b->setIcon(bar->Image(image));
  return true;
}

bool clToolBar::SetEnabled(int command, bool enabled) {
  ToolBarWidget* bar = Bar(*this);
  ToolButton* b = bar ? bar->Button(command) : nullptr;
  if (!b) return false;
  b->setEnabled(enabled);
  return true;
}

bool clToolBar::IsEnabled(int command) const {
  ToolBarWidget* bar = Bar(*this);
  ToolButton* b = bar ? bar->Button(command) : nullptr;
  return b && b->isEnabled();
}

// index counts separators and spacers too, as ButtonCount and ButtonRect do.
bool clToolBar::DeleteButton(int index) {
  ToolBarWidget* bar = Bar(*this);
  if (!bar || index < 0 || index >= bar->actions().size()) return false;
  QAction* action = bar->actions()[index];
  // Looked up first, since the bar forgets which widget belongs to the action once it is removed.
  QWidget* w = bar->widgetForAction(action);
  bar->removeAction(action);
  if (w) {
    w->hide();  // gone at once, not only after the deferred delete
    w->deleteLater();
  }
  if (action->parent() == bar) delete action;
  return true;
}

int clToolBar::ButtonCount() const {
  ToolBarWidget* bar = Bar(*this);
  return bar ? static_cast<int>(bar->actions().size()) : 0;
}

QRect clToolBar::ButtonRect(int index) const {
  ToolBarWidget* bar = Bar(*this);
  if (!bar || index < 0 || index >= bar->actions().size()) return {};
  return bar->actionGeometry(bar->actions()[index]);
}

bool clToolBar::AutoSize() {
  ToolBarWidget* bar = Bar(*this);
  if (!bar || !bar->parentWidget()) return false;
  // The bar is placed by hand, so call this again when the parent's width changes.
  bar->setGeometry(0, 0, bar->parentWidget()->width(), bar->sizeHint().height());
  return true;
}

int clToolBar::Height() const {
  ToolBarWidget* bar = Bar(*this);
  return bar ? bar->height() : 0;
}
