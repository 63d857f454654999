// The game list screen inside the real main window, offscreen, over a layout
// folder of its own: the filter buttons, sorting, the views, the preview,
// starting games by row, by name and at random, the tool bar around a game
// started from the list, and help for the selection. Screenshots go to
// test-output/screenshots.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QTimer>
#include <QHelpEvent>
#include <QMenu>
#include <QToolButton>
#include <QToolTip>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <set>

#include "editor/ui/editor.h"
#include "game/commands.h"
#include "game/interface.h"
#include "graphics/device.h"
#include "graphics/display.h"
#include "graphics/tileset.h"
#include "matching/layout.h"
#include "gamelist/gamelist.h"
#include "gamelist/registry.h"
#include "gamelist/layoutpreview.h"
#include "gamelist_fixture.h"
#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/toolbar.h"
#include "matching/ui/match.h"
#include "matching/match_program.h"
#include "gamelist/gamelist.h"

namespace {

using namespace gamelist_testing;

// The folder comes from TSLN_TEST_OUT, or is the current folder when that is not set, and is
// created on demand. The name "view-list" gives screenshots/gamelist-view-list.png below it.
std::string OutPath(const std::string& name) {
  const char* out = std::getenv("TSLN_TEST_OUT");
  const std::filesystem::path dir = std::filesystem::path(out ? out : ".") / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / ("gamelist-" + name + ".png")).string();
}

// Pending events are handled first, so that the picture shows the window after its latest layout
// and repaint.
void Screenshot(const std::string& name) {
  matchtest::Pump();
  Interface().MainWindow().Handle()->grab().save(QString::fromStdString(OutPath(name)));
}

// The program is started once for all tests here and its main window is shared by them. What SetUp
// does not reset, such as the window's size, a test has to put back itself.
class Screen : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(matchtest::StartProgram("Lister", 980, 720));
    folder_ = MakeLayoutFolder("screen-layouts");
  }
  // Runs after the last TearDown, so the list is built by the program's own hook again, this time
  // over the layouts of the data folder.
  static void TearDownTestSuite() {
    LayoutIndex().LoadIndex(kest::DataFolder());
    Interface().InitGameList();
  }

 protected:
  // Each test has a fresh player named after it, whose list is shown in
  // the details view with every filter and sort setting at its start.
  void SetUp() override {
    // Read again for each test because a test can add to the index: starting a layout by its path
    // makes it four entries instead of three.
    ASSERT_TRUE(LayoutIndex().LoadIndex(folder_));
    // Only the first 40 characters of the test name are used, so two tests must differ within
    // them. FreshPlayer does not delete a player who is already the current one, and a shared name
    // could carry summaries from one test into the next.
    FreshPlayer(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 40));
    clInterface& ui = Interface();
    ui.hooks.showHelp = [this](int context) { helps.push_back(context); };
    savedShowMessage_ = ui.hooks.showMessage;
    ui.hooks.showMessage = [this](const std::string& text) { messages.push_back(text); };
    // Lists are made again after each game, and each new one gets the counting startSound here.
    // That lets `sounds` add up over several starts although the list objects change.
    ui.hooks.createGameList = [this]() -> clGame* {
      auto* list = new clGameList;
      list->startSound = [this] { ++sounds; };
      return list;
    };
    // These have to be set before InitGameList below, which builds the list the test begins with.
    clSettings& s = Settings();
    s.sounds = false;
    s.autoSave = false;
    s.climbMode = false;
    s.filter = 0;
    s.sort = 0;
    s.view = 3;
    s.played = 5;
    s.recent = 5;
    s.listLabels = true;
    ASSERT_TRUE(ui.InitGameList());
    matchtest::Pump();
  }
  // The hooks set in SetUp capture this test object, which is destroyed after the test, so they
  // are replaced or cleared here.
  void TearDown() override {
    clInterface& ui = Interface();
    ui.hooks.createGameList = &CreateGameListScreen;
    ui.hooks.showHelp = nullptr;
    ui.hooks.showMessage = savedShowMessage_;
  }

  // Looks up the current screen on each call, because starting a game replaces the list object.
  // Call it only while the list is shown, since the check does not stop the dereference, and fetch
  // it again after BackToList rather than keeping an old reference.
  static clGameList& List() {
    auto* list = dynamic_cast<clGameList*>(Interface().Current());
    EXPECT_NE(list, nullptr);
    return *list;
  }
  static std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (int r = 0; r < List().RowCount(); ++r) names.push_back(List().RowEntry(r)->name);
    return names;
  }
  // Compares the exact name and gives -1 when the current filter hides it. Row numbers change with
  // filter and sort, so look the row up again after either.
  static int RowOf(const std::string& name) {
    for (int r = 0; r < List().RowCount(); ++r)
      if (List().RowEntry(r)->name == name) return r;
    return -1;
  }
  // A click on filter button b of the left panel (game coordinates).
  static void ClickButton(int b) {
    // Buttons are 40 pixels high, b running from 0 to 6. Button 2 is pressed at (80, 100) and
    // released at (82, 102), still inside it, which is what makes it a click.
    List().LeftButtonDown(80, 40 * b + 20);
    List().LeftButtonUp(82, 40 * b + 22);
  }
  static int VisibleCombos() {
    clToolBar* bar = Interface().ToolBar();
    int n = 0;
    for (QComboBox* box : bar->Handle()->findChildren<QComboBox*>())
      if (box->isVisibleTo(bar->Handle())) ++n;
    return n;
  }
  // Headers are left out because QHeaderView is itself a QAbstractItemView, and the details view
  // would otherwise count more than once. A result above 1 means that an earlier list is still
  // showing.
  static int VisibleLists() {
    QWidget* main = Interface().MainWindow().Handle();
    int n = 0;
    for (QWidget* w : main->findChildren<QWidget*>())
      if (w->inherits("QAbstractItemView") && !w->inherits("QHeaderView") && w->isVisibleTo(main)) ++n;
    return n;
  }
  // Starts a game through the interface, as the command line does.
  static clGame* Switch(const std::string& name) {
    Interface().RequestGame(name, "");
    Interface().SwitchGame();
    matchtest::Pump();
    return Interface().Current();
  }
  // Needs a game on screen. The list that comes back is a new object, so pointers taken before the
  // game started must be refreshed. A failed check leaves only this helper, not the calling test.
  static void BackToList() {
    Interface().Exit();  // the game's "Close"
    matchtest::Pump();
    ASSERT_NE(dynamic_cast<clGameList*>(Interface().Current()), nullptr);
  }

  static std::string folder_;
  std::vector<int> helps;
  int sounds = 0;
  std::vector<std::string> messages;
  std::function<void(const std::string&)> savedShowMessage_;
};
std::string Screen::folder_;

