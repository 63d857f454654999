/*
 * Checks the two importers, for Kyodai grids and for NumTiles texts, mostly on texts in memory and
 * at the end on files. Both count in half tiles, so a step of one in the source becomes 0.5 in x
 * or y, while levels stay whole. A text that does not fit gives false, which lets one reader be
 * tried after the other on the same file.
 */
#include <gtest/gtest.h>

#include "matching/layoutimport.h"
#include "test_support.h"

namespace {

// A Kyodai text: grid cells (level, row, column) set to one.
std::string Kyodai(const std::string& nameLine, const std::vector<std::array<int, 3>>& ones) {
  // Five levels of 20 rows by 34 columns, 3400 cells in one run. Cell (0, 3, 7) is at index 3 * 34
  // + 7 = 109, and (4, 19, 33) is the last one, 3399.
  std::string grid(5 * 20 * 34, '0');
  for (const auto& [l, r, c] : ones) grid[static_cast<std::size_t>((l * 20 + r) * 34 + c)] = '1';
  return "Kyodai 3.0\r\n" + nameLine + "\r\n" + grid + "\r\n";
}

bool ParseKyodai(const std::string& text, clImportedLayout& out) {
  return layoutimport::ParseKyodai(text.data(), text.size(), out);
}

bool ParseNumTiles(const std::string& text, clImportedLayout& out) {
  return layoutimport::ParseNumTiles(text.data(), text.size(), "/some/where/pattern.pat", out);
}

TEST(KyodaiImport, OnesBecomePlacesAtHalfSteps) {
  clImportedLayout out;
  ASSERT_TRUE(ParseKyodai(Kyodai("Little Tower by Someone", {{0, 0, 0}, {0, 3, 7}, {4, 19, 33}}), out));
  // The name ends before " by "; the rest of the line is not part of it.
  EXPECT_EQ(out.name, "Little Tower");
  ASSERT_EQ(out.places.size(), 3u);
  // Column 7 gives x 3.5 and row 3 gives y 1.5.
  EXPECT_EQ(out.places[1].x, 3.5);
  EXPECT_EQ(out.places[1].y, 1.5);
  EXPECT_EQ(out.places[1].z, 0);
  EXPECT_EQ(out.places[2].x, 16.5);
  EXPECT_EQ(out.places[2].y, 9.5);
  EXPECT_EQ(out.places[2].z, 4);
}

TEST(KyodaiImport, RefusesWhatIsNotAKyodaiGrid) {
  clImportedLayout out;
  std::string text = Kyodai("Bad", {{0, 0, 0}});
  std::string other = text;
  // The two lines before the grid hold no 1, so this finds the first cell.
  other[other.find("1")] = '2';
  EXPECT_FALSE(ParseKyodai(other, out)) << "a digit other than zero and one";
  other = text;
  other.insert(other.find("1") + 5, "\n");
  EXPECT_FALSE(ParseKyodai(other, out)) << "a line break inside the grid";
  // Ten characters are the closing line end and the last eight cells.
  EXPECT_FALSE(ParseKyodai(text.substr(0, text.size() - 10), out)) << "a short grid";
  EXPECT_FALSE(ParseKyodai("kyodai\r\nName\r\n" + std::string(3400, '0'), out)) << "another first word";
  EXPECT_FALSE(ParseKyodai("", out));
  std::string full = "Kyodai\r\nAll\r\n" + std::string(3400, '1');
  EXPECT_FALSE(ParseKyodai(full, out)) << "more than 576 places";
  // The limit itself is allowed. The grid must still have all its 3400 cells, but needs no line
  // end after them.
  full = "Kyodai\r\nJust enough\r\n" + std::string(576, '1') + std::string(3400 - 576, '0');
  EXPECT_TRUE(ParseKyodai(full, out));
  EXPECT_EQ(out.places.size(), 576u);
}

TEST(NumTilesImport, CountAndHexPlaces) {
  // The number before the sign names the place and the value packs x, y and level as hex bytes:
  // 010203 gives 0.5, 1 and 3, and 1A is 26, so x is 13. The count key may be in any case with
  // blanks around it, a line may end in CR or LF, and other keys are skipped.
  const std::string text =
      "; made by hand\r"
      "  numtiles = 3\r"
      "00=010203\r"
      "02=1A0000\n"
      "Title=ignored\r"
      "XYZ=5\r";
  clImportedLayout out;
  ASSERT_TRUE(ParseNumTiles(text, out));
  EXPECT_EQ(out.name, "/some/where/pattern.pat");
  ASSERT_EQ(out.places.size(), 3u);
  EXPECT_EQ(out.places[0].x, 0.5);
  EXPECT_EQ(out.places[0].y, 1.0);
  EXPECT_EQ(out.places[0].z, 3);
  EXPECT_EQ(out.places[1].x, 0) << "a place without a line stays at the origin";
  EXPECT_EQ(out.places[2].x, 13);
}

TEST(NumTilesImport, RefusesBadCountsAndValues) {
  clImportedLayout out;
  EXPECT_FALSE(ParseNumTiles("00=010203\r", out)) << "no count";
  EXPECT_FALSE(ParseNumTiles("NumTiles=577\r", out));
  EXPECT_FALSE(ParseNumTiles("NumTiles=0\r", out));
  EXPECT_FALSE(ParseNumTiles("NumTiles=-4\r", out));
  EXPECT_FALSE(ParseNumTiles("NumTiles=4\r00=zz\r", out));
  EXPECT_FALSE(ParseNumTiles("NumTiles=4\r00=123456789\r", out)) << "more than 32 bits";
  // The count is enough by itself; no place needs a line of its own.
  EXPECT_TRUE(ParseNumTiles("NumTiles=576\r", out));
}

TEST(Import, APatternFileHoldingAKyodaiLayoutFallsThroughToKyodai) {
  const auto folder = testing_support::ScratchFolder("layoutimport");
  const auto path = folder / "tower.pat";
  const std::string text = Kyodai("Tower", {{0, 0, 0}, {0, 0, 2}});
  testing_support::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
  clImportedLayout out;
  // The Kyodai text has no tile count, so this reader must decline it in spite of the file's
  // ending.
  EXPECT_FALSE(layoutimport::ReadNumTiles(path.string(), out));
  ASSERT_TRUE(layoutimport::ReadKyodai(path.string(), out));
  EXPECT_EQ(out.places.size(), 2u);
  EXPECT_FALSE(layoutimport::ReadKyodai((folder / "missing.lay").string(), out));
}

}  // namespace
