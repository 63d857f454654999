/*
 * Deals faces onto boards built in memory and checks both the faces and the state the seeded
 * generator ends in, so the number of draws counts as part of a deal. The random path runs from
 * the shuffled face list through DealRandom to ShuffleInPlay and ShuffleUntilPair. The guaranteed
 * path is checked by replaying PlacementOrder backwards and by a second, step by step
 * implementation of the same rules. A clDeal works on the board and generator it was given, so the
 * tests read results from those two objects after the calls. Taking pairs off empties the board,
 * so faces have to be read before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "layout_builder.h"
#include "matching/deal.h"
#include "reference_deal.h"

using namespace testing_support;

namespace {

std::vector<clPlacePosition> Grid(int columns, int rows) {
  std::vector<clPlacePosition> places;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) places.push_back({static_cast<double>(c), static_cast<double>(r), 0});
  }
  return places;
}

// The generator after k draws from the seed.
int32_t StateAfter(int32_t seed, int draws) {
  clRandom r;
  r.Seed(seed);
  for (int i = 0; i < draws; ++i) r.Next(0, 2);
  return r.State();
}

// A place out of play is recorded as -1, so comparing two results also compares which places hold
// a tile, and a leftover face on an empty place does not count.
std::vector<TileFace> Faces(const clLayout& board) {
  std::vector<TileFace> faces;
  for (int i = 0; i < board.Count(); ++i) faces.push_back(board.Place(i).inPlay ? board.Place(i).face : -1);
  return faces;
}

TEST(PairList, DrawsOnlyForTheBlocksTheLayoutNeeds) {
  // A block of 144 faces costs 80 draws: 4 for the flowers, 4 for the seasons and 72 for the
  // pairs. A started block counts in full, so 2 places cost 80 and 150 places cost 160, while 576
  // places need four blocks and 320.
  for (const auto& [places, draws] : std::vector<std::pair<int, int>>{{144, 80}, {150, 160}, {288, 160}, {576, 320}, {2, 80}}) {
    // The row count is rounded up and the surplus cut off: 150 places give (150 + 23) / 24 = 7
    // rows, or 168 places, of which the first 150 stay.
    std::vector<clPlacePosition> exact = Grid(24, (places + 23) / 24);
    exact.resize(static_cast<std::size_t>(places));
    auto board = BoardOf(exact);
    clRandom random;
    random.Seed(7);
    clDeal deal(*board, random);
    deal.MakePairList();
    EXPECT_EQ(random.State(), StateAfter(7, draws)) << places << " places";
    // Every block is a full set, pairs of one match class side by side.
    const auto& list = deal.FaceList();
    // The list holds four blocks, 576 faces, however small the layout is, so the blocks that were
    // not shuffled are checked as well.
    for (int b = 0; b < 4; ++b) {
      std::map<TileFace, int> count;
      for (int p = 0; p < 144; ++p) ++count[list[static_cast<std::size_t>(144 * b + p)]];
      // Faces 0 to 33 come four times and faces 34 to 41 once: 34 * 4 + 8 = 144.
      for (TileFace f = 0; f < 42; ++f) EXPECT_EQ(count[f], f < 34 ? 4 : 1);
      for (int k = 0; k < 72; ++k) {
        EXPECT_TRUE(tileface::Matches(list[static_cast<std::size_t>(144 * b + 2 * k)], list[static_cast<std::size_t>(144 * b + 2 * k + 1)]));
      }
    }
    // A block the layout does not reach stays in its starting order.
    if (places <= 144) {
      EXPECT_EQ(list[144], 0);
      EXPECT_EQ(list[287], 41);
    }
  }
}

TEST(PairList, KnownShuffleOfTheFirstBlock) {
  // Worked by hand from the rules: flowers, seasons, then the pairs, all
  // from one seeded generator.
  std::array<TileFace, 144> expected;
  // The starting order before any draw: places 0 to 135 hold faces 0 to 33 in fours, and places
  // 136 to 143 hold 136 - 102 = 34 up to 41.
  for (int p = 0; p < 136; ++p) expected[static_cast<std::size_t>(p)] = p / 4;
  for (int p = 136; p < 144; ++p) expected[static_cast<std::size_t>(p)] = p - 102;
  clRandom r;
  r.Seed(12345);
  // Next has to exclude its upper bound: with n = 4 the partner lies in 136 to 139, and a 4 would
  // reach into the seasons. The round with n = 1 swaps a face with itself but still uses a draw,
  // which later steps depend on.
  for (int n = 4; n >= 1; --n) std::swap(expected[static_cast<std::size_t>(135 + n)], expected[static_cast<std::size_t>(136 + r.Next(0, n))]);
  for (int n = 4; n >= 1; --n) std::swap(expected[static_cast<std::size_t>(139 + n)], expected[static_cast<std::size_t>(140 + r.Next(0, n))]);
  // Both halves of a pair move together, so matching faces stay side by side. With n = 72 and k =
  // 5, slots 142 and 143 change places with 10 and 11.
  for (int n = 72; n >= 1; --n) {
    const int k = r.Next(0, n);
    std::swap(expected[static_cast<std::size_t>(2 * n - 2)], expected[static_cast<std::size_t>(2 * k)]);
    std::swap(expected[static_cast<std::size_t>(2 * n - 1)], expected[static_cast<std::size_t>(2 * k + 1)]);
  }
  auto board = BoardOf(Grid(12, 12));
  clRandom random;
  random.Seed(12345);
  clDeal deal(*board, random);
  deal.DealRandom();
  for (int i = 0; i < 144; ++i) EXPECT_EQ(board->Place(i).face, expected[static_cast<std::size_t>(i)]) << i;
}

TEST(RandomDeal, DealsAFullSetAndLeavesAnOddLastPlaceOut) {
  auto board = BoardOf(Grid(12, 12));
  clRandom random;
  random.Seed(99);
  clDeal deal(*board, random);
  deal.DealRandom();
  std::map<TileFace, int> count;
  for (int i = 0; i < 144; ++i) {
    ASSERT_TRUE(board->Place(i).inPlay);
    ++count[board->Place(i).face];
  }
  for (TileFace f = 0; f < 42; ++f) EXPECT_EQ(count[f], f < 34 ? 4 : 1);

  // Seven places make three pairs, so the last index, 6, stays out of play. The generator simply
  // runs on from the first deal, since this result does not depend on the draws.
  auto odd = BoardOf(Grid(7, 1));
  clDeal oddDeal(*odd, random);
  oddDeal.DealRandom();
  EXPECT_TRUE(odd->Place(5).inPlay);
  EXPECT_FALSE(odd->Place(6).inPlay);
}

TEST(RandomDeal, ShuffleMovesOnlyTheFacesInPlay) {
  auto board = BoardOf(Grid(12, 12));
  clRandom random;
  random.Seed(5);
  clDeal deal(*board, random);
  deal.DealRandom();
  for (int i = 0; i < 100; ++i) board->Place(i).inPlay = false;
  std::vector<TileFace> before;
  for (int i = 100; i < 144; ++i) before.push_back(board->Place(i).face);
  // The current state serves as a new seed for StateAfter, which works because seeding with a
  // number makes that number the state. 144 places less the 100 taken out leave 44 draws.
  const int32_t state = random.State();
  deal.ShuffleInPlay();
  EXPECT_EQ(random.State(), StateAfter(state, 44)) << "one draw per tile in play";
  std::vector<TileFace> after;
  for (int i = 100; i < 144; ++i) after.push_back(board->Place(i).face);
  // The seed is fixed, so this cannot fail by chance on some runs. Sorting both lists afterwards
  // shows that the same faces are there, merely in other places.
  EXPECT_NE(after, before);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

TEST(RandomDeal, ShufflingStopsWhenNoShuffleCanHelp) {
  // A stack of two: only the top is ever free.
  auto board = BoardOf({{0, 0, 0}, {0, 0, 1}});
  clRandom random;
  random.Seed(3);
  clDeal deal(*board, random);
  deal.DealRandom();
  EXPECT_FALSE(deal.ShuffleUntilPair());
  // A stuck generator repeats one permutation for ever; the loop still ends.
  auto grid = BoardOf(Grid(6, 1));
  clRandom stuck;
  stuck.Seed(2147483647);
  clDeal stuckDeal(*grid, stuck);
  stuckDeal.DealRandom();
  // Whether the row ends up with a pair depends on the one permutation it gets, so the return
  // value is left unchecked. What counts is that the call returns and that the state has not
  // moved.
  stuckDeal.ShuffleUntilPair();
  EXPECT_EQ(stuck.State(), 2147483647);
}

TEST(Deals, IdenticalNumbersGiveIdenticalDeals) {
  auto board = BoardOf(Grid(12, 12));
  auto again = BoardOf(Grid(12, 12));
  for (int32_t number : {1, 2, 1000, 2147483646}) {
    for (bool guaranteed : {false, true}) {
      std::vector<TileFace> faces[2];
      clLayout* boards[2] = {board.get(), again.get()};
      for (int k = 0; k < 2; ++k) {
        // Both runs share one generator, so it is seeded again before each deal; otherwise the
        // second board would continue from where the first one stopped.
        SharedRandom().Seed(number);
        clDeal deal(*boards[k], SharedRandom());
        if (guaranteed) {
          deal.DealGuaranteed(true);
        } else {
          deal.DealRandom();
          deal.ShuffleUntilPair();
        }
        // This extra shuffle starts from the state the deal left behind, so it also brings out a
        // difference in the number of draws that the faces alone might hide.
        deal.ShuffleInPlay();
        faces[k] = Faces(*boards[k]);
      }
      EXPECT_EQ(faces[0], faces[1]) << number << (guaranteed ? " guaranteed" : " random");
    }
  }
}

// Takes the pairs off in the reverse order of placement; each must be two
// free tiles of one match class.
void ExpectClearsInReverse(clLayout& board, const std::vector<int32_t>& order, const std::string& what) {
  ASSERT_EQ(order.size() % 2, 0u);
  for (std::size_t k = order.size(); k >= 2; k -= 2) {
    const int a = order[k - 2], b = order[k - 1];
    // Both tiles are tested before either goes, so a tile that is freed only by its partner's
    // removal does not pass as a legal pair.
    ASSERT_TRUE(board.IsFree(a) && board.IsFree(b)) << what << ": pair " << k / 2 << " not free";
    ASSERT_TRUE(tileface::Matches(board.Place(a).face, board.Place(b).face)) << what;
    board.Place(a).inPlay = board.Place(b).inPlay = false;
  }
  EXPECT_TRUE(board.IsEmpty()) << what;
}

TEST(GuaranteedDeal, ClearsInReverseAndPlacesBonusTilesAsPairs) {
  auto board = BoardOf(Grid(12, 12));
  for (int32_t number = 1; number <= 20; ++number) {
    clRandom random;
    random.Seed(number);
    clDeal deal(*board, random);
    ASSERT_TRUE(deal.DealGuaranteed(true));
    const auto& order = deal.PlacementOrder();
    ASSERT_EQ(order.size(), 144u);
    for (std::size_t k = 0; k < order.size(); k += 2) {
      const TileFace a = board->Place(order[k]).face, b = board->Place(order[k + 1]).face;
      // A flower may only be paired with a flower and a season with a season; two ordinary tiles
      // pass because both sides are false.
      EXPECT_EQ(tileface::IsFlower(a), tileface::IsFlower(b));
      EXPECT_EQ(tileface::IsSeason(a), tileface::IsSeason(b));
    }
    ExpectClearsInReverse(*board, order, "game " + std::to_string(number));
  }
}

TEST(GuaranteedDeal, ASingleRowGrowsAsOneRun) {
  for (int n : {5, 6}) {
    auto board = BoardOf(Row(n));
    for (int32_t number = 1; number <= 30; ++number) {
      clRandom random;
      random.Seed(number);
      clDeal deal(*board, random);
      const bool complete = deal.DealGuaranteed(true);
      EXPECT_EQ(complete, n % 2 == 0) << "an odd place can never be paired";
      const auto& order = deal.PlacementOrder();
      // Clearing the lowest bit rounds down to whole pairs: a row of 5 gets 4 tiles, so an
      // incomplete deal still keeps what it could place.
      ASSERT_EQ(order.size(), static_cast<std::size_t>(n & ~1));
      std::vector<int32_t> placed;
      for (int32_t id : order) {
        placed.push_back(static_cast<int32_t>(board->Place(id).x));
        const auto [lo, hi] = std::minmax_element(placed.begin(), placed.end());
        // The tiles placed so far must fill their span after every single tile, not just after a
        // pair. Positions 2, 3, 1 span 3 and count 3, while 2 and 4 span 3 but count only 2.
        EXPECT_EQ(*hi - *lo + 1, static_cast<int32_t>(placed.size())) << "game " << number << ": a gap";
      }
    }
  }
}

TEST(GuaranteedDeal, ATileOnTopComesAfterTheOneBelow) {
  const std::vector<clPlacePosition> places = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1.5, 0, 1}, {1.5, 0, 2}};
  auto board = BoardOf(places);
  for (int32_t number = 1; number <= 30; ++number) {
    clRandom random;
    random.Seed(number);
    clDeal deal(*board, random);
    ASSERT_TRUE(deal.DealGuaranteed(true));
    const auto& order = deal.PlacementOrder();
    // Finds a place by its position instead of its index and gives its slot in the order, or -1 if
    // it was not placed. Halves are exact in a double, so comparing with == works.
    auto when = [&](double x, double z) {
      for (std::size_t k = 0; k < order.size(); ++k) {
        if (board->Place(order[k]).x == x + 0.0 && board->Place(order[k]).z == z) return static_cast<int>(k);
      }
      return -1;
    };
    EXPECT_LT(when(1, 0), when(1.5, 1));
    EXPECT_LT(when(2, 0), when(1.5, 1));
    EXPECT_LT(when(1.5, 1), when(1.5, 2));
    // Comparing slots alone would accept a tile and the one on top of it as the two halves of one
    // pair. The clearing check excludes that, because the lower one is not free.
    ExpectClearsInReverse(*board, order, "game " + std::to_string(number));
  }
}

TEST(GuaranteedDeal, ALayoutThatNeverOffersTwoPlacesEndsWithAPartialDeal) {
  // Only the bottom of a stack can take a tile, so no pair ever fits.
  auto stack = BoardOf({{0, 0, 0}, {0, 0, 1}});
  clRandom random;
  random.Seed(1);
  clDeal deal(*stack, random);
  EXPECT_FALSE(deal.DealGuaranteed(true));
  // The number of retries before giving up grows with the layout: 200 for these two places and 400
  // for the four below.
  EXPECT_EQ(deal.Retries(), 200);
  EXPECT_TRUE(stack->IsEmpty());

  // Four places on one spot (an import whose places were never given):
  // every one can start, but after the first none can follow.
  auto spot = BoardOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  clDeal spotDeal(*spot, random);
  EXPECT_FALSE(spotDeal.DealGuaranteed(true));
  EXPECT_EQ(spotDeal.Retries(), 400);
  EXPECT_TRUE(spot->IsEmpty()) << "no lone first tile is left behind";

  // With most of a layout placeable the deal keeps whole pairs only.
  std::vector<clPlacePosition> mixed = Row(4);
  for (int k = 0; k < 4; ++k) mixed.push_back({10, 0, 0});
  auto partial = BoardOf(mixed);
  clDeal partialDeal(*partial, random);
  EXPECT_FALSE(partialDeal.DealGuaranteed(true));
  EXPECT_EQ(partialDeal.PlacementOrder().size() % 2, 0u);
  ExpectClearsInReverse(*partial, partialDeal.PlacementOrder(), "partial");
}

// Layouts on which not even one pair can be dealt are told from those that
// deal at least partly, without drawing from any generator.
TEST(GuaranteedDeal, LayoutsWithoutAnyDealablePairAreKnown) {
  std::vector<clPlacePosition> mixed = Row(4);
  for (int k = 0; k < 4; ++k) mixed.push_back({10, 0, 0});
  const struct {
    const char* name;
    std::vector<clPlacePosition> places;
    bool dealable;
  } cases[] = {
      {"no place", {}, false},
      {"one place", {{0, 0, 0}}, false},
      {"a stack of two", {{0, 0, 0}, {0, 0, 1}}, false},
      {"four on one spot", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, false},
      {"a tower on one base", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, false},
      {"two apart", {{0, 0, 0}, {5, 5, 0}}, true},
      {"a row", Row(6), true},
      {"partly dealable", mixed, true},
      {"a grid", Grid(12, 12), true},
  };
  for (const auto& c : cases) {
    auto board = BoardOf(c.places);
    // CanDealAPair is handed no generator, so the shared one is the one to watch: its state must
    // still be 77 afterwards.
    SharedRandom().Seed(77);
    EXPECT_EQ(clDeal::CanDealAPair(*board), c.dealable) << c.name;
    EXPECT_EQ(SharedRandom().State(), 77) << c.name;
    EXPECT_TRUE(board->IsEmpty()) << c.name;
  }
}

TEST(GuaranteedDeal, CandidatesAskTheBoardAsItIs) {
  auto board = BoardOf(Row(4));
  clRandom random;
  clDeal deal(*board, random);
  EXPECT_EQ(deal.FirstCandidates(), 4) << "an empty row can start anywhere";
  board->Place(1).inPlay = true;
  EXPECT_EQ(deal.FirstCandidates(), 2) << "then only from its ends";
  // FirstCandidates returns a count and leaves the place indexes in Candidates. With place 1
  // filled, its neighbours 0 and 2 qualify, while 3 would leave a gap.
  EXPECT_EQ(deal.Candidates()[0], 0);
  EXPECT_EQ(deal.Candidates()[1], 2);
  EXPECT_FALSE(deal.Placeable(3));
  board->Place(0).inPlay = true;
  EXPECT_EQ(deal.SecondCandidates(2), 1);
  EXPECT_EQ(deal.Candidates()[0], 2);
}

// Random small layouts, dealt by the generator and by the plain step by step
// version of the rules: the same places in the same order, the same faces.
TEST(GuaranteedDeal, MatchesThePlainRulesOnRandomLayouts) {
  std::mt19937 rng(20240601);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<clPlacePosition> places;
    // Gives an even count from 4 to 42. The loop below cannot run out of room: a tile blocks at
    // most 9 of the 128 half-tile spots on its level, so a level with 13 tiles has a free spot,
    // and with 41 tiles placed one of the three levels has no more than 13.
    const int n = 2 * static_cast<int>(2 + rng() % 20);
    while (static_cast<int>(places.size()) < n) {
      // The remainders are taken from the raw mt19937 output, which the standard fixes, and braces
      // evaluate from left to right, so the same layouts arise on every platform.
      clPlacePosition p{(rng() % 16) * 0.5, (rng() % 8) * 0.5, static_cast<double>(rng() % 3)};
      bool clash = false;
      for (const clPlacePosition& q : places) {
        clash = clash || (q.z == p.z && std::fabs(q.x - p.x) < 1 && std::fabs(q.y - p.y) < 1);
      }
      if (!clash) places.push_back(p);
    }
    auto board = BoardOf(places);
    auto plain = BoardOf(places);
    // The second number is dealt onto boards still full from the first, so a deal also has to
    // begin by clearing what it finds.
    for (int32_t number : {1, 777}) {
      clRandom r1, r2;
      r1.Seed(number);
      r2.Seed(number);
      clDeal deal(*board, r1);
      ReferenceDeal reference(*plain, r2);
      const bool done = deal.DealGuaranteed(true);
      ASSERT_EQ(done, reference.DealGuaranteed()) << "trial " << trial;
      ASSERT_EQ(deal.Retries(), reference.retries) << "trial " << trial;
      ASSERT_EQ(std::vector<int>(deal.PlacementOrder().begin(), deal.PlacementOrder().end()), reference.order);
      ASSERT_EQ(Faces(*board), Faces(*plain)) << "trial " << trial;
      ASSERT_EQ(r1.State(), r2.State());
    }
  }
}

}  // namespace
