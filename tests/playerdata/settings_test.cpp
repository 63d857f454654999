/*
 * Checks how settings are kept in memory, written to the settings file and read back, for the
 * program's options, for a player and for a player's game types. A typical test changes one
 * clSettings, saves it or switches player, and reads the result into a fresh object, so that
 * values left in memory cannot hide a missing write. The registry-style keys all live in one INI
 * file below the test's own folder, and some tests read it directly to see exactly which names
 * were stored. Other tests follow the choice of player at start, the tile set slots and the data
 * path, which depends on the current folder of the process.
 */
#include "playerdata/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <sys/stat.h>

#include <QSettings>
#include <QStringList>

#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "playerdata/player_table.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::kPlayerDwords;
using testing_support::kPlayerTexts;

// Every test starts from an empty configuration of its own.
class SettingsTest : public ::testing::Test {
 protected:
  // The two environment variables have to point into the scratch folder before a test touches any
  // setting, or it would work on the configuration of whoever runs it. The folder carries the name
  // of the test, which keeps tests apart.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = testing_support::ScratchFolder(std::string("settings/") + info->name());
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    fs::create_directories(home_ / "data");
    kest::SetProductName("Tessellan");
  }

  // The names of the values stored directly in a key, as the file holds them.
  static QStringList ValueNames(const std::string& path) {
    // The file is read through QSettings rather than clRegistryKey, so the check does not depend
    // on the class that wrote it.
    QSettings file(QString::fromStdString(clRegistryKey::FilePath()), QSettings::IniFormat);
    QString group = QString::fromStdString(path);
    // Key paths use backslashes, but QSettings separates its groups with slashes. Without the
    // change the whole path would not be found as nested groups.
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    file.beginGroup(group);
    QStringList names = file.childKeys();
    // The .key entry is no setting, so it is left out of the comparison.
    names.removeAll(QStringLiteral(".key"));
    // Sorting is by character code, capitals first; lists compared with this one must be in the
    // same order.
    names.sort();
    return names;
  }

  // The name passes through KeyName as the settings' own names do, so a player name containing
  // separators still gives one key below the players key.
  static std::string PlayerKey(const std::string& name) {
    return std::string(clSettings::kPlayersKey) + "\\" + clRegistryKey::KeyName(name);
  }

  fs::path home_;
};

// Compares a key with both default tables. An ASSERT that fails here leaves only this helper; the
// calling test carries on.
void ExpectPlayerDefaults(const std::string& keyPath) {
  clRegistryKey key;
  ASSERT_TRUE(key.Open(keyPath));
  for (const auto& [name, expected] : kPlayerDwords) {
    // No default in the table has this value, so a read that leaves the variable alone shows up as
    // a mismatch too.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(key.ReadDword(name, value)) << name;
    EXPECT_EQ(value, expected) << name;
  }
  for (const auto& [name, expected] : kPlayerTexts) {
    std::string value = "unset";
    EXPECT_TRUE(key.ReadString(name, value)) << name;
    EXPECT_EQ(value, expected) << name;
  }
}

// Every player value changed away from its default.
void ChangeEveryPlayerValue(clSettings& s) {
  // A value left at its default would pass a round trip even if it were never saved, so each flag
  // here is the opposite of its default. playerName is not touched: callers set it themselves, and
  // it decides which key is written.
  s.sounds = s.toolbar = s.statusbar = s.showTimer = s.dateTime = s.autoScroll = false;
  s.taskbarIcon = true;
  s.listLabels = false;
  s.gameLabels = true;
  s.autoSave = s.prompt = s.blockDrag = s.animation = false;
  s.climbMode = true;
  s.tileSetFile = "a.tiles";
  s.solitaireTileSet = "b.tiles";
  s.matchingTileSet = "c.tiles";
  s.forceVirtual = true;
  s.virtualWidth = 1024;
  s.virtualHeight = 768;
  s.globalBackground = kBackgroundFaded;
  s.globalColour = Rgb(1, 2, 3);
  s.globalImage = "wood.png";
  s.minTileWidth = 10;
  s.maxTileWidth = 90;
  s.minTileHeight = 12;
  s.maxTileHeight = 120;
  s.view = 3;
  s.filter = 2;
  // The table keeps sort as an unsigned 32-bit number, so -1 has to travel as 0xFFFFFFFF and come
  // back negative.
  s.sort = -1;
  s.played = 9;
  s.recent = 7;
  s.online = true;
  s.onlineName = "Ann Lee";
  // The comma matters: in an INI file QSettings takes an unquoted comma as a list separator, so
  // this text comes back whole only if it was written properly.
  s.onlineLocation = "Oslo, Norway";
  s.onlineEmail = "ann@example.org";
  s.timeout = 30;
  s.guaranteed = false;
  s.shading = false;
  s.shadeColour = Rgb(9, 9, 9);
  s.blockShading = true;
  s.blockColour = Rgb(1, 1, 1);
  s.freeShading = true;
  s.freeColour = Rgb(2, 2, 2);
  s.highlighting = true;
  s.highlightColour = Rgb(3, 3, 3);
  s.dynamicShading = false;
  s.gridSize = 2;
  s.smartHint = true;
}

