#pragma once
// The classic matching game: a layout dealt face up, free tiles of one match
// class removed in pairs until the board is empty or no pair is left. A game
// is its deal (layout, game number, winnable or not) plus its history of
// removed pairs and shuffles; undo, snapshots and saved games replay that
// history on a fresh deal.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/move.h"
#include "matching/layout.h"

class clBoardView;
class clTimer;
class clStatistics;
class clMenu;
class clDiscards;
struct clSavedGame;
struct clResult;

// The sound slots the game plays.
namespace matchsound {
constexpr int kError = 0;
constexpr int kShuffle = 1;
constexpr int kSelect = 4;
constexpr int kRemove = 5;
constexpr int kReplace = 6;
constexpr int kVictory = 7;
constexpr int kComplete = 8;
constexpr int kLoss = 9;
constexpr int kStuck = 10;
}  // namespace matchsound

// How the "No Moves" dialog was left. kDone: the dialog ran the chosen
// operation on the game itself; the others ask the game to run it.
enum class clNoMovesChoice { kResign, kDone, kUndo, kRestart, kShuffle };

// How a results dialog was left: a game command to run next, and whether
// the player left for the game list.
struct clResultChoice {
  int command = 0;          // 0, or cmd::kNew, kNext, kPrevious, kRestart
  bool play = false;        // "Play": deal `number`
  int32_t number = 0;
  bool exit = false;
};

// What a results or statistics dialog shows.
struct clResultView {
  std::string caption;  // the result word; empty for the statistics dialog
  std::string name;     // the layout name
  uint32_t hash = 0;    // FileHash of the layout file
  bool customLayout = false;
  int page = 0;  // statistics set shown first
  clStatistics* statistics = nullptr;
  int32_t kind = 0;  // the result kind (results dialogs)
  bool climb = false;
  int32_t gameNumber = 0;
  clBoardView* celebration = nullptr;  // where a victory scatters tiles
  // Clearing the climb page restarts a climb that is running.
  std::function<void()> restartClimb;
};

// The dialogs, file choosers and sounds of the game; replaceable so tests
// can answer them.
struct clMatchServices {
  std::function<void(int sound)> play;
  std::function<bool(const std::string& message, const std::string& caption)> askYesNo;
  std::function<bool(int32_t& number)> selectGame;
  std::function<clNoMovesChoice(bool climb)> noMoves;
  // The position of the history to undo back to.
  std::function<bool(const clMoveList& history, const clLayout& board, std::size_t& position)> multipleUndo;
  std::function<clResultChoice(const clResultView& view)> showResult;
  std::function<void(const clResultView& view)> showStatistics;
  // A file to open or to save to; empty when cancelled.
  std::function<std::string(bool save)> chooseFile;
  std::function<void()> gameOptions;
};

// The program's own dialogs and sounds.
clMatchServices DefaultMatchServices();
class clAudio;
// The program's sound effects, which the default services play (none: silent).
void SetMatchAudio(clAudio* audio);
// The options sheet with the tile matching and layout pages (Game Options).
void SetMatchOptionsHandler(std::function<void()> handler);

class clMatch : public clGame {
 public:
  static constexpr int kFaces = 42;
  static constexpr const char* kVersion = "2.80";
  static constexpr int kHelpTopic = 1001;
  // Game number, tiles, matches, and the timer's two.
  static constexpr int kStatusFields = 5;

  clMatch();
  explicit clMatch(clMatchServices services);
  ~clMatch() override;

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
  void FindMatch() override;
  void Accept() override;
  void Shuffle() override;
  void Pause() override;
  bool IsPaused() override { return paused_; }
  void GameOptions() override;
  void ShowStatistics() override;
  void ShowDiscards() override;
  void AddToFavorites() override;
  void ToggleWinnable() override;
  void ToggleGameSaving() override;
  void LeftButtonDown(int x, int y) override;
  void RightButtonDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void DoubleClick(int x, int y) override { LeftButtonDown(x, y); }
  void UpdateLayout() override;
  void Notify(clNotification& notification) override;
  void ChangePlayer(const std::string& player) override;
  void Refresh() override;
  void OpenFile(const std::string& path) override;
  void UpdateTitle() override;

  // ---- saved games
  // False when the file cannot be read, is damaged, or belongs to another
  // game type (then a switch to that type is requested).
  bool Load(const std::string& path);
  bool Save(const std::string& path);
  clSavedGame SavedState() const;
  // "%s.tsln" of the layout name, "%s.tslnc" in climb mode.
  std::string AutoSaveName() const;

