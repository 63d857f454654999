#pragma once
// The Stones family on the screen: a click on an empty cell places the
// current tile there, or on the first cell next to it where it fits; the
// Hint (and a right click) marks every cell where it fits with a tile
// back until the next move or a click beside the cells. The tiles' colours
// are translucent overlays over their faces.
#include "puzzle/ui/puzzle.h"

class clStones;

class clStonesScreen : public clPuzzle {
 public:
  clStonesScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services);

  void LeftButtonDown(int x, int y) override;
  void RightButtonDown(int x, int y) override;
  void FindMatch() override;

  clStones& Stones();
  bool CellsShown() const { return cellsShown_; }

 protected:
  bool SetUp() override;
  bool PlayerChanged() override;
  // A new deal takes the kind of tile set in use now; replays keep it.
  void DealPosition() override;
  void ClearTransient() override { cellsShown_ = false; }
  void DrawUnder() override;
  void DrawOver() override;
  void UpdateGameMenus(clMenu& menu) override;

 private:
  void SetUpDisplay();
  void TakeSetKind();
  void HideCells();

  bool cellsShown_ = false;
};
