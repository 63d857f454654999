/*
 * Finds a game type in one static table and builds the rules object for it. Both public lookups go
 * through Find, which compares the text with the name and the key of each row, so they accept the
 * same spellings. A row pairs the descriptor with a creation function, so adding a game takes one
 * row and the include of its rules. Unknown text gives null from either lookup, and callers have
 * to test for it.
 */
#include "solitaire/solitairefactory.h"

#include <strings.h>

#include "solitaire/crazyquiltrules.h"
#include "solitaire/gapsrules.h"
#include "solitaire/klondikerules.h"
#include "solitaire/pyramidrules.h"
#include "solitaire/freecellrules.h"
#include "solitaire/klondikerules.h"
#include "solitaire/spiderrules.h"

namespace {

struct clRulesEntry {
  const clGameDescriptor* descriptor;
  std::unique_ptr<clSolitaireRules> (*create)(clRandom& random);
};

// One instance for each rules class gives them all the same signature, so the table can hold plain
// function pointers. The result converts to a pointer to the base, whose virtual destructor
// deletes the right class.
template <typename Rules>
std::unique_ptr<clSolitaireRules> Make(clRandom& random) {
  return std::make_unique<Rules>(random);
}

// The row order is what SolitaireGames returns, and Find stops at the first match, so an earlier
// row wins if a text fits two.
const clRulesEntry kGames[] = {
    {&clCrazyQuiltRules::kDescriptor, &Make<clCrazyQuiltRules>},
    {&clIndianCarpetRules::kDescriptor, &Make<clIndianCarpetRules>},
    {&clJapaneseRugRules::kDescriptor, &Make<clJapaneseRugRules>},
    {&clCarParkRules::kDescriptor, &Make<clCarParkRules>},
    {&clKlondikeRules::kDescriptor, &Make<clKlondikeRules>},
    {&clStrictKlondikeRules::kDescriptor, &Make<clStrictKlondikeRules>},
    {&clKlondikeDealThreeRules::kDescriptor, &Make<clKlondikeDealThreeRules>},
    {&clKlondikeGoldRushRules::kDescriptor, &Make<clKlondikeGoldRushRules>},
    {&clLongKlondikeRules::kDescriptor, &Make<clLongKlondikeRules>},
    {&clLooseKlondikeRules::kDescriptor, &Make<clLooseKlondikeRules>},
    {&clFreeKlondikeRules::kDescriptor, &Make<clFreeKlondikeRules>},
    {&clGapsRules::kDescriptor, &Make<clGapsRules>},
    {&clMontanaRules::kDescriptor, &Make<clMontanaRules>},
    {&clSimpleGapsRules::kDescriptor, &Make<clSimpleGapsRules>},
    {&clValetParkingRules::kDescriptor, &Make<clValetParkingRules>},
    {&clFreeParkingRules::kDescriptor, &Make<clFreeParkingRules>},
    {&clSlideGapsRules::kDescriptor, &Make<clSlideGapsRules>},
    {&clCompulsiveGapsRules::kDescriptor, &Make<clCompulsiveGapsRules>},
    {&clPyramidRules::kDescriptor, &Make<clPyramidRules>},
    {&clPyramidCompleteRules::kDescriptor, &Make<clPyramidCompleteRules>},
    {&clContinuousPyramidRules::kDescriptor, &Make<clContinuousPyramidRules>},
    {&clEasyPyramidRules::kDescriptor, &Make<clEasyPyramidRules>},
    {&clFreeCellRules::kDescriptor, &Make<clFreeCellRules>},
    {&clLongFreeCellRules::kDescriptor, &Make<clLongFreeCellRules>},
    {&clSeaTowersRules::kDescriptor, &Make<clSeaTowersRules>},
    {&clSeaBreezeRules::kDescriptor, &Make<clSeaBreezeRules>},
    {&clSeaWindsRules::kDescriptor, &Make<clSeaWindsRules>},
    {&clSeaLevelRules::kDescriptor, &Make<clSeaLevelRules>},
    {&clSeaCellRules::kDescriptor, &Make<clSeaCellRules>},
    {&clSpiderRules::kDescriptor, &Make<clSpiderRules>},
    {&clShortSpiderRules::kDescriptor, &Make<clShortSpiderRules>},
    {&clLongSpiderRules::kDescriptor, &Make<clLongSpiderRules>},
};

// Both "SPIDER" and "mahjongg spider" lead to the clSpiderRules row. The pointer refers into the
// static table, so it stays valid.
const clRulesEntry* Find(const std::string& nameOrKey) {
  for (const clRulesEntry& e : kGames) {
    if (strcasecmp(nameOrKey.c_str(), e.descriptor->name) == 0 ||
        strcasecmp(nameOrKey.c_str(), e.descriptor->key) == 0) {
      return &e;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<const clGameDescriptor*> SolitaireGames() {
  std::vector<const clGameDescriptor*> games;
  for (const clRulesEntry& e : kGames) games.push_back(e.descriptor);
  return games;
}

const clGameDescriptor* FindSolitaireGame(const std::string& nameOrKey) {
  const clRulesEntry* e = Find(nameOrKey);
  return e ? e->descriptor : nullptr;
}

// The rules keep a pointer to `random`, so the generator must outlive the object returned.
std::unique_ptr<clSolitaireRules> CreateSolitaireRules(const std::string& nameOrKey, clRandom& random) {
  const clRulesEntry* e = Find(nameOrKey);
  return e ? e->create(random) : nullptr;
}