// Compares the values that belong to a player, and leaves out the player's name and the background
// and image of the current game. A new player value needs an entry here, in ChangeEveryPlayerValue
// and in the default tables, or the tests will not follow it.
void ExpectSamePlayerValues(const clSettings& a, const clSettings& b) {
// The macro puts the field name into the message, since the values alone would not tell which
// field differs.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f
  SAME(sounds); SAME(toolbar); SAME(statusbar); SAME(showTimer); SAME(dateTime); SAME(autoScroll);
  SAME(taskbarIcon); SAME(listLabels); SAME(gameLabels); SAME(autoSave); SAME(prompt); SAME(blockDrag);
  SAME(animation); SAME(climbMode); SAME(tileSetFile); SAME(solitaireTileSet); SAME(matchingTileSet);
  SAME(forceVirtual); SAME(virtualWidth); SAME(virtualHeight); SAME(globalBackground); SAME(globalColour);
  SAME(globalImage); SAME(minTileWidth); SAME(maxTileWidth); SAME(minTileHeight); SAME(maxTileHeight);
  SAME(view); SAME(filter); SAME(sort); SAME(played); SAME(recent); SAME(online); SAME(onlineName);
  SAME(onlineLocation); SAME(onlineEmail); SAME(timeout); SAME(guaranteed); SAME(shading); SAME(shadeColour);
  SAME(blockShading); SAME(blockColour); SAME(freeShading); SAME(freeColour); SAME(highlighting);
  SAME(highlightColour); SAME(dynamicShading); SAME(gridSize);
  SAME(smartHint);
#undef SAME
}

TEST_F(SettingsTest, NewRecordHoldsTheDefaults) {
  const clSettings s;
  EXPECT_EQ(s.customColours[0], Rgb(0, 0, 0));
  EXPECT_EQ(s.customColours[2], Rgb(0, 128, 0));
  EXPECT_EQ(s.customColours[8], Rgb(192, 192, 192));
  EXPECT_EQ(s.customColours[15], Rgb(255, 255, 255));
  // A record that was never given a window position must say so, so that the zeros in it are not
  // taken for a real one.
  EXPECT_FALSE(s.HasPlacement());
  EXPECT_TRUE(s.playerName.empty());
  EXPECT_TRUE(s.showHelpAtStart);
  EXPECT_EQ(s.image, "tsln.jpg");
  // The colour, image and background here belong to the current game; the global ones below belong
  // to the player and are stored with them.
  EXPECT_EQ(s.colour, Rgb(0, 128, 0));
  EXPECT_EQ(s.background, kBackgroundColour);
  // A new player's board lies on the shipped picture, tiled; the colour
  // stays at hand for the Background page.
  EXPECT_EQ(s.globalBackground, kBackgroundTiled);
  EXPECT_EQ(s.globalImage, "tsln.jpg");
  EXPECT_EQ(s.globalColour, Rgb(0, 128, 0));
  EXPECT_EQ(s.layoutName, "Standard");
  EXPECT_EQ(s.gameNumber, 0);
  EXPECT_TRUE(s.dealGuaranteed);
  EXPECT_TRUE(s.autoPlay);
  EXPECT_TRUE(s.gameShading);
  EXPECT_FALSE(s.quick);
  EXPECT_FALSE(s.favorite);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(s.submitUrl.rfind("http://", 0), 0u);
  EXPECT_NE(s.submitUrl.find("/topscores/tsln/submit.php"), std::string::npos);
  EXPECT_NE(s.listingUrl.find("/topscores/scores/tsln/listing.html"), std::string::npos);
  EXPECT_FALSE(s.supportAddress.empty());
  EXPECT_FALSE(s.webAddress.empty());
}

