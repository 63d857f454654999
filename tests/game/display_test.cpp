#include "graphics/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/displayoptions.h"
#include "tileset_fixture.h"

namespace {

// A data folder with "tsln.tiles" at the five named sizes and the symbols,
// made current so relative names resolve as in the program folder.
class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fixture::EnsureApp();
    folder_ = testing_support::ScratchFolder("display_test");
    fixture::WriteTileSet(folder_ / "tsln.tiles", fixture::NamedSizes(), "Test tiles");
    fixture::WriteTileSet(folder_ / "small.tiles", {{27, 36, 4, 4}}, "Only small");
    // The named sizes and the two larger ones the shipped sets add for
    // HiDPI screens.
    std::vector<fixture::Size> all = fixture::NamedSizes();
    all.push_back({90, 120, 6, 6});
    all.push_back({108, 144, 6, 6});
    fixture::WriteTileSet(folder_ / "wide.tiles", all, "Seven sizes");
    fixture::WriteSymbols(folder_ / "tsln.symbol", all);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 100, 50));
    picture.setPixelColor(0, 0, QColor(10, 20, 30));
    picture.save(QString::fromStdString((folder_ / "global.png").string()));
  }

  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    for (const char* name : {"tsln.tiles", "small.tiles", "wide.tiles"}) {
      clTileSetInfo info;
      ASSERT_TRUE(info.Read(name)) << name;
      list_.push_back(info);
    }
    settings_.tileSetFile = "tsln.tiles";
    display_ = std::make_unique<clDisplay>(settings_);
    display_->SetTileSetList(&list_);
    display_->SetChangeSink([this](const clRect& r) { changed_.push_back(r); });
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  void Limit(int w, int h) {
    settings_.minTileWidth = settings_.maxTileWidth = w;
    settings_.minTileHeight = settings_.maxTileHeight = h;
  }

  static std::filesystem::path folder_;
  std::filesystem::path previous_;
  clDisplayOptions settings_;
  std::vector<clTileSetInfo> list_;
  std::unique_ptr<clDisplay> display_;
  std::vector<clRect> changed_;
};

std::filesystem::path DisplayTest::folder_;

TEST_F(DisplayTest, InitializeRaisesTheVirtualSizeToItsMinimum) {
  settings_.virtualWidth = 500;
  settings_.virtualHeight = 300;
  ASSERT_TRUE(display_->Initialize());
  EXPECT_EQ(display_->AreaWidth(), 640);
  EXPECT_EQ(display_->AreaHeight(), 480);
  EXPECT_EQ(settings_.virtualWidth, 640u);
  EXPECT_EQ(settings_.virtualHeight, 480u);
  EXPECT_TRUE(display_->TileSet().IsLoaded());
  EXPECT_GT(display_->Symbols().Count(), 0);
}

TEST_F(DisplayTest, InitializeTakesTheSavedWindowSize) {
  settings_.windowPlacement.length = sizeof(clWindowPlacement);
  settings_.windowPlacement.left = 10;
  settings_.windowPlacement.right = 1034;
  settings_.windowPlacement.top = 0;
  settings_.windowPlacement.bottom = 400;
  ASSERT_TRUE(display_->Initialize());
  EXPECT_EQ(display_->AreaWidth(), 1024);
  EXPECT_EQ(display_->AreaHeight(), 480);
}

