/*
 * Turns Qt events into messages for a window procedure. The client view forwards input, paint and
 * size events to its frame, and Dispatch hands them to the class's procedure, or to the default
 * one if the class has none. The constructor sends no kCreate; Created does that in a separate
 * call once the frame is whole. Closing, DestroyWindow and the destructor share destroyed_, so
 * kDestroy goes out once whichever path ends the window.
 */
#include "kestlib/ui/frame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "kestlib/ui/resource.h"

namespace kest::ui {

namespace {

// The window manager gets the icon in the sizes title bars, task bars and
// window switchers show. The picture itself can be far larger, and every
// size given travels to the display in full when the window first shows.
QIcon WindowIcon(const QImage& picture) {
  const auto fits = [&picture](int size) { return picture.width() <= size && picture.height() <= size; };
  QIcon icon;
  for (const int size : {32, 64, 128}) {
    // A 48x48 picture gets a scaled 32 pixel copy and is then added as it is; a 256x256 one gets
    // three scaled copies and is itself left out.
    if (fits(size)) continue;
    icon.addPixmap(QPixmap::fromImage(picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  if (fits(128)) icon.addPixmap(QPixmap::fromImage(picture));
  return icon;
}

}  // namespace

// The client area: paints and takes input for its frame.
class ClientView : public QWidget {
 public:
  explicit ClientView(WindowFrame* frame) : QWidget(frame), frame_(frame) {
    // With a negative background nothing is filled in paintEvent, so the procedure has to paint
    // the whole area and Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent, frame->class_.background < 0);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  bool event(QEvent* event) override {
    if (frame_->HandleInput(event, (frame_->class_.style & kClassDoubleClicks) != 0)) return true;
    return QWidget::event(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (frame_->class_.background >= 0) painter.fillRect(event->rect(), ColourFromRef(frame_->class_.background));
    // The painter is local to this call, so the pointer holds only while kPaint is handled and is
    // cleared before the painter goes.
    frame_->painter = &painter;
    frame_->damaged = event->rect();
    frame_->Dispatch(msg::kPaint, 0, 0);
    frame_->painter = nullptr;
  }
  void resizeEvent(QResizeEvent*) override {
    // Sent from the client view, so the size leaves out the menu bar and the scroll bars.
    frame_->Dispatch(msg::kSize, frame_->SizeType(), PackPoint(width(), height()));
  }

 private:
  WindowFrame* frame_;
};

WindowFrame::WindowFrame(const clWindowClass& windowClass, QWidget* parent, Qt::WindowFlags flags, void* parameter)
    : QWidget(parent, flags), class_(windowClass), parameter_(parameter) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  client_ = new ClientView(this);
  grid_->addWidget(client_, 0, 0);
  for (int which = 0; which < 2; ++which) {
    // The counter doubles as the scroll:: constant and as the index that Bar uses, so those
    // constants must stay 0 and 1.
    auto* bar = new QScrollBar(which == scroll::kHorizontal ? Qt::Horizontal : Qt::Vertical, this);
    bar->hide();
    bar->setRange(0, 0);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, this,
                     [this, bar](int action) { DispatchScroll(this, bar, action, 0); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar] { DispatchThumbRelease(this, bar, 0); });
    bars_[which] = bar;
  }
  grid_->addWidget(bars_[scroll::kVertical], 0, 1);
  grid_->addWidget(bars_[scroll::kHorizontal], 1, 0);
  setFocusProxy(client_);
  if (class_.icon != 0) {
    const QImage icon = res::LoadBitmap(class_.icon);
    if (!icon.isNull()) setWindowIcon(WindowIcon(icon));
  }
}

WindowFrame::~WindowFrame() {
  if (!destroyed_) {
    // Set before the message, so a DestroyWindow call from the kDestroy handler returns at once.
    destroyed_ = true;
    Dispatch(msg::kDestroy, 0, 0);
  }
  KillAllTimers();
  // The client calls back into the frame; it must go while the frame is whole.
  delete client_;
  client_ = nullptr;
}

QWidget* WindowFrame::Client() { return client_; }

void WindowFrame::Created() { Dispatch(msg::kCreate, 0, reinterpret_cast<intptr_t>(parameter_)); }

void WindowFrame::DestroyWindow() {
  if (destroyed_) return;
  destroyed_ = true;
  hide();
  Dispatch(msg::kDestroy, 0, 0);
  KillAllTimers();
  // Deletion waits for the event loop, because the call can come from the procedure while this
  // frame's event handlers are still on the stack.
  deleteLater();
}

intptr_t WindowFrame::Dispatch(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!class_.procedure) return DefaultWindowProc(this, message, wParam, lParam);
  return class_.procedure(this, message, wParam, lParam);
}

bool WindowFrame::event(QEvent* event) {
  if (HandleEvent(event)) return true;
  return QWidget::event(event);
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  // The procedure decides: the default destroys the window.
  event->ignore();
  if (!destroyed_) Dispatch(msg::kClose, 0, 0);
}

void WindowFrame::changeEvent(QEvent* event) {
  // Minimising, maximising and restoring arrive even when the client area
  // keeps its size.
  if (event->type() == QEvent::WindowStateChange && !destroyed_)
    Dispatch(msg::kSize, SizeType(), PackPoint(client_->width(), client_->height()));
  QWidget::changeEvent(event);
}

uintptr_t WindowFrame::SizeType() const {
  // Tested first because a window minimised from the maximised state can carry both states.
  if (isMinimized()) return kSizeMinimized;
  if (isMaximized()) return kSizeMaximized;
  return kSizeRestored;
}

void WindowFrame::SetMenu(QMenu* menu) {
  menu_ = menu;
  if (!menuBar_) {
    menuBar_ = new QMenuBar(this);
    grid_->setMenuBar(menuBar_);
  }
  SyncMenuBar();
}

QMenu* WindowFrame::Menu() const { return menu_; }

// The bar borrows the menu's own actions, so clearing it deletes none of them. A menu deleted
// elsewhere reads as null here and hides the bar.
void WindowFrame::SyncMenuBar() {
  if (!menuBar_) return;
  menuBar_->clear();
  if (menu_) menuBar_->addActions(menu_->actions());
  menuBar_->setVisible(menu_ != nullptr);
  menuBar_->update();
}

QScrollBar* WindowFrame::Bar(int which) const {
  return which == scroll::kHorizontal || which == scroll::kVertical ? bars_[which] : nullptr;
}

void WindowFrame::ShowBars(bool show) {
  bars_[0]->setVisible(show);
  bars_[1]->setVisible(show);
}

}  // namespace kest::ui
