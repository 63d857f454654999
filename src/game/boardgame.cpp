/*
 * Runs the common life of a board game: setting up, dealing a numbered game, stepping through its
 * move history, recording results and saving. A position is not stored but derived: DealPosition
 * lays out the deal and ApplyRecord replays the history up to its current position. Undo,
 * snapshots and loading all rest on this and fall back to Rebuild when a single step cannot be
 * reversed. Derived games supply the deal and the meaning of a record through virtual methods, and
 * the dialogs come in as optional callbacks in services_. Initialize has to succeed before the
 * commands do anything, and Terminate saves before it frees the shared objects.
 */
#include "game/boardgame.h"

#include <algorithm>
#include <cstdio>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "kestlib/context.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/toolbar.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

// The last result exists from the start, so FinishGame can assign through the pointer without
// testing it.
clBoardGame::clBoardGame(clGameServices services)
    : services_(std::move(services)), lastResult_(std::make_unique<clResult>()) {}

clBoardGame::~clBoardGame() = default;

// ------------------------------------------------------------------ life

bool clBoardGame::CreateShared() {
  statistics_ = std::make_unique<clStatistics>();
  timer_ = std::make_unique<clTimer>();
  history_ = std::make_unique<clMoveList>();
  return true;
}

// Also called when Initialize fails halfway, so the timer and the menu are tested before use.
// Buttons and menu are taken down before their owners are released.
void clBoardGame::FreeShared() {
  RemoveToolBar();
  if (timer_) timer_->Kill();
  if (menu_) menu_->Destroy();
  menu_.reset();
  timer_.reset();
  history_.reset();
  snapshot_.reset();
  statistics_.reset();
}

// Any step that raises a context error undoes the whole start: TearDown and FreeShared run,
// initialized_ is not set, and the caller gets false. The shared objects are made first because
// the menu, the timer and SetUp use them.
bool clBoardGame::Initialize() {
  clSettings& s = Settings();
  s.usesMatchingTiles = UsesMatchingTiles();
  NewDealMark();
  try {
    CreateShared();
    s.gameName = GameName();
    InitMenu();
    if (!timer_->Create([](const std::string& text) { Interface().SetTimerText(text); },
                        [] { return Settings().showTimer; }))
      RaiseContext("clTimer::Initialize");
    if (!SetUp()) RaiseContext("clGame::Initialize");
  } catch (const clContextError&) {
    TearDown();
    FreeShared();
    return false;
  }
  s.gameName = GameName();
  statistics_->Load(GameKey(), GameName(), true, s.playerName);
  // The view is made after SetUp, so a derived game cannot draw through it while setting up.
  view_ = std::make_unique<clBoardView>(GameDisplay(), Interface().BoardHost());
  // Must be set before StartPlaying, since NewGame and the other commands return at once while it
  // is false and no game would be dealt.
  initialized_ = true;
  GameDisplay().DrawBackground();
  StartPlaying();
  UpdateTitle();
  return true;
}

// Tries the ways to begin in order: a saved game, the number already in the settings, the climb,
// and last a newly drawn number. If the saved game is missing or refused, the search goes on, so
// the player still gets a deal.
void clBoardGame::StartPlaying() {
  clSettings& s = Settings();
  if ((s.autoSave || s.climbMode) && ResumeAutoSave()) return;
  if (s.gameNumber != 0) {
    NewDealMark();
    StartDeal();
  } else if (s.climbMode) {
    StartClimb();
  } else {
    NewGame();
  }
}

// Saving needs the history, the timer and initialized_, so it comes before anything is torn down.
// A second call returns at the first test.
void clBoardGame::Terminate() {
  if (!initialized_) return;
  RemoveToolBar();
  AutoSave();
  WriteGameValues();
  TearDown();
  view_.reset();
  FreeShared();
  initialized_ = false;
}

void clBoardGame::WriteGameValues() { Settings().WriteGameValues(GameName()); }

// ------------------------------------------------------- menus, tool bar

void clBoardGame::InitMenu() {
  // The game's stored values are read before the tool bar is built, because its buttons depend on
  // the settings. A menu that cannot be loaded raises an error that Initialize catches.
  clInterface& ui = Interface();
  Settings().ReadGameValues(GameName());
  menu_ = std::make_unique<clMenu>();
  if (!menu_->TryLoad(MenuId())) RaiseContext("clGame::InitMenu");
  for (int command : RemovedMenuItems()) menu_->Delete(command);
  menu_->AttachTo(ui.MainWindow().Handle());
  BuildToolBar();
  AddStatusFields();
}