TEST_F(Screen, ANewPlayersFavouritesThroughTheFavouritesButton) {
  // The player may be left over from an earlier run; without this, ChangePlayer would switch to
  // that one and its stored favourites.
  if (clSettings::PlayerExists("Fresh Face")) Settings().DeletePlayer("Fresh Face");
  List().ChangePlayer("Fresh Face");
  ASSERT_EQ(Settings().playerName, "Fresh Face");
  ClickButton(2);
  EXPECT_EQ(Settings().filter, 2);
  // A set, because the rows' order does not matter here and a name that is also a standard row
  // must count once. Together the names have to come to the 12 games of the status text below.
  std::set<std::string> expected = {"Alpha", "Layout Editor"};
  for (const auto& row : GameTable())
    if (row.standard) expected.insert(row.name);
  const std::vector<std::string> names = RowNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  for (const std::string& name : expected) {
    clRegistryKey key;
    bool favorite = false;
    EXPECT_TRUE(Settings().OpenGameKey(name, key) && key.ReadBool("Favorite", favorite) && favorite) << name;
  }
  EXPECT_EQ(List().StatusText(), " 12 games");
  Screenshot("favourites");
}

// The right-click menu shows its items at once, and marks and unmarks the
// selected game as a favourite.
TEST_F(Screen, TheRowMenuAddsAndRemovesFavourites) {
  const int row = RowOf("Sea Winds");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(List().Select(row));
  // The order matters: the first pass starts from a game that is no favourite and adds it, the
  // second finds it marked and removes it.
  for (const bool favourite : {true, false}) {
    clMenu popup;
    ASSERT_TRUE(List().FillRowMenu(popup));
    EXPECT_EQ(popup.CommandAt(0), cmd::kNew);
    EXPECT_EQ(popup.CommandAt(1), cmd::kFindMatch);
    EXPECT_EQ(popup.CommandAt(2), cmd::kStatistics);
    EXPECT_EQ(popup.CommandAt(3), cmd::kFavorites);
    EXPECT_EQ(popup.Text(cmd::kFavorites), favourite ? "Add to Favorites" : "Remove from Favorites");
    List().RowCommand(cmd::kFavorites);
    // The row is taken from the list again after the command, since the selection has to stay on
    // the same game even if its row number changes.
    const int now = List().Selection();
    ASSERT_GE(now, 0);
    EXPECT_EQ(List().RowEntry(now)->name, "Sea Winds");
    EXPECT_EQ(List().RowEntry(now)->favorite, favourite);
    clRegistryKey key;
    // Starts as the wrong answer, so the comparison holds only if ReadBool really delivers the
    // stored value.
    bool stored = !favourite;
    ASSERT_TRUE(Settings().OpenGameKey("Sea Winds", key));
    key.ReadBool("Favorite", stored);
    EXPECT_EQ(stored, favourite);
  }
}

