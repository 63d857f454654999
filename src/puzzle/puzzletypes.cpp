/*
 * Keeps one table that pairs each puzzle type's descriptor with a function that builds its rules.
 * Both the type list and the lookup by name read this table, so a new type needs just one entry
 * here.
 */
#include "puzzle/puzzletypes.h"

#include <cctype>

#include "puzzle/fourrivers.h"
#include "puzzle/pelmanism.h"
#include "puzzle/stones.h"
#include "puzzle/wall.h"
#include "puzzle/waterfall.h"

namespace {

struct Entry {
  const clPuzzleDescriptor* descriptor;
  std::unique_ptr<clPuzzleRules> (*create)(clRandom& random);
};

template <typename Rules>
Entry Make() {
  // The lambda captures nothing, so it converts to the plain function pointer in Entry.
  return {&Rules::kType, [](clRandom& random) -> std::unique_ptr<clPuzzleRules> { return std::make_unique<Rules>(random); }};
}

const std::vector<Entry>& Entries() {
  // The order here is the order PuzzleTypes reports, and the first match wins in
  // CreatePuzzleRules.
  static const std::vector<Entry> entries = {
      Make<clWall>(),       Make<clHardWall>(),     Make<clEasyWall>(),       Make<clWaterfall>(),
      Make<clCumberland>(), Make<clWallPairs>(),
      Make<clPelmanism>(),  Make<clBigPelmanism>(), Make<clSmallPelmanism>(), Make<clPelmanismPairs>(),
      Make<clFourRivers>(), Make<clShisenSho>(),    Make<clTwoRivers>(),      Make<clFourSquare>(),
      Make<clRiverDeep>(),  Make<clThreeDeep>(),    Make<clFourDeep>(),
      Make<clStones>(),     Make<clLooseStones>(),  Make<clFreeStones>(),     Make<clThrowingStones>(),
      Make<clSmallStones>(), Make<clTinyPebbles>(),
  };
  return entries;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

const std::vector<const clPuzzleDescriptor*>& PuzzleTypes() {
  // Built once on first use; the pointers lead to the static kType members, not to copies.
  static const std::vector<const clPuzzleDescriptor*> types = [] {
    std::vector<const clPuzzleDescriptor*> list;
    for (const Entry& e : Entries()) list.push_back(e.descriptor);
    return list;
  }();
  return types;
}

std::unique_ptr<clPuzzleRules> CreatePuzzleRules(std::string_view nameOrKey, clRandom& random) {
  for (const Entry& e : Entries()) {
    if (SameText(nameOrKey, e.descriptor->name) || SameText(nameOrKey, e.descriptor->key)) return e.create(random);
  }
  return nullptr;
}