// The strings are samples of the texts to come, not texts to show. The resulting count is kept so
// that UpdateLayout can notice when another screen has changed the fields.
void clBoardGame::AddStatusFields() {
  clInterface& ui = Interface();
  ui.ClearStatusFields();
  ui.AddStatusField("Game #0000000000*");
  const std::vector<std::string> samples = StatusSamples();
  for (const std::string& sample : samples) ui.AddStatusField(sample);
  ui.AddTimerField();
  statusFields_ = static_cast<std::size_t>(ui.FieldCount());
}

std::vector<clToolButton> clBoardGame::ToolButtons() const {
  const bool climb = Settings().climbMode;
  std::vector<clToolButton> b = {{0, 0, nullptr}, {5, cmd::kUndo, "Undo"}, {6, cmd::kRedo, "Redo"}, {0, 0, nullptr},
                                 {7, cmd::kSnapshot, "Snapshot"}, {8, cmd::kBackToSnapshot, "UndoSnap"}, {0, 0, nullptr}};
  // In climb mode the player can only go forward, so Next Game takes the place of New Game and the
  // Select button is left out.
  if (climb) {
    b.push_back({19, cmd::kNext, "Next Game"});
  } else {
    b.push_back({2, cmd::kNew, "New Game"});
  }
  b.push_back({3, cmd::kRestart, "Restart"});
  if (!climb) b.push_back({4, cmd::kSelect, "Select"});
  const clToolButton tail[] = {{0, 0, nullptr}, {9, cmd::kStatistics, "Statistics"}, {0, 0, nullptr},
                               {15, cmd::kLegend, "Legend"},        {0, 0, nullptr}, {14, cmd::kWebIndex, "Web Site"},
                               {0, 0, nullptr}, {0, cmd::kRules, "Rules"},          {0, 0, nullptr},
                               {1, cmd::kExit, "Close"}};
  b.insert(b.end(), std::begin(tail), std::end(tail));
  return b;
}

const char* clBoardGame::ToolTip(int command) const {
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
    default: return nullptr;
  }
}

// Remembers the label and climb settings the bar was built with. UpdateLayout compares them with
// the current ones to decide whether the bar must be built again.
void clBoardGame::BuildToolBar() {
  clToolBar* bar = Interface().ToolBar();
  if (!bar) return;
  RemoveToolBar();
  const clSettings& s = Settings();
  labelsShown_ = s.gameLabels;
  climbBar_ = s.climbMode;
  for (const clToolButton& b : ToolButtons()) {
    if (b.command == 0) {
      bar->AddSeparator();
    } else {
      bar->AddButton(b.image, b.command, s.gameLabels ? b.label : nullptr);
    }
  }
  // Read back from the bar instead of counted here, because UpdateLayout compares it with the same
  // ButtonCount later.
  toolButtons_ = bar->ButtonCount();
}

void clBoardGame::RemoveToolBar() {
  clToolBar* bar = Interface().ToolBar();
  if (!bar) return;
  // Deletes from the end, so the remaining indexes stay valid. Leaving when a deletion fails keeps
  // the loop from running forever on a count that no longer falls.
  while (bar->ButtonCount() > 0) {
    if (!bar->DeleteButton(bar->ButtonCount() - 1)) break;
  }
}

// The Tile Set submenu: ordinary sets, then (for matching tiles) those only
// the matching choice offers.
void clBoardGame::FillTileSetMenu() {
  clMenu tiles;
  try {
    tiles.FromWindow(Interface().MainWindow().Handle(), 2);
  } catch (const clContextError&) {
    return;
  }
  // The submenu is the last but one entry: of six entries it is the one at index 4. A menu with
  // fewer than two entries is left alone, which also keeps the index from going negative.
  if (tiles.Count() < 2 || !tiles.EnterSubmenu(tiles.Count() - 2)) return;
  const std::vector<clTileSetEntry>& sets = Settings().tileSets;
  int position = 0;
  bool special = false;
  const int passes = UsesMatchingTiles() ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < sets.size(); ++i) {
      // The first pass takes sets of type 1 or lower, the second those above. A set of type 2 is
      // skipped in pass 0 and inserted in pass 1.
      if ((sets[i].type > 1) != (pass == 1)) continue;
      if (pass == 1 && !special) {
        special = true;
        if (position > 0) tiles.InsertSeparator(position++);
      }
      // The command carries the index in tileSets, not the place in the menu. A set at index 5
      // that is shown third still gets kTileSetFirst + 5, so the command finds the right set
      // despite the regrouping.
      tiles.Insert(position++, cmd::kTileSetFirst + static_cast<int>(i), sets[i].description);
    }
  }
  // Divides the inserted sets from the entries the submenu already had; with no sets inserted
  // there is nothing to divide.
  if (position > 0) tiles.InsertSeparator(position);
}

