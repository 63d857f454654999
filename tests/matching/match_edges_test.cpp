// The matching game's corner cases through the real interface: bonus tiles,
// menu states while paused and in climb mode, highlighting and dynamic
// shading, the Tile Size check marks, the status bar's room, and the
// discards window's piles and numbers.
#include <array>

#include "game/commands.h"
#include "kestlib/context.h"
#include "kestlib/ui/statusbar.h"
#include "match_fixture.h"
#include "matching/ui/discards.h"
#include "matching/ui/legendsheet.h"

namespace {

using matchtest::AddLayout;
using matchtest::Program;

// A command's item in the main window's menu bar.
struct clItem {
  bool found = false, enabled = false, checked = false;
};
clItem MenuItem(int command) {
  for (int position = 0; position < 8; ++position) {
    clMenu menu;
    try {
      menu.FromWindow(Interface().MainWindow().Handle(), position);
    } catch (const clContextError&) {
      break;
    }
    if (!menu.Text(command).empty()) return {true, menu.IsEnabled(command), menu.IsChecked(command)};
  }
  return {};
}
bool Enabled(int command) { return MenuItem(command).enabled; }
bool Checked(int command) { return MenuItem(command).checked; }

class Edges : public Program {
 protected:
  // A free row of tiles, far apart, with the faces given (the deal's own
  // faces are replaced).
  clMatch* StartRow(const std::string& name, const std::vector<int>& faces, double z = 0.0) {
    std::vector<clPlacePosition> places;
    for (std::size_t i = 0; i < faces.size(); ++i) places.push_back({3.0 * static_cast<double>(i), 0.0, z});
    AddLayout(name, places);
    Settings().guaranteed = false;
    clMatch* game = Start(name);
    if (!game) return nullptr;
    for (std::size_t i = 0; i < faces.size(); ++i) game->Board().Place(static_cast<int>(i)).face = faces[i];
    game->Refresh();
    return game;
  }
  static int InPlay(clMatch& game) {
    int n = 0;
    for (int i = 0; i < game.Board().Count(); ++i) n += game.Board().Place(i).inPlay ? 1 : 0;
    return n;
  }
};

TEST_F(Edges, FlowersMatchEachOtherButNeverASeason) {
  // Flower 1, season 1, flower 2, season 2.
  clMatch* game = StartRow("Bonus Row", {34, 38, 35, 39});
  ASSERT_NE(game, nullptr);
  Click(*game, 0);
  Click(*game, 1);  // a season after a flower: the selection moves
  EXPECT_EQ(InPlay(*game), 4);
  EXPECT_EQ(game->First(), 1);
  Click(*game, 2);  // a flower after a season: moves again
  EXPECT_EQ(InPlay(*game), 4);
  EXPECT_EQ(game->First(), 2);
  Click(*game, 0);  // two different flowers
  EXPECT_EQ(InPlay(*game), 2);
  Click(*game, 1);
  Click(*game, 3);  // two different seasons
  EXPECT_EQ(InPlay(*game), 0);
}

TEST_F(Edges, MenusWhilePausedAndInClimbMode) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  TakePairs(*game, 1);
  game->FindMatch();  // a hint pair is shown: Accept is possible
  for (int command : {cmd::kUndo, cmd::kMultipleUndo, cmd::kFindMatch, cmd::kAccept}) {
    ASSERT_TRUE(MenuItem(command).found) << command;
    EXPECT_TRUE(Enabled(command)) << command;
  }
  game->Pause();
  ASSERT_TRUE(game->IsPaused());
  for (int command : {cmd::kUndo, cmd::kRedo, cmd::kMultipleUndo, cmd::kFindMatch, cmd::kAccept})
    EXPECT_FALSE(Enabled(command)) << command;
  EXPECT_TRUE(Checked(cmd::kPause));
  game->Pause();
  EXPECT_FALSE(Checked(cmd::kPause));
  EXPECT_TRUE(Enabled(cmd::kUndo));

  Settings().climbMode = true;
  game = Start("Standard");
  ASSERT_NE(game, nullptr);
  for (int command : {cmd::kNew, cmd::kSelect, cmd::kPrevious, cmd::kOpen, cmd::kShuffle, cmd::kWinnable,
                      cmd::kGameSaving}) {
    ASSERT_TRUE(MenuItem(command).found) << command;
    EXPECT_FALSE(Enabled(command)) << command;
  }
  EXPECT_TRUE(Checked(cmd::kWinnable));
  EXPECT_TRUE(Checked(cmd::kGameSaving));
  game->Pause();
  EXPECT_FALSE(Enabled(cmd::kFindMatch));
  game->Pause();
  Settings().climbMode = false;
}

