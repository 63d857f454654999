/*
 * Runs the matching game: it loads the layout, turns mouse clicks into selections and removed
 * pairs, offers hints, and redraws the board. Clicks pass through TileAtPoint to ChooseTile or
 * FindMatch, and both ChooseTile and Accept end in RemovePair, which records the move and
 * refreshes the discards, shades and menus. selection_ holds the chosen tile or the hinted pair,
 * while the tiles carry matching selected and hinted flags, so the two must change together. SetUp
 * must succeed before the board is used, and TearDown undoes it.
 */
#include "matching/ui/match.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cstdlib>

#include "game/boardview.h"
#include "game/commands.h"
#include "kestlib/context.h"
#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "matching/deal.h"
#include "matching/layoutindex.h"
#include "matching/ui/discards.h"
#include "matching/ui/legend.h"
#include "matching/ui/matchdemo.h"
#include "matching/ui/solvejob.h"
#include "playerdata/settings.h"

namespace {

// Overlay images of the tile colouring.
constexpr int kOverlayBlocked = 1;
constexpr int kOverlayFree = 2;
constexpr int kOverlayHighlight = 3;
constexpr int32_t kOverlayAlpha = 64;

// Levels count from 1. The extra 0.01 guards the truncation against a z slightly below a whole
// number: 2.0 gives 3, and so does 1.9999.
int LevelOf(const clTile& tile) { return static_cast<int>(tile.z + 1.01); }

}  // namespace

// The object comes from a plain new, so the caller has to take ownership.
clGame* CreateMatchGame() { return new clMatch; }

clMatch::clMatch() : clMatch(DefaultGameServices()) {}

clMatch::clMatch(clGameServices services) : clBoardGame(std::move(services)) {}

clMatch::~clMatch() {
  // The demo and the solve job go first, while the board and the other members still exist.
  demo_.reset();
  solveJob_.reset();
  CloseSolveProgress();
}

// ------------------------------------------------------------------ life

std::string clMatch::GameName() const { return Settings().layoutName; }

std::string clMatch::GameKey() const { return Settings().layoutName; }

bool clMatch::SetUp() {
  clInterface& ui = Interface();
  if (!ui.hooks.openLegend) InstallLegendHooks(ui.hooks);
  SetUpTileSets();
  board_ = std::make_unique<clLayout>();
  // A failure leaves board_ null and set_ false, so TearDown will not switch the tile set for a
  // game that never started.
  if (!board_->Initialize() || !LoadLayout()) {
    board_.reset();
    return false;
  }
  set_ = true;
  InstallKeys();
  return true;
}

void clMatch::TearDown() {
  demo_.reset();
  keyFilter_.reset();
  focus_ = -1;
  solveJob_.reset();
  CloseSolveProgress();
  if (set_) Settings().ActivateMatchingTileSet();
  if (discards_) discards_->Close();
  discards_.reset();
  board_.reset();
  set_ = false;
}

bool clMatch::PlayerChanged() {
  // The layout comes first, so if it cannot be loaded the tile sets are left as they were.
  if (!LoadLayout()) return false;
  SetUpTileSets();
  return true;
}

bool clMatch::LoadLayout() {
  clSettings& s = Settings();
  board_->SetShading(s.shading);
  clLayoutIndex& index = LayoutIndex();
  int entry = index.IndexOf(s.layoutName);
  // An unknown or unreadable layout falls back to entry 0, and only a failure of that one is
  // reported. The name is written back below, so the settings always name the layout that was
  // really loaded.
  if (entry < 0 || !board_->LoadByIndex(entry)) {
    entry = 0;
    if (!board_->LoadByIndex(0)) return false;
  }
  s.layoutName = index.NameOf(entry);
  s.gameName = s.layoutName;
  GameDisplay().SetBoard(std::max(board_->Columns(), 1), std::max(board_->Rows(), 1), std::max(board_->Levels(), 1), 0);
  return true;
}

void clMatch::UpdateGameMenus(clMenu& m) {
  const clSettings& s = Settings();
  const bool climb = s.climbMode;
  m.Enable(cmd::kAccept, selection_.Second() >= 0 && !paused_);
  m.Check(cmd::kDiscards, discards_ != nullptr);
  // Climb mode shows Winnable as checked and locks it, without touching the player's own setting.
  m.Check(cmd::kWinnable, climb || s.guaranteed);
  m.Enable(cmd::kWinnable, !climb);
  m.Enable(cmd::kShuffle, !climb);
  m.Check(cmd::kSmartHint, s.smartHint);
  m.Enable(cmd::kDemo, !climb && !paused_);
}