void clBoardGame::SetUpTileSets() {
  FillTileSetMenu();
  clSettings& s = Settings();
  const int32_t index = UsesMatchingTiles() ? s.ActivateMatchingTileSet() : s.ActivateSolitaireTileSet();
  GameDisplay().ChangeTiles();
  Interface().UpdateTileMenus(index);
}

// Does nothing before the menu and history exist or after they are freed. Call it after each
// change of history, snapshot or pause, since nothing else here keeps the commands and buttons in
// step.
void clBoardGame::UpdateMenus() {
  if (!menu_ || !history_) return;
  const clSettings& s = Settings();
  const bool climb = s.climbMode;
  const bool canUndo = !paused_ && history_->Position() > 0;
  // Records from the position to the end are undone moves. With a position of 3 and an end of 5,
  // two can be redone; with both at 5, none.
  const bool canRedo = !paused_ && history_->Position() < history_->End();
  clMenu& m = *menu_;
  m.Enable(cmd::kUndo, canUndo);
  m.Enable(cmd::kMultipleUndo, canUndo);
  m.Enable(cmd::kRedo, canRedo);
  m.Enable(cmd::kBackToSnapshot, snapshot_ != nullptr);
  m.Enable(cmd::kFindMatch, !paused_);
  m.Check(cmd::kPause, paused_);
  m.Check(cmd::kGameSaving, climb || s.autoSave);
  m.Enable(cmd::kGameSaving, !climb);
  for (int command : {cmd::kNew, cmd::kSelect, cmd::kPrevious, cmd::kOpen}) m.Enable(command, !climb);
  // Called after the common settings so that a derived game can overrule them.
  UpdateGameMenus(m);
  if (clToolBar* bar = Interface().ToolBar()) {
    bar->SetEnabled(cmd::kUndo, canUndo);
    bar->SetEnabled(cmd::kRedo, canRedo);
    bar->SetEnabled(cmd::kBackToSnapshot, snapshot_ != nullptr);
  }
}

void clBoardGame::Notify(clNotification& notification) {
  if (notification.code != notify::kNeedToolTip) return;
  if (const char* tip = ToolTip(notification.item)) {
    // The copy is cut to the size of the text field and is always terminated, so a long tip is
    // shortened rather than written past the end.
    std::snprintf(notification.text, sizeof notification.text, "%s", tip);
  }
}

void clBoardGame::UpdateTitle() {
  const clSettings& s = Settings();
  std::string title = kest::Format("TSLN %s: %s [%s]", kVersion, GameName().c_str(), s.playerName.c_str());
  if (s.climbMode) title += " - Climb Mode";
  Interface().MainWindow().SetText(title);
  ShowNumber();
}

void clBoardGame::ShowNumber() {
  Interface().SetFirstStatusText(kest::Format("Game #%d%s", Settings().gameNumber, DealMark() ? "*" : ""));
}

// Rebuilds the bar or the fields if they no longer match what was last built, then asks for a new
// layout. Otherwise it only refreshes menus, texts and picture.
void clBoardGame::UpdateLayout() {
  if (!initialized_) return;
  const clSettings& s = Settings();
  // A screen that left after this one started may have taken the buttons
  // or the fields with it.
  clInterface& ui = Interface();
  clToolBar* bar = ui.ToolBar();
  const bool fieldsGone = static_cast<std::size_t>(ui.FieldCount()) != statusFields_;
  const bool rebuild = labelsShown_ != s.gameLabels || climbBar_ != s.climbMode ||
                       (bar && bar->ButtonCount() != toolButtons_) || fieldsGone;
  // A call that arrives from within Relayout finds relayingOut_ set and goes on to the plain
  // refresh. Without the flag, a bar that still did not match would be rebuilt again and again.
  if (rebuild && !relayingOut_) {
    BuildToolBar();
    if (fieldsGone) AddStatusFields();
    // The bars changed size: the game area with them, once.
    relayingOut_ = true;
    ui.Relayout();
    relayingOut_ = false;
    return;
  }
  UpdateMenus();
  // The bar's fields are laid out anew: their texts again.
  UpdateTitle();
  PositionChanged();
  DrawBoard();
}

void clBoardGame::ShowRules() { Interface().ShowHelp(HelpTopic()); }

// A negative sound means silence, and without a play service the game is simply quiet.
void clBoardGame::Play(int sound) const {
  if (services_.play && sound >= 0) services_.play(sound);
}

// ----------------------------------------------------------- deals

