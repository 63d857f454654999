#include <gtest/gtest.h>

#include <png.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <tuple>
#include <sys/stat.h>

#include "graphics/packagewriter.h"
#include "graphics/tileset.h"
#include "kestlib/file.h"
#include "picture_writers.h"
#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

using pictures::Argb;

constexpr uint32_t kBody = Argb(255, 100, 100, 100);
constexpr uint32_t kBack = Argb(255, 0, 90, 0);
constexpr uint32_t kMarker = Argb(255, 1, 2, 3);

// A small size: W 6, H 8, sides 2, pictures 4 x 5 placed at (1, 1).
// Picture f is opaque red f, with a transparent pixel at (0, 0), a half
// transparent white one at (1, 0) and a marker at its bottom-right.
TileSetHeader SmallHeader(int faces) {
  TileSetHeader h;
  h.faceCount = faces;
  h.width = 6, h.height = 8, h.pictureWidth = 4, h.pictureHeight = 5, h.depthX = 2, h.depthY = 2;
  h.pictureX = 1, h.pictureY = 1;
  h.bodyX = 0, h.bodyY = 5, h.backX = 8, h.backY = 5, h.rotBodyX = 16, h.rotBodyY = 5, h.rotBackX = 26, h.rotBackY = 5;
  return h;
}

clImage SmallBitmap(int faces, clPoints& pairs) {
  clImage bitmap;
  bitmap.CreateImage(std::max(faces * 4, 36), 15);
  for (int f = 0; f < faces; ++f) {
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 4; ++x) bitmap.SetPixel(f * 4 + x, y, Argb(255, f, 0, 0));
    bitmap.SetPixel(f * 4, 0, 0);
    bitmap.SetPixel(f * 4 + 1, 0, Argb(128, 255, 255, 255));
    bitmap.SetPixel(f * 4 + 3, 4, kMarker);
    pairs.emplace_back(f * 4, 0);
  }
  bitmap.FillRect(MakeColour(100, 100, 100, 255), clRect::Sized(0, 5, 8, 10));
  bitmap.FillRect(MakeColour(0, 90, 0, 255), clRect::Sized(8, 5, 8, 10));
  bitmap.FillRect(MakeColour(100, 100, 100, 255), clRect::Sized(16, 5, 10, 8));
  bitmap.FillRect(MakeColour(0, 90, 0, 255), clRect::Sized(26, 5, 10, 8));
  return bitmap;
}

clBytes SmallTileChunk(int faces, TileSetHeader header = {}) {
  clPoints pairs;
  const clImage bitmap = SmallBitmap(faces, pairs);
  if (header.faceCount == 0) header = SmallHeader(faces);
  return TileChunk(header, pairs, EncodeBmp32(bitmap));
}

class TileSetTest : public ::testing::Test {
 protected:
  std::string Save(const std::string& name, const clPackageWriter& writer) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(writer.Save(path.string()));
    return path.string();
  }
  std::string SmallSet(const std::string& name, int faces = 42, const std::string& description = "Small") {
    clPackageWriter w;
    if (!description.empty()) w.AddText(kTagDescription, description);
    w.AddChunk(kTagTile, SmallTileChunk(faces));
    return Save(name, w);
  }
  fs::path dir_ = ScratchFolder("graphics-tileset");
};

// ---------------------------------------------------------------- info

TEST_F(TileSetTest, InfoReadsDescriptionTypeLevelAndSizes) {
  clPackageWriter w;
  w.AddChunk(kTagVersion, {2, 0, 80, 0});
  w.AddText(kTagDescription, "Jade");
  w.AddNumber(kTagType, 3);
  w.AddNumber(kTagLevel, 7);
  w.AddChunk(kTagTile, SmallTileChunk(42));
  TileSetHeader big = SmallHeader(42);
  big.width = 30, big.height = 40, big.depthX = 5, big.depthY = 4;
  w.AddChunk(kTagTile, SmallTileChunk(42, big));
  w.AddChunk(kTagSymbol, SymbolChunk({1, 12, 16}, {{0, 0}}, {}));
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(Save("jade.tiles", w)));
  EXPECT_EQ(info.description, "Jade");
  EXPECT_EQ(info.type, 3);
  EXPECT_EQ(info.level, 7);
  EXPECT_FALSE(info.custom);
  ASSERT_EQ(info.SizeCount(), 2);
  int32_t a = 0, b = 0;
  EXPECT_TRUE(info.SizeOf(1, a, b));
  EXPECT_EQ(a, 30);
  EXPECT_EQ(b, 40);
  EXPECT_TRUE(info.DepthOf(1, a, b));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(info.SizeOf(2, a, b));
  EXPECT_FALSE(info.DepthOf(-1, a, b));
  EXPECT_TRUE(info.SymbolSizeOf(0, a, b));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 16);
}

