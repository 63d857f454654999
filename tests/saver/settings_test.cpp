// The saver's settings and its tile set list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "saver/settings.h"

namespace fs = std::filesystem;

namespace {

// Removes the key with its values, as if it had never been written.
void DeleteKey(const std::string& path) {
  const auto cut = path.rfind('\\');
  clRegistryKey parent;
  if (parent.Create(path.substr(0, cut))) parent.DeleteSubKey(path.substr(cut + 1));
}

void ClearAll() {
  DeleteKey(clSaverSettings::kKey);
  DeleteKey(clSaverSettings::kOptionsKey);
  DeleteKey(clSaverSettings::kOldOptionsKey);
}

// A scratch folder entered for the test; the data folder is entered again after.
class SaverFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearAll();
    root_ = fs::temp_directory_path() / ("tilesaver-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "here");
    kest::SetFolder((root_ / "here").string());
  }
  void TearDown() override {
    kest::SetFolder(kest::DataFolder());
    fs::remove_all(root_);
    ClearAll();
  }
  static std::string Shipped(const std::string& name) { return kest::DataFolder() + "/" + name; }
  void CopyTo(const std::string& shipped, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::copy_file(Shipped(shipped), target, fs::copy_options::overwrite_existing);
  }
  fs::path root_;
};

TEST(SaverSettings, MissingKeyGivesDefaults) {
  ClearAll();
  clSaverSettings s;
  s.background = 3;
  s.tileset = "other";
  s.ReadValues();
  EXPECT_EQ(s.path, "");
  EXPECT_EQ(s.background, 0u);
  EXPECT_EQ(s.color, MakeColour(0, 0, 0));
  EXPECT_EQ(s.image, "tessel.jpg");
  EXPECT_EQ(s.tileset, "tsln.tiles");
  EXPECT_FALSE(s.reset);
  EXPECT_EQ(s.minutes, 15u);
  EXPECT_EQ(s.web, "");  // no address: the corner stays empty
  EXPECT_EQ(s.Kind(), SaverBackground::kSolid);
}

// The corner shows the game's product address unless the saver has its own;
// the address earlier versions stored for a host that never existed counts
// as none.
TEST(SaverSettings, WebAddressComesFromTheGameUnlessTheSaverHasItsOwn) {
  struct Case {
    const char* game;   // the game's "website", nullptr: not set
    const char* saver;  // the saver's "web", nullptr: not set
    const char* shown;
  };
  const Case cases[] = {
      {"http://scores.example.org", nullptr, "http://scores.example.org"},
      {"http://scores.example.org", "https://tessellan.example/", "http://scores.example.org"},
      {nullptr, "https://tessellan.example/", ""},
      {"http://scores.example.org", "http://mine.example.net/", "http://mine.example.net/"},
  };
  for (const Case& c : cases) {
    ClearAll();
    clRegistryKey options, saver;
    ASSERT_TRUE(options.Create(clSaverSettings::kOptionsKey));
    if (c.game) options.WriteString("website", c.game);
    ASSERT_TRUE(saver.Create(clSaverSettings::kKey));
    if (c.saver) saver.WriteString("web", c.saver);
    clSaverSettings s;
    s.ReadValues();
    EXPECT_EQ(s.web, c.shown) << (c.game ? c.game : "-") << " " << (c.saver ? c.saver : "-");
  }
}

TEST(SaverSettings, SaveAndReadBackOverTheGamePath) {
  ClearAll();
  {
    clRegistryKey options;
    ASSERT_TRUE(options.Create(clSaverSettings::kOldOptionsKey));
    options.WriteString("path", "/old/game");
  }
  clSaverSettings s;
  s.ReadValues();
  EXPECT_EQ(s.path, "/old/game");  // the 1.0 key stands in for a missing 2.0 key
  {
    clRegistryKey options;
    ASSERT_TRUE(options.Create(clSaverSettings::kOptionsKey));
    options.WriteString("path", "/new/game");
  }
  s.ReadValues();
  EXPECT_EQ(s.path, "/new/game");

  s.background = 2;
  s.color = MakeColour(10, 20, 30);
  s.image = "images/sea.png";
  s.tileset = "tilesets/shapes.tiles";
  s.reset = true;
  s.minutes = 3;
  s.path = "/mine";
  ASSERT_TRUE(s.Save());
  clSaverSettings t;
  t.ReadValues();
  EXPECT_EQ(t.path, "/mine");  // the saver's own value wins over the game's
  EXPECT_EQ(t.background, 2u);
  EXPECT_EQ(t.color, MakeColour(10, 20, 30));
  EXPECT_EQ(t.image, "images/sea.png");
  EXPECT_EQ(t.tileset, "tilesets/shapes.tiles");
  EXPECT_TRUE(t.reset);
  EXPECT_EQ(t.minutes, 3u);
  EXPECT_EQ(t.Kind(), SaverBackground::kStretched);
  t.background = 9;
  EXPECT_EQ(t.Kind(), SaverBackground::kSolid);  // unknown kinds draw the colour
  ClearAll();
}