// The two checks complete each other: the helper finds missing or wrong values, the list of names
// finds any that should not be there.
TEST_F(SettingsTest, CreatedPlayerHoldsExactlyThePlayerTable) {
  ASSERT_TRUE(clSettings::CreatePlayer("Ann"));
  ExpectPlayerDefaults(PlayerKey("Ann"));
  QStringList expected;
  for (const auto& v : kPlayerDwords) expected << QString::fromStdString(v.first);
  for (const auto& v : kPlayerTexts) expected << QString::fromStdString(v.first);
  // The names come from two maps one after the other, so they are in order only after sorting.
  expected.sort();
  EXPECT_EQ(ValueNames(PlayerKey("Ann")), expected);

  // A new record loads the same values it started with.
  clSettings loaded;
  ASSERT_TRUE(loaded.LoadPlayer("Ann"));
  // This ties the defaults in the class to those in the table: a default changed in one place only
  // fails here or in the check above.
  ExpectSamePlayerValues(loaded, clSettings());
}

TEST_F(SettingsTest, OptionsRoundTripAndWriteOnlyTheirValues) {
  clSettings s;
  s.SaveOptions();
  // An empty player name is not written, while the position is written even though no placement
  // has been set yet.
  EXPECT_EQ(ValueNames(clSettings::kOptionsKey), (QStringList{"colors", "help", "position"}));

  s.customColours[3] = Rgb(12, 34, 56);
  s.windowPlacement.length = 44;
  s.windowPlacement.showCommand = 3;
  s.windowPlacement.right = 800;
  // A negative edge shows that the placement keeps its sign on the way through the file.
  s.windowPlacement.bottom = -600;
  s.playerName = "Ann";
  s.showHelpAtStart = false;
  s.SaveOptions();
  {
    clRegistryKey key;
    // Create on a key that exists opens it and keeps its values; the list of names below would be
    // shorter otherwise. The source value is written by hand because SaveOptions does not write
    // it, though LoadOptions reads it.
    ASSERT_TRUE(key.Create(clSettings::kOptionsKey));
    key.WriteString("source", "magazine");
  }
  EXPECT_EQ(ValueNames(clSettings::kOptionsKey), (QStringList{"colors", "help", "player", "position", "source"}));

  clSettings back;
  back.LoadOptions();
  EXPECT_EQ(back.customColours, s.customColours);
  EXPECT_TRUE(back.HasPlacement());
  EXPECT_EQ(back.windowPlacement.showCommand, 3u);
  EXPECT_EQ(back.windowPlacement.right, 800);
  EXPECT_EQ(back.windowPlacement.bottom, -600);
  EXPECT_EQ(back.playerName, "Ann");
  EXPECT_FALSE(back.showHelpAtStart);
  EXPECT_EQ(back.source, "magazine");
}

// Saves values that all differ from the defaults and loads them into a fresh record, so anything
// not written or not read back keeps its default and fails.
TEST_F(SettingsTest, PlayerValuesRoundTrip) {
  clSettings s;
  s.playerName = "Bob";
  ChangeEveryPlayerValue(s);
  s.SavePlayer();
  clSettings back;
  ASSERT_TRUE(back.LoadPlayer("Bob"));
  ExpectSamePlayerValues(back, s);
  // The effective background is the game's business, not the player's.
  EXPECT_EQ(back.background, kBackgroundColour);
  EXPECT_EQ(back.image, "tsln.jpg");
}