void clMatch::ShowStatus() {
  const clBoardStatus status = board_->CountStatus();
  Interface().SetStatusText(1, kest::Format(" tiles: %d", status.tiles));
  Interface().SetStatusText(2, kest::Format(" matches: %d", status.matches));
}

void clMatch::UpdateLayout() {
  if (!Started()) return;
  if (discards_) discards_->Relayout();
  clBoardGame::UpdateLayout();
}

void clMatch::SetUpDisplay() {
  clDisplay& display = GameDisplay();
  const clSettings& s = Settings();
  display.RebuildShades();
  display.SetOverlay(kOverlayBlocked, s.blockColour, kOverlayAlpha);
  display.SetOverlay(kOverlayFree, s.freeColour, kOverlayAlpha);
  display.SetOverlay(kOverlayHighlight, s.highlightColour, kOverlayAlpha);
}

void clMatch::Refresh() {
  if (!Started()) {
    clGame::Refresh();
    return;
  }
  SetUpDisplay();
  // Forced, because a new colour changes the overlay images but not the overlay numbers on the
  // tiles, which are all that ComputeShades compares.
  ApplyShades(true);
}

// ------------------------------------------------------------- the board

int clMatch::TileAtPoint(int x, int y) const {
  const clDisplay& display = GameDisplay();
  // The callback supplies each tile's face rectangle in pixels, so the hit test follows the
  // display's current tile size.
  return board_->TileAt(x, y, [&display](const clTile& tile) {
    const clRect r = display.FaceRect(tile);
    return clFaceRect{r.left, r.top, r.right, r.bottom};
  });
}

bool clMatch::TilePoint(int id, int& x, int& y) const {
  // Fails for a missing board, an id out of range or a removed tile, and leaves x and y untouched
  // then.
  if (!board_ || id < 0 || id >= board_->Count() || !board_->Place(id).inPlay) return false;
  const clRect r = GameDisplay().FaceRect(board_->Place(id));
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
  return true;
}

const clTile* clMatch::Tiles(int& count) const {
  count = board_ ? board_->Count() : 0;
  // Points into the board's own storage, so it must not be kept after the board is reset.
  return count > 0 ? &board_->Place(0) : nullptr;
}

void clMatch::DrawTileNow(int id) {
  const clTile& tile = board_->Place(id);
  // Removed tiles are skipped here, which is why TakePair calls EraseAndRepair directly to wipe
  // them.
  if (!tile.inPlay) return;
  EraseAndRepair(tile);
}

// The background under the tile's image, then every tile in play over it
// in drawing order, all inside the tile's rectangle.
void clMatch::EraseAndRepair(const clTile& tile) {
  clBoardView& view = View();
  view.SetClipToTile(&tile);
  view.EraseTile(tile);
  for (int i = 0; i < board_->Count(); ++i) {
    const clTile& t = board_->Place(i);
    if (!t.inPlay) continue;
    if (paused_) {
      view.DrawBlank(t);
    } else {
      view.DrawTile(t);
    }
  }
  view.ClearClip();
}

void clMatch::DrawAll() {
  clBoardView& view = View();
  view.ClearClip();
  view.RestoreBackground();
  for (int i = 0; i < board_->Count(); ++i) {
    const clTile& t = board_->Place(i);
    if (t.inPlay) view.DrawTile(t);
  }
}

void clMatch::DrawAllHidden() {
  clBoardView& view = View();
  view.ClearClip();
  view.RestoreBackground();
  for (int i = 0; i < board_->Count(); ++i) {
    const clTile& t = board_->Place(i);
    if (t.inPlay) view.DrawBlank(t);
  }
}

void clMatch::DrawBoard() {
  if (!Started() || !board_) return;
  if (paused_) {
    DrawAllHidden();
  } else {
    DrawAll();
  }
}

void clMatch::Select(int id) {
  // The flag has to be set before DrawTileNow, which draws the tile from its current state.
  board_->Place(id).selected = true;
  selection_.SelectFirst(id);
  DrawTileNow(id);
}

void clMatch::Deselect(int id) {
  // Accepts -1, so ClearSelections can pass on an empty slot unchecked.
  if (id < 0) return;
  board_->Place(id).selected = false;
  board_->Place(id).hinted = false;
  DrawTileNow(id);
}

void clMatch::ClearSelections() {
  // The ids are copied first because Clear forgets them, and the tiles still need their flags
  // removed and a redraw.
  const int a = selection_.First(), b = selection_.Second();
  selection_.Clear();
  Deselect(a);
  Deselect(b);
}

void clMatch::ClearTransient() {
  if (board_) ClearSelections();
}