TEST_F(Edges, HighlightingFollowsThePointerOverFreeTiles) {
  for (bool freeShading : {false, true}) {
    SCOPED_TRACE(freeShading);
    Settings().highlighting = true;
    Settings().freeShading = freeShading;
    clMatch* game = StartRow("Highlight Row", {0, 0, 1, 1});
    ASSERT_NE(game, nullptr);
    const int rest = freeShading ? 2 : 0;
    int x = 0, y = 0;
    ASSERT_TRUE(game->TilePoint(2, x, y));
    game->MouseMove(x, y);
    EXPECT_EQ(game->Board().Place(2).overlay, 3);
    game->MouseMove(x + 1, y);  // still on it: nothing changes
    EXPECT_EQ(game->Board().Place(2).overlay, 3);
    ASSERT_TRUE(game->TilePoint(0, x, y));
    game->MouseMove(x, y);
    EXPECT_EQ(game->Board().Place(2).overlay, rest);
    EXPECT_EQ(game->Board().Place(0).overlay, 3);
    game->MouseMove(1, 1);  // beside every tile
    EXPECT_EQ(game->Board().Place(0).overlay, rest);
  }
  Settings().highlighting = false;
  Settings().freeShading = false;
}

TEST_F(Edges, DynamicShadingMeasuresFromTheHighestTileLeft) {
  for (bool dynamic : {true, false}) {
    SCOPED_TRACE(dynamic);
    Settings().shading = true;
    Settings().dynamicShading = dynamic;
    // Two tiles one level up, four on the table.
    std::vector<clPlacePosition> places = {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {12, 0, 1}, {15, 0, 1}};
    AddLayout("Two Levels", places);
    Settings().guaranteed = false;
    clMatch* game = Start("Two Levels");
    ASSERT_NE(game, nullptr);
    const int faces[] = {1, 1, 2, 2, 5, 5};
    for (int i = 0; i < 6; ++i) game->Board().Place(i).face = faces[i];
    game->Refresh();
    EXPECT_EQ(game->Board().Place(0).shade, 1);
    EXPECT_EQ(game->Board().Place(4).shade, 0);
    Click(*game, 4);
    Click(*game, 5);
    ASSERT_FALSE(game->Board().Place(4).inPlay);
    EXPECT_EQ(game->Board().Place(0).shade, dynamic ? 0 : 1);
  }
  Settings().dynamicShading = true;
}

TEST_F(Edges, TileSizeCheckMarks) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  clInterface& ui = Interface();
  const int sizes[] = {cmd::kTileSizeFirst, cmd::kTileSizeHuge, cmd::kTileSizeLarge, cmd::kTileSizeNormal,
                       cmd::kTileSizeSmall, cmd::kTileSizeLast};
  auto checked = [&] {
    std::vector<int> on;
    for (int c : sizes)
      if (Checked(c)) on.push_back(c);
    return on;
  };
  ui.SelectTileSize(cmd::kTileSizeNormal);
  clSettings& s = Settings();
  EXPECT_EQ(s.minTileWidth, 45);
  EXPECT_EQ(s.maxTileWidth, 45);
  EXPECT_EQ(s.minTileHeight, 60);
  EXPECT_EQ(s.maxTileHeight, 60);
  EXPECT_EQ(checked(), std::vector<int>{cmd::kTileSizeNormal});
  // Sizes that differ: no entry is checked.
  s.maxTileWidth = 54;
  s.maxTileHeight = 72;
  ui.UpdateTileMenus(0);
  EXPECT_TRUE(checked().empty());
  ui.SelectTileSize(cmd::kTileSizeFirst);
  EXPECT_EQ(checked(), std::vector<int>{cmd::kTileSizeFirst});
}

TEST_F(Edges, HidingTheStatusBarGivesItsHeightToTheGameArea) {
  ASSERT_NE(Start("Standard"), nullptr);
  clInterface& ui = Interface();
  const int before = ui.GetGameArea().height();
  const int bar = ui.StatusBar()->Height();
  ASSERT_GT(bar, 0);
  Settings().statusbar = false;
  ui.Relayout();
  EXPECT_EQ(ui.GetGameArea().height(), before + bar);
  Settings().statusbar = true;
  ui.Relayout();
  EXPECT_EQ(ui.GetGameArea().height(), before);
}

