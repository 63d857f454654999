#pragma once
// Inside the window layer: how Qt events become messages for window
// procedures and dialog objects. Not for use outside src/kestlib/ui.
#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <map>

#include "kestlib/ui/message.h"

class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class QScrollBar;

namespace kest::ui {

// Something that has a procedure: a window of a registered class, a dialog,
// a property page.
class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  virtual intptr_t Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  virtual QWidget* Widget() = 0;
  // The widget that paints and receives input (the client area).
  virtual QWidget* Client() { return Widget(); }

  // Set during the paint message.
  QPainter* painter = nullptr;
  QRect damaged;

  bool SetTimer(int id, int milliseconds);
  bool KillTimer(int id);
  void KillAllTimers();
  // True when the Qt timer belonged to us; the message was dispatched.
  bool HandleTimer(int qtTimerId);

  // Posted messages and timers; true when the event was one of ours.
  bool HandleEvent(QEvent* event);
  // Mouse, wheel and key events of the client widget.
  bool HandleInput(QEvent* event, bool doubleClicks);

 private:
  std::map<int, int> timers_;  // our id -> Qt timer id
};

// A message waiting in the queue.
class PostedMessage : public QEvent {
 public:
  static const QEvent::Type kType;
  PostedMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
      : QEvent(kType), message(message), wParam(wParam), lParam(lParam) {}
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

// The widget's own target, or the target whose client it is.
MessageTarget* TargetOf(QWidget* widget);
// The nearest target above a control (its dialog, page or window).
MessageTarget* OwnerTarget(QWidget* control);
// Where children of a window go and where it paints.
QWidget* ClientOf(QWidget* window);

void SetControlId(QWidget* control, int id);
// The control tells its owner: msg::kCommand with its id and the code.
void SendCommand(QWidget* control, int code);
// msg::kNotify with a clNotification; returns the owner's result.
intptr_t SendNotify(QWidget* control, int code, int item = -1, int column = -1, clNotification* record = nullptr);

// A scroll bar action becomes msg::kHScroll / kVScroll for `owner`; the
// bar moves only where the owner puts it (thumb dragging excepted).
// `lParam` names the bar control (0 for a window's own bars).
void DispatchScroll(MessageTarget* owner, QScrollBar* bar, int action, intptr_t lParam);
// The release of a dragged thumb: thumb position, then end of scrolling.
void DispatchThumbRelease(MessageTarget* owner, QScrollBar* bar, intptr_t lParam);

// Colours as the program keeps them (0x00BBGGRR).
QColor ColourFromRef(int64_t ref);

}  // namespace kest::ui
