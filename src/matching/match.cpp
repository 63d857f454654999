/*
 * Runs a tile matching game from start-up to shutdown and turns clicks and commands into changes
 * of the board. Initialize builds the parts and loads the layout, then StartPlaying resumes, deals
 * or begins a climb; Terminate saves and takes everything down. One chosen tile is held in first_,
 * a hinted pair in first_ and second_, with hints_ keeping the list being stepped through.
 * Matching clicks and Accept meet in RemovePair. Drawing reads the state stored in the tiles, so
 * that state must be set before a tile is drawn.
 */
#include "matching/match.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cstdlib>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "kestlib/context.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/toolbar.h"
#include "matching/deal.h"
#include "matching/discards.h"
#include "matching/layoutindex.h"
#include "matching/legend.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

namespace {

// Overlay images of the tile colouring.
constexpr int kOverlayBlocked = 1;
constexpr int kOverlayFree = 2;
constexpr int kOverlayHighlight = 3;
constexpr int32_t kOverlayAlpha = 64;

// Levels count from 1: z = 0 gives 1 and z = 2 gives 3. The extra hundredth absorbs rounding, so
// 1.995 still gives int(3.005) = 3.
int LevelOf(const clTile& tile) { return static_cast<int>(tile.z + 1.01); }

struct clToolButton {
  int image;
  int command;
  const char* label;
};

const char* ToolTip(int command) {
  switch (command) {
    case cmd::kExit: return "Close";
    case cmd::kNew: return "New Game";
    case cmd::kSelect: return "Select Game";
    case cmd::kNext: return "Next Game";
    case cmd::kRestart: return "Restart Game";
    case cmd::kUndo: return "Undo";
    case cmd::kRedo: return "Redo";
    case cmd::kSnapshot: return "Snapshot";
    case cmd::kBackToSnapshot: return "Undo to Snapshot";
    case cmd::kStatistics: return "Statistics";
    case cmd::kWebIndex: return "Web Site";
    case cmd::kRules: return "How to Play";
    case cmd::kLegend: return "Legend";
    // Null tells Notify to leave the notification's text alone.
    default: return nullptr;
  }
}

}  // namespace

clGame* CreateMatchGame() { return new clMatch; }

clMatch::clMatch() : clMatch(DefaultMatchServices()) {}

clMatch::clMatch(clMatchServices services)
    : services_(std::move(services)), lastResult_(std::make_unique<clResult>()) {}

clMatch::~clMatch() {
  // Terminate clears initialized_, so the values are not written a second time after a regular
  // shutdown.
  if (initialized_) WriteGameValues();
}

// ------------------------------------------------------------------ life

bool clMatch::Initialize() {
  clSettings& s = Settings();
  s.usesMatchingTiles = true;
  s.dealGuaranteed = s.guaranteed;
  clInterface& ui = Interface();
  // Hooks that are already in place are kept.
  if (!ui.hooks.openLegend) InstallLegendHooks(ui.hooks);
  // A step that fails raises a context error, and the handler below takes down what was built up
  // to then.
  try {
    statistics_ = std::make_unique<clStatistics>();
    timer_ = std::make_unique<clTimer>();
    board_ = std::make_unique<clLayout>();
    history_ = std::make_unique<clMoveList>();
    // InitMenu reads the game values under the layout's name, before the layout itself is loaded.
    s.gameName = s.layoutName;
    InitMenu();
    if (!timer_->Create([](const std::string& text) { Interface().SetTimerText(text); },
                        [] { return Settings().showTimer; }))
      RaiseContext("clTimer::Initialize");
    if (!board_->Initialize()) RaiseContext("clLayout::Initialize");
    if (!LoadLayout()) RaiseContext("clLayout::LoadIndex");
  } catch (const clContextError&) {
    // The failure may come from any step, so the members are tested before use. After this the
    // object is as empty as before the call.
    RemoveToolBar();
    if (timer_) timer_->Kill();
    if (menu_) menu_->Destroy();
    menu_.reset();
    timer_.reset();
    board_.reset();
    history_.reset();
    statistics_.reset();
    return false;
  }
  // Must follow LoadLayout, which may have replaced an unknown layout name with that of the
  // standard layout.
  statistics_->Load(s.layoutName, s.layoutName, true, s.playerName);
  view_ = std::make_unique<clBoardView>(GameDisplay(), Interface().BoardHost());
  // Set before play starts, because methods such as UpdateLayout and FindMatch do nothing while it
  // is false.
  initialized_ = true;
  GameDisplay().DrawBackground();
  StartPlaying();
  UpdateTitle();
  return true;
}