// A failed load must leave the record as it was. The two values differ from the defaults, so a
// reset before the failure would show.
TEST_F(SettingsTest, LoadingAPlayerWithoutKeyChangesNothing) {
  clSettings s;
  s.sounds = false;
  s.tileSetFile = "mine.tiles";
  EXPECT_FALSE(s.LoadPlayer("Nobody"));
  EXPECT_FALSE(s.LoadPlayer(""));
  EXPECT_FALSE(s.sounds);
  EXPECT_EQ(s.tileSetFile, "mine.tiles");
}

TEST_F(SettingsTest, NarrowScreenSwitchesLabelsOffAndSavesThem) {
  clSettings s;
  s.playerName = "Ann";
  s.listLabels = s.gameLabels = true;
  s.SavePlayer();
  clSettings narrow;
  // The screen width has to be set before the load, because the load is what switches the labels
  // off.
  narrow.screenWidth = 640;
  narrow.playerName = "Ann";
  ASSERT_TRUE(narrow.LoadPlayer("Ann"));
  EXPECT_FALSE(narrow.listLabels);
  EXPECT_FALSE(narrow.gameLabels);
  narrow.SavePlayer();
  clSettings wide;
  wide.screenWidth = 1920;
  ASSERT_TRUE(wide.LoadPlayer("Ann"));
  // The save from the narrow screen stored the labels as off, and a wide screen does not bring
  // them back. The default is on, so this value can only come from the file.
  EXPECT_FALSE(wide.listLabels);
}

// Of the 70 characters 63 remain, both in the record and in the key, so the name in memory always
// finds its own key again.
TEST_F(SettingsTest, LongAndHostileNamesStayOneKeyOfAtMost63Bytes) {
  const std::string longName(70, 'x');
  clSettings s;
  ASSERT_TRUE(s.SwitchPlayer(longName));
  EXPECT_EQ(s.playerName, std::string(63, 'x'));
  EXPECT_EQ(clSettings::ListPlayers(), (std::vector<std::string>{std::string(63, 'x')}));

  // Separators in a name never reach other keys.
  ASSERT_TRUE(s.SwitchPlayer("..\\options/x"));
  s.gameName = "a/b";
  s.gameNumber = 42;
  s.WriteGameValues(s.gameName);
  // The list gives the name back as it was typed, separators included. It comes first because a
  // dot sorts before x.
  EXPECT_EQ(clSettings::ListPlayers(), (std::vector<std::string>{"..\\options/x", std::string(63, 'x')}));
  clSettings back;
  // Reading game values needs only the player name to be set; the player's own values do not have
  // to be loaded.
  back.playerName = "..\\options/x";
  back.ReadGameValues("a/b");
  EXPECT_EQ(back.gameNumber, 42);
  // A separator let through would have put values under the options key. The empty list shows as
  // well that switching players does not save the options.
  EXPECT_EQ(ValueNames(clSettings::kOptionsKey), QStringList());
}

TEST_F(SettingsTest, SwitchingToAnUnknownPlayerStartsFromTheDefaults) {
  clSettings s;
  s.playerName = "Ann";
  s.SavePlayer();
  // These changes exist only in memory; the key of Ann still holds the defaults. That makes the
  // check at the end prove that SwitchPlayer saves the outgoing player before it loads the next.
  ChangeEveryPlayerValue(s);
  ASSERT_TRUE(s.SwitchPlayer("Newcomer"));
  EXPECT_EQ(s.playerName, "Newcomer");
  // The new player must not inherit anything from the one before, so the record goes back to its
  // defaults first.
  ExpectSamePlayerValues(s, clSettings());
  ExpectPlayerDefaults(PlayerKey("Newcomer"));

  // The outgoing player was saved with the values it had.
  clSettings ann;
  ASSERT_TRUE(ann.LoadPlayer("Ann"));
  EXPECT_FALSE(ann.sounds);
  EXPECT_EQ(ann.onlineName, "Ann Lee");
}

