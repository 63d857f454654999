// The "Options" sheet: its five pages driven through their controls in the
// running program, and what each change does to a running game.
#include <QScreen>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>

#include "dialogs/backgroundpage.h"
#include "dialogs/favoritespage.h"
#include "dialogs/graphicspage.h"
#include "dialogs/optionsheet.h"
#include "dialogs/playerspage.h"
#include "game/commands.h"
#include "graphics/display.h"
#include "kestlib/ui/statusbar.h"
#include "kestlib/ui/toolbar.h"
#include "kestlib/ui/resource.h"
#include "options_fixture.h"
#include "shell/app.h"
#include "shell/startup_hooks.h"

using namespace optionstest;

namespace {

using General = clOptionsPage;
using Graphics = clGraphicsPage;
using Background = clBackgroundPage;
using Players = clPlayersPage;
using Favorites = clFavoritesPage;

// ---------------------------------------------------------------- the sheet

TEST_F(Program, OptionsCommandOpensFivePagesWithApplyOff) {
  // Queued first, since the routed command at the end of the test blocks while the sheet is open.
  // Cancel closes the sheet and lets it return.
  WhenModal([](QWidget* sheet) {
    EXPECT_EQ(sheet->windowTitle(), "Options");
    QStringList titles;
    for (int i = 0; i < Tabs(sheet)->count(); ++i) titles << Tabs(sheet)->tabText(i);
    EXPECT_EQ(titles, QStringList({"General", "Graphics", "Background", "Players", "Favorites"}));
    const char* names[] = {"options_130_general", "options_131_graphics", "options_132_background",
                           "options_133_players", "options_107_favorites"};
    // Filling the controls must not count as an edit by the player, or Apply would light up with
    // nothing to store. Each page is brought to the front in turn, as a page may do its work when
    // first shown.
    for (int i = 0; i < 5; ++i) {
      Page(sheet, i);
      EXPECT_FALSE(ApplyEnabled(sheet)) << "page " << i << " marks itself changed on opening";
      Screenshot(sheet, names[i]);
    }
    CancelSheet(sheet);
  });
  EXPECT_TRUE(RouteCommand(cmd::kOptions, 0, nullptr));
}

// ------------------------------------------------------------------ general

TEST_F(Program, GeneralLabelsFollowTheToolBarAndApplyFollowsChanges) {
  General page;
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    EXPECT_TRUE(IsEnabled(p, General::kListLabels));
    // The label choices have no meaning without a tool bar, so hiding it greys them at once. The
    // second click brings them back and also returns the page to its stored state.
    Click(p, General::kToolBar);
    EXPECT_FALSE(IsEnabled(p, General::kListLabels));
    EXPECT_FALSE(IsEnabled(p, General::kGameLabels));
    EXPECT_TRUE(ApplyEnabled(sheet));
    Click(p, General::kToolBar);
    EXPECT_TRUE(IsEnabled(p, General::kGameLabels));
    EXPECT_FALSE(ApplyEnabled(sheet)) << "back to what is stored";
    EditOf(p, General::kPlayed)->setText("12");
    EXPECT_TRUE(ApplyEnabled(sheet));
    CancelSheet(sheet);
  });
  // The typed 12 was dropped by Cancel. The 5 is the value the player starts with, and the next
  // test puts it back for the same reason.
  EXPECT_EQ(Settings().played, 5);
}

// Each box is read on its own: an empty text and "abc" both store 0, and "-4" is raised to 0,
// while a valid number in the other box is kept, as in the pair "abc" and "3".
TEST_F(Program, GeneralCountsMissingOrNegativeAreZero) {
  struct Case {
    const char* played;
    const char* recent;
    int32_t storedPlayed, storedRecent;
  } cases[] = {{"12", "7", 12, 7}, {"", "-4", 0, 0}, {"abc", "3", 0, 3}};
  for (const Case& c : cases) {
    General page;
    RunPages({&page}, [&c](QWidget* sheet) {
      QWidget* p = Page(sheet, 0);
      EditOf(p, General::kPlayed)->setText(c.played);
      EditOf(p, General::kRecent)->setText(c.recent);
      PressOk(sheet);
    });
    EXPECT_EQ(Settings().played, c.storedPlayed) << c.played;
    EXPECT_EQ(Settings().recent, c.storedRecent) << c.recent;
  }
  Settings().played = Settings().recent = 5;
}

