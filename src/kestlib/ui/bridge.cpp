/*
 * Translates Qt events into messages with the wParam and lParam a window procedure or dialog
 * object expects, and brings what controls report to the same Dispatch. Timers and posted messages
 * come in through HandleEvent; mouse, wheel and key events through HandleInput. SendCommand and
 * SendNotify look for the nearest target above a control, while the scroll functions are handed
 * theirs. A control's id is kept as a property on the widget. Dispatch runs inside these calls, so
 * the receiver has acted before they return.
 */
#include "kestlib/ui/bridge.h"

#include <QColor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "kestlib/ui/window.h"

namespace kest::ui {

const QEvent::Type PostedMessage::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

bool MessageTarget::SetTimer(int id, int milliseconds) {
  QWidget* w = Widget();
  if (!w || milliseconds < 0) return false;
  // Setting an id again replaces its timer; otherwise the old Qt timer would keep running with no
  // entry left to stop it by.
  KillTimer(id);
  const int qtId = w->startTimer(milliseconds, Qt::PreciseTimer);
  if (qtId == 0) return false;
  timers_[id] = qtId;
  return true;
}

bool MessageTarget::KillTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  if (QWidget* w = Widget()) w->killTimer(it->second);
  timers_.erase(it);
  return true;
}

void MessageTarget::KillAllTimers() {
  QWidget* w = Widget();
  for (const auto& [id, qtId] : timers_)
    if (w) w->killTimer(qtId);
  timers_.clear();
}

bool MessageTarget::HandleTimer(int qtTimerId) {
  for (const auto& [id, qtId] : timers_) {
    if (qtId == qtTimerId) {
      Dispatch(msg::kTimer, static_cast<uintptr_t>(id), 0);
      // Leave the loop at once: the procedure may have set or killed timers during the dispatch,
      // and the map's iterator may no longer be valid.
      return true;
    }
  }
  return false;
}

bool MessageTarget::HandleEvent(QEvent* event) {
  if (event->type() == PostedMessage::kType) {
    auto* posted = static_cast<PostedMessage*>(event);
    Dispatch(posted->message, posted->wParam, posted->lParam);
    return true;
  }
  // A timer missing from the map, such as one Qt runs for the widget itself, gives false so that
  // the caller can pass the event on.
  if (event->type() == QEvent::Timer) return HandleTimer(static_cast<QTimerEvent*>(event)->timerId());
  return false;
}

namespace {

uintptr_t MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uintptr_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= kMouseLeft;
  if (buttons & Qt::RightButton) flags |= kMouseRight;
  if (buttons & Qt::MiddleButton) flags |= kMouseMiddle;
  if (modifiers & Qt::ShiftModifier) flags |= kMouseShift;
  if (modifiers & Qt::ControlModifier) flags |= kMouseControl;
  return flags;
}

// Without doubleClicks the second press of a double click counts as an ordinary down message, and
// the middle button is treated so in either case. Zero means a button that has no message.
uint32_t ButtonMessage(Qt::MouseButton button, QEvent::Type type, bool doubleClicks) {
  const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  const bool dbl = type == QEvent::MouseButtonDblClick && doubleClicks;
  switch (button) {
    case Qt::LeftButton: return dbl ? msg::kLButtonDblClk : (down ? msg::kLButtonDown : msg::kLButtonUp);
    case Qt::RightButton: return dbl ? msg::kRButtonDblClk : (down ? msg::kRButtonDown : msg::kRButtonUp);
    case Qt::MiddleButton: return down ? msg::kMButtonDown : msg::kMButtonUp;
    default: return 0;
  }
}

}  // namespace

bool MessageTarget::HandleInput(QEvent* event, bool doubleClicks) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* e = static_cast<QMouseEvent*>(event);
      const uint32_t m = ButtonMessage(e->button(), e->type(), doubleClicks);
      if (m == 0) return false;
      const QPoint p = e->position().toPoint();
      // On a release Qt's buttons() no longer holds the button let go, so its flag is clear in the
      // up message.
      Dispatch(m, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint p = e->position().toPoint();
      Dispatch(msg::kMouseMove, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const QPoint p = e->position().toPoint();
      const int delta = e->angleDelta().y();
      // Flags and delta share wParam. An ordinary wheel notch is 120 in Qt's units, negative when
      // the wheel turns towards the user.
      Dispatch(msg::kMouseWheel, MakeWParam(static_cast<int>(MouseFlags(e->buttons(), e->modifiers())), delta),
               PackPoint(p.x(), p.y()));
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* e = static_cast<QKeyEvent*>(event);
      const bool press = e->type() == QEvent::KeyPress;
      // The key code and modifiers are Qt's own values, passed on untranslated.
      Dispatch(press ? msg::kKeyDown : msg::kKeyUp, static_cast<uintptr_t>(e->key()),
               static_cast<intptr_t>(e->modifiers().toInt()));
      // A printable key sends two messages, key down and then the character. Backspace carries a
      // control character as its text, so it sends the key down alone.
      if (press && !e->text().isEmpty() && e->text().at(0).isPrint())
        Dispatch(msg::kChar, static_cast<uintptr_t>(e->text().toUcs4().value(0)), 0);
      return true;
    }
    default: return false;
  }
}

