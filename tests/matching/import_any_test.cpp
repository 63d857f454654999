// The one entry point of every import: which reader takes a file, what the
// player is told when none does, the warnings, and that what comes out
// plays in the matching game.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "import_support.h"
#include "matching/deal.h"
#include "matching/layout.h"
#include "matching/layoutfile.h"
#include "matching/layoutimport.h"
#include "kestlib/text.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// The pyramid as a Kyodai grid and as a NumTiles pattern.
std::string KyodaiText(const std::vector<Position>& places) {
  // The grid has 5 levels of 20 rows with 34 cells, all in half-tile units, and a place marks a
  // single cell. Positions must stay inside it, as nothing checks the index.
  std::string grid(5 * 20 * 34, '0');
  for (const auto& [x, y, z] : places) {
    // Level first, then row, then column: a place at x 1, y 2, level 1 goes to (1 * 20 + 4) * 34 +
    // 2 = 818.
    grid[static_cast<std::size_t>((static_cast<int>(z) * 20 + static_cast<int>(y * 2)) * 34 +
                                  static_cast<int>(x * 2))] = '1';
  }
  // The tests expect the plain name \"Little Pyramid\" back, so the reader has to cut off the part
  // from \" by \" on.
  return "Kyodai 3.0\r\nLittle Pyramid by Hand\r\n" + grid + "\r\n";
}

std::string NumTilesText(const std::vector<Position>& places) {
  // Lines end in a lone carriage return, so a reader that splits only at line feeds would see a
  // single line, and that line starts as a comment.
  std::string text = "; the little pyramid\rNumTiles=" + std::to_string(places.size()) + "\r";
  for (std::size_t i = 0; i < places.size(); ++i) {
    const auto& [x, y, z] = places[i];
    // One byte each for x, y and level, with x and y in half tiles: x 1.5, y 2, level 1 becomes
    // 030401 in hexadecimal.
    const unsigned v =
        (static_cast<unsigned>(x * 2) << 16) | (static_cast<unsigned>(y * 2) << 8) | static_cast<unsigned>(z);
    char line[32];
    // The key is hexadecimal too, so the eleventh place is 0A. Such a line takes 10 characters,
    // well within the buffer.
    std::snprintf(line, sizeof line, "%02zX=%06X\r", i, v);
    text += line;
  }
  return text;
}

// Returns the path so that a file can be created right inside a table of cases. An existing name
// is written again, which one test uses to change a layout between two imports.
std::filesystem::path Write(const std::filesystem::path& folder, const std::string& name, const std::string& text) {
  const std::filesystem::path path = folder / name;
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  return path;
}

// A pattern file is named by its path, cut to what a layout name holds.
std::string PatternName(const std::filesystem::path& path) {
  // The path of a scratch folder can be longer than a layout name may be, so the expected name
  // needs the same cut as the imported one.
  return kest::Truncate(path.string(), layoutfile::kNameCapacity);
}

std::vector<clPlacePosition> Positions(const std::vector<Position>& places) {
  std::vector<clPlacePosition> out;
  for (const auto& [x, y, z] : places) out.push_back({x, y, z});
  return out;
}

TEST(ImportAny, EachFormatFindsItsReaderWhateverTheExtension) {
  const auto folder = ScratchFolder("import_any");
  // The same bytes are saved under two extensions, so the reader must go by the content. The name
  // inside the file wins over the file name.
  std::vector<uint8_t> binary = layoutfile::Serialize(placelist::MakeLayout(Positions(Pyramid()), "Saved Pyramid", 0));
  WriteBytes(folder / "saved.layout", binary);
  WriteBytes(folder / "saved.dat", binary);
  struct Case {
    std::filesystem::path path;
    std::string map;
    std::string name;
  };
  // Several texts carry the extension of another format on purpose. A name stored in the text is
  // used where there is one; the KMahjongg text has none and takes the file name without its
  // extension.
  const std::vector<Case> cases = {
      {ImportFixture("pyramid.layout"), "", "pyramid"},
      {ImportFixture("pyramid.map"), "", "Little Pyramid"},
      {Write(folder, "kde.txt", ReadText(ImportFixture("pyramid.layout"))), "", "kde"},
      {Write(folder, "gnome.layout", ReadText(ImportFixture("pyramid.map"))), "", "Little Pyramid"},
      {Write(folder, "pyramid.lay", KyodaiText(Pyramid())), "", "Little Pyramid"},
      {Write(folder, "kyodai.pat", KyodaiText(Pyramid())), "", "Little Pyramid"},
      {Write(folder, "pyramid.pat", NumTilesText(Pyramid())), "", PatternName(folder / "pyramid.pat")},
      {Write(folder, "numtiles.lay", NumTilesText(Pyramid())), "", PatternName(folder / "numtiles.lay")},
      {folder / "saved.layout", "", "Saved Pyramid"},
      {folder / "saved.dat", "", "Saved Pyramid"},
      {ImportFixture("pyramid.layout"), "Cross", "pyramid"},  // a map name means nothing to other formats
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    std::string error;
    ASSERT_TRUE(layoutimport::ImportAny(c.path.string(), out, c.map, error)) << c.path << ": " << error;
    EXPECT_EQ(out.name, c.name) << c.path;
    // One expected list serves every format, so differences in units or in the order of places
    // between the readers would show here.
    EXPECT_EQ(Sorted(out.places), Pyramid()) << c.path;
    EXPECT_TRUE(out.warnings.empty()) << c.path << ": " << (out.warnings.empty() ? "" : out.warnings[0]);
  }
}

