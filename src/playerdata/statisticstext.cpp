/*
 * Turns one result set into the strings of the two statistics lists, keeping no state between
 * calls. Columns and rows of the result list come from separate functions, so a caller has to pass
 * both the same showDate or headings and cells no longer line up. The summary lines are built from
 * the set's stored totals, with a placeholder where the games or wins behind a number are zero.
 */
#include "playerdata/statisticstext.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "kestlib/text.h"
#include "playerdata/statistics.h"

namespace {

const char kNotAvailable[] = "(n/a)";

// The climb mark is tested first, so a result with both flags set shows the plus: game 25 reads
// "25+", not "25*".
std::string GameNumberText(const clResult& r) {
  if (r.climb) return kest::Format("%d+", r.gameNumber);
  if (r.guaranteed) return kest::Format("%d*", r.gameNumber);
  return kest::Format("%d", r.gameNumber);
}

std::string Number(int32_t value) { return kest::Format("%d", value); }

void AddRecentRows(const clResultSet& set, std::vector<std::string>& rows) {
  for (const int n : {10, 100}) {
    int wins = 0;
    int losses = 0;
    set.CountRecent(n, wins, losses);
    rows.push_back(kest::Format("Last %d Games - Wins: %d, Losses: %d", n, wins, losses));
  }
}

}  // namespace

std::string FormatPlayTime(int32_t tenths) {
  // Minutes are not carried into hours, so 36000 tenths read "60:00.0". For 754 tenths: 1 minute,
  // 75 - 60 = 15 seconds and 4 tenths, "01:15.4".
  const int32_t minutes = tenths / 600;
  const int32_t seconds = tenths / 10 - 60 * minutes;
  return kest::Format("%02d:%02d.%1d", minutes, seconds, tenths % 10);
}

std::string FormatDatePlayed(const clSystemTime& when) {
  const QDate date(when.year, when.month, when.day);
  const QTime time(when.hour, when.minute);
  if (!date.isValid() || !time.isValid()) return {};
  const QLocale locale;
  // Some locales (the C locale among them) show seconds in their short time
  // form; the column shows hours and minutes only.
  QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
  // Seconds go together with the separator next to them, so "HH:mm:ss" becomes "HH:mm"; trimmed()
  // below takes off a blank left at either end.
  timeFormat.remove(QRegularExpression(QStringLiteral("[:.]s+|s+[:.]?")));
  return kest::Format("%s %s", locale.toString(date, QLocale::ShortFormat).toStdString().c_str(),
                      locale.toString(time, timeFormat.trimmed()).toStdString().c_str());
}

std::vector<clListColumn> ResultListColumns(bool showDate) {
  std::vector<clListColumn> columns = {{"Score", 60}, {"Time", 60}, {"Game #", 90}};
  if (showDate) columns.push_back({"Date Played", 120});
  return columns;
}

std::vector<clResultRow> ResultListRows(const clResultSet& set, bool showDate) {
  std::vector<clResultRow> rows;
  const int count = set.RecordCount();
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const clResult& r = set.Recent(i);
    clResultRow row;
    row.record = r;
    row.image = r.kind == kResultWin ? 1 : 0;
    // Same order as the headings in ResultListColumns; the date comes last in both.
    row.texts = {Number(r.score), FormatPlayTime(r.time), GameNumberText(r)};
    if (showDate) row.texts.push_back(FormatDatePlayed(r.when));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> SummaryRows(const clResultSet& set, bool isClimbSet, bool climbMode) {
  std::vector<std::string> rows;
  if (isClimbSet) {
    rows.push_back(kest::Format("Total Score: %d", set.totalScore));
    rows.push_back("Average Time: " + (set.games == 0 ? std::string(kNotAvailable) : FormatPlayTime(set.averageWinningTime)));
    rows.emplace_back();
  }
  // Without games there is no division and the rate stays empty. The 100.0 makes the division
  // floating point: 3 wins in 8 games give "(37.5%)".
  const std::string rate = set.games > 0 ? kest::Format("(%4.1f%%)", set.wins * 100.0 / set.games) : std::string();
  rows.push_back(kest::Format("Games: %d, Wins: %d, Losses: %d  %s", set.games, set.wins, set.losses, rate.c_str()));
  rows.push_back(set.streak == 0
                     ? std::string("(no games played)")
                     : kest::Format("%s Streak: %d Games", set.streakWinning ? "Winning" : "Losing", set.streak));
  rows.push_back("Best Winning Time: " + (set.wins == 0 ? std::string(kNotAvailable) : FormatPlayTime(set.bestWinningTime)));
  rows.push_back("Average Score: " + (set.games == 0 ? std::string(kNotAvailable) : Number(set.averageScore)));
  if (!isClimbSet) {
    rows.push_back("Average Winning Time: " +
                   (set.wins == 0 ? std::string(kNotAvailable) : FormatPlayTime(set.averageWinningTime)));
  }
  // Wins equal to games means there is no non-winning result to take a score from; this covers the
  // empty set too.
  rows.push_back("Highest Non-Winning Score: " +
                 (set.wins == set.games ? std::string(kNotAvailable) : Number(set.highestNonWinningScore)));
  if (!isClimbSet || climbMode) AddRecentRows(set, rows);
  return rows;
}

std::vector<std::string> SummaryRows(const clStatistics& statistics, int set, bool climbMode) {
  return SummaryRows(statistics.Set(set), set == kSetClimb, climbMode);
}
