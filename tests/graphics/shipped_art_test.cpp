// The tile sets, symbols and pictures that the build generates.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "graphics/tileset.h"
#include "kestlib/file.h"
#include "test_support.h"

namespace {

std::string Data(const std::string& name) { return (testing_support::DataFolder() / name).string(); }

// Goes row by row because a glyph can be a view into a wider bitmap, whose rows do not follow each
// other directly. Images of different sizes count as different.
bool SameImage(const clImage& a, const clImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width()) * 4) != 0) return false;
  return true;
}

// Every face of the set at every size loads with its turned tile, and the
// faces that must be told apart differ.
void CheckSet(const std::string& path, const std::vector<int>& distinct) {
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(path)) << path;
  ASSERT_GE(info.SizeCount(), 7);
  // A set, so the seven named sizes may stand in any order and among others.
  std::set<std::pair<int, int>> sizes;
  for (const clTileSize& s : info.sizes) {
    sizes.insert({s.width, s.height});
    EXPECT_GT(s.depthX, 0);
  }
  for (auto named : {std::pair{72, 96}, {54, 72}, {45, 60}, {36, 48}, {27, 36}, {90, 120}, {108, 144}})
    EXPECT_TRUE(sizes.count(named)) << named.first << "x" << named.second;
  clTileSet set;
  for (int k = 0; k < info.SizeCount(); ++k) {
    ASSERT_TRUE(set.Load(path, k)) << path << " size " << k << ": " << (set.Error() ? set.Error() : "");
    EXPECT_EQ(set.TileCount(), 42);
    ASSERT_NE(set.RotatedTile(41), nullptr);
    // Compares each pair once; 42 faces make 42 * 41 / 2 = 861 pairs per size.
    for (size_t i = 0; i < distinct.size(); ++i)
      for (size_t j = i + 1; j < distinct.size(); ++j)
        EXPECT_FALSE(SameImage(*set.Tile(distinct[i]), *set.Tile(distinct[j])))
            << "faces " << distinct[i] << " and " << distinct[j] << " at " << set.Width();
  }
}

// Both ends are included: Range(0, 41) gives 42 faces, and from above to gives none.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int f = from; f <= to; ++f) v.push_back(f);
  return v;
}

TEST(ShippedArtTest, ClassicAndReadableSetsHaveEveryFaceAtEverySize) {
  CheckSet(Data("tsln.tiles"), Range(0, 41));
  CheckSet(Data("tilesets/tessel.tiles"), Range(0, 41));
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(Data("tsln.tiles")));
  EXPECT_EQ(info.description, "Tessellan Classic");
  EXPECT_LE(info.type, 1);
}

TEST(ShippedArtTest, ShapesSetIsAbstractWithThePuzzleFacesDistinct) {
  // Faces 35 to 37 and 39 to 41 are left out, so within this set they may repeat a picture.
  std::vector<int> faces = Range(0, 34);
  faces.push_back(38);
  CheckSet(Data("tilesets/shapes.tiles"), faces);
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(Data("tilesets/shapes.tiles")));
  EXPECT_EQ(info.type, kTileSetAbstract);
}

TEST(ShippedArtTest, SymbolsMatchEveryTileSize) {
  clTileSetInfo tiles, symbols;
  ASSERT_TRUE(tiles.Read(Data("tsln.tiles")));
  ASSERT_TRUE(symbols.Read(Data("tsln.symbol")));
  clSymbols glyphs;
  for (const clTileSize& s : tiles.sizes) {
    // Falls back to another size when none matches, so the exact width and height are checked
    // after it.
    const int k = ChooseSymbolSize(symbols, s.width, s.height);
    EXPECT_EQ(symbols.symbolSizes[k].width, s.width);
    EXPECT_EQ(symbols.symbolSizes[k].height, s.height);
    ASSERT_TRUE(LoadSymbolsFor(glyphs, s.width, s.height, Data("tsln.symbol")));
    EXPECT_GE(glyphs.Count(), 20);
    // Glyph 16 is the empty one here; a listed glyph equal to it has nothing drawn.
    for (int g : {0, 1, 9, 10, 13, 14, 15, 17, 18, 19}) {
      ASSERT_NE(glyphs.Glyph(g), nullptr);
      EXPECT_FALSE(SameImage(*glyphs.Glyph(g), *glyphs.Glyph(16))) << "glyph " << g << " is blank";
    }
  }
}

TEST(ShippedArtTest, BlankSetAndSamplePictureMakeACustomSet) {
  // The list holds paths relative to the current folder, which the whole process shares, so it is
  // changed for this test and put back at the end.
  const std::string previous = kest::CurrentFolder();
  ASSERT_TRUE(kest::SetFolder(testing_support::DataFolder().string()));
  std::vector<clTileSetInfo> list;
  clTileSetInfo blank;
  ASSERT_TRUE(BuildTileSetList(list, blank, ""));
  EXPECT_GE(blank.SizeCount(), 7);
  // Points into list, which must stay unchanged while it is used. With several custom entries the
  // last one wins.
  const clTileSetInfo* custom = nullptr;
  for (const clTileSetInfo& e : list) {
    if (e.custom) custom = &e;
  }
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->description, "midnight.png [custom]");
  clTileSet set;
  for (int k = 0; k < custom->SizeCount(); ++k) {
    ASSERT_TRUE(set.LoadCustom(custom->path, k)) << k << " " << (set.Error() ? set.Error() : "");
    EXPECT_EQ(set.TileCount(), 42);
  }
  EXPECT_EQ(list[0].path, "tsln.tiles");
  kest::SetFolder(previous);
}

}  // namespace
