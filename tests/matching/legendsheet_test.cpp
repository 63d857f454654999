// Where faces go on the discards and legend sheets for the three layouts.
#include <gtest/gtest.h>

#include "graphics/tileset.h"
#include "matching/ui/legendsheet.h"

namespace {

using namespace tilesheet;

constexpr int W = 40, H = 50;

TEST(TileSheet, OrdinaryLayoutRowsAndColumns) {
  struct Case {
    int face;
    int dx, dy;  // discards
    int lx, ly;  // legend
  } cases[] = {
      {0, 20, 25, 20, 25},      {8, 340, 25, 340, 25},     {9, 20, 87, 20, 100},    {18, 20, 150, 20, 175},
      {27, 40, 212, 40, 250},   {29, 120, 212, 120, 250},  {30, 220, 212, 220, 250}, {33, 340, 212, 340, 250},
      {34, 20, 275, 20, 325},   {37, 140, 275, 140, 325},  {38, 220, 275, 220, 325}, {41, 340, 275, 340, 325},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const clPlace d = DiscardPlace(kOrdinary, c.face, W, H), l = LegendPlace(kOrdinary, c.face, W, H);
    EXPECT_TRUE(d.shown);
    EXPECT_EQ(d.x, c.dx);
    EXPECT_EQ(d.y, c.dy);
    EXPECT_EQ(l.x, c.lx);
    EXPECT_EQ(l.y, c.ly);
  }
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