TEST_F(Screen, EachFilterButtonShowsItsRowsAndAgainClearsTheSort) {
  // The figures separate the last two filters. Sea Winds has the most games, 9 against 4, but was
  // last played three days ago; the other two were played today. With both settings at 1, filter 5
  // must keep Sea Winds alone and filter 6 both of today's games.
  WriteSummary("Great Hall", {4, 2, 900, 1200, DaysAgo(0, 10), 0, 0, 0});
  WriteSummary("Sea Winds", {9, 3, 800, 1000, DaysAgo(3), 0, 0, 0});
  WriteSummary("Four Deep", {4, 0, 0, 0, DaysAgo(0, 8), 0, 0, 0});
  Settings().played = 1;
  Settings().recent = 1;
  List().Rebuild();
  const std::set<std::string> most = {"Sea Winds"}, recent = {"Great Hall", "Four Deep"};
  // The whole list is 59 rows: 56 of the table and the three layouts. Filter 3 shows the layouts
  // and the editor, 4 rows, and filter 4 the table without the editor, 55 rows.
  const std::size_t counts[7] = {59, 12, 12, 4, 55, 1, 2};
  for (int b = 0; b < 7; ++b) {
    ClickButton(b);
    EXPECT_EQ(Settings().filter, b);
    EXPECT_EQ(static_cast<std::size_t>(List().RowCount()), counts[b]) << "filter " << b;
    for (int r = 0; r < List().RowCount(); ++r) EXPECT_TRUE(PassesFilter(*List().RowEntry(r), b)) << "filter " << b;
  }
  // The loop ended on filter 6, so these are the recently played rows.
  const std::vector<std::string> shown = RowNames();
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()), recent);
  ClickButton(5);
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Sea Winds"});

  // Again on the current button: the sort goes, the filter stays.
  List().ClickColumn(2);
  // The setting holds the column number plus one, here 2 + 1 = 3, so that 0 can mean no sort and a
  // minus sign can mean the reverse order even for column 0.
  ASSERT_EQ(Settings().sort, 3);
  ClickButton(5);
  EXPECT_EQ(Settings().sort, 0);
  EXPECT_EQ(Settings().filter, 5);

  // Pressed, dragged off and released elsewhere: nothing changes.
  List().LeftButtonDown(80, 20);
  // Button 0 covers y = 0 to 39. Moving to y = 70 leaves it, so Pressed() is -1 while the mouse is
  // still held, and y = 30 presses it again. The release at y = 300 is below the last button, as 7
  // * 40 = 280, so filter 5 stays.
  EXPECT_EQ(List().Panel().Pressed(), 0);
  List().MouseMove(80, 70);
  EXPECT_EQ(List().Panel().Pressed(), -1);
  List().MouseMove(80, 30);
  EXPECT_EQ(List().Panel().Pressed(), 0);
  Screenshot("button-pressed");
  List().LeftButtonUp(80, 300);
  EXPECT_EQ(Settings().filter, 5);
  // Below the buttons and on the list nothing is pressed.
  List().LeftButtonDown(80, 300);
  EXPECT_FALSE(List().Panel().Holding());
  List().LeftButtonDown(400, 20);
  EXPECT_FALSE(List().Panel().Holding());
}

TEST_F(Screen, ColumnClicksSortAndTheSameColumnAgainReverses) {
  // The first number of each summary is the games played: 12, 30 and 5. Every other row of this
  // fresh player has 0, so the three stand together at one end of the sorted list.
  WriteSummary("Bridge Path", {12, 1, 0, 0, 0, 0, 0, 0});
  WriteSummary("Easy Wall", {30, 2, 0, 0, 0, 0, 0, 0});
  WriteSummary("Sea Cell", {5, 0, 0, 0, 0, 0, 0, 0});
  List().Rebuild();
  clNotification n;
  // Sent as the message the list control gives for a header click, so the path through Notify is
  // tested too; further down ClickColumn is called directly.
  n.controlId = clGameList::kListId;
  n.code = notify::kColumnClick;
  n.column = 2;  // "Games"
  List().Notify(n);
  EXPECT_EQ(Settings().sort, 3);
  std::vector<std::string> names = RowNames();
  ASSERT_EQ(names.size(), 59u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Easy Wall", "Bridge Path", "Sea Cell"}));
  Screenshot("sorted-by-games");
  List().Notify(n);  // fewest first
  // Fewest first puts the 56 unplayed rows in front and the three played ones at the end as 5, 12
  // and 30 games, which is why the check reads the last three names.
  EXPECT_EQ(Settings().sort, -3);
  names = RowNames();
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
            (std::vector<std::string>{"Sea Cell", "Bridge Path", "Easy Wall"}));
  EXPECT_EQ(List().RowEntry(0)->games, 0);
  // By name, then the other way round.
  List().ClickColumn(0);
  EXPECT_EQ(RowNames().front(), "Alpha");
  List().ClickColumn(0);
  EXPECT_EQ(RowNames().front(), "Waterfall");
  // The order survives a rebuild (a player or favourite change).
  List().Rebuild();
  EXPECT_EQ(RowNames().front(), "Waterfall");
}

