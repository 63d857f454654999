// Stored window rectangles fitted to the screens there are.
#include <gtest/gtest.h>

#include "kestlib/placement.h"

namespace {

TEST(FitToScreensTest, TooLargeOrLostWindowsComeOntoAScreen) {
  const std::vector<clScreenRect> two = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
  // The lost window is 800 by 600, so it lands at (1920 - 800) / 2 = 560 and (1040 - 600) / 2 =
  // 220. The tall one is cut from 1800 to 1024 and moved up to 0, but its right edge stays 200
  // past the screen.
  struct Case {
    const char* name;
    clScreenRect rect, fitted;
  } cases[] = {
      {"fits: unchanged", {100, 80, 900, 720}, {100, 80, 900, 720}},
      {"on the second screen: unchanged", {2000, 100, 2600, 600}, {2000, 100, 2600, 600}},
      {"30,000 square: the screen's size", {0, 0, 30000, 30000}, {0, 0, 1920, 1040}},
      {"off every screen: centred on the main one", {50000, 50000, 50800, 50600}, {560, 220, 1360, 820}},
      {"far to the left and too large", {-40000, 10, -9000, 20000}, {0, 0, 1920, 1040}},
      {"partly off the edge: where the player left it", {1500, 100, 2300, 700}, {1500, 100, 2300, 700}},
      {"too tall, mostly on the second screen: cut there", {3000, 500, 3400, 2300}, {3000, 0, 3400, 1024}},
      {"too wide, starting far right: cut and moved on", {500, 20, 40000, 500}, {0, 20, 1920, 500}},
      {"no area: left alone", {10, 10, 10, 500}, {10, 10, 10, 500}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitToScreens(c.rect, two), c.fitted) << c.name;
  }
  // Without a screen there is nothing to fit to, and the rectangle comes back unchanged.
  EXPECT_EQ(FitToScreens({0, 0, 30000, 30000}, {}), (clScreenRect{0, 0, 30000, 30000}));
}

}  // namespace
