// What the Gaps, Pyramid and Crazy Quilt families share: their rows in the
// factory, and records from a damaged or hostile file, which are either
// refused or carried out and taken back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "family_boards.h"
#include "solitaire/solitairefactory.h"

namespace {

using namespace family_boards;

TEST(FamilyFactory, EveryGameTypeByNameOrKey) {
  struct Case {
    const char* name;
    const char* key;
    int32_t tileCount, width, height, depth, helpTopic;
  };
  const Case cases[] = {
      {"Crazy Quilt", "crazyquilt", 108, 16, 10, 9, 1030},
      {"Indian Carpet", "indiancarpet", 108, 16, 10, 9, 1031},
      {"Japanese Rug", "japaneserug", 108, 16, 10, 9, 1032},
      {"Car Park", "carpark", 108, 16, 10, 9, 1033},
      {"MahJongg Gaps", "gaps", 90, 17, 10, 1, 1050},
      {"MahJongg Montana", "montana", 90, 17, 10, 1, 1051},
      {"Simple Gaps", "simplegaps", 90, 17, 10, 1, 1052},
      {"Valet Parking", "valetparking", 90, 17, 10, 1, 1053},
      {"Free Parking", "freeparking", 90, 17, 10, 1, 1054},
      {"Slide Gaps", "slidegaps", 90, 17, 10, 1, 1055},
      {"Compulsive Gaps", "compulsivegaps", 90, 19, 9, 1, 1056},
      {"Pyramid of Wild Dragons", "pyramid", 144, 14, 9, 5, 1060},
      {"Pyramid Complete", "pyramidcomplete", 144, 14, 9, 5, 1061},
      {"Continuous Pyramid", "continuouspyramid", 144, 14, 9, 5, 1062},
      {"Easy Pyramid", "easypyramid", 144, 14, 9, 5, 1063},
  };
  clRandom random;
  for (const Case& c : cases) {
    for (const std::string& asked : {std::string(c.name), std::string(c.key)}) {
      SCOPED_TRACE(asked);
      auto rules = CreateSolitaireRules(asked, random);
      ASSERT_NE(rules, nullptr);
      const clGameDescriptor& d = rules->Descriptor();
      EXPECT_STREQ(d.name, c.name);
      EXPECT_STREQ(d.key, c.key);
      EXPECT_EQ(d.tileCount, c.tileCount);
      EXPECT_EQ(d.boardWidth, c.width);
      EXPECT_EQ(d.boardHeight, c.height);
      EXPECT_EQ(d.boardDepth, c.depth);
      EXPECT_EQ(d.flag, 0);
      EXPECT_EQ(d.helpTopic, c.helpTopic);
      EXPECT_EQ(d.menuId, 113);
      // A copy keeps the variant and its position.
      rules->Deal(12);
      auto copy = rules->Clone();
      EXPECT_STREQ(copy->Descriptor().key, c.key);
      EXPECT_EQ(State(*copy), State(*rules));
      // Only the Crazy Quilt family turns tiles sideways.
      bool rotated = false;
      for (const clTile& t : rules->Tiles()) rotated = rotated || t.rotated;
      // A tile count of 108 stands for the Crazy Quilt family here, since only its four rows have
      // it. A new row with 108 tiles from another family would break this check.
      EXPECT_EQ(rotated, c.tileCount == 108);
    }
  }
}

// A move whose origin holds its tile and whose destination is any place of
// the right kind, so many fit the position while breaking every rule.
clMove NearMove(clRandom& g, const clSolitaireRules& rules) {
  // The pointer casts give null for another family and fall through to the next test. The
  // reference cast for the quilt throws std::bad_cast instead, so a new family needs its own
  // branch before it.
  if (auto* gaps = dynamic_cast<const clGapsRules*>(&rules)) {
    if (g.Next(0, 20) == 0) return Move(0, clLocation::Stock(g.Next(0, 3)), clLocation::Tableau(0, 0, 0));
    const int c = g.Next(0, gaps->Columns()), r = g.Next(0, gaps->Rows());
    // A negative answer from Cell becomes tile id 0, so an empty place still yields a move to try,
    // though one that names a tile not lying there.
    return Move(std::max(gaps->Cell(c, r), 0), clLocation::Tableau(c, r),
                clLocation::Tableau(g.Next(0, gaps->Columns()), g.Next(0, gaps->Rows())));
  }
  if (auto* pyramid = dynamic_cast<const clPyramidRules*>(&rules)) {
    const int i = g.Next(0, 9);
    return Move(std::max(pyramid->Hand(i), 0), clLocation::FreeCell(i),
                clLocation::Tableau(g.Next(0, 9), g.Next(0, 9), g.Next(0, 5)));
  }
  const auto& quilt = dynamic_cast<const clCrazyQuiltRules&>(rules);
  const int32_t stock = static_cast<int32_t>(quilt.Stock().size());
  const int32_t waste = static_cast<int32_t>(quilt.Waste().size());
  clLocation to;
  switch (g.Next(0, 3)) {
    case 0: to = clLocation::Foundation(g.Next(0, 12), g.Next(0, 9)); break;
    // Index waste is the first free place, one past the top tile. The offset starts at -1, so the
    // record can also point at an occupied place.
    case 1: to = clLocation::Waste(waste + g.Next(-1, 2)); break;
    default: to = clLocation::Stock(g.Next(0, 2)); break;
  }
  switch (g.Next(0, 3)) {
    case 0: {
      const int c = g.Next(0, 8), r = g.Next(0, 8);
      return Move(std::max(quilt.Quilt(c, r), 0), clLocation::Tableau(c, r), to);
    }
    case 1:
      // This case ignores the drawn destination and offers the top of the stock to the next free
      // place on the waste. With an empty stock it falls through to the waste case.
      if (stock > 0) return Move(quilt.Stock().back(), clLocation::Stock(stock - 1), clLocation::Waste(waste));
      [[fallthrough]];
    default:
      // Has to come before the next line, because back() on an empty pile is undefined.
      if (waste == 0) return Move(0, clLocation::Waste(0), to);
      // The origin index depends on the destination: with five tiles on the waste it is 5 for a
      // move to the stock and 4, the top tile, otherwise.
      return Move(quilt.Waste().back(), clLocation::Waste(to.kind == clLocation::kStock ? waste : waste - 1), to);
  }
}

int InPlay(const std::vector<TileState>& state) {
  int n = 0;
  for (const TileState& t : state) n += t.inPlay ? 1 : 0;
  return n;
}
int InPlay(const clSolitaireRules& rules) { return InPlay(State(rules)); }

TEST(FamilyRobust, HostileRecordsNeverBreakTheBoard) {
  const char* keys[] = {"gaps", "montana", "valetparking", "slidegaps", "compulsivegaps", "pyramid",
                        "pyramidcomplete", "easypyramid", "crazyquilt", "indiancarpet", "carpark"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // Two generators keep the choice of moves apart from the draws of the rules object. The fixed
    // seed makes a failing run repeatable.
    clRandom random, g;
    g.Seed(99);
    auto rules = CreateSolitaireRules(key, random);
    rules->Deal(23);
    const std::vector<TileState> fresh = State(*rules);
    clMoveList history;
    // states[n] is the board after n applied moves, with the fresh deal at 0. The way back depends
    // on this numbering.
    std::vector<std::vector<TileState>> states{fresh};
    int applied = 0;
    // The limit on tries ends the loop even when a position accepts hardly any moves.
    for (int i = 0; i < 20000 && applied < 150; ++i) {
      clMoveRecord record{};
      clMove m;
      // The move goes through a record and back, so what is applied is what a reader of that
      // record would get. Moves that either step refuses are skipped.
      if (!rules->EncodeRecord(record, NearMove(g, *rules)) || !rules->DecodeRecord(record, m)) continue;
      // Must be asked before ApplyMove, which changes the position being judged.
      const bool legal = rules->IsLegalMove(m);
      if (!rules->ApplyMove(m)) {
        // The check runs one way only: a refused move must be illegal, but an illegal move may
        // still be carried out. Those are the ones that undo has to take back exactly.
        ASSERT_FALSE(legal);
        continue;
      }
      ++applied;
      history.AppendMove(m.moveId, m.from, m.to);
      states.push_back(State(*rules));
      // No tile record is lost or added.
      ASSERT_EQ(InPlay(*rules), InPlay(fresh));
    }
    // Without this the test would pass even if nearly every move had been refused.
    EXPECT_GT(applied, 20);
    while (const clMove* back = history.StepBack()) {
      ASSERT_TRUE(rules->UndoMove(*back, history)) << history.Position();
      // After a step back, Position() is the number of moves still standing. With three applied,
      // the first undo must restore states[2].
      ASSERT_EQ(State(*rules), states[history.Position()]) << history.Position();
    }
    // Also catches a history that runs out before the first move has been taken back.
    EXPECT_EQ(State(*rules), fresh);
  }
}

}  // namespace