void clMatch::StartPlaying() {
  clSettings& s = Settings();
  // If there is no saved game to resume, the choice goes on below: a set game number is dealt
  // first, then climb mode, then a new game.
  if ((s.autoSave || s.climbMode) && ResumeAutoSave()) return;
  if (s.gameNumber != 0) {
    s.dealGuaranteed = s.guaranteed;
    DealCurrentNumber();
  } else if (s.climbMode) {
    StartClimb();
  } else {
    NewGame();
  }
}

void clMatch::Terminate() {
  // Makes a second call harmless.
  if (!initialized_) return;
  clSettings& s = Settings();
  s.ActivateMatchingTileSet();
  RemoveToolBar();
  // Saving comes first, while the board, the timer and the statistics still exist.
  AutoSave();
  WriteGameValues();
  if (discards_) discards_->Close();
  discards_.reset();
  view_.reset();
  board_.reset();
  if (timer_) timer_->Kill();
  timer_.reset();
  if (menu_) menu_->Destroy();
  menu_.reset();
  statistics_.reset();
  initialized_ = false;
}

bool clMatch::LoadLayout() {
  clSettings& s = Settings();
  board_->SetShading(s.shading);
  clLayoutIndex& index = LayoutIndex();
  int entry = index.IndexOf(s.layoutName);
  // Not found and found but not loadable end alike, in the standard layout. Only when that fails
  // too does the method give up.
  if (entry < 0 || !board_->LoadByIndex(entry)) {
    entry = 0;
    if (!board_->LoadByIndex(0)) return false;
  }
  // Takes the index's spelling, as the lookup ignores case, or the standard layout's name after a
  // fallback. Settings and statistics are stored under this name.
  s.layoutName = index.NameOf(entry);
  s.gameName = s.layoutName;
  // At least one tile per axis, even for a board without places.
  GameDisplay().SetBoard(std::max(board_->Columns(), 1), std::max(board_->Rows(), 1), std::max(board_->Levels(), 1), 0);
  return true;
}

void clMatch::ReadGameValues() { Settings().ReadGameValues(Settings().layoutName); }

void clMatch::WriteGameValues() { Settings().WriteGameValues(Settings().layoutName); }

// ------------------------------------------------------- menus, tool bar

void clMatch::InitMenu() {
  clSettings& s = Settings();
  clInterface& ui = Interface();
  ReadGameValues();
  menu_ = std::make_unique<clMenu>();
  if (!menu_->TryLoad(112)) RaiseContext("clMatch::InitMenu");
  menu_->AttachTo(ui.MainWindow().Handle());
  BuildToolBar();
  AddStatusFields();
  // The tile set entries must be in the menu before UpdateTileMenus gets the index of the active
  // set.
  FillTileSetMenu();
  const int32_t index = s.ActivateMatchingTileSet();
  GameDisplay().ChangeTiles();
  ui.UpdateTileMenus(index);
  UpdateMenus();
}

void clMatch::AddStatusFields() {
  clInterface& ui = Interface();
  ui.ClearStatusFields();
  // The order matters: UpdateTitle writes the first field, ShowStatus writes tiles to field 1 and
  // matches to field 2. The texts here stand only until then.
  ui.AddStatusField("Game #0000000000*");
  ui.AddStatusField(" tiles: 000");
  ui.AddStatusField(" matches: 00");
  ui.AddTimerField();
}

