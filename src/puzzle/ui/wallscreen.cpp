/*
 * Plays the walls on the screen, serving two kinds of rules through one class: Groups() or Pairs()
 * tells which one is there. Commands that may take tiles copy the tile list first, let the rules
 * change it, and pass the copy to Removed, which can animate from the old position to the new and
 * then calls Moved. Selection and shading live in the rules' tiles, so a change there shows at the
 * next DrawBoard.
 */
#include "puzzle/ui/wallscreen.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "game/boardview.h"
#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/registry.h"
#include "playerdata/settings.h"
#include "puzzle/wall.h"

namespace {

// One colour per kind, laid over the faces at 64.
constexpr clColour kColours[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0x00FF00, 0x800080};
constexpr int32_t kStrength = 64;
constexpr int32_t kStepInterval = 10;

}  // namespace

clWallScreen::clWallScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clPuzzle(std::move(rules), std::move(services)) {}

clWallBoard& clWallScreen::Board() { return static_cast<clWallBoard&>(Rules()); }
// Hard and Easy Wall derive from clWall, so they are found here as well.
clWall* clWallScreen::Groups() { return dynamic_cast<clWall*>(&Rules()); }
clWallPairs* clWallScreen::Pairs() { return dynamic_cast<clWallPairs*>(&Rules()); }

bool clWallScreen::ReadShading() const {
  bool on = true;  // on until the player turns it off
  clRegistryKey key;
  // If the game's key cannot be opened the value stays true.
  if (Settings().OpenGameKey(GameName(), key)) key.ReadBool("Shading", on);
  return on;
}

void clWallScreen::SetUpDisplay() {
  clDisplay& display = GameDisplay();
  // The flat Great Walls have five kinds at most, the others four.
  const int colours = Groups() && Board().Shape().layers == 1 ? 5 : 4;
  // Kind k is shown with overlay k + 1, the number the rules write into each tile.
  for (int i = 0; i < colours; ++i) display.SetOverlay(i + 1, kColours[i], kStrength);
  TakeSetKind();
  Board().SetShading(ReadShading());
}

// A set of 36 faces has no face 35: the deals choose among 36.
void clWallScreen::TakeSetKind() {
  const clTileSetInfo* set = GameDisplay().SetInUse();
  Board().SetShortSet(set && set->type == kTileSetAbstract);
}

void clWallScreen::DealPosition() {
  // The deal picks its faces by the kind of set, so this comes first.
  TakeSetKind();
  clPuzzle::DealPosition();
}

bool clWallScreen::SetUp() {
  if (!clPuzzle::SetUp()) return false;
  SetUpDisplay();
  return true;
}

bool clWallScreen::PlayerChanged() {
  if (!clPuzzle::PlayerChanged()) return false;
  SetUpDisplay();
  return true;
}

void clWallScreen::Refresh() {
  // Reads the option again, so that a changed setting shows at the next refresh.
  if (Started()) Board().SetShading(ReadShading());
  clPuzzle::Refresh();
}

bool clWallScreen::Selected(int32_t id) const {
  const auto& tiles = const_cast<clWallScreen*>(this)->Rules().Tiles();
  return id >= 0 && id < static_cast<int32_t>(tiles.size()) && tiles[static_cast<std::size_t>(id)].selected;
}

void clWallScreen::ClearTransient() {
  if (clWall* wall = Groups()) wall->ClearSelection();
  if (clWallPairs* pairs = Pairs()) pairs->ClearSelection();
}

int clWallScreen::UndoSound(const clMove& move) const {
  return move.IsMark() ? gamesound::kShuffle : gamesound::kReplace;
}

// ------------------------------------------------------------ removals

void clWallScreen::ShowRemoval(const std::vector<clTile>& before) {
  const std::vector<clTile>& now = Rules().Tiles();
  // stage holds the old coordinates without the taken tiles and is moved on shift by shift, in the
  // order the rules recorded, because each shift starts where the ones before it ended.
  std::vector<clTile> stage = before;
  for (std::size_t i = 0; i < stage.size(); ++i) {
    stage[i].selected = false;
    if (!now[i].inPlay) stage[i].inPlay = false;
  }
  DrawTiles(stage);
  const bool slide = Board().Shape().layers == 1;
  for (const clWallShift& shift : Board().LastShifts()) {
    if (shift.tiles.empty()) continue;
    if (slide) {
      // The moving tiles as one pile image, top to bottom, gaps kept.
      std::vector<clTile> hidden = stage;
      // Both start beyond the wall, so the first tile sets them.
      int32_t top = Board().Shape().height, bottom = -1;
      for (const int32_t id : shift.tiles) {
        hidden[static_cast<std::size_t>(id)].inPlay = false;
        top = std::min(top, static_cast<int32_t>(stage[static_cast<std::size_t>(id)].y));
        bottom = std::max(bottom, static_cast<int32_t>(stage[static_cast<std::size_t>(id)].y));
      }
      // One slot per row: tiles in rows 2 and 5 give four slots, with null in the middle two. The
      // pointers lead into stage, which must stay unchanged until the animation has stopped.
      std::vector<const clTile*> pile(static_cast<std::size_t>(bottom - top + 1), nullptr);
      for (const int32_t id : shift.tiles) {
        const clTile& t = stage[static_cast<std::size_t>(id)];
        pile[static_cast<std::size_t>(static_cast<int32_t>(t.y) - top)] = &t;
      }
      // The front slot is filled, because top is the row of a moving tile.
      const clTile& first = *pile.front();
      const std::size_t k = static_cast<std::size_t>(std::find(shift.tiles.begin(), shift.tiles.end(), first.id) -
                                                     shift.tiles.begin());
      const clWallCell to = shift.to[k];
      // A shift on a flat wall changes either the column or the row, so the sum is the cells
      // travelled: column 7 to 5 gives 2, and Animate gets 8.
      const int32_t distance = std::abs(to.column - static_cast<int32_t>(first.x)) + std::abs(to.row - static_cast<int32_t>(first.y));
      DrawTiles(hidden);
      clBoardView& view = View();
      if (view.PreparePile(pile)) {
        const clDisplay::clPoint target = GameDisplay().TileToScreen(to.column, to.row, to.layer);
        view.Animate(target.x, target.y, kStepInterval, 4 * distance);
        view.StopAnimation();
      }
    }
    for (std::size_t i = 0; i < shift.tiles.size(); ++i) {
      clTile& t = stage[static_cast<std::size_t>(shift.tiles[i])];
      t.x = shift.to[i].column;
      t.y = shift.to[i].row;
      t.z = shift.to[i].layer;
    }
    DrawTiles(stage);
    // Qt's repaint paints at once, where update would wait for the event loop and the stages would
    // merge into one.
    if (QWidget* window = Interface().MainWindow().Handle()) window->repaint();
    Play(gamesound::kTile);
  }
}