TEST_F(TileSetTest, InfoWithoutDescriptionUsesThePathAndMarksOldSets) {
  clTileSetInfo info;
  const std::string bare = SmallSet("bare.tiles", 42, "");
  ASSERT_TRUE(info.Read(bare));
  // Names keep at most 63 bytes.
  EXPECT_EQ(info.description, bare.substr(0, 63));
  EXPECT_EQ(info.type, 0);
  EXPECT_EQ(info.level, 0);

  // A first TILE bitmap of 24 bits is the old kind.
  clPackageWriter w;
  w.AddText(kTagDescription, "Old");
  clPoints pairs(42, {0, 0});
  w.AddChunk(kTagTile, TileChunk(SmallHeader(42), pairs, pictures::Bmp(1, 1, 24, {}, {{1, 2, 3}})));
  ASSERT_TRUE(info.Read(Save("old.tiles", w)));
  EXPECT_EQ(info.description, "Old  [TSLN1]");
}

TEST_F(TileSetTest, InfoFailuresClearTheEntry) {
  clTileSetInfo info;
  EXPECT_FALSE(info.Read((dir_ / "missing.tiles").string()));
  clPackageWriter shortType;
  shortType.AddChunk(kTagType, {1, 0});
  EXPECT_FALSE(info.Read(Save("short.tiles", shortType)));
  EXPECT_STREQ(info.error, "clTileSetInfo::ReadType");
  EXPECT_TRUE(info.path.empty());
  clPackageWriter shortTile;
  shortTile.AddChunk(kTagTile, {1, 0, 0, 0, 2, 0, 0, 0});
  EXPECT_FALSE(info.Read(Save("short2.tiles", shortTile)));
  EXPECT_STREQ(info.error, "clTileSetInfo::ReadTiles");
  EXPECT_TRUE(info.sizes.empty());
}

// ---------------------------------------------------------------- loading

TEST_F(TileSetTest, TilesAreBodiesWithTheirPicturesComposited) {
  clTileSet set;
  ASSERT_TRUE(set.Load(SmallSet("s.tiles"), 0));
  EXPECT_EQ(set.TileCount(), 42);
  EXPECT_EQ(set.Width(), 6);
  EXPECT_EQ(set.DepthY(), 2);
  const clImage* tile = set.Tile(5);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Width(), 8);
  EXPECT_EQ(tile->Height(), 10);
  EXPECT_EQ(tile->Pixel(0, 0), kBody);
  EXPECT_EQ(tile->Pixel(1, 1), kBody);                         // transparent picture pixel
  EXPECT_EQ(tile->Pixel(2, 1), Argb(255, 177, 177, 177));      // half white over grey
  EXPECT_EQ(tile->Pixel(3, 2), Argb(255, 5, 0, 0));            // opaque picture pixel
  EXPECT_EQ(tile->Pixel(4, 5), kMarker);
  EXPECT_EQ(tile->Pixel(7, 9), kBody);
  EXPECT_EQ(set.Back().Pixel(0, 0), kBack);
  EXPECT_EQ(set.RotatedFront().Width(), 10);
  EXPECT_EQ(set.RotatedBack().Pixel(9, 7), kBack);
  EXPECT_EQ(set.Tile(42), nullptr);
  EXPECT_EQ(set.Tile(-1), nullptr);
}

TEST_F(TileSetTest, RotatedTilesTurnThePictureCounterClockwise) {
  clTileSet set;
  ASSERT_TRUE(set.Load(SmallSet("s.tiles"), 0));
  const clImage* turned = set.RotatedTile(9);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->Width(), 10);
  EXPECT_EQ(turned->Height(), 8);
  // Placed at column pictureY = 1, row W - pictureX - w - 1 = 0. The picture's
  // top-left (transparent) lands at the bottom-left of the turned picture,
  // its bottom-right marker at the top-right.
  EXPECT_EQ(turned->Pixel(1, 3), kBody);
  EXPECT_EQ(turned->Pixel(5, 0), kMarker);
  EXPECT_EQ(turned->Pixel(1, 2), Argb(255, 177, 177, 177));
  EXPECT_EQ(turned->Pixel(3, 1), Argb(255, 9, 0, 0));
  EXPECT_EQ(turned->Pixel(1, 4), kBody);
}

