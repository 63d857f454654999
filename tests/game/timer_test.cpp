/*
 * Checks the game clock, which counts tenths of a second and formats them as minutes, seconds and
 * tenths. Most tests call Tick directly, so counting, halting, the upper limit and the choice of
 * the active timer are checked without waiting. The last test runs the Qt event loop to see real
 * ticks arrive.
 */
#include "game/timer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

namespace {

// Creates an application object only if none exists. The arguments are static because
// QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "timer_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  return *QCoreApplication::instance();
}

TEST(TimerTest, FormatsMinutesSecondsTenths) {
  struct Case {
    int32_t tenths;
    const char* text;
  } cases[] = {{0, "00:00.0"}, {9, "00:00.9"}, {600, "01:00.0"}, {6543, "10:54.3"}, {59999, "99:59.9"}};
  for (const Case& c : cases) EXPECT_EQ(clTimer::FormatTime(c.tenths), c.text);
  char small[4];
  // Four bytes hold three characters and the terminator, so the text is cut short.
  EXPECT_STREQ(clTimer::FormatTime(6543, small, sizeof small), "10:");
}

TEST(TimerTest, CountsOnlyWhileRunningAndStopsAt99_59_9) {
  App();
  std::vector<std::string> shown;
  bool show = true;
  clTimer timer;
  ASSERT_TRUE(timer.Create([&](const std::string& t) { shown.push_back(t); }, [&] { return show; }));
  timer.Tick();
  EXPECT_EQ(timer.Elapsed(), 0);  // not running before Reset
  timer.Reset();
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(timer.Elapsed(), 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.back(), "00:00.2");

  timer.Halt();
  timer.Tick();
  EXPECT_EQ(timer.Elapsed(), 2);
  timer.Resume();
  show = false;
  timer.Tick();
  EXPECT_EQ(timer.Elapsed(), 3);
  EXPECT_EQ(shown.size(), 2u);  // "showtimer" off: counted, not shown

  show = true;
  // Two ticks reach 59999 and the other three must leave it there.
  timer.SetElapsed(59997);
  for (int i = 0; i < 5; ++i) timer.Tick();
  EXPECT_EQ(timer.Elapsed(), 59999);
  EXPECT_EQ(shown.back(), "99:59.9");
  timer.Reset();
  EXPECT_EQ(timer.Elapsed(), 0);
}

TEST(TimerTest, OnlyTheActiveTimerCounts) {
  App();
  clTimer first, second;
  first.Create({});
  first.Reset();
  second.Create({});
  second.Reset();
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  first.Tick();
  second.Tick();
  EXPECT_EQ(first.Elapsed(), 0);
  EXPECT_EQ(second.Elapsed(), 1);
  second.Kill();
  EXPECT_FALSE(second.IsActive());
  second.Tick();
  EXPECT_EQ(second.Elapsed(), 1);
}

TEST(TimerTest, TheRealClockTicksEveryTenthOfASecond) {
  App();
  std::vector<std::string> shown;
  clTimer timer;
  timer.Create([&](const std::string& t) { shown.push_back(t); });
  timer.Reset();
  QElapsedTimer wall;
  wall.start();
  // The five second limit lets the test fail instead of hanging if no tick comes.
  while (timer.Elapsed() < 3 && wall.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_GE(timer.Elapsed(), 3);
  // The bound sits below the nominal 300 ms to leave room for timer inaccuracy.
  EXPECT_GE(wall.elapsed(), 250);  // three ticks of 100 ms cannot come sooner
}

}  // namespace