MessageTarget* TargetOf(QWidget* widget) {
  if (!widget) return nullptr;
  if (auto* t = dynamic_cast<MessageTarget*>(widget)) return t;
  QWidget* parent = widget->parentWidget();
  // A parent that is a target is not enough: the widget must be its client area, or a plain child
  // control would be taken for the window itself.
  if (auto* t = dynamic_cast<MessageTarget*>(parent); t && t->Client() == widget) return t;
  return nullptr;
}

MessageTarget* OwnerTarget(QWidget* control) {
  for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* t = dynamic_cast<MessageTarget*>(w)) return t;
  return nullptr;
}

QWidget* ClientOf(QWidget* window) {
  if (!window) return nullptr;
  if (auto* t = dynamic_cast<MessageTarget*>(window)) return t->Client();
  return window;
}

static const char* const kIdProperty = "tslnControlId";

void SetControlId(QWidget* control, int id) {
  if (!control) return;
  control->setProperty(kIdProperty, id);
  // FindControl searches by this object name, so a control with a negative id cannot be found that
  // way.
  if (id >= 0) control->setObjectName(QString::number(id));
}

void SendCommand(QWidget* control, int code) {
  MessageTarget* owner = OwnerTarget(control);
  if (!owner) return;
  owner->Dispatch(msg::kCommand, MakeWParam(ControlId(control), code), reinterpret_cast<intptr_t>(control));
}

intptr_t SendNotify(QWidget* control, int code, int item, int column, clNotification* record) {
  MessageTarget* owner = OwnerTarget(control);
  if (!owner) return 0;
  clNotification local;
  // Without a caller's record this one serves, and it ends with the call, so the receiver must not
  // keep the pointer. A caller's own record has the five fields below overwritten and its other
  // contents left alone.
  clNotification& n = record ? *record : local;
  n.controlId = ControlId(control);
  n.code = code;
  n.control = control;
  n.item = item;
  n.column = column;
  return owner->Dispatch(msg::kNotify, static_cast<uintptr_t>(n.controlId), reinterpret_cast<intptr_t>(&n));
}

namespace {

int ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return scroll::kLineLeft;
    case QAbstractSlider::SliderSingleStepAdd: return scroll::kLineRight;
    case QAbstractSlider::SliderPageStepSub: return scroll::kPageLeft;
    case QAbstractSlider::SliderPageStepAdd: return scroll::kPageRight;
    case QAbstractSlider::SliderToMinimum: return scroll::kLeft;
    case QAbstractSlider::SliderToMaximum: return scroll::kRight;
    case QAbstractSlider::SliderMove: return scroll::kThumbTrack;
    default: return -1;
  }
}

uint32_t ScrollMessage(const QScrollBar* bar) {
  return bar->orientation() == Qt::Horizontal ? msg::kHScroll : msg::kVScroll;
}

}  // namespace

void DispatchScroll(MessageTarget* owner, QScrollBar* bar, int action, intptr_t lParam) {
  const int code = ScrollCode(action);
  if (code < 0 || !owner || !bar) return;
  // The bar has not moved yet: this is where the player asked it to go.
  const int wanted = bar->sliderPosition();
  if (code != scroll::kThumbTrack) {
    const QSignalBlocker block(bar);
    // Puts the slider position back to the current value without telling anyone. With the value at
    // 10 and a step of 1, wanted is 11 while the bar still shows 10 when the owner is asked.
    bar->setValue(bar->value());
  }
  owner->Dispatch(ScrollMessage(bar), MakeWParam(code, wanted), lParam);
  // Qt applies the slider position once the action's handlers return, so it must equal the value
  // the owner chose; if the owner did nothing, the bar stays at 10.
  if (code != scroll::kThumbTrack) bar->setSliderPosition(bar->value());
}

void DispatchThumbRelease(MessageTarget* owner, QScrollBar* bar, intptr_t lParam) {
  if (!owner || !bar) return;
  owner->Dispatch(ScrollMessage(bar), MakeWParam(scroll::kThumbPosition, bar->sliderPosition()), lParam);
  owner->Dispatch(ScrollMessage(bar), MakeWParam(scroll::kEndScroll, 0), lParam);
}

QColor ColourFromRef(int64_t ref) {
  // 0x00FF8040 gives red 64, green 128 and blue 255; bits above the lowest 24 are dropped.
  const auto v = static_cast<uint32_t>(ref);
  return QColor(static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255));
}

}  // namespace kest::ui

int ControlId(WindowHandle control) {
  if (!control) return -1;
  const QVariant v = control->property(kest::ui::kIdProperty);
  return v.isValid() ? v.toInt() : -1;
}

WindowHandle FindControl(WindowHandle parent, int id) {
  if (!parent) return nullptr;
  const QString name = QString::number(id);
  // The search covers all descendants, so controls nested in groups are found too.
  const auto found = parent->findChildren<QWidget*>(name);
  for (QWidget* w : found)
    if (ControlId(w) == id) return w;
  return nullptr;
}
