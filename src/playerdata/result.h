#pragma once
// One game's result, as the game that ended fills it in.
#include <cstdint>

#include "playerdata/datetime.h"

enum clResultKind : int32_t {
  kResultNone = 0,
  kResultLoss = 1,
  kResultIncomplete = 2,
  kResultComplete = 3,
  kResultWin = 4,
};

struct clResult {
  int32_t gameNumber = 0;  // in climb mode the climb level
  uint8_t guaranteed = 0;  // the deal was dealt winnable
  int32_t kind = kResultNone;
  int32_t remaining = 0;  // what was left undone (incomplete and complete results)
  int32_t score = 0;
  int32_t time = 60000;  // tenths of a second
  uint8_t climb = 0;
  clSystemTime when;
};

// The same game reported again: number, guaranteed flag, time and score agree.
bool IsRepeatOf(const clResult& candidate, const clResult& last);

// Whether `candidate` takes the place of `best`: a higher kind always does;
// within a kind, fewer remaining, then higher score (incomplete only), then
// a strictly shorter time. A full tie keeps the old best.
bool IsBetterResult(const clResult& candidate, const clResult& best);

// 'L', 'I', 'C', 'W', or '-' for none.
char ResultKindLetter(int32_t kind);
// The kind a log letter stands for; kResultNone for any other character.
int32_t ResultKindFromLetter(char letter);
// "Loss", "Resignation", "Complete", "Victory"; empty for none.
const char* ResultKindWord(int32_t kind);
