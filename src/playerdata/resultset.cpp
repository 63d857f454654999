#include "playerdata/resultset.h"

#include <algorithm>

namespace {

// The summary counts in 32 bits and wraps like the stored values do;
// written this way so the wrap is defined behaviour.
int32_t WrappingAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

clResultSet::clResultSet() { Reset(); }

void clResultSet::Reset() {
  records.clear();
  // A fresh last cannot refuse the first real result as a repeat of one
  // that was cleared away.
  last = clResult();
  best = clResult();
  games = next = wins = losses = streak = 0;
  streakWinning = 0;
  totalScore = averageScore = highestNonWinningScore = 0;
  bestWinningTime = averageWinningTime = 0;
  winningTimeSum = 0;
}

bool clResultSet::Add(const clResult& result) {
  if (IsRepeatOf(result, last)) return false;
  last = result;
  games = WrappingAdd(games, 1);
  totalScore = WrappingAdd(totalScore, result.score);
  averageScore = games > 0 ? totalScore / games : 0;
  if (result.kind == kResultWin) {
    bestWinningTime = wins == 0 ? result.time : std::min(bestWinningTime, result.time);
    winningTimeSum += result.time;
    wins = WrappingAdd(wins, 1);
    averageWinningTime = wins > 0 ? static_cast<int32_t>(winningTimeSum / wins) : 0;
    streak = streakWinning ? WrappingAdd(streak, 1) : 1;
    streakWinning = 1;
  } else {
    // The first non-winning score is the highest so far even when it is
    // below 0; scores can be negative.
    highestNonWinningScore = losses == 0 ? result.score : std::max(highestNonWinningScore, result.score);
    losses = WrappingAdd(losses, 1);
    streak = streakWinning ? 1 : WrappingAdd(streak, 1);
    streakWinning = 0;
  }
  if (records.size() < static_cast<std::size_t>(kCapacity)) {
    records.push_back(result);
  } else {
    records[static_cast<std::size_t>(next)] = result;
  }
  next = (next + 1) % kCapacity;
  if (IsBetterResult(result, best)) best = result;
  return true;
}

int clResultSet::RecordCount() const { return static_cast<int>(records.size()); }

const clResult& clResultSet::Recent(int i) const {
  const int index = ((next - 1 - i) % kCapacity + kCapacity) % kCapacity;
  return records[static_cast<std::size_t>(index)];
}

void clResultSet::CountRecent(int n, int& winsOut, int& lossesOut) const {
  winsOut = lossesOut = 0;
  const int count = std::min(n, RecordCount());
  for (int i = 0; i < count; ++i) {
    if (Recent(i).kind == kResultWin) {
      ++winsOut;
    } else {
      ++lossesOut;
    }
  }
}
