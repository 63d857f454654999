// The deal shuffle, the faces of each variant and the opening layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "solitaire/klondikerules.h"
#include "solitaire/solitairefactory.h"

namespace {

// Keeps only the faces, in tile order, so two deals can be compared with one EXPECT_EQ and a tile
// in the wrong place counts as a difference.
std::vector<TileFace> Faces(const std::vector<clTile>& tiles) {
  std::vector<TileFace> faces;
  for (const clTile& t : tiles) faces.push_back(t.face);
  return faces;
}

// Worked by hand: after Seed(1) the first values are 48271, 182605794 and
// 1291394886, so j = 48271 mod 4 = 3, 182605794 mod 3 = 0, 1291394886
// mod 2 = 0, then 0: swaps (3,3), (2,0), (1,0), (0,0).
TEST(ShuffleDeal, FourTilesFromSeedOneAsWorkedByHand) {
  clRandom random;
  random.Seed(1);
  std::vector<clTile> tiles;
  // Carrying out the swaps: (3,3) leaves 0 1 2 3, (2,0) gives 2 1 0 3, (1,0) gives 1 2 0 3, and
  // (0,0) changes nothing.
  ShuffleDeal(tiles, {0, 1, 2, 3}, random);
  EXPECT_EQ(Faces(tiles), (std::vector<TileFace>{1, 2, 0, 3}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tiles[i].id, i);
    EXPECT_FALSE(tiles[i].inPlay);
  }
}

// The generator stuck at 2147483647: j = 2147483647 mod 4 = 3, mod 3 = 1,
// mod 2 = 1, then 0.
TEST(ShuffleDeal, FourTilesFromTheLastGameNumber) {
  clRandom random;
  random.Seed(2147483647);
  std::vector<clTile> tiles;
  // The swaps are (3,3), (2,1), (1,1) and (0,0), so only the faces 1 and 2 change places.
  ShuffleDeal(tiles, {0, 1, 2, 3}, random);
  EXPECT_EQ(Faces(tiles), (std::vector<TileFace>{0, 2, 1, 3}));
}

TEST(ShuffleDeal, ResetsEveryRecordAndKeepsTheFaces) {
  clRandom random;
  random.Seed(77);
  // The vector starts with three records, one of them dirty, so the call has to grow it to 144 and
  // also clear what an earlier game left behind.
  std::vector<clTile> tiles(3);
  tiles[1].selected = tiles[1].rotated = tiles[1].inPlay = true;
  tiles[1].shade = 5;
  const std::vector<TileFace> faces = StandardFaces(144, 38);
  ShuffleDeal(tiles, faces, random);
  ASSERT_EQ(tiles.size(), 144u);
  std::vector<TileFace> sorted = Faces(tiles), expected = faces;
  // Sorting both sides compares the faces as a set with repeats. The unsorted comparison below
  // then shows that the order did change.
  std::sort(sorted.begin(), sorted.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_NE(Faces(tiles), faces);
  EXPECT_FALSE(tiles[1].selected || tiles[1].rotated || tiles[1].inPlay);
  EXPECT_EQ(tiles[1].shade, 0);
}

TEST(StandardFaces, FourOfEachSuitTileAndDragonThreeOfEachWindThenBonus) {
  struct Case {
    int32_t count;
    TileFace bonus;
  };
  // The sums match the counts: 30 faces by 4 plus 4 winds by 3 make 132, and four bonus faces by 3
  // bring it to 144. At 132 the bonus argument adds no tiles.
  for (const Case c : {Case{132, 34}, Case{144, 34}, Case{144, 38}}) {
    std::map<TileFace, int> n;
    for (TileFace f : StandardFaces(c.count, c.bonus)) ++n[f];
    for (TileFace f = 0; f < 30; ++f) EXPECT_EQ(n[f], 4) << f;
    for (TileFace f = 30; f < 34; ++f) EXPECT_EQ(n[f], 3) << f;
    for (TileFace f = 34; f < 42; ++f) {
      const bool dealt = c.count == 144 && f >= c.bonus && f < c.bonus + 4;
      EXPECT_EQ(n[f], dealt ? 3 : 0) << c.count << " " << f;
    }
  }
}

TEST(KlondikeDeal, SameNumberSameDealOtherNumberOtherDeal) {
  clRandom random;
  // Both objects draw from the same generator, so the second deal of 1234 can only match the first
  // if Deal seeds it from the game number.
  clKlondikeRules a(random), b(random);
  a.Deal(1234);
  b.Deal(1234);
  EXPECT_EQ(Faces(a.Tiles()), Faces(b.Tiles()));
  b.Deal(1235);
  EXPECT_NE(Faces(a.Tiles()), Faces(b.Tiles()));
  EXPECT_EQ(a.Number(), 1234);
  EXPECT_EQ(b.Number(), 1235);
}

// The number the game after this one draws depends on the deal leaving the
// shared generator where the shuffle left it.
TEST(KlondikeDeal, LeavesTheGeneratorAfterOneDrawPerTile) {
  clRandom used, reference;
  clKlondikeRules rules(used);
  rules.Deal(99);
  reference.Seed(99);
  // The ranges shrink from 132 to 1, as in the shuffle. One draw more or less would leave another
  // state and so change the next game's number.
  for (int i = 0; i < 132; ++i) reference.Next(0, 132 - i);
  EXPECT_EQ(used.State(), reference.State());
}

TEST(KlondikeDeal, OpeningLayoutOfColumnsAndStock) {
  clRandom random;
  for (const char* game : {"klondike", "longklondike"}) {
    auto rules = CreateSolitaireRules(game, random);
    // The cast is unchecked and holds only because both keys name Klondike variants.
    auto& k = static_cast<clKlondikeRules&>(*rules);
    k.Deal(5);
    const int32_t count = k.Descriptor().tileCount;
    // Ids run down each column in turn, so column 2 holds 3, 4 and 5. The columns use up 0 to 77
    // (1 + 2 + ... + 12 = 78), and the stock goes on from 78 with 54 or 66 tiles.
    int32_t id = 0;
    for (int c = 0; c < 12; ++c) {
      ASSERT_EQ(k.ColumnCount(c), c + 1);
      for (int r = 0; r <= c; ++r, ++id) {
        EXPECT_EQ(k.ColumnTile(c, r), id);
        EXPECT_EQ(k.Tile(id).faceDown, r < c);
        EXPECT_DOUBLE_EQ(k.Tile(id).x, c + 4.0);
      }
    }
    ASSERT_EQ(static_cast<int32_t>(k.Stock().size()), count - 78) << game;
    for (std::size_t s = 0; s < k.Stock().size(); ++s) {
      const clTile& t = k.Tile(k.Stock()[s]);
      EXPECT_EQ(t.id, 78 + static_cast<int32_t>(s));
      EXPECT_TRUE(t.faceDown);
      EXPECT_DOUBLE_EQ(t.x, 0.5);
      EXPECT_DOUBLE_EQ(t.y, 8.5);
      // The whole stock shares one spot at level 0, so its order is found in Stock() and not in
      // the coordinates.
      EXPECT_DOUBLE_EQ(t.z, 0.0);
    }
    for (const clTile& t : k.Tiles()) EXPECT_TRUE(t.inPlay) << t.id;
    EXPECT_TRUE(k.Waste().empty());
    EXPECT_EQ(k.Score(), 0);
    EXPECT_EQ(k.Passes(), 0);
  }
}

// Column 11: eleven face-down tiles four deep, then its face-up tile on a
// display row of its own.
TEST(KlondikeDeal, LongestColumnPilesFaceDownTilesFourDeep) {
  clRandom random;
  clKlondikeRules k(random);
  k.Deal(5);
  // Each pair is y, then z. For the face-down rows y is 0.5 + r / 4 in whole numbers and z is r
  // mod 4, so row 10 lies at 2.5, level 2. The face-up tile goes to 3.5, not to the free level 3
  // above row 10.
  const double expected[12][2] = {{0.5, 0}, {0.5, 1}, {0.5, 2}, {0.5, 3}, {1.5, 0}, {1.5, 1},
                                  {1.5, 2}, {1.5, 3}, {2.5, 0}, {2.5, 1}, {2.5, 2}, {3.5, 0}};
  for (int r = 0; r < 12; ++r) {
    const clTile& t = k.Tile(k.ColumnTile(11, r));
    EXPECT_DOUBLE_EQ(t.x, 15.0);
    EXPECT_DOUBLE_EQ(t.y, expected[r][0]) << r;
    EXPECT_DOUBLE_EQ(t.z, expected[r][1]) << r;
    // The cast cuts the half off y, so 2.5 becomes display row 2.
    EXPECT_EQ(k.DisplayTile(static_cast<int>(t.z), 11, static_cast<int>(t.y)), t.id);
  }
}

// The last game number: the generator stays at 2147483647, so every draw
// is 2147483647 mod the range; the deal is still a whole set.
TEST(KlondikeDeal, LastGameNumberIsDealt) {
  clRandom random;
  clKlondikeRules k(random);
  k.Deal(2147483647);
  std::vector<TileFace> expected = StandardFaces(132, 34);
  // Repeats the shuffle by hand from the last slot down. The first swap is slot 131 with
  // 2147483647 mod 132 = 67.
  for (int i = 0; i < 132; ++i) std::swap(expected[131 - i], expected[2147483647 % (132 - i)]);
  EXPECT_EQ(Faces(k.Tiles()), expected);
  EXPECT_EQ(random.State(), 2147483647);
  for (const clTile& t : k.Tiles()) EXPECT_TRUE(t.inPlay);
  EXPECT_EQ(k.Stock().size(), 54u);
}

}  // namespace
