// The program's spine: command line, shortcut text, accelerators, the
// interface's status fields, mouse rules, switching, the taskbar icon and
// the exit paths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QStandardPaths>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/commandline.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/menus.h"
#include "game/shortcut.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"
#include "qt_app.h"
#include "shell/app.h"
#include "shell/arguments.h"
#include "test_support.h"

namespace {

TEST(CommandLineTest, ParsesNamesSwitchesAndQuotes) {
  struct Case {
    const char* text;
    const char* game;
    const char* file;
    const char* player;
    bool posts;
  };
  // Switches start with "/" or "-" in either case, and /O and /P take the next word. An unknown
  // switch is dropped without its next word, so "/x ignored" yields a game name. The last of two
  // names wins, and a missing end quote runs to the end of the text. The final column is true when
  // a game or a file was given; a player alone is not enough.
  const Case cases[] = {
      {"Klondike", "Klondike", "", "", true},
      {"/O \"my game.tsln\"", "", "my game.tsln", "", true},
      {"-o saved.tsln", "", "saved.tsln", "", true},
      {"/p \"Ann\" \"Spider Solitaire\"", "Spider Solitaire", "", "Ann", true},
      {"/P Bob", "", "", "Bob", false},
      {"first second", "second", "", "", true},
      {"/x ignored", "ignored", "", "", true},
      {"\"unterminated name", "unterminated name", "", "", true},
      {"   ", "", "", "", false},
  };
  for (const Case& c : cases) {
    const clCommandLine line = ParseCommandLine(c.text);
    EXPECT_EQ(line.gameName, c.game) << c.text;
    EXPECT_EQ(line.file, c.file) << c.text;
    EXPECT_EQ(line.player, c.player) << c.text;
    EXPECT_EQ(line.Switches(), c.posts) << c.text;
  }
  // Which player an /O's climb mode change belongs to.
  EXPECT_FALSE(ParseCommandLine("/o a.tsln /p Ann").openAfterPlayer);
  EXPECT_TRUE(ParseCommandLine("/p Ann /o a.tsln").openAfterPlayer);
}

TEST(CommandLineTest, LongNamesAreCut) {
  // Overlong values are cut, not refused, and the cut name does not disturb the switch after it.
  const clCommandLine line = ParseCommandLine(std::string(100, 'n') + " /o " + std::string(300, 'f'));
  EXPECT_EQ(line.gameName.size(), 63u);
  EXPECT_EQ(line.file.size(), 259u);
}

// Files on the command line are the user's, from the folder the program
// started in; the program then reads from its data folder.
TEST(StartArgumentsTest, PathsAreResolvedFromTheStartFolder) {
  const std::filesystem::path root = testing_support::ScratchFolder("start_arguments");
  // The data folder lies two levels below the common root, which is why the expected layout paths
  // begin with "../../".
  const std::filesystem::path start = root / "home" / "user", data = root / "opt" / "tessellan";
  std::filesystem::create_directories(start / "mine");
  std::filesystem::create_directories(data);
  // This file and saved.tsln exist, while mine/new.layout and elsewhere.tsln do not. A layout path
  // that names a folder is resolved even so; a file after /O is left alone unless it is found in
  // the start folder.
  testing_support::WriteBytes(start / "here.layout", {});
  testing_support::WriteBytes(start / "saved.tsln", {});
  const std::string s = start.string(), d = data.string();
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"FreeCell"}, {"FreeCell"}},                       // a game name
      {{"Standard"}, {"Standard"}},
      {{"here.layout"}, {"../../home/user/here.layout"}},  // from the start folder
      {{"mine/new.layout"}, {"../../home/user/mine/new.layout"}},
      {{s + "/here.layout"}, {"../../home/user/here.layout"}},  // a leading "/" is no switch
      {{"/O", "saved.tsln"}, {"/O", s + "/saved.tsln"}},
      {{"/o", "elsewhere.tsln"}, {"/o", "elsewhere.tsln"}},  // not here: a player's file
      {{"/p", "here.layout", "Standard"}, {"/p", "here.layout", "Standard"}},  // a player name stays
      {{"-x", "/O"}, {"-x", "/O"}},
  };
  // Layouts come out relative to the data folder, files after /O as absolute paths. A word after
  // /p stays as it is even if a file of that name exists, and an /O with nothing after it passes
  // through.
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveStartArguments(c.in, s, d), c.out) << c.in[0];
  }
  // What comes out reads back through the command line parser.
  const clCommandLine line =
      ParseCommandLine(JoinArguments(ResolveStartArguments({s + "/here.layout"}, s, d)));
  // The relative form matters here: the parser takes a leading "/" for a switch, so an absolute
  // layout path would not come back as a game name.
  EXPECT_EQ(line.gameName, "../../home/user/here.layout");
}

