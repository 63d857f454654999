/*
 * Decides whether one game result repeats or beats another, and turns a result's kind into a log
 * letter, back again, or into a display word. clResultSet::Add uses the two comparisons, first to
 * refuse a repeat and later to keep the best result. The log code writes and reads the letters, so
 * both letter switches must stay in step.
 */
#include "playerdata/result.h"

namespace {

bool KnownKind(int32_t kind) { return kind >= kResultLoss && kind <= kResultWin; }

}  // namespace

bool IsRepeatOf(const clResult& candidate, const clResult& last) {
  return candidate.gameNumber == last.gameNumber && candidate.guaranteed == last.guaranteed &&
         candidate.time == last.time && candidate.score == last.score;
}

bool IsBetterResult(const clResult& candidate, const clResult& best) {
  // An unknown kind never becomes best, while any known kind beats an unknown one; that is how the
  // first result replaces an empty best.
  if (!KnownKind(candidate.kind)) return false;
  if (!KnownKind(best.kind)) return true;
  // Relies on the enum's order: a win (4) beats a complete result (3) whatever their times.
  if (candidate.kind != best.kind) return candidate.kind > best.kind;
  switch (candidate.kind) {
    case kResultIncomplete:
      if (candidate.remaining != best.remaining) return candidate.remaining < best.remaining;
      if (candidate.score != best.score) return candidate.score > best.score;
      return candidate.time < best.time;
    case kResultComplete:
      if (candidate.remaining != best.remaining) return candidate.remaining < best.remaining;
      return candidate.time < best.time;
    default:  // loss, win
      return candidate.time < best.time;
  }
}

char ResultKindLetter(int32_t kind) {
  switch (kind) {
    case kResultLoss: return 'L';
    case kResultIncomplete: return 'I';
    case kResultComplete: return 'C';
    case kResultWin: return 'W';
    default: return '-';
  }
}

int32_t ResultKindFromLetter(char letter) {
  switch (letter) {
    case 'L': return kResultLoss;
    case 'I': return kResultIncomplete;
    case 'C': return kResultComplete;
    case 'W': return kResultWin;
    // ParseResultLine refuses kResultNone, so a line written with '-' does not read back.
    default: return kResultNone;
  }
}

const char* ResultKindWord(int32_t kind) {
  switch (kind) {
    case kResultLoss: return "Loss";
    case kResultIncomplete: return "Resignation";
    case kResultComplete: return "Complete";
    case kResultWin: return "Victory";
    default: return "";
  }
}