// Sizes from the settings, a stored placement or a board never stop the
// start or make the area take more than its bounds allow (once a virtual
// screen of 23,200 square needed 4 GB and the program did not start).
TEST_F(DisplayTest, StoredSizesAndHugeBoardsAreBounded) {
  const int64_t most = clDisplay::kMaxAreaPixels;
  settings_.virtualWidth = settings_.virtualHeight = 23200;
  ASSERT_TRUE(display_->Initialize());
  EXPECT_LE(int64_t{display_->AreaWidth()} * display_->AreaHeight(), most);
  EXPECT_LE(display_->AreaWidth(), clDisplay::kMaxAreaSide);
  EXPECT_EQ(settings_.virtualWidth, static_cast<uint32_t>(display_->AreaWidth()));
  EXPECT_EQ(settings_.virtualHeight, static_cast<uint32_t>(display_->AreaHeight()));
  EXPECT_LE(int64_t{display_->Surface().Width()} * display_->Surface().Height(), most);

  clDisplayOptions placed;
  placed.windowPlacement.length = sizeof(clWindowPlacement);
  placed.windowPlacement.right = placed.windowPlacement.bottom = 30000;
  clDisplay second(placed);
  second.SetTileSetList(&list_);
  ASSERT_TRUE(second.Initialize());
  EXPECT_LE(int64_t{second.AreaWidth()} * second.AreaHeight(), most);

  // A board of 256 x 256 tiles and levels, and a window larger than any.
  ASSERT_TRUE(second.SetBoard(256, 256, 256));
  second.Resize(20000, 20000);
  EXPECT_TRUE(second.TileSet().IsLoaded());
  EXPECT_LE(int64_t{second.AreaWidth()} * second.AreaHeight(), most);
  EXPECT_LE(int64_t{second.Surface().Width()} * second.Surface().Height(), most);
  EXPECT_FALSE(second.GrowArea(100000, 100000) && int64_t{second.AreaWidth()} * second.AreaHeight() > most);
}

TEST_F(DisplayTest, ChoosesTheLargestPermittedSizeThatFits) {
  ASSERT_TRUE(display_->Initialize());
  struct Case {
    int limitW, limitH, areaW, areaH;
    int expected;
  } cases[] = {
      {0, 0, 800, 600, 2},    // 45x60 needs 705 x 510; 54x72 needs 840 x 606
      {0, 0, 1200, 900, 0},   // 72x96 needs 1110 x 798
      {0, 0, 1110, 798, 0},   // the first size may fill the area exactly
      {0, 0, 840, 606, 2},    // the others must stay below it
      {0, 0, 400, 300, 4},    // nothing fits: the smallest
      {36, 48, 400, 300, 3},  // one permitted size, whatever the area
      {36, 48, 2000, 2000, 3},
      {72, 96, 640, 480, 0},
  };
  for (const Case& c : cases) {
    Limit(c.limitW, c.limitH);
    ASSERT_TRUE(display_->SetBoard(15, 8, 5));
    display_->GrowArea(c.areaW, c.areaH);
    EXPECT_EQ(display_->ChooseTileSize(), c.expected) << c.areaW << "x" << c.areaH << " limit " << c.limitW;
  }
}

TEST_F(DisplayTest, PermittedRangesPickInsideTheLimits) {
  ASSERT_TRUE(display_->Initialize());
  settings_.minTileWidth = 30;
  settings_.maxTileWidth = 54;
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  display_->GrowArea(2000, 2000);
  EXPECT_EQ(display_->ChooseTileSize(), 1);  // 54x72, the largest inside the range
  display_->GrowArea(300, 300);
  EXPECT_EQ(display_->ChooseTileSize(), 3);  // 36x48, the smallest inside the range
}

TEST_F(DisplayTest, SetBoardLoadsTheSizeTheBoardNeeds) {
  ASSERT_TRUE(display_->Initialize());
  EXPECT_FALSE(display_->SetBoard(0, 8, 5));
  display_->Resize(800, 600);
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  EXPECT_EQ(display_->TileWidth(), 45);
  EXPECT_EQ(display_->TileHeight(), 60);
  Limit(36, 48);
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  EXPECT_EQ(display_->TileWidth(), 36);
  EXPECT_EQ(display_->SizeIndex(), 3);
}

