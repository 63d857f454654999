#pragma once
// What every game type and the layout editor share, written once: the move
// history with undo, redo, one snapshot and Multiple Undo; the game-number
// commands (New, Next, Previous, Select, Restart) with their prompts; pause
// and the clock; menus, tool bar and status fields built from tables;
// results, statistics and climb mode; the automatic save, Open and Save in
// the shared saved-game frame.
//
// Why a class between clGame and the family bases rather than an object
// each game owns: the shared commands are clGame operations themselves
// (Undo, NextGame, Pause ...), so a base that implements them leaves each
// family only its hooks, in one place, with no forwarding code per family.
//
// A family supplies the hooks below: what its game is called, how a number
// is dealt, how one history record is carried out and taken back, how the
// board is drawn, when a game is over, and how a record is saved. The rules
// behind those hooks live in the family's rules library (no widgets); the
// family's game class is the screen that joins them to this layer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/gamefile.h"
#include "game/move.h"
#include "game/services.h"

class clBoardView;
class clMenu;
class clStatistics;
class clTimer;
struct clResult;

// A tool bar button: image, command and label; command 0 is a separator.
struct clToolButton {
  int image = 0;
  int command = 0;
  const char* label = nullptr;
};

// The sound slots of the program's sound effects that every game plays.
namespace gamesound {
constexpr int kError = 0;
constexpr int kShuffle = 1;
constexpr int kTile = 2;
constexpr int kBlock = 3;
constexpr int kSelect = 4;
constexpr int kRemove = 5;
constexpr int kReplace = 6;
constexpr int kVictory = 7;
constexpr int kComplete = 8;
constexpr int kLoss = 9;
constexpr int kStuck = 10;
}  // namespace gamesound

class clBoardGame : public clGame {
 public:
  static constexpr const char* kVersion = "2.80";

  explicit clBoardGame(clGameServices services);
  ~clBoardGame() override;

  // ---- clGame operations every game type shares
  bool Initialize() override;
  void Terminate() override;
  void NewGame() override;
  void SelectGame() override;
  void NextGame() override;
  void PreviousGame() override;
  void RestartGame() override;
  void OpenGame() override;
  void SaveGame() override;
  void Undo() override;
  void Redo() override;
  void TakeSnapshot() override;
  void BackToSnapshot() override;
  void MultipleUndo() override;
  void ShowRules() override;
  void Pause() override;
  bool IsPaused() override { return paused_; }
  void GameOptions() override;
  void ShowStatistics() override;
  void AddToFavorites() override;
  void ToggleGameSaving() override;
  void UpdateLayout() override;
  void Notify(clNotification& notification) override;
  void ChangePlayer(const std::string& player) override;
  void OpenFile(const std::string& path) override;
  void UpdateTitle() override;

  // ---- saved games
  // False when the file cannot be read, is damaged, or belongs to another
  // game type (then a switch to that type is requested).
  bool Load(const std::string& path);
  bool Save(const std::string& path);
  clGameFile SavedFile() const;
  // "%s.tsln" of the game's key, "%s.tslnc" in climb mode.
  std::string AutoSaveName() const;

  // ---- what tests, dialogs and tool tips look at
  clGameServices& Services() { return services_; }
  const clMoveList& History() const { return *history_; }
  bool HasSnapshot() const { return snapshot_ != nullptr; }
  bool Ended() const { return ended_; }
  bool Started() const { return initialized_; }
  clTimer& Timer() { return *timer_; }
  clStatistics& Statistics() { return *statistics_; }
  clBoardView& View() { return *view_; }
  // The last result recorded by this game.
  const clResult& LastResult() const { return *lastResult_; }

 protected:
  // ---- what the family is
  // Registry key, saved-game header name and title.
  virtual std::string GameName() const = 0;
  // Statistics log and automatic save stem.
  virtual std::string GameKey() const = 0;
  virtual int HelpTopic() const = 0;
  virtual int MenuId() const = 0;
  // Commands the family takes out of its menu after loading it (a command
  // may still reach the game through its key).
  virtual std::vector<int> RemovedMenuItems() const { return {}; }
  // The tile set kind: matching (true) or solitaire tiles.
  virtual bool UsesMatchingTiles() const = 0;
  virtual const clMoveCodec& Codec() const = 0;
  // Samples sizing the status fields after "Game #...".
  virtual std::vector<std::string> StatusSamples() const { return {" score: 000"}; }
  // The game's tool bar, left to right.
  virtual std::vector<clToolButton> ToolButtons() const;
  // The tool tip of a tool bar command; nullptr for none.
  virtual const char* ToolTip(int command) const;
  // The statistics set the statistics dialog opens on.
  virtual int StatisticsPage() const;
  // Layout names, hashes and the celebration of the result dialogs.
  virtual void FillView(clResultView& /*view*/) const {}

