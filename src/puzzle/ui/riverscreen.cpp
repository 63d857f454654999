#include "puzzle/ui/riverscreen.h"

#include <cstdlib>

#include "playerdata/settings.h"
#include "puzzle/fourrivers.h"

namespace {

std::vector<clTilePair> Pairs(const std::vector<clMove>& moves) {
  std::vector<clTilePair> pairs;
  for (const clMove& m : moves) pairs.push_back({m.tileA, m.tileB});
  return pairs;
}

}  // namespace

clRiverScreen::clRiverScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clPuzzle(std::move(rules), std::move(services)) {}

clFourRivers& clRiverScreen::River() { return static_cast<clFourRivers&>(Rules()); }

bool clRiverScreen::Selected(int32_t id) const {
  const auto& river = static_cast<const clFourRivers&>(const_cast<clRiverScreen*>(this)->Rules());
  return id == river.First() || id == river.Second();
}

void clRiverScreen::ClearTransient() {
  hints_.Clear();
  River().ClearSelection();
}

void clRiverScreen::LeftButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  hints_.Clear();
  const int32_t tile = TileAtPoint(x, y);
  switch (River().Click(tile)) {
    case clRiverClick::kDeselected:
      if (tile >= 0) Play(gamesound::kSelect);
      break;
    case clRiverClick::kSelected: Play(gamesound::kSelect); break;
    case clRiverClick::kPairReady:
      if (River().Accept(Moves())) {
        Play(gamesound::kRemove);
        DrawBoard();
        Moved();
        return;
      }
      Play(gamesound::kError);
      break;
  }
  DrawBoard();
  UpdateMenus();
}

void clRiverScreen::ShowHint(const clTilePair& pair) {
  River().SelectPair(pair.a, pair.b);
  Play(gamesound::kSelect);
  DrawBoard();
  UpdateMenus();
}

void clRiverScreen::FindMatch() {
  if (!Started()) return;
  if (paused_) {
    Play(gamesound::kError);
    return;
  }
  if (hints_.Cycling()) {
    ShowHint(hints_.NextHint());
    return;
  }
  const std::vector<clMove>& available = River().Available();
  if (available.empty()) {
    Play(gamesound::kError);
    return;
  }
  // The C runtime's generator: hints must not disturb the deal generator.
  ShowHint(hints_.StartHints(Pairs(available), static_cast<std::size_t>(std::rand())));
}

void clRiverScreen::RightButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  const int32_t tile = TileAtPoint(x, y);
  if (tile < 0) {
    FindMatch();
    return;
  }
  const int32_t index = River().FindPairWith(tile, 0);
  if (index < 0) {
    Play(gamesound::kError);
    return;
  }
  const clMove& m = River().Available()[static_cast<std::size_t>(index)];
  hints_.Clear();
  ShowHint({m.tileA, m.tileB});
}

void clRiverScreen::Accept() {
  if (!Started() || paused_ || !River().CanAccept()) return;
  hints_.Clear();
  if (!River().Accept(Moves())) return;
  Play(gamesound::kRemove);
  DrawBoard();
  Moved();
}

void clRiverScreen::Shuffle() {
  if (!Started() || paused_ || Settings().climbMode) return;
  hints_.Clear();
  if (!River().Shuffle(Moves())) {
    Play(gamesound::kError);
    return;
  }
  Play(gamesound::kShuffle);
  DrawBoard();
  Moved();
}
