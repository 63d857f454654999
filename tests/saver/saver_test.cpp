// Drop rules, the fade, the command line and the tick of a running saver.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>

#include <array>
#include <deque>
#include <map>

#include "kestlib/file.h"
#include "qt_app.h"
#include "test_support.h"
#include "saver/commandline.h"
#include "saver/saver.h"

namespace {

TEST(SaverDrop, FacesAreDealtAsAFullSet) {
  // Every face value a in 0..143 maps to a face; counted over all of them
  // each suit/wind/dragon face comes 4 times, each flower and season once.
  std::map<TileFace, int> count;
  for (uint32_t a = 0; a < 144; ++a) {
    const clDropChoice c = ChooseDrop(1, a, 1);
    ASSERT_FALSE(c.back);
    ASSERT_FALSE(c.rotated);
    ++count[c.face];
  }
  ASSERT_EQ(count.size(), 42u);
  for (TileFace f = 0; f < 34; ++f) EXPECT_EQ(count[f], 4) << f;
  for (TileFace f = 34; f < 42; ++f) EXPECT_EQ(count[f], 1) << f;
  EXPECT_EQ(ChooseDrop(1, 135, 1).face, 33);
  EXPECT_EQ(ChooseDrop(1, 136, 1).face, 34);
  EXPECT_EQ(ChooseDrop(1, 143 + 144, 1).face, 41);
}

TEST(SaverDrop, BacksAndTurnedPictures) {
  EXPECT_TRUE(ChooseDrop(0, 5, 1).back);
  EXPECT_TRUE(ChooseDrop(24, 5, 1).back);
  EXPECT_FALSE(ChooseDrop(13, 5, 1).back);
  EXPECT_TRUE(ChooseDrop(1, 5, 16).rotated);
  EXPECT_FALSE(ChooseDrop(1, 5, 17).rotated);
}

TEST(SaverDrop, PositionsStayInsideAndClipToZero) {
  struct Case {
    uint32_t random;
    int32_t client, picture, expected;
  } cases[] = {
      {0, 800, 60, 0},    {739, 800, 60, 739}, {740, 800, 60, 0},  {1000, 800, 60, 260},
      {12345, 60, 60, 0},  // exactly as wide: no range, left edge
      {12345, 40, 60, 0},  // wider than the window: left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropCoordinate(c.random, c.client, c.picture), c.expected) << c.random << " " << c.client;
}

TEST(SaverBackground, FadeRunsFromTheColourToBlack) {
  for (int32_t h : {1, 2, 5, 300}) {
    clImage image;
    ASSERT_TRUE(image.CreateImage(3, h));
    const clColour c = MakeColour(200, 100, 51, 255);
    image.Fade(c, h);
    for (int32_t y = 0; y < h; ++y) {
      const int k = h == 1 ? 1 : h - 1 - y;
      const int n = h == 1 ? 1 : h - 1;
      const uint32_t p = image.Pixel(1, y);
      EXPECT_EQ((p >> 16) & 255, static_cast<uint32_t>(200 * k / n)) << h << " row " << y;
      EXPECT_EQ((p >> 8) & 255, static_cast<uint32_t>(100 * k / n));
      EXPECT_EQ(p & 255, static_cast<uint32_t>(51 * k / n));
    }
  }
}

TEST(SaverCommandLine, Modes) {
  struct Case {
    std::vector<std::string> args;
    std::string variable;
    SaverMode mode;
    uint64_t window;
  } cases[] = {
      {{}, "", SaverMode::kRun, 0},
      {{"/s"}, "", SaverMode::kRun, 0},
      {{"/S"}, "", SaverMode::kRun, 0},
      {{"/c"}, "", SaverMode::kConfigure, 0},
      {{"/c:1234"}, "", SaverMode::kConfigure, 0},
      {{"/p", "4711"}, "", SaverMode::kPreview, 4711},
      {{"/p:0x20"}, "", SaverMode::kPreview, 32},
      {{"/p"}, "", SaverMode::kInvalid, 0},
      {{"/p", "window"}, "", SaverMode::kInvalid, 0},
      {{"-window-id", "0x3a00007"}, "", SaverMode::kEmbedded, 0x3a00007},
      {{"-window-id"}, "", SaverMode::kInvalid, 0},
      {{"-root"}, "", SaverMode::kRoot, 0},
      {{"-root"}, "0x400001", SaverMode::kEmbedded, 0x400001},
      {{}, "123", SaverMode::kEmbedded, 123},
      {{}, "junk", SaverMode::kRun, 0},
  };
  for (const Case& c : cases) {
    const clSaverCommand command = ParseSaverCommand(c.args, c.variable);
    EXPECT_EQ(command.mode, c.mode) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(command.window, c.window);
  }
}

// A saver on a 320 x 240 surface with a scripted random source.
class SaverTick : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureApplication();
    kest::SetFolder(kest::DataFolder());
    saver.settings.tileSets.clear();
    saver.repaint = [this](const clRect& r) { repaints.push_back(r); };
    saver.splash = [this] { ++splashes; };
    saver.random = [this] {
      if (script.empty()) return 1u;
      const uint32_t v = script.front();
      script.pop_front();
      return v;
    };
  }
  void TearDown() override { kest::SetFolder(kest::DataFolder()); }
  clSaver saver;
  std::deque<uint32_t> script;
  std::vector<clRect> repaints;
  int splashes = 0;
};

