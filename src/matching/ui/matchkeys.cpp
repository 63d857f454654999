// clMatch: keyboard play. The game watches the main window's keys while it
// is the current game; the arrows, and Space, Enter and Escape while they
// mean something on the board, go to the game before any accelerator.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <cmath>
#include <limits>

#include "game/interface.h"
#include "kestlib/ui/window.h"
#include "matching/ui/match.h"
#include "playerdata/settings.h"

namespace {

constexpr int kOverlayFree = 2;
constexpr int kOverlayHighlight = 3;

class clKeyFilter : public QObject {
 public:
  explicit clKeyFilter(clMatch& game) : game_(game) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    // Only keys meant for the main window itself: dialogs and side windows
    // keep theirs.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != Interface().MainWindow().Handle() || QApplication::activeModalWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (!game_.WantsKey(key->key())) return false;
    if (type == QEvent::ShortcutOverride) {
      event->accept();  // the key press comes to us, not to the accelerator
      return true;
    }
    return game_.KeyPress(key->key());
  }

 private:
  clMatch& game_;
};

}  // namespace

void clMatch::InstallKeys() {
  keyFilter_ = std::make_unique<clKeyFilter>(*this);
  if (QApplication::instance()) QApplication::instance()->installEventFilter(keyFilter_.get());
}

bool clMatch::WantsKey(int key) const {
  if (!Started() || paused_ || !board_) return false;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: return focus_ >= 0 && board_->IsFree(focus_);
    case Qt::Key_Escape: return selection_.First() >= 0;
    default: return false;
  }
}

bool clMatch::KeyPress(int key) {
  if (!WantsKey(key)) return false;
  switch (key) {
    case Qt::Key_Left: MoveFocus(-1, 0); break;
    case Qt::Key_Right: MoveFocus(1, 0); break;
    case Qt::Key_Up: MoveFocus(0, -1); break;
    case Qt::Key_Down: MoveFocus(0, 1); break;
    case Qt::Key_Escape:
      ClearSelections();
      UpdateMenus();
      break;
    default: {
      const int id = focus_;
      ChooseTile(id);
      // The focus stays on its tile while the tile is there.
      if (board_ && board_->IsFree(id)) SetFocusTile(id);
      break;
    }
  }
  return true;
}

// The nearest free tile in the direction, at any level: distance along the
// direction plus twice the distance across it. With no focus yet, or its
// tile gone, the search starts where the focus last was and takes the
// nearest free tile in any direction.
void clMatch::MoveFocus(int dx, int dy) {
  const bool fresh = focus_ < 0 || !board_->IsFree(focus_);
  int best = -1;
  double bestCost = std::numeric_limits<double>::max();
  for (int i = 0; i < board_->Count(); ++i) {
    if (i == focus_ || !board_->IsFree(i)) continue;
    const clTile& t = board_->Place(i);
    const double ax = t.x - focusX_, ay = t.y - focusY_;
    const double along = ax * dx + ay * dy;
    const double across = std::abs(ax * dy) + std::abs(ay * dx);
    double cost;
    if (fresh) {
      cost = std::hypot(ax, ay);
    } else {
      if (along < 0.25) continue;  // not in that direction
      cost = along + 2 * across;
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  if (best >= 0) SetFocusTile(best);
}

void clMatch::SetFocusTile(int id) {
  if (focus_ >= 0 && focus_ != id && focus_ < board_->Count()) {
    clTile& old = board_->Place(focus_);
    if (old.overlay == kOverlayHighlight) old.overlay = Settings().freeShading ? kOverlayFree : 0;
    if (old.inPlay) DrawTileNow(focus_);
  }
  focus_ = id;
  clTile& t = board_->Place(id);
  focusX_ = t.x;
  focusY_ = t.y;
  t.overlay = kOverlayHighlight;
  DrawTileNow(id);
}