TEST_F(Screen, EveryViewShowsTheSameRows) {
  WriteSummary("Alpha", {8, 5, 1500, 2100, DaysAgo(0, 9), 120, 4, 3456});
  WriteSummary("MahJongg Spider", {3, 1, 4000, 4000, DaysAgo(2), 0, 0, 0});
  const char* names[4] = {"large-icons", "small-icons", "list", "details"};
  // The setting counts the views from 0 to 3 while the control has constants of its own; this
  // table pairs the two.
  const int control[4] = {clListView::kLargeIcons, clListView::kSmallIcons, clListView::kList, clListView::kDetails};
  for (int v = 0; v < 4; ++v) {
    List().SetView(v);
    EXPECT_EQ(Settings().view, v);
    EXPECT_EQ(List().List().View(), control[v]);
    EXPECT_EQ(List().RowCount(), 59);
    List().Select(0);
    Screenshot(std::string("view-") + names[v]);
  }
  // Widths: the player's, back to the defaults with Reset.
  List().List().SetColumnWidth(0, 333);
  List().ViewChoice5();
  EXPECT_EQ(List().List().ColumnWidth(0), 200);
  EXPECT_EQ(List().List().ColumnWidth(7), 140);
}

TEST_F(Screen, TheSelectedLayoutIsPreviewedBelowTheButtons) {
  const clLayoutPreview* preview = List().Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->IsShown());
  EXPECT_EQ(List().StatusText(), " 59 games");
  ASSERT_TRUE(List().Select(RowOf("Alpha")));
  EXPECT_TRUE(preview->IsShown());
  EXPECT_EQ(List().StatusText(), " Alpha [Tile Matching]");
  const QRect area = Interface().GetGameArea();
  // The preview sits directly under the seven buttons, 7 * 40 = 280 pixels below the top of the
  // game area.
  EXPECT_EQ(preview->Window().Handle()->geometry(), QRect(area.left(), area.top() + 280, 164, 128));
  // Counts the pixels that are not the plain green background (0, 128, 0). With green as the
  // middle byte and the outer two equal, the test works whichever way round red and blue are
  // stored.
  auto tilePixels = [&] {
    int n = 0;
    const clImage& p = preview->Picture();
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) {
        const uint8_t* px = p.PixelAt(x, y);
        if (!(px[0] == 0 && px[1] == 128 && px[2] == 0)) ++n;
      }
    return n;
  };
  const int alpha = tilePixels();
  // Alpha has 24 places, so this asks for more than 2400 painted pixels, an average of 100 a
  // place, though its upper level lies over the lower one.
  EXPECT_GT(alpha, 24 * 100);
  Screenshot("preview-alpha");
  // The long row is drawn with smaller tiles, and differently.
  ASSERT_TRUE(List().Select(RowOf("Bridge Path")));
  EXPECT_TRUE(preview->IsShown());
  EXPECT_NE(tilePixels(), alpha);
  ASSERT_TRUE(List().Select(RowOf("Great Hall")));
  Screenshot("preview-hall");
  // Other games have no preview.
  ASSERT_TRUE(List().Select(RowOf("Pelmanism")));
  EXPECT_FALSE(preview->IsShown());
  EXPECT_EQ(List().StatusText(), " Pelmanism [Memory type]");
}

TEST_F(Screen, AClickOnARowSelectsItInEveryView) {
  for (int v = 0; v < 4; ++v) {
    List().SetView(v);
    // Clears the selection left by the previous view, so that only the click can set it.
    List().Select(-1);
    // Looked up again after each change of view, because the visible widget need not be the same
    // one. The header is skipped as it is an item view too.
    QAbstractItemView* view = nullptr;
    for (auto* w : Interface().MainWindow().Handle()->findChildren<QAbstractItemView*>())
      if (!w->inherits("QHeaderView") && w->isVisible()) view = w;
    ASSERT_NE(view, nullptr);
    const int row = RowOf("Bridge Path");
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the view
    // around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(List().Selection(), row) << "view " << v;
    EXPECT_EQ(List().StatusText(), " Bridge Path [Tile Matching]") << "view " << v;
    EXPECT_TRUE(List().Preview()->IsShown()) << "view " << v;
  }
}