TEST_F(TileSetTest, FaceCountsAndHeadersAreChecked) {
  clTileSet set;
  EXPECT_FALSE(set.Load(SmallSet("41.tiles", 41), 0));
  EXPECT_STREQ(set.Error(), "clTileSet::Load");
  EXPECT_FALSE(set.IsLoaded());
  ASSERT_TRUE(set.Load(SmallSet("43.tiles", 43), 0));
  EXPECT_EQ(set.TileCount(), 43);
  EXPECT_NE(set.Tile(42), nullptr);
  EXPECT_NE(set.RotatedTile(42), nullptr);

  struct Case {
    const char* name;
    void (*change)(TileSetHeader&);
    const char* error;
  };
  const Case cases[] = {
      {"wide picture", [](TileSetHeader& h) { h.pictureWidth = 7; }, "clTileSet::ReadHeader"},
      {"no height", [](TileSetHeader& h) { h.height = 0; }, "clTileSet::ReadHeader"},
      {"more faces than any set", [](TileSetHeader& h) { h.faceCount = 1000000; }, "clTileSet::ReadHeader"},
      {"negative depth", [](TileSetHeader& h) { h.depthX = -9; }, "clImage::CreateImage"},
      {"giant tiles", [](TileSetHeader& h) { h.width = h.height = 100000; }, "clImage::CreateImage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileSetHeader h = SmallHeader(42);
    c.change(h);
    clPackageWriter w;
    w.AddChunk(kTagTile, SmallTileChunk(42, h));
    EXPECT_FALSE(set.Load(Save("bad.tiles", w), 0));
    EXPECT_STREQ(set.Error(), c.error);
    EXPECT_EQ(set.TileCount(), 0);
  }
  // More pairs than the chunk holds.
  clPackageWriter cut;
  cut.AddChunk(kTagTile, TileChunk(SmallHeader(42), clPoints(10, {0, 0}), {}));
  EXPECT_FALSE(set.Load(Save("cut.tiles", cut), 0));
  EXPECT_STREQ(set.Error(), "clChunk::ReadNumber");
  // A bitmap that does not decode.
  clPackageWriter w;
  clPoints pairs(42, {0, 0});
  w.AddChunk(kTagTile, TileChunk(SmallHeader(42), pairs, {'B', 'M', 1, 2, 3}));
  EXPECT_FALSE(set.Load(Save("nobitmap.tiles", w), 0));
  EXPECT_STREQ(set.Error(), "clTileSet::ReadBitmap");
  EXPECT_FALSE(set.Load(SmallSet("one.tiles"), 1));
}

// Faces of one pixel cost a file little and the program a whole tile image
// each: a set with more faces than any set has is refused before anything
// is made for them.
TEST_F(TileSetTest, ThousandsOfTinyFacesAreRefused) {
  const int faces = 5000;
  TileSetHeader h;
  h.faceCount = faces;
  h.width = h.height = h.pictureWidth = h.pictureHeight = 1;
  clImage bitmap;
  bitmap.CreateImage(4, 4);
  clPackageWriter w;
  w.AddChunk(kTagTile, TileChunk(h, clPoints(faces, {0, 0}), EncodeBmp32(bitmap)));
  const std::string path = Save("tiny.tiles", w);
  clTileSet set;
  EXPECT_FALSE(set.Load(path, 0));
  EXPECT_STREQ(set.Error(), "clTileSet::ReadHeader");
  EXPECT_EQ(set.TileCount(), 0);
  // The listing still reads its size.
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(path));
  EXPECT_EQ(info.SizeCount(), 1);
}

// Every reader of set and picture files refuses what is no regular file,
// without waiting on a FIFO or reading a device without end.
TEST_F(TileSetTest, SpecialFilesAreRefusedWithoutWaiting) {
  std::vector<std::string> paths = testing_support::SpecialFiles(dir_ / "special");
  for (const char* name : {"set.tiles", "picture.png", "picture.jpg", "picture.bmp", "picture.iface"}) {
    const fs::path fifo = dir_ / "special" / name;
    mkfifo(fifo.c_str(), 0644);
    paths.push_back(fifo.string());
  }
  for (const std::string& path : paths) {
    EXPECT_TRUE(testing_support::FinishesWithin([&] {
      clTileSetInfo info, blank;
      clTileSet set;
      clSymbols symbols;
      clImage image;
      blank.sizes.push_back({10, 10, 2, 2});
      return !info.Read(path) && !set.Load(path, 0) && !set.LoadCustom(path, 0) && !symbols.Load(path, 0) &&
             !image.LoadFile(path) && !image.DecodeFile(path) && !info.FromPicture(path, blank);
    })) << path;
  }
}

TEST_F(TileSetTest, RepeatedLoadsOfTheSameSizeReadNothing) {
  clTileSet set;
  const std::string path = SmallSet("cached.tiles");
  ASSERT_TRUE(set.Load(path, 0));
  fs::remove(path);
  EXPECT_TRUE(set.Load(path, 0));
  EXPECT_EQ(set.LoadedPath(), path);
  // After a failure the set is not loaded and a repeat tries again.
  EXPECT_FALSE(set.Load(path, 1));
  EXPECT_FALSE(set.Load(path, 0));
  SmallSet("cached.tiles");
  EXPECT_TRUE(set.Load(path, 0));
}

// Faces are composited at their first use, from the bitmap read at the load:
// the file may be gone by then, and a reload of another size in between
// gives that size's faces.
TEST_F(TileSetTest, FacesAreMadeAtFirstUseFromTheLoadedBitmap) {
  clTileSet set;
  const std::string path = SmallSet("late.tiles", 43);
  ASSERT_TRUE(set.Load(path, 0));
  EXPECT_EQ(set.Front().Pixel(0, 0), kBody);
  fs::remove(path);
  const clImage* tile = set.Tile(42);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Pixel(1 + 3, 1 + 4), kMarker);
  ASSERT_NE(set.RotatedTile(42), nullptr);
  EXPECT_EQ(set.Tile(42), tile);  // made once
  EXPECT_EQ(set.Tile(43), nullptr);
  set.Free();
  EXPECT_EQ(set.Tile(0), nullptr);
}