// The box that ends the program after an error: caption, icon, above all
// windows and blocking all of them.
TEST(ExceptionBoxTest, CaptionIconAndTopMost) {
  testing_support::EnsureApplication();
  bool seen = false;
  // ShowExceptionBox blocks in an event loop of its own until the box closes, so the checks have
  // to run from a timer inside that loop. The reference to seen stays valid because the test is
  // still waiting in the call.
  QTimer::singleShot(20, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle().toStdString(), "Exception");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->text().toStdString(), "The program will now exit.");
    // Closing the box is what lets the blocked call return.
    box->accept();
  });
  ShowExceptionBox("The program will now exit.");
  // An ASSERT inside the callback leaves only the callback, and a call that never opened a box
  // would skip it entirely. The flag catches both.
  EXPECT_TRUE(seen);
}

// Plain messages (the shortcut's confirmation among them) carry the
// product's name as caption.
TEST(MessageBoxTest, PlainMessagesCarryTheProductName) {
  testing_support::EnsureApplication();
  bool seen = false;
  // The same timer pattern as for the exception box: the checks run while ShowMessageBox is
  // blocking, and accept ends it.
  QTimer::singleShot(20, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle().toStdString(), "Tessellan");
    EXPECT_EQ(box->text().toStdString(), "A shortcut was made.");
    box->accept();
  });
  ShowMessageBox("A shortcut was made.");
  EXPECT_TRUE(seen);
}

TEST(ShortcutTest, NameAndArgumentsReadBackAsTheCommandLine) {
  EXPECT_EQ(ShortcutName("Ann", "Klondike"), "Ann's Klondike");
  EXPECT_EQ(ShortcutArguments("Ann", "Klondike"), "/p \"Ann\" \"Klondike\"");
  // The shortcut starts the program with this text, so writer and parser must agree on switch and
  // quotes.
  const clCommandLine line = ParseCommandLine(ShortcutArguments("Ann", "Klondike"));
  EXPECT_EQ(line.player, "Ann");
  EXPECT_EQ(line.gameName, "Klondike");

  const std::string text = ShortcutText("/opt/tsln", "Ann", "Klondike", "/data", "");
  EXPECT_NE(text.find("Name=Ann's Klondike\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"/opt/tsln\" /p \"Ann\" \"Klondike\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Comment=Tessellan\n"), std::string::npos);
  // Names cannot break out of their quotes or add lines.
  const std::string hostile = ShortcutText("/opt/tsln", "A\"$x`\nExec=rm", "100%", "/data", "");
  // A quote, dollar sign or backtick gets two backslashes in the file: reading the entry's value
  // turns them into one, which then escapes the character inside the quotes. A percent sign is
  // doubled because a single one starts a field code. The line feed is dropped, so the second
  // "Exec=" stays inside the player's name.
  EXPECT_NE(hostile.find("Exec=\"/opt/tsln\" /p \"A\\\\\"\\\\$x\\\\`Exec=rm\" \"100%%\"\n"), std::string::npos)
      << hostile;
}

// The desktop folder is made when it is missing; a shortcut written again
// replaces the old one; a desktop that cannot be a folder is a failure.
TEST(ShortcutTest, WritesTheLauncherOnTheDesktop) {
  namespace fs = std::filesystem;
  testing_support::EnsureApplication();
  const fs::path desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
  ASSERT_FALSE(desktop.empty());
  // The folder is deleted with all its contents, so the tests need a home folder of their own, not
  // one in real use. It also sets up the case of a missing desktop.
  fs::remove_all(desktop);
  ASSERT_TRUE(CreateDesktopShortcut("Ann", "Klondike"));
  const fs::path file = desktop / "Ann's Klondike.desktop";
  ASSERT_TRUE(fs::is_regular_file(file));
  // Desktop environments commonly refuse to start a launcher that is not marked executable.
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::none);
  ASSERT_TRUE(CreateDesktopShortcut("Ann", "Klondike"));
  // A single entry after two calls shows that the second wrote over the first and left no numbered
  // copy or temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(desktop), fs::directory_iterator()), 1);

  fs::remove_all(desktop);
  // A file in place of the desktop folder makes creating the folder fail; it is removed at the end
  // so that it cannot block a later test.
  testing_support::WriteBytes(desktop, {'x'});
  EXPECT_FALSE(CreateDesktopShortcut("Ann", "Klondike"));
  fs::remove(desktop);
}