// One place, centred: the tile picture's own outline lands where the scale
// and the centring put it.
TEST_F(Screen, APreviewCentresTheLayoutAtItsScale) {
  // The steps follow from the 164-pixel width: 15 columns of 9 pixels take 135 and fit, while 19
  // would take 171, so that case goes down to 6-pixel steps, 114 in all.
  struct Case {
    std::vector<clPlacePosition> places;
    int picture, w, h;  // the tile picture at x = 800 + 16 * picture
  } cases[] = {
      {{{0, 0, 0}}, 0, 16, 20},
      {Block(8, 1, 1), 1, 12, 16},   // 15 columns: 9-pixel steps
      {Block(10, 1, 1), 2, 8, 12},   // 19 columns: 6-pixel steps
  };
  const std::filesystem::path dir = testing_support::ScratchFolder("screen-preview");
  for (const Case& c : cases) {
    const std::string path = (dir / ("p" + std::to_string(c.picture) + ".layout")).string();
    ASSERT_TRUE(layoutfile::Write(path, placelist::MakeLayout(c.places, "P", 0)));
    clLayout board;
    ASSERT_TRUE(board.LoadFile(path));
    const clLayoutPreview::Scale scale = clLayoutPreview::ChooseScale(board.Columns(), board.Rows(), board.Levels());
    ASSERT_EQ(scale.picture, c.picture) << board.Columns() << " columns";
    clLayoutPreview preview;
    ASSERT_TRUE(preview.Create(Interface().MainWindow().Handle(), 0, 0));
    ASSERT_TRUE(preview.Draw(path));
    // Where the first place must start.
    const int levels = board.Levels();
    // The drawing is centred in 164 x 128 with one pixel allowed for each level. For one level, 15
    // columns and a 9-pixel step this is 0 + (164 - (1 + 135)) / 2 = 14.
    const int x0 = levels / 2 + (164 - (levels + scale.stepX * board.Columns())) / 2;
    const int y0 = levels / 2 + (128 - (levels + scale.stepY * board.Rows())) / 2;
    // The outline of what differs from the green, against the picture's own.
    clImage tile;
    ASSERT_TRUE(clCache::GetInterfaceImage(tile, 800 + 16 * c.picture, 362, c.w, c.h));
    // Gives the smallest rectangle around the pixels that `differs` accepts. It stays empty if
    // there are none, hence the check on `own` before it is compared.
    auto outline = [](const clImage& image, auto differs) {
      QRect box;
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
          if (differs(image.PixelAt(x, y))) box |= QRect(x, y, 1, 1);
      return box;
    };
    const QRect own = outline(tile, [](const uint8_t* p) { return p[3] > 0; });
    const QRect drawn = outline(preview.Picture(), [](const uint8_t* p) { return !(p[0] == 0 && p[1] == 128 && p[2] == 0); });
    ASSERT_FALSE(own.isEmpty());
    // The tile picture may have a transparent margin of its own, so its first painted pixel is
    // added to the computed start. The sizes are compared only for a single place, where the
    // drawing is just that one tile.
    EXPECT_EQ(drawn.topLeft(), own.topLeft() + QPoint(x0, y0)) << "picture " << c.picture;
    if (c.places.size() == 1) {
      EXPECT_EQ(drawn.size(), own.size());
    }
  }
}

TEST_F(Screen, StartByNameFindsTableRowsLayoutsFilesAndPaths) {
  clGameList* list = &List();
  // A table game whose family is not built: the list stays and says so.
  if (!FactoryOf(GameTable()[1])) {
    EXPECT_FALSE(list->StartGame("FREECELL"));
    EXPECT_EQ(Interface().Current(), list);
    EXPECT_TRUE(list->List().IsVisible());
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(messages, std::vector<std::string>{"MahJongg FreeCell is not available in this version."});
  }

  // Three ways to name a layout: its title in other case, its file name without the extension, and
  // its full file name in other case.
  struct Case {
    std::string name, layout;
  } cases[] = {{"bridge path", "Bridge Path"}, {"hall", "Great Hall"}, {"TSLN.layout", "Alpha"}};
  for (const Case& c : cases) {
    auto* game = dynamic_cast<clMatch*>(Switch(c.name));
    ASSERT_NE(game, nullptr) << c.name;
    EXPECT_EQ(Settings().layoutName, c.layout);
    EXPECT_FALSE(Settings().gameListShown);
    BackToList();
  }
  // One sound for each of the three starts; the refused start above must not have added one.
  EXPECT_EQ(sounds, 3);

  // A layout file elsewhere joins the index and is started.
  const std::filesystem::path far = testing_support::ScratchFolder("screen-far-layout") / "faraway.layout";
  ASSERT_TRUE(layoutfile::Write(far.string(), placelist::MakeLayout(Block(4, 2, 1), "Far Away", 0)));
  EXPECT_TRUE(List().StartGame(far.string()));
  ASSERT_NE(dynamic_cast<clMatch*>(Interface().Current()), nullptr);
  EXPECT_EQ(Settings().layoutName, "Far Away");
  EXPECT_EQ(LayoutIndex().Count(), 4);
  BackToList();
  EXPECT_EQ(List().RowCount(), 60);

  // Nothing by that name: the list is shown again, once.
  EXPECT_EQ(Switch("No Such Game"), &List());
  EXPECT_TRUE(List().List().IsVisible());
  EXPECT_EQ(List().RowCount(), 60);
  // The list shown after the failed request must be the only one, with a single combo box on the
  // tool bar; leftovers of a previous list would raise these counts.
  EXPECT_EQ(VisibleLists(), 1);
  EXPECT_EQ(VisibleCombos(), 1);
  ASSERT_NE(dynamic_cast<clMatch*>(Switch("Alpha")), nullptr);
  EXPECT_EQ(VisibleLists(), 0);
  BackToList();
}