void clWallScreen::Removed(const std::vector<clTile>& before) {
  Play(gamesound::kRemove);
  if (Settings().animation && !paused_) ShowRemoval(before);
  DrawBoard();
  Moved();
}

// ------------------------------------------------------------ commands

void clWallScreen::LeftButtonDown(int x, int y) {
  if (!Started() || paused_ || Ended()) return;
  const int32_t tile = TileAtPoint(x, y);
  // Click changes the tiles in place, so the old position has to be copied beforehand.
  const std::vector<clTile> before = Rules().Tiles();
  if (clWall* wall = Groups()) {
    switch (wall->Click(tile, Moves())) {
      case clWallClick::kRemoved: Removed(before); return;
      case clWallClick::kSingle: Play(gamesound::kError); break;
      case clWallClick::kSelected: Play(gamesound::kSelect); break;
      case clWallClick::kCleared: break;
    }
  } else if (clWallPairs* pairs = Pairs()) {
    switch (pairs->Click(tile, Moves())) {
      case clPairsClick::kRemoved: Removed(before); return;
      case clPairsClick::kNoPartner: Play(gamesound::kError); break;
      case clPairsClick::kSelected:
      case clPairsClick::kCleared: Play(gamesound::kSelect); break;
      case clPairsClick::kNothing: break;
    }
  }
  DrawBoard();
  UpdateMenus();
}

void clWallScreen::RightButtonDown(int x, int y) {
  if (!Started() || paused_ || Ended()) return;
  const int32_t tile = TileAtPoint(x, y);
  if (tile < 0) {
    FindMatch();
    return;
  }
  if (clWall* wall = Groups()) {
    const std::vector<clTile> before = Rules().Tiles();
    if (wall->Remove(wall->CellOf(tile), Moves())) {
      Removed(before);
      return;
    }
    Play(gamesound::kError);
    // Remove drops the selection even when it refuses, so the board is drawn again.
    DrawBoard();
  } else if (clWallPairs* pairs = Pairs()) {
    // Without a partner the earlier selection stays, and nothing needs drawing.
    if (pairs->SelectWithPartner(tile) == clPairsClick::kSelected) {
      Play(gamesound::kSelect);
      DrawBoard();
    } else {
      Play(gamesound::kError);
    }
  }
  UpdateMenus();
}

// On a group wall a double click takes the group under it; on a pairs wall it counts as another
// left click.
void clWallScreen::DoubleClick(int x, int y) {
  if (Groups()) {
    RightButtonDown(x, y);
  } else {
    LeftButtonDown(x, y);
  }
}

void clWallScreen::FindMatch() {
  if (!Started()) return;
  if (paused_) {
    Play(gamesound::kError);
    return;
  }
  const bool found = Groups() ? Groups()->Hint() : Pairs() && Pairs()->Hint();
  if (found) {
    Play(gamesound::kSelect);
  } else {
    Interface().SetFirstStatusText(Groups() ? " no suggested moves available" : " no legal moves available");
    Play(gamesound::kError);
  }
  // Also needed after a failed Hint, which on a group wall clears the selection.
  DrawBoard();
  UpdateMenus();
}

void clWallScreen::Accept() {
  if (!Started() || paused_ || !Rules().CanAccept()) return;
  const std::vector<clTile> before = Rules().Tiles();
  const bool taken = Groups() ? Groups()->Accept(Moves()) : Pairs() && Pairs()->Accept(Moves());
  if (taken) Removed(before);
}

void clWallScreen::Shuffle() {
  if (!Started() || Settings().climbMode) return;
  if (!Board().Shuffle(Moves())) {
    Play(gamesound::kError);
    return;
  }
  Play(gamesound::kShuffle);
  DrawBoard();
  Moved();
}
