/*
 * Offers a handle-style window interface on top of Qt widgets. Window classes are registered by
 * name, Create builds a WindowFrame from one, and a clWindow can also wrap an existing widget;
 * copies refer to the same widget. Calls look the widget up afresh and answer false or a neutral
 * value when there is none. Messages go to the widget's MessageTarget, either queued by Post or
 * handled at once by Send. Painting borrows the painter that the target holds and flips surfaces
 * whose rows are stored bottom-up.
 */
#include "kestlib/ui/window.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <map>

#include "kestlib/context.h"
#include "kestlib/text.h"
#include "kestlib/ui/bridge.h"
#include "kestlib/ui/frame.h"
#include "kestlib/ui/menu.h"

using kest::ui::MessageTarget;
using kest::ui::WindowFrame;

namespace {

// Built on first use, so classes can be registered even while other static objects are being
// initialised.
std::map<std::string, clWindowClass>& Classes() {
  static std::map<std::string, clWindowClass> classes;
  return classes;
}

std::string& AppName() {
  static std::string name = "Kestlib game library";
  return name;
}

// Null for a null handle and for plain controls, which is how the frame-only calls below tell them
// apart.
WindowFrame* FrameOf(QWidget* w) { return dynamic_cast<WindowFrame*>(w); }

// Right and bottom are exclusive here, while QRect::right() is one less: left 0 and width 100 give
// 100, not 99.
clScreenRect ScreenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The virtual desktop: all screens together.
QRect DesktopRect() {
  QRect all;
  for (QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
  return all;
}

}  // namespace

bool RegisterWindowClass(const clWindowClass& windowClass) {
  // The first registration of a name stays; a second one is refused, not merged.
  if (windowClass.name.empty() || Classes().count(windowClass.name)) return false;
  Classes()[windowClass.name] = windowClass;
  return true;
}

bool IsWindowClassRegistered(const std::string& name) { return Classes().count(name) != 0; }

// The fallback for messages a window does not handle itself: a close destroys the window, anything
// else is answered with 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  if (message == msg::kClose && window) clWindow(window).Destroy();
  return 0;
}

const std::string& ApplicationName() { return AppName(); }
void SetApplicationName(const std::string& name) { AppName() = kest::Truncate(name, 260); }

// ---- clWindow ---------------------------------------------------------------

clWindow::clWindow() = default;
clWindow::clWindow(WindowHandle window) : window_(window) {}
clWindow::clWindow(WindowHandle dialog, int id) {
  WindowHandle control = FindControl(dialog, id);
  if (!control) RaiseContext("clWindow::clWindow");
  window_ = control;
}
clWindow::~clWindow() = default;
clWindow::clWindow(const clWindow& other) : window_(other.window_) {}
clWindow& clWindow::operator=(const clWindow& other) {
  window_ = other.window_;
  palette_ = other.palette_;
  return *this;
}

WindowHandle clWindow::Handle() const { return window_.data(); }
void clWindow::Attach(WindowHandle window) { window_ = window; }
void clWindow::Forget() { window_ = nullptr; }