// A window being laid out swings between two sizes: going back to the size
// held before reads nothing, three sizes or another set read again, and a
// failure lets both go.
TEST_F(TileSetTest, GoingBackToTheSizeHeldBeforeReadsNothing) {
  clPackageWriter w;
  w.AddChunk(kTagTile, SmallTileChunk(42));
  w.AddChunk(kTagTile, SmallTileChunk(43));
  w.AddChunk(kTagTile, SmallTileChunk(44));
  const std::string path = Save("two.tiles", w);
  const std::string other = SmallSet("other.tiles", 45);
  clTileSet set;
  ASSERT_TRUE(set.Load(path, 0));
  ASSERT_TRUE(set.Load(path, 1));
  fs::rename(path, path + ".away");
  for (int k : {0, 1, 0}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(set.Load(path, k));
    EXPECT_EQ(set.LoadedSize(), k);
    EXPECT_EQ(set.TileCount(), 42 + k);
    ASSERT_NE(set.Tile(41 + k), nullptr);
    EXPECT_EQ(set.Tile(41 + k)->Pixel(4, 5), kMarker);
  }
  EXPECT_FALSE(set.Load(path, 2));
  EXPECT_FALSE(set.Load(path, 0));
  EXPECT_FALSE(set.Load(path, 1));
  fs::rename(path + ".away", path);

  ASSERT_TRUE(set.Load(path, 0));
  ASSERT_TRUE(set.Load(path, 1));
  ASSERT_TRUE(set.Load(path, 2));
  ASSERT_TRUE(set.Load(other, 0));
  fs::rename(path, path + ".away");
  EXPECT_FALSE(set.Load(path, 2));  // another set came between
  fs::rename(path + ".away", path);
  ASSERT_TRUE(set.Load(path, 0));
  ASSERT_TRUE(set.Load(path, 1));
  set.Free();
  fs::remove(path);
  EXPECT_FALSE(set.Load(path, 0));
  EXPECT_FALSE(set.IsLoaded());
}

// ---------------------------------------------------------------- custom sets

class CustomSetTest : public TileSetTest {
 protected:
  // A 900 x 250 picture: cells of 100 x 50, cell (c, r) coloured (c, r, 9);
  // the blank cell (7, 4) is opaque white with a one-pixel black rim.
  std::string Picture() {
    const std::string path = (dir_ / "tilesets" / "pic.png").string();
    fs::create_directories(dir_ / "tilesets");
    pictures::WritePng(path, 900, 250, {PNG_COLOR_TYPE_RGBA, 8, false, {}, {}}, [](int x, int y) -> std::vector<uint16_t> {
      const int c = x / 100, r = y / 50, cx = x % 100, cy = y % 50;
      if (c == 7 && r == 4) {
        const bool rim = cx == 0 || cy == 0 || cx == 99 || cy == 49;
        return rim ? std::vector<uint16_t>{0, 0, 0, 255} : std::vector<uint16_t>{255, 255, 255, 255};
      }
      // Cells are transparent at their top-left pixel.
      const uint16_t alpha = (cx == 0 && cy == 0) ? 0 : 255;
      return {static_cast<uint16_t>(c), static_cast<uint16_t>(r), 9, alpha};
    });
    return path;
  }
  // A blank set with one size: W 20, H 30, sides 3, white body whose side
  // is half bright.
  std::string Blank() {
    clImage bitmap;
    bitmap.CreateImage(60, 40);
    bitmap.FillRect(MakeColour(128, 128, 128, 255), clRect::Sized(0, 0, 23, 33));
    bitmap.FillRect(MakeColour(255, 255, 255, 255), clRect::Sized(0, 0, 20, 30));
    TileSetHeader h;
    h.faceCount = 1, h.width = 20, h.height = 30, h.pictureWidth = 1, h.pictureHeight = 1, h.depthX = h.depthY = 3;
    clPackageWriter w;
    w.AddChunk(kTagTile, TileChunk(h, {{59, 39}}, EncodeBmp32(bitmap)));
    return Save("tilesets/tileset.blank", w);
  }
};