TEST_F(Screen, ActivatingARowStartsItsGameOrLeavesTheListInPlace) {
  clGameList* list = &List();
  clNotification n;
  n.controlId = clGameList::kListId;
  n.code = notify::kItemActivate;
  n.item = RowOf("Layout Editor");
  // The table's first row is the editor. Whether it can be started depends on its factory, and
  // both outcomes are checked.
  const bool editor = FactoryOf(GameTable()[0]) != nullptr;
  if (!editor) {
    list->Notify(n);
    EXPECT_EQ(Interface().Current(), list);
    EXPECT_TRUE(list->List().IsVisible());
    EXPECT_EQ(VisibleCombos(), 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Layout Editor is not available in this version."});
  } else {
    list->Notify(n);
    EXPECT_NE(dynamic_cast<clEditor*>(Interface().Current()), nullptr);
    EXPECT_TRUE(messages.empty());
    BackToList();
    // The editor replaced the list, so the pointer is renewed, and the counter goes back to 0 so
    // that the check further down sees only the start of Great Hall.
    list = &List();
    sounds = 0;
  }
  n.item = RowOf("Great Hall");
  list->Notify(n);
  ASSERT_NE(dynamic_cast<clMatch*>(Interface().Current()), nullptr);
  EXPECT_EQ(Settings().layoutName, "Great Hall");
  EXPECT_EQ(sounds, 1);
  BackToList();
  // No row, no start.
  EXPECT_FALSE(List().StartRow(-1));
  // RowCount() is one past the last row, the nearest number that must be refused.
  EXPECT_FALSE(List().StartRow(List().RowCount()));
}

// Every row of the table, the editor among them, either starts its game or
// tells the player that it cannot; never nothing.
TEST_F(Screen, EveryTableRowStartsOrSaysWhyNot) {
  for (const clGameInfo& info : GameTable()) {
    SCOPED_TRACE(info.name);
    messages.clear();
    const int soundsBefore = sounds;
    const bool started = List().StartGame(info.name);
    if (FactoryOf(info)) {
      ASSERT_TRUE(started);
      EXPECT_EQ(dynamic_cast<clGameList*>(Interface().Current()), nullptr);
      EXPECT_EQ(sounds, soundsBefore + 1);
      EXPECT_TRUE(messages.empty());
      BackToList();
    } else {
      EXPECT_FALSE(started);
      EXPECT_NE(dynamic_cast<clGameList*>(Interface().Current()), nullptr);
      EXPECT_EQ(messages, std::vector<std::string>{NotAvailableMessage(info)});
    }
  }
  // Keeps the loop honest: with an empty or shortened table it would pass without having tried
  // every game.
  EXPECT_EQ(GameTable().size(), 56u);
}

TEST_F(Screen, RandomGameDrawsOnlyAmongTheFilteredRows) {
  ClickButton(3);  // the layouts and the editor
  ASSERT_EQ(List().RowCount(), 4);
  std::set<int> rows;
  // Each seed must give a row from 0 to 3, and all four must turn up, so a draw that misses the
  // first or last row is noticed.
  for (int32_t seed = 1; seed <= 200; ++seed) {
    const int row = List().RandomRow(seed);
    ASSERT_TRUE(row >= 0 && row < 4) << row;
    rows.insert(row);
  }
  EXPECT_EQ(rows.size(), 4u);

  // Rows the table cannot build yet say so and the list stays.
  ClickButton(4);
  clGameList* list = &List();
  EXPECT_EQ(list->RowCount(), 55);
  // Starts behind the editor, which filter 4 does not show. If any of the other rows can be built,
  // a random draw may leave the list, so the ten refusals are counted only when none can.
  const bool anyBuilt = std::any_of(GameTable().begin() + 1, GameTable().end(),
                                    [](const clGameInfo& info) { return FactoryOf(info) != nullptr; });
  if (!anyBuilt) {
    for (int i = 0; i < 10; ++i) list->RandomGame();
    EXPECT_EQ(Interface().Current(), list);
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(messages.size(), 10u);
  }

  // Layouts and the editor: sooner or later a layout of the filter starts.
  ClickButton(3);
  clMatch* game = nullptr;
  // Three of the four rows are layouts, so with an even draw 40 tries without one are next to
  // impossible. List() is fetched on each try because a visit to the editor replaces the list.
  for (int i = 0; i < 40 && !game; ++i) {
    List().RandomGame();
    game = dynamic_cast<clMatch*>(Interface().Current());
    // The editor is a row of this filter too: back to the list, draw again.
    if (!game && !Interface().Current()->IsGameList()) BackToList();
  }
  ASSERT_NE(game, nullptr);
  const std::vector<std::string>& layouts = FixtureLayouts();
  EXPECT_NE(std::find(layouts.begin(), layouts.end(), Settings().layoutName), layouts.end());
  BackToList();
  // With no rows at all there is nothing to draw.
  Settings().played = 1;
  ClickButton(5);
  ASSERT_EQ(List().RowCount(), 0);
  EXPECT_EQ(List().RandomRow(7), -1);
  List().RandomGame();
  EXPECT_NE(dynamic_cast<clGameList*>(Interface().Current()), nullptr);
}

TEST_F(Screen, TheToolBarHoldsExactlyTheButtonsOfTheScreenShown) {
  clToolBar* bar = Interface().ToolBar();
  ASSERT_NE(bar, nullptr);
  const int listButtons = bar->ButtonCount();
  EXPECT_EQ(listButtons, 9);  // the combo box's room and eight buttons
  EXPECT_EQ(VisibleCombos(), 1);
  Screenshot("toolbar-list-1");
  int gameButtons = -1;
  // Two rounds, because buttons or combo boxes left behind by one change of screen would show as a
  // different count in the next.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_NE(dynamic_cast<clMatch*>(Switch("Alpha")), nullptr);
    EXPECT_EQ(VisibleCombos(), 0);
    EXPECT_EQ(VisibleLists(), 0);
    const std::string gameTitle = Interface().MainWindow().Text();
    // rfind with position 0 tests the beginning of the title only; the player and whatever follows
    // may vary.
    EXPECT_EQ(gameTitle.rfind("TSLN 2.80: Alpha [", 0), 0u) << gameTitle;
    if (gameButtons < 0) gameButtons = bar->ButtonCount();
    EXPECT_EQ(bar->ButtonCount(), gameButtons);
    EXPECT_GT(gameButtons, 10);
    Screenshot("toolbar-game-" + std::to_string(round));
    BackToList();
    EXPECT_EQ(bar->ButtonCount(), listButtons);
    EXPECT_EQ(VisibleCombos(), 1);
    EXPECT_EQ(Interface().FieldCount(), 0);
    // The title names the player again, not the game just left.
    EXPECT_EQ(Interface().MainWindow().Text().rfind("Tessellan 2.80 [", 0), 0u) << Interface().MainWindow().Text();
    Screenshot("toolbar-list-" + std::to_string(round + 1));
  }
}

