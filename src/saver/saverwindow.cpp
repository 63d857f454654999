/*
 * Ties one clSaver to a Qt widget. Start makes the display and Begin, called after it, wipes and
 * starts the timer; each timer event runs a tick, whose repaint requests become update() calls,
 * and paintEvent then copies the surface to the window. Input ends the saver through onEnd, unless
 * the window is quiet or was made to ignore it.
 */
#include "saver/saverwindow.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <cstdlib>

clSaverWindow::clSaverWindow(bool endOnInput) : endOnInput_(endOnInput) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Without tracking, Qt reports moves only while a button is held.
  setMouseTracking(endOnInput);
  if (endOnInput) setCursor(Qt::BlankCursor);
  setFocusPolicy(Qt::StrongFocus);
  saver_.repaint = [this](const clRect& r) {
    if (r.IsEmpty()) {
      update();
    } else {
      update(QRect(r.left, r.top, r.Width(), r.Height()));
    }
  };
  saver_.splash = [this] {
    if (onSplash) onSplash();
  };
}

clSaverWindow::~clSaverWindow() { Stop(); }

bool clSaverWindow::Start(bool loadSettings) { return saver_.Start(width(), height(), loadSettings); }

void clSaverWindow::Begin() {
  saver_.Wipe();
  clock_.start();
  std::srand(static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
  if (timer_ == 0) timer_ = startTimer(clSaver::kTickMilliseconds);
}

bool clSaverWindow::Resize(int w, int h) {
  resize(w, h);
  // Passing false keeps the settings in memory. Start also resets the wipe time, while the timer
  // and clock run on.
  if (!saver_.Start(w, h, false)) return false;
  saver_.Wipe();
  return true;
}

void clSaverWindow::TickNow() {
  // A tick may come before Begin, and elapsed() needs a started clock.
  if (!clock_.isValid()) clock_.start();
  saver_.Tick(static_cast<uint32_t>(clock_.elapsed()));
}

void clSaverWindow::Stop() {
  if (timer_ != 0) killTimer(timer_);
  timer_ = 0;
  saver_.Stop();
}

void clSaverWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  clDevice& device = saver_.display.Device();
  if (!device.IsValid()) {
    painter.fillRect(event->rect(), Qt::black);
    return;
  }
  const QRect r = event->rect();
  device.Blit(painter, r.x(), r.y(), clRect::Sized(r.x(), r.y(), r.width(), r.height()));
}

void clSaverWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_) return QWidget::timerEvent(event);
  // Quiet ticks are dropped, but the clock runs on, so a wipe can fall due meanwhile.
  if (!quiet_) TickNow();
}

void clSaverWindow::End() {
  if (!endOnInput_ || quiet_) return;
  if (onEnd) onEnd();
}

void clSaverWindow::keyPressEvent(QKeyEvent*) { End(); }

void clSaverWindow::mousePressEvent(QMouseEvent*) { End(); }

void clSaverWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->globalPosition().toPoint();
  if (!hasPoint_) {
    // The first position seen is where the pointer rests, not a move.
    hasPoint_ = true;
    firstPoint_ = p;
    return;
  }
  // Measured from the first position, so slow drift adds up: 3 right and 2 down make 5, which is
  // over 4 and ends the saver.
  if ((p - firstPoint_).manhattanLength() > kMoveThreshold) End();
}
