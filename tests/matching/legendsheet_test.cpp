// Where faces go on the discards and legend sheets for the three layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/tileset.h"
#include "matching/ui/legendsheet.h"

namespace {

using namespace tilesheet;

constexpr int W = 40, H = 50;

// The discards window and the legend put the ordinary faces at the same
// places, rows far enough apart for a caption above each.
TEST(TileSheet, OrdinaryLayoutRowsAndColumns) {
  struct Case {
    int face;
    int x, y;
  } cases[] = {
      {0, 20, 25},    {8, 340, 25},   {9, 20, 100},   {18, 20, 175},  {27, 40, 250},  {29, 120, 250},
      {30, 220, 250}, {33, 340, 250}, {34, 20, 325},  {37, 140, 325}, {38, 220, 325}, {41, 340, 325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const clPlace d = DiscardPlace(kOrdinary, c.face, W, H), l = LegendPlace(kOrdinary, c.face, W, H);
    EXPECT_TRUE(d.shown);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(l.x, c.x);
    EXPECT_EQ(l.y, c.y);
  }
  EXPECT_EQ(DiscardHeight(kOrdinary, H), 8 * H);
}

// A full pile (four tiles, each a side's depth up and left of the one
// below) stays on the sheet, clear of the row above and of every caption,
// for tile sets of shallow and of deep sides.
TEST(TileSheet, FullPilesStayClearOfRowsAboveAndOfCaptions) {
  for (const int dx : {W / 8, W / 6}) {
    const int dy = dx * H / W, rise = 3 * dy;
    const std::vector<clCaptionBox> captions = Captions(W, H, dy);
    for (int f = 0; f < 42; ++f) {
      SCOPED_TRACE(std::to_string(dx) + "/" + std::to_string(f));
      const clPlace p = DiscardPlace(kOrdinary, f, W, H, dy);
      ASSERT_TRUE(p.shown);
      const int left = p.x - 3 * dx, top = p.y - rise, right = p.x + W + dx, bottom = p.y + H + dy;
      EXPECT_GE(left, 0);
      EXPECT_GE(top, 0);
      EXPECT_LE(right, Width(W));
      EXPECT_LE(bottom, DiscardHeight(kOrdinary, H, dy));
      for (int g = 0; g < 42; ++g) {
        const clPlace q = DiscardPlace(kOrdinary, g, W, H, dy);
        if (q.y >= p.y) continue;
        // A place of an earlier row: its tile with its side ends above this pile.
        if (q.x + W + dx > left && q.x < right) {
          EXPECT_LE(q.y + H + dy, top) << "under face " << g;
        }
      }
      for (const clCaptionBox& c : captions) {
        const bool apart = c.x + c.width <= left || c.x >= right || c.y + c.height <= top || c.y >= bottom;
        EXPECT_TRUE(apart) << c.text;
      }
    }
  }
  // Without piles the discards and the legend share their places.
  EXPECT_EQ(DiscardPlace(kOrdinary, 20, W, H, 0).y, LegendPlace(kOrdinary, 20, W, H).y);
}

TEST(TileSheet, CustomSetsShowTheSevenHonoursInOneRow) {
  for (int f = 27; f < 34; ++f) {
    const clPlace p = LegendPlace(kCustom, f, W, H);
    EXPECT_EQ(p.y, 212);
    EXPECT_EQ(p.x, static_cast<int>((f - 27 + 1.5) * W));
  }
  EXPECT_EQ(LegendPlace(kCustom, 9, W, H).y, 87);
  EXPECT_EQ(LegendHeight(kCustom, H), 7 * H);
}

TEST(TileSheet, TypeThreeSharesOnePlaceForFlowersAndOneForSeasons) {
  const clPlace flower = DiscardPlace(kAbstract, 34, W, H);
  for (int f = 35; f < 38; ++f) {
    EXPECT_EQ(DiscardPlace(kAbstract, f, W, H).x, flower.x);
    EXPECT_FALSE(LegendPlace(kAbstract, f, W, H).shown);
    EXPECT_EQ(MarkGlyph(kAbstract, f), -1);
  }
  EXPECT_EQ(flower.x, 300);
  EXPECT_EQ(DiscardPlace(kAbstract, 40, W, H).x, 340);
  EXPECT_TRUE(LegendPlace(kAbstract, 38, W, H).shown);
  EXPECT_EQ(DiscardHeight(kAbstract, H), 23 * H / 4);
  EXPECT_EQ(MarkGlyph(kAbstract, 34), glyph::kMark);
  EXPECT_EQ(MarkGlyph(kAbstract, 38), glyph::kMark);
}

TEST(TileSheet, GlyphMarks) {
  EXPECT_EQ(MarkGlyph(kOrdinary, 0), 1);
  EXPECT_EQ(MarkGlyph(kOrdinary, 26), 9);
  EXPECT_EQ(MarkGlyph(kOrdinary, 27), 17);
  EXPECT_EQ(MarkGlyph(kOrdinary, 28), 19);
  EXPECT_EQ(MarkGlyph(kOrdinary, 29), 18);
  EXPECT_EQ(MarkGlyph(kOrdinary, 30), 10);
  EXPECT_EQ(MarkGlyph(kOrdinary, 33), 13);
  EXPECT_EQ(MarkGlyph(kOrdinary, 40), 0);
  EXPECT_EQ(MarkGlyph(kCustom, 5), 0);
  EXPECT_EQ(MarkGlyph(kCustom, 30), 0);
}

TEST(TileSheet, KindOfATileSet) {
  clTileSetInfo info;
  EXPECT_EQ(KindOf(nullptr), kOrdinary);
  info.type = 1;
  EXPECT_EQ(KindOf(&info), kOrdinary);
  info.type = 3;
  EXPECT_EQ(KindOf(&info), kAbstract);
  info.type = 2;
  info.custom = true;
  EXPECT_EQ(KindOf(&info), kCustom);
}

}  // namespace