// Every dialog of the program, over a main window at the screen's top-left
// corner: inside the screen, whatever its size.
TEST_F(Program, EveryDialogShowsInsideTheScreen) {
  QWidget* main = Interface().MainWindow().Handle();
  // A dialog placed in relation to its owner could come to lie left of or above the screen here,
  // so this corner is a hard case for the placement.
  main->move(0, 0);
  matchtest::Pump();
  const QRect screen = main->screen()->availableGeometry();
  const std::vector<int> ids = res::DialogIds();
  // Guards the loop below: with an empty list of ids it would pass without opening a single
  // dialog.
  EXPECT_GT(ids.size(), 20u);
  for (int id : ids) {
    SCOPED_TRACE(id);
    // A bare clDialog is enough to open any of the dialog resources, because the test looks at the
    // frame and not at the behaviour.
    clDialog plain;
    // The frame check lives inside the queued action. If a dialog failed to open, that check would
    // be skipped silently, so the flag proves that it ran.
    bool shown = false;
    WhenModal([&](QWidget* d) {
      shown = true;
      const QRect frame = d->frameGeometry();
      EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
      d->close();
    });
    DoModalOwned(&plain, id, main);
    EXPECT_TRUE(shown);
  }
}

TEST_F(Program, HidingTheBarsGrowsTheGameArea) {
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  matchtest::Pump();
  clInterface& ui = Interface();
  // Taken after Pump, so that pending layout events are done and the comparison later measures the
  // bars alone.
  const QRect before = ui.GetGameArea();
  ASSERT_TRUE(ui.ToolBar()->IsVisible());
  ASSERT_TRUE(ui.StatusBar()->IsShown());
  Screenshot(ui.MainWindow().Handle(), "options_effect_bars_before");
  WhenModal([](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    // Both bars are hidden in one accepted sheet. The area must grow in height, and the display
    // must have taken over the new height as well.
    Click(p, General::kToolBar);
    Click(p, General::kStatusBar);
    PressOk(sheet);
  });
  RouteCommand(cmd::kOptions, 0, nullptr);
  matchtest::Pump();
  const QRect after = ui.GetGameArea();
  EXPECT_FALSE(Settings().toolbar);
  EXPECT_FALSE(ui.ToolBar()->IsVisible());
  EXPECT_FALSE(ui.StatusBar()->IsShown());
  EXPECT_GT(after.height(), before.height());
  EXPECT_EQ(GameDisplay().AreaHeight(), after.height()) << "the display takes the room";
  Screenshot(ui.MainWindow().Handle(), "options_effect_bars_hidden");
  Settings().toolbar = Settings().statusbar = true;
  // Setting the two flags by hand does not go through the sheet, so the window is asked to lay
  // itself out again for the tests that follow.
  ui.Relayout();
}

TEST_F(Program, TimerOffClearsTheTimerField) {
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  clInterface& ui = Interface();
  // The field needs some text to begin with, or finding it empty afterwards would prove nothing.
  ui.SetTimerText(" 00:05.0");
  General page;
  RunPages({&page}, [](QWidget* sheet) {
    Click(Page(sheet, 0), General::kShowTimer);
    PressOk(sheet);
  });
  EXPECT_FALSE(Settings().showTimer);
  // The timer sits in the last field of the status bar, hence the field count minus one.
  EXPECT_EQ(ui.StatusBar()->Text(ui.FieldCount() - 1), "");
  Settings().showTimer = true;
}

// ----------------------------------------------------------------- graphics

TEST_F(Program, SizeChoiceShowsTheLimits) {
  // Limits are given as minimum and maximum width, then minimum and maximum height. All zeros mean
  // automatic. Equal limits of 72x96 are entry 1 and of 27x36 entry 5. A range from 27x36 to
  // 72x96, a fixed 50x60 that is no preset, and a maximum without a minimum all show as custom.
  struct Case {
    clTileLimits limits;
    int choice;
  } cases[] = {
      {{0, 0, 0, 0}, tilesize::kAutomatic},  {{72, 72, 96, 96}, 1}, {{27, 27, 36, 36}, 5},
      {{27, 72, 36, 96}, tilesize::kCustom}, {{50, 50, 60, 60}, tilesize::kCustom},
      {{0, 72, 0, 96}, tilesize::kCustom},
  };
  for (const Case& c : cases) EXPECT_EQ(tilesize::Choice(c.limits), c.choice) << c.limits.minWidth;
}