void clBoardGame::StartDeal() {
  // Deals the number in the settings, so callers set it beforehand. The history is emptied and the
  // flags are cleared first, and the snapshot goes too, because its records belong to the old
  // deal.
  clSettings& s = Settings();
  history_->Empty();
  ClearTransient();
  paused_ = false;
  ended_ = false;
  if (s.climbMode) {
    // Climb mode overrides the number the caller chose: at climb level 4 the deal is game 5.
    s.gameNumber = statistics_->ClimbLevel() + 1;
    NewDealMark();
  }
  DealPosition();
  snapshot_.reset();
  UpdateTitle();
  UpdateMenus();
  PositionChanged();
  DrawBoard();
  timer_->Reset();
}

// Starts from a fresh deal and applies at most upTo records, never beyond the end of the list. A
// refused record stops it with false and leaves the board partly played, so the caller must deal
// or rebuild before going on.
bool clBoardGame::ReplayHistory(const clMoveList& list, std::size_t upTo) {
  DealPosition();
  for (std::size_t i = 0; i < upTo && i < list.End(); ++i) {
    if (!ApplyRecord(list.At(i))) return false;
  }
  return true;
}

bool clBoardGame::Rebuild() {
  ClearTransient();
  paused_ = false;
  // Only the applied records are replayed. With a position of 3 and an end of 5, records 0 to 2
  // are played and the other two stay available for Redo.
  const bool replayed = ReplayHistory(*history_, history_->Position());
  PositionChanged();
  DrawBoard();
  return replayed;
}

// Makes the history that has just been put in place the running game. The timer runs on from its
// old value, so LoadFrom and Refuse set it afterwards.
void clBoardGame::Resume() {
  Rebuild();
  ended_ = false;
  UpdateTitle();
  UpdateMenus();
  PositionChanged();
  timer_->Resume();
}

// ----------------------------------------------------------- game numbers

bool clBoardGame::ConfirmResign(const char* caption, bool ask) {
  // Asks only when the caller wants it and the player has prompts on. If a question is due but
  // there is no askYesNo service, the answer is "No" and the game stays.
  if (!ask || !Settings().prompt) return true;
  return services_.askYesNo && services_.askYesNo("Do you want to resign the current game?", caption);
}

void clBoardGame::ResignCounts(int32_t& count, int32_t& score) const {
  count = 0;
  score = 0;
}

// Stops at the position, so undone records are not counted. The flag selects whether pairs or
// marks are counted.
int32_t clBoardGame::RecordsApplied(bool pairs) const {
  int32_t n = 0;
  for (std::size_t i = 0; i < history_->Position(); ++i) {
    const clMove& m = history_->At(i);
    n += (pairs ? m.isPair : m.IsMark()) ? 1 : 0;
  }
  return n;
}

void clBoardGame::Abandon() {
  const clSettings& s = Settings();
  // Undone moves count as play too, because the end of the history is tested and not the position.
  // In climb mode leaving counts even without a move: at level 4 with game 5 dealt, the two
  // numbers differ and an incomplete result is recorded.
  if (history_->End() > 0 || (s.climbMode && statistics_->ClimbLevel() != s.gameNumber)) {
    timer_->Halt();
    int32_t count = 0, score = 0;
    ResignCounts(count, score);
    FinishGame(kResultIncomplete, count, score, false);
  }
  DeleteAutoSave();
}

// A confirmed replacement ends the old game as a resignation; the new
// number is taken only then, so a "No" leaves the generator alone.
void clBoardGame::ReplaceGame(const char* caption, bool ask, const std::function<int32_t(int32_t)>& next) {
  clSettings& s = Settings();
  if (!ConfirmResign(caption, ask)) return;
  // The old game is recorded under the number still in the settings, so the new number must not be
  // set before this call.
  Abandon();
  s.gameNumber = next(s.gameNumber);
  NewDealMark();
  StartDeal();
}

void clBoardGame::NewGame() {
  if (!initialized_ || Settings().climbMode) return;
  // A finished game or one without records is replaced without a question.
  ReplaceGame("New Game", !ended_ && history_->End() > 0, [](int32_t) { return gamenumber::Draw(SharedRandom()); });
}

void clBoardGame::NextGame() {
  if (!initialized_) return;
  // Unlike NewGame, this also asks in climb mode when no move has been made, since leaving such a
  // game is recorded as incomplete.
  ReplaceGame("Next Game", !ended_ && (history_->End() > 0 || Settings().climbMode), &gamenumber::Next);
}

void clBoardGame::PreviousGame() {
  if (!initialized_ || Settings().climbMode) return;
  ReplaceGame("Previous Game", !ended_ && history_->End() > 0, &gamenumber::Previous);
}

