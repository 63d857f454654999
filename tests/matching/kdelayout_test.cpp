/*
 * Feeds layout texts to kdelayout::Parse and compares the places, the name or the error message
 * that come back. A tile is a 2 x 2 block of marks, 12 over 43, and its top-left mark gives the
 * position; two grid cells make one tile unit. The tests keep the three outcomes apart: kRead with
 * places, kNotThisFormat for a foreign first line, and kBroken with a message that says where the
 * text goes wrong.
 */
#include "matching/kdelayout.h"

#include <gtest/gtest.h>

#include "import_support.h"

using namespace testing_support;

namespace {

// The name handed in is what a successful parse must give back, as these texts carry no name of
// their own.
clImportResult Parse(const std::string& text, clImportedLayout& out, std::string& error) {
  return kdelayout::Parse(text.data(), text.size(), "fallback", out, error);
}

// v1.1 text of a grid given as rows, levels separated by "|" entries.
std::string Sized(int w, int h, int d, const std::vector<std::string>& rows) {
  std::string text =
      "kmahjongg-layout-v1.1\nw" + std::to_string(w) + "\nh" + std::to_string(h) + "\nd" + std::to_string(d) + "\n";
  // An empty entry still adds its line break and so stands for a blank grid row.
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(KdeLayout, ReadsTilesFromTheirTopLeftMark) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Position> places;
  };
  // Column / 2 gives x, row / 2 gives y and the level gives z. In the first case 30 dots put the
  // mark at column 30, so x is 15. In the second, 64 blank lines fill four levels of 16 rows, so
  // the next line opens level 4.
  const std::vector<Case> cases = {
      {"v1.0: the fixed 32 x 16 grid, a tile in the far corner",
       "kmahjongg-layout-v1.0\n" + std::string(30, '.') + "12\n" + std::string(30, '.') + "43\n",
       {{15, 0, 0}}},
      {"v1.0: the fifth level is the last one",
       "kmahjongg-layout-v1.0\n" + std::string(64, '\n') + "12\n43\n",
       {{0, 0, 4}}},
      {"v1.1: side by side and half a row lower",
       Sized(8, 4, 1, {"1212....", "43431212", "....4343", ""}),
       {{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {3, 0.5, 0}}},
      {"v1.1: half offsets in both directions",
       Sized(8, 5, 1, {".12", ".43..12", ".....43", "12", "43"}),
       {{0.5, 0, 0}, {2.5, 0.5, 0}, {0, 1.5, 0}}},
      {"v1.1: stacked levels, short and blank rows in between",
       Sized(6, 4, 3, {"121212", "434343", "", "", ".1212", ".4343", "", "", "", "..12", "..43", ""}),
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0.5, 0, 1}, {1.5, 0, 1}, {1, 0.5, 2}}},
      {"comments anywhere, trailing blanks, CR LF line ends, sizes in any order",
       "kmahjongg-layout-v1.1  \r\n# made by hand\r\nd1\r\n  # indented comment\r\nw4 \r\nh2\r\n# grid\r\n12  "
       "\r\n43\r\n",
       {{0, 0, 0}}},
      {"blank lines after the last level", Sized(2, 2, 1, {"12", "43", "", "", "  "}), {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    std::string error;
    ASSERT_EQ(Parse(c.text, out, error), clImportResult::kRead) << c.what << ": " << error;
    // Both sides are sorted, so the order in which the parser finds the tiles does not matter.
    EXPECT_EQ(Sorted(out.places), Sorted(c.places)) << c.what;
    EXPECT_EQ(out.name, "fallback") << c.what;
  }
}

TEST(KdeLayout, ThePyramidFixture) {
  // A fixture that cannot be opened reads as an empty text, which Parse answers with
  // kNotThisFormat, so the assertion below stops the test.
  const std::string text = ReadText(ImportFixture("pyramid.layout"));
  clImportedLayout out;
  std::string error;
  ASSERT_EQ(Parse(text, out, error), clImportResult::kRead) << error;
  EXPECT_EQ(Sorted(out.places), Pyramid());
}

TEST(KdeLayout, LeavesOtherTextsToOtherReaders) {
  // The version line must stand at the very start: even a blank or a comment before it makes the
  // text foreign rather than broken.
  for (const std::string& text : {std::string(), std::string("kmahjongg-layout-v2.0\n12\n43\n"),
                                  std::string("Kyodai 3.0\r\n"), std::string("<mahjongg/>"),
                                  std::string("# kmahjongg-layout-v1.1\n"), std::string(" kmahjongg-layout-v1.0\n")}) {
    clImportedLayout out;
    std::string error;
    EXPECT_EQ(Parse(text, out, error), clImportResult::kNotThisFormat) << text;
  }
}

TEST(KdeLayout, SaysWhereABrokenLayoutGoesWrong) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // Ten double rows of 60 tiles make 600, above the limit of 576. The 120 columns and 20 rows fit
  // the 512 x 64 grid, so only the tile count can be refused.
  std::string manyTiles = "kmahjongg-layout-v1.1\nw512\nh64\nd1\n";
  for (int r = 0; r < 10; ++r) {
    std::string top, bottom;
    for (int c = 0; c < 60; ++c) top += "12", bottom += "43";
    manyTiles += top + "\n" + bottom + "\n";
  }
  const std::vector<Case> cases = {
      {"a letter in the grid", Sized(4, 2, 1, {"12x.", "43"}), "Line 5, column 3: \"x\""},
      {"a tab inside a row", Sized(4, 2, 1, {"12\t12", "4343"}), "Line 5, column 3"},
      {"a control character", Sized(4, 2, 1, {"12", std::string("4\x01")}), "Line 6, column 2"},
      {"a row wider than the grid", Sized(4, 2, 1, {"12...", "43"}), "Line 5 is wider than the grid (4 columns)"},
      {"a tile without its bottom half", Sized(4, 2, 1, {"12", ".."}), "Line 5, column 1: the tile"},
      {"a tile cut at the grid's bottom", Sized(4, 1, 1, {"12"}), "Line 5, column 1"},
      {"a tile whose marks are in the wrong order", Sized(4, 2, 1, {"12", "34"}), "Line 5, column 1"},
      {"a mark without its tile", Sized(4, 2, 1, {"..2", ""}), "Line 5, column 3: a \"2\" that belongs to no tile"},
      {"half a tile on the next level", Sized(4, 2, 2, {"12", "", "43", ""}), "Line 5, column 1"},
      {"more levels than the depth", Sized(2, 2, 1, {"12", "43", "12", "43"}),
       "Line 7: the grid has more levels than its depth (1)"},
      {"no tile at all", Sized(2, 2, 1, {"..", ".."}), "holds no tiles"},
      {"only the first line", "kmahjongg-layout-v1.0\n", "holds no tiles"},
      {"grid before its size", "kmahjongg-layout-v1.1\nw4\nh2\n12\n43\n", "Line 4: the grid starts before its size"},
      {"a size twice", "kmahjongg-layout-v1.1\nw4\nw4\n", "Line 3: the grid size \"w\" is given twice"},
      {"a size that is no number", "kmahjongg-layout-v1.1\nwide\n", "Line 2: \"wide\" is not a grid size"},
      {"a size of zero", "kmahjongg-layout-v1.1\nh0\n", "Line 2"},
      {"a size too large", "kmahjongg-layout-v1.1\nd65\n", "Line 2"},
      {"size lines in v1.0", "kmahjongg-layout-v1.0\nw32\n", "Line 2, column 1: \"w\" is not part"},
      {"a size line inside the grid", Sized(2, 2, 1, {"12", "w2"}), "Line 6, column 1: \"w\""},
      {"more than 576 tiles", manyTiles, "more than 576 tiles"},
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    // Set beforehand, so that a parser which writes its result before it fails is caught below.
    out.name = "untouched";
    std::string error;
    EXPECT_EQ(Parse(c.text, out, error), clImportResult::kBroken) << c.what;
    // Only a part of the message is compared; the wording around it is free to change.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out.name, "untouched") << c.what << ": a broken layout leaves the result alone";
  }
}

}  // namespace
