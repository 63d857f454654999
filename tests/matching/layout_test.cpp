/*
 * Checks clLayout on small boards built in memory: extent, blocked tiles, finding a tile by pixel,
 * matching, shading and taking pairs. BoardOf loads the places out of play, so tests about play
 * first use SetAllInPlay or SetFaces. The board shifts all positions by one origin and numbers the
 * places itself, so tests look up a place by its input position with IdOf instead of relying on
 * the input order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout_builder.h"
#include "matching/layout.h"

using namespace testing_support;

namespace {

// The place number of an input position, after the board moved every place
// by the same origin.
int IdOf(const clLayout& board, const std::vector<clPlacePosition>& places, clPlacePosition p) {
  // Works out again, axis by axis, the shift that the board applied.
  double origin[3];
  for (int a = 0; a < 3; ++a) {
    double lo = 1e9, hi = -1e9;
    for (const clPlacePosition& q : places) {
      const double v = a == 0 ? q.x : a == 1 ? q.y : q.z;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The span is widened to a whole number and the slack split between both ends. For x from 1.5
    // to 15 the span is 13.5, the slack 0.5 and the origin 1.5 - 0.25 = 1.25, so the leftmost
    // place lands at 0.25. A whole span has no slack, and the lowest value becomes 0.
    origin[a] = lo - (std::ceil(hi - lo) - (hi - lo)) / 2;
  }
  for (int i = 0; i < board.Count(); ++i) {
    const clTile& t = board.Place(i);
    // The tolerance absorbs rounding, as both sides come from subtracting doubles.
    if (std::fabs(t.x - (p.x - origin[0])) < 1e-9 && std::fabs(t.y - (p.y - origin[1])) < 1e-9 &&
        std::fabs(t.z - (p.z - origin[2])) < 1e-9) {
      return i;
    }
  }
  // No place at that position; FreeRule asserts against this before it asks about the tile.
  return -1;
}

TEST(Layout, ExtentCentresAFractionalSpanInWholeTiles) {
  auto board = BoardOf({{1.5, 2, 0}, {15, 2, 0}, {8, 4.5, 1}});
  // The span is 13.5: ceil 14, plus 1 for the width of the last tile.
  EXPECT_EQ(board->Columns(), 15);
  EXPECT_EQ(board->Rows(), 4);   // span 2.5: ceil 3 + 1
  EXPECT_EQ(board->Levels(), 2);
  double minX = 100, minY = 100;
  for (int i = 0; i < board->Count(); ++i) {
    minX = std::min(minX, board->Place(i).x);
    minY = std::min(minY, board->Place(i).y);
  }
  EXPECT_DOUBLE_EQ(minX, 0.25);
  EXPECT_DOUBLE_EQ(minY, 0.25);
}

TEST(Layout, AFailedLoadLeavesAnEmptyBoard) {
  auto board = BoardOf(Row(4));
  // The failed load must also clear the four places loaded before it.
  EXPECT_FALSE(board->LoadFile("/nonexistent/tsln.layout"));
  EXPECT_EQ(board->Count(), 0);
  EXPECT_TRUE(board->IsEmpty());
  EXPECT_TRUE(board->AllMatches().empty());
}

TEST(Layout, ListsFromMemoryAreCheckedToo) {
  clLayoutData data;
  data.records.resize(2);
  data.records[0].cover[0] = 0;    // itself
  data.records[0].cover[1] = 575;  // no such place
  data.records[0].cover[2] = 1;
  clLayout board;
  ASSERT_TRUE(board.Load(data));
  // Both bad entries are dropped and the good one moves up to slot 0, where the list then ends
  // with -1.
  EXPECT_EQ(board.CoverList(0)[0], 1);
  EXPECT_EQ(board.CoverList(0)[1], -1);
}

// The free rule: each case is a board, the tiles in play, the tile asked
// about and the answer.
TEST(Layout, FreeRule) {
  struct Case {
    const char* what;
    std::vector<clPlacePosition> places;
    std::vector<int> outOfPlay;  // input positions taken off the board
    clPlacePosition asked;
    bool blocked;
  };
  // A tile is blocked when a tile in play overlaps it from above, or when it has neighbours in
  // play on both sides. A neighbour half a row off still counts, one a full row off does not.
  // Above, any overlap is enough, but a tile exactly one width away only touches and leaves it
  // free.
  const Case cases[] = {
      {"alone", {{0, 0, 0}}, {}, {0, 0, 0}, false},
      {"a neighbour on the left only", {{0, 0, 0}, {1, 0, 0}}, {}, {1, 0, 0}, false},
      {"a neighbour on the right only", {{0, 0, 0}, {1, 0, 0}}, {}, {0, 0, 0}, false},
      {"neighbours on both sides", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {}, {1, 0, 0}, true},
      {"one side taken away", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0}, {1, 0, 0}, false},
      {"right neighbour half a row lower still counts", {{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}}, {}, {1, 0, 0}, true},
      {"a row lower is no neighbour", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {}, {1, 0, 0}, false},
      {"half a tile on top blocks", {{0, 0, 0}, {0.5, 0, 1}}, {}, {0, 0, 0}, true},
      {"on top, sides empty", {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {1, 0, 1}}, {1, 2}, {1, 0, 0}, true},
      {"one width away one level up", {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}}, {2}, {0, 0, 0}, false},
      {"the top tile itself", {{0, 0, 0}, {0, 0, 1}}, {}, {0, 0, 1}, false},
  };
  for (const Case& c : cases) {
    auto board = BoardOf(c.places);
    SetAllInPlay(*board);
    // These numbers index the case's own places, so each goes through IdOf to become a place
    // number of the board.
    for (int p : c.outOfPlay) {
      const clPlacePosition& q = c.places[static_cast<std::size_t>(p)];
      board->Place(IdOf(*board, c.places, q)).inPlay = false;
    }
    const int id = IdOf(*board, c.places, c.asked);
    ASSERT_GE(id, 0) << c.what;
    EXPECT_EQ(board->IsBlocked(id), c.blocked) << c.what;
    // Taken off only after the real question, since this changes the board the case is about.
    board->Place(id).inPlay = false;
    EXPECT_FALSE(board->IsBlocked(id)) << c.what << ": a tile out of play is never blocked";
  }
}

TEST(Layout, TileAtFindsTheTopmostFaceWithAShrunkRectangle) {
  // Two places side by side and one on top of both.
  const std::vector<clPlacePosition> places = {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 1}};
  auto board = BoardOf(places);
  SetAllInPlay(*board);
  const int left = IdOf(*board, places, places[0]), top = IdOf(*board, places, places[2]);
  ASSERT_EQ(top, 2) << "drawn last";
  // 40 x 50 pixel faces; each level lifts a tile 4 pixels up and left.
  const FaceRectFn geometry = [](const clTile& t) {
    const int x = static_cast<int>(t.x * 40 - t.z * 4), y = static_cast<int>(t.y * 50 - t.z * 4);
    return clFaceRect{x, y, x + 40, y + 50};
  };
  EXPECT_EQ(board->TileAt(30, 20, geometry), top);
  EXPECT_EQ(board->TileAt(5, 20, geometry), left);
  EXPECT_EQ(board->TileAt(2, 2, geometry), left) << "left and top edges count";
  EXPECT_EQ(board->TileAt(1, 20, geometry), -1) << "within 2 pixels of the edge";
  EXPECT_EQ(board->TileAt(37, 47, geometry), left) << "below the top tile's face";
  EXPECT_EQ(board->TileAt(38, 20, geometry), top);
  // Without the top tile, x 38 falls in the gap between the left face, which ends at 37, and the
  // right one, which starts at 42.
  board->Place(top).inPlay = false;
  EXPECT_EQ(board->TileAt(30, 20, geometry), left);
  EXPECT_EQ(board->TileAt(38, 20, geometry), -1) << "right and bottom edges do not";
}

// Faces for a row of places: every place in play with the given face.
void SetFaces(clLayout& board, const std::vector<TileFace>& faces) {
  // The faces are indexed by place number, not by input order, and there must be at least one for
  // each place.
  for (int i = 0; i < board.Count(); ++i) {
    board.Place(i).inPlay = true;
    board.Place(i).face = faces[static_cast<std::size_t>(i)];
  }
}

TEST(Layout, MatchesCountThreeAndTwoFreeTilesAsFour) {
  // Separate single places (all free): three circles 1, two flowers, one
  // lone dragon, and a blocked circle 1 in the middle of a row of three.
  std::vector<clPlacePosition> places;
  // Every second column stays empty, so none of these six has a neighbour.
  for (int i = 0; i < 6; ++i) places.push_back({static_cast<double>(2 * i), 0, 0});
  for (int i = 0; i < 3; ++i) places.push_back({static_cast<double>(i), 2, 0});
  auto board = BoardOf(places);
  // The loop below overwrites eight of the nine entries; 27 stays on the place at x 10 alone and
  // finds no partner.
  std::vector<TileFace> faces(9, 27);
  // Faces are picked by position because place numbers need not follow the input. Both spans are
  // whole numbers, so the coordinates are not shifted and can be compared exactly.
  for (int i = 0; i < board->Count(); ++i) {
    const clTile& t = board->Place(i);
    if (t.y == 0 && t.x < 5) faces[static_cast<std::size_t>(i)] = 0;  // circles at x 0, 2, 4
    // x 6 gives face 34 and x 8 gives 35: different faces of one match class.
    if (t.y == 0 && t.x > 5 && t.x < 9) faces[static_cast<std::size_t>(i)] = static_cast<TileFace>(34 + (t.x - 6) / 2);
    // The ends get 30 and 32, which match nothing, and the blocked middle gets the circle.
    if (t.y == 2) faces[static_cast<std::size_t>(i)] = t.x == 1 ? 0 : 30 + static_cast<int>(t.x);
  }
  SetFaces(*board, faces);
  const clBoardStatus status = board->CountStatus();
  EXPECT_EQ(status.tiles, 9);
  // Three free circles make 3 pairs and two flowers make 1. Counting the blocked circle too would
  // make 6 + 1.
  EXPECT_EQ(status.matches, 4);
  EXPECT_TRUE(board->HasPair());
  EXPECT_FALSE(board->AtMostOneFree());
  const auto all = board->AllMatches();
  ASSERT_EQ(all.size(), 4u);
  // Circles (class 0) before flowers (class 34), each in record order.
  EXPECT_EQ(tileface::MatchClass(board->Place(all[0].a).face), 0);
  EXPECT_LT(all[0].a, all[0].b);
  EXPECT_EQ(tileface::MatchClass(board->Place(all[3].a).face), 34);
  const int blockedCircle = IdOf(*board, places, {1, 2, 0});
  EXPECT_TRUE(board->IsBlocked(blockedCircle));
  for (const clTilePair& p : all) EXPECT_NE(p.b, blockedCircle);

  const int circle = IdOf(*board, places, {2, 0, 0});
  const auto partners = board->MatchesFor(circle);
  // The partners are the other two free circles; the tile asked about comes first in each pair.
  ASSERT_EQ(partners.size(), 2u);
  EXPECT_EQ(partners[0].a, circle);
  EXPECT_LT(partners[0].b, partners[1].b);
}

TEST(Layout, EmptyAndOneFreeBoards) {
  const std::vector<clPlacePosition> places = {{0, 0, 0}, {0, 0, 1}, {5, 0, 0}};
  auto board = BoardOf(places);
  // No place is in play yet, so the board counts as empty although it holds three places.
  EXPECT_TRUE(board->IsEmpty());
  EXPECT_TRUE(board->AtMostOneFree());
  SetFaces(*board, {3, 3, 3});
  EXPECT_FALSE(board->IsEmpty());
  EXPECT_FALSE(board->AtMostOneFree());
  EXPECT_TRUE(board->HasPair());
  // What is left is the stack of two: equal faces, but the lower one is covered, so there is no
  // pair.
  board->Place(IdOf(*board, places, {5, 0, 0})).inPlay = false;
  EXPECT_TRUE(board->AtMostOneFree()) << "only the top of the stack is free";
  EXPECT_FALSE(board->HasPair());
  EXPECT_EQ(board->CountStatus().matches, 0);
  EXPECT_TRUE(board->AllMatches().empty());
}

TEST(Layout, ShadeFollowsTheLevelWhenShadingIsOn) {
  clLayout board;
  board.SetShading(true);
  board.Load(placelist::MakeLayout({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, "Stack", 0));
  EXPECT_EQ(board.Levels(), 3);
  // Shade counts the levels down from the top: with three levels the bottom place gets 2 and the
  // top one 0.
  EXPECT_EQ(board.Place(0).shade, 2);
  EXPECT_EQ(board.Place(2).shade, 0);
  board.SetShading(false);
  EXPECT_EQ(board.ShadeFor(0), 0);
}

}  // namespace

namespace {

TEST(Layout, APairIsTakenOnlyWhenBothAreFreeAndMatch) {
  // A row of three with a fourth tile on the middle one.
  const std::vector<clPlacePosition> places = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 1}};
  auto board = BoardOf(places);
  SetAllInPlay(*board);
  const int left = IdOf(*board, places, {0, 0, 0}), middle = IdOf(*board, places, {1, 0, 0});
  const int right = IdOf(*board, places, {2, 0, 0}), top = IdOf(*board, places, {1, 0, 1});
  // Left and right have one neighbour each and are free; the middle tile is covered and also has
  // neighbours on both sides.
  board->Place(left).face = 5;
  board->Place(right).face = 5;
  board->Place(middle).face = 34;  // a flower
  board->Place(top).face = 35;     // another flower: same match class
  // Top and middle match by class, so that pair can fail only because middle is covered. Ids
  // outside the board must give false as well.
  struct Case {
    const char* what;
    int a, b;
    bool legal;
  } cases[] = {
      {"two free tiles of one face", left, right, true},
      {"the same tile twice", left, left, false},
      {"a covered tile", top, middle, false},
      {"different classes", left, top, false},
      {"an id beyond the board", left, 99, false},
      {"a negative id", -1, right, false},
  };
  for (const Case& c : cases) EXPECT_EQ(board->CanTakePair(c.a, c.b), c.legal) << c.what;

  ASSERT_TRUE(board->TakePair(left, right));
  // Both tiles went out of play with the first call, so the same pair is no longer legal.
  EXPECT_FALSE(board->TakePair(left, right)) << "a pair is taken once";
  EXPECT_FALSE(board->Place(left).inPlay);
  // Putting the pair back makes it legal again; asking with the ids swapped shows that their order
  // does not matter.
  board->PutBackPair(left, right);
  EXPECT_TRUE(board->CanTakePair(right, left));
}

}  // namespace