void clBoardGame::SelectGame() {
  if (!initialized_ || Settings().climbMode || !services_.selectGame) return;
  // The dialog edits a copy, so a cancelled choice or a number below 1 leaves the current game
  // untouched.
  int32_t number = Settings().gameNumber;
  if (!services_.selectGame(number) || number < 1) return;
  ReplaceGame("Select Game", !ended_ && history_->End() > 0, [number](int32_t) { return number; });
}

void clBoardGame::RestartGame() {
  if (!initialized_) return;
  clSettings& s = Settings();
  // Asks even when nothing has been played, but not after the game has ended. Restarting does not
  // go through Abandon, so no result is recorded.
  if (!ended_ && s.prompt &&
      !(services_.askYesNo && services_.askYesNo("Are you sure that you want to restart this game?", "Restart Game")))
    return;
  DeleteAutoSave();
  // StartDeal resets the timer, so the time is taken before it. In climb mode it is put back, and
  // a restart does not win the player any time.
  const int32_t elapsed = timer_->Elapsed();
  StartDeal();
  if (s.climbMode) timer_->SetElapsed(elapsed);
}

// Goes through NextGame with the prompt switched off, so the player is not asked to resign. With
// the history empty and the number at 0, Abandon records no result when the climb level is 0 as
// well. StartDeal then sets the real number.
void clBoardGame::RestartClimb() {
  clSettings& s = Settings();
  history_->Empty();
  s.gameNumber = 0;
  const bool prompt = s.prompt;
  s.prompt = false;
  NextGame();
  s.prompt = prompt;
}

// -------------------------------------------------------------- history

void clBoardGame::Undo() {
  if (!initialized_ || paused_) return;
  // The history steps back first and returns the record to be taken back, or null at the start of
  // the game.
  const clMove* m = history_->StepBack();
  if (!m) return;
  ClearTransient();
  Play(UndoSound(*m));
  // A record that cannot be reversed on its own is handled by replaying the deal. The position
  // already excludes it, so the replay stops just before it.
  if (!TakeBackRecord(*m)) Rebuild();
  PositionChanged();
  DrawBoard();
  UpdateMenus();
  CheckEnd();
}

void clBoardGame::RedoRecord(const clMove& move) {
  ApplyRecord(move);
  PositionChanged();
  DrawBoard();
}

void clBoardGame::Redo() {
  if (!initialized_ || paused_) return;
  const clMove* m = history_->StepForward();
  if (!m) return;
  ClearTransient();
  RedoRecord(*m);
  UpdateMenus();
  CheckEnd();
}

// Keeps a copy of the history, so later moves do not alter it. A new snapshot replaces the former
// one.
void clBoardGame::TakeSnapshot() {
  if (!initialized_) return;
  snapshot_ = std::make_unique<clMoveList>();
  snapshot_->CopyFrom(*history_);
  UpdateMenus();
}

void clBoardGame::BackToSnapshot() {
  if (!initialized_ || !snapshot_) return;
  ClearTransient();
  history_->CopyFrom(*snapshot_);
  // Rebuild clears the pause, so it is saved here and put back. The second drawing then shows the
  // board in the state the player left it. The snapshot itself is kept and can be used again.
  const bool paused = paused_;
  Rebuild();
  paused_ = paused;
  PositionChanged();
  DrawBoard();
  UpdateMenus();
  CheckEnd();
}

void clBoardGame::MultipleUndo() {
  if (!initialized_ || paused_ || !services_.multipleUndo || history_->Position() == 0) return;
  int count = 0;
  const clTile* tiles = Tiles(count);
  std::size_t target = 0;
  // The target is a position in the history and must lie before the current one. From position 8 a
  // target of 5 takes back three records.
  if (!services_.multipleUndo(*history_, tiles, count, target) || target >= history_->Position()) return;
  ClearTransient();
  bool rebuild = false;
  int sound = -1;
  while (history_->Position() > target) {
    const clMove* m = history_->StepBack();
    if (!m) break;
    // One sound is played for the whole command, that of the first record taken back.
    if (sound < 0) sound = UndoSound(*m);
    // Once a record needs the deal replayed, the rest comes with the replay.
    if (!rebuild && !TakeBackRecord(*m)) rebuild = true;
  }
  // Waits until the history has reached the target, so the deal is replayed once and not for each
  // record that needed it.
  if (rebuild) Rebuild();
  Play(sound >= 0 ? sound : gamesound::kReplace);
  PositionChanged();
  DrawBoard();
  UpdateMenus();
  CheckEnd();
}

// ------------------------------------------------------------- commands