TEST(SaverSettings, DescriptionsLoseTheOldKindMark) {
  EXPECT_EQ(SaverDescription("Classic  [TSLN1]"), "Classic");
  EXPECT_EQ(SaverDescription("Classic"), "Classic");
  EXPECT_EQ(SaverDescription("  [TSLN1]"), "");
}

TEST_F(SaverFolder, ListSearchesHereTheGameFolderItsTileSetsAndTheOlderFolder) {
  CopyTo("tsln.tiles", root_ / "here" / "tsln.tiles");
  CopyTo("tsln.tiles", root_ / "game" / "copy.tiles");  // same description: listed once
  CopyTo("tilesets/shapes.tiles", root_ / "game" / "tilesets" / "shapes.tiles");
  CopyTo("tilesets/tessel.tiles", root_ / "old" / "tessel.tiles");
  std::ofstream(root_ / "game" / "broken.tiles") << "not a tile set";

  const auto list = BuildSaverTileSetList((root_ / "game").string(), (root_ / "old").string());
  std::vector<std::string> files;
  for (const auto& e : list) files.push_back(fs::path(e.file).filename().string());
  EXPECT_EQ(files, (std::vector<std::string>{"tsln.tiles", "shapes.tiles", "tessel.tiles"}));
  EXPECT_EQ(list[0].file, "tsln.tiles");  // bare in the current folder
  EXPECT_EQ(list[1].file, (root_ / "game" / "tilesets" / "shapes.tiles").string());
  for (const auto& e : list) {
    EXPECT_FALSE(e.description.empty());
    EXPECT_EQ(e.description.find("[TSLN1]"), std::string::npos);
  }
  // Descriptions differ between the shipped sets.
  EXPECT_NE(list[0].description, list[1].description);
  EXPECT_NE(list[1].description, list[2].description);
}

TEST_F(SaverFolder, AsteriskAndEmptyFoldersAreSkipped) {
  CopyTo("tilesets/shapes.tiles", root_ / "game" / "shapes.tiles");
  kest::SetFolder(root_.string());  // "game/shapes.tiles" would be found relative to here
  EXPECT_TRUE(BuildSaverTileSetList("*game", "").empty());
  EXPECT_TRUE(BuildSaverTileSetList("", "*game").empty());
  EXPECT_EQ(BuildSaverTileSetList("game", "").size(), 1u);
}

TEST_F(SaverFolder, DescriptionOfUnlistedFileIsTheLastEntrys) {
  clSaverSettings s;
  s.tileSets = {{"a.tiles", "A"}, {"b.tiles", "B"}};
  EXPECT_EQ(s.DescriptionOf("A.TILES"), "A");
  EXPECT_EQ(s.DescriptionOf("none.tiles"), "B");
  s.tileSets.clear();
  EXPECT_EQ(s.DescriptionOf("a.tiles"), "");
}

TEST_F(SaverFolder, LoadEntersTheDataFolderWithoutAGamePath) {
  clSaverSettings s;
  s.Load();
  EXPECT_EQ(fs::canonical(kest::CurrentFolder()), fs::canonical(kest::DataFolder()));
  ASSERT_GE(s.tileSets.size(), 3u);  // tsln.tiles and the sets in tilesets/
  EXPECT_EQ(s.tileSets[0].file, "tsln.tiles");
  {
    clRegistryKey options;
    ASSERT_TRUE(options.Create(clSaverSettings::kOptionsKey));
    options.WriteString("path", (root_ / "here").string());
  }
  CopyTo("tilesets/shapes.tiles", root_ / "here" / "tilesets" / "shapes.tiles");
  s.Load();
  EXPECT_EQ(fs::canonical(kest::CurrentFolder()), fs::canonical(root_ / "here"));
  ASSERT_EQ(s.tileSets.size(), 1u);
  EXPECT_EQ(fs::path(s.tileSets[0].file).filename(), "shapes.tiles");
}

}  // namespace