TEST(AcceleratorTest, TableMapsTheKeys) {
  // The table and menus are looked up by number in a registry, so registration has to come before
  // the first lookup.
  RegisterGameMenus();
  const auto* table = res::FindAccelerators(110);
  ASSERT_NE(table, nullptr);
  // Returns the command of the first entry with this key combination, or 0 when there is none. The
  // modifier is part of the key, so H and Ctrl+H need separate entries for the same command.
  auto command = [&](QKeyCombination key) {
    for (const auto& a : *table)
      if (a.key == key) return a.command;
    return 0;
  };
  EXPECT_EQ(command(QKeyCombination(Qt::ControlModifier, Qt::Key_X)), cmd::kExit);
  EXPECT_EQ(command(QKeyCombination(Qt::Key_H)), cmd::kFindMatch);
  EXPECT_EQ(command(QKeyCombination(Qt::ControlModifier, Qt::Key_H)), cmd::kFindMatch);
  EXPECT_EQ(command(QKeyCombination(Qt::Key_Space)), cmd::kRedo);
  EXPECT_EQ(command(QKeyCombination(Qt::Key_Backspace)), cmd::kUndo);
  EXPECT_EQ(command(QKeyCombination(Qt::Key_F11)), cmd::kNext);
  EXPECT_EQ(command(QKeyCombination(Qt::Key_Escape)), cmd::kPause);
  EXPECT_EQ(command(QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)), cmd::kMinimize);
  EXPECT_EQ(command(QKeyCombination(Qt::ControlModifier, Qt::Key_Y)), cmd::kRedo);
  for (int id : {111, 112, 113, 114, 115, 116, 117, 118, 119}) EXPECT_NE(res::FindMenu(id), nullptr) << id;
}

// A game that counts what reaches it.
class CountingGame : public clGame {
 public:
  bool Initialize() override { return true; }
  void Terminate() override { ++terminated; }
  void LeftButtonDown(int, int) override { ++presses; }
  void DoubleClick(int, int) override { ++doubleClicks; }
  void LeftButtonUp(int x, int y) override {
    ++releases;
    lastX = x;
    lastY = y;
  }
  bool IsGameList() override { return list; }
  bool IsPaused() override { return paused; }
  // Pause is a toggle: a second call would resume the game. The separate counter shows a needless
  // call that the flag alone would hide after an even number.
  void Pause() override {
    paused = !paused;
    ++pauses;
  }
  int presses = 0, doubleClicks = 0, releases = 0, terminated = 0, lastX = 0, lastY = 0, pauses = 0;
  bool list = false;
  bool paused = false;
};

// Passes everything on to the default procedure, so the interface gets no input from the window
// and acts only when a test calls it.
intptr_t PlainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefaultWindowProc(w, m, wp, lp); }

class InterfaceTest : public ::testing::Test {
 protected:
  // The order is fixed: Qt needs the application before a window exists, and Create finds the
  // window class by its registered name.
  void SetUp() override {
    testing_support::EnsureApplication();
    RegisterWindowClass({"SpineTestClass", &PlainProc, 0});
    const QRect rect(0, 0, 640, 480);
    ASSERT_TRUE(window_.Create("SpineTestClass", "test", kStyleOverlapped, &rect, nullptr));
    window_.Show();
    ui_.AttachWindow(window_);
    // The interface reads the time through this hook, so tests move now_ forward instead of
    // sleeping.
    ui_.clock = [this] { return now_; };
  }
  void TearDown() override {
    // By now the games in the test bodies are gone, whether they were locals or deleted by hand,
    // and the interface may still point to one. SetCurrent must therefore replace the pointer
    // without touching the old game.
    ui_.SetCurrent(nullptr);
    window_.Destroy();
  }
  clWindow window_;
  clInterface ui_;
  uint32_t now_ = 1000;
};