TEST_F(CustomSetTest, PicturesBecomeEntriesWithTheBlankSizes) {
  clTileSetInfo blank, info;
  const std::string picture = Picture();
  EXPECT_FALSE(info.FromPicture(picture, blank));  // no blank set, no entry
  ASSERT_TRUE(blank.Read(Blank()));
  ASSERT_TRUE(info.FromPicture(picture, blank));
  EXPECT_EQ(info.description, "pic.png [custom]");
  EXPECT_EQ(info.type, 2);
  EXPECT_TRUE(info.custom);
  EXPECT_EQ(info.path, picture);
  ASSERT_EQ(info.SizeCount(), 2);
  EXPECT_EQ(info.sizes[0].width, 100);
  EXPECT_EQ(info.sizes[0].height, 50);
  EXPECT_EQ(info.sizes[0].depthX, 8);
  EXPECT_EQ(info.sizes[1].width, 20);
  EXPECT_EQ(info.SymbolSizeCount(), 0);
  EXPECT_FALSE(info.FromPicture((dir_ / "none.png").string(), blank));
}

TEST_F(CustomSetTest, PictureSizeExtrudesTheBlankCell) {
  clTileSet set;
  ASSERT_TRUE(set.LoadCustom(Picture(), 0, Blank()));
  EXPECT_TRUE(set.IsCustom());
  EXPECT_EQ(set.TileCount(), 42);
  EXPECT_EQ(set.Width(), 100);
  EXPECT_EQ(set.DepthX(), 8);
  const clImage* tile = set.Tile(0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Width(), 108);
  EXPECT_EQ(tile->Height(), 58);
  EXPECT_EQ(set.RotatedTile(0), nullptr);
  // The cell covers the top face; its transparent corner shows the blank.
  EXPECT_EQ(tile->Pixel(5, 5), Argb(255, 0, 0, 9));
  EXPECT_EQ(tile->Pixel(0, 0), Argb(255, 0, 0, 0));
  // The sides show the rim of the extruded blank cell; outside is empty.
  EXPECT_EQ(tile->Pixel(104, 30), Argb(255, 0, 0, 0));
  EXPECT_EQ(tile->Pixel(104, 2), 0u);
  // Faces by the picture grid: dragons 27-29 in row 4 at columns 5, 4, 6;
  // winds 30-33 in row 3 at 4, 6, 5, 7; seasons in row 3, flowers in row 4.
  const std::pair<int, uint32_t> faces[] = {{8, Argb(255, 8, 0, 9)},  {17, Argb(255, 8, 1, 9)},
                                            {27, Argb(255, 5, 4, 9)}, {28, Argb(255, 4, 4, 9)},
                                            {31, Argb(255, 6, 3, 9)}, {33, Argb(255, 7, 3, 9)},
                                            {34, Argb(255, 0, 4, 9)}, {41, Argb(255, 3, 3, 9)}};
  for (const auto& [face, colour] : faces) EXPECT_EQ(set.Tile(face)->Pixel(50, 25), colour) << face;
  EXPECT_EQ(set.RotatedFront().Width(), 58);
  EXPECT_EQ(set.Back().Pixel(50, 25), Argb(255, 255, 255, 255));
}

TEST_F(CustomSetTest, BlankSizesScaleTheCellsAndShadeThemWithTheBody) {
  clTileSet set;
  const std::string picture = Picture();
  const std::string blank = Blank();
  ASSERT_TRUE(set.LoadCustom(picture, 1, blank));
  EXPECT_EQ(set.Width(), 20);
  EXPECT_EQ(set.Height(), 30);
  EXPECT_EQ(set.DepthX(), 3);
  const clImage* tile = set.Tile(10);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->Width(), 23);
  EXPECT_EQ(tile->Pixel(10, 15), Argb(255, 1, 1, 9));
  // The side is the extruded blank, darkened by the body's half-bright side.
  EXPECT_EQ(tile->Pixel(21, 15) >> 24, 255u);
  EXPECT_LT(tile->Pixel(21, 15) & 0xFF, 140u);
  EXPECT_GT(tile->Pixel(21, 15) & 0xFF, 60u);
  EXPECT_EQ(set.RotatedTile(10), nullptr);
  // The same picture and size is not loaded again; a missing blank fails.
  fs::remove(picture);
  EXPECT_TRUE(set.LoadCustom(picture, 1, blank));
  Picture();
  EXPECT_FALSE(set.LoadCustom(picture, 2, blank));
  EXPECT_STREQ(set.Error(), "clTileSet::ReadBlankHeader");
}

// ---------------------------------------------------------------- symbols

TEST(SymbolSizeTest, ChoosesExactThenLargestFittingThenSmallest) {
  auto info = [](std::vector<clSymbolSize> sizes) {
    clTileSetInfo i;
    i.symbolSizes = std::move(sizes);
    return i;
  };
  const clTileSetInfo three = info({{18, 24}, {36, 48}, {54, 72}});
  EXPECT_EQ(ChooseSymbolSize(three, 45, 60), 1);
  EXPECT_EQ(ChooseSymbolSize(three, 27, 36), 0);
  EXPECT_EQ(ChooseSymbolSize(three, 54, 72), 2);
  EXPECT_EQ(ChooseSymbolSize(three, 100, 100), 2);
  EXPECT_EQ(ChooseSymbolSize(info({{36, 48}, {54, 72}}), 27, 36), 0);
  EXPECT_EQ(ChooseSymbolSize(info({{54, 72}, {36, 48}}), 27, 36), 1);
  EXPECT_EQ(ChooseSymbolSize(info({{54, 72}}), 27, 36), 0);
  EXPECT_EQ(ChooseSymbolSize(info({}), 27, 36), 0);
}

