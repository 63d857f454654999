/*
 * Feeds short XML texts to the GNOME map reader and checks the three answers it can give: read,
 * broken, or not this format. Parse picks one map from the text and fills in a name and a list of
 * places, while Names only lists the maps. A text whose root element is mahjongg belongs to this
 * reader, so a mistake inside it is reported as broken with a message; with another root it is
 * left for the next reader. The result is written on success only, which lets the tests use one
 * object for several calls.
 */
#include "matching/gnomemap.h"

#include <gtest/gtest.h>

#include "import_support.h"

using namespace testing_support;

namespace {

// An empty map name asks for the first map. The word \"fallback\" stands in for the file's name
// and shows up in the result only when the chosen map has no name of its own.
clImportResult Parse(const std::string& text, clImportedLayout& out, std::string& error,
                     const std::string& map = "") {
  return gnomemap::Parse(text.data(), text.size(), map, "fallback", out, error);
}

std::string OneMap(const std::string& body, const std::string& attributes = "name=\"M\"") {
  return "<?xml version=\"1.0\"?>\n<mahjongg>\n<map " + attributes + ">\n" + body + "</map>\n</mahjongg>\n";
}

TEST(GnomeMap, ElementsFillWholeTileStepsAtTheirLevel) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<Position> places;
  };
  // Steps are one whole tile from the starting edge and may not pass the far edge: left 0 and
  // right 2.5 give 0, 1 and 2, since 3 lies beyond. A block from 0 to 1 across and 0 to 2 down
  // gives 2 * 3 = 6 places.
  const std::vector<Case> cases = {
      {"a tile outside any layer lies on level 0", "<tile x=\"1.5\" y=\"2\"/>\n", {{1.5, 2, 0}}},
      {"a tile's own z", "<tile x=\"0\" y=\"0\" z=\"3\"/>\n", {{0, 0, 3}}},
      {"a row includes both ends", "<row y=\"1\" left=\"0.5\" right=\"3.5\"/>\n",
       {{0.5, 1, 0}, {1.5, 1, 0}, {2.5, 1, 0}, {3.5, 1, 0}}},
      {"a row stops at its last whole step", "<row y=\"0\" left=\"0\" right=\"2.5\"/>\n",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {"a row of one", "<row y=\"0\" left=\"4\" right=\"4\"/>\n", {{4, 0, 0}}},
      {"a column", "<column x=\"2\" top=\"0.5\" bottom=\"2.5\"/>\n", {{2, 0.5, 0}, {2, 1.5, 0}, {2, 2.5, 0}}},
      {"a block", "<block left=\"0\" right=\"1\" top=\"0\" bottom=\"2\" z=\"1\"/>\n",
       {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}, {1, 2, 1}}},
      {"a layer's z, unless the element has its own",
       "<layer z=\"2\"><tile x=\"0\" y=\"0\"/><row y=\"1\" left=\"0\" right=\"1\"/><tile x=\"5\" y=\"5\" z=\"0\"/>"
       "</layer>\n<layer><tile x=\"9\" y=\"9\"/></layer>\n",
       {{0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {5, 5, 0}, {9, 9, 0}}},
      {"blanks around numbers, other attributes, comments",
       "<!-- note --><tile x=\" 1 \" y=\"1\" colour=\"red\"/>\n", {{1, 1, 0}}},
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    std::string error;
    ASSERT_EQ(Parse(OneMap(c.body), out, error), clImportResult::kRead) << c.what << ": " << error;
    // Both sides are sorted, so the order in which the reader delivers places is left open.
    EXPECT_EQ(Sorted(out.places), Sorted(c.places)) << c.what;
    EXPECT_EQ(out.name, "M") << c.what;
  }
}

TEST(GnomeMap, SeveralMapsImportTheFirstOrTheOneNamed) {
  const std::string text = ReadText(ImportFixture("pyramid.map"));
  EXPECT_EQ(gnomemap::Names(text.data(), text.size()), (std::vector<std::string>{"Little Pyramid", "Cross"}));
  clImportedLayout out;
  std::string error;
  ASSERT_EQ(Parse(text, out, error), clImportResult::kRead) << error;
  EXPECT_EQ(out.name, "Little Pyramid");
  EXPECT_EQ(Sorted(out.places), Pyramid());
  ASSERT_EQ(Parse(text, out, error, "Cross"), clImportResult::kRead) << error;
  EXPECT_EQ(out.name, "Cross");
  // The result still held the first map before this call, so a count of 11 also shows that places
  // are replaced and not added to.
  EXPECT_EQ(out.places.size(), 11u);
  // A missing map counts as broken and not as another format, because the text itself was
  // recognised; trying other readers would lose the useful message.
  EXPECT_EQ(Parse(text, out, error, "cross"), clImportResult::kBroken) << "names are compared exactly";
  EXPECT_NE(error.find("no map named \"cross\""), std::string::npos) << error;

  // A map without a name takes the file's; a later broken map does not
  // spoil the first.
  const std::string unnamed = "<mahjongg><map><tile x=\"0\" y=\"0\"/></map><map name=\"B\"><bad/></map></mahjongg>";
  ASSERT_EQ(Parse(unnamed, out, error), clImportResult::kRead) << error;
  EXPECT_EQ(out.name, "fallback");
  // Names gives an empty string for the unnamed map, without the fallback, and lists B even though
  // its content cannot be read.
  EXPECT_EQ(gnomemap::Names(unnamed.data(), unnamed.size()), (std::vector<std::string>{"", "B"}));
  EXPECT_EQ(Parse(unnamed, out, error, "B"), clImportResult::kBroken);
}