TEST_F(InterfaceTest, ThreeQuickClicksGiveOnePressAndTwoDoubleClicks) {
  CountingGame game;
  ui_.SetCurrent(&game);
  // The clicks below come 100 apart, well within the limit of 500. Each is compared with the one
  // before it, so the third is a double click too and not a new press.
  ui_.doubleClickTime = 500;
  ui_.OnLeftButtonDown(10, 10);
  now_ += 100;
  ui_.OnLeftButtonDown(10, 10);
  now_ += 100;
  ui_.OnLeftButtonDown(10, 10);
  EXPECT_EQ(game.presses, 1);
  EXPECT_EQ(game.doubleClicks, 2);
  // Late or elsewhere: a press again.
  now_ += 1000;
  ui_.OnLeftButtonDown(10, 10);
  // No time has passed since the last click, but one pixel of movement is enough to make this a
  // press.
  ui_.OnLeftButtonDown(11, 10);
  EXPECT_EQ(game.presses, 3);
}

TEST_F(InterfaceTest, ReleaseOutsideIsDeliveredPressIsNotAndPauseBlocksAll) {
  CountingGame game;
  ui_.SetCurrent(&game);
  const QSize client = window_.ClientSize();
  // A press beyond the client area is dropped, but the release is passed on with its outside
  // position. Otherwise a drag that ends outside the window would never end for the game.
  ui_.OnLeftButtonDown(client.width() + 50, 5);
  EXPECT_EQ(game.presses, 0);
  ui_.OnLeftButtonUp(client.width() + 50, 5);
  EXPECT_EQ(game.releases, 1);
  EXPECT_GE(game.lastX, client.width());
  // Both calls are now inside the window, so only the pause can be what stops them.
  game.paused = true;
  ui_.OnLeftButtonUp(5, 5);
  ui_.OnLeftButtonDown(5, 5);
  EXPECT_EQ(game.releases, 1);
  EXPECT_EQ(game.presses, 0);
}

TEST_F(InterfaceTest, StatusFieldEdgesStretchTheSecondLast) {
  EXPECT_EQ(ui_.FieldEdges(500), std::vector<int>{-1});  // no fields: one part
  ui_.AddStatusField("Game #0000000000*");
  ui_.AddStatusField(" tiles: 000");
  ui_.AddTimerField();
  // Three calls have made four fields.
  ASSERT_EQ(ui_.FieldCount(), 4);
  const std::vector<int> edges = ui_.FieldEdges(800);
  ASSERT_EQ(edges.size(), 4u);
  // -1 stands for a part that reaches the right end of the bar, as in the case without fields. The
  // part before it takes up the spare width but still leaves room for the last one.
  EXPECT_EQ(edges[3], -1);
  EXPECT_LT(edges[0], edges[1]);
  EXPECT_GT(edges[2], edges[1]);
  EXPECT_LT(edges[2], 800 - 15);
  // Far more than fit on top of the four already there; the surplus calls must leave the count at
  // its limit.
  for (int i = 0; i < 20; ++i) ui_.AddStatusField("x");
  EXPECT_EQ(ui_.FieldCount(), clInterface::kMaxFields);  // a 17th is ignored
  ui_.ClearStatusFields();
  EXPECT_EQ(ui_.FieldCount(), 0);
}

TEST_F(InterfaceTest, ExitFromAGameReturnsToTheList) {
  // Allocated because Exit takes the game over: the test never deletes it. The list that replaces
  // it stays current, so the test frees that one itself.
  auto* game = new CountingGame;
  ui_.SetCurrent(game);
  int lists = 0;
  ui_.hooks.createGameList = [&] {
    ++lists;
    auto* list = new CountingGame;
    list->list = true;
    return list;
  };
  ui_.Exit();
  EXPECT_EQ(lists, 1);
  ASSERT_NE(ui_.Current(), nullptr);
  EXPECT_TRUE(ui_.Current()->IsGameList());
  EXPECT_TRUE(window_.IsValid());  // not closed
  delete ui_.Current();
}

TEST_F(InterfaceTest, ExitInEditorTestModeGoesBackToTheEditor) {
  CountingGame game;
  ui_.SetCurrent(&game);
  // The settings are shared by the whole process, so each test puts back what it changed.
  Settings().returnToEditor = true;
  ui_.Exit();
  Settings().returnToEditor = false;
  // Exit only records the name of what comes next. The game has not been terminated yet; that is
  // left to the later switch.
  EXPECT_EQ(ui_.PendingName(), "Layout Editor");
  EXPECT_EQ(game.terminated, 0);
  EXPECT_TRUE(window_.IsValid());
}

TEST_F(InterfaceTest, ExitFromTheListClosesTheWindow) {
  CountingGame list;
  list.list = true;
  ui_.SetCurrent(&list);
  ui_.Exit();
  // Closing leaves the window's deletion to a deferred event. No event loop runs here, so the
  // event is sent by hand before the window is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window_.IsValid());
}

