#pragma once
// The Four Rivers family on the screen: two clicks take a pair that
// connects, Hint steps through the pairs that can be taken (a right click
// through those of one tile), Enter takes the shown pair, Shuffle mixes.
#include "game/pairselection.h"
#include "puzzle/ui/puzzle.h"

class clFourRivers;

class clRiverScreen : public clPuzzle {
 public:
  clRiverScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services);

  void LeftButtonDown(int x, int y) override;
  void DoubleClick(int x, int y) override { RightButtonDown(x, y); }
  void RightButtonDown(int x, int y) override;
  void FindMatch() override;
  void Accept() override;
  void Shuffle() override;

  clFourRivers& River();

 protected:
  bool Selected(int32_t id) const override;
  void ClearTransient() override;

 private:
  void ShowHint(const clTilePair& pair);
  // The connecting path of the shown pair, over the drawn board.
  void DrawPath();

  clPairSelection hints_;
};