// Writes shade and overlay to every tile but reports a change only for tiles in play, as the
// others are not visible. With 5 levels, a tile on level 3 gets shade 5 - 3 = 2; with dynamic
// shading and level 4 the highest one left, it gets 1. Later overlay choices win, so the focus
// colour replaces the free colour.
bool clMatch::ComputeShades() {
  const clSettings& s = Settings();
  int top = board_->Levels();
  if (s.shading && s.dynamicShading) {
    top = 0;
    for (int i = 0; i < board_->Count(); ++i) {
      const clTile& t = board_->Place(i);
      if (t.inPlay) top = std::max(top, LevelOf(t));
    }
  }
  bool changed = false;
  for (int i = 0; i < board_->Count(); ++i) {
    clTile& t = board_->Place(i);
    const int32_t shade = s.shading ? std::clamp(top - LevelOf(t), 0, clDisplay::kShades - 1) : 0;
    int32_t overlay = 0;
    if (t.inPlay) {
      const bool blocked = board_->IsBlocked(t);
      if (s.blockShading && blocked) overlay = kOverlayBlocked;
      if (s.freeShading && !blocked) overlay = kOverlayFree;
      if (i == focus_ && !blocked) overlay = kOverlayHighlight;  // the keyboard's focus stays visible
    }
    if (t.inPlay && (t.shade != shade || t.overlay != overlay)) changed = true;
    t.shade = shade;
    t.overlay = overlay;
  }
  // The loop has overwritten any hover colour, so MouseMove must start afresh.
  hover_ = -1;
  return changed;
}

// Shades by level (from the top of the layout, or of the tiles left with
// dynamic shading) and the blocked and free colours; everything is redrawn
// when anything changed.
void clMatch::ApplyShades(bool forceRedraw) {
  if (ComputeShades() || forceRedraw) DrawBoard();
}

void clMatch::TakePair(int a, int b) {
  for (int id : {a, b}) {
    clTile& t = board_->Place(id);
    // Cleared before EraseAndRepair, which redraws every tile still in play and would otherwise
    // paint this one back.
    t.inPlay = false;
    t.selected = false;
    t.hinted = false;
    ++removedCount_[static_cast<std::size_t>(t.face)];
    EraseAndRepair(t);
  }
}

// Reverses the flags and counts of TakePair but draws nothing; the caller has to redraw the board
// and update the discards.
void clMatch::PutBackPair(int a, int b) {
  for (int id : {a, b}) {
    clTile& t = board_->Place(id);
    t.inPlay = true;
    t.selected = false;
    t.hinted = false;
    --removedCount_[static_cast<std::size_t>(t.face)];
  }
}

// TakePair resets the tile flags itself, so clearing selection_ alone is enough. The counts must
// be updated before UpdateDiscards, and the shades are recomputed because removing a pair can free
// other tiles. CheckEnd comes last, when board, move list and menus agree.
void clMatch::RemovePair(int a, int b) {
  Play(matchsound::kRemove);
  selection_.Clear();
  TakePair(a, b);
  Moves().AppendPair(a, b);
  UpdateDiscards();
  ApplyShades(false);
  UpdateMenus();
  CheckEnd();
}

void clMatch::UpdateDiscards() {
  if (discards_) discards_->Update(removedCount_);
}

// ------------------------------------------------------------- the mouse

void clMatch::LeftButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  // A left click ends the run of right clicks on tiles that RightButtonDown keeps track of.
  rightOnTile_ = false;
  const int t = TileAtPoint(x, y);
  if (t < 0) {
    ClearSelections();
    UpdateMenus();
    return;
  }
  ChooseTile(t);
}

// A click on a tile, or Space on the focused one.
void clMatch::ChooseTile(int t) {
  if (board_->IsBlocked(t)) {
    Play(matchsound::kError);
    return;
  }
  const int first = selection_.First(), second = selection_.Second();
  // With a pair showing, a click on either tile takes it. If the pair is 4 and 9, clicking 4 turns
  // t into 9, which then matches the first tile, 4; clicking 7 drops the pair and selects 7
  // instead.
  if (first >= 0 && second >= 0) {
    if (t == first) {
      t = second;
    } else if (t != second) {
      ClearSelections();
    }
  }
  if (selection_.First() < 0) {
    Play(matchsound::kSelect);
    Select(t);
  } else if (t == selection_.First()) {
    Play(matchsound::kSelect);
    ClearSelections();
  } else if (board_->Place(t).Matches(board_->Place(selection_.First()))) {
    RemovePair(selection_.First(), t);
    return;
  } else {
    Play(matchsound::kSelect);
    ClearSelections();
    Select(t);
  }
  UpdateMenus();
}

