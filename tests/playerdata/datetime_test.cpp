/*
 * Checks the conversion between calendar dates and a 64-bit count of 100-nanosecond ticks that
 * starts at 1 January 1601. Known dates go to ticks and back, so an error in either direction
 * shows. Dates that do not exist must be refused, and the current local time must be convertible.
 */
#include <gtest/gtest.h>

#include "playerdata/datetime.h"
#include "test_results.h"

namespace {

using testing_results::Date;

TEST(DateTimeTest, FileTimeCountsFrom1601) {
  struct Case {
    clSystemTime when;
    uint64_t ticks;
  };
  // One day and one second is 86401 seconds of 10000000 ticks each. 29 February 2000 exists
  // because 2000 is divisible by 400.
  const Case cases[] = {
      {Date(1601, 1, 1, 0, 0, 0), 0},
      {Date(1601, 1, 2, 0, 0, 1), 864000000000ull + 10000000ull},
      {Date(1970, 1, 1, 0, 0, 0), 116444736000000000ull},
      {Date(2000, 2, 29, 23, 59, 59), 125963423990000000ull},
  };
  for (const Case& c : cases) {
    clFileTime ft;
    ASSERT_TRUE(ToFileTime(c.when, ft)) << c.when.year;
    EXPECT_EQ(ft.Value(), c.ticks) << c.when.year;
    EXPECT_EQ(ft.low, static_cast<uint32_t>(c.ticks));
    EXPECT_EQ(ft.high, static_cast<uint32_t>(c.ticks >> 32));
    clSystemTime back;
    ASSERT_TRUE(ToSystemTime(ft, back));
    EXPECT_EQ(back.year, c.when.year);
    EXPECT_EQ(back.month, c.when.month);
    EXPECT_EQ(back.day, c.when.day);
    EXPECT_EQ(back.hour, c.when.hour);
    EXPECT_EQ(back.minute, c.when.minute);
    EXPECT_EQ(back.second, c.when.second);
  }
  // A count of zero is 1 January 1601, a Monday; days of the week count from Sunday as 0.
  clSystemTime monday;
  ASSERT_TRUE(ToSystemTime(clFileTime{}, monday));
  EXPECT_EQ(monday.dayOfWeek, 1);
}

TEST(DateTimeTest, DatesThatDoNotExistAreRefused) {
  const clSystemTime bad[] = {Date(2024, 13, 1), Date(2023, 2, 29), Date(2024, 4, 31), Date(1600, 12, 31),
                              Date(2024, 5, 1, 24, 0, 0), Date(2024, 5, 1, 0, 60, 0), Date(0, 0, 0)};
  for (const clSystemTime& t : bad) {
    // The marks show that a refused date leaves the output as it was.
    clFileTime ft{7, 9};
    EXPECT_FALSE(ToFileTime(t, ft)) << t.year << "-" << t.month << "-" << t.day;
    EXPECT_EQ(ft.low, 7u);
  }
}

TEST(DateTimeTest, NowIsAPlausibleLocalTime) {
  const clSystemTime now = LocalTimeNow();
  clFileTime ft;
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(ToFileTime(now, ft));
}

}  // namespace
