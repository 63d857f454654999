/*
 * Fills clSystemTime and clResult values field by field; Win and Loss go through Make, whose
 * defaults complete the fields a test does not care about.
 */
#pragma once
// Small builders of results for the statistics tests.
#include "playerdata/result.h"

namespace testing_results {

// Nothing is range-checked, so a test can build an impossible date such as month 13 on purpose.
// The casts would wrap a negative value.
inline clSystemTime Date(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  clSystemTime t;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  return t;
}

inline clResult Make(int32_t number, int32_t kind, int32_t score, int32_t time, int32_t remaining = 0,
                     bool guaranteed = false, clSystemTime when = Date(2024, 5, 1, 20, 15, 42)) {
  clResult r;
  r.gameNumber = number;
  r.kind = kind;
  r.score = score;
  r.time = time;
  r.remaining = remaining;
  r.guaranteed = guaranteed ? 1 : 0;
  r.when = when;
  return r;
}

inline clResult Win(int32_t number, int32_t score, int32_t time) { return Make(number, kResultWin, score, time); }
inline clResult Loss(int32_t number, int32_t score, int32_t time) { return Make(number, kResultLoss, score, time); }

}  // namespace testing_results
