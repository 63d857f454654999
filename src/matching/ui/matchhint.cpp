// clMatch: the smart hint. Only pairs after which the board can still be
// cleared are offered, when the solver proves some within a short time;
// otherwise (a lost board, or no answer in time) the plain hint stays.
#include "matching/solver.h"
#include "matching/ui/match.h"
#include "playerdata/settings.h"

namespace {

// Short enough not to be felt as a wait at the hint key; the searches run
// on the window's thread.
constexpr int64_t kSmartHintMs = 200;

}  // namespace

std::vector<clTilePair> clMatch::SmartHints(std::vector<clTilePair> list) const {
  clSolveBudget budget;
  budget.nodes = int64_t{1} << 40;  // the time decides
  budget.milliseconds = kSmartHintMs;
  bool decided = false;
  std::vector<clTilePair> keep = KeepingWinnable(*board_, list, budget, decided);
  return keep.empty() ? list : keep;
}

void clMatch::ToggleSmartHint() {
  clSettings& s = Settings();
  s.smartHint = !s.smartHint;
  UpdateMenus();
}