bool clWindow::Create(const std::string& className, const std::string& title, unsigned style, const QRect* rect,
                      WindowHandle parent, int menuOrId, unsigned exStyle, void* parameter) {
  auto it = Classes().find(className);
  if (it == Classes().end()) return false;
  // The style decides what menuOrId means: the control id of a child, or the menu resource of a
  // top-level window.
  const bool child = (style & kStyleChild) != 0;
  if (child && !parent) return false;
  Qt::WindowFlags flags = Qt::Widget;
  if (!child) {
    // A popup loses its border and title only when the overlapped style is not set as well.
    flags = (style & kStylePopup) && !(style & kStyleOverlapped) ? Qt::Window | Qt::FramelessWindowHint : Qt::Window;
    if (exStyle & kStyleToolWindow) flags |= Qt::Tool;
    if (exStyle & kStyleTopmost) flags |= Qt::WindowStaysOnTopHint;
  }
  // A child lives in its parent's client area. A top-level window is owned by the parent's
  // top-level window, so Qt deletes it together with that one.
  QWidget* parentWidget = child ? kest::ui::ClientOf(parent) : (parent ? parent->window() : nullptr);
  auto* frame = new WindowFrame(it->second, parentWidget, flags, parameter);
  frame->setWindowTitle(QString::fromStdString(title));
  if (child) kest::ui::SetControlId(frame, menuOrId);
  if (rect) {
    frame->setGeometry(*rect);
  } else if (!child) {
    // The system's default: a comfortable size cascaded from the corner.
    const QRect desk = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
    // A free area of 1600 x 800 at 0, 0 gives a window of 1200 x 600 at 200, 100.
    frame->setGeometry(desk.left() + desk.width() / 8, desk.top() + desk.height() / 8, desk.width() * 3 / 4,
                       desk.height() * 3 / 4);
  }
  if (style & kStyleDisabled) frame->setEnabled(false);
  // Stored before Created() runs, so code reached from there already finds the handle in this
  // object.
  window_ = frame;
  frame->Created();
  if (!child && menuOrId > 0) {
    // A menu resource given at creation; clMenu::AttachTo changes it later.
    clMenu menu;
    // A menu that cannot be loaded does not make the creation fail.
    if (menu.TryLoad(menuOrId)) menu.AttachTo(frame);
  }
  // Shown last, so the window first appears with its size, enabled state and menu in place.
  if (style & kStyleVisible) frame->show();
  return true;
}

bool clWindow::Destroy() {
  QWidget* w = Handle();
  if (!w) return false;
  // The handle is cleared first, so a call that comes back to this object during destruction finds
  // no window and returns false.
  window_ = nullptr;
  if (auto* frame = FrameOf(w)) {
    frame->DestroyWindow();
  } else {
    w->hide();
    // Deletion waits for the event loop, because one of the widget's own handlers may still be
    // running.
    w->deleteLater();
  }
  return true;
}

// Declares w in the calling function and leaves it with false when there is no widget, so it
// belongs at the start of functions returning bool.
#define WINDOW_OR_FALSE            \
  QWidget* w = Handle();           \
  if (!w) return false

bool clWindow::Show() {
  WINDOW_OR_FALSE;
  w->show();
  return true;
}
bool clWindow::Hide() {
  WINDOW_OR_FALSE;
  w->hide();
  return true;
}
bool clWindow::ShowMaximized() {
  WINDOW_OR_FALSE;
  w->showMaximized();
  return true;
}
bool clWindow::Minimize() {
  WINDOW_OR_FALSE;
  w->showMinimized();
  return true;
}
bool clWindow::Restore() {
  WINDOW_OR_FALSE;
  w->showNormal();
  return true;
}
bool clWindow::Enable(bool enable) {
  WINDOW_OR_FALSE;
  w->setEnabled(enable);
  return true;
}
bool clWindow::Update() {
  WINDOW_OR_FALSE;
  w->update();
  return true;
}
bool clWindow::SetText(const std::string& text) {
  WINDOW_OR_FALSE;
  const QString t = QString::fromStdString(text);
  if (w->isWindow()) {
    w->setWindowTitle(t);
  } else if (!w->setProperty("text", t)) {
    // Widgets without a text property (list views, frames) take it as title.
    w->setWindowTitle(t);
  }
  return true;
}
std::string clWindow::Text() const {
  QWidget* w = Handle();
  if (!w) return {};
  if (w->isWindow()) return w->windowTitle().toStdString();
  // For a child without a declared text property, this finds the dynamic one that setProperty
  // created in SetText, although it returned false there.
  const QVariant v = w->property("text");
  if (v.isValid()) return v.toString().toStdString();
  // Combo boxes have no text property but expose their selection as currentText.
  const QVariant current = w->property("currentText");
  return current.isValid() ? current.toString().toStdString() : std::string();
}
bool clWindow::SetFocus() {
  WINDOW_OR_FALSE;
  w->setFocus(Qt::OtherFocusReason);
  return true;
}
bool clWindow::SetParent(WindowHandle parent) {
  WINDOW_OR_FALSE;
  // Qt hides a widget when its parent changes, so the visible state is remembered and restored.
  const bool visible = w->isVisible();
  // A top-level window passes its flags along; setParent without them would turn it into an
  // embedded child.
  if (w->isWindow())
    w->setParent(parent ? parent->window() : nullptr, w->windowFlags());
  else
    w->setParent(kest::ui::ClientOf(parent));
  if (visible) w->show();
  return true;
}
WindowHandle clWindow::Parent() const {
  QWidget* w = Handle();
  if (!w || !w->parentWidget()) return nullptr;
  if (w->isWindow()) return w->parentWidget();
  // Children of a frame's client area belong to the frame.
  QWidget* parent = w->parentWidget();
  if (auto* t = dynamic_cast<MessageTarget*>(parent->parentWidget()); t && t->Client() == parent)
    return parent->parentWidget();
  return parent;
}

