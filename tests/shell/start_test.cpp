// The whole program started in this process as a player meets it: an empty
// configuration, the name dialog, the main window with the game list and a
// clean close, then the settings file it leaves; later starts that find the
// window where the last one left it; the legend, a shortcut's command line
// and a termination request from outside.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "dialogs/namedialog.h"
#include "game/commands.h"
#include "game/interface.h"
#include "gamelist/gameinfo.h"
#include "gamelist/splash.h"
#include "graphics/device.h"
#include "graphics/display.h"
#include "graphics/displayoptions.h"
#include "kestlib/file.h"
#include "kestlib/text.h"
#include "kestlib/registry.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "matching/layoutindex.h"
#include "matching/ui/legend.h"
#include "playerdata/player_table.h"
#include "playerdata/settings.h"
#include "game/commandline.h"
#include "matching/layoutfile.h"
#include "shell/app.h"
#include "shell/arguments.h"
#include "shell/playerlock.h"
#include "shell/termination.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using ui_testing::WhenModal;

constexpr const char* kPlayer = "Ann Lee";

// Answers the dialogs of a first start: the player name dialog, then the
// help center, each once it is up.
void AnswerHelpCenter() {
  WhenModal(
      [](QWidget* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Tessellan Help Center");
        auto* play = qobject_cast<QAbstractButton*>(FindControl(d, kIdOk));
        ASSERT_NE(play, nullptr);
        play->click();
      },
      2000);
}

void AnswerNameDialog(const std::string& name) {
  WhenModal(
      [name](QWidget* d) {
        auto* edit = qobject_cast<QLineEdit*>(FindControl(d, clNameDialog::kNameEdit));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(name));
        qobject_cast<QAbstractButton*>(FindControl(d, kIdOk))->click();
        AnswerHelpCenter();
      },
      2000);
}

QWidget* MainWidget() { return Interface().MainWindow().Handle(); }

// One run of the program: start-up, then `whileRunning` from inside the
// message loop (it ends by closing the program); the loop's exit code, or
// -100 when the start failed.
int RunProgram(const std::function<void()>& whileRunning, const std::string& commandLine = "") {
  // The splash's two seconds are of no interest here.
  Splash().wait = [](uint32_t) {};
  if (!InitInstance(commandLine)) return -100;
  QTimer::singleShot(0, whileRunning);
  return RunMessageLoop();
}

void RemoveConfiguration() {
  fs::remove_all(fs::path(clRegistryKey::FilePath()).parent_path());
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data) fs::remove_all(data);
}

// Every value of the settings file by its full name ("software/.../sounds")
// as the file holds it; the markers that keep empty keys are left out.
std::map<std::string, QVariant> FileValues() {
  QSettings file(QString::fromStdString(clRegistryKey::FilePath()), QSettings::IniFormat);
  std::map<std::string, QVariant> values;
  for (const QString& key : file.allKeys()) {
    if (key.endsWith(QStringLiteral("/.key"))) continue;
    values[key.toStdString()] = file.value(key);
  }
  return values;
}

const std::string kOptions = "software/Vantrel/TSLN/2.0/options/";
const std::string kPlayerKey = std::string("software/Vantrel/TSLN/2.0/players/") + kPlayer + "/";

// The statistics summary every game type and layout of a new player gets.
const char* const kSummaryValues[] = {"GamesPlayed", "GamesWon",  "AverageScore", "BestTime",    "AverageTime",
                                      "ClimbGames",  "ClimbScore", "ClimbTime",   "LastTimeLow", "LastTimeHigh"};

// Every game type and layout. The summaries written for the new player
// make their keys, so the game list finds them and writes no favourite
// marks: the default favourites come from the table while "Favorite" is
// missing.
std::vector<std::string> GameKeys() {
  std::vector<std::string> keys;
  clLayoutIndex index;
  EXPECT_TRUE(index.LoadIndex(kest::DataFolder()));
  for (int i = 0; i < index.Count(); ++i) keys.push_back(index.NameOf(i));
  for (const clGameInfo& info : GameTable()) keys.push_back(info.name);
  return keys;
}