void clMatch::FillTileSetMenu() {
  clMenu tiles;
  try {
    tiles.FromWindow(Interface().MainWindow().Handle(), 2);
  } catch (const clContextError&) {
    // Without a window menu the tile sets are just not listed; start-up goes on.
    return;
  }
  // The sets go into the last submenu but one.
  if (tiles.Count() < 2 || !tiles.EnterSubmenu(tiles.Count() - 2)) return;
  const std::vector<clTileSetEntry>& sets = Settings().tileSets;
  // Ordinary sets first, then those only the matching choice offers.
  int position = 0;
  bool special = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
      // The first pass takes types up to 1, the second those above. Types 0, 2, 1 appear as first
      // set, third set, separator, second set. The command still carries the index in tileSets,
      // here 0, 2 and 1, so the menu order does not affect which set is chosen.
      if ((sets[i].type > 1) != (pass == 1)) continue;
      if (pass == 1 && !special) {
        special = true;
        // A separator is placed only when ordinary sets stand above it. It takes a position of its
        // own, so the counter moves on.
        if (position > 0) tiles.InsertSeparator(position++);
      }
      tiles.Insert(position++, cmd::kTileSetFirst + static_cast<int>(i), sets[i].description);
    }
  }
  // Parts the inserted sets from the entries the submenu already had.
  if (position > 0) tiles.InsertSeparator(position);
}

void clMatch::BuildToolBar() {
  clToolBar* bar = Interface().ToolBar();
  if (!bar) return;
  RemoveToolBar();
  const clSettings& s = Settings();
  // Remembered so that UpdateLayout can tell when the bar no longer fits the settings.
  labelsShown_ = s.gameLabels;
  climbBar_ = s.climbMode;
  // A null text gives a button without a label.
  auto label = [&](const char* text) { return s.gameLabels ? text : nullptr; };
  auto add = [&](int image, int command, const char* text) { bar->AddButton(image, command, label(text)); };
  bar->AddSeparator();
  add(5, cmd::kUndo, "Undo");
  add(6, cmd::kRedo, "Redo");
  bar->AddSeparator();
  add(7, cmd::kSnapshot, "Snapshot");
  add(8, cmd::kBackToSnapshot, "UndoSnap");
  bar->AddSeparator();
  // Climb mode moves on from game to game, so it offers Next Game in place of New Game and leaves
  // out Select.
  if (s.climbMode) {
    add(19, cmd::kNext, "Next Game");
  } else {
    add(2, cmd::kNew, "New Game");
  }
  add(3, cmd::kRestart, "Restart");
  if (!s.climbMode) add(4, cmd::kSelect, "Select");
  bar->AddSeparator();
  add(9, cmd::kStatistics, "Statistics");
  bar->AddSeparator();
  add(15, cmd::kLegend, "Legend");
  bar->AddSeparator();
  add(14, cmd::kWebIndex, "Web Site");
  bar->AddSeparator();
  add(0, cmd::kRules, "Rules");
  bar->AddSeparator();
  add(1, cmd::kExit, "Close");
  // A different count later tells UpdateLayout that something else changed the bar.
  toolButtons_ = bar->ButtonCount();
}

void clMatch::RemoveToolBar() {
  clToolBar* bar = Interface().ToolBar();
  if (!bar) return;
  while (bar->ButtonCount() > 0) {
    // Stops when a button cannot be deleted; the count would not fall and the loop would never
    // end.
    if (!bar->DeleteButton(bar->ButtonCount() - 1)) break;
  }
}

void clMatch::UpdateMenus() {
  // May be called before the menu or the history exists.
  if (!menu_ || !history_) return;
  const clSettings& s = Settings();
  const bool climb = s.climbMode;
  const bool canUndo = !paused_ && history_->Position() > 0;
  // After an undo the position lies below the end, and the moves between the two can be redone.
  const bool canRedo = !paused_ && history_->Position() < history_->End();
  clMenu& m = *menu_;
  m.Enable(cmd::kUndo, canUndo);
  m.Enable(cmd::kMultipleUndo, canUndo);
  m.Enable(cmd::kRedo, canRedo);
  m.Enable(cmd::kBackToSnapshot, snapshot_ != nullptr);
  m.Enable(cmd::kFindMatch, !paused_);
  // second_ is set only while a hinted pair is shown, which is what Accept removes.
  m.Enable(cmd::kAccept, second_ >= 0 && !paused_);
  m.Check(cmd::kPause, paused_);
  m.Check(cmd::kDiscards, discards_ != nullptr);
  // Climb mode implies both options: they show as checked whatever the settings say, and cannot be
  // changed.
  m.Check(cmd::kWinnable, climb || s.guaranteed);
  m.Check(cmd::kGameSaving, climb || s.autoSave);
  m.Enable(cmd::kWinnable, !climb);
  m.Enable(cmd::kGameSaving, !climb);
  m.Enable(cmd::kShuffle, !climb);
  for (int command : {cmd::kNew, cmd::kSelect, cmd::kPrevious, cmd::kOpen}) m.Enable(command, !climb);
  if (clToolBar* bar = Interface().ToolBar()) {
    bar->SetEnabled(cmd::kUndo, canUndo);
    bar->SetEnabled(cmd::kRedo, canRedo);
    bar->SetEnabled(cmd::kBackToSnapshot, snapshot_ != nullptr);
  }
}