TEST(ImportAny, TellsThePlayerWhyAFileIsRefused) {
  const auto folder = ScratchFolder("import_any_errors");
  std::string kyodai = KyodaiText(Pyramid());
  // The two heading lines contain no digit 1, so the first one found is a marked cell of the grid.
  // Changing it damages the grid and leaves the heading recognisable, so the Kyodai reader must
  // report the error itself.
  kyodai[kyodai.find('1')] = '7';
  // One byte over the limit is the smallest size that must be refused.
  WriteBytes(folder / "huge.txt",
             std::vector<uint8_t>(static_cast<std::size_t>(layoutimport::kMaxImportBytes) + 1, 'x'));
  struct Case {
    std::filesystem::path path;
    std::string map;
    const char* error;
  };
  const std::vector<Case> cases = {
      {folder / "missing.lay", "", "cannot be opened"},
      {folder, "", "cannot be opened"},
      {folder / "huge.txt", "", "too large"},
      {Write(folder, "notes.txt", "Shopping: rice, tea\n"), "", "not a layout that can be imported"},
      {Write(folder, "empty.layout", ""), "", "not a layout that can be imported"},
      {Write(folder, "broken.lay", kyodai), "", "Kyodai layout"},
      {Write(folder, "broken.layout", "kmahjongg-layout-v1.0\n..12\n..4\n"), "", "Line 2, column 3"},
      {Write(folder, "broken.map", "<mahjongg><map name=\"A\"><tile x=\"0\"/></map></mahjongg>"), "",
       "needs the attribute \"y\""},
      {ImportFixture("pyramid.map"), "Square", "no map named \"Square\""},
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    // Unlike the GNOME reader alone, which leaves the result as it was, ImportAny empties it on
    // failure. The old name and three places are there to be cleared.
    out.name = "stale";
    out.places.resize(3);
    std::string error;
    EXPECT_FALSE(layoutimport::ImportAny(c.path.string(), out, c.map, error)) << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    EXPECT_TRUE(out.name.empty() && out.places.empty()) << c.path << ": nothing of an earlier import stays";
  }
}

TEST(ImportAny, SpecialFilesAreRefusedWithoutWaiting) {
  for (const std::string& path : SpecialFiles(ScratchFolder("import_any_special"))) {
    // Opening a special file such as a pipe can block until another process joins in. Both entry
    // points run under the time limit: the import must fail with a message and the name list must
    // come back empty.
    EXPECT_TRUE(FinishesWithin([&] {
      clImportedLayout out;
      std::string error;
      return !layoutimport::ImportAny(path, out, "", error) && !error.empty() && layoutimport::MapNames(path).empty();
    })) << path;
  }
}

TEST(ImportAny, MapNamesListsTheMapsOfAMapFileOnly) {
  EXPECT_EQ(layoutimport::MapNames(ImportFixture("pyramid.map").string()),
            (std::vector<std::string>{"Little Pyramid", "Cross"}));
  // MapNames has no way to report an error, so a file of another format and a missing file both
  // give an empty list.
  EXPECT_TRUE(layoutimport::MapNames(ImportFixture("pyramid.layout").string()).empty());
  EXPECT_TRUE(layoutimport::MapNames(ImportFixture("missing.map").string()).empty());
}