TEST_F(TileSetTest, SymbolsAreViewsIntoOneBitmap) {
  clImage bitmap;
  bitmap.CreateImage(8, 4);
  bitmap.SetPixel(5, 1, kMarker);
  clPackageWriter w;
  w.AddChunk(kTagSymbol, SymbolChunk({1, 2, 2}, {{0, 0}}, EncodeBmp32(bitmap)));
  w.AddChunk(kTagSymbol, SymbolChunk({2, 4, 4}, {{0, 0}, {4, 0}}, EncodeBmp32(bitmap)));
  const std::string path = Save("s.symbol", w);
  clSymbols symbols;
  ASSERT_TRUE(LoadSymbolsFor(symbols, 6, 8, path));
  EXPECT_EQ(symbols.LoadedSize(), 1);
  EXPECT_EQ(symbols.Count(), 2);
  ASSERT_NE(symbols.Glyph(1), nullptr);
  EXPECT_FALSE(symbols.Glyph(1)->OwnsBlock());
  EXPECT_EQ(symbols.Glyph(1)->Pixel(1, 1), kMarker);
  EXPECT_EQ(symbols.Glyph(2), nullptr);

  clPackageWriter bad;
  bad.AddChunk(kTagSymbol, SymbolChunk({0, 2, 2}, {}, EncodeBmp32(bitmap)));
  bad.AddChunk(kTagSymbol, SymbolChunk({1, 2, 2}, {{7, 3}}, EncodeBmp32(bitmap)));
  bad.AddChunk(kTagSymbol, SymbolChunk({3, 2, 2}, {{0, 0}}, {}));
  const std::string badPath = Save("bad.symbol", bad);
  EXPECT_FALSE(symbols.Load(badPath, 0));
  EXPECT_STREQ(symbols.Error(), "clSymbols::ReadHeader");
  EXPECT_EQ(symbols.Count(), 0);
  EXPECT_FALSE(symbols.Load(badPath, 1));
  EXPECT_STREQ(symbols.Error(), "clSymbols::CreateSymbols");
  EXPECT_FALSE(symbols.Load(badPath, 2));
  EXPECT_STREQ(symbols.Error(), "clChunk::ReadNumber");
}

