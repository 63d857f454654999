#pragma once
// A tile solitaire game on the screen: the shared game layer (history,
// game numbers, saving, results) joined to one family's rules object
// (clSolitaireRules). The rules say what a click or a drag means in tile
// units; this class turns pixels into tile units, draws the board and the
// drag image, animates moves and runs hints and automatic play.
#include <memory>
#include <string>
#include <vector>

#include "game/boardgame.h"
#include "solitaire/solitairecodec.h"
#include "solitaire/solitairerules.h"

struct clGameInfo;

class clSolitaire : public clBoardGame {
 public:
  // The menu of every solitaire game.
  static constexpr int kMenu = 113;

  clSolitaire(std::unique_ptr<clSolitaireRules> rules, clGameServices services);
  ~clSolitaire() override;

  void FindMatch() override;
  void AutoMove() override;
  void Accept() override;
  void ToggleAutoPlay() override;
  void LeftButtonDown(int x, int y) override;
  void LeftButtonUp(int x, int y) override;
  void RightButtonDown(int x, int y) override;
  void MouseMove(int x, int y) override;
  void DoubleClick(int x, int y) override;
  void AnimationStep() override;
  void Refresh() override;

  // ---- what tests look at
  clSolitaireRules& Rules() { return *rules_; }
  // The centre of a tile's face in game coordinates.
  bool TilePoint(int id, int& x, int& y) const;
  // A board position (tile units, level 0) in game coordinates.
  void BoardPoint(double x, double y, int& gx, int& gy) const;
  // Makes a move as a player would (legal moves only): recorded, played,
  // then automatic play unless `holdAutoPlay` (the Ctrl key).
  bool MakeMove(const clMove& move, bool holdAutoPlay = false);

 protected:
  std::string GameName() const override;
  std::string GameKey() const override;
  int HelpTopic() const override;
  int MenuId() const override { return kMenu; }
  std::vector<int> RemovedMenuItems() const override { return rules_->RemovedMenuItems(); }
  bool UsesMatchingTiles() const override { return false; }
  const clMoveCodec& Codec() const override { return codec_; }
  std::vector<std::string> StatusSamples() const override;
  std::vector<clToolButton> ToolButtons() const override;
  const char* ToolTip(int command) const override;
  bool SetUp() override;
  bool PlayerChanged() override;
  void DealPosition() override;
  bool ApplyRecord(const clMove& move) override;
  bool TakeBackRecord(const clMove& move) override;
  void RedoRecord(const clMove& move) override;
  int UndoSound(const clMove& move) const override;
  void DrawBoard() override;
  void PositionChanged() override;
  void ClearTransient() override;
  void UpdateGameMenus(clMenu& menu) override;
  void CheckEnd() override;
  void ResignCounts(int32_t& count, int32_t& score) const override;

 private:
  clBoardPoint ToBoard(int x, int y) const;
  clHitMetrics Metrics() const;
  void PlayMove(const clMove& move);
  void AfterMove(bool holdAutoPlay);
  void StockClick();
  void CancelDrag();
  void DrawTiles(bool skipDragged);
  bool IsDragged(int32_t id) const;
  void ShowStatus();

  std::unique_ptr<clSolitaireRules> rules_;
  clSolitaireCodec codec_;
  clPickUp drag_;
  bool dragStarted_ = false;
  bool autoMoving_ = false;
  bool redoing_ = false;
  bool finishing_ = false;
};

// A new, uninitialised solitaire game of a table row; nullptr when the
// row's rules are not built.
clGame* CreateSolitaireGame(const clGameInfo& info);