// A game that writes what happens to it into a shared log, deletion too.
class LoggingGame : public clGame {
 public:
  // The log is held by reference because the destructor still writes to it; it has to outlive the
  // game.
  LoggingGame(std::vector<std::string>& log, std::string name, bool list)
      : log_(log), name_(std::move(name)), list_(list) {}
  ~LoggingGame() override { log_.push_back("delete " + name_); }
  bool Initialize() override {
    log_.push_back("initialize " + name_);
    return true;
  }
  void Terminate() override { log_.push_back("terminate " + name_); }
  bool IsGameList() override { return list_; }
  // Returning false makes every start fail, which forces the fallback to the game list.
  bool StartGame(const std::string& type) override {
    log_.push_back("start " + type);
    return false;  // an unknown type
  }
  void OpenFile(const std::string& path) override { log_.push_back("open " + path); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  bool list_;
};

TEST_F(InterfaceTest, SwitchingEndsTheGameFirstAndAFailedStartShowsTheList) {
  std::vector<std::string> log;
  ui_.hooks.createGameList = [&log] { return new LoggingGame(log, "list", true); };
  ui_.SwitchGame();  // without a current game nothing happens
  EXPECT_TRUE(log.empty());

  ui_.SetCurrent(new LoggingGame(log, "Klondike", false));
  // A request only stores the name and the file; SwitchGame acts on them.
  ui_.RequestGame("No Such Game", "");
  ui_.SwitchGame();
  // The old game is terminated and deleted before anything new starts. By then only the list is
  // left to write the "start" line, so it is created first, asked to start the game, and
  // initialised and kept once it has refused.
  EXPECT_EQ(log, (std::vector<std::string>{"terminate Klondike", "delete Klondike", "start No Such Game",
                                           "initialize list"}));
  ASSERT_NE(ui_.Current(), nullptr);
  EXPECT_TRUE(ui_.Current()->IsGameList());

  // From the list, a file alone is opened by the list itself.
  log.clear();
  // With an empty name and the list as current game, nothing is terminated or replaced: the path
  // goes straight to OpenFile of the list.
  ui_.RequestGame("", "saved.tsln");
  ui_.SwitchGame();
  EXPECT_EQ(log, std::vector<std::string>{"open saved.tsln"});
  delete ui_.Current();
}

// The taskbar icon without a system tray: counts what the interface asks.
struct FakeTray {
  bool works = true;
  bool shown = false;
  int adds = 0;
  // The hook keeps a pointer to this object, so the interface must not call it after the tray is
  // gone. It returns whether the icon is now shown; adds counts attempts, including failed ones.
  std::function<bool(bool)> Hook() {
    return [this](bool show) {
      if (show) ++adds;
      shown = show && works;
      return shown;
    };
  }
};

TEST_F(InterfaceTest, MinimisingPausesAndHidesBehindTheIconOnlyWithTheOption) {
  struct Case {
    bool option;
    bool trayWorks;
    bool hidden;
  };
  // Option, working tray, expected hiding. If the icon cannot be added the window must stay
  // visible, since the user would have no way to bring it back.
  for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
    FakeTray tray;
    tray.works = c.trayWorks;
    ui_.hooks.trayIcon = tray.Hook();
    Settings().taskbarIcon = c.option;
    CountingGame game;
    ui_.SetCurrent(&game);
    ui_.MinimizeToTray();
    EXPECT_TRUE(game.paused) << c.option << c.trayWorks;
    EXPECT_EQ(ui_.IconShown(), c.hidden) << c.option << c.trayWorks;
    EXPECT_EQ(window_.IsVisible(), !c.hidden) << c.option << c.trayWorks;
    // Pausing is a toggle, so a second call to the game would resume it behind the user's back.
    ui_.MinimizeToTray();  // shown already, or paused already: no second pause
    EXPECT_EQ(game.pauses, 1);
    // The window and icon state carry over between rounds, so each round ends restored and without
    // a current game.
    ui_.RestoreFromTray();
    ui_.SetCurrent(nullptr);
  }
  Settings().taskbarIcon = false;
}