TEST_F(Program, TinyTilesInARunningGame) {
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  matchtest::Pump();
  const int32_t before = GameDisplay().TileWidth();
  Graphics page;
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    EXPECT_EQ(Items(ComboOf(p, Graphics::kTileSize)),
              QStringList({"automatic", "huge", "large", "normal", "small", "tiny"}));
    // Entry 5 is tiny, 27x36. A preset sets minimum and maximum to the same size, so all four
    // limits are checked below.
    Choose(p, Graphics::kTileSize, 5);
    EXPECT_TRUE(ApplyEnabled(sheet));
    PressApply(sheet);
    EXPECT_FALSE(ApplyEnabled(sheet));
    // Apply has already stored everything, so this OK has nothing left to change and simply closes
    // the sheet.
    PressOk(sheet);
  });
  const clSettings& s = Settings();
  EXPECT_EQ(s.minTileWidth, 27);
  EXPECT_EQ(s.maxTileWidth, 27);
  EXPECT_EQ(s.minTileHeight, 36);
  EXPECT_EQ(s.maxTileHeight, 36);
  EXPECT_EQ(GameDisplay().TileWidth(), 27);
  // Without this the check of the display width would also pass if the tiles had been 27 wide from
  // the start and the page had done nothing.
  EXPECT_NE(before, 27);
  matchtest::Pump();
  Screenshot(Interface().MainWindow().Handle(), "options_effect_tiny_tiles");
  // Zero limits stand for automatic. The call after this selects the first size entry, so that the
  // next test does not start with tiny tiles.
  Settings().minTileWidth = Settings().maxTileWidth = Settings().minTileHeight = Settings().maxTileHeight = 0;
  Interface().SelectTileSize(cmd::kTileSizeFirst);
}

TEST_F(Program, AnotherMatchingTileSetInARunningGame) {
  const clSettings& s = Settings();
  // The test switches to a different set and back, which takes at least two.
  if (s.tileSets.size() < 2) GTEST_SKIP() << "one tile set installed";
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  const std::string before = GameDisplay().TileSetPath();
  int32_t current = 0;
  s.FindTileSet(s.matchingTileSet, current);
  // Picks an entry that differs from the current one: 1 if the current one is 0, otherwise 0,
  // which exists in any list of two or more.
  const int other = current == 0 ? 1 : 0;
  Graphics page;
  RunPages({&page}, [other](QWidget* sheet) {
    Choose(Page(sheet, 0), Graphics::kMatchingTiles, other);
    PressOk(sheet);
  });
  // The choice must arrive in three places: the matching setting, the tile set file in use, and
  // the running display. s is a reference to the live settings, so it shows the new values.
  EXPECT_EQ(s.matchingTileSet, s.tileSets[static_cast<std::size_t>(other)].path);
  EXPECT_EQ(s.tileSetFile, s.matchingTileSet);
  EXPECT_NE(GameDisplay().TileSetPath(), before);
  matchtest::Pump();
  Screenshot(Interface().MainWindow().Handle(), "options_effect_tile_set");
  // And back.
  Graphics again;
  // Going back through a new page puts the setting and the display right together, which writing
  // the setting alone would not.
  RunPages({&again}, [current](QWidget* sheet) {
    Choose(Page(sheet, 0), Graphics::kMatchingTiles, current);
    PressOk(sheet);
  });
}