TEST_F(DisplayTest, ResizeKeepsTheBoardFittingWithScrollBars) {
  ASSERT_TRUE(display_->Initialize());
  // 27x36 only, 4 levels of depth 4: 33 columns and 19 rows need
  // 4*4 + 27*33 = 907 by 4*4 + 36*19 = 700.
  settings_.tileSetFile = "small.tiles";
  ASSERT_TRUE(display_->ChangeTiles());
  ASSERT_TRUE(display_->SetBoard(33, 19, 4));
  display_->Resize(800, 600);
  EXPECT_EQ(display_->AreaWidth(), 907);
  EXPECT_EQ(display_->AreaHeight(), 700);
  EXPECT_TRUE(display_->VirtualScreenActive());
  EXPECT_TRUE(settings_.needsScrolling);

  display_->Resize(1000, 800);
  EXPECT_EQ(display_->AreaWidth(), 1000);
  EXPECT_EQ(display_->AreaHeight(), 800);
  EXPECT_FALSE(display_->VirtualScreenActive());

  settings_.forceVirtual = true;
  settings_.virtualWidth = 1600;
  settings_.virtualHeight = 1200;
  display_->Resize(1000, 800);
  EXPECT_EQ(display_->AreaWidth(), 1600);
  EXPECT_EQ(display_->AreaHeight(), 1200);
  EXPECT_GE(display_->Surface().Width(), 1600);

  // The area follows the window down again; the surface never shrinks.
  settings_.forceVirtual = false;
  display_->Resize(1000, 800);
  EXPECT_EQ(display_->AreaWidth(), 1000);
  EXPECT_EQ(display_->Surface().Width(), 1600);
}

TEST_F(DisplayTest, UnknownTileSetFallsBackToTheDefault) {
  ASSERT_TRUE(display_->Initialize());
  settings_.tileSetFile = "nowhere.tiles";
  EXPECT_TRUE(display_->ChangeTiles());
  EXPECT_EQ(settings_.tileSetFile, "tsln.tiles");
  EXPECT_TRUE(display_->TileSet().IsLoaded());
}

std::vector<std::string> g_told;
void Tell(const std::string& text) { g_told.push_back(text); }

// A listed set whose pictures cannot be read: listed from its whole file,
// then cut short.
clTileSetInfo BrokenSet(const std::filesystem::path& path) {
  fixture::WriteTileSet(path, fixture::NamedSizes(), "Broken");
  clTileSetInfo info;
  EXPECT_TRUE(info.Read(path.filename().string()));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  return info;
}

// The game list shows no tiles: a set chosen while no board shows is only
// named, and loads when the first board is set, at that board's size. A set
// that cannot be loaded then gives way to the default; when the default
// cannot be loaded either, the player is told.
TEST_F(DisplayTest, TilesChosenWithoutABoardLoadForTheFirstBoard) {
  SetImageMessageHook(&Tell);
  g_told.clear();
  ASSERT_TRUE(display_->Initialize());
  display_->Resize(800, 600);
  settings_.tileSetFile = "nowhere.tiles";
  EXPECT_TRUE(display_->ChangeTiles());
  EXPECT_EQ(settings_.tileSetFile, "tsln.tiles");
  settings_.tileSetFile = "wide.tiles";
  EXPECT_TRUE(display_->ChangeTiles());
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  EXPECT_EQ(display_->TileSetPath(), "wide.tiles");
  EXPECT_EQ(display_->TileWidth(), 45);  // 54x72 and larger need more than 800 x 600

  list_.push_back(BrokenSet(folder_ / "broken.tiles"));
  display_->ClearBoard();
  settings_.tileSetFile = "broken.tiles";
  EXPECT_TRUE(display_->ChangeTiles());
  EXPECT_TRUE(display_->SetBoard(15, 8, 5));
  EXPECT_EQ(settings_.tileSetFile, "tsln.tiles");
  EXPECT_EQ(display_->TileSetPath(), "tsln.tiles");
  EXPECT_TRUE(g_told.empty());

  // Nothing loads at all.
  const std::filesystem::path alone = testing_support::ScratchFolder("display_test_broken");
  std::filesystem::current_path(alone);
  fixture::WriteSymbols(alone / "tsln.symbol", fixture::NamedSizes());
  std::vector<clTileSetInfo> broken{BrokenSet(alone / "tsln.tiles"), BrokenSet(alone / "other.tiles")};
  clDisplayOptions options;
  options.tileSetFile = "other.tiles";
  clDisplay display(options);
  display.SetTileSetList(&broken);
  ASSERT_TRUE(display.Initialize());
  EXPECT_FALSE(display.SetBoard(15, 8, 5));
  EXPECT_FALSE(display.TileSet().IsLoaded());
  ASSERT_EQ(g_told.size(), 1u);
  EXPECT_EQ(g_told[0], "Unable to load default tileset (tsln.tiles).\n");
  SetImageMessageHook(nullptr);
}