// The listing reads only a picture's header. Every kind of picture the
// decoder takes must give the cells the decoded picture has; a picture
// whose header does not read is not listed, and one damaged past its
// header is listed but refused, with a reason, when it is loaded.
TEST_F(CustomSetTest, HeaderSizesMatchTheDecodedPictures) {
  clTileSetInfo blank;
  ASSERT_TRUE(blank.Read(Blank()));
  const auto grey = [](int x, int y) -> std::vector<uint16_t> { return {static_cast<uint16_t>((x + y) % 256)}; };
  const auto colour = [](int x, int y) { return static_cast<uint32_t>(x * 3 + y); };
  std::vector<uint8_t> row24(193 * 3, 7), row8(91, 1);
  std::vector<uint8_t> topDown = pictures::Bmp(91, 47, 8, std::vector<uint8_t>(1024, 0), std::vector<std::vector<uint8_t>>(47, row8));
  // Rows stored top-down (a negative height) are not decoded.
  const int32_t negative = -47;
  std::memcpy(topDown.data() + 22, &negative, 4);
  std::vector<uint8_t> shortRows = pictures::Bmp(91, 47, 8, std::vector<uint8_t>(1024, 0), std::vector<std::vector<uint8_t>>(47, row8));
  shortRows.resize(shortRows.size() - 10);

  struct Case {
    const char* name;
    std::function<bool(const std::string&)> write;
  };
  const Case cases[] = {
      {"rgba.png", [&](const std::string& p) { return pictures::WritePng(p, 901, 251, {PNG_COLOR_TYPE_RGBA, 8, false, {}, {}}, [](int, int) { return std::vector<uint16_t>{1, 2, 3, 255}; }); }},
      {"grey16-interlaced.png", [&](const std::string& p) { return pictures::WritePng(p, 95, 14, {PNG_COLOR_TYPE_GRAY, 16, true, {}, {}}, grey); }},
      {"plain.jpg", [&](const std::string& p) { return pictures::WriteJpeg(p, 452, 133, false, false, colour); }},
      {"progressive.JPEG", [&](const std::string& p) { return pictures::WriteJpeg(p, 181, 61, true, true, colour); }},
      {"palette.bmp", [&](const std::string& p) { testing_support::WriteBytes(p, pictures::Bmp(91, 47, 8, std::vector<uint8_t>(1024, 0), std::vector<std::vector<uint8_t>>(47, row8))); return true; }},
      {"bottom-up.bmp", [&](const std::string& p) { testing_support::WriteBytes(p, pictures::Bmp(193, 66, 24, {}, std::vector<std::vector<uint8_t>>(66, row24))); return true; }},
      // A bitmap named as a PNG is still decoded, as a bitmap.
      {"bitmap-named.png", [&](const std::string& p) { testing_support::WriteBytes(p, pictures::Bmp(193, 66, 24, {}, std::vector<std::vector<uint8_t>>(66, row24))); return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / "tilesets" / c.name).string();
    ASSERT_TRUE(c.write(path));
    clImage decoded;
    ASSERT_TRUE(decoded.DecodeFile(path));
    clTileSetInfo info;
    ASSERT_TRUE(info.FromPicture(path, blank));
    EXPECT_EQ(info.sizes[0].width, decoded.Width() / 9);
    EXPECT_EQ(info.sizes[0].height, decoded.Height() / 5);
    EXPECT_EQ(info.SizeCount(), 2);
  }

  const std::string cut = (dir_ / "tilesets" / "cut.png").string();
  ASSERT_TRUE(pictures::WritePng(cut, 900, 250, {PNG_COLOR_TYPE_RGB, 8, false, {}, {}}, [](int x, int) { return std::vector<uint16_t>{static_cast<uint16_t>(x % 256), 0, 0}; }));
  fs::resize_file(cut, 60);
  clTileSetInfo info;
  ASSERT_TRUE(info.FromPicture(cut, blank));
  clTileSet set;
  EXPECT_FALSE(set.LoadCustom(cut, 0, (dir_ / "tilesets" / "tileset.blank").string()));
  EXPECT_NE(set.Error(), nullptr);

  const std::pair<const char*, std::vector<uint8_t>> unread[] = {
      {"empty.png", {'B', 'M', 0, 0}}, {"text.jpg", {'B', 'M', 0, 0}}, {"top-down.bmp", topDown}, {"short-rows.bmp", shortRows}};
  for (const auto& [name, bytes] : unread) {
    SCOPED_TRACE(name);
    const std::string path = (dir_ / "tilesets" / name).string();
    testing_support::WriteBytes(path, bytes);
    clImage decoded;
    EXPECT_FALSE(decoded.DecodeFile(path));
    EXPECT_FALSE(info.FromPicture(path, blank));
  }
  // A JPEG that names a PNG is not decoded by either, so it is not listed.
  const std::string misnamed = (dir_ / "tilesets" / "misnamed.jpg").string();
  fs::copy_file(dir_ / "tilesets" / "rgba.png", misnamed);
  EXPECT_FALSE(info.FromPicture(misnamed, blank));
}

// The symbols file is opened once for its sizes and the chosen glyphs; a
// later tile size that picks the same glyph size reads nothing at all.
TEST_F(TileSetTest, SymbolsForATileSizeReadTheFileOnce) {
  clImage bitmap;
  bitmap.CreateImage(8, 4);
  bitmap.SetPixel(1, 1, kMarker);
  clPackageWriter w;
  w.AddChunk(kTagSymbol, SymbolChunk({1, 2, 2}, {{0, 0}}, EncodeBmp32(bitmap)));
  w.AddChunk(kTagSymbol, SymbolChunk({1, 4, 4}, {{0, 0}}, EncodeBmp32(bitmap)));
  const std::string path = Save("once.symbol", w);
  clSymbols symbols;
  ASSERT_TRUE(LoadSymbolsFor(symbols, 6, 8, path));
  EXPECT_EQ(symbols.LoadedSize(), 1);
  fs::rename(path, path + ".gone");
  EXPECT_TRUE(LoadSymbolsFor(symbols, 7, 9, path));
  EXPECT_EQ(symbols.LoadedSize(), 1);
  EXPECT_EQ(symbols.Glyph(0)->Pixel(1, 1), kMarker);
  // Another glyph size is read from the file, which is gone: told.
  EXPECT_FALSE(LoadSymbolsFor(symbols, 3, 3, path));
  EXPECT_STREQ(symbols.Error(), "clChunk::Find");
  EXPECT_EQ(symbols.Count(), 0);
  fs::rename(path + ".gone", path);
  EXPECT_TRUE(LoadSymbolsFor(symbols, 3, 3, path));
  EXPECT_EQ(symbols.LoadedSize(), 0);
  // Going back and forth between two sizes reads nothing.
  ASSERT_TRUE(LoadSymbolsFor(symbols, 6, 8, path));
  fs::rename(path, path + ".gone");
  for (const auto& [w, h, k] : {std::tuple{3, 3, 0}, std::tuple{6, 8, 1}, std::tuple{3, 3, 0}}) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(LoadSymbolsFor(symbols, w, h, path));
    EXPECT_EQ(symbols.LoadedSize(), k);
    EXPECT_EQ(symbols.GlyphWidth(), k == 0 ? 2 : 4);
    EXPECT_EQ(symbols.Glyph(0)->Pixel(1, 1), kMarker);
  }
  fs::rename(path + ".gone", path);
  // A file that is not a package loads nothing and says so.
  std::ofstream(dir_ / "bad.symbol") << "not a package";
  EXPECT_FALSE(LoadSymbolsFor(symbols, 6, 8, (dir_ / "bad.symbol").string()));
  EXPECT_STREQ(symbols.Error(), "clChunk::Find");
}