TEST_F(Program, AdvancedSwapsPresetsAndRefusesASmallScreen) {
  clAdvancedDialog dialog;
  // The order is minimum and maximum width, minimum and maximum height, the forced virtual screen,
  // and its size. Equal limits of 36x48 make the minimum list open on "small (36x48)".
  dialog.limits = {36, 36, 48, 48, false, 640, 480};
  std::vector<std::string> told;
  // Collects the message instead of showing it, since a second modal window would hold up the
  // action that drives this one.
  dialog.tell = [&told](WindowHandle, const std::string& text) { told.push_back(text); };
  WhenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Advanced Tile Options");
    EXPECT_EQ(ComboOf(d, clAdvancedDialog::kMinimum)->currentText(), "small (36x48)");
    EXPECT_EQ(Items(ComboOf(d, clAdvancedDialog::kMaximum)),
              QStringList({"none", "huge (72x96)", "large (54x72)", "normal (45x60)", "small (36x48)",
                           "tiny (27x36)"}));
    // A minimum of 72x96 and a maximum of 27x36 are the wrong way round. The dialog accepts them
    // and swaps them, giving 27 to 72 wide and 36 to 96 high in the expected result.
    Choose(d, clAdvancedDialog::kMinimum, 1);  // huge
    Choose(d, clAdvancedDialog::kMaximum, 5);  // tiny
    // Below the least width of 640, so the first OK must give a message and leave the dialog open.
    // With 800x600 the second OK goes through.
    EditOf(d, clAdvancedDialog::kWidth)->setText("600");
    Click(d, clAdvancedDialog::kForceVirtual);
    Screenshot(d, "options_134_advanced");
    Click(d, kIdOk);
    EXPECT_TRUE(d->isVisible()) << "a screen below 640x480 keeps the dialog";
    EditOf(d, clAdvancedDialog::kWidth)->setText("800");
    EditOf(d, clAdvancedDialog::kHeight)->setText("600");
    Click(d, kIdOk);
  });
  ASSERT_TRUE(DoModalOwned(&dialog, clAdvancedDialog::kResource, Interface().MainWindow().Handle()));
  // Exactly one message: the swapped presets are put in order without a word, and the second OK
  // has no complaint.
  EXPECT_EQ(told, std::vector<std::string>({"Virtual screen size must be at least 640x480."}));
  const clTileLimits expected{27, 72, 36, 96, true, 800, 600};
  EXPECT_TRUE(dialog.limits == expected) << dialog.limits.minWidth << "-" << dialog.limits.maxWidth;
}

TEST_F(Program, AdvancedLimitsShowAsCustomAndApply) {
  Graphics page;
  page.runAdvanced = [](WindowHandle, clTileLimits& limits) {
    // Different minimum and maximum sizes match no preset, so the size list has to gain the entry
    // "custom" and show it.
    limits = {27, 54, 36, 72, true, 1024, 768};
    return true;
  };
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    Click(p, Graphics::kAdvanced);
    EXPECT_EQ(ComboOf(p, Graphics::kTileSize)->currentText(), "custom");
    EXPECT_TRUE(ApplyEnabled(sheet));
    PressOk(sheet);
  });
  const clSettings& s = Settings();
  EXPECT_EQ(s.minTileWidth, 27);
  EXPECT_EQ(s.maxTileHeight, 72);
  EXPECT_TRUE(s.forceVirtual);
  EXPECT_EQ(s.virtualWidth, 1024u);
  // s is a const reference to the same object, so the cleaning up needs a second one that can
  // write. It restores automatic sizes and a 640x480 virtual screen that is not forced.
  clSettings& w = Settings();
  w.minTileWidth = w.maxTileWidth = w.minTileHeight = w.maxTileHeight = 0;
  w.forceVirtual = false;
  w.virtualWidth = 640;
  w.virtualHeight = 480;
  Interface().SelectTileSize(cmd::kTileSizeFirst);
}

TEST_F(Program, GraphicsDownloadOpensTheTileSetPage) {
  Graphics page;
  std::string opened;
  // Records the name of the page asked for, so that no browser opens during the test.
  page.openWebPage = [&opened](const std::string& name) { opened = name; };
  RunPages({&page}, [](QWidget* sheet) {
    Click(Page(sheet, 0), Graphics::kDownload);
    CancelSheet(sheet);
  });
  EXPECT_EQ(opened, "tilesets");
}

// --------------------------------------------------------------- background

TEST_F(Program, BackgroundControlsFollowTheKind) {
  // With a game running, the page offers the global background as a choice and hides the note. The
  // test from the game list further down checks the opposite.
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  Background page;
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    EXPECT_TRUE(FindControl(p, Background::kUseGlobal)->isVisible());
    EXPECT_FALSE(FindControl(p, Background::kGlobalNote)->isVisible());
    // The colour button goes with the two kinds drawn from a colour, solid and faded; the list and
    // Browse go with the two drawn from a picture. The button for all games works with each kind
    // except the global one.
    struct Case {
      int radio;
      bool colour, image, all;
    } cases[] = {{Background::kUseGlobal, false, false, false}, {Background::kSolid, true, false, true},
                 {Background::kFaded, true, false, true},       {Background::kStretched, false, true, true},
                 {Background::kTiled, false, true, true}};
    for (const Case& c : cases) {
      Click(p, c.radio);
      EXPECT_EQ(IsEnabled(p, Background::kColour), c.colour) << c.radio;
      EXPECT_EQ(IsEnabled(p, Background::kImages), c.image) << c.radio;
      EXPECT_EQ(IsEnabled(p, Background::kBrowse), c.image) << c.radio;
      EXPECT_EQ(IsEnabled(p, Background::kAllGames), c.all) << c.radio;
    }
    CancelSheet(sheet);
  });
}