clWindowPlacement PlacementOf(const QVariant& value) {
  const QByteArray bytes = value.toByteArray();
  clWindowPlacement placement;
  if (bytes.size() == sizeof placement) std::memcpy(&placement, bytes.constData(), sizeof placement);
  return placement;
}

// A splash picture that cannot be read ends the start at the splash:
// exit code 1 (InitInstance false), no name asked, no player made.
TEST(StartTest, AnUnreadableSplashEndsTheStartBeforeAnyPlayerExists) {
  RemoveConfiguration();
  clCache::SetInterfaceFile("no-such-file.iface");
  bool asked = false;
  // Scoped: it must not fire into a later test's dialogs.
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (QWidget* d = QApplication::activeModalWidget()) {
      asked = true;
      d->close();
    }
  });
  answer.start(200);
  EXPECT_FALSE(InitInstance(""));
  clCache::SetInterfaceFile("tsln.iface");
  EXPECT_FALSE(asked);
  EXPECT_TRUE(clSettings::ListPlayers().empty());
  EXPECT_FALSE(Interface().MainWindow().IsValid());
}

TEST(StartTest, FirstStartCreatesThePlayerAndTheFileHoldsExactlyItsValues) {
  RemoveConfiguration();
  AnswerNameDialog(kPlayer);
  std::string title;
  bool listShown = false;
  QRect normal;
  QSize gameArea;
  const int code = RunProgram([&] {
    title = Interface().MainWindow().Text();
    listShown = Interface().Current() && Interface().Current()->IsGameList() && MainWidget()->isVisible();
    normal = MainWidget()->geometry();
    gameArea = Interface().GetGameArea().size();
    ui_testing::Screenshot(MainWidget(), "start_main_window");
    // The window's close box, as a player would end it.
    MainWidget()->close();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(title, std::string("Tessellan 2.80 [") + kPlayer + "]");
  EXPECT_TRUE(listShown);
  EXPECT_EQ(gameArea, QSize(640, 480));  // the first window is sized around the game area
  EXPECT_FALSE(Interface().MainWindow().IsValid());
  EXPECT_TRUE(fs::is_directory(fs::path(kest::DataFilePath("x", kPlayer)).parent_path()));

  std::map<std::string, QVariant> values = FileValues();
  std::set<std::string> expected;
  auto expect = [&](const std::string& name, const std::string& text) {
    expected.insert(name);
    auto it = values.find(name);
    if (it == values.end()) return;  // reported below with every other missing name
    EXPECT_EQ(it->second.toString().toStdString(), text) << name;
  };

  // Options: the colours, the placement, the player, the help center and
  // the data folder found at start.
  for (const char* name : {"colors", "position"}) expected.insert(kOptions + name);
  expect(kOptions + "player", kPlayer);
  expect(kOptions + "help", "1");
  expected.insert(kOptions + "path");
  EXPECT_EQ(fs::weakly_canonical(values[kOptions + "path"].toString().toStdString()),
            fs::weakly_canonical(kest::DataFolder()));
  const QByteArray colours = values[kOptions + "colors"].toByteArray();
  ASSERT_EQ(colours.size(), 64);
  EXPECT_EQ(std::memcmp(colours.constData() + 4 * 2, "\x00\x80\x00\x00", 4), 0);  // (0, 128, 0) third
  EXPECT_EQ(std::memcmp(colours.constData() + 4 * 15, "\xff\xff\xff\x00", 4), 0);
  const clWindowPlacement placement = PlacementOf(values[kOptions + "position"]);
  EXPECT_EQ(placement.length, 44u);
  EXPECT_EQ(placement.showCommand, kShowNormal);
  EXPECT_EQ(QRect(QPoint(placement.left, placement.top), QPoint(placement.right - 1, placement.bottom - 1)), normal);

  for (const auto& [name, value] : testing_support::kPlayerDwords) expect(kPlayerKey + name, std::to_string(value));
  for (const auto& [name, text] : testing_support::kPlayerTexts) expect(kPlayerKey + name, text);
  for (const std::string& game : GameKeys()) {
    const std::string key = kPlayerKey + game + "/";
    for (const char* summary : kSummaryValues) {
      const std::string name = key + summary;
      if (std::string(summary).rfind("LastTime", 0) == 0) {
        expected.insert(name);
        EXPECT_NE(values[name].toString(), QStringLiteral("0")) << name;  // the time of the rebuild
      } else {
        expect(name, "0");
      }
    }
  }

  std::set<std::string> found;
  for (const auto& entry : values) found.insert(entry.first);
  for (const std::string& name : expected) EXPECT_TRUE(found.count(name)) << "missing: " << name;
  for (const std::string& name : found) EXPECT_TRUE(expected.count(name)) << "stray: " << name;
}

// A player who exists already, and no help center: the starts below show
// no dialog.
void PrepareQuietPlayer() {
  clSettings::CreatePlayer(kPlayer);
  clRegistryKey options;
  ASSERT_TRUE(options.Create(clSettings::kOptionsKey));
  options.WriteString("player", kPlayer);
  options.WriteBool("help", false);
}

void StorePlacement(const clWindowPlacement& placement) {
  clRegistryKey options;
  ASSERT_TRUE(options.Create(clSettings::kOptionsKey));
  options.WriteBinary("position", &placement, sizeof placement);
}

// The game list's view lies in the game area, below the tool bar.
void ExpectListBelowToolBar() {
  const int top = Interface().GetGameArea().top();
  EXPECT_GT(top, 0);
  int views = 0;
  for (QAbstractItemView* view : MainWidget()->findChildren<QAbstractItemView*>()) {
    if (!view->isVisible()) continue;
    ++views;
    const int y = view->mapToGlobal(QPoint(0, 0)).y() - Interface().MainWindow().ClientToScreen(QPoint(0, 0)).y();
    EXPECT_GE(y, top);
  }
  EXPECT_GE(views, 1);
}

TEST(StartTest, TheWindowComesBackWhereItWasLeft) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  const QRect moved(123, 97, 700, 560);

  // Moved and resized, then ended with Exit.
  EXPECT_EQ(RunProgram([&] {
              MainWidget()->setGeometry(moved);
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  const clWindowPlacement stored = PlacementOf(FileValues()[kOptions + "position"]);
  EXPECT_EQ(stored.length, 44u);
  EXPECT_EQ(QRect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1)), moved);

  // Back at that place, the game list laid out below the tool bar; then
  // maximised and closed.
  QRect restored;
  EXPECT_EQ(RunProgram([&] {
              restored = MainWidget()->geometry();
              ExpectListBelowToolBar();
              MainWidget()->grab().save(QString::fromStdString(testing_support::ScreenshotPath("start-restored")));
              MainWidget()->showMaximized();
              QCoreApplication::processEvents();
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_EQ(restored, moved);
  EXPECT_EQ(PlacementOf(FileValues()[kOptions + "position"]).showCommand, kShowMaximized);

  // Maximised again, and restoring it gives the moved rectangle back.
  bool maximised = false;
  QRect normal;
  EXPECT_EQ(RunProgram([&] {
              maximised = MainWidget()->isMaximized();
              MainWidget()->showNormal();
              QCoreApplication::processEvents();
              normal = MainWidget()->geometry();
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_TRUE(maximised);
  EXPECT_EQ(normal, moved);
}

TEST(StartTest, APlacementSavedMinimisedComesBackMaximisedOrNormal) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  for (const uint32_t flags : {kPlacementRestoreToMaximized, 0u}) {
    clWindowPlacement minimised;
    minimised.length = sizeof minimised;
    minimised.flags = flags;
    minimised.showCommand = kShowMinimized;
    minimised.left = 40;
    minimised.top = 30;
    minimised.right = 40 + 660;
    minimised.bottom = 30 + 520;
    StorePlacement(minimised);
    bool isMinimised = true, isMaximised = false, maximisedFlag = false;
    QRect geometry;
    EXPECT_EQ(RunProgram([&] {
                isMinimised = MainWidget()->isMinimized();
                isMaximised = MainWidget()->isMaximized();
                maximisedFlag = Interface().Maximized();
                geometry = MainWidget()->geometry();
                RouteCommand(cmd::kExit, 0, nullptr);
              }),
              0)
        << flags;
    EXPECT_FALSE(isMinimised) << flags;
    EXPECT_EQ(isMaximised, flags != 0);
    EXPECT_EQ(maximisedFlag, flags != 0);
    if (!flags) {
      EXPECT_EQ(geometry, QRect(40, 30, 660, 520));
    }
  }
}

TEST(StartTest, TheLegendOpensAndClosesOnTheGameList) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  bool opened = false, closed = false;
  std::string title;
  EXPECT_EQ(RunProgram([&] {
              EXPECT_TRUE(Interface().Current() && Interface().Current()->IsGameList());
              RouteCommand(cmd::kLegend, 0, nullptr);  // F9
              clLegend* legend = OpenLegendWindow();
              opened = legend != nullptr;
              if (legend) {
                title = legend->Title();
                ui_testing::Screenshot(legend->Sheet().Window().Handle(), "start_legend");
              }
              RouteCommand(cmd::kLegend, 0, nullptr);
              ui_testing::Pump();
              closed = OpenLegendWindow() == nullptr;
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_TRUE(opened);
  EXPECT_EQ(title.rfind("Tile Legend [", 0), 0u) << title;
  EXPECT_TRUE(closed);
}

// The game list shows neither tiles nor a board background, so start-up
// leaves both to the first board. That board, started from the command
// line, shows the player's matching tile set and background colour, in the
// window and at a second start alike; the legend opened on the list before
// any board shows that set's tiles too.
TEST(StartTest, TheFirstBoardShowsThePlayersTileSetAndBackground) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  const std::string set = "tilesets/tessel.tiles";
  const clColour colour = MakeColour(10, 20, 30);
  {
    clRegistryKey player;
    ASSERT_TRUE(player.Create(std::string(clSettings::kPlayersKey) + "\\" + kPlayer));
    player.WriteString("abstract", set);
    player.WriteDword("background", kBackgroundColour);
    player.WriteDword("color", colour);
  }
  for (const char* start : {"first", "second"}) {
    SCOPED_TRACE(start);
    std::string path;
    QRgb corner = 0, middle = 0;
    bool inGame = false;
    EXPECT_EQ(RunProgram(
                  [&] {
                    QCoreApplication::sendPostedEvents();  // the switch to the named game
                    inGame = Interface().Current() && !Interface().Current()->IsGameList();
                    path = GameDisplay().TileSetPath();
                    ui_testing::Pump();
                    // The game area in the window's own pixels (below its menu bar).
                    QRect area = Interface().GetGameArea();
                    area.moveTopLeft(MainWidget()->mapFromGlobal(Interface().MainWindow().ClientToScreen(area.topLeft())));
                    const QImage shot = MainWidget()->grab().toImage();
                    ui_testing::Screenshot(MainWidget(), std::string("start_first_board_") + start);
                    corner = shot.pixel(area.topLeft() + QPoint(3, 3));
                    middle = shot.pixel(area.center());
                    RouteCommand(cmd::kExit, 0, nullptr);
                    RouteCommand(cmd::kExit, 0, nullptr);
                  },
                  "Standard"),
              0);
    EXPECT_TRUE(inGame);
    EXPECT_TRUE(kest::EqualsNoCase(path, set)) << path;
    EXPECT_EQ(corner & 0xFFFFFFu, 0x0A141Eu);
    EXPECT_NE(middle & 0xFFFFFFu, 0x0A141Eu);  // the board's tiles
  }

  // The list's own slot names the set: the legend, the first reader of the
  // tiles, gets that set.
  {
    clRegistryKey player;
    ASSERT_TRUE(player.Create(std::string(clSettings::kPlayersKey) + "\\" + kPlayer));
    player.WriteString("normal", set);
  }
  std::string path;
  int32_t width = 0;
  EXPECT_EQ(RunProgram([&] {
              RouteCommand(cmd::kLegend, 0, nullptr);
              if (clLegend* legend = OpenLegendWindow())
                ui_testing::Screenshot(legend->Sheet().Window().Handle(), "start_legend_chosen_set");
              path = GameDisplay().TileSetPath();
              width = GameDisplay().TileWidth();
              RouteCommand(cmd::kLegend, 0, nullptr);
              ui_testing::Pump();
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_TRUE(kest::EqualsNoCase(path, set)) << path;
  EXPECT_GT(width, 0);
}

// A desktop shortcut's command line whose player was deleted: that player
// comes back with the defaults, not the last player's values, and the
// named game starts.
TEST(StartTest, AShortcutForAnUnknownPlayerStartsItsGameWithTheDefaults) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  {
    clRegistryKey ann;
    ASSERT_TRUE(ann.Create(std::string(clSettings::kPlayersKey) + "\\" + kPlayer));
    ann.WriteBool("sounds", false);
    ann.WriteDword("played", 9);
  }
  std::string titleInGame;
  bool sounds = false, inGame = false, backOnList = false;
  int played = 0;
  EXPECT_EQ(RunProgram(
                [&] {
                  sounds = Settings().sounds;
                  played = Settings().played;
                  QCoreApplication::sendPostedEvents();  // the switch to the named game
                  inGame = Interface().Current() && !Interface().Current()->IsGameList();
                  titleInGame = Interface().MainWindow().Text();
                  RouteCommand(cmd::kExit, 0, nullptr);
                  backOnList = Interface().Current() && Interface().Current()->IsGameList();
                  RouteCommand(cmd::kExit, 0, nullptr);
                },
                "/p \"Zoe Quinn\" \"Standard\""),
            0);
  EXPECT_TRUE(sounds);
  EXPECT_EQ(played, 5);
  EXPECT_TRUE(inGame);
  EXPECT_EQ(titleInGame, "TSLN 2.80: Standard [Zoe Quinn]");
  EXPECT_TRUE(backOnList);
  std::map<std::string, QVariant> values = FileValues();
  EXPECT_EQ(values[kOptions + "player"].toString(), QStringLiteral("Zoe Quinn"));
  EXPECT_EQ(values["software/Vantrel/TSLN/2.0/players/Zoe Quinn/played"].toString(), QStringLiteral("5"));
  EXPECT_EQ(values[kPlayerKey + "played"].toString(), QStringLiteral("9"));  // the other player is kept
}

// The session ending while a game and a dialog are open: the program still
// closes in order, with the window's place saved.
TEST(StartTest, ATerminationRequestClosesInOrderFromAGameAndADialog) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  CloseOnTermination();
  const QRect moved(60, 50, 720, 580);
  bool inGame = false, helpCenterEnded = false;
  EXPECT_EQ(RunProgram(
                [&] {
                  QCoreApplication::sendPostedEvents();  // the switch to the named game
                  inGame = Interface().Current() && !Interface().Current()->IsGameList();
                  MainWidget()->setGeometry(moved);
                  std::raise(SIGTERM);
                  RouteCommand(cmd::kHelpCenter, 0, nullptr);  // modal: the request has to end it first
                  helpCenterEnded = true;
                },
                "Standard"),
            0);
  EXPECT_TRUE(inGame);
  EXPECT_TRUE(helpCenterEnded);
  EXPECT_FALSE(Interface().MainWindow().IsValid());
  const clWindowPlacement stored = PlacementOf(FileValues()[kOptions + "position"]);
  EXPECT_EQ(stored.length, 44u);
  EXPECT_EQ(QRect(QPoint(stored.left, stored.top), QPoint(stored.right - 1, stored.bottom - 1)), moved);
}

// Sizes stored by another machine or damaged: a virtual screen of 23,200
// square and a window placement of 30,000 square once ended every start
// with no window. The program starts, its window on the screen.
TEST(StartTest, OversizedStoredSizesStartNormally) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  {
    clRegistryKey player;
    ASSERT_TRUE(player.Create(std::string(clSettings::kPlayersKey) + "\\" + kPlayer));
    player.WriteDword("virtualwidth", 23200);
    player.WriteDword("virtualheight", 23200);
  }
  clWindowPlacement huge;
  huge.length = sizeof huge;
  huge.showCommand = kShowNormal;
  huge.right = huge.bottom = 30000;
  StorePlacement(huge);
  QRect geometry, screen;
  bool visible = false;
  EXPECT_EQ(RunProgram([&] {
              visible = MainWidget()->isVisible();
              geometry = MainWidget()->geometry();
              screen = QGuiApplication::primaryScreen()->availableGeometry();
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_TRUE(visible);
  EXPECT_LE(geometry.width(), screen.width());
  EXPECT_LE(geometry.height(), screen.height());
  EXPECT_LE(Settings().virtualWidth, 8192u);
}

// A second program for a player who is playing already: it says so and
// offers another player or to close. Closing ends the start; another
// player runs as that player.
TEST(StartTest, ASecondCopyForTheSamePlayerIsRefused) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  PlayerLock().Release();
  clPlayerLock running;  // the other program
  ASSERT_EQ(running.Claim(kPlayer), clPlayerLock::clClaim::kHeld);

  auto answer = [](const char* button, const std::string& name) {
    WhenModal(
        [button, name](QWidget* d) {
          ASSERT_EQ(d->objectName().toStdString(), "playerInUse");
          EXPECT_NE(qobject_cast<QMessageBox*>(d)->text().toStdString().find(kPlayer), std::string::npos);
          for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (b->text() == QString::fromUtf8(button)) {
              if (!name.empty()) {
                WhenModal(
                    [name](QWidget* n) {
                      auto* edit = qobject_cast<QLineEdit*>(FindControl(n, clNameDialog::kNameEdit));
                      ASSERT_NE(edit, nullptr);
                      edit->setText(QString::fromStdString(name));
                      qobject_cast<QAbstractButton*>(FindControl(n, kIdOk))->click();
                    },
                    2000);
              }
              b->click();
              return;
            }
          }
          ADD_FAILURE() << "no button " << button;
        },
        2000);
  };
  answer("&Close", "");
  EXPECT_EQ(RunProgram([] { RouteCommand(cmd::kExit, 0, nullptr); }), -100);

  answer("&Other Player...", "Bob Other");
  std::string title, player;
  EXPECT_EQ(RunProgram([&] {
              title = Interface().MainWindow().Text();
              player = Settings().playerName;
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_EQ(player, "Bob Other");
  EXPECT_EQ(title, "Tessellan 2.80 [Bob Other]");
  // Bob is this program's now; Ann stays the other's.
  clPlayerLock third;
  EXPECT_EQ(third.Claim("Bob Other"), clPlayerLock::clClaim::kHeldElsewhere);

  // Switching to the running player is refused the same way.
  std::string told;
  bool switched = true;
  EXPECT_EQ(RunProgram([&] {
              WhenModal(
                  [&told](QWidget* d) {
                    told = qobject_cast<QMessageBox*>(d)->text().toStdString();
                    d->close();
                  },
                  2000);
              switched = Settings().SwitchPlayer(kPlayer);
              RouteCommand(cmd::kExit, 0, nullptr);
            }),
            0);
  EXPECT_FALSE(switched);
  EXPECT_NE(told.find("already running"), std::string::npos) << told;
  EXPECT_EQ(Settings().playerName, "Bob Other");

  // Once the other program is gone (however it ended) the player is free.
  running.Release();
  EXPECT_EQ(third.Claim(kPlayer), clPlayerLock::clClaim::kHeld);
}

// A layout named by its full path on the command line starts that layout;
// the path was once taken for a switch and ignored.
TEST(StartTest, ALayoutNamedByItsPathStarts) {
  RemoveConfiguration();
  PrepareQuietPlayer();
  const fs::path dir = testing_support::ScratchFolder("start_layout_path");
  clLayoutData layout;
  ASSERT_TRUE(layoutfile::Read((fs::path(kest::DataFolder()) / "tsln.layout").string(), layout));
  layout.name = "Far Away";
  ASSERT_TRUE(layoutfile::Write((dir / "far.layout").string(), layout));
  const std::vector<std::string> args =
      ResolveStartArguments({(dir / "far.layout").string()}, kest::CurrentFolder(), kest::DataFolder());
  std::string title;
  EXPECT_EQ(RunProgram(
                [&] {
                  QCoreApplication::sendPostedEvents();
                  title = Interface().MainWindow().Text();
                  RouteCommand(cmd::kExit, 0, nullptr);
                  RouteCommand(cmd::kExit, 0, nullptr);
                },
                JoinArguments(args)),
            0);
  EXPECT_NE(title.find("Far Away"), std::string::npos) << title;
}

}  // namespace