void clMatch::Notify(clNotification& notification) {
  if (notification.code != notify::kNeedToolTip) return;
  if (const char* tip = ToolTip(notification.item)) {
    // A tip longer than the buffer is cut and still ends with a zero.
    std::snprintf(notification.text, sizeof notification.text, "%s", tip);
  }
}

void clMatch::UpdateTitle() {
  const clSettings& s = Settings();
  std::string title = kest::Format("TSLN %s: %s [%s]", kVersion, s.layoutName.c_str(), s.playerName.c_str());
  if (s.climbMode) title += " - Climb Mode";
  Interface().MainWindow().SetText(title);
  // The star follows dealGuaranteed, which belongs to the game on the table. Toggling the winnable
  // option during a game therefore leaves it unchanged.
  Interface().SetFirstStatusText(kest::Format("Game #%d%s", s.gameNumber, s.dealGuaranteed ? "*" : ""));
}

void clMatch::ShowStatus() {
  const clBoardStatus status = board_->CountStatus();
  Interface().SetStatusText(1, kest::Format(" tiles: %d", status.tiles));
  Interface().SetStatusText(2, kest::Format(" matches: %d", status.matches));
}

void clMatch::UpdateLayout() {
  if (!initialized_) return;
  const clSettings& s = Settings();
  // A screen that left after this one started may have taken the buttons
  // or the fields with it.
  clInterface& ui = Interface();
  clToolBar* bar = ui.ToolBar();
  const bool rebuild = labelsShown_ != s.gameLabels || climbBar_ != s.climbMode ||
                       (bar && bar->ButtonCount() != toolButtons_) || ui.FieldCount() != kStatusFields;
  // Should Relayout lead back here, the flag keeps the nested call from rebuilding again; that
  // call goes on to the menus, texts and drawing below.
  if (rebuild && !relayingOut_) {
    BuildToolBar();
    if (ui.FieldCount() != kStatusFields) AddStatusFields();
    // The bars changed size: the game area with them, once.
    relayingOut_ = true;
    ui.Relayout();
    relayingOut_ = false;
    return;
  }
  UpdateMenus();
  if (discards_) discards_->Relayout();
  // The bar's fields are laid out anew: their texts again.
  UpdateTitle();
  ShowStatus();
  RedrawAll();
}

void clMatch::Refresh() {
  if (!initialized_) {
    clGame::Refresh();
    return;
  }
  clDisplay& display = GameDisplay();
  const clSettings& s = Settings();
  // Shades and overlay colours are renewed before the redraw that uses them.
  display.RebuildShades();
  display.SetOverlay(kOverlayBlocked, s.blockColour, kOverlayAlpha);
  display.SetOverlay(kOverlayFree, s.freeColour, kOverlayAlpha);
  display.SetOverlay(kOverlayHighlight, s.highlightColour, kOverlayAlpha);
  RedrawAll();
}

// ------------------------------------------------------------- the board

int clMatch::TileAtPoint(int x, int y) const {
  const clDisplay& display = GameDisplay();
  // The board finds the tile, but only the display knows where its face lies on the screen, so the
  // rectangle is supplied by this function. A negative result means no tile.
  return board_->TileAt(x, y, [&display](const clTile& tile) {
    const clRect r = display.FaceRect(tile);
    return clFaceRect{r.left, r.top, r.right, r.bottom};
  });
}