void clMatch::RightButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  const int t = TileAtPoint(x, y);
  if (t >= 0) {
    rightOnTile_ = true;
    if (board_->IsBlocked(t)) {
      Play(matchsound::kError);
      return;
    }
    // A right click on the tile that is already first keeps the selection, so FindMatch can step
    // to its next hint.
    if (t != selection_.First()) {
      ClearSelections();
      Select(t);
    }
    FindMatch();
    return;
  }
  // Beside the tiles: the first such click after one on a tile starts over
  // with all pairs; later ones step through them.
  if (rightOnTile_ && selection_.Second() >= 0) ClearSelections();
  rightOnTile_ = false;
  // A single selected tile would limit FindMatch to its own partners; dropping it makes the search
  // cover the whole board.
  if (selection_.First() >= 0 && selection_.Second() < 0) ClearSelections();
  FindMatch();
}

void clMatch::MouseMove(int x, int y) {
  if (!Started() || paused_ || !Settings().highlighting) return;
  const int t = TileAtPoint(x, y);
  if (t >= 0 && t == hover_) return;
  if (hover_ >= 0) {
    clTile& old = board_->Place(hover_);
    // Only free tiles receive the hover colour, so the tile left behind goes back to the free
    // colour or to none.
    old.overlay = Settings().freeShading ? kOverlayFree : 0;
    const int id = hover_;
    hover_ = -1;
    DrawTileNow(id);
  }
  if (t >= 0 && board_->IsFree(t)) {
    board_->Place(t).overlay = kOverlayHighlight;
    hover_ = t;
    DrawTileNow(t);
  }
}

// ------------------------------------------------------------ hints

void clMatch::FindMatch() {
  if (!Started()) return;
  if (paused_) {
    Play(matchsound::kError);
    return;
  }
  const clTilePair* pair = nullptr;
  if (selection_.Cycling()) {
    const int a = selection_.First(), b = selection_.Second();
    // The ids are read before DropPair gives up the pair; the hint list must survive it, since
    // NextHint goes on from there.
    selection_.DropPair();
    Deselect(a);
    Deselect(b);
    pair = &selection_.NextHint();
  } else {
    std::vector<clTilePair> list;
    // Kept for the whole run of hints, so later steps still know the player's own tile. It is -1
    // when all pairs are searched, and then both tiles get the hint mark.
    hintFor_ = selection_.First();
    if (selection_.First() >= 0) {
      const int f = selection_.First();
      ClearSelections();
      list = board_->MatchesFor(f);
    } else {
      ClearSelections();
      list = board_->AllMatches();
    }
    if (list.empty()) {
      Play(matchsound::kError);
      UpdateMenus();
      return;
    }
    if (Settings().smartHint) list = SmartHints(std::move(list));
    // The C runtime's generator: hints must not disturb the deal generator.
    const auto start = static_cast<std::size_t>(std::rand());
    pair = &selection_.StartHints(std::move(list), start);
  }
  Play(matchsound::kSelect);
  // The player's own tile keeps the selection's look; the suggested ones
  // carry the hint mark.
  for (int id : {pair->a, pair->b}) {
    clTile& t = board_->Place(id);
    if (id == hintFor_) {
      t.selected = true;
    } else {
      t.hinted = true;
    }
  }
  // Drawn only after both tiles are flagged, since each repair also redraws overlapping neighbours
  // and may include the partner.
  DrawTileNow(pair->a);
  DrawTileNow(pair->b);
  UpdateMenus();
}

void clMatch::Accept() {
  if (!Started() || paused_ || !selection_.HasPair()) return;
  RemovePair(selection_.First(), selection_.Second());
}

// ------------------------------------------------------------- commands

void clMatch::ShowDiscards() {
  if (!Started()) return;
  // Whether discards_ exists is the open state itself; UpdateGameMenus takes the check mark from
  // it.
  if (discards_) {
    discards_->Close();
    discards_.reset();
  } else {
    discards_ = std::make_unique<clDiscards>();
    if (discards_->Create()) {
      // A new window starts with all counts at zero, so the tiles removed so far have to be handed
      // over.
      discards_->Update(removedCount_);
    } else {
      discards_.reset();
    }
  }
  UpdateMenus();
}

void clMatch::ToggleWinnable() {
  clSettings& s = Settings();
  // Climb mode always counts as winnable in the menu, so the stored choice is left alone for
  // later.
  if (s.climbMode) return;
  s.guaranteed = !s.guaranteed;
  UpdateMenus();
}