TEST_F(Program, AnotherBackgroundInARunningGame) {
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  matchtest::Pump();
  // Kept in a variable because it names the registry key that the checks below read.
  const std::string game = Settings().gameName;
  const uint32_t blue = Rgb(0, 0, 255);
  Background page;
  page.chooseColour = [blue](WindowHandle, uint32_t& colour) {
    colour = blue;
    return true;
  };
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    // Solid has to be chosen first, as the colour button is greyed while the game uses the global
    // background.
    Click(p, Background::kSolid);
    Click(p, Background::kColour);
    EXPECT_TRUE(ApplyEnabled(sheet));
    Screenshot(sheet, "options_132_background_blue");
    PressOk(sheet);
  });
  EXPECT_EQ(Settings().background, kBackgroundColour);
  EXPECT_EQ(Settings().colour, blue);
  // 99 is none of the kinds, so a value that was not written cannot be taken for the right one.
  EXPECT_EQ(ReadGameDword(game, "background", 99), static_cast<uint32_t>(kBackgroundColour));
  EXPECT_EQ(ReadGameDword(game, "color", 0), blue);
  const uint32_t corner = GameDisplay().Background().Pixel(1, 1);  // 0xAARRGGBB
  // The mask removes the alpha byte; pure blue then remains as 0x0000FF. The pixel is taken from
  // the display's own background picture, so the choice has reached the running game.
  EXPECT_EQ(corner & 0xFFFFFFu, 0x0000FFu);
  matchtest::Pump();
  Screenshot(Interface().MainWindow().Handle(), "options_effect_background_blue");

  // A stretched picture, then back to the global background.
  Background image;
  RunPages({&image}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    Click(p, Background::kStretched);
    const int at = ComboOf(p, Background::kImages)->findText("tsln.jpg");
    // findText returns -1 when the picture is missing, and that must not be passed on to Choose as
    // an entry.
    ASSERT_GE(at, 0);
    Choose(p, Background::kImages, at);
    PressOk(sheet);
  });
  EXPECT_EQ(ReadGameDword(game, "background", 99), static_cast<uint32_t>(kBackgroundStretched));
  // Besides checking the way back, this leaves the game without a background of its own for later
  // tests.
  Background global;
  RunPages({&global}, [](QWidget* sheet) {
    Click(Page(sheet, 0), Background::kUseGlobal);
    PressOk(sheet);
  });
  EXPECT_EQ(Settings().background, kBackgroundGlobal);
  EXPECT_EQ(ReadGameDword(game, "background", 99), static_cast<uint32_t>(kBackgroundGlobal));
}

TEST_F(Program, SetAllGamesToGlobalLeavesGlobalGamesAlone) {
  ASSERT_TRUE(Settings().gameListShown);
  clSettings& s = Settings();
  {
    // Two kinds of game: one with its own tiled picture, and one that is already global but still
    // has an old colour stored. The block closes both keys before the page works on them.
    clRegistryKey own, plain;
    ASSERT_TRUE(s.CreateGameKey("Great Wall", own));
    own.WriteDword("background", kBackgroundTiled);
    own.WriteString("image", "tsln.jpg");
    ASSERT_TRUE(s.CreateGameKey("Four Rivers", plain));
    plain.WriteDword("background", kBackgroundGlobal);
    plain.WriteDword("color", Rgb(1, 2, 3));
  }
  Background page;
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    EXPECT_FALSE(FindControl(p, Background::kUseGlobal)->isVisible());
    EXPECT_TRUE(FindControl(p, Background::kGlobalNote)->isVisible());
    EXPECT_EQ(ButtonOf(p, Background::kAllGames)->text(), "Set All Games to Global Background");
    Screenshot(sheet, "options_132_background_global");
    // The button acts at once on the stored games, so the Cancel that follows does not undo it.
    Click(p, Background::kAllGames);
    CancelSheet(sheet);
  });
  EXPECT_EQ(ReadGameDword("Great Wall", "background", 99), static_cast<uint32_t>(kBackgroundGlobal));
  EXPECT_EQ(ReadGameDword("Four Rivers", "background", 99), static_cast<uint32_t>(kBackgroundGlobal));
  // The colour surviving is the proof that the button skipped this key, since the background value
  // alone would be global either way.
  EXPECT_EQ(ReadGameDword("Four Rivers", "color", 0), Rgb(1, 2, 3)) << "a global game is left as it was";
}