// The key is made by hand with a single value. The others must come from the defaults and not from
// Ann, whose changed values are still in the record when the switch begins.
TEST_F(SettingsTest, SwitchingToAPlayerMissingSomeValuesKeepsDefaultsForThem) {
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(PlayerKey("Old")));
    key.WriteDword("timeout", 40);
  }
  clSettings s;
  s.playerName = "Ann";
  ChangeEveryPlayerValue(s);
  ASSERT_TRUE(s.SwitchPlayer("Old"));
  EXPECT_EQ(s.timeout, 40u);
  EXPECT_TRUE(s.sounds);
  EXPECT_EQ(s.onlineName, "");
  EXPECT_EQ(s.tileSetFile, "tsln.tiles");
}

TEST_F(SettingsTest, ChoiceAtStartAsksOnlyWhenThereIsNoPlayer) {
  int asked = 0;
  // Builds the question for the player's name: it gives a fixed answer and counts how often it was
  // asked. An empty optional stands for a cancelled question.
  const auto ask = [&](std::optional<std::string> answer) {
    return [&asked, answer] {
      ++asked;
      return answer;
    };
  };

  clSettings cancelled;
  EXPECT_EQ(cancelled.ChoosePlayerAtStart(ask(std::nullopt)), clStartPlayer::kCancelled);
  EXPECT_EQ(asked, 1);
  // Cancelling leaves no half-made player behind.
  EXPECT_TRUE(clSettings::ListPlayers().empty());

  clSettings created;
  EXPECT_EQ(created.ChoosePlayerAtStart(ask("Ann")), clStartPlayer::kCreated);
  EXPECT_EQ(created.playerName, "Ann");
  ExpectPlayerDefaults(PlayerKey("Ann"));
  // Creating the first player also saves the options with the player's name, which is how the next
  // start finds Ann without asking.
  EXPECT_EQ(ValueNames(clSettings::kOptionsKey), (QStringList{"colors", "help", "player", "position"}));
  EXPECT_TRUE(fs::is_directory(kest::DataFilePath("", "Ann"))) << kest::DataFilePath("", "Ann");

  clSettings again;
  EXPECT_EQ(again.ChoosePlayerAtStart(ask("unused")), clStartPlayer::kLoaded);
  EXPECT_EQ(again.playerName, "Ann");
  // One question for the cancelled start, one for the created player and none for the third, so
  // the count stays at 2.
  EXPECT_EQ(asked, 2);
}

TEST_F(SettingsTest, ChoiceAtStartTakesTheFirstPlayerWhenTheNamedOneIsGone) {
  // The players are created in the reverse of their order by name, so that taking the first in the
  // list differs from taking the oldest.
  clSettings::CreatePlayer("zed");
  clSettings::CreatePlayer("Bea");
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(clSettings::kOptionsKey));
    // The options name a player who has no key, as after a deletion.
    key.WriteString("player", "Deleted");
  }
  clSettings s;
  // Being asked at all is an error while players exist, so the callback itself reports the
  // failure.
  EXPECT_EQ(s.ChoosePlayerAtStart([]() -> std::optional<std::string> {
    ADD_FAILURE() << "no name should be asked for";
    return std::nullopt;
  }),
            clStartPlayer::kLoaded);
  EXPECT_EQ(s.playerName, "Bea");
}

TEST_F(SettingsTest, DeletingAPlayerRemovesItsKeysButNotItsFolderNorTheCurrentPlayer) {
  clSettings s;
  ASSERT_TRUE(s.SwitchPlayer("Gone"));
  s.gameNumber = 7;
  // Two game types give the player's key subkeys, which have to go along with it.
  s.WriteGameValues("Klondike");
  s.WriteGameValues("Standard");
  ASSERT_TRUE(kest::MakeDataFolders("Gone"));
  ASSERT_TRUE(s.SwitchPlayer("Stays"));
  // The switch does not touch gameNumber, so the 7 set for Gone is written for Stays as well.
  // Reading it back below shows that deleting one player leaves another's games alone.
  s.WriteGameValues("Klondike");

  // The current player cannot be deleted; another has to be chosen first, as was done above for
  // Gone.
  EXPECT_FALSE(s.DeletePlayer("Stays"));  // the current player
  EXPECT_FALSE(s.DeletePlayer("Nobody"));
  EXPECT_TRUE(s.DeletePlayer("Gone"));
  EXPECT_EQ(clSettings::ListPlayers(), (std::vector<std::string>{"Stays"}));
  EXPECT_FALSE(clSettings::PlayerExists("Gone"));
  // Only the settings are removed. The files in the player's data folder stay on the disk.
  EXPECT_TRUE(fs::is_directory(kest::DataFilePath("", "Gone")));
  clSettings stays;
  stays.playerName = "Stays";
  stays.ReadGameValues("Klondike");
  EXPECT_EQ(stays.gameNumber, 7);

  // A new player of the old name starts afresh.
  ASSERT_TRUE(s.SwitchPlayer("Gone"));
  s.ReadGameValues("Klondike");
  // A 7 here would mean that the old game keys had outlived the player.
  EXPECT_EQ(s.gameNumber, 0);
}