bool clWindow::IsVisible() const {
  QWidget* w = Handle();
  return w && w->isVisible();
}
bool clWindow::IsMinimized() const {
  QWidget* w = Handle();
  return w && w->isMinimized();
}
bool clWindow::IsMaximized() const {
  QWidget* w = Handle();
  return w && w->isMaximized();
}

bool clWindow::SetRect(const QRect& rect) { return SetPosition(rect.x(), rect.y(), rect.width(), rect.height()); }

bool clWindow::SetPosition(int x, int y, int width, int height) {
  WINDOW_OR_FALSE;
  if (w->isWindow()) {
    // Top-level rectangles include the frame, as WindowRect reports them.
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    // The border is taken off the requested size: a 816 x 639 frame around 800 x 600 gives 16 and
    // 39, so a request for 1000 x 700 resizes the inside to 984 x 661. move() already counts from
    // the frame's corner.
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    w->move(x, y);
    w->resize(std::max(0, width - dw), std::max(0, height - dh));
  } else {
    // A control its layout may not resize keeps the new size as its own.
    if (w->minimumSize() == w->maximumSize()) w->setFixedSize(width, height);
    w->setGeometry(x, y, width, height);
  }
  return true;
}

bool clWindow::SetSize(int width, int height) {
  WINDOW_OR_FALSE;
  const QRect r = WindowRect();
  // WindowRect is in screen coordinates, which suit SetPosition for top-level windows but not for
  // children; a child is resized where it stands.
  if (w->isWindow()) return SetPosition(r.x(), r.y(), width, height);
  // Equal limits mean a fixed size. They have to change first, or resize() would be held to the
  // old size.
  if (w->minimumSize() == w->maximumSize()) w->setFixedSize(width, height);
  w->resize(width, height);
  return true;
}

bool clWindow::Move(int x, int y) {
  WINDOW_OR_FALSE;
  w->move(x, y);
  return true;
}

bool clWindow::CenterOnParent() {
  WINDOW_OR_FALSE;
  QWidget* parent = w->isWindow() ? w->parentWidget() : w->parentWidget();
  const QRect outer = WindowRect();
  QRect area;
  if (parent)
    area = parent->window() == parent || w->isWindow() ? parent->window()->frameGeometry() : parent->rect();
  else
    area = DesktopRect();
  int x = area.left() + (area.width() - outer.width()) / 2;
  int y = area.top() + (area.height() - outer.height()) / 2;
  if (w->isWindow()) {
    const QRect desk = DesktopRect();
    // Back inside the desktop; a window larger than it keeps its top-left there.
    x = std::min(x, desk.right() + 1 - outer.width());
    y = std::min(y, desk.bottom() + 1 - outer.height());
    // The lower limits come last so that they win: a 1200 wide window on a 1000 wide desktop is
    // first pushed to -200, then brought back to 0.
    x = std::max(x, desk.left());
    y = std::max(y, desk.top());
  }
  w->move(x, y);
  return true;
}

QSize clWindow::ClientSize() const {
  QWidget* w = Handle();
  if (!w) return {};
  // A window not shown yet has not laid out its client area.
  if (w->layout()) w->layout()->activate();
  return kest::ui::ClientOf(w)->size();
}