  // ---- the family's life
  // After the shared objects exist and before the first deal; false fails
  // Initialize (the family frees what it made in TearDown).
  virtual bool SetUp() { return true; }
  virtual void TearDown() {}
  // After a player change, before the new player's game starts.
  virtual bool PlayerChanged() { return true; }

  // ---- deals and moves
  // The mark of a deal of a new number (the guaranteed or winnable byte).
  virtual void NewDealMark() {}
  virtual uint8_t DealMark() const { return 0; }
  virtual void SetDealMark(uint8_t /*mark*/) {}
  // Deals the current game number afresh: no move applied, nothing drawn.
  virtual void DealPosition() = 0;
  // Carries one history record out at once, checking that it is legal
  // where it stands; false leaves the position undefined (the caller deals
  // again).
  virtual bool ApplyRecord(const clMove& move) = 0;
  // Takes one record back at once; false: only a new deal and a replay can
  // (the layer then rebuilds the position).
  virtual bool TakeBackRecord(const clMove& /*move*/) { return false; }
  // A fresh deal with the first `upTo` records of `list` applied; false at
  // the first record that is not a legal move. By default DealPosition
  // and ApplyRecord one record at a time; a family whose rules replay a
  // history themselves replaces it.
  virtual bool ReplayHistory(const clMoveList& list, std::size_t upTo);
  // Carries a record out again for Redo, with its sound and drawing.
  virtual void RedoRecord(const clMove& move);
  // The sound of taking one record back; -1 for none.
  virtual int UndoSound(const clMove& /*move*/) const { return -1; }
  // The board's tiles, for the Multiple Undo strip.
  virtual const clTile* Tiles(int& count) const {
    count = 0;
    return nullptr;
  }

  // ---- the screen
  // The whole board, hidden while paused.
  virtual void DrawBoard() = 0;
  // After the position changed without a move of the player (undo, a
  // rebuild, a start): the family's counts, shades and side windows.
  virtual void PositionChanged() {}
  // Selections and hints are dropped (before any change of position).
  virtual void ClearTransient() {}
  // Menu states of the family's own commands.
  virtual void UpdateGameMenus(clMenu& /*menu*/) {}
  // Decides whether the game is over: victory, loss, no moves.
  virtual void CheckEnd() {}
  // The count and the score a resignation records.
  virtual void ResignCounts(int32_t& count, int32_t& score) const;

  // ---- what the layer gives the families
  void Play(int sound) const;
  // A message for the player (a failed save, a damaged file).
  void Tell(const std::string& message) const;
  void UpdateMenus();
  // Deals the current number as a new game (a climb takes its number).
  void StartDeal();
  // A new deal of the current number with the history replayed up to its
  // position; false at the first record that is not a legal move.
  bool Rebuild();
  // Rebuild, then play on with the clock running.
  void Resume();
  // Records a result, empties the history and shows the result dialog.
  void FinishGame(int32_t kind, int32_t count, int32_t score, bool dialog);
  // The "No Moves" dialog until a way out helps or the player resigns
  // (true: the family then records the end); `stuck` tells whether the
  // position still has no move.
  bool NoMoves(const clNoMovesOffer& offer, const std::function<bool()>& stuck);
  clMoveList& Moves() { return *history_; }
  clMenu* Menu() { return menu_.get(); }
  void BuildToolBar();
  void AddStatusFields();
  // The Tile Set menu filled, the game's kind of tile set loaded and checked.
  void SetUpTileSets();
  int32_t RecordsApplied(bool pairs) const;

  bool paused_ = false;
  bool ended_ = false;
  bool inNoMoves_ = false;

 private:
  bool CreateShared();
  void FreeShared();
  void RemoveToolBar();
  void FillTileSetMenu();
  void InitMenu();
  void StartPlaying();
  void StartClimb() { StartDeal(); }
  void Abandon();
  bool ConfirmResign(const char* caption, bool ask);
  void ReplaceGame(const char* caption, bool ask, const std::function<int32_t(int32_t)>& next);
  void RestartClimb();
  clResultView MakeView() const;
  void RunChoice(const clResultChoice& choice);
  void ShowNumber();

  // ---- saving
  void AutoSave();
  void DeleteAutoSave();
  bool ResumeAutoSave();
  enum class clLoad { kLoaded, kUnreadable, kSwitched, kRefused };
  clLoad LoadFrom(const std::string& path, bool maySwitch);
  void Refuse(int32_t number, uint8_t mark);
  void WriteGameValues();

  clGameServices services_;
  std::unique_ptr<clStatistics> statistics_;
  std::unique_ptr<clTimer> timer_;
  std::unique_ptr<clMoveList> history_;
  std::unique_ptr<clMoveList> snapshot_;
  std::unique_ptr<clBoardView> view_;
  std::unique_ptr<clMenu> menu_;
  std::unique_ptr<clResult> lastResult_;
  bool initialized_ = false;
  bool labelsShown_ = false;
  bool climbBar_ = false;
  bool relayingOut_ = false;
  int toolButtons_ = 0;
  std::size_t statusFields_ = 0;
};
