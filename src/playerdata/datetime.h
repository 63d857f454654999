#pragma once
// Local date and time as the statistics keep them, and their FILETIME form
// (100-nanosecond steps since 1601-01-01, split into two 32-bit halves).
#include <cstdint>

struct clSystemTime {
  uint16_t year = 0;
  uint16_t month = 0;
  uint16_t dayOfWeek = 0;  // 0 Sunday
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

struct clFileTime {
  uint32_t low = 0;
  uint32_t high = 0;
  uint64_t Value() const { return (static_cast<uint64_t>(high) << 32) | low; }
};

// The local wall-clock time now.
clSystemTime LocalTimeNow();

// The wall-clock time counted as a FILETIME, the way a local time is turned
// into one without a time zone step. False for a date that does not exist
// (month 13, February 30, years before 1601 ...), leaving `out` unchanged.
bool ToFileTime(const clSystemTime& time, clFileTime& out);
// The reverse, for readers of the stored halves; false past year 30827.
bool ToSystemTime(const clFileTime& time, clSystemTime& out);
