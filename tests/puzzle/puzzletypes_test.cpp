// The puzzle types: created by the names and keys of the game table, each
// dealing every game number, the last one included.
#include "puzzle/puzzletypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

TEST(PuzzleTypesTest, CreatedByNameOrKeyInAnyCase) {
  ASSERT_EQ(PuzzleTypes().size(), 23u);
  for (const clPuzzleDescriptor* type : PuzzleTypes()) {
    SCOPED_TRACE(type->name);
    std::string upper = type->key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& name : {std::string(type->name), std::string(type->key), upper}) {
      clRandom random;
      auto rules = CreatePuzzleRules(name, random);
      ASSERT_NE(rules, nullptr) << name;
      EXPECT_STREQ(rules->Descriptor().name, type->name);
      EXPECT_STREQ(rules->Descriptor().key, type->key);
    }
  }
  clRandom random;
  EXPECT_EQ(CreatePuzzleRules("Four Rivers ", random), nullptr);
  EXPECT_EQ(CreatePuzzleRules("klondike", random), nullptr);
  EXPECT_EQ(CreatePuzzleRules("", random), nullptr);
}

// Every puzzle built here is a row of the game table with the same name,
// key and help topic.
TEST(PuzzleTypesTest, NamesKeysAndHelpAreThoseOfTheGameTable) {
  const char* source = std::getenv("TSLN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/src/gamelist/gameinfo.cpp");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string table = text.str();
  for (const clPuzzleDescriptor* type : PuzzleTypes()) {
    SCOPED_TRACE(type->name);
    const std::size_t start = table.find("{\"" + std::string(type->name) + "\", ");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = table.find('}', start);
    ASSERT_NE(end, std::string::npos);
    const std::string row = table.substr(start, end + 1 - start);
    const std::string tail = "\"" + std::string(type->key) + "\", " + std::to_string(type->helpTopic) + "}";
    EXPECT_TRUE(row.size() > tail.size() && row.compare(row.size() - tail.size(), tail.size(), tail) == 0) << row;
  }
}

TEST(PuzzleTypesTest, DescriptorsMatchTheBoards) {
  struct Case {
    const char* key;
    int32_t width, height, depth, help, menu, tiles;
  } cases[] = {
      {"pelmanism", 12, 6, 1, 2020, 117, 72},     {"bigpelmanism", 16, 9, 1, 2021, 117, 144},
      {"smallpelmanism", 9, 4, 1, 2022, 117, 36}, {"pelmanismpairs", 12, 6, 1, 2023, 117, 72},
      {"fourrivers", 18, 11, 1, 2030, 114, 144},  {"shisensho", 18, 11, 1, 2031, 114, 144},
      {"tworivers", 14, 8, 1, 2032, 114, 72},     {"foursquare", 10, 8, 1, 2033, 114, 48},
      {"riverdeep", 14, 8, 2, 2034, 114, 144},    {"threedeep", 10, 8, 3, 2035, 114, 144},
      {"fourdeep", 8, 8, 4, 2036, 114, 144},
      {"greatwall", 12, 8, 1, 2010, 114, 96},     {"hardwall", 16, 12, 1, 2011, 114, 192},
      {"easywall", 8, 6, 1, 2012, 114, 48},       {"waterfall", 12, 8, 2, 2013, 114, 192},
      {"cumberland", 12, 8, 3, 2014, 114, 288},   {"wallpairs", 12, 8, 1, 2015, 114, 96},
      {"stones", 12, 10, 6, 2040, 118, 72},       {"loosestones", 12, 10, 6, 2041, 118, 72},
      {"freestones", 12, 10, 6, 2042, 118, 72},   {"throwingstones", 12, 10, 6, 2043, 118, 72},
      {"smallstones", 10, 9, 5, 2044, 118, 50},   {"tinypebbles", 8, 8, 4, 2045, 118, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    clRandom random;
    auto rules = CreatePuzzleRules(c.key, random);
    ASSERT_NE(rules, nullptr);
    const clPuzzleDescriptor& d = rules->Descriptor();
    EXPECT_EQ(d.boardWidth, c.width);
    EXPECT_EQ(d.boardHeight, c.height);
    EXPECT_EQ(d.boardDepth, c.depth);
    EXPECT_EQ(d.helpTopic, c.help);
    EXPECT_EQ(d.menuId, c.menu);
    EXPECT_EQ(rules->TileCount(), c.tiles);
    // Every tile lies inside the board the display is given.
    rules->Rebuild(17, clMoveList());
    for (const clTile& t : rules->Tiles()) {
      EXPECT_GE(t.x, 0);
      EXPECT_LE(t.x + 1, c.width);
      EXPECT_GE(t.y, 0);
      EXPECT_LE(t.y + 1, c.height);
      EXPECT_LT(t.z, c.depth);
    }
  }
}

// The generator sticks at one value for the last game number; every deal
// still ends and lays every tile out once. The pair families' deals can
// always be won (the others' are not marked winnable and may start stuck).
TEST(PuzzleTypesTest, LastGameNumberDealsEveryType) {
  for (const clPuzzleDescriptor* type : PuzzleTypes()) {
    SCOPED_TRACE(type->name);
    clRandom random;
    auto rules = CreatePuzzleRules(type->key, random);
    rules->Rebuild(2147483647, clMoveList());
    EXPECT_EQ(rules->GameNumber(), 2147483647);
    if (rules->IsWinnableDeal()) {
      EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kPlaying);
    }
    std::set<std::tuple<double, double, double>> places;
    for (const clTile& t : rules->Tiles()) {
      EXPECT_TRUE(t.inPlay);
      EXPECT_GE(t.face, 0);
      EXPECT_LT(t.face, tileface::kFaces);
      places.emplace(t.x, t.y, t.z);
    }
    EXPECT_EQ(static_cast<int32_t>(places.size()), rules->TileCount());
  }
}

// The frame writes every record and reads them back through the family
// (the families that record pairs; the others have tests of their own).
TEST(PuzzleTypesTest, RecordsWrittenReadBackTheSame) {
  for (const clPuzzleDescriptor* type : PuzzleTypes()) {
    SCOPED_TRACE(type->name);
    clRandom random;
    auto rules = CreatePuzzleRules(type->key, random);
    clMove pair;
    pair.isPair = true;
    std::vector<uint8_t> probe;
    if (!rules->WriteMove(probe, pair)) continue;
    clMoveList history;
    history.AppendPair(0, 1);
    history.AppendPair(rules->TileCount() - 1, 2);
    history.AppendPair(5, 4);
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < history.End(); ++i) ASSERT_TRUE(rules->WriteMove(bytes, history.At(i)));
    clByteReader in(bytes.data(), bytes.size());
    clMoveList read;
    while (in.Left() > 0) ASSERT_TRUE(rules->ReadMove(in, read));
    ASSERT_EQ(read.End(), history.End());
    for (std::size_t i = 0; i < read.End(); ++i) {
      EXPECT_TRUE(read.At(i).isPair);
      EXPECT_EQ(read.At(i).tileA, history.At(i).tileA);
      EXPECT_EQ(read.At(i).tileB, history.At(i).tileB);
    }
  }
}

}  // namespace