// ANN counts as the existing Ann, and an empty name is refused too. A refusal leaves the list as
// it was.
TEST_F(SettingsTest, AddingAPlayerRefusesKnownNamesWhateverTheirCase) {
  clSettings s;
  ASSERT_TRUE(s.SwitchPlayer("Ann"));
  EXPECT_FALSE(s.AddPlayer("ANN"));
  EXPECT_FALSE(s.AddPlayer(""));
  EXPECT_EQ(clSettings::ListPlayers(), (std::vector<std::string>{"Ann"}));
  EXPECT_TRUE(s.AddPlayer("Bob"));
  // Adding a player also makes that player the current one.
  EXPECT_EQ(s.playerName, "Bob");
  EXPECT_EQ(clSettings::ListPlayers(), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(SettingsTest, GameValuesAndTheBackgroundKinds) {
  clSettings s;
  s.WriteGameValues("Klondike");  // no player: nothing written
  EXPECT_TRUE(clSettings::ListPlayers().empty());
  clRegistryKey noPlayer;
  // Game keys lie below a player's key, so without a player none can be made.
  EXPECT_FALSE(s.CreateGameKey("Klondike", noPlayer));

  ASSERT_TRUE(s.SwitchPlayer("Ann"));
  s.globalColour = Rgb(10, 20, 30);
  s.globalImage = "global.jpg";

  struct Case {
    int32_t kind;
    bool hasColour;
    bool hasImage;
  };
  // Kinds 1 and 4 store a colour, kinds 2 and 3 an image and kind 0 neither, as it relies on the
  // global background alone.
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, false, true},
                       Case{4, true, false}}) {
    // A game name for each kind keeps a colour or image stored by an earlier round out of the list
    // of names.
    const std::string game = "Game" + std::to_string(c.kind);
    s.gameNumber = 100 + c.kind;
    s.favorite = c.kind % 2 == 1;
    s.background = c.kind;
    // The colour and the image are both set for every kind, so one missing from the file was left
    // out because of the kind.
    s.colour = Rgb(200, 100, 50);
    s.image = "own.png";
    s.WriteGameValues(game);
    QStringList expected{"Favorite", "Game", "background"};
    if (c.hasColour) expected << "color";
    if (c.hasImage) expected << "image";
    expected.sort();
    EXPECT_EQ(ValueNames(PlayerKey("Ann") + "\\" + game), expected) << c.kind;

    clSettings back;
    back.playerName = "Ann";
    // The global values differ from those of the game, which shows where a value came from: kind 1
    // reads back its own colour but the global image.
    back.globalColour = Rgb(10, 20, 30);
    back.globalImage = "global.jpg";
    back.ReadGameValues(game);
    EXPECT_EQ(back.gameNumber, 100 + c.kind);
    EXPECT_EQ(back.favorite, c.kind % 2 == 1);
    EXPECT_EQ(back.background, c.kind);
    EXPECT_EQ(back.colour, c.hasColour ? Rgb(200, 100, 50) : Rgb(10, 20, 30)) << c.kind;
    EXPECT_EQ(back.image, c.hasImage ? "own.png" : "global.jpg") << c.kind;
  }

  // A game type without values starts from the global background, number 0.
  s.gameNumber = 55;
  s.favorite = true;
  s.ReadGameValues("Never Played");
  EXPECT_EQ(s.gameNumber, 0);
  EXPECT_FALSE(s.favorite);
  EXPECT_EQ(s.background, kBackgroundGlobal);
  EXPECT_EQ(s.colour, Rgb(10, 20, 30));
  EXPECT_EQ(s.image, "global.jpg");
}