// Back from a tile matching game the list uses the solitaire slot's tile
// set again, and the display holds that set (the legend shows it).
TEST_F(Screen, TheListTakesTheSolitaireTilesBackFromAMatchingGame) {
  std::vector<clTileSetInfo> sets;
  for (const clTileSetInfo& info : Interface().TileSets())
    if (!info.custom) sets.push_back(info);
  // Two different sets are needed, or the checks could not tell the solitaire slot from the
  // matching slot.
  ASSERT_GE(sets.size(), 2u);
  clSettings& s = Settings();
  s.solitaireTileSet = sets[0].path;
  s.matchingTileSet = sets[1].path;
  ASSERT_NE(dynamic_cast<clMatch*>(Switch("Alpha")), nullptr);
  EXPECT_TRUE(s.usesMatchingTiles);
  EXPECT_EQ(GameDisplay().TileSet().LoadedPath(), sets[1].path);
  BackToList();
  EXPECT_FALSE(s.usesMatchingTiles);
  EXPECT_EQ(s.tileSetFile, sets[0].path);
  EXPECT_EQ(GameDisplay().TileSet().LoadedPath(), sets[0].path);
}

// The last game's board must not make the list scroll.
TEST_F(Screen, AfterABigLayoutInASmallWindowTheListNeedsNoScrolling) {
  // Room for the list's 640 x 480 of game area, not for much more.
  Interface().MainWindow().SetSize(760, 640);
  matchtest::Pump();
  ASSERT_NE(dynamic_cast<clMatch*>(Switch("Great Hall")), nullptr);
  BackToList();
  Screenshot("small-window-after-game");
  // An active virtual screen would mean that the size of the big board was kept and the list
  // scrolls. The window is then set back to 980 x 720 for the tests that follow.
  EXPECT_FALSE(GameDisplay().VirtualScreenActive());
  Interface().MainWindow().SetSize(980, 720);
  matchtest::Pump();
}

