// Game types by the names and keys of the game table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "solitaire/klondikerules.h"
#include "solitaire/solitairefactory.h"

namespace {

TEST(SolitaireFactory, EveryKlondikeVariantByNameOrKey) {
  struct Case {
    const char* name;
    const char* key;
    int32_t tileCount;
    int32_t helpTopic;
  };
  const Case cases[] = {
      {"MahJongg Klondike", "klondike", 132, 1020},
      {"Strict Klondike", "strictklondike", 132, 1021},
      {"Klondike Deal Three", "klondikedealthree", 132, 1022},
      {"Klondike Gold Rush", "klondikegoldrush", 132, 1023},
      {"Long Klondike", "longklondike", 144, 1024},
      {"Loose Klondike", "looseklondike", 132, 1025},
      {"Free Klondike", "freeklondike", 132, 1026},
  };
  // The Klondike rows in the game table's order, among the other families.
  const std::vector<const clGameDescriptor*> games = SolitaireGames();
  // The search compares pointers, so it relies on FindSolitaireGame returning the very descriptor
  // that the table lists.
  const auto first = std::find(games.begin(), games.end(), FindSolitaireGame("klondike"));
  ASSERT_LE(std::distance(first, games.end()), static_cast<std::ptrdiff_t>(games.size()));
  // Makes sure that first[i] below stays inside the table. If the search found nothing, the
  // distance is 0 and the test stops here.
  ASSERT_GE(std::distance(first, games.end()), static_cast<std::ptrdiff_t>(std::size(cases)));
  clRandom random;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_STREQ(first[static_cast<std::ptrdiff_t>(i)]->name, c.name);
    std::string upper = c.key;
    // The step through unsigned char is needed because toupper is undefined for negative values.
    // The upper-case key shows that letter case does not matter in a lookup.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& asked : {std::string(c.name), std::string(c.key), upper}) {
      auto rules = CreateSolitaireRules(asked, random);
      ASSERT_NE(rules, nullptr) << asked;
      const clGameDescriptor& d = rules->Descriptor();
      EXPECT_STREQ(d.name, c.name);
      EXPECT_STREQ(d.key, c.key);
      EXPECT_EQ(d.tileCount, c.tileCount);
      EXPECT_EQ(d.helpTopic, c.helpTopic);
      EXPECT_EQ(d.boardWidth, 16);
      EXPECT_EQ(d.boardHeight, 10);
      EXPECT_EQ(d.boardDepth, 13);
      EXPECT_EQ(d.flag, 0);
      EXPECT_EQ(d.menuId, 113);
      // The tiles are already there at full count before this test calls Deal.
      EXPECT_EQ(rules->Tiles().size(), static_cast<std::size_t>(c.tileCount));
      // Compares addresses: the rules object refers to the table's own row, not to a copy of it.
      EXPECT_EQ(FindSolitaireGame(asked), &d);
    }
  }
  EXPECT_EQ(CreateSolitaireRules("Solitaire", random), nullptr);
  EXPECT_EQ(CreateSolitaireRules("", random), nullptr);
  // A trailing space is enough to miss, so callers must trim the text themselves.
  EXPECT_EQ(FindSolitaireGame("klondike "), nullptr);
}

// A rules object deals the variant's own tiles and keeps its own rules when
// copied, so searches and snapshots can branch from a position.
TEST(SolitaireFactory, ClonesKeepTheVariant) {
  clRandom random;
  auto gold = CreateSolitaireRules("klondikegoldrush", random);
  gold->Deal(9);
  auto copy = gold->Clone();
  clMove deal;
  ASSERT_TRUE(copy->DealMove(deal));
  // Only the copy moves. The original's waste must stay empty below, which shows that the two
  // share no piles.
  ASSERT_TRUE(copy->ApplyMove(deal));
  // One deal move turns three tiles in this variant, so a clone that fell back to a one-tile deal
  // would fail here.
  EXPECT_EQ(static_cast<clKlondikeRules&>(*copy).Waste().size(), 3u);
  EXPECT_TRUE(static_cast<clKlondikeRules&>(*gold).Waste().empty());
  // The std::string makes this a comparison of text. Two plain char pointers would be compared by
  // address.
  EXPECT_EQ(copy->Descriptor().key, std::string("klondikegoldrush"));
}

}  // namespace
