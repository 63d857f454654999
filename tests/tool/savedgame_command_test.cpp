// tsln-tool savedgame FILE on saved games of the solitaire games and the
// puzzles: the header, then one line per record, each family's kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/gamefile.h"
#include "kestlib/random.h"
#include "puzzle/puzzlecodec.h"
#include "puzzle/puzzletypes.h"
#include "solitaire/solitairecodec.h"
#include "solitaire/solitairefactory.h"
#include "test_support.h"
#include "tool_run.h"

namespace {

bool Has(const ToolRun& run, const std::string& line) {
  return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

TEST(ToolSavedGame, PrintsSolitaireAndPuzzleRecords) {
  const std::filesystem::path folder = testing_support::ScratchFolder("tool-savedgame");
  clRandom random;

  // Klondike: the hints' first moves, the last one undone into the redo region.
  auto klondike = CreateSolitaireRules("klondike", random);
  klondike->Deal(7);
  clGameFile saved;
  saved.name = "MahJongg Klondike";
  saved.gameNumber = 7;
  for (int i = 0; i < 3; ++i) {
    clMove move;
    ASSERT_TRUE(klondike->FindHint(move));
    ASSERT_TRUE(klondike->ApplyMove(move));
    saved.history.AppendMove(move.moveId, move.from, move.to);
  }
  saved.history.StepBack();
  const clSolitaireCodec codec(*klondike);
  const std::vector<uint8_t> bytes = gamefile::Serialize(saved, codec);
  testing_support::WriteBytes(folder / "klondike.tsln", bytes);
  ToolRun run = Tool("savedgame " + (folder / "klondike.tsln").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Has(run, "name: MahJongg Klondike"));
  EXPECT_TRUE(Has(run, "game number: 7"));
  EXPECT_TRUE(Has(run, "N: 3"));
  EXPECT_TRUE(Has(run, "P: 2"));
  const clMove& first = saved.history.At(0);
  char line[128];
  std::snprintf(line, sizeof line, "move %d from %d %d %d %d to %d %d %d %d", first.moveId, first.from.kind,
                first.from.n[0], first.from.n[1], first.from.n[2], first.to.kind, first.to.n[0], first.to.n[1],
                first.to.n[2]);
  EXPECT_TRUE(Has(run, line)) << line;

  // A record cut short is damaged: said, and a failure.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 10);
  testing_support::WriteBytes(folder / "cut.tsln", cut);
  run = Tool("savedgame " + (folder / "cut.tsln").string());
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.lines.empty());

  // Shisen-Sho: a pair and a shuffle mark.
  auto shisen = CreatePuzzleRules("shisensho", random);
  clGameFile puzzle;
  puzzle.name = "Shisen-Sho";
  puzzle.gameNumber = 3;
  puzzle.history.AppendPair(4, 9);
  puzzle.history.AppendMark();
  testing_support::WriteBytes(folder / "shisen.tsln", gamefile::Serialize(puzzle, clPuzzleCodec(*shisen)));
  run = Tool("savedgame " + (folder / "shisen.tsln").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Has(run, "name: Shisen-Sho"));
  EXPECT_TRUE(Has(run, "pair 4 9"));
  EXPECT_TRUE(Has(run, "shuffle"));
}

}  // namespace
