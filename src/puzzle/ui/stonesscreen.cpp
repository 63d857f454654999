/*
 * Plays a clStones puzzle: a left click is turned into a cell, the rules pick the destination and
 * place the current tile, and the screen redraws. The one piece of state here is cellsShown_,
 * which DrawOver reads on each DrawBoard to mark the legal cells. SetUp, PlayerChanged and each
 * new deal pass the kind of tile set in use to the rules.
 */
#include "puzzle/ui/stonesscreen.h"

#include <algorithm>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/ui/menu.h"
#include "puzzle/stones.h"

namespace {

// Red, blue, yellow, green, purple, teal; each laid over a face at 64.
constexpr clColour kColours[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0x00FF00, 0x800080, 0x808000};
constexpr int32_t kStrength = 64;

}  // namespace

clStonesScreen::clStonesScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clPuzzle(std::move(rules), std::move(services)) {}

clStones& clStonesScreen::Stones() { return static_cast<clStones&>(Rules()); }

void clStonesScreen::SetUpDisplay() {
  clDisplay& display = GameDisplay();
  // Overlay numbers start at 1, so overlay 1 is red and 6 is teal.
  for (int i = 0; i < 6; ++i) display.SetOverlay(i + 1, kColours[i], kStrength);
  TakeSetKind();
}

// A set of 36 faces has no face 35: the deals choose among 36.
void clStonesScreen::TakeSetKind() {
  const clTileSetInfo* set = GameDisplay().SetInUse();
  Stones().SetShortSet(set && set->type == kTileSetAbstract);
}

void clStonesScreen::DealPosition() {
  // The rules must know the kind of set before they choose faces.
  TakeSetKind();
  clPuzzle::DealPosition();
}

bool clStonesScreen::SetUp() {
  if (!clPuzzle::SetUp()) return false;
  SetUpDisplay();
  return true;
}

bool clStonesScreen::PlayerChanged() {
  if (!clPuzzle::PlayerChanged()) return false;
  SetUpDisplay();
  return true;
}

void clStonesScreen::DrawUnder() {
  const clStonesShape& s = Stones().Shape();
  for (int32_t c = 0; c < s.width; ++c) {
    // Cell row 0 is drawn at board row 2; DrawOver shifts its marks by the same two rows.
    for (int32_t r = 0; r < s.height; ++r) View().DrawGlyph(0, c, r + 2);
  }
}

void clStonesScreen::DrawOver() {
  if (!cellsShown_) return;
  for (const clGridPoint& cell : Stones().LegalCells()) {
    clTile mark;
    mark.inPlay = true;
    mark.faceDown = true;
    mark.x = cell.x;
    mark.y = cell.y + 2;
    View().DrawBack(mark);
  }
}

void clStonesScreen::HideCells() {
  if (!cellsShown_) return;
  cellsShown_ = false;
  DrawBoard();
}

void clStonesScreen::FindMatch() {
  if (!Started()) return;
  if (paused_) {
    Play(gamesound::kError);
    return;
  }
  cellsShown_ = true;
  DrawBoard();
}

void clStonesScreen::RightButtonDown(int /*x*/, int /*y*/) {
  if (!Started() || paused_) {
    if (Started()) Play(gamesound::kError);
    return;
  }
  FindMatch();
}

void clStonesScreen::LeftButtonDown(int x, int y) {
  if (!Started() || paused_ || Ended()) return;
  const clDisplay& d = GameDisplay();
  const double w = std::max(d.TileWidth(), 1), h = std::max(d.TileHeight(), 1);
  // Depth and margin are in tiles, not pixels: at 40 by 50 the margin is 2 / 40 = 0.05.
  const clHitGeometry geometry{d.DepthX() / w, d.DepthY() / h, 2.0 / std::min(w, h)};
  clGridPoint cell;
  if (!Stones().CellAt(d.ScreenToTileX(x), d.ScreenToTileY(y), geometry, cell)) {
    HideCells();
    return;
  }
  if (Stones().Current() < 0) return;
  clGridPoint to;
  if (!Stones().Destination(cell.x, cell.y, to)) {
    Play(gamesound::kError);
    HideCells();
    return;
  }
  if (!Stones().Place(to, Moves())) return;
  Play(gamesound::kTile);
  // Cleared by hand because HideCells would draw the board once more.
  cellsShown_ = false;
  DrawBoard();
  Moved();
}

// Stones has no shuffle and nothing to accept.
void clStonesScreen::UpdateGameMenus(clMenu& menu) {
  // The base goes first so that it cannot overrule the two lines below.
  clPuzzle::UpdateGameMenus(menu);
  menu.Enable(cmd::kShuffle, false);
  menu.Enable(cmd::kAccept, false);
}