// The background is drawn for the first board that needs it, and never
// copied over the game list before anything drew it.
TEST_F(DisplayTest, TheBackgroundIsDrawnForTheFirstBoard) {
  settings_.background = kBackgroundColour;
  settings_.colour = MakeColour(10, 20, 30);
  settings_.gameListShown = true;
  ASSERT_TRUE(display_->Initialize());
  display_->Resize(800, 600);
  clImage& surface = display_->Surface();
  surface.FillRect(MakeColour(200, 0, 200) | 0xFF000000u, display_->Area());
  display_->RestoreBackground();
  EXPECT_EQ(surface.Pixel(5, 5) & 0xFFFFFF, 0xC800C8u);  // the list's own paint stays

  settings_.gameListShown = false;
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  display_->RestoreBackground();
  EXPECT_EQ(surface.Pixel(5, 5) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_EQ(display_->Background().Pixel(799, 599) & 0xFFFFFF, 0x0A141Eu);
}

TEST_F(DisplayTest, WithoutAnyUsableSetInitializeFails) {
  list_.clear();
  EXPECT_FALSE(display_->Initialize());
}

TEST_F(DisplayTest, GeometryCentresTheBoardAndShiftsEachLevel) {
  ASSERT_TRUE(display_->Initialize());
  display_->Resize(800, 600);
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  ASSERT_EQ(display_->TileWidth(), 45);
  const int dx = display_->DepthX(), dy = display_->DepthY();
  const auto low = display_->TileToScreen(3, 2, 0);
  const auto high = display_->TileToScreen(3, 2, 4);
  EXPECT_EQ(low.x - high.x, 4 * dx);
  EXPECT_EQ(low.y - high.y, 4 * dy);
  // The board of 705 x 510 sits in the middle of 800 x 600.
  const auto origin = display_->TileToScreen(0, 0, 4);
  EXPECT_EQ(origin.x, (800 - 705) / 2);
  EXPECT_EQ(origin.y, (600 - 510) / 2);
  EXPECT_DOUBLE_EQ(display_->ScreenToTileX(display_->TileToScreen(2, 0, 0).x), 2.0);
  EXPECT_DOUBLE_EQ(display_->ScreenToTileY(display_->TileToScreen(0, 1.5, 0).y), 1.5);
  EXPECT_NEAR(display_->ScreenToTileX(display_->TileToScreen(2.5, 0, 0).x), 2.5, 0.5 / 45);

  clTile tile;
  tile.inPlay = true;
  tile.x = 1;
  tile.y = 1;
  const auto p = display_->TileToScreen(1, 1, 0);
  EXPECT_EQ(display_->ImageRect(tile), (clRect{p.x, p.y, p.x + 51, p.y + 66}));
  EXPECT_EQ(display_->FaceRect(tile), (clRect{p.x, p.y, p.x + 45, p.y + 60}));
  tile.rotated = true;
  EXPECT_EQ(display_->ImageRect(tile), (clRect{p.x, p.y, p.x + 66, p.y + 51}));
  EXPECT_EQ(display_->FaceRect(tile), (clRect{p.x, p.y, p.x + 60, p.y + 45}));
  // A tile off the top-left edge keeps its rectangle inside the area.
  tile.x = -3;
  tile.y = -3;
  const clRect r = display_->ImageRect(tile);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

// The pixel in the middle of a tile's face after drawing it alone on the
// background.
class TileDrawing : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(display_->Initialize());
    display_->Resize(800, 600);
    ASSERT_TRUE(display_->SetBoard(10, 5, 1));
    tile_.inPlay = true;
    tile_.face = 9;
    tile_.x = 4;
    tile_.y = 2;
  }
  uint32_t DrawnAt(const clTile& t, int ox, int oy) {
    display_->RestoreBackground();
    display_->DrawTile(t);
    const auto p = display_->TileToScreen(t.x, t.y, t.z);
    return display_->Surface().Pixel(p.x + ox, p.y + oy) & 0xFFFFFF;
  }
  clTile tile_;
};

