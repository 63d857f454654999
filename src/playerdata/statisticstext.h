#pragma once
// The texts of the statistics lists: the result list (one row per result,
// newest first) and the summary list (one line per row). Plain rows of text;
// the dialogs only show them.
#include <string>
#include <vector>

#include "playerdata/result.h"
#include "playerdata/resultset.h"

class clStatistics;

struct clListColumn {
  std::string heading;
  int width = 0;
};

struct clResultRow {
  clResult record;  // kept with the row for sorting
  int image = 0;    // 1 for wins, else 0
  std::vector<std::string> texts;  // Score, Time, Game #[, Date Played]
};

// "%02d:%02d.%1d" of minutes, seconds and tenths.
std::string FormatPlayTime(int32_t tenths);
// The user's short date and short time (no seconds), joined by a blank;
// empty for a date or time that does not exist.
std::string FormatDatePlayed(const clSystemTime& when);

// "Score" 60, "Time" 60, "Game #" 90 and, with the date shown, "Date Played" 120.
std::vector<clListColumn> ResultListColumns(bool showDate);
// The ring's records, newest first: at most 2000 rows.
std::vector<clResultRow> ResultListRows(const clResultSet& set, bool showDate);

// The summary list has one column of this width and an empty heading.
constexpr int kSummaryColumnWidth = 1000;
// The summary lines of a set. The climb set starts with its total score and
// average time, has no average winning time, and shows its last 10 and 100
// games only while climb mode is on.
std::vector<std::string> SummaryRows(const clResultSet& set, bool isClimbSet, bool climbMode);
std::vector<std::string> SummaryRows(const clStatistics& statistics, int set, bool climbMode);
