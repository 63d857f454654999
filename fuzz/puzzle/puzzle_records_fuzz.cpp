// Saved move records of the puzzles: the first bytes pick a game type and a
// game number, the rest are records. Whatever reads writes back to the same
// records, and replaying them (checked or not) never goes wrong.
#include <cstdint>
#include <string>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "puzzle/puzzletypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const auto& types = PuzzleTypes();
  const clPuzzleDescriptor* type = types[data[0] % types.size()];
  // A few numbers keep the deals cheap; the last one sticks the generator.
  const int32_t numbers[] = {1, 2, 99, 2147483647};
  const int32_t number = numbers[data[1] % 4];
  // One rules object per type and number, kept across inputs: each keeps
  // its deal's layout, so an input costs its replay, not a new deal.
  struct Kept {
    clRandom random;
    std::unique_ptr<clPuzzleRules> rules;
  };
  static std::map<std::pair<const clPuzzleDescriptor*, int32_t>, Kept> kept;
  Kept& slot = kept[{type, number}];
  if (!slot.rules) slot.rules = CreatePuzzleRules(type->key, slot.random);
  clPuzzleRules* rules = slot.rules.get();
  clByteReader in(data + 2, size - 2);
  clMoveList history;
  while (history.End() < 400 && rules->ReadMove(in, history)) {
  }
  // Where the saved position pointed, within what was read.
  history.SetPosition(data[2] < history.End() ? data[2] : history.End());

  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < history.End(); ++i) {
    if (!rules->WriteMove(bytes, history.At(i))) std::abort();
  }
  clByteReader again(bytes.data(), bytes.size());
  clMoveList reread;
  while (rules->ReadMove(again, reread)) {
  }
  if (reread.End() != history.End() || again.Left() != 0) std::abort();
  for (std::size_t i = 0; i < history.End(); ++i) {
    const clMove& a = history.At(i);
    const clMove& b = reread.At(i);
    if (a.isPair != b.isPair || a.isMove != b.isMove || (a.isPair && (a.tileA != b.tileA || a.tileB != b.tileB)))
      std::abort();
    // Placements and removals keep their places (the destination is empty
    // for a removal).
    if (a.isMove && !(a.from == b.from && a.to == b.to)) std::abort();
  }

  const bool accepted = rules->CheckLoaded(number, history);
  int32_t count = 0;
  const int32_t score = rules->GetScore(count);
  if (score < 0 || score > rules->TileCount() || count < 0) std::abort();
  if (accepted) {
    // A history the rules accept plays back the same unchecked.
    const std::vector<clTile> loaded = rules->Tiles();
    rules->Rebuild(number, history);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
      if (loaded[i].face != rules->Tiles()[i].face || loaded[i].inPlay != rules->Tiles()[i].inPlay) std::abort();
    }
  } else {
    rules->Rebuild(number, history);
  }
  rules->CheckState();
  rules->StatusFields();
  return 0;
}

// This parser takes its bytes from memory (an answer, a request, a saved
// record inside a checked file), never from a path of its own.
int FuzzPath(const std::string& /*path*/) { return 0; }