TEST_F(Program, GlobalBackgroundFromTheGameList) {
  ASSERT_TRUE(Settings().gameListShown);
  const uint32_t red = Rgb(200, 0, 0);
  Background page;
  page.chooseColour = [red](WindowHandle, uint32_t& colour) {
    colour = red;
    return true;
  };
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    // No game is running, so the page edits the background that games share: the result is
    // expected in globalBackground and globalColour and not in a game's key.
    Click(p, Background::kFaded);
    Click(p, Background::kColour);
    PressOk(sheet);
  });
  EXPECT_EQ(Settings().globalBackground, kBackgroundFaded);
  EXPECT_EQ(Settings().globalColour, red);
  // The global background outlives the test, so a plain colour is put back.
  Settings().SetBackgroundColour(Rgb(0, 128, 0), true);
}

// ------------------------------------------------------------------ players

void MakePlayer(const std::string& name, const std::string& online, uint32_t timeout) {
  clSettings::CreatePlayer(name);
  clRegistryKey key;
  // Writes straight into the new player's key, without switching to that player. The value "name"
  // is the one shown in the page's name box, separate from the player name that forms the key.
  ASSERT_TRUE(key.Create(std::string(clSettings::kPlayersKey) + "\\" + name));
  key.WriteString("name", online);
  key.WriteDword("timeout", timeout);
}

TEST_F(Program, PlayersShowEachPlayersValuesAndTimeoutZeroIsFifteen) {
  MakePlayer("Bob", "Bobby", 30);
  const clOptionsContext context = ProgramOptionsContext();
  Players page(context);
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    QListWidget* list = ListOf(p, Players::kPlayers);
    ASSERT_TRUE(Items(list).contains("Bob"));
    EXPECT_EQ(list->currentItem()->text(), "Tester");
    EXPECT_FALSE(IsEnabled(p, Players::kDelete)) << "the current player is not offered for deletion";
    // Selecting another entry loads that player's stored values into the boxes and allows
    // deletion.
    list->setCurrentRow(static_cast<int>(Items(list).indexOf("Bob")));
    EXPECT_EQ(EditOf(p, Players::kName)->text(), "Bobby");
    EXPECT_EQ(EditOf(p, Players::kTimeout)->text(), "30");
    EXPECT_TRUE(IsEnabled(p, Players::kDelete));
    EXPECT_TRUE(ApplyEnabled(sheet)) << "another player is a change";
    // Zero is no usable timeout; OK stores 15 in its place.
    EditOf(p, Players::kTimeout)->setText("0");
    EditOf(p, Players::kName)->setText("Robert");
    Screenshot(sheet, "options_133_players_bob");
    PressOk(sheet);
  });
  // OK makes the selected player the current one. The fixture's TearDown notices this and switches
  // back to Tester.
  EXPECT_EQ(Settings().playerName, "Bob");
  EXPECT_EQ(Settings().onlineName, "Robert");
  EXPECT_EQ(Settings().timeout, 15u);
  // Read back from the player's own key, so the replaced timeout is stored as well as held in
  // memory.
  EXPECT_EQ(Players::ReadValues("Bob").timeout, 15u);
}

