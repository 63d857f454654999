// Records from a damaged or hostile file: whatever decodes is either refused
// by the board or carried out without breaking it, and taken back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "klondike_search.h"
#include "solitaire/klondikerules.h"
#include "solitaire/solitairefactory.h"

namespace {

// Every tile lies in exactly one place, the piles are filled from the
// bottom, the display shows each column tile once, and tiles face the way
// their pile says.
void ExpectWholeBoard(const clKlondikeRules& k, const std::string& what) {
  std::multiset<int32_t> seen;
  for (int c = 0; c < 12; ++c) {
    const int n = k.ColumnCount(c);
    for (int r = n; r < 24; ++r) ASSERT_LT(k.ColumnTile(c, r), 0) << what;
    std::multiset<int32_t> shown;
    for (int z = 0; z < 4; ++z) {
      for (int d = 0; d < 9; ++d) {
        if (k.DisplayTile(z, c, d) >= 0) shown.insert(k.DisplayTile(z, c, d));
      }
    }
    std::multiset<int32_t> column;
    for (int r = 0; r < n; ++r) {
      const clTile& t = k.Tile(k.ColumnTile(c, r));
      column.insert(t.id);
      if (r > 0 && !k.Tile(k.ColumnTile(c, r - 1)).faceDown) {
        ASSERT_FALSE(t.faceDown) << what;
      }
      ASSERT_EQ(t.x, c + 4.0) << what;
    }
    if (n > 0) {
      ASSERT_FALSE(k.Tile(k.ColumnTile(c, n - 1)).faceDown) << what;
    }
    ASSERT_EQ(shown, column) << what << " column " << c;
    seen.insert(column.begin(), column.end());
  }
  for (int p = 0; p < 12; ++p) {
    const int h = k.FoundationHeight(p);
    for (int l = h; l < 13; ++l) ASSERT_LT(k.FoundationTile(p, l), 0) << what;
    for (int l = 0; l < h; ++l) {
      ASSERT_FALSE(k.Tile(k.FoundationTile(p, l)).faceDown);
      seen.insert(k.FoundationTile(p, l));
    }
  }
  for (int32_t id : k.Stock()) {
    ASSERT_TRUE(k.Tile(id).faceDown) << what;
    seen.insert(id);
  }
  for (int32_t id : k.Waste()) {
    ASSERT_FALSE(k.Tile(id).faceDown) << what;
    seen.insert(id);
  }
  std::multiset<int32_t> all;
  for (const clTile& t : k.Tiles()) all.insert(t.id);
  ASSERT_EQ(seen, all) << what;
}

// A record whose fields lie near the real ones, so that many of them decode
// and some fit the position while breaking every rule.
clMoveRecord NearRecord(clRandom& g, const clKlondikeRules& k) {
  clMoveRecord record{};
  auto put = [&](int at, int32_t v) {
    for (int b = 0; b < 4; ++b) record[at + b] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b));
  };
  const int kinds[] = {1, 2, 4, 5, 2, 2, 1, 5, 3, 0};
  auto place = [&](int at, bool origin) {
    const int kind = kinds[g.Next(0, 10)];
    put(at, kind);
    if (kind == 1) {
      const int group = g.Next(0, 4), member = g.Next(0, 4);
      const int pile = std::min(group * 4 + member, 11);
      put(at + 4, group);
      put(at + 8, member);
      put(at + 12, g.Next(0, 4) != 0 ? k.FoundationHeight(pile) : g.Next(0, 14));
    } else if (kind == 2) {
      const int c = g.Next(0, 12), n = k.ColumnCount(c);
      put(at + 4, c);
      put(at + 8, origin ? std::max(0, n - 1 - g.Next(0, 3)) : g.Next(0, 4) != 0 ? n : g.Next(0, 25));
    } else {
      const int32_t stock = static_cast<int32_t>(k.Stock().size()), waste = static_cast<int32_t>(k.Waste().size());
      const int32_t near[] = {stock - 1, waste, waste - 1, 0, g.Next(0, 60)};
      put(at + 4, near[g.Next(0, 5)]);
    }
  };
  place(4, true);
  place(20, false);
  // The moveId: most often the tile the origin names, else any number.
  clMove decoded;
  int32_t id = g.Next(-2, 150);
  if (k.DecodeRecord(record, decoded) && g.Next(0, 4) != 0) {
    const clLocation& f = decoded.from;
    if (f.kind == clLocation::kTableau && k.ColumnTile(f.Column(), f.Row()) >= 0)
      id = k.ColumnTile(f.Column(), f.Row());
    if (f.kind == clLocation::kWaste && !k.Waste().empty()) id = k.Waste().back();
    if (f.kind == clLocation::kStock && !k.Stock().empty()) id = k.Stock().back();
  }
  put(0, id);
  return record;
}

TEST(KlondikeRobust, HostileRecordsNeverBreakTheBoard) {
  for (const clGameDescriptor* game : SolitaireGames()) {
    clRandom random, g;
    g.Seed(4242);
    auto rules = CreateSolitaireRules(game->key, random);
    if (!dynamic_cast<clKlondikeRules*>(rules.get())) continue;  // other families have their own
    auto& k = static_cast<clKlondikeRules&>(*rules);
    k.Deal(17);
    const std::string fresh = klondike_search::Key(k);
    clMoveList history;
    int applied = 0, illegal = 0;
    for (int i = 0; i < 3000; ++i) {
      clMove m;
      if (!k.DecodeRecord(NearRecord(g, k), m)) continue;
      const bool legal = k.IsLegalMove(m);
      if (!k.ApplyMove(m)) {
        ASSERT_FALSE(legal);
        continue;
      }
      ++applied;
      illegal += legal ? 0 : 1;
      history.AppendMove(m.moveId, m.from, m.to);
      ExpectWholeBoard(k, std::string(game->key) + " move " + std::to_string(i));
    }
    EXPECT_GT(applied, 100) << game->key;
    EXPECT_GT(illegal, 10) << game->key;
    // Taken back one by one, to the deal.
    while (const clMove* back = history.StepBack()) {
      ASSERT_TRUE(k.UndoMove(*back, history)) << game->key << " at " << history.Position();
      ExpectWholeBoard(k, std::string(game->key) + " undo");
    }
    EXPECT_EQ(klondike_search::Key(k), fresh) << game->key;
    EXPECT_EQ(k.Passes(), 0);
  }
}

}  // namespace