QRect clWindow::WindowRect() const {
  QWidget* w = Handle();
  if (!w) return {};
  // Both branches give screen coordinates; a child's own geometry would be relative to its parent.
  if (w->isWindow()) return w->frameGeometry();
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QSize clWindow::WindowSize() const { return WindowRect().size(); }

bool clWindow::GetPlacement(clWindowPlacement& placement) const {
  WINDOW_OR_FALSE;
  placement = clWindowPlacement{};
  // SetPlacement refuses a record whose length differs, which catches one that was not filled in
  // or has another layout.
  placement.length = sizeof(clWindowPlacement);
  placement.showCommand = w->isMinimized() ? kShowMinimized : (w->isMaximized() ? kShowMaximized : kShowNormal);
  // A window minimised from the maximised state carries both state bits.
  if (w->isMinimized() && (w->windowState() & Qt::WindowMaximized)) placement.flags = kPlacementRestoreToMaximized;
  // The restored rectangle is stored, so a maximised window does not record its screen-filling
  // size. Children and windows without a normal geometry fall back to the current one.
  const QRect normal = w->isWindow() && !w->normalGeometry().isEmpty() ? w->normalGeometry() : w->geometry();
  placement.left = normal.left();
  placement.top = normal.top();
  placement.right = normal.left() + normal.width();
  placement.bottom = normal.top() + normal.height();
  return true;
}

bool clWindow::SetPlacement(const clWindowPlacement& placement) {
  WINDOW_OR_FALSE;
  if (placement.length != sizeof(clWindowPlacement)) return false;
  // A stored rectangle larger than any screen or off every screen (another
  // machine's, or damaged) is fitted to the screens there are now.
  std::vector<clScreenRect> screens;
  // The primary screen is put first and skipped in the loop, so it is listed once.
  if (QScreen* primary = QGuiApplication::primaryScreen()) screens.push_back(ScreenRect(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen()) screens.push_back(ScreenRect(screen->availableGeometry()));
  }
  const clScreenRect fitted =
      FitToScreens({placement.left, placement.top, placement.right, placement.bottom}, screens);
  const QRect normal(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
  // Set before the state changes, so that it is the rectangle a minimised or maximised window
  // returns to. An empty result leaves the geometry alone.
  if (normal.width() > 0 && normal.height() > 0) w->setGeometry(normal);
  switch (placement.showCommand) {
    case kShowMinimized: w->showMinimized(); break;
    case kShowMaximized: w->showMaximized(); break;
    default:
      // A hidden window stays hidden here, while the minimised and maximised cases show it.
      if (w->isVisible()) w->showNormal();
      break;
  }
  return true;
}

QPoint clWindow::ClientToScreen(QPoint point) const {
  QWidget* w = Handle();
  return w ? kest::ui::ClientOf(w)->mapToGlobal(point) : point;
}

QPoint clWindow::ScreenToClient(QPoint point) const {
  QWidget* w = Handle();
  return w ? kest::ui::ClientOf(w)->mapFromGlobal(point) : point;
}

QPoint clWindow::CursorPosition() const { return ScreenToClient(QCursor::pos()); }

bool clWindow::Invalidate() {
  WINDOW_OR_FALSE;
  kest::ui::ClientOf(w)->update();
  return true;
}

bool clWindow::Invalidate(const QRect& rect) {
  WINDOW_OR_FALSE;
  kest::ui::ClientOf(w)->update(rect);
  return true;
}

bool clWindow::UpdateNow() {
  WINDOW_OR_FALSE;
  // Paints before returning, whereas update() in Invalidate waits for the event loop and merges
  // requests.
  kest::ui::ClientOf(w)->repaint();
  return true;
}

// Succeeds only while the target holds a painter; damaged may be null when the caller does not
// need the area.
bool clWindow::BeginPaint(QRect* damaged) {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  if (!t || !t->painter) return false;
  if (damaged) *damaged = t->damaged;
  return true;
}

QPainter* clWindow::Painter() const {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  return t ? t->painter : nullptr;
}

bool clWindow::PaintFrom(const uint8_t* pixels, int width, int height, int stride, const QRect& target, int sourceX,
                         int sourceY) {
  return PaintSurface(Painter(), pixels, width, height, stride, target, sourceX, sourceY);
}

bool PaintSurface(QPainter* painter, const uint8_t* pixels, int width, int height, int stride, const QRect& target,
                  int sourceX, int sourceY) {
  if (!painter || !pixels || width <= 0 || height <= 0) return false;
  // The part of the surface that exists under the target.
  const QRect source = QRect(sourceX, sourceY, target.width(), target.height()).intersected(QRect(0, 0, width, height));
  // No overlap with the surface counts as success, with nothing drawn.
  if (source.isEmpty()) return true;
  // The target shrinks with the clipped source: with sourceX = -5 the first existing column is 0,
  // so drawing starts 5 pixels right of the target's left edge.
  const QRect to(target.left() + (source.left() - sourceX), target.top() + (source.top() - sourceY), source.width(),
                 source.height());
  // Memory row r holds the picture's row height - 1 - r: draw flipped.
  const QImage view(pixels, width, height, stride, QImage::Format_RGB32);
  // The same part counted in memory rows: in a picture 100 high, rows 10 to 29 are memory rows 70
  // to 89, so the top is 100 - 10 - 20 = 70.
  const QRect rows(source.left(), height - source.top() - source.height(), source.width(), source.height());
  painter->save();
  // The origin moves to the lower edge before the y axis is turned, so the first memory row lands
  // at the bottom. save() and restore() keep the caller's transform intact.
  painter->translate(to.left(), to.top() + to.height());
  painter->scale(1, -1);
  painter->drawImage(QRect(0, 0, to.width(), to.height()), view, rows);
  painter->restore();
  return true;
}

bool PaintSurfaceScaled(QPainter* painter, const uint8_t* pixels, int width, int height, int stride, double scale) {
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones.
  if (!painter || !pixels || width <= 0 || height <= 0 || !(scale > 0.0)) return false;
  const QImage image(pixels, width, height, stride, QImage::Format_RGB32);
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->translate(0, height / scale);
  painter->scale(1, -1);
  // The size is divided by scale: a 300 x 150 surface at 1.5 covers 200 x 100 units. Smoothing is
  // off, so pixels are not blended with their neighbours.
  painter->drawImage(QRectF(0, 0, width / scale, height / scale), image);
  painter->restore();
  return true;
}

// Nothing to release, since BeginPaint only checks for a painter that the target already holds.
void clWindow::EndPaint() {}

bool clWindow::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  if (!t) return false;
  // The event queue takes ownership of the new event. True means queued, not handled.
  QCoreApplication::postEvent(t->Widget(), new kest::ui::PostedMessage(message, wParam, lParam));
  return true;
}

namespace {

// Swallows input bound for one window (or anything inside it) while the
// waiting events are delivered.
class InputDropper : public QObject {
 public:
  explicit InputDropper(QWidget* window) : window_(window) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(receiver);
    // window_ becomes null if the window is deleted while events are delivered; the filter then
    // lets everything through.
    if (!widget || !window_ || (widget != window_ && !window_->isAncestorOf(widget))) return false;
    if (event->type() == kest::ui::PostedMessage::kType) {
      const uint32_t m = static_cast<kest::ui::PostedMessage*>(event)->message;
      // The ranges rely on key and mouse messages being numbered consecutively from kKeyDown and
      // kMouseMove. Returning true drops the message, and waiting commands go the same way.
      return m == msg::kCommand || (m >= msg::kKeyDown && m <= msg::kKeyDown + 9) ||
             (m >= msg::kMouseMove && m <= msg::kMouseMove + 14);
    }
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
        return true;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> window_;
};

}  // namespace

// Events other than the dropped input are still delivered, so timers, paints and other handlers
// can run inside this call and may change or close windows.
bool clWindow::FlushInput() const {
  QWidget* window = Handle();
  if (!window) return false;
  InputDropper dropper(window);
  // Installed on the application, the filter sees events for all its widgets, which is why
  // InputDropper checks the receiver.
  qApp->installEventFilter(&dropper);
  // Window system events waiting in the queue are turned into Qt events
  // here; the filter eats the input among them and among the posted ones.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qApp->removeEventFilter(&dropper);
  return true;
}

intptr_t clWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) const {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  // Runs the handler before returning. A 0 may be its answer or mean that there is no target.
  return t ? t->Dispatch(message, wParam, lParam) : 0;
}