TEST_F(Program, AddingAPlayerSwitchesAndRebuildsItsStatistics) {
  Settings().DeletePlayer("carol2");  // left by an earlier run
  const clOptionsContext program = ProgramOptionsContext();
  clOptionsContext context = program;
  std::vector<std::string> rebuilt;
  // Wraps the program's own callback: it notes the player and then does the real work, so the test
  // can count the calls and still check the summaries written.
  context.rebuildStatistics = [&](const std::string& player) {
    rebuilt.push_back(player);
    program.rebuildStatistics(player);
  };
  Players page(context);
  // One name per click on Add. The first is new; "Carol2" and "tester" differ from existing
  // players just in their letters' case and must be turned down. A fourth click would find the
  // list empty.
  std::vector<std::string> names = {"carol2", "Carol2", "tester"};
  page.askName = [&names](WindowHandle) -> std::optional<std::string> {
    std::string next = names.front();
    names.erase(names.begin());
    return next;
  };
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    Click(p, Players::kAdd);
    EXPECT_EQ(ListOf(p, Players::kPlayers)->currentItem()->text(), "carol2");
    const int count = ListOf(p, Players::kPlayers)->count();
    Click(p, Players::kAdd);  // the same name in other letters
    Click(p, Players::kAdd);
    EXPECT_EQ(ListOf(p, Players::kPlayers)->count(), count);
    CancelSheet(sheet);
  });
  // Adding a player takes effect immediately, so it has survived the Cancel. The rebuild is
  // expected once, for the one name that was accepted.
  EXPECT_EQ(Settings().playerName, "carol2");
  EXPECT_EQ(rebuilt, std::vector<std::string>({"carol2"}));
  // A stored 0 differs from the fallback 99, which tells a summary with no games from one that was
  // not written.
  EXPECT_EQ(ReadGameDword(FirstLayout(), "GamesPlayed", 99), 0u) << "summaries written for the new player";
}

TEST_F(Program, DeletingAPlayerAsksFirst) {
  MakePlayer("Dora", "", 15);
  const clOptionsContext context = ProgramOptionsContext();
  Players page(context);
  std::vector<std::string> asked;
  // Shared by reference with both lambdas below, so the action can change the answer from No to
  // Yes while the sheet is open.
  bool yes = false;
  page.askYesNo = [&](const std::string& message, const std::string& caption) {
    asked.push_back(message + "|" + caption);
    return yes;
  };
  RunPages({&page}, [&yes](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    QListWidget* list = ListOf(p, Players::kPlayers);
    list->setCurrentRow(static_cast<int>(Items(list).indexOf("Dora")));
    Click(p, Players::kDelete);
    EXPECT_TRUE(Items(list).contains("Dora")) << "No keeps the player";
    yes = true;
    Click(p, Players::kDelete);
    EXPECT_FALSE(Items(list).contains("Dora"));
    EXPECT_EQ(list->currentItem()->text(), "Tester") << "the current player is selected again";
    CancelSheet(sheet);
  });
  // Both clicks on Delete asked, the refused one included.
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Are you sure that you want to delete 'Dora'?|Delete Player");
  EXPECT_FALSE(clSettings::PlayerExists("Dora"));
}

// ---------------------------------------------------------------- favorites