TEST(ImportWarnings, OddCountsFloatingAndDoubledPlaces) {
  struct Case {
    const char* what;
    std::vector<clPlacePosition> places;
    std::vector<const char*> warnings;
  };
  // A tile rests on another if it overlaps it exactly one level down: half a tile off is enough, a
  // full tile off is not, and two levels down does not count. For doubled places only the extra
  // ones are counted, so two on one spot give 1.
  const std::vector<Case> cases = {
      {"two side by side", {{0, 0, 0}, {1, 0, 0}}, {}},
      {"resting across two, half a tile off", {{0, 0, 0}, {1, 0, 0}, {0.5, 0.5, 1}, {5, 5, 0}}, {}},
      {"a tower", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {3, 0, 0}}, {}},
      {"an odd count", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {"3 places, an odd number"}},
      {"nothing under level 1", {{0, 0, 0}, {1, 0, 1}}, {"resting on nothing: 1 (the first at x 1, y 0, level 1)"}},
      {"nothing one level down, only two down", {{0, 0, 0}, {0, 0, 2}}, {"resting on nothing: 1"}},
      {"just off the edge of the one below", {{0, 0, 0}, {0, 1, 1}}, {"resting on nothing: 1"}},
      {"two places on one spot",
       {{2, 1, 0}, {2, 1, 0}, {4, 4, 0}, {5, 4, 0}},
       {"exactly on another place: 1 (the first at x 2, y 1, level 0)"}},
      {"all at once", {{0, 0, 0}, {0, 0, 0}, {7, 7, 3}}, {"odd number", "resting on nothing: 1", "exactly on another"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> warnings = layoutimport::Check(c.places);
    // The warnings come in a fixed order, odd count, then floating, then doubled, and are compared
    // by index. The sizes have to agree first, or the loop would read past the shorter list.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what << (warnings.empty() ? "" : ": " + warnings[0]);
    for (std::size_t k = 0; k < warnings.size(); ++k) {
      EXPECT_NE(warnings[k].find(c.warnings[k]), std::string::npos) << c.what << ": " << warnings[k];
    }
  }
}

TEST(ImportWarnings, ComeWithTheImportWhichStillSucceeds) {
  const auto folder = ScratchFolder("import_warnings");
  clImportedLayout out;
  std::string error;
  ASSERT_TRUE(layoutimport::ImportAny(ImportFixture("pyramid.map").string(), out, "Cross", error)) << error;
  EXPECT_EQ(out.places.size(), 11u);
  ASSERT_EQ(out.warnings.size(), 2u);
  EXPECT_NE(out.warnings[0].find("11 places"), std::string::npos) << out.warnings[0];
  EXPECT_NE(out.warnings[1].find("x 2, y 2, level 0"), std::string::npos) << out.warnings[1];

  // The upper tiles start one column in, at x 0.5 and 1.5, so each lies across two of the four
  // below. Four and two make an even count, which leaves nothing to warn about.
  const auto floating =
      Write(folder, "floating.layout", "kmahjongg-layout-v1.1\nw8\nh2\nd2\n12121212\n43434343\n.1212\n.4343\n");
  ASSERT_TRUE(layoutimport::ImportAny(floating.string(), out, "", error)) << error;
  EXPECT_EQ(out.places.size(), 6u);
  EXPECT_TRUE(out.warnings.empty()) << "the upper tiles rest on the lower ones";
  // Rewrites the same file. The two lower tiles end at x 2, where the upper one begins, so it
  // touches them only at the edge and floats; three places are also an odd count.
  Write(folder, "floating.layout", "kmahjongg-layout-v1.1\nw6\nh2\nd2\n1212\n4343\n....12\n....43\n");
  ASSERT_TRUE(layoutimport::ImportAny(floating.string(), out, "", error)) << error;
  EXPECT_EQ(out.places.size(), 3u);
  ASSERT_EQ(out.warnings.size(), 2u);
  EXPECT_NE(out.warnings[1].find("resting on nothing: 1 (the first at x 2, y 0, level 1)"), std::string::npos)
      << out.warnings[1];
}

// The pyramid from every format, dealt guaranteed for several game numbers:
// taking the pairs in the reverse order of placement, each a legal move,
// clears the board.
TEST(ImportAny, AnImportedLayoutPlaysInTheMatchingGame) {
  const auto folder = ScratchFolder("import_plays");
  const std::vector<std::filesystem::path> files = {ImportFixture("pyramid.layout"), ImportFixture("pyramid.map"),
                                                    Write(folder, "pyramid.lay", KyodaiText(Pyramid())),
                                                    Write(folder, "pyramid.pat", NumTilesText(Pyramid()))};
  for (const auto& file : files) {
    clImportedLayout imported;
    std::string error;
    ASSERT_TRUE(layoutimport::ImportAny(file.string(), imported, "", error)) << file << ": " << error;
    auto board = std::make_unique<clLayout>();
    ASSERT_TRUE(board->Load(placelist::MakeLayout(imported.places, imported.name, 0))) << file;
    ASSERT_EQ(board->Count(), 36) << file;
    // The board is loaded once per file and dealt again for each number, which works because the
    // previous game has cleared it.
    for (int32_t number : {1, 2, 77, 4242}) {
      clRandom random;
      random.Seed(number);
      clDeal deal(*board, random);
      ASSERT_TRUE(deal.DealGuaranteed(true)) << file << " game " << number;
      const std::vector<int32_t> order = deal.PlacementOrder();
      ASSERT_EQ(order.size(), 36u) << file << " game " << number;
      for (std::size_t k = order.size(); k >= 2; k -= 2) {
        // TakePair is the game's own move and refuses an illegal pair, so no separate test for
        // free or matching tiles is needed. With 36 places the first pair taken is entries 34 and
        // 35.
        ASSERT_TRUE(board->TakePair(order[k - 2], order[k - 1]))
            << file << " game " << number << ": pair " << k / 2 << " cannot be taken";
      }
      EXPECT_TRUE(board->IsEmpty()) << file << " game " << number;
    }
  }
}

}  // namespace
