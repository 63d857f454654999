#pragma once
// A tile puzzle on the screen: the shared game layer joined to one puzzle's
// rules object (clPuzzleRules). Puzzles end in a win ("Complete" when the
// rules count help) or in a loss offered through the "No Moves" dialog; a
// deal carries the winnable mark. The families' screens add their clicks.
#include <memory>
#include <string>
#include <vector>

#include "game/boardgame.h"
#include "puzzle/puzzlecodec.h"
#include "puzzle/puzzlerules.h"

struct clGameInfo;

class clPuzzle : public clBoardGame {
 public:
  clPuzzle(std::unique_ptr<clPuzzleRules> rules, clGameServices services);
  ~clPuzzle() override;

  void Refresh() override;
  void AnimationStep() override;

  clPuzzleRules& Rules() { return *rules_; }
  // The centre of a tile's face in game coordinates.
  bool TilePoint(int id, int& x, int& y) const;

 protected:
  std::string GameName() const override;
  std::string GameKey() const override;
  int HelpTopic() const override;
  int MenuId() const override;
  bool UsesMatchingTiles() const override { return true; }
  const clMoveCodec& Codec() const override { return codec_; }
  std::vector<std::string> StatusSamples() const override { return {" score: 000", " matches: 000"}; }
  bool SetUp() override;
  bool PlayerChanged() override;
  void NewDealMark() override;
  uint8_t DealMark() const override { return mark_; }
  void SetDealMark(uint8_t mark) override { mark_ = mark ? 1 : 0; }
  void DealPosition() override;
  bool ReplayHistory(const clMoveList& list, std::size_t upTo) override;
  bool ApplyRecord(const clMove& move) override;
  bool TakeBackRecord(const clMove& move) override;
  void RedoRecord(const clMove& move) override;
  int UndoSound(const clMove& move) const override;
  void DrawBoard() override;
  void PositionChanged() override;
  void UpdateGameMenus(clMenu& menu) override;
  void CheckEnd() override;
  void ResignCounts(int32_t& count, int32_t& score) const override;

  // The tile under a point of the game area, or -1.
  int32_t TileAtPoint(int x, int y) const;
  // After a player's move: status, menus and the end of the game.
  void Moved();
  // Whether tile `id` is drawn selected (the family's selection).
  virtual bool Selected(int32_t /*id*/) const { return false; }
  // What a family draws under the tiles (places) and over them (marks).
  virtual void DrawUnder() {}
  virtual void DrawOver() {}
  // The background, DrawUnder, the tiles in play of `tiles` (hidden while
  // paused) and DrawOver: the board, or a stage of an animation.
  void DrawTiles(const std::vector<clTile>& tiles);

 private:
  void ShowStatus();

  std::unique_ptr<clPuzzleRules> rules_;
  clPuzzleCodec codec_;
  uint8_t mark_ = 0;
  bool redoing_ = false;
};

// A new, uninitialised puzzle of a table row; nullptr when its rules are
// not built.
clGame* CreatePuzzleGame(const clGameInfo& info);