// The tool bar's height stays out of the game area while the window is
// hidden, as long as the bar is wanted.
TEST_F(Edges, TheToolBarKeepsItsRoomWhileTheWindowIsHidden) {
  ASSERT_NE(Start("Standard"), nullptr);
  clInterface& ui = Interface();
  ASSERT_TRUE(Settings().toolbar);
  const int top = ui.GetGameArea().top();
  ASSERT_GT(top, 0);
  QWidget* main = ui.MainWindow().Handle();
  main->hide();
  EXPECT_EQ(ui.GetGameArea().top(), top);
  main->show();
  Settings().toolbar = false;
  ui.Relayout();
  EXPECT_EQ(ui.GetGameArea().top(), 0);
  Settings().toolbar = true;
  ui.Relayout();
  EXPECT_EQ(ui.GetGameArea().top(), top);
}

TEST(AutoScroll, ZonesAreElevenPixelsAtTheSidesAndFifteenAtTopAndBottom) {
  const QRect area(0, 30, 640, 480);  // right 639, bottom 509
  struct Case {
    int x, y;
    bool in;
  } cases[] = {
      {0, 200, true},    {10, 200, true},   {11, 200, false}, {629, 200, true}, {628, 200, false},
      {300, 30, true},   {300, 44, true},   {300, 45, false}, {300, 495, true}, {300, 494, false},
      {300, 200, false}, {-5, 200, false},  {300, 10, false},
  };
  for (const Case& c : cases) EXPECT_EQ(clInterface::InAutoScrollZone(area, c.x, c.y), c.in) << c.x << "," << c.y;
}

// ---- the discards window's piles

class DiscardsPiles : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    game = Start("Standard");
    ASSERT_NE(game, nullptr);
    game->ShowDiscards();
    ASSERT_TRUE(game->DiscardsOpen());
  }
  void TearDown() override {
    if (game && game->DiscardsOpen()) game->ShowDiscards();
    Program::TearDown();
  }
  // The sheet after showing `count` removed tiles of `face`.
  clImage Sheet(int face, int count) {
    std::array<int32_t, 42> counts{};
    counts[static_cast<std::size_t>(face)] = count;
    game->Discards()->Update(counts);
    // A copy of its pixels: the window draws the next sheet on the same surface.
    const clImage& surface = game->Discards()->Surface();
    clImage copy;
    copy.CreateImage(surface.Width(), surface.Height());
    copy.Copy(surface, 0, 0);
    return copy;
  }
  static bool Same(const clImage& a, const clImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }
  // Background shows a pixel inside the top-left corner of the tile drawn
  // `level` steps up and left of the place.
  bool TileAtLevel(const clImage& sheet, int face, int level) {
    const clDisplay& d = GameDisplay();
    const tilesheet::clPlace p =
        tilesheet::DiscardPlace(game->Discards()->Kind(), face, d.TileWidth(), d.TileHeight(), game->Discards()->Depth());
    const int x = p.x - d.DepthX() * level + d.TileWidth() / 2, y = p.y - d.DepthY() * level + 1;
    return (sheet.Pixel(x, y) & 0xFFFFFF) != (tilesheet::kBackground & 0xFFFFFF);
  }
  clMatch* game = nullptr;
};

TEST_F(DiscardsPiles, PilesStackAndNumbersShowOnlyBeyondTheUsualCount) {
  ASSERT_EQ(game->Discards()->Kind(), tilesheet::kOrdinary);
  const int circle = 8;  // the nine of circles: no caption reaches its column
  const clImage one = Sheet(circle, 1), two = Sheet(circle, 2), four = Sheet(circle, 4), five = Sheet(circle, 5),
                eight = Sheet(circle, 8);
  // One tile lies on its place; a second one stacks up and left of it.
  EXPECT_TRUE(TileAtLevel(one, circle, 0));
  EXPECT_FALSE(TileAtLevel(one, circle, 1));
  EXPECT_TRUE(TileAtLevel(two, circle, 1));
  EXPECT_TRUE(TileAtLevel(four, circle, 3));
  // Beyond four the pile stays four high and the count is written over it.
  EXPECT_FALSE(Same(four, five));
  EXPECT_FALSE(Same(five, eight));
  // A flower: drawn once, the number from the second on.
  const int flower = 35;
  const clImage flowerOne = Sheet(flower, 1), flowerTwo = Sheet(flower, 2);
  EXPECT_TRUE(TileAtLevel(flowerOne, flower, 0));
  EXPECT_FALSE(Same(flowerOne, flowerTwo));
  game->Discards()->Update(std::array<int32_t, 42>{});
  game->Discards()->Update([] {
    std::array<int32_t, 42> counts{};
    for (int f = 0; f < 34; ++f) counts[static_cast<std::size_t>(f)] = f % 6;
    counts[4] = 8;
    counts[34] = 2;
    counts[35] = 1;
    counts[40] = 1;
    return counts;
  }());
  matchtest::Pump();
  matchtest::Screenshot(game->Discards()->Sheet().Window().Handle(), "match-discards-piles");
}

}  // namespace
