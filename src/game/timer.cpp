/*
 * Counts playing time in tenths of a second and sends it as text to a sink. Several timers may
 * exist, but only the one in active_, the last created, counts. HoldActive pauses that one through
 * a nested counter.
 */
#include "game/timer.h"

#include <cstdio>

clTimer* clTimer::active_ = nullptr;
clTimer* clTimer::held_ = nullptr;
int clTimer::holds_ = 0;

void clTimer::HoldActive(bool hold) {
  if (hold) {
    // Only the outermost hold stops the clock, and one that was already stopped is not remembered,
    // so release won't start it.
    if (holds_++ == 0 && active_ && active_->running_) {
      held_ = active_;
      held_->running_ = false;
    }
    return;
  }
  if (holds_ == 0 || --holds_ > 0) return;
  // Only the clock that was held, if it still counts and nothing stopped it
  // for good meanwhile.
  if (held_ && held_ == active_) held_->running_ = true;
  held_ = nullptr;
}

clTimer::~clTimer() { Kill(); }

bool clTimer::Create(TextSink sink, ShowPredicate show) {
  // Must come first, since Kill also clears active_.
  Kill();
  sink_ = std::move(sink);
  show_ = std::move(show);
  clock_ = new QTimer(this);
  clock_->setTimerType(Qt::PreciseTimer);
  clock_->setInterval(kPeriodMs);
  QObject::connect(clock_, &QTimer::timeout, this, [this] { Tick(); });
  clock_->start();
  active_ = this;
  return true;
}

void clTimer::Kill() {
  // Keeps a later release from touching a destroyed timer.
  if (held_ == this) held_ = nullptr;
  if (clock_) {
    clock_->stop();
    delete clock_;
    clock_ = nullptr;
  }
  if (active_ == this) active_ = nullptr;
}

void clTimer::Tick() {
  if (active_ != this || !running_) return;
  if (elapsed_ < kLimit) ++elapsed_;
  // The predicate silences only the display; counting goes on.
  if (sink_ && (!show_ || show_())) sink_(FormatTime(elapsed_));
}

void clTimer::SetElapsed(int32_t tenths) {
  elapsed_ = tenths < 0 ? 0 : (tenths > kLimit ? kLimit : tenths);
}

char* clTimer::FormatTime(int32_t tenths, char* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return buffer;
  const int minutes = tenths / 600;
  // 754 tenths give 1 minute and 75 - 60 = 15 seconds, shown as 01:15.4.
  const int seconds = tenths / 10 - minutes * 60;
  std::snprintf(buffer, capacity, "%02d:%02d.%1d", minutes, seconds, tenths % 10);
  return buffer;
}

std::string clTimer::FormatTime(int32_t tenths) {
  char text[32];
  return FormatTime(tenths, text, sizeof text);
}