// The last argument of the setters chooses the target: false changes the current game, true the
// global background. While the game uses the global background, DrawnBackground answers with the
// global kind.
TEST_F(SettingsTest, BackgroundSettersAndTheDrawnKind) {
  clSettings s;
  s.globalBackground = kBackgroundTiled;
  s.UseGlobalBackground();
  EXPECT_EQ(s.DrawnBackground(), kBackgroundTiled);
  s.SetFadedColour(Rgb(1, 2, 3), false);
  EXPECT_EQ(s.background, kBackgroundFaded);
  EXPECT_EQ(s.colour, Rgb(1, 2, 3));
  EXPECT_EQ(s.globalBackground, kBackgroundTiled);
  s.SetBackgroundColour(Rgb(4, 5, 6), true);
  EXPECT_EQ(s.globalBackground, kBackgroundColour);
  EXPECT_EQ(s.globalColour, Rgb(4, 5, 6));
  // The global change leaves the colour set for this game as it was.
  EXPECT_EQ(s.colour, Rgb(1, 2, 3));
}

// The default widths are returned both without a player and for a player who has none stored yet.
TEST_F(SettingsTest, ColumnWidthsDefaultAndRoundTrip) {
  clSettings s;
  EXPECT_EQ(s.ReadColumnWidths(), clSettings::kDefaultColumnWidths);
  ASSERT_TRUE(s.SwitchPlayer("Ann"));
  EXPECT_EQ(s.ReadColumnWidths(), clSettings::kDefaultColumnWidths);
  auto widths = clSettings::kDefaultColumnWidths;
  // The changes are at positions 0 and 10, so a list cut short or shifted when written would not
  // match.
  widths[0] = 321;
  widths[10] = 9;
  s.WriteColumnWidths(widths);
  EXPECT_EQ(s.ReadColumnWidths(), widths);
}

TEST_F(SettingsTest, TileSetSlots) {
  clSettings s;
  // The second and third entries have paths that differ only in case, which decides the matching
  // index below.
  s.tileSets = {{"tsln.tiles", "Classic", 0},
                {"tilesets/ivory.tiles", "Ivory", 1},
                {"TILESETS/IVORY.TILES", "Ivory again", 2},
                {"tilesets/jade.tiles", "Jade", 0}};
  // An unknown name changes nothing. Names are compared without regard to case, so jade finds
  // Jade.
  EXPECT_FALSE(s.SelectTileSet("Marble"));
  EXPECT_EQ(s.tileSetFile, "tsln.tiles");
  ASSERT_TRUE(s.SelectTileSet("jade"));
  EXPECT_EQ(s.tileSetFile, "tilesets/jade.tiles");
  s.UseAsSolitaireTileSet();
  EXPECT_EQ(s.solitaireTileSet, "tilesets/jade.tiles");
  // The index is the position in the list, counted from 0, not the number in the entry, which is 0
  // for Jade.
  EXPECT_EQ(s.solitaireIndex, 3);

  ASSERT_TRUE(s.SelectTileSet("IVORY"));
  s.UseAsMatchingTileSet();
  EXPECT_EQ(s.matchingIndex, 2);  // the last of the two equal paths

  EXPECT_EQ(s.ActivateSolitaireTileSet(), 3);
  EXPECT_EQ(s.tileSetFile, "tilesets/jade.tiles");
  EXPECT_EQ(s.ActivateMatchingTileSet(), 2);
  // The path comes back as the slot kept it, not in the capitals of the entry at index 2.
  EXPECT_EQ(s.tileSetFile, "tilesets/ivory.tiles");

  // A set that is no longer installed leaves the position alone.
  s.solitaireTileSet = "gone.tiles";
  // Index 1 does not belong to the missing file, so getting it back shows that a failed search
  // does not reset it.
  s.solitaireIndex = 1;
  EXPECT_EQ(s.ActivateSolitaireTileSet(), 1);
  EXPECT_EQ(s.tileSetFile, "gone.tiles");
}

