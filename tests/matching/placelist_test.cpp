#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "matching/placelist.h"

namespace {

std::vector<int32_t> List(const int32_t* l) {
  std::vector<int32_t> v;
  for (int k = 0; k < 8 && l[k] >= 0; ++k) v.push_back(l[k]);
  return v;
}

// Index in the finished list of the place given as position `p` of the input.
int IndexOf(const std::vector<clPlaceEntry>& list, int p) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].record == p) return static_cast<int>(i);
  }
  return -1;
}

std::vector<clPlaceEntry> Built(const std::vector<clPlacePosition>& positions) {
  std::vector<clPlaceEntry> list(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    list[i].record = static_cast<int32_t>(i);
    list[i].x = placelist::ToUnits(positions[i].x);
    list[i].y = placelist::ToUnits(positions[i].y);
    list[i].z = placelist::ToUnits(positions[i].z);
  }
  placelist::Build(list);
  return list;
}

TEST(PlaceList, NeighboursCoverEachOtherButNotOneWidthAwayOneLevelUp) {
  // 0 and 1 side by side; 2 one width right of 1 and one level higher.
  const auto list = Built({{1, 0, 0}, {0, 0, 0}, {2, 0, 1}});
  const int a = IndexOf(list, 1), b = IndexOf(list, 0), c = IndexOf(list, 2);
  EXPECT_LT(a, b) << "the left one is drawn first";
  EXPECT_EQ(List(list[a].cover), (std::vector<int32_t>{b}));
  EXPECT_EQ(List(list[b].cover), (std::vector<int32_t>{a}));
  EXPECT_TRUE(List(list[c].cover).empty());
  EXPECT_EQ(List(list[b].support), (std::vector<int32_t>{a}));
}

TEST(PlaceList, CoverHoldsOverlappingPlacesAboveAndNeighboursHalfARowOff) {
  // 0 at the bottom, 1 to its right half a row lower, 2 on top half shifted,
  // 3 two levels up (too high), 4 a full row lower (not beside it).
  const auto list = Built({{0, 0, 0}, {1, 0.5, 0}, {0.5, 0, 1}, {0, 0, 2}, {0, 1, 0}});
  const int t = IndexOf(list, 0);
  std::vector<int32_t> expected = {IndexOf(list, 1), IndexOf(list, 2)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(List(list[t].cover), expected);
  // Supports are the reverse relation.
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (int32_t c : List(list[i].cover)) {
      const auto s = List(list[c].support);
      EXPECT_NE(std::find(s.begin(), s.end(), static_cast<int32_t>(i)), s.end());
    }
  }
}

TEST(PlaceList, DrawingOrderPutsLeftAboveAndLowerFirst) {
  // A 3 x 2 block with a tile on top, given in scrambled order.
  const auto list = Built({{1, 1, 0}, {0.5, 0.5, 1}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {2, 1, 0}});
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const clPlaceEntry &p = list[i], &q = list[j];
      if (q.z > p.z) continue;
      EXPECT_FALSE(q.z < p.z) << "a lower place after a higher one";
      EXPECT_FALSE(q.x < p.x && q.y <= p.y) << "a place left of an earlier one";
    }
  }
  EXPECT_EQ(list.back().record, 1) << "the top tile comes last";
}

TEST(PlaceList, OverlappingPlacesStillGetAnOrder) {
  // Each of these asks to be drawn before the other.
  const auto list = Built({{0, 0.5, 0}, {0.5, 0, 0}, {0.25, 0.25, 0}, {1, 1, 0}});
  EXPECT_EQ(list.size(), 4u);
}

TEST(PlaceList, ListsKeepAtMostEight) {
  // A tile under a 3 x 3 grid of quarter-shifted tiles and many neighbours.
  std::vector<clPlacePosition> places = {{1, 1, 0}};
  for (double dx : {-0.5, 0.0, 0.5}) {
    for (double dy : {-0.5, 0.0, 0.5}) places.push_back({1 + dx, 1 + dy, 1});
  }
  places.push_back({0, 1, 0});
  places.push_back({2, 1, 0});
  const auto list = Built(places);
  EXPECT_EQ(List(list[IndexOf(list, 0)].cover).size(), 8u);
}

TEST(PlaceList, StartsBlockedFollowsTheFreeRule) {
  auto list = Built({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_FALSE(placelist::StartsBlocked(list, IndexOf(list, 0)));
  EXPECT_TRUE(placelist::StartsBlocked(list, IndexOf(list, 1)));
  list = Built({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(placelist::StartsBlocked(list, IndexOf(list, 1)));
  list = Built({{0, 0, 0}, {0, 0, 1}});
  EXPECT_TRUE(placelist::StartsBlocked(list, IndexOf(list, 0)));
}

TEST(PlaceList, UnitsRoundHalfUpAndStayBounded) {
  EXPECT_EQ(placelist::ToUnits(1.0), 96);
  EXPECT_EQ(placelist::ToUnits(0.5), 48);
  EXPECT_EQ(placelist::ToUnits(0.125), 12);
  EXPECT_EQ(placelist::ToUnits(1e300), 100000000);
  EXPECT_EQ(placelist::ToUnits(std::nan("")), 0);
}

TEST(PlaceList, MakeLayoutDividesBy96) {
  const clLayoutData data = placelist::MakeLayout({{1.5, 0, 0}, {0.5, 0, 0}}, "Made", 1);
  ASSERT_EQ(data.records.size(), 2u);
  EXPECT_EQ(data.records[0].x, 0.5);
  EXPECT_EQ(data.records[1].x, 1.5);
  EXPECT_EQ(data.records[0].cover[0], 1);
  EXPECT_EQ(data.flags, 1);
  EXPECT_EQ(data.name, "Made");
}

}  // namespace
