// The left panel's buttons: which button a point hits, the press, move and
// release rules, and the pictures painted for each state over the pattern.
#include "gamelist/filterpanel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gamelist/layoutpreview.h"
#include "gamelist_test_support.h"
#include "graphics/device.h"

namespace {

using gamelist_testing::InDataFolder;

uint32_t PixelOf(const clImage& image, int x, int y) {
  uint32_t v = 0;
  std::memcpy(&v, image.PixelAt(x, y), 4);
  return v;
}

TEST(FilterPanel, ButtonsStackDownTheLeftAndNothingBelowThem) {
  EXPECT_EQ(clFilterPanel::ButtonAt(0, 0), 0);
  EXPECT_EQ(clFilterPanel::ButtonAt(159, 39), 0);
  EXPECT_EQ(clFilterPanel::ButtonAt(80, 40), 1);
  EXPECT_EQ(clFilterPanel::ButtonAt(10, 279), 6);
  EXPECT_EQ(clFilterPanel::ButtonAt(10, 280), -1);
  EXPECT_EQ(clFilterPanel::ButtonAt(160, 10), -1);
  EXPECT_EQ(clFilterPanel::ButtonAt(-1, 10), -1);
}

TEST(FilterPanel, ReleaseOverThePressedButtonChoosesIt) {
  clFilterPanel panel;
  EXPECT_FALSE(panel.Press(200, 10));  // beside the panel
  EXPECT_FALSE(panel.Holding());
  EXPECT_EQ(panel.Release(200, 10), -1);

  EXPECT_TRUE(panel.Press(20, 125));
  EXPECT_EQ(panel.Pressed(), 3);
  EXPECT_EQ(panel.StateOf(3, 0), clFilterPanel::kPressed);
  EXPECT_EQ(panel.StateOf(0, 0), clFilterPanel::kCurrent);
  EXPECT_FALSE(panel.Move(30, 130));  // still on it: nothing to redraw
  // Off the button the normal pictures come back, on it again the pressed.
  EXPECT_TRUE(panel.Move(30, 170));
  EXPECT_EQ(panel.Pressed(), -1);
  EXPECT_TRUE(panel.Holding());
  EXPECT_TRUE(panel.Move(30, 139));
  EXPECT_EQ(panel.Pressed(), 3);
  EXPECT_EQ(panel.Release(100, 121), 3);
  EXPECT_FALSE(panel.Holding());

  // Released over another button: nothing is chosen.
  panel.Press(20, 10);
  EXPECT_EQ(panel.Release(20, 50), -1);
  EXPECT_EQ(panel.Pressed(), -1);
}

TEST(FilterPanel, PaintsThePatternAndEachButtonInItsState) {
  InDataFolder here;
  clFilterPanel panel;
  ASSERT_TRUE(panel.Load());
  clImage buttons, pattern;
  ASSERT_TRUE(clCache::GetInterfaceImage(buttons, 0, 0, 1120, 120));
  ASSERT_TRUE(clCache::GetInterfaceImage(pattern, 800, 120, 164, 128));
  clImage surface;
  ASSERT_TRUE(surface.CreateImage(500, 400));
  panel.Press(10, 90);  // button 2 held
  panel.Paint(surface, 400, 300, 5);
  // The pattern repeats from the top left; the part past w x h is untouched.
  for (const auto& [x, y] : {std::pair{300, 20}, {170, 290}, {399, 299}})
    EXPECT_EQ(PixelOf(surface, x, y), PixelOf(pattern, x % 164, y % 128)) << x << "," << y;
  EXPECT_EQ(PixelOf(surface, 450, 350), 0u);
  // Where a button picture is opaque the surface shows exactly it.
  for (int b = 0; b < clFilterPanel::kButtons; ++b) {
    const int state = b == 2 ? 2 : (b == 5 ? 1 : 0);
    int compared = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 160; ++x) {
        const uint32_t source = PixelOf(buttons, 160 * b + x, 40 * state + y);
        if ((source >> 24) != 255) continue;
        ASSERT_EQ(PixelOf(surface, x, 40 * b + y), source) << "button " << b << " at " << x << "," << y;
        ++compared;
      }
    EXPECT_GT(compared, 4000) << "button " << b;
  }
}

TEST(LayoutPreview, TheLargestTilesThatLetTheLayoutFit) {
  struct Case {
    int columns, rows, levels, stepX;
  } cases[] = {
      {12, 7, 4, 12}, {13, 7, 4, 12},  // 4 + 12 * 13 = 160
      {14, 7, 4, 9},  {12, 8, 1, 9},   // 1 + 16 * 8 = 129
      {17, 10, 5, 9}, {18, 10, 5, 6},  // 5 + 9 * 18 = 167
      {30, 20, 2, 6}, {80, 60, 9, 6},  // never smaller than the smallest
  };
  for (const Case& c : cases) {
    const clLayoutPreview::Scale s = clLayoutPreview::ChooseScale(c.columns, c.rows, c.levels);
    EXPECT_EQ(s.stepX, c.stepX) << c.columns << "x" << c.rows << "x" << c.levels;
    EXPECT_EQ(s.stepY * 3, s.stepX * 4);
  }
}

}  // namespace
