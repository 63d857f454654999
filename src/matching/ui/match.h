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

#include "game/boardgame.h"
#include "game/move.h"
#include "game/pairselection.h"
#include "matching/layout.h"

class clDiscards;
class clSolveJob;
class QObject;
class QProgressDialog;
struct clSavedGame;
struct clSolveOutcome;

// The sound slots the game plays.
namespace matchsound {
constexpr int kError = gamesound::kError;
constexpr int kShuffle = gamesound::kShuffle;
constexpr int kSelect = gamesound::kSelect;
constexpr int kRemove = gamesound::kRemove;
constexpr int kReplace = gamesound::kReplace;
constexpr int kVictory = gamesound::kVictory;
constexpr int kComplete = gamesound::kComplete;
constexpr int kLoss = gamesound::kLoss;
constexpr int kStuck = gamesound::kStuck;
}  // namespace matchsound

// The matching game's services are those of every game.
using clMatchServices = clGameServices;

class clMatch : public clBoardGame {
 public:
  static constexpr int kFaces = 42;
  static constexpr int kHelpTopic = 1001;
  // Game number, tiles, matches, and the timer's two.
  static constexpr int kStatusFields = 5;

  clMatch();
  explicit clMatch(clGameServices services);
  ~clMatch() override;

  void FindMatch() override;
  void Accept() override;
  void Shuffle() override;
  void ShowDiscards() override;
  void ToggleWinnable() override;
  void LeftButtonDown(int x, int y) override;
  void RightButtonDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void DoubleClick(int x, int y) override { LeftButtonDown(x, y); }
  void UpdateLayout() override;
  void Refresh() override;

  // The saved game as the matching file format sees it.
  clSavedGame SavedState() const;

  // "Can I Still Win?": the answer comes later, in the status bar and a
  // message; the board waits behind a progress window meanwhile.
  void CanIStillWin() override;
  bool SolveRunning() const;
  // Demo: the solver's winning sequence played on the board, a pair at a
  // time with the move animation, until the board is clear (the game then
  // ends unrecorded) or a key or click stops it (back to where it began).
  void Demo() override;
  bool DemoRunning() const { return demo_ != nullptr; }
  struct clDemo;  // its state while it plays
  // Smart hint: with the option on, hints offer only pairs that keep the
  // game winnable when the solver answers within a short time.
  void ToggleSmartHint() override;
  static std::string WinAnswerText(const clSolveOutcome& outcome);

  // Keyboard play: the arrows move a focus among the free tiles, Space or
  // Enter chooses the focused tile as a click would, Escape drops the
  // selection. True when the key was used (else it keeps its accelerator).
  bool KeyPress(int key);
  bool WantsKey(int key) const;
  int Focus() const { return focus_; }

  // ---- what tests and the tool tips look at
  clLayout& Board() { return *board_; }
  int First() const { return selection_.First(); }
  int Second() const { return selection_.Second(); }
  const std::array<int32_t, kFaces>& RemovedCount() const { return removedCount_; }
  bool DiscardsOpen() const { return discards_ != nullptr; }
  clDiscards* Discards() { return discards_.get(); }
  // The centre of a tile's face in game coordinates (where a click hits it).
  bool TilePoint(int id, int& x, int& y) const;

 protected:
  // ---- the shared layer's hooks
  std::string GameName() const override;
  std::string GameKey() const override;
  int HelpTopic() const override { return kHelpTopic; }
  int MenuId() const override { return 112; }
  bool UsesMatchingTiles() const override { return true; }
  const clMoveCodec& Codec() const override { return codec_; }
  std::vector<std::string> StatusSamples() const override { return {" tiles: 000", " matches: 00"}; }
  int StatisticsPage() const override;
  void FillView(clResultView& view) const override;
  bool SetUp() override;
  void TearDown() override;
  bool PlayerChanged() override;
  void NewDealMark() override;
  uint8_t DealMark() const override;
  void SetDealMark(uint8_t mark) override;
  void DealPosition() override;
  bool ApplyRecord(const clMove& move) override;
  bool TakeBackRecord(const clMove& move) override;
  void RedoRecord(const clMove& move) override;
  int UndoSound(const clMove& move) const override;
  const clTile* Tiles(int& count) const override;
  void DrawBoard() override;
  void PositionChanged() override;
  void ClearTransient() override;
  void UpdateGameMenus(clMenu& menu) override;
  void CheckEnd() override;
  void ResignCounts(int32_t& count, int32_t& score) const override;

 private:
  bool LoadLayout();
  void SetUpDisplay();
  void ShuffleUntilPair();

  // ---- the board
  int TileAtPoint(int x, int y) const;
  void InstallKeys();
  void ChooseTile(int id);
  void MoveFocus(int dx, int dy);
  void SetFocusTile(int id);
  void Select(int id);
  void Deselect(int id);
  void ClearSelections();
  void RemovePair(int a, int b);
  void TakePair(int a, int b);
  void PutBackPair(int a, int b);
  // Shades by level and the blocked and free colours; true when any tile
  // in play looks different now.
  bool ComputeShades();
  void ApplyShades(bool forceRedraw);
  void DrawAll();
  void DrawAllHidden();
  void DrawTileNow(int id);
  void EraseAndRepair(const clTile& tile);
  void UpdateDiscards();
  void ShowStatus();

  // ---- the solver
  std::vector<std::unique_ptr<clLayout>> EarlierBoards() const;
  std::vector<clTilePair> SmartHints(std::vector<clTilePair> list) const;
  void StartDemo(std::vector<clTilePair> pairs);
  void DemoStep();
  void StopDemo();
  void EndDemo();
  void OpenSolveProgress(const char* title = "Can I Still Win?");
  void CloseSolveProgress();

  // ---- the end of a game
  void Won();
  void Lost();
  void Resign();
  bool Stuck() const;

  clPairCodec codec_;
  std::unique_ptr<clLayout> board_;
  clPairSelection selection_;
  // The tile the hints shown are partners for, or -1 for hints among all
  // free pairs.
  int hintFor_ = -1;
  int hover_ = -1;
  std::unique_ptr<clDiscards> discards_;
  std::array<int32_t, kFaces> removedCount_{};
  bool rightOnTile_ = false;
  bool set_ = false;
  // The deal generator's state after this game's last deal or shuffle.
  int32_t dealState_ = 0;
  QProgressDialog* progress_ = nullptr;
  int focus_ = -1;
  double focusX_ = 0, focusY_ = 0;  // where the focus was, for after its tile went
  std::unique_ptr<QObject> keyFilter_;
  std::unique_ptr<clDemo> demo_;
  // Last, so that it is destroyed first: its search ends before the board goes.
  std::unique_ptr<clSolveJob> solveJob_;
};

// A new matching game for the current layout name (Settings().layoutName),
// not yet initialised: what the game list constructs.
clGame* CreateMatchGame();