bool clWindow::SetTimer(int id, int milliseconds) {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  return t && t->SetTimer(id, milliseconds);
}

bool clWindow::KillTimer(int id) {
  MessageTarget* t = kest::ui::TargetOf(Handle());
  return t && t->KillTimer(id);
}

bool clWindow::SetCapture() {
  WINDOW_OR_FALSE;
  // The client area receives the mouse input until ReleaseCapture, so each capture needs its
  // release.
  kest::ui::ClientOf(w)->grabMouse();
  return true;
}

bool clWindow::ReleaseCapture() {
  WINDOW_OR_FALSE;
  kest::ui::ClientOf(w)->releaseMouse();
  return true;
}

bool clWindow::SetScrollRange(int bar, int minimum, int maximum) {
  auto* frame = FrameOf(Handle());
  QScrollBar* b = frame ? frame->Bar(bar) : nullptr;
  if (!b) return false;
  // A new range can force the value to move; blocking the signals keeps that from being reported
  // as scrolling. A maximum below the minimum is raised to it, so 10 and 5 give 10 to 10.
  const QSignalBlocker block(b);
  b->setRange(minimum, std::max(minimum, maximum));
  return true;
}

bool clWindow::GetScrollRange(int bar, int* minimum, int* maximum) const {
  auto* frame = FrameOf(Handle());
  QScrollBar* b = frame ? frame->Bar(bar) : nullptr;
  if (!b) return false;
  if (minimum) *minimum = b->minimum();
  if (maximum) *maximum = b->maximum();
  return true;
}