bool clMatch::TilePoint(int id, int& x, int& y) const {
  // On false, x and y are left as they were.
  if (!board_ || id < 0 || id >= board_->Count() || !board_->Place(id).inPlay) return false;
  const clRect r = GameDisplay().FaceRect(board_->Place(id));
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
  return true;
}

void clMatch::DrawTileNow(int id) {
  const clTile& tile = board_->Place(id);
  if (!tile.inPlay) return;
  EraseAndRepair(tile);
}

// The background under the tile's image, then every tile in play over it
// in drawing order, all inside the tile's rectangle.
void clMatch::EraseAndRepair(const clTile& tile) {
  clBoardView& view = *view_;
  // Neighbours may overlap the tile's image, so the whole board is drawn again, but the clip
  // confines the painting to this tile's rectangle. The tile itself may already be out of play;
  // the loop then skips it and what lay beneath appears.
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
  // A clip left set would limit the painting to one tile.
  view_->ClearClip();
  view_->RestoreBackground();
  for (int i = 0; i < board_->Count(); ++i) {
    const clTile& t = board_->Place(i);
    if (t.inPlay) view_->DrawTile(t);
  }
}

void clMatch::DrawAllHidden() {
  view_->ClearClip();
  view_->RestoreBackground();
  for (int i = 0; i < board_->Count(); ++i) {
    const clTile& t = board_->Place(i);
    // Blanks show where tiles lie without giving away their faces during a pause.
    if (t.inPlay) view_->DrawBlank(t);
  }
}

void clMatch::RedrawAll() {
  // A redraw can be asked for before the view or the board exists.
  if (!view_ || !board_) return;
  if (paused_) {
    DrawAllHidden();
  } else {
    DrawAll();
  }
}

void clMatch::Select(int id) {
  // Marked before drawing, since the drawing reads the flag.
  board_->Place(id).selected = true;
  first_ = id;
  DrawTileNow(id);
}

void clMatch::Deselect(int id) {
  // Accepts -1, so ClearSelections can pass both numbers without testing them.
  if (id < 0) return;
  board_->Place(id).selected = false;
  DrawTileNow(id);
}

void clMatch::ClearSelections() {
  const int a = first_, b = second_;
  // The numbers are reset before the tiles are redrawn. Dropping hints_ makes the next FindMatch
  // build a fresh list.
  first_ = second_ = -1;
  hints_.reset();
  Deselect(a);
  Deselect(b);
}

// Shades by level (from the top of the layout, or of the tiles left with
// dynamic shading) and the blocked and free colours; everything is redrawn
// when anything changed.
void clMatch::ApplyShades(bool forceRedraw) {
  const clSettings& s = Settings();
  int top = board_->Levels();
  if (s.shading && s.dynamicShading) {
    // Dynamic shading measures from the highest tile still in play, so the brightest shade moves
    // down as the top is cleared.
    top = 0;
    for (int i = 0; i < board_->Count(); ++i) {
      const clTile& t = board_->Place(i);
      if (t.inPlay) top = std::max(top, LevelOf(t));
    }
  }
  bool changed = false;
  for (int i = 0; i < board_->Count(); ++i) {
    clTile& t = board_->Place(i);
    // On a board of 5 levels a tile at z = 2 is on level 3 and gets shade 2. With dynamic shading
    // and level 3 the highest left, it gets 0. The clamp keeps deep boards within the shades the
    // display has.
    const int32_t shade = s.shading ? std::clamp(top - LevelOf(t), 0, clDisplay::kShades - 1) : 0;
    int32_t overlay = 0;
    if (t.inPlay) {
      const bool blocked = board_->IsBlocked(t);
      if (s.blockShading && blocked) overlay = kOverlayBlocked;
      if (s.freeShading && !blocked) overlay = kOverlayFree;
    }
    // Tiles out of play get new values as well, but they are not visible and so cause no redraw.
    if (t.inPlay && (t.shade != shade || t.overlay != overlay)) changed = true;
    t.shade = shade;
    t.overlay = overlay;
  }
  // The overlays were just rewritten, so no tile carries the mouse highlight any more.
  hover_ = -1;
  if (changed || forceRedraw) RedrawAll();
}

