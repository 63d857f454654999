// tsln-tool deal GAME NUMBER for the solitaire game types: one line per tile
// record, `i face inPlay faceDown x y z`.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "solitaire/solitairefactory.h"
#include "test_support.h"
#include "tool_run.h"

namespace {

// The text expected for one tile record. Both flags become 0 or 1 and the coordinates are rounded
// to three decimals, so the comparison ignores smaller differences: a tile with id 0 and face 14
// starts with "0 14".
std::string Line(const clTile& t) {
  char text[128];
  std::snprintf(text, sizeof text, "%d %d %d %d %.3f %.3f %.3f", t.id, t.face, t.inPlay ? 1 : 0, t.faceDown ? 1 : 0,
                t.x, t.y, t.z);
  return text;
}

TEST(ToolDeal, PrintsEveryTileRecordOfTheDeal) {
  struct Case {
    const char* asked;
    const char* key;
    int32_t number;
  };
  // The name may be given in full or as a key in another case. 2147483647 is the largest int32_t,
  // so the top of the range must still deal.
  for (const Case c : {Case{"'MahJongg Klondike'", "klondike", 1}, Case{"LongKlondike", "longklondike", 2147483647},
                       Case{"klondikegoldrush", "klondikegoldrush", 500}}) {
    const ToolRun run = Tool(std::string("deal ") + c.asked + " " + std::to_string(c.number));
    EXPECT_EQ(run.status, 0) << c.asked;
    clRandom random;
    auto rules = CreateSolitaireRules(c.key, random);
    rules->Deal(c.number);
    ASSERT_EQ(run.lines.size(), rules->Tiles().size()) << c.asked;
    // The id serves as the line index, so record i has to be printed on line i.
    for (const clTile& t : rules->Tiles()) EXPECT_EQ(run.lines[t.id], Line(t));
  }
  // A literal value, since the loop above would not notice a change that alters the tool and the
  // rules alike.
  EXPECT_EQ(Tool("deal klondike 1").lines[0].substr(0, 4), "0 14") << "game 1's first tile";
}

TEST(ToolDeal, RefusesBadNumbers) {
  // 0 and 2147483648 lie just outside the range of numbers: the second is one more than an int32_t
  // holds.
  for (const char* arguments :
       {"deal klondike 0", "deal klondike 2147483648", "deal klondike x", "deal klondike 1 --random"}) {
    const ToolRun run = Tool(arguments);
    EXPECT_NE(run.status, 0) << arguments;
    EXPECT_TRUE(run.lines.empty()) << arguments;
  }
}

}  // namespace
