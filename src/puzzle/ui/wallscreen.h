#pragma once
// The Wall and Waterfall families on the screen. Great Wall, its sizes and
// the Waterfall games: a click selects a group of one kind, a second click
// (or a right click, or Enter) takes it; the Hint selects the largest.
// Wall Pairs: two clicks take two touching tiles of a kind; the Hint walks
// through every pair. Removed tiles are erased, and with the "animation"
// option the tiles that come down and the columns that close up are shown
// stage by stage (sliding on a flat wall). Colour highlighting follows the
// per-game "Shading" value, on unless the player turned it off.
#include "puzzle/ui/puzzle.h"

class clWall;
class clWallBoard;
class clWallPairs;

class clWallScreen : public clPuzzle {
 public:
  clWallScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services);

  void LeftButtonDown(int x, int y) override;
  void RightButtonDown(int x, int y) override;
  void DoubleClick(int x, int y) override;
  void FindMatch() override;
  void Accept() override;
  void Shuffle() override;
  void Refresh() override;

  clWallBoard& Board();
  // Null for the other kind of wall.
  clWall* Groups();
  clWallPairs* Pairs();

 protected:
  bool SetUp() override;
  bool PlayerChanged() override;
  // A new deal takes the kind of tile set in use now; replays keep it.
  void DealPosition() override;
  bool Selected(int32_t id) const override;
  void ClearTransient() override;
  int UndoSound(const clMove& move) const override;

 private:
  void SetUpDisplay();
  void TakeSetKind();
  bool ReadShading() const;
  // After the rules took tiles off: shows the stages, then the board.
  void ShowRemoval(const std::vector<clTile>& before);
  void Removed(const std::vector<clTile>& before);
};