void clMatch::TakePair(int a, int b) {
  for (int id : {a, b}) {
    clTile& t = board_->Place(id);
    // Must be cleared before the repair, or the tile would be painted back in.
    t.inPlay = false;
    t.selected = false;
    ++removedCount_[static_cast<std::size_t>(t.face)];
    EraseAndRepair(t);
  }
}

void clMatch::PutBackPair(int a, int b) {
  // The reverse of TakePair, except that nothing is drawn: redrawing is left to the caller.
  for (int id : {a, b}) {
    clTile& t = board_->Place(id);
    t.inPlay = true;
    t.selected = false;
    --removedCount_[static_cast<std::size_t>(t.face)];
  }
}

void clMatch::RemovePair(int a, int b) {
  Play(matchsound::kRemove);
  // Reset without Deselect, because both tiles leave the board and need no redraw as unselected.
  first_ = second_ = -1;
  hints_.reset();
  TakePair(a, b);
  history_->AppendPair(a, b);
  UpdateDiscards();
  // Follows the removal, since taking tiles away can free others and lower the top level.
  ApplyShades(false);
  UpdateMenus();
  CheckEnd();
}

void clMatch::UpdateDiscards() {
  if (discards_) discards_->Update(removedCount_);
}

// ------------------------------------------------------------- the mouse

void clMatch::LeftButtonDown(int x, int y) {
  if (!initialized_ || paused_) return;
  rightOnTile_ = false;
  int t = TileAtPoint(x, y);
  if (t < 0) {
    ClearSelections();
    UpdateMenus();
    return;
  }
  // A click on a blocked tile leaves the current selection as it is.
  if (board_->IsBlocked(t)) {
    Play(matchsound::kError);
    return;
  }
  // While a hinted pair is shown, a click on either of its tiles takes the pair. With 12 and 40
  // hinted, clicking 12 turns t into 40, which then matches first_. Clicking 7 drops the hint and
  // selects 7.
  if (first_ >= 0 && second_ >= 0) {
    if (t == first_) {
      t = second_;
    } else if (t != second_) {
      ClearSelections();
    }
  }
  if (first_ < 0) {
    Play(matchsound::kSelect);
    Select(t);
  } else if (t == first_) {
    Play(matchsound::kSelect);
    ClearSelections();
  } else if (board_->Place(t).Matches(board_->Place(first_))) {
    RemovePair(first_, t);
    // RemovePair has already updated the menus.
    return;
  } else {
    Play(matchsound::kSelect);
    // No match: the clicked tile takes the place of the earlier choice.
    ClearSelections();
    Select(t);
  }
  UpdateMenus();
}

void clMatch::RightButtonDown(int x, int y) {
  if (!initialized_ || paused_) return;
  const int t = TileAtPoint(x, y);
  if (t >= 0) {
    rightOnTile_ = true;
    if (board_->IsBlocked(t)) {
      Play(matchsound::kError);
      return;
    }
    // A right click on the tile already chosen keeps the selection, so FindMatch can step on to
    // the next pair.
    if (t != first_) {
      ClearSelections();
      Select(t);
    }
    FindMatch();
    return;
  }
  // Beside the tiles: the first such click after one on a tile starts over
  // with all pairs; later ones step through them.
  if (rightOnTile_ && second_ >= 0) ClearSelections();
  rightOnTile_ = false;
  // A single chosen tile would limit FindMatch to its own partners; cleared, it searches the whole
  // board.
  if (first_ >= 0 && second_ < 0) ClearSelections();
  FindMatch();
}