void clBoardGame::Pause() {
  if (!initialized_) return;
  paused_ = !paused_;
  if (paused_) {
    timer_->Halt();
  } else if (!ended_) {
    // Leaving the pause must not start the clock of a game that is already over.
    timer_->Resume();
  }
  DrawBoard();
  UpdateMenus();
}

// The pages redraw the game themselves when the picture changes.
void clBoardGame::GameOptions() {
  // The options can be opened without a running game; only the menu update needs one.
  if (services_.gameOptions) services_.gameOptions();
  if (!initialized_) return;
  UpdateMenus();
}

void clBoardGame::AddToFavorites() {
  Settings().favorite = true;
  WriteGameValues();
}

void clBoardGame::ToggleGameSaving() {
  clSettings& s = Settings();
  // Climb games are saved whatever this setting says, so it cannot be switched there.
  if (s.climbMode) return;
  s.autoSave = !s.autoSave;
  UpdateMenus();
}

void clBoardGame::ChangePlayer(const std::string& player) {
  if (player.empty() || !initialized_) return;
  clSettings& s = Settings();
  // The old player's game, values and settings are written before SwitchPlayer, because the save
  // name and folder depend on the current player. Only then is the history cleared; the game is
  // not recorded as resigned.
  AutoSave();
  WriteGameValues();
  s.SavePlayer();
  s.SwitchPlayer(player);
  history_->Empty();
  snapshot_.reset();
  s.ReadGameValues(GameName());
  if (!PlayerChanged()) return;
  statistics_->Load(GameKey(), GameName(), true, s.playerName);
  GameDisplay().DrawBackground();
  BuildToolBar();
  StartPlaying();
  UpdateTitle();
  UpdateMenus();
}

// --------------------------------------------------------- end of a game

bool clBoardGame::NoMoves(const clNoMovesOffer& offer, const std::function<bool()>& stuck) {
  // Returns true when the player gives up and false when play goes on. Without a noMoves service
  // there is nobody to ask, so the game counts as resigned.
  timer_->Halt();
  Play(gamesound::kStuck);
  // While this is set, RestartGame does not ask for confirmation, since the player has just chosen
  // the restart.
  ended_ = true;
  inNoMoves_ = true;
  Interface().FlushInput();
  bool resigned = !services_.noMoves;
  while (!resigned) {
    const int32_t number = Settings().gameNumber;
    switch (services_.noMoves(offer)) {
      case clNoMovesChoice::kResign: resigned = true; break;
      case clNoMovesChoice::kUndo: Undo(); break;
      case clNoMovesChoice::kRestart: RestartGame(); break;
      case clNoMovesChoice::kShuffle: Shuffle(); break;
      case clNoMovesChoice::kDone: break;
    }
    // Still no move on the same deal (an undo at the start, a shuffle that
    // found none): the choice is offered again.
    if (resigned || !stuck() || number != Settings().gameNumber) break;
  }
  inNoMoves_ = false;
  if (resigned) return true;
  // A choice other than resigning brought the game back, so it is marked as running again and the
  // clock goes on.
  ended_ = false;
  timer_->Resume();
  return false;
}

void clBoardGame::FinishGame(int32_t kind, int32_t count, int32_t score, bool dialog) {
  clSettings& s = Settings();
  // The clock is stopped before the time is read, and the result is filled in before the history
  // is emptied. Outside climb mode the empty history also keeps a later Abandon from recording the
  // same game twice.
  timer_->Halt();
  ended_ = true;
  clResult result;
  result.gameNumber = s.gameNumber;
  result.guaranteed = DealMark();
  result.kind = kind;
  result.remaining = count;
  result.score = score;
  result.time = timer_->Elapsed();
  result.climb = s.climbMode ? 1 : 0;
  result.when = LocalTimeNow();
  statistics_->Record(result, s.climbMode);
  *lastResult_ = result;
  history_->Empty();
  DeleteAutoSave();
  ClearTransient();
  UpdateMenus();
  if (!dialog || !services_.showResult) return;
  Interface().FlushInput();
  clResultView view = MakeView();
  view.caption = ResultKindWord(kind);
  view.kind = kind;
  // The view is handed over only for results of kResultComplete and above; below that there is no
  // board to celebrate on.
  view.celebration = kind >= kResultComplete ? view_.get() : nullptr;
  RunChoice(services_.showResult(view));
}

int clBoardGame::StatisticsPage() const {
  const clSettings& s = Settings();
  // Climb mode decides first, so a marked deal played in the climb still opens the climb page.
  return s.climbMode ? kSetClimb : (DealMark() ? kSetGuaranteed : kSetRandom);
}