bool clWindow::SetScrollPosition(int bar, int position) {
  auto* frame = FrameOf(Handle());
  QScrollBar* b = frame ? frame->Bar(bar) : nullptr;
  if (!b) return false;
  // Signals stay on here, unlike in SetScrollRange, so a changed value emits valueChanged.
  // QScrollBar holds the position within its range.
  b->setValue(position);
  return true;
}

int clWindow::ScrollPosition(int bar) const {
  auto* frame = FrameOf(Handle());
  QScrollBar* b = frame ? frame->Bar(bar) : nullptr;
  return b ? b->value() : 0;
}

bool clWindow::EnableScrollArrows(int bar, bool enable) {
  auto* frame = FrameOf(Handle());
  QScrollBar* b = frame ? frame->Bar(bar) : nullptr;
  if (!b) return false;
  b->setEnabled(enable);
  return true;
}

bool clWindow::ShowScrollBars(bool show) {
  auto* frame = FrameOf(Handle());
  if (!frame) return false;
  frame->ShowBars(show);
  return true;
}

bool clWindow::AttachPalette() {
  WINDOW_OR_FALSE;
  palette_ = true;
  return true;
}

// The palette is just a flag: this succeeds between AttachPalette and ReleasePalette while the
// window exists.
bool clWindow::RealizePalette() { return palette_ && Handle(); }

void clWindow::ReleasePalette() { palette_ = false; }

bool clWindow::OpenDocument(const std::string& pathOrAddress) {
  if (pathOrAddress.empty()) return false;
  const QString text = QString::fromStdString(pathOrAddress);
  // An existing file wins over reading the text as an address. Its path is made absolute because a
  // relative one would depend on the current directory.
  const QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath())
                                           : QUrl::fromUserInput(text);
  return url.isValid() && QDesktopServices::openUrl(url);
}

QPoint LastMousePoint(WindowHandle control) {
  // A control without a recorded point also gives 0, 0, so that value does not prove a mouse event
  // took place.
  return control ? control->property("tslnMousePoint").toPoint() : QPoint();
}