void clMatch::MouseMove(int x, int y) {
  if (!initialized_ || paused_ || !Settings().highlighting) return;
  const int t = TileAtPoint(x, y);
  if (t >= 0 && t == hover_) return;
  if (hover_ >= 0) {
    clTile& old = board_->Place(hover_);
    // Only free tiles get the highlight, so the colour to return to is the free one or none.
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
  if (!initialized_) return;
  if (paused_) {
    Play(matchsound::kError);
    return;
  }
  // A pair on show with its list means step to the next; the cursor wraps, so after index 2 of 3
  // pairs comes index 0. Otherwise a new list is made, for the one chosen tile or for the whole
  // board.
  if (first_ >= 0 && second_ >= 0 && hints_ && !hints_->pairs.empty()) {
    const int a = first_, b = second_;
    first_ = second_ = -1;
    Deselect(a);
    Deselect(b);
    hints_->cursor = (hints_->cursor + 1) % hints_->pairs.size();
  } else {
    std::vector<clTilePair> list;
    if (first_ >= 0) {
      // Copied, because ClearSelections sets first_ to -1.
      const int f = first_;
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
    hints_ = std::make_unique<clHint>();
    hints_->pairs = std::move(list);
    // The C runtime's generator: hints must not disturb the deal generator.
    hints_->cursor = static_cast<std::size_t>(std::rand()) % hints_->pairs.size();
  }
  Play(matchsound::kSelect);
  const clTilePair pair = hints_->pairs[hints_->cursor];
  Select(pair.a);
  // Marked by hand: Select would put this tile into first_.
  board_->Place(pair.b).selected = true;
  second_ = pair.b;
  DrawTileNow(pair.b);
  first_ = pair.a;
  UpdateMenus();
}

void clMatch::Accept() {
  if (!initialized_ || paused_ || first_ < 0 || second_ < 0) return;
  RemovePair(first_, second_);
}

// ------------------------------------------------------------- commands

void clMatch::Pause() {
  if (!initialized_) return;
  paused_ = !paused_;
  if (paused_) {
    timer_->Halt();
  } else if (!ended_) {
    timer_->Resume();
  }
  RedrawAll();
  UpdateMenus();
}

void clMatch::ShowRules() { Interface().ShowHelp(kHelpTopic); }

void clMatch::GameOptions() {
  if (services_.gameOptions) services_.gameOptions();
  if (!initialized_) return;
  Refresh();
  // Shading options may have changed along with the colours, so shades and overlays are worked out
  // again and the redraw is forced.
  ApplyShades(true);
  UpdateMenus();
}

void clMatch::ShowDiscards() {
  if (!initialized_) return;
  if (discards_) {
    discards_->Close();
    discards_.reset();
  } else {
    discards_ = std::make_unique<clDiscards>();
    if (discards_->Create()) {
      // A window just opened needs the counts so far; further updates come only when they change.
      discards_->Update(removedCount_);
    } else {
      discards_.reset();
    }
  }
  UpdateMenus();
}

void clMatch::AddToFavorites() {
  Settings().favorite = true;
  WriteGameValues();
}

void clMatch::ToggleWinnable() {
  clSettings& s = Settings();
  if (s.climbMode) return;
  // Changes the wish for later deals; the current game keeps its dealGuaranteed.
  s.guaranteed = !s.guaranteed;
  UpdateMenus();
}

void clMatch::ToggleGameSaving() {
  clSettings& s = Settings();
  if (s.climbMode) return;
  s.autoSave = !s.autoSave;
  UpdateMenus();
}

void clMatch::Play(int sound) const {
  if (services_.play) services_.play(sound);
}

void clMatch::ChangePlayer(const std::string& player) {
  if (player.empty() || !initialized_) return;
  clSettings& s = Settings();
  // The old player's game, values and settings must be saved before SwitchPlayer, or they would be
  // stored under the new player.
  AutoSave();
  WriteGameValues();
  s.SavePlayer();
  s.SwitchPlayer(player);
  // Moves and snapshot belong to the previous player's game and would not fit the board loaded
  // next.
  history_->Empty();
  snapshot_.reset();
  ReadGameValues();
  if (!LoadLayout()) return;
  statistics_->Load(s.layoutName, s.layoutName, true, s.playerName);
  GameDisplay().DrawBackground();
  const int32_t index = s.ActivateMatchingTileSet();
  GameDisplay().ChangeTiles();
  Interface().UpdateTileMenus(index);
  // The new player's settings for labels and climb mode may differ, and both decide which buttons
  // the bar has.
  BuildToolBar();
  StartPlaying();
  UpdateTitle();
  UpdateMenus();
}