clResultView clBoardGame::MakeView() const {
  const clSettings& s = Settings();
  clResultView view;
  view.name = GameName();
  view.key = GameKey();
  view.page = StatisticsPage();
  view.statistics = statistics_.get();
  view.climb = s.climbMode;
  view.gameNumber = s.gameNumber;
  FillView(view);
  // The restart callback changes the game, which a const method can only allow through this cast.
  // It holds a plain pointer, so it must not be called after the game is gone.
  auto* self = const_cast<clBoardGame*>(this);
  view.restartClimb = [self] { self->RestartClimb(); };
  return view;
}

void clBoardGame::RunChoice(const clResultChoice& choice) {
  clSettings& s = Settings();
  if (choice.exit) {
    // Moves on to the following number before closing, so the finished deal is not the one left in
    // the settings.
    s.gameNumber = gamenumber::Next(s.gameNumber);
    Interface().MainWindow().Post(msg::kClose);
    return;
  }
  if (choice.play) {
    const int32_t n = choice.number;
    // NextGame adds one step, so the number is set to the one before: choosing 500 stores 499. For
    // 1 the step starts from kLast, and the max keeps anything lower from becoming negative.
    s.gameNumber = n == 1 ? gamenumber::kLast : std::max(n - 1, 0);
    NextGame();
    return;
  }
  switch (choice.command) {
    case cmd::kNew: NewGame(); break;
    case cmd::kNext: NextGame(); break;
    case cmd::kPrevious: PreviousGame(); break;
    case cmd::kRestart: RestartGame(); break;
    default: break;
  }
}

void clBoardGame::ShowStatistics() {
  if (!initialized_ || !services_.showStatistics) return;
  services_.showStatistics(MakeView());
}

// ------------------------------------------------------------- saving

std::string clBoardGame::AutoSaveName() const {
  // The two modes have different endings, so a climb game and an ordinary game of the same type
  // can be saved side by side.
  return PlayerFileName(GameKey(), Settings().climbMode ? ".tslnc" : ".tsln");
}

clGameFile clBoardGame::SavedFile() const {
  const clSettings& s = Settings();
  clGameFile file;
  // The name is cut to the size of its field in the file. LoadFrom cuts the game's name the same
  // way before comparing, or a long name would never match its own save.
  file.name = kest::Truncate(GameName(), gamefile::kNameSize);
  file.gameNumber = s.gameNumber;
  file.mark = DealMark();
  file.elapsed = timer_ ? timer_->Elapsed() : 0;
  if (history_) file.history.CopyFrom(*history_);
  if (snapshot_) {
    file.hasSnapshot = true;
    file.snapshot.CopyFrom(*snapshot_);
  }
  return file;
}