// Every button tells what it does, with labels and without.
TEST_F(Screen, ToolBarButtonsGiveTheirToolTipsAlsoWithLabelsOff) {
  const std::pair<int, const char*> tips[] = {
      {cmd::kRandom, "Random"},         {cmd::kOptions, "Options"},       {cmd::kLegend, "Legend"},
      {cmd::kWebIndex, "Web Site"},     {cmd::kHighScores, "High Scores"}, {cmd::kClimbMode, "Climb Mode"},
      {cmd::kToolHelp, "Help"},         {cmd::kExit, "Exit"},
  };
  for (bool labels : {true, false}) {
    SCOPED_TRACE(labels);
    // Has to be set before InitGameList, which makes the tool bar again; for the same reason the
    // buttons are looked up anew in each pass.
    Settings().listLabels = labels;
    ASSERT_TRUE(Interface().InitGameList());
    matchtest::Pump();
    QWidget* bar = Interface().ToolBar()->Handle();
    for (const auto& [command, tip] : tips) {
      SCOPED_TRACE(tip);
      QWidget* button = FindControl(bar, command);
      ASSERT_NE(button, nullptr);
      // Removes the tip of the button before, so that it cannot pass for this one's. The event is
      // then sent directly, without waiting for the mouse to rest on the button.
      QToolTip::hideText();
      const QPoint at = button->rect().center();
      QHelpEvent ask(QEvent::ToolTip, at, button->mapToGlobal(at));
      QApplication::sendEvent(button, &ask);
      EXPECT_EQ(QToolTip::text().toStdString(), tip);
    }
  }
  QToolTip::hideText();
}

// In a window of the first start's width the buttons that do not fit are
// offered by the bar's overflow button, and they work from there.
TEST_F(Screen, ButtonsBeyondANarrowWindowAreInTheOverflowMenu) {
  Interface().MainWindow().SetSize(660, 600);
  matchtest::Pump();
  QWidget* bar = Interface().ToolBar()->Handle();
  // This is the object name Qt itself gives to the button at the end of a tool bar that is too
  // long.
  auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(more->isVisible());
  QMenu* menu = nullptr;
  // Set up before the press because an open menu runs its own event loop and the press may not
  // return until it closes. The timer fires inside that loop, keeps the menu, takes its picture
  // and closes it.
  QTimer::singleShot(50, [&menu] {
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    menu->grab().save(QString::fromStdString(OutPath("toolbar-overflow-menu")));
    menu->close();
  });
  QTest::mousePress(more, Qt::LeftButton);
  QTest::mouseRelease(more, Qt::LeftButton);
  matchtest::Pump();
  ASSERT_NE(menu, nullptr);
  Screenshot("toolbar-overflow");
  std::set<std::string> names;
  QAction* climb = nullptr;
  for (QAction* a : menu->actions()) {
    names.insert(a->text().toStdString());
    if (a->text() == "Climb Mode") climb = a;
  }
  for (const char* hidden : {"Climb Mode", "Help", "Exit"}) EXPECT_EQ(names.count(hidden), 1u) << hidden;
  ASSERT_NE(climb, nullptr);
  climb->trigger();
  matchtest::Pump();
  EXPECT_TRUE(Settings().climbMode);
  // Switches Climb Mode off again, and the window gets back the size the other tests expect.
  Interface().ToggleClimbMode();
  Interface().MainWindow().SetSize(980, 720);
  matchtest::Pump();
}

// The icon views at a width with room: names whole or wrapped, not cut.
TEST_F(Screen, IconViewsShowWholeNames) {
  for (int view : {0, 1, 2}) {
    List().SetView(view);
    matchtest::Pump();
    Screenshot("names-view-" + std::to_string(view));
    QWidget* main = Interface().MainWindow().Handle();
    QListView* icons = nullptr;
    for (QListView* v : main->findChildren<QListView*>())
      if (v->isVisibleTo(main)) icons = v;
    ASSERT_NE(icons, nullptr);
    const QFontMetrics metrics = icons->fontMetrics();
    for (int r = 0; r < icons->model()->rowCount(); ++r) {
      const QModelIndex index = icons->model()->index(r, 0);
      const QString name = index.data().toString();
      const int room = icons->visualRect(index).width();
      // Large icons have the name below them, wrapped between words, so each word has to fit by
      // itself. In the other two views the name stands on one line beside the icon, so both widths
      // together must fit.
      if (view == 0) {
        for (const QString& word : name.split(' ')) EXPECT_LT(metrics.horizontalAdvance(word), room) << name.toStdString();
      } else {
        EXPECT_LT(metrics.horizontalAdvance(name) + icons->iconSize().width(), room) << name.toStdString();
      }
    }
  }
  List().SetView(3);
}

TEST_F(Screen, HelpForTheSelection) {
  List().FindMatch();  // no selection: nothing
  EXPECT_TRUE(helps.empty());
  List().ShowRules();
  ASSERT_TRUE(List().Select(RowOf("Bridge Path")));
  List().FindMatch();
  ASSERT_TRUE(List().Select(RowOf("Shisen-Sho")));
  List().FindMatch();
  ASSERT_TRUE(List().Select(RowOf("Layout Editor")));
  List().FindMatch();
  // FindMatch adds nothing while no row is selected, so the first entry, 1000, comes from
  // ShowRules. The others are the layout, Shisen-Sho and the editor, in the order they were
  // selected.
  EXPECT_EQ(helps, (std::vector<int>{1000, 1001, 2031, 901}));
}

}  // namespace