  // ---- what tests and the tool tips look at
  clMatchServices& Services() { return services_; }
  clLayout& Board() { return *board_; }
  const clMoveList& History() const { return *history_; }
  bool HasSnapshot() const { return snapshot_ != nullptr; }
  int First() const { return first_; }
  int Second() const { return second_; }
  bool Ended() const { return ended_; }
  clTimer& Timer() { return *timer_; }
  clStatistics& Statistics() { return *statistics_; }
  clBoardView& View() { return *view_; }
  const std::array<int32_t, kFaces>& RemovedCount() const { return removedCount_; }
  bool DiscardsOpen() const { return discards_ != nullptr; }
  clDiscards* Discards() { return discards_.get(); }
  // The centre of a tile's face in game coordinates (where a click hits it).
  bool TilePoint(int id, int& x, int& y) const;
  // The last result recorded by this game.
  const clResult& LastResult() const { return *lastResult_; }

 private:
  struct clHint {
    std::vector<clTilePair> pairs;
    std::size_t cursor = 0;
  };

  void InitMenu();
  void AddStatusFields();
  void BuildToolBar();
  void RemoveToolBar();
  void FillTileSetMenu();
  void UpdateMenus();
  bool LoadLayout();
  void StartPlaying();

  // ---- deals and positions
  void DealCurrentNumber();
  void Deal();
  // Applies the first upTo records of the history to a fresh deal; false
  // at the first record that is not a legal move.
  bool Replay(const clMoveList& list, std::size_t upTo);
  bool RebuildPosition();
  void ShuffleUntilPair();
  void Resume();
  void StartClimb();
  void Abandon();
  bool ConfirmResign(const char* caption, bool ask);
  void ReplaceGame(const char* caption, bool ask, const std::function<int32_t(int32_t)>& next);

  // ---- the board
  int TileAtPoint(int x, int y) const;
  void Select(int id);
  void Deselect(int id);
  void ClearSelections();
  void RemovePair(int a, int b);
  void TakePair(int a, int b);
  void PutBackPair(int a, int b);
  bool UndoOne();
  void ApplyShades(bool forceRedraw);
  void DrawAll();
  void DrawAllHidden();
  void RedrawAll();
  void DrawTileNow(int id);
  void EraseAndRepair(const clTile& tile);
  void UpdateDiscards();
  void ShowStatus();

  // ---- the end of a game
  void CheckEnd();
  void Won();
  void Lost();
  void Resign();
  void NoMoves();
  bool Stuck() const;
  void FinishGame(int32_t kind, int32_t remaining, int32_t score, bool dialog);
  int32_t PairsApplied() const;
  int32_t ShufflesApplied() const;
  clResultView MakeView() const;
  void RunChoice(const clResultChoice& choice);
  void RestartClimb();

  // ---- saving
  void AutoSave();
  void DeleteAutoSave();
  bool ResumeAutoSave();
  enum class clLoad { kLoaded, kUnreadable, kSwitched, kRefused };
  clLoad LoadFrom(const std::string& path, bool maySwitch);
  void Refuse(int32_t number, bool guaranteed);
  void ReadGameValues();
  void WriteGameValues();

  void Play(int sound) const;

  clMatchServices services_;
  std::unique_ptr<clStatistics> statistics_;
  std::unique_ptr<clTimer> timer_;
  std::unique_ptr<clLayout> board_;
  std::unique_ptr<clMoveList> history_;
  std::unique_ptr<clBoardView> view_;
  int first_ = -1, second_ = -1, hover_ = -1;
  std::unique_ptr<clMoveList> snapshot_;
  std::unique_ptr<clHint> hints_;
  std::unique_ptr<clDiscards> discards_;
  std::array<int32_t, kFaces> removedCount_{};
  bool paused_ = false;
  bool ended_ = false;
  bool labelsShown_ = false;
  bool climbBar_ = false;
  int toolButtons_ = 0;
  bool relayingOut_ = false;
  bool rightOnTile_ = false;
  bool initialized_ = false;
  bool inNoMoves_ = false;
  // The deal generator's state after this game's last deal or shuffle.
  int32_t dealState_ = 0;
  std::unique_ptr<clMenu> menu_;
  std::unique_ptr<clResult> lastResult_;
};

// A new matching game for the current layout name (Settings().layoutName),
// not yet initialised: what the game list constructs.
clGame* CreateMatchGame();
