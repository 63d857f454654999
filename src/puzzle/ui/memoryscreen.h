#pragma once
// The Pelmanism family on the screen: a click turns a tile over; two of a
// kind are taken, others turn back on the next click. The per-game values
// "Quick" (turn the next tile with that click) and "Shading" (show removed
// pairs) are read when the game starts and again on every refresh.
#include "puzzle/ui/puzzle.h"

class clPelmanism;

class clMemoryScreen : public clPuzzle {
 public:
  clMemoryScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services);

  void LeftButtonDown(int x, int y) override;
  void DoubleClick(int x, int y) override { LeftButtonDown(x, y); }
  void Refresh() override;

  clPelmanism& Memory();

 protected:
  bool SetUp() override;

 private:
  void ReadOptions();
};