TEST(GnomeMap, LeavesOtherTextsToOtherReaders) {
  // The last two are near misses: a root spelt with a single g, and raw bytes, whose length is
  // given explicitly. An empty text must be turned down without an error too.
  for (const std::string& text : {std::string(), std::string("kmahjongg-layout-v1.1\n"), std::string("Kyodai\r\n"),
                                  std::string("<?xml version=\"1.0\"?><layout><map/></layout>"),
                                  std::string("<mahjong><map/></mahjong>"), std::string("\x01\x02\x03", 3)}) {
    clImportedLayout out;
    std::string error;
    EXPECT_EQ(Parse(text, out, error), clImportResult::kNotThisFormat) << text;
    EXPECT_TRUE(gnomemap::Names(text.data(), text.size()).empty()) << text;
  }
}

TEST(GnomeMap, SaysWhereABrokenMapGoesWrong) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  std::string many;
  // 25 rows of 24 tiles make 600, while 24 rows would be exactly the permitted 576.
  for (int r = 0; r < 25; ++r) many += "<row y=\"" + std::to_string(r) + "\" left=\"0\" right=\"23\"/>\n";
  // The table goes from a missing map through bad elements and numbers to broken XML. The huge
  // block would have 201 * 201 = 40401 places, so the limit must hold for a single element as well
  // as for the sum of several.
  const std::vector<Case> cases = {
      {"no map", "<mahjongg></mahjongg>", "holds no map"},
      {"only other elements", "<mahjongg><about/></mahjongg>", "holds no map"},
      {"a map without tiles", OneMap("<layer z=\"1\"/>"), "holds no tiles"},
      {"an unknown element", OneMap("<tile x=\"0\" y=\"0\"/>\n<triangle x=\"1\"/>\n"), "Line 5: <triangle> cannot"},
      {"a layer inside a layer", OneMap("<layer><layer/></layer>"), "<layer> cannot"},
      {"a tile without y", OneMap("<tile x=\"0\"/>"), "<tile> needs the attribute \"y\""},
      {"a block without bottom", OneMap("<block left=\"0\" right=\"1\" top=\"0\"/>"), "needs the attribute \"bottom\""},
      {"a number with a unit", OneMap("<tile x=\"2cm\" y=\"0\"/>"), "\"x\" of <tile> is not a number"},
      {"a negative number", OneMap("<tile x=\"-1\" y=\"0\"/>"), "\"x\" of <tile> is not a number from 0"},
      {"not a finite number", OneMap("<tile x=\"inf\" y=\"0\"/>"), "\"x\" of <tile>"},
      {"a number far off the board", OneMap("<tile x=\"1e6\" y=\"0\"/>"), "\"x\" of <tile>"},
      {"a layer with a bad z", OneMap("<layer z=\"one\"><tile x=\"0\" y=\"0\"/></layer>"), "\"z\" of <layer>"},
      {"a row the wrong way round", OneMap("<row y=\"0\" left=\"3\" right=\"1\"/>"), "the <row> ends before it starts"},
      {"a column the wrong way round", OneMap("<column x=\"0\" top=\"3\" bottom=\"1\"/>"), "<column> ends before"},
      {"more than 576 tiles", OneMap(many), "more than 576 tiles"},
      {"a huge block", OneMap("<block left=\"0\" right=\"200\" top=\"0\" bottom=\"200\"/>"), "more than 576 tiles"},
      {"a map cut short", "<mahjongg><map name=\"M\"><tile x=\"0\" y=\"0\"/>", "not well-formed XML"},
      {"tags that do not match", "<mahjongg><map><tile x=\"0\" y=\"0\"></map></mahjongg>", "not well-formed XML"},
      {"an undeclared entity", OneMap("<tile x=\"&one;\" y=\"0\"/>"), "not well-formed XML"},
  };
  for (const Case& c : cases) {
    clImportedLayout out;
    // A failed read must leave the caller's result alone, so a marker is put in beforehand and
    // looked for afterwards.
    out.name = "untouched";
    std::string error;
    EXPECT_EQ(Parse(c.text, out, error), clImportResult::kBroken) << c.what;
    // Only a part of the message is compared, which leaves the rest of the wording free to change.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out.name, "untouched") << c.what;
  }
}

}  // namespace