TEST_F(TileDrawing, ShadesOverlaysSelectionAndBacks) {
  const uint32_t plain = DrawnAt(tile_, 2, 2);  // on the ivory rim, away from the picture
  changed_.clear();
  clTile t = tile_;
  t.shade = 9;  // counts as 7
  const uint32_t shade9 = DrawnAt(t, 2, 2);
  t.shade = 7;
  EXPECT_EQ(DrawnAt(t, 2, 2), shade9);
  EXPECT_NE(shade9, plain);
  t.shade = -3;  // counts as 0: nothing over the face
  EXPECT_EQ(DrawnAt(t, 2, 2), plain);

  t = tile_;
  t.overlay = 8;  // image 0: transparent until set
  EXPECT_EQ(DrawnAt(t, 2, 2), plain);
  display_->SetOverlay(0, MakeColour(255, 0, 0), 255);
  EXPECT_EQ(DrawnAt(t, 2, 2), 0xFF0000u);
  display_->SetOverlay(0, 0, 0);
  display_->SetOverlay(3, MakeColour(0, 0, 255), 128);
  t.overlay = 3;
  const uint32_t blue = DrawnAt(t, 2, 2);
  EXPECT_GT(blue & 0xFF, plain & 0xFF);  // more blue

  t = tile_;
  t.selected = true;
  EXPECT_EQ(DrawnAt(t, 2, 2), ~plain & 0xFFFFFF);
  t = tile_;
  t.faceDown = true;
  EXPECT_NE(DrawnAt(t, 2, 2), plain);

  ASSERT_FALSE(changed_.empty());
  EXPECT_EQ(changed_.back(), display_->ImageRect(t));
  t.inPlay = false;
  changed_.clear();
  display_->DrawTile(t);
  EXPECT_TRUE(changed_.empty());
}

// A hinted tile is framed in orange along its face's edge and keeps its
// face; a selected one is inverted. The two never look alike.
TEST_F(TileDrawing, HintsAreFramedAndSelectionsInverted) {
  const int w = display_->TileWidth(), h = display_->TileHeight();
  clTile hinted = tile_, selected = tile_;
  hinted.hinted = true;
  selected.selected = true;
  struct Spot {
    int x, y;
    bool frame;
  } spots[] = {{1, h / 2, true}, {w / 2, 1, true}, {w - 3, h / 2, true}, {w / 2, h - 3, true},
               {w / 2, h / 2, false}, {w / 3, h / 4, false}};
  for (const Spot& p : spots) {
    const uint32_t plain = DrawnAt(tile_, p.x, p.y);
    const uint32_t hint = DrawnAt(hinted, p.x, p.y);
    const uint32_t inverted = DrawnAt(selected, p.x, p.y);
    EXPECT_EQ(inverted, ~plain & 0xFFFFFF);
    EXPECT_NE(hint, inverted) << p.x << "," << p.y;
    const int red = static_cast<int>(hint >> 16 & 255), green = static_cast<int>(hint >> 8 & 255),
              blue = static_cast<int>(hint & 255);
    if (p.frame) {
      // Orange or its dark edge: red well above blue.
      EXPECT_GT(red, blue + 80) << p.x << "," << p.y;
    } else {
      // Inside, the face shows through a light wash: close to the plain one.
      EXPECT_LT(std::abs(green - static_cast<int>(plain >> 8 & 255)), 60) << p.x << "," << p.y;
    }
  }
  // Rotated tiles carry the mark too.
  hinted.rotated = true;
  clTile rotated = tile_;
  rotated.rotated = true;
  EXPECT_NE(DrawnAt(hinted, 1, w / 2), DrawnAt(rotated, 1, w / 2));
  // Selection wins over the hint.
  hinted.rotated = false;
  hinted.selected = true;
  EXPECT_EQ(DrawnAt(hinted, 2, h / 2), DrawnAt(selected, 2, h / 2));
}