bool clBoardGame::Save(const std::string& path) {
  if (!initialized_) return false;
  const std::vector<uint8_t> bytes = gamefile::Serialize(SavedFile(), Codec());
  // LoadFrom reads no more than this size, so a larger file is refused here before anything on
  // disk is touched.
  if (bytes.size() > gamefile::kMaxFileSize) return false;
  clDataFile file;
  if (!file.Create(path, Settings().playerName)) return false;
  // The previous save is replaced only once the new one is whole on disk.
  if (!file.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

// A file that cannot be a game of this deal leaves a fresh deal with an
// empty history.
void clBoardGame::Refuse(int32_t number, uint8_t mark) {
  clSettings& s = Settings();
  // A number below 1 means the file gave none that can be used, and the current number and mark
  // stay. LoadFrom passes 0 for a file it could not parse.
  if (number >= 1) {
    s.gameNumber = number;
    SetDealMark(mark);
  }
  history_->Empty();
  snapshot_.reset();
  Resume();
  // Comes after Resume, which lets the clock run on from the time of the game before.
  timer_->Reset();
}

clBoardGame::clLoad clBoardGame::LoadFrom(const std::string& path, bool maySwitch) {
  clSettings& s = Settings();
  clDataFile file;
  if (!file.Open(path, s.playerName)) return clLoad::kUnreadable;
  const std::unique_ptr<clMemory> block = file.ReadAll(static_cast<int64_t>(gamefile::kMaxFileSize));
  file.Close();
  if (!block) return clLoad::kUnreadable;
  // ReadAll adds a terminating zero byte.
  const std::size_t size = static_cast<std::size_t>(block->Size()) - 1;
  clGameFile game;
  const bool parsed = gamefile::Parse(block->Data(), size, Codec(), game);
  // The name is compared before the parse result is looked at, because another game's records may
  // not parse with this game's codec. Such a file should still be passed on to its own game and
  // not be reported as damaged.
  if (!game.name.empty() && !kest::EqualsNoCase(game.name, kest::Truncate(GameName(), gamefile::kNameSize))) {
    if (!maySwitch) return clLoad::kRefused;
    // Another game type's file: that game type opens it.
    Interface().RequestGame(game.name, path);
    Interface().MainWindow().Post(MSG_SWITCH_GAME);
    return clLoad::kSwitched;
  }
  if (!parsed || game.name.empty()) {
    Refuse(0, DealMark());
    return clLoad::kRefused;
  }
  s.gameNumber = game.gameNumber;
  SetDealMark(game.mark);
  // Every record must be a legal move where it stands, the redo region and
  // the snapshot included: Redo and Back to Snapshot trust them.
  ClearTransient();
  // The replay needs the number and mark set just above, since DealPosition starts from them. It
  // runs to the end of the list, not only to the saved position.
  bool legal = ReplayHistory(game.history, game.history.End());
  std::unique_ptr<clMoveList> snapshot;
  if (legal && game.hasSnapshot) {
    snapshot = std::make_unique<clMoveList>();
    snapshot->CopyFrom(game.snapshot);
    legal = ReplayHistory(*snapshot, snapshot->End());
  }
  if (!legal) {
    Refuse(game.gameNumber, game.mark);
    return clLoad::kRefused;
  }
  // The live history is replaced only after both lists have passed. The checks left the board at
  // the end of one of them, so Resume replays it to the saved position.
  history_->CopyFrom(game.history);
  snapshot_ = std::move(snapshot);
  Resume();
  timer_->SetElapsed(game.elapsed);
  return clLoad::kLoaded;
}

// A file that belongs to another game gives false without a message, because the switch is already
// on its way.
bool clBoardGame::Load(const std::string& path) {
  if (!initialized_ || path.empty()) return false;
  const clLoad load = LoadFrom(path, true);
  if (load == clLoad::kUnreadable) {
    Tell(kest::Format("The file \"%s\" could not be read.", path.c_str()));
  } else if (load == clLoad::kRefused) {
    Tell(kest::Format("The file \"%s\" is damaged or is not a saved game of %s; game %d starts from the beginning.",
                      path.c_str(), GameName().c_str(), Settings().gameNumber));
  }
  return load == clLoad::kLoaded;
}

void clBoardGame::Tell(const std::string& message) const {
  if (services_.tell) services_.tell(message);
}

bool clBoardGame::ResumeAutoSave() {
  const std::string name = AutoSaveName();
  // No saved game is the normal case at a first start and passes without a message. Only a file
  // that exists and fails is reported.
  if (!kest::FileExists(kest::DataFilePath(name, Settings().playerName))) return false;
  const clLoad load = LoadFrom(name, false);
  if (load == clLoad::kLoaded) return true;
  Tell(kest::Format("The game of %s saved when you last left it could not be resumed: the file is damaged or "
                    "unreadable.",
                    GameName().c_str()));
  return false;
}

void clBoardGame::AutoSave() {
  if (!initialized_ || !history_) return;
  const clSettings& s = Settings();
  // A finished game has nothing left to resume.
  if (ended_ && history_->End() == 0) return;
  // A climb game is saved even before its first move. Otherwise the setting must be on and the
  // history must hold a record, undone ones included.
  if (!s.climbMode && !(s.autoSave && history_->End() > 0)) return;
  if (!Save(AutoSaveName()))
    Tell(kest::Format("Your game of %s could not be saved, so it cannot be resumed later. Is the disk full?",
                      GameName().c_str()));
}

void clBoardGame::DeleteAutoSave() { clDataFile::Delete(AutoSaveName(), Settings().playerName); }

void clBoardGame::OpenGame() {
  if (!initialized_ || Settings().climbMode || !services_.chooseFile) return;
  const std::string path = services_.chooseFile(false);
  if (!path.empty()) Load(path);
}

void clBoardGame::SaveGame() {
  if (!initialized_ || !services_.chooseFile) return;
  const std::string path = services_.chooseFile(true);
  if (path.empty()) return;
  // The path is resolved to the player's data folder before the test, so the question is about the
  // file that would really be replaced. Without an askYesNo service nothing is overwritten.
  if (kest::FileExists(kest::DataFilePath(path, Settings().playerName)) &&
      !(services_.askYesNo && services_.askYesNo("Do you want to overwrite the existing file?", "Save Game")))
    return;
  if (!Save(path)) Tell(kest::Format("The game could not be saved to \"%s\"; any file there is unchanged.", path.c_str()));
}

void clBoardGame::OpenFile(const std::string& path) {
  if (!path.empty()) Load(path);
}