TEST_F(SettingsTest, DataPathFollowsThePictureAndIgnoresAnAsterisk) {
  const fs::path install = home_ / "install";
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(install);
  fs::create_directories(elsewhere);
  // The current folder belongs to the whole process. It is noted here and put back at the end,
  // because later tests would otherwise start in this scratch folder.
  const std::string before = kest::CurrentFolder();

  clSettings s;
  EXPECT_FALSE(s.RestoreDataPath());  // nothing stored: reads as "*"
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(clSettings::kOptionsKey));
    // The folder after the asterisk exists, so it is the asterisk alone that stops the path from
    // being used.
    key.WriteString("path", "*" + install.string());
  }
  ASSERT_TRUE(kest::SetFolder(elsewhere.string()));
  EXPECT_FALSE(s.RestoreDataPath());
  EXPECT_EQ(fs::current_path(), elsewhere);

  // The picture loads where we are: this folder becomes the data path.
  ASSERT_TRUE(kest::SetFolder(install.string()));
  EXPECT_TRUE(s.ChooseDataPath([] { return true; }));
  // Started elsewhere, the picture is found only after going back there.
  ASSERT_TRUE(kest::SetFolder(elsewhere.string()));
  // The first try, in elsewhere, fails. The stored path then leads back to install, where the
  // second try succeeds; this works only because the call above saved that folder.
  EXPECT_TRUE(s.ChooseDataPath([&] { return fs::current_path() == install; }));
  EXPECT_EQ(fs::current_path(), install);
  // With no picture in either place the answer is false.
  EXPECT_FALSE(s.ChooseDataPath([] { return false; }));
  kest::SetFolder(before);
}

// Every start saves the data path. The same folder again leaves the settings
// file as it is (no rewrite, no flush at start-up); another folder, or one
// another program wrote meanwhile, is saved.
TEST_F(SettingsTest, TheDataPathIsWrittenOnlyWhenItChanges) {
  const fs::path install = home_ / "install";
  const fs::path moved = home_ / "moved";
  fs::create_directories(install);
  fs::create_directories(moved);
  const std::string before = kest::CurrentFolder();
  const fs::path file = clRegistryKey::FilePath();
  // Opens the key anew on every call, so the answer comes from what is stored and not from the
  // settings object. It is empty when nothing is stored.
  const auto stored = [] {
    std::string path;
    clRegistryKey key;
    if (key.Open(clSettings::kOptionsKey)) key.ReadString("path", path);
    return path;
  };
  // The file is replaced whole on every write: a new file is a new inode.
  const auto identity = [&file] {
    struct stat st {};
    // Zero stands for a file that does not exist.
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };

  clSettings s;
  ASSERT_TRUE(kest::SetFolder(install.string()));
  s.SaveDataPath();
  EXPECT_EQ(stored(), install.string());
  const ino_t first = identity();
  // The later comparisons mean something only if the file was there at this point.
  ASSERT_NE(first, ino_t{0});

  s.SaveDataPath();
  // A successful choice saves the data path as well, so it too has to leave an unchanged file
  // alone.
  EXPECT_TRUE(s.ChooseDataPath([] { return true; }));
  EXPECT_EQ(identity(), first);
  EXPECT_EQ(stored(), install.string());

  ASSERT_TRUE(kest::SetFolder(moved.string()));
  s.SaveDataPath();
  EXPECT_EQ(stored(), moved.string());
  EXPECT_NE(identity(), first);

  // Changed in the file by someone else: written back again.
  QSettings other(QString::fromStdString(file.string()), QSettings::IniFormat);
  other.setValue(QStringLiteral("software/Vantrel/TSLN/2.0/options/path"), QStringLiteral("/elsewhere"));
  // Writes the change out at once; otherwise it could wait in memory until the object is
  // destroyed.
  other.sync();
  EXPECT_EQ(stored(), "/elsewhere");
  // The current folder has not changed since the last save, so a comparison with a remembered path
  // would skip this write. It has to be made with the stored value.
  s.SaveDataPath();
  EXPECT_EQ(stored(), moved.string());
  kest::SetFolder(before);
}

}  // namespace