TEST_F(TileDrawing, SidesShowToTheRightAndBelow) {
  display_->RestoreBackground();
  display_->DrawTile(tile_);
  const auto p = display_->TileToScreen(tile_.x, tile_.y, 0);
  const clImage& s = display_->Surface();
  const int w = display_->TileWidth(), h = display_->TileHeight();
  const uint32_t bg = display_->Background().Pixel(0, 0) & 0xFFFFFF;
  // The side strip right of the face and below it is tile, not background;
  // nothing of the tile lies left of or above its face.
  EXPECT_NE(s.Pixel(p.x + w + 2, p.y + h / 2) & 0xFFFFFF, bg);
  EXPECT_NE(s.Pixel(p.x + w / 2, p.y + h + 2) & 0xFFFFFF, bg);
  EXPECT_EQ(s.Pixel(p.x - 1, p.y + h / 2) & 0xFFFFFF, bg);
  EXPECT_EQ(s.Pixel(p.x + w / 2, p.y - 1) & 0xFFFFFF, bg);
}

TEST_F(DisplayTest, BackgroundKindsAndTheGreenFallback) {
  ASSERT_TRUE(display_->Initialize());
  const clImage& bg = display_->Background();
  settings_.background = kBackgroundColour;
  settings_.colour = MakeColour(10, 20, 30);
  display_->DrawBackground();
  EXPECT_EQ(bg.Pixel(100, 100) & 0xFFFFFF, 0x0A141Eu);

  settings_.background = kBackgroundFaded;
  settings_.colour = MakeColour(200, 0, 0);
  display_->DrawBackground();
  EXPECT_EQ(bg.Pixel(5, 0) & 0xFFFFFF, 0xC80000u);
  EXPECT_EQ(bg.Pixel(5, display_->AreaHeight() - 1) & 0xFFFFFF, 0u);

  // A per-game picture that is missing: the player's global one is used.
  settings_.background = kBackgroundTiled;
  settings_.image = "missing.jpg";
  settings_.globalImage = "global.png";
  display_->DrawBackground();
  EXPECT_EQ(bg.Pixel(30, 20) & 0xFFFFFF, 0x0A141Eu);  // the picture's corner, tiled
  EXPECT_EQ(bg.Pixel(31, 20) & 0xFFFFFF, 0xC86432u);
  EXPECT_EQ(settings_.background, kBackgroundTiled);

  settings_.background = kBackgroundStretched;
  display_->DrawBackground();
  EXPECT_EQ(bg.Pixel(display_->AreaWidth() / 2, 200) & 0xFFFFFF, 0xC86432u);

  // Neither picture: the choice becomes a plain green.
  settings_.globalImage = "also-missing.png";
  display_->DrawBackground();
  EXPECT_EQ(settings_.background, kBackgroundColour);
  EXPECT_EQ(settings_.colour, 0x8000u);
  EXPECT_EQ(bg.Pixel(100, 100) & 0xFFFFFF, 0x008000u);

  // The same for the global choice in use.
  settings_.background = kBackgroundGlobal;
  settings_.globalBackground = kBackgroundStretched;
  display_->DrawBackground();
  EXPECT_EQ(settings_.globalBackground, kBackgroundColour);
  EXPECT_EQ(settings_.globalColour, 0x8000u);

  // Nothing is drawn behind the game list.
  settings_.gameListShown = true;
  settings_.globalColour = MakeColour(1, 2, 3);
  display_->DrawBackground();
  EXPECT_EQ(bg.Pixel(100, 100) & 0xFFFFFF, 0x008000u);
}