TEST_F(InterfaceTest, ExitFromTheTrayIconClosesEvenFromAGame) {
  FakeTray tray;
  ui_.hooks.trayIcon = tray.Hook();
  Settings().taskbarIcon = true;
  CountingGame game;
  ui_.SetCurrent(&game);
  int lists = 0;
  ui_.hooks.createGameList = [&lists] {
    ++lists;
    // Exit must not ask for a list here; the counter below shows whether it did.
    return nullptr;
  };
  ui_.MinimizeToTray();
  ASSERT_TRUE(ui_.IconShown());
  // The same call from a game without the icon goes back to the list. With the icon shown, it
  // removes the icon and closes the window instead.
  ui_.Exit();  // the tray menu's Exit
  Settings().taskbarIcon = false;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(tray.shown);
  EXPECT_FALSE(ui_.IconShown());
  EXPECT_EQ(lists, 0);  // no way back to the game list
  EXPECT_FALSE(window_.IsValid());
}

TEST_F(InterfaceTest, PlayFromTheTrayRestoresMaximisedAndAShellRestartAddsTheIconAgain) {
  FakeTray tray;
  ui_.hooks.trayIcon = tray.Hook();
  Settings().taskbarIcon = true;
  ui_.OnSize(2);  // maximised before it went
  ui_.MinimizeToTray();
  // Turning the option off while the icon is up must not lose it: the re-adding below follows the
  // icon's own state, not the setting.
  Settings().taskbarIcon = false;
  ASSERT_TRUE(ui_.IconShown());
  ui_.TrayNotify(1);  // the shell came back
  // One add came from minimising, the other from the shell's notice.
  EXPECT_EQ(tray.adds, 2);
  EXPECT_TRUE(ui_.IconShown());
  ui_.TrayNotify(513);  // a click on the icon, as the tray menu's Play does
  EXPECT_FALSE(ui_.IconShown());
  EXPECT_FALSE(tray.shown);
  EXPECT_TRUE(window_.IsVisible());
  // The size state reported before minimising is remembered, so the window comes back maximised
  // and not at its normal size.
  EXPECT_TRUE(window_.IsMaximized());
  ui_.TrayNotify(1);  // no icon: nothing to add
  EXPECT_EQ(tray.adds, 2);
}

TEST_F(InterfaceTest, ScrollingMovesByLinesAndStopsAtTheLimits) {
  // A direction whose maximum is 2147483647 does not scroll at all.
  window_.SetScrollRange(scroll::kHorizontal, 0, 2147483647);
  ui_.OnHScroll(scroll::kLineRight, 0);
  EXPECT_EQ(window_.ScrollPosition(scroll::kHorizontal), 0);
  window_.SetScrollRange(scroll::kHorizontal, 0, 100);
  window_.SetScrollRange(scroll::kVertical, 0, 10);
  ui_.OnHScroll(scroll::kLineRight, 0);
  ui_.OnVScroll(scroll::kLineRight, 0);
  // One line is 3 units across and 4 down. The earlier attempt under the huge maximum left nothing
  // behind, or this would be more than 3.
  EXPECT_EQ(window_.ScrollPosition(scroll::kHorizontal), 3);
  EXPECT_EQ(window_.ScrollPosition(scroll::kVertical), 4);
  // The vertical bar uses the same codes as the horizontal one, with right meaning down. From 4 a
  // page would pass the end, so the position stops at the maximum of 10.
  ui_.OnVScroll(scroll::kPageRight, 0);
  EXPECT_EQ(window_.ScrollPosition(scroll::kVertical), 10);
  // A dragged thumb gives the position itself, not a step: the result is 42 and not 3 + 42.
  ui_.OnHScroll(scroll::kThumbTrack, 42);
  EXPECT_EQ(window_.ScrollPosition(scroll::kHorizontal), 42);
  ui_.OnHScroll(scroll::kLeft, 0);
  EXPECT_EQ(window_.ScrollPosition(scroll::kHorizontal), 0);
}

TEST_F(InterfaceTest, WebAddressesCarryTheSource) {
  Settings().webAddress = "https://example.org";
  Settings().source = "";
  // The question mark is written even without a source, so the source can be added as "&" and its
  // text, as in the next case.
  EXPECT_EQ(ui_.WebPageAddress("index"), "https://example.org/app/index.html?");
  Settings().source = "cd";
  EXPECT_EQ(ui_.WebPageAddress("forum"), "https://example.org/app/forum.html?&cd");
  // An address that is already complete does not get the web address in front; only the question
  // mark and the source are added.
  EXPECT_EQ(ui_.FullAddress("http://scores/list"), "http://scores/list?&cd");
  Settings().source = "";
}

}  // namespace