TEST_F(Program, FavoritesAddDeleteDefaultsAndApply) {
  clOptionsContext context;
  // A small list of games made up for this test; the flag marks those that Defaults selects, here
  // Lay A and Game C.
  context.games = {{"Lay A", true}, {"Lay B", false}, {"Game C", true}, {"Game D", false}};
  int rebuilt = 0;
  context.rebuildGameList = [&rebuilt] { ++rebuilt; };
  clSettings& s = Settings();
  for (const char* name : {"Lay A", "Lay B", "Game C", "Game D"}) {
    clRegistryKey key;
    // Opening first shows whether the game has a key at all. Going straight to CreateGameKey would
    // make one, and the test needs games without a key to check that they do not count as
    // favourites.
    if (s.OpenGameKey(name, key)) {
      key.Close();
      clRegistryKey w;
      s.CreateGameKey(name, w);
      w.DeleteValue("Favorite");
    }
  }
  {
    clRegistryKey key;
    // Game D is the one favourite at the start, although it is not a default.
    ASSERT_TRUE(s.CreateGameKey("Game D", key));
    key.WriteBool("Favorite", true);
  }
  Favorites page(context);
  std::vector<std::string> asked;
  page.askYesNo = [&asked](const std::string& message, const std::string& caption) {
    asked.push_back(message + "|" + caption);
    return true;
  };
  page.runAddGames = [](WindowHandle, clAddGameDialog& dialog) {
    // The dialog is offered the games not yet in the list, in their original order. Index 1 of
    // these is Lay B.
    EXPECT_EQ(dialog.names, std::vector<std::string>({"Lay A", "Lay B", "Game C"}));
    dialog.chosen = {1};
    return true;
  };
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    QListWidget* list = ListOf(p, Favorites::kList);
    EXPECT_EQ(Items(list), QStringList({"Game D"})) << "no key: not a favourite, even a standard game";
    Click(p, Favorites::kAdd);
    // Lay B goes in before Game D although it was added later: the list keeps the order of
    // context.games.
    EXPECT_EQ(Items(list), QStringList({"Lay B", "Game D"}));
    EXPECT_TRUE(ApplyEnabled(sheet));
    list->item(0)->setSelected(true);
    Click(p, Favorites::kDelete);
    EXPECT_EQ(Items(list), QStringList({"Game D"}));
    // Defaults replaces the list instead of adding to it, so Game D is gone and both standard
    // games are in.
    Click(p, Favorites::kDefaults);
    EXPECT_EQ(Items(list), QStringList({"Lay A", "Game C"}));
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    // Two selected games are removed after a single question, worded in the plural. Together with
    // Lay B that makes the two questions counted below.
    Click(p, Favorites::kDelete);
    EXPECT_EQ(list->count(), 0);
    Click(p, Favorites::kDefaults);
    PressOk(sheet);
  });
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Are you sure that you want to delete 'Lay B' from your favorites?|Remove Game");
  EXPECT_EQ(asked[1], "Are you sure that you want to delete these games from your favorites?|Remove Games");
  EXPECT_TRUE(ReadGameFlag("Lay A", "Favorite", false));
  // The fallback is the opposite of what is expected, so this passes just when a false value was
  // really written.
  EXPECT_FALSE(ReadGameFlag("Lay B", "Favorite", true)) << "written, the key created";
  EXPECT_TRUE(ReadGameFlag("Game C", "Favorite", false));
  EXPECT_FALSE(ReadGameFlag("Game D", "Favorite", true));
  // Five changes were made in the sheet, but the game list is rebuilt a single time, on OK.
  EXPECT_EQ(rebuilt, 1) << "the game list shows the new favourites";
}

TEST_F(Program, AddGamesNeedsASelectionAndADoubleClickIsOk) {
  clAddGameDialog dialog;
  dialog.names = {"Great Wall", "Four Rivers", "Pelmanism"};
  WhenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Add Games");
    QListWidget* list = ListOf(d, clAddGameDialog::kGames);
    EXPECT_FALSE(IsEnabled(d, kIdOk));
    // The entries are selected in the order 2, 0, while the result below is 0, 2: chosen follows
    // the list and not the order of selection.
    list->item(2)->setSelected(true);
    EXPECT_TRUE(IsEnabled(d, kIdOk));
    list->item(0)->setSelected(true);
    Screenshot(d, "options_156_add_games");
    // Sent by hand in place of a real double click. It must close the dialog as OK does, since
    // nothing else here ends it.
    emit list->itemDoubleClicked(list->item(2));
  });
  ASSERT_TRUE(DoModalOwned(&dialog, clAddGameDialog::kResource, Interface().MainWindow().Handle()));
  EXPECT_EQ(dialog.chosen, std::vector<int>({0, 2}));
}

// A page's own sub-dialogs as the player meets them.
TEST_F(Program, ColourChooserAndPlayerNameDialogsOpenOverThePage) {
  ASSERT_NE(matchtest::StartLayout(FirstLayout()), nullptr);
  Background page;  // the desktop's chooser
  RunPages({&page}, [](QWidget* sheet) {
    QWidget* p = Page(sheet, 0);
    Click(p, Background::kSolid);
    // A second action queued from inside the first one. It has to be waiting before the click on
    // the colour button, because that click blocks until the chooser closes.
    WhenModal([](QWidget* chooser) {
      auto* colours = qobject_cast<QColorDialog*>(chooser);
      ASSERT_NE(colours, nullptr);
      colours->setCurrentColor(QColor(10, 20, 30));
      colours->accept();
    });
    Click(p, Background::kColour);
    CancelSheet(sheet);
  });
  // The page outlives its sheet and still holds the colour picked, even though the sheet was
  // cancelled.
  EXPECT_EQ(page.SelectedColour(), Rgb(10, 20, 30));
}

}  // namespace
