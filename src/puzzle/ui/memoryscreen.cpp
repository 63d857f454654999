/*
 * Lets the player turn over tiles with the mouse and hands each click to the rules, then plays
 * sounds, redraws and checks for the end. The player's stored options are passed to the rules
 * before setup and again on refresh.
 */
#include "puzzle/ui/memoryscreen.h"

#include "kestlib/registry.h"
#include "playerdata/settings.h"
#include "puzzle/pelmanism.h"

clMemoryScreen::clMemoryScreen(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clPuzzle(std::move(rules), std::move(services)) {}

// The cast is unchecked, so the screen must be given clPelmanism rules; CreatePuzzleGame tests for
// that.
clPelmanism& clMemoryScreen::Memory() { return static_cast<clPelmanism&>(Rules()); }

void clMemoryScreen::ReadOptions() {
  bool quick = false, shown = false;
  clRegistryKey key;
  if (Settings().OpenGameKey(GameName(), key)) {
    key.ReadBool("Quick", quick);
    key.ReadBool("Shading", shown);
  }
  Memory().SetQuickPlay(quick);
  Memory().SetShowRemoved(shown);
}

bool clMemoryScreen::SetUp() {
  ReadOptions();
  return clPuzzle::SetUp();
}

// The Memory page writes its values and asks for a redraw: they apply to
// the game in play at once.
void clMemoryScreen::Refresh() {
  if (Started()) ReadOptions();
  clPuzzle::Refresh();
}

void clMemoryScreen::LeftButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  const clMemoryClick click = Memory().Click(TileAtPoint(x, y), Moves());
  // One click can both settle the earlier pair and turn a tile, so two sounds may be played.
  if (click.resolved == clMemoryClick::kPairTaken) Play(gamesound::kRemove);
  switch (click.turn) {
    case clMemoryClick::kMissed:
    case clMemoryClick::kSameTile: Play(gamesound::kError); break;
    case clMemoryClick::kFirstTurned:
    case clMemoryClick::kSecondTurned:
    case clMemoryClick::kMatched: Play(gamesound::kSelect); break;
    case clMemoryClick::kNoTurn: break;
  }
  DrawBoard();
  Moved();
}