TEST_F(DisplayTest, GlyphsSitInsideTheTileFace) {
  ASSERT_TRUE(display_->Initialize());
  ASSERT_TRUE(display_->SetBoard(10, 5, 1));
  changed_.clear();
  display_->DrawGlyph(3, 2, 1);
  ASSERT_EQ(changed_.size(), 1u);
  const auto p = display_->TileToScreen(2, 1, 0);
  EXPECT_EQ(changed_[0].left, p.x + display_->DepthX());
  EXPECT_EQ(changed_[0].Width(), display_->TileWidth());
  changed_.clear();
  display_->DrawGlyph(999, 2, 1);
  EXPECT_TRUE(changed_.empty());
}

}  // namespace

// ---- HiDPI: the board in device pixels

TEST_F(DisplayTest, OnAScaledScreenTilesAreChosenForDevicePixels) {
  // A board of 15 x 8 tiles and 5 levels in a window of 800 x 600 logical
  // pixels. The limits are logical; sizes are device pixels.
  const struct {
    double scale;
    int limitW, limitH;
    int expectedW;
  } cases[] = {
      {1.0, 0, 0, 45},     // 54x72 needs 840 x 606
      {2.0, 0, 0, 90},     // 1600 x 1200: 90x120 needs 1380 x 990, 108x144 1650 wide
      {2.0, 45, 60, 90},   // "Normal" at twice the pixels
      {2.0, 27, 36, 54},   // "Tiny"
      {2.0, 72, 96, 108},  // "Huge": no 144x192, the largest below it
      {1.5, 36, 48, 54},   // "Small"
      {1.5, 27, 36, 36},   // "Tiny": 41x54 asked, 36x48 the largest below
      {1.0, 45, 60, 45},
  };
  for (const auto& c : cases) {
    clDisplay display(settings_);
    display.SetTileSetList(&list_);
    settings_.tileSetFile = "wide.tiles";
    Limit(c.limitW, c.limitH);
    ASSERT_TRUE(display.Initialize());
    display.SetScale(c.scale);
    ASSERT_TRUE(display.SetBoard(15, 8, 5));
    display.Resize(800, 600);
    EXPECT_EQ(display.TileWidth(), c.expectedW) << "scale " << c.scale << " limit " << c.limitW;
    if (c.limitW == 0) {
      // Automatic: the window's device pixels, and the board fits in them.
      EXPECT_EQ(display.AreaWidth(), std::lround(800 * c.scale)) << c.scale;
      EXPECT_EQ(display.AreaHeight(), std::lround(600 * c.scale)) << c.scale;
      EXPECT_FALSE(display.VirtualScreenActive()) << c.scale;
    }
  }
}

TEST_F(DisplayTest, WithoutABoardNothingScrolls) {
  ASSERT_TRUE(display_->Initialize());
  // An area larger than the window: the game list shows no scroll bars
  // (they would narrow the window and stay); a board does.
  settings_.forceVirtual = true;
  settings_.virtualWidth = 1000;
  settings_.virtualHeight = 800;
  display_->Resize(600, 440);
  EXPECT_EQ(display_->AreaWidth(), 1000);
  EXPECT_FALSE(display_->VirtualScreenActive());
  EXPECT_FALSE(settings_.needsScrolling);
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  display_->Resize(600, 440);
  EXPECT_TRUE(display_->VirtualScreenActive());
  display_->ClearBoard();
  display_->Resize(600, 440);
  EXPECT_FALSE(display_->VirtualScreenActive());
}

