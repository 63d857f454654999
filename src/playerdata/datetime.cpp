/*
 * Reads the local clock and converts between calendar fields and 100-nanosecond counts. Both
 * directions go through a day number relative to 1970, shifted by kEpoch1601 to the FILETIME
 * start. ToFileTime checks its fields before computing, and both conversions write their output
 * only on success.
 */
#include "playerdata/datetime.h"

#include <chrono>
#include <ctime>

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // falls at the end.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0; the -3 works through unsigned wraparound. The fraction gives the days
  // before a month: 0 for March, 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out leap days before dividing. Day 1460, the last of the first four
  // years, becomes 1459 and gives year 3, where a plain division would give 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of DaysFromCivil: day 31 gives (155 + 2) / 153 = 1, April.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

const int64_t kEpoch1601 = DaysFromCivil(1601, 1, 1);

}  // namespace

clSystemTime LocalTimeNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  clSystemTime t;
  t.year = static_cast<uint16_t>(local.tm_year + 1900);
  t.month = static_cast<uint16_t>(local.tm_mon + 1);
  t.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
  t.day = static_cast<uint16_t>(local.tm_mday);
  t.hour = static_cast<uint16_t>(local.tm_hour);
  t.minute = static_cast<uint16_t>(local.tm_min);
  // tm_sec may be 60 in a leap second, which ToFileTime would refuse.
  t.second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  t.milliseconds = static_cast<uint16_t>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

bool ToFileTime(const clSystemTime& time, clFileTime& out) {
  // The month is checked before DaysInMonth uses it as a table index.
  if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1 ||
      time.day > DaysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 || time.second > 59 ||
      time.milliseconds > 999)
    return false;
  // The year check above keeps this difference from going negative before the unsigned cast.
  const auto days = static_cast<uint64_t>(DaysFromCivil(time.year, time.month, time.day) - kEpoch1601);
  const uint64_t ticks = days * kTicksPerDay +
                         (time.hour * 3600ull + time.minute * 60ull + time.second) * kTicksPerSecond +
                         time.milliseconds * 10000ull;
  out.low = static_cast<uint32_t>(ticks);
  out.high = static_cast<uint32_t>(ticks >> 32);
  return true;
}

bool ToSystemTime(const clFileTime& time, clSystemTime& out) {
  const uint64_t ticks = time.Value();
  const auto days = static_cast<int64_t>(ticks / kTicksPerDay);
  const uint64_t rest = ticks % kTicksPerDay;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days + kEpoch1601, y, m, d);
  // Also keeps the year within the 16-bit field.
  if (y > 30827) return false;
  clSystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(m);
  t.day = static_cast<uint16_t>(d);
  // 1601-01-01 was a Monday.
  t.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
  const uint64_t seconds = rest / kTicksPerSecond;
  t.hour = static_cast<uint16_t>(seconds / 3600);
  t.minute = static_cast<uint16_t>(seconds / 60 % 60);
  t.second = static_cast<uint16_t>(seconds % 60);
  // Drops what is below a millisecond: 19999 ticks give 1.
  t.milliseconds = static_cast<uint16_t>(rest % kTicksPerSecond / 10000);
  out = t;
  return true;
}
