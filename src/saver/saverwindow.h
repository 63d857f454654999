#pragma once
// The window a running saver draws in: full screen on one monitor, or a
// child of a foreign native window (the preview, an xscreensaver window).
#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "saver/saver.h"

class clSaverWindow : public QWidget {
 public:
  // endOnInput: key presses, clicks and real mouse moves end the saver.
  explicit clSaverWindow(bool endOnInput);
  ~clSaverWindow() override;

  // Creates the display for the current size; false when it cannot be made.
  bool Start(bool loadSettings = true);
  // Wipes and starts the 100 ms timer (after the splash).
  void Begin();
  // A new size: the display is made again for it and wiped; the settings
  // stay as they are. False when the display cannot be made.
  bool Resize(int w, int h);
  // Input that arrives while this is set does not end the saver.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Runs one tick at once (tests drive the saver with this).
  void TickNow();
  void Stop();

  clSaver& Saver() { return saver_; }
  // Called when input asks the saver to end.
  std::function<void()> onEnd;
  // Called when a wipe wants the splash again.
  std::function<void()> onSplash;

  // Moves farther than this many pixels end the saver; less is jitter.
  static constexpr int kMoveThreshold = 4;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void End();

  clSaver saver_;
  QElapsedTimer clock_;
  int timer_ = 0;
  bool endOnInput_ = false;
  bool quiet_ = false;
  bool hasPoint_ = false;
  QPoint firstPoint_;
};
