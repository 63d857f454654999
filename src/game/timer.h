#pragma once
// The game clock: elapsed playing time in tenths of a second, advanced by a
// 100 ms timer while running and shown through a text sink (the interface's
// timer field of the status bar).
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class clTimer : public QObject {
 public:
  static constexpr int32_t kLimit = 59999;  // 99:59.9
  static constexpr int kPeriodMs = 100;

  using TextSink = std::function<void(const std::string&)>;
  using ShowPredicate = std::function<bool()>;

  clTimer() = default;
  ~clTimer() override;
  clTimer(const clTimer&) = delete;
  clTimer& operator=(const clTimer&) = delete;

  // Starts the 100 ms clock and makes this the active timer. `show` tells
  // whether the time is to be shown (the "showtimer" option); without it the
  // time is always written to `sink`.
  bool Create(TextSink sink, ShowPredicate show = {});
  void Reset() {
    elapsed_ = 0;
    running_ = true;
  }
  void Resume() { running_ = true; }
  void Halt() {
    running_ = false;
    if (held_ == this) held_ = nullptr;  // stopped for good: a hold ending does not restart it
  }
  // Stops the clock; this timer is no longer the active one.
  void Kill();

  // While a modal window runs (hold true until the matching false) the
  // active clock stands still, as under Pause; nested holds count.
  static void HoldActive(bool hold);

  // One clock tick (what the 100 ms timer calls).
  void Tick();

  int32_t Elapsed() const { return elapsed_; }
  // Saved games restore their time; clamped to 0..kLimit.
  void SetElapsed(int32_t tenths);
  bool Running() const { return running_; }
  bool IsActive() const { return active_ == this; }

  // "%02d:%02d.%1d" (minutes, seconds, tenths) into buffer, truncated to
  // capacity - 1 characters. Returns buffer.
  static char* FormatTime(int32_t tenths, char* buffer, std::size_t capacity);
  static std::string FormatTime(int32_t tenths);

 private:
  int32_t elapsed_ = 0;
  bool running_ = false;
  QTimer* clock_ = nullptr;
  TextSink sink_;
  ShowPredicate show_;

  // Only one clock counts at a time.
  static clTimer* active_;
  static clTimer* held_;
  static int holds_;
};
