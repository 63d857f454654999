#pragma once
// One set of statistics: the last 2000 results in a ring and the running
// summary over every result ever added.
#include <cstdint>
#include <vector>

#include "playerdata/result.h"

class clResultSet {
 public:
  static constexpr int kCapacity = 2000;

  clResultSet();

  // Every counter to 0; the ring, last and best hold no result.
  void Reset();
  // Folds one result in; false (and nothing changes) when it repeats `last`.
  bool Add(const clResult& result);

  // The i-th most recent record (0 the newest), i < RecordCount().
  const clResult& Recent(int i) const;
  // How many ring records hold results: games, at most 2000.
  int RecordCount() const;

  // Wins and other kinds among the n most recent records (all of them when
  // fewer were played).
  void CountRecent(int n, int& winsOut, int& lossesOut) const;

  // The ring: grows with the first 2000 results, then the oldest is
  // overwritten at `next`. Sets that were never played cost nothing.
  std::vector<clResult> records;
  clResult last;
  clResult best;

  int32_t games = 0;
  int32_t next = 0;  // ring index of the next write
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t streak = 0;
  uint8_t streakWinning = 0;
  int32_t totalScore = 0;
  int32_t averageScore = 0;
  int32_t highestNonWinningScore = 0;
  int32_t bestWinningTime = 0;
  int32_t averageWinningTime = 0;
  int64_t winningTimeSum = 0;
};