// ---------------------------------------------------------------- listing

class ListingTest : public CustomSetTest {
 protected:
  void SetUp() override {
    previous_ = kest::CurrentFolder();
    ASSERT_TRUE(kest::SetFolder(dir_.string()));
  }
  void TearDown() override { kest::SetFolder(previous_); }
  std::string previous_;
};

TEST_F(ListingTest, ListsHereThenTilesetsThenOlderFolderThenPictures) {
  SmallSet("b.tiles", 42, "Bravo");
  SmallSet("a.tiles", 42, "");
  SmallSet("tilesets/a.tiles", 42, "Alpha");
  SmallSet("tilesets/broken.tiles", 42, "Broken");
  std::ofstream(dir_ / "tilesets" / "broken.tiles") << "not a package";
  SmallSet("older/one.tiles", 42, "Bravo");
  SmallSet("older/two.tiles", 42, "Charlie");
  Picture();
  fs::copy_file(dir_ / "tilesets" / "pic.png", dir_ / "tilesets" / "pic.jpg");  // does not decode as JPEG
  WriteBytes(dir_ / "tilesets" / "pic.bmp", pictures::Bmp(18, 10, 24, {}, std::vector<std::vector<uint8_t>>(10, std::vector<uint8_t>(54, 7))));

  std::vector<clTileSetInfo> list;
  clTileSetInfo blank;
  ASSERT_TRUE(BuildTileSetList(list, blank, (dir_ / "older").string()));
  std::vector<std::string> paths;
  for (const auto& e : list) paths.push_back(e.path);
  const std::string older = (dir_ / "older" / "two.tiles").string();
  EXPECT_EQ(paths, (std::vector<std::string>{"a.tiles", "b.tiles", "tilesets/a.tiles", older}));
  EXPECT_EQ(list[0].description, "a.tiles");

  // With the blank set the pictures follow: ".jpg" first, then ".bmp", ".png".
  Blank();
  ASSERT_TRUE(BuildTileSetList(list, blank, "*" + (dir_ / "older").string()));
  paths.clear();
  for (const auto& e : list) paths.push_back(e.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"a.tiles", "b.tiles", "tilesets/a.tiles", "tilesets/pic.bmp",
                                             "tilesets/pic.png"}));
  EXPECT_EQ(blank.SizeCount(), 1);
  EXPECT_EQ(list[3].description, "pic.bmp [custom]");
}

// A set of many sizes lists every one of them in file order (the listing
// walks the file once; bench_graphics measures it).
TEST_F(ListingTest, EverySizeOfASetWithManyChunksIsListed) {
  clPackageWriter w;
  w.AddText(kTagDescription, "Many");
  for (int k = 0; k < 3000; ++k) {
    clBytes tile;
    for (int32_t v : {42, 10 + k, 20 + k, 1, 1, k % 7, k % 5}) AppendInt32(tile, v);
    w.AddChunk(kTagTile, tile);
    if (k % 2 == 0) w.AddNumber(MakeTag("JUNK"), k);
    if (k % 3 == 0) {
      clBytes glyphs;
      for (int32_t v : {1, 5 + k, 6 + k}) AppendInt32(glyphs, v);
      w.AddChunk(kTagSymbol, glyphs);
    }
  }
  clTileSetInfo info;
  ASSERT_TRUE(info.Read(Save("many.tiles", w)));
  ASSERT_EQ(info.SizeCount(), 3000);
  ASSERT_EQ(info.SymbolSizeCount(), 1000);
  for (int k = 0; k < 3000; ++k) {
    int32_t width = 0, height = 0, dx = 0, dy = 0;
    ASSERT_TRUE(info.SizeOf(k, width, height));
    ASSERT_TRUE(info.DepthOf(k, dx, dy));
    EXPECT_EQ(width, 10 + k);
    EXPECT_EQ(height, 20 + k);
    EXPECT_EQ(dx, k % 7);
    EXPECT_EQ(dy, k % 5);
  }
  int32_t gw = 0, gh = 0;
  ASSERT_TRUE(info.SymbolSizeOf(999, gw, gh));
  EXPECT_EQ(gw, 5 + 2997);
  EXPECT_EQ(gh, 6 + 2997);
}

TEST_F(ListingTest, WithoutTileSetsTheListStaysAsItWas) {
  std::vector<clTileSetInfo> list(1);
  list[0].description = "kept";
  clTileSetInfo blank;
  Picture();
  Blank();
  EXPECT_FALSE(BuildTileSetList(list, blank, ""));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].description, "kept");
}

}  // namespace