TEST_F(DisplayTest, TheScaleAppliesToBoardsOnlyAndConvertsBothWays) {
  ASSERT_TRUE(display_->Initialize());
  display_->SetScale(2.0);
  display_->Resize(700, 500);
  // The game list draws in logical pixels.
  EXPECT_EQ(display_->Scale(), 1.0);
  EXPECT_EQ(display_->AreaWidth(), 700);
  ASSERT_TRUE(display_->SetBoard(15, 8, 5));
  EXPECT_EQ(display_->Scale(), 2.0);
  EXPECT_EQ(display_->AreaWidth(), 1400);
  EXPECT_EQ(display_->AreaHeight(), 1000);
  EXPECT_EQ(display_->ToSurface(7), 14);
  EXPECT_EQ(display_->ToLogicalFloor(15), 7);
  EXPECT_EQ(display_->ToLogicalCeil(15), 8);
  // The least area and a forced virtual screen are logical sizes.
  settings_.forceVirtual = true;
  settings_.virtualWidth = 1000;
  settings_.virtualHeight = 800;
  display_->Resize(700, 500);
  EXPECT_EQ(display_->AreaWidth(), 2000);
  EXPECT_EQ(display_->AreaHeight(), 1600);
  EXPECT_TRUE(display_->VirtualScreenActive());
  // A small window: the board at its smallest tiles sets the least area.
  settings_.forceVirtual = false;
  display_->Resize(300, 200);
  EXPECT_EQ(display_->AreaWidth(), 600);
  EXPECT_EQ(display_->AreaHeight(), 400);
  EXPECT_FALSE(display_->VirtualScreenActive());
  // Back to the list: logical pixels again.
  display_->ClearBoard();
  display_->Resize(700, 500);
  EXPECT_EQ(display_->Scale(), 1.0);
  EXPECT_EQ(display_->AreaWidth(), 700);
  EXPECT_FALSE(display_->VirtualScreenActive());
  // Nonsense scales are cut.
  for (double bad : {0.0, -2.0, 0.5, std::nan("")}) {
    display_->SetScale(bad);
    ASSERT_TRUE(display_->SetBoard(15, 8, 5));
    EXPECT_EQ(display_->Scale(), 1.0) << bad;
    display_->ClearBoard();
  }
}

// ---- "[custom]" sets: the picture's own cell size is size 0, the sizes
// made from it follow.

TEST_F(DisplayTest, ACustomSetChoosesAmongTheSizesMadeFromItsPicture) {
  ASSERT_TRUE(display_->Initialize());
  clTileSetInfo custom;
  custom.path = "big.png";
  custom.description = "big.png [custom]";
  custom.custom = true;
  custom.type = kTileSetCustom;
  custom.sizes.push_back({200, 260, 4, 4});  // the picture's own cells: far too large
  for (const fixture::Size& n : fixture::NamedSizes()) custom.sizes.push_back({n.w, n.h, n.dx, n.dy});
  list_.push_back(custom);
  settings_.tileSetFile = "big.png";
  display_->SetBoard(15, 8, 5);  // no picture to load: only the choice is looked at
  const struct {
    int limitW, limitH, areaW, areaH;
    int expected;
  } cases[] = {
      {0, 0, 800, 600, 3},    // 45x60, as for any set
      {0, 0, 1200, 900, 1},   // 72x96
      {0, 0, 300, 200, 5},    // nothing fits: the smallest
      {36, 48, 800, 600, 4},  // a named size
      {200, 260, 800, 600, 0},  // the picture's own size, asked for by its limits
  };
  for (const auto& c : cases) {
    Limit(c.limitW, c.limitH);
    display_->GrowArea(c.areaW, c.areaH);
    EXPECT_EQ(display_->ChooseTileSize(), c.expected) << c.areaW << "x" << c.areaH << " limit " << c.limitW;
  }
  // The window is not made larger for the picture's own cells.
  Limit(0, 0);
  display_->Resize(800, 600);
  EXPECT_EQ(display_->AreaWidth(), 800);
  EXPECT_EQ(display_->AreaHeight(), 600);
  EXPECT_FALSE(display_->VirtualScreenActive());
}
