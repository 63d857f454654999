#pragma once
// What a game and the editor do with a layout once it is loaded: the free
// rule everywhere, the hint list, a deal and a shuffle, and the place list
// the editor rebuilds on every redraw.
#include <memory>

#include "matching/deal.h"
#include "matching/layout.h"
#include "matching/placelist.h"

inline void ExerciseBoard(const clLayoutData& data) {
  auto board = std::make_unique<clLayout>();
  if (!board->Load(data)) return;
  clRandom random;
  random.Seed(static_cast<int32_t>(data.records.size()) + 1);
  clDeal deal(*board, random);
  deal.DealRandom();
  for (int i = 0; i < board->Count(); ++i) (void)board->IsBlocked(i);
  (void)board->AllMatches();
  (void)board->CountStatus();
  deal.ShuffleInPlay();
  (void)board->TileAt(10, 10, [](const clTile& t) {
    const int x = static_cast<int>(t.x * 30), y = static_cast<int>(t.y * 40);
    return clFaceRect{x, y, x + 30, y + 40};
  });
  // Failing deals retry up to 100 times per place: keep the inputs small.
  if (board->Count() <= 12) deal.DealGuaranteed(true);
  if (board->Count() <= 64) {
    std::vector<clPlaceEntry> list(static_cast<std::size_t>(board->Count()));
    for (int i = 0; i < board->Count(); ++i) {
      list[static_cast<std::size_t>(i)].x = placelist::ToUnits(board->Place(i).x);
      list[static_cast<std::size_t>(i)].y = placelist::ToUnits(board->Place(i).y);
      list[static_cast<std::size_t>(i)].z = placelist::ToUnits(board->Place(i).z);
    }
    placelist::Build(list);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) (void)placelist::StartsBlocked(list, i);
  }
}
