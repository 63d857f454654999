/*
 * Turns clicks and commands on a river puzzle into calls on its clFourRivers rules and shows the
 * outcome as sound, redrawn board and status. The selection lives in the rules; the screen itself
 * keeps just hints_, the list that repeated hints walk through. Input that takes a pair or
 * shuffles goes to the rules with Moves(), then to DrawBoard and Moved; hints end in ShowHint,
 * which selects a pair and paints its path on top of the board.
 */
#include "puzzle/ui/riverscreen.h"

#include <algorithm>
#include <cstdlib>

#include "game/interface.h"
#include "graphics/display.h"
#include "playerdata/settings.h"
#include "puzzle/fourrivers.h"

namespace {

// The path is a red bar this many pixels either side of the line through
// the cell centres; in the two tiles it reaches a third of a tile inside.
constexpr int32_t kPathHalfWidth = 3;
constexpr clColour kPathColour = 255;

std::vector<clTilePair> Pairs(const std::vector<clMove>& moves) {
  std::vector<clTilePair> pairs;
  for (const clMove& m : moves) pairs.push_back({m.tileA, m.tileB});
  return pairs;
}

}  // namespace

clRiverScreen::clRiverScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clPuzzle(std::move(rules), std::move(services)) {}

// The cast is unchecked, so this screen must be constructed with clFourRivers rules.
clFourRivers& clRiverScreen::River() { return static_cast<clFourRivers&>(Rules()); }

bool clRiverScreen::Selected(int32_t id) const {
  // Rules() has no const form, hence the const_cast; the selection is only read.
  const auto& river = static_cast<const clFourRivers&>(const_cast<clRiverScreen*>(this)->Rules());
  return id == river.First() || id == river.Second();
}

void clRiverScreen::ClearTransient() {
  hints_.Clear();
  River().ClearSelection();
}

void clRiverScreen::LeftButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  // A click ends the hint round, so the next Hint lists the pairs afresh.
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
        // Moved brings status, menus and the end of the game up to date, so the redraw below is
        // for clicks that took nothing.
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
  // The path goes on last, since drawing the board again would paint over it.
  DrawPath();
  UpdateMenus();
}

void clRiverScreen::DrawPath() {
  const clRiverPath& path = River().LastPath();
  // One to three segments join two to four points, and the loop below reads points[segments].
  if (paused_ || path.segments < 1 || path.segments > 3) return;
  clDisplay& display = GameDisplay();
  const int32_t w = display.TileWidth(), h = display.TileHeight();
  // Grid point (x, y) lies on the board at (x + 1, y + 1).
  auto centre = [&](const clGridPoint& p) {
    const clDisplay::clPoint s = display.TileToScreen(p.x + 1.0, p.y + 1.0, path.layer);
    return clDisplay::clPoint{s.x + w / 2, s.y + h / 2};
  };
  // Moves `end` towards `other` by a sixth of a tile: from a tile's edge
  // that is a third of the way in.
  auto shorten = [&](clDisplay::clPoint& end, const clDisplay::clPoint& other) {
    // With tiles 60 wide a centre lies 30 from the edge; moving 60 / 6 = 10 leaves the end 20
    // inside, a third of the tile. The coordinate both ends share stays put.
    if (end.x != other.x) end.x += (other.x > end.x ? 1 : -1) * w / 6;
    if (end.y != other.y) end.y += (other.y > end.y ? 1 : -1) * h / 6;
  };
  for (int32_t i = 0; i < path.segments; ++i) {
    clDisplay::clPoint a = centre(path.points[i]);
    clDisplay::clPoint b = centre(path.points[i + 1]);
    if (i == 0) shorten(a, b);
    if (i == path.segments - 1) shorten(b, a);
    const clRect bar{std::min(a.x, b.x) - kPathHalfWidth, std::min(a.y, b.y) - kPathHalfWidth,
                     std::max(a.x, b.x) + kPathHalfWidth + 1, std::max(a.y, b.y) + kPathHalfWidth + 1};
    display.Surface().FillRect(kPathColour, bar);
    display.ReportChanged(bar);
  }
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
    Interface().SetFirstStatusText(" no legal moves available");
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
  // Without this a later Hint would carry on with the old round.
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