TEST_F(SaverTick, DropsTheChosenPictureAtTheChosenPlace) {
  saver.settings.color = MakeColour(0, 0, 255);
  ASSERT_TRUE(saver.Start(320, 240, false));
  const clImage& back = saver.display.TileSet().Back();
  ASSERT_FALSE(back.IsEmpty());
  // back (0 mod 12), face ignored, upright (1), x = 7, y = 9
  script = {0, 5, 1, 7, 9};
  saver.Tick(100);
  ASSERT_FALSE(repaints.empty());
  EXPECT_EQ(repaints.front(), clRect::Sized(7, 9, back.Width(), back.Height()));
  // A pixel in the middle of the dropped back is the back's, not the blue.
  const int32_t cx = back.Width() / 2, cy = back.Height() / 2;
  EXPECT_EQ(saver.display.Surface().Pixel(7 + cx, 9 + cy) & 0xFFFFFF, back.Pixel(cx, cy) & 0xFFFFFF);
  EXPECT_EQ(saver.display.Surface().Pixel(2, 230) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(SaverTick, ResetWithZeroMinutesWipesBeforeEveryTile) {
  saver.settings.reset = true;
  saver.settings.minutes = 0;
  ASSERT_TRUE(saver.Start(800, 600, false));
  script = {1, 5, 1, 100, 100};
  saver.Tick(100);
  script = {1, 5, 1, 0, 0};
  saver.Tick(200);
  const clImage& s = saver.display.Surface();
  const clImage& tile = *saver.display.TileSet().Tile(1);
  // The first tile at (100, 100) is gone, the second stands at (0, 0)... not
  // under the title strip: look at its lower middle.
  EXPECT_EQ(s.Pixel(100 + tile.Width() / 2, 100 + tile.Height() - 4) & 0xFFFFFF,
            saver.display.Background().Pixel(0, 0) & 0xFFFFFF);
  EXPECT_EQ(s.Pixel(tile.Width() / 2, tile.Height() - 4) & 0xFFFFFF,
            tile.Pixel(tile.Width() / 2, tile.Height() - 4) & 0xFFFFFF);
  EXPECT_EQ(splashes, 0);  // minutes 0 never shows the splash
}

TEST_F(SaverTick, ResetWipesOnTimeAndShowsTheSplashAfterTheFirstWipe) {
  saver.settings.reset = true;
  saver.settings.minutes = 1;
  ASSERT_TRUE(saver.Start(800, 600, false));
  saver.Tick(100);  // first wipe: no splash
  EXPECT_EQ(splashes, 0);
  saver.Tick(60099);
  EXPECT_EQ(splashes, 0);
  saver.Tick(60100);
  EXPECT_EQ(splashes, 1);
  saver.Tick(120099);
  EXPECT_EQ(splashes, 1);
}

TEST_F(SaverTick, WithoutResetTilesAccumulate) {
  ASSERT_TRUE(saver.Start(800, 600, false));
  script = {1, 5, 1, 100, 100};
  saver.Tick(100);
  script = {1, 9, 1, 0, 0};
  saver.Tick(100000000);
  const clImage& tile = *saver.display.TileSet().Tile(1);
  const int32_t x = tile.Width() / 2, y = tile.Height() - 4;
  EXPECT_EQ(saver.display.Surface().Pixel(100 + x, 100 + y) & 0xFFFFFF, tile.Pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(splashes, 0);
}

TEST_F(SaverTick, FallbacksForADamagedSetAndAMissingPicture) {
  saver.settings.tileset = "no-such.tiles";
  saver.settings.background = 2;
  saver.settings.image = "no-such.jpg";
  saver.settings.color = MakeColour(9, 8, 7);
  ASSERT_TRUE(saver.Start(200, 150, false));
  EXPECT_EQ(saver.settings.tileset, "tsln.tiles");
  EXPECT_FALSE(saver.display.BackgroundPictureUsed());
  EXPECT_EQ(saver.display.Background().Pixel(50, 50) & 0xFFFFFF, 0x090807u);
  EXPECT_TRUE(saver.display.TileSet().IsLoaded());
  // The largest size of the shipped set is the one loaded.
  clTileSetInfo info;
  ASSERT_TRUE(info.Read("tsln.tiles"));
  EXPECT_EQ(saver.display.TileSet().LoadedSize(), LargestSize(info));
  EXPECT_EQ(info.sizes[static_cast<std::size_t>(LargestSize(info))].width, saver.display.TileSet().Width());
}

// The chosen set is damaged and neither default lies beside it: any other
// listed set that reads is used; with none at all the screen says so
// instead of staying black.
TEST_F(SaverTick, ADamagedSetFallsBackToAnyReadableOneOrSaysSo) {
  const std::filesystem::path dir = testing_support::ScratchFolder("saver_fallback");
  testing_support::WriteBytes(dir / "chosen.tiles", {'T', 'S', 'P', 'K', 0, 0, 0, 0});
  std::filesystem::copy_file(std::filesystem::path(kest::DataFolder()) / "tsln.tiles", dir / "other.tiles");
  ASSERT_TRUE(kest::SetFolder(dir.string()));
  saver.settings.tileset = "chosen.tiles";
  saver.settings.tileSets = {{"chosen.tiles", "Chosen"}, {"other.tiles", "Other"}};
  ASSERT_TRUE(saver.Start(320, 240, false));
  EXPECT_TRUE(saver.display.TileSet().IsLoaded());
  EXPECT_EQ(saver.settings.tileset, "other.tiles");
  EXPECT_EQ(saver.display.Message(), "");

  std::filesystem::remove(dir / "other.tiles");
  saver.Stop();
  saver.settings.tileset = "chosen.tiles";
  ASSERT_TRUE(saver.Start(320, 240, false));
  EXPECT_FALSE(saver.display.TileSet().IsLoaded());
  EXPECT_EQ(saver.display.Message(), "Unable to load tileset (*.tiles) files.");
  saver.Tick(100);
  // The middle of the screen shows the text, not the plain background.
  const clImage& s = saver.display.Surface();
  bool drawn = false;
  for (int32_t x = 0; x < s.Width() && !drawn; ++x) {
    for (int32_t y = 100; y < 140 && !drawn; ++y) drawn = (s.Pixel(x, y) & 0xFFFFFF) != (s.Pixel(0, 120) & 0xFFFFFF);
  }
  EXPECT_TRUE(drawn);
  // The picture to look at: test-output/screenshots/saver-without-tiles.png
  const std::filesystem::path shots = std::filesystem::path(std::getenv("TSLN_TEST_OUT") ? std::getenv("TSLN_TEST_OUT") : ".") / "screenshots";
  std::filesystem::create_directories(shots);
  QImage(s.Pixels(), s.Width(), s.Height(), s.Stride(), QImage::Format_RGB32)
      .mirrored()
      .save(QString::fromStdString((shots / "saver-without-tiles.png").string()));
}

TEST(SaverLargestSize, FirstOfEqualAreas) {
  clTileSetInfo info;
  info.sizes = {{10, 10, 2, 2}, {20, 30, 4, 4}, {30, 20, 4, 4}, {5, 5, 1, 1}};
  EXPECT_EQ(LargestSize(info), 1);
  info.sizes = {{40, 50, 4, 4}, {20, 30, 4, 4}};
  EXPECT_EQ(LargestSize(info), 0);
}

}  // namespace
