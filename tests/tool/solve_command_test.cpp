// tsln-tool solve LAYOUT NUMBER: the deal `deal` prints, the answer, the
// nodes and the time, and for a win pairs the board's own rules accept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <sstream>
#include <string>

#include "matching/deal.h"
#include "matching/layout.h"
#include "test_support.h"
#include "tool_run.h"

namespace {

// Deals in this process the board the tool is expected to have solved, so that its pairs can be
// replayed. Answers null when the layout file cannot be loaded.
std::unique_ptr<clLayout> Dealt(int32_t number, bool random) {
  auto board = std::make_unique<clLayout>();
  if (!board->LoadFile((testing_support::DataFolder() / "tsln.layout").string())) return nullptr;
  clRandom generator;
  clDeal deal(*board, generator);
  // Seeding has to come before the deal, since the number decides the tiles only through the
  // generator.
  generator.Seed(number);
  if (random) {
    deal.DealRandom();
    deal.ShuffleUntilPair();
  } else {
    deal.DealGuaranteed(true);
  }
  return board;
}

TEST(ToolSolve, PrintsTheAnswerAndAWinningSequence) {
  int wins = 0;
  // The leading space lets the flag be appended directly: "solve Standard 2 --random --budget
  // 20000".
  for (const char* flag : {"", " --random"}) {
    for (int32_t number : {1, 2, 3}) {
      const std::string arguments = "solve Standard " + std::to_string(number) + flag + " --budget 20000";
      const ToolRun run = Tool(arguments);
      ASSERT_EQ(run.status, 0) << arguments;
      // The checks below index the first three lines, so a shorter output must end the test here.
      ASSERT_GE(run.lines.size(), 3u) << arguments;
      const std::string& answer = run.lines[0];
      EXPECT_TRUE(answer == "winnable" || answer == "unwinnable" || answer == "undecided") << answer;
      EXPECT_EQ(run.lines[1].rfind("nodes ", 0), 0u) << run.lines[1];
      EXPECT_EQ(run.lines[2].rfind("time ", 0), 0u) << run.lines[2];
      EXPECT_EQ(run.lines[2].substr(run.lines[2].size() - 3), " ms") << run.lines[2];
      // Without a win no pairs may follow, so the output ends after the answer, nodes and time.
      if (answer != "winnable") {
        EXPECT_EQ(run.lines.size(), 3u) << arguments;
        if (*flag == '\0') {
          EXPECT_NE(answer, "unwinnable") << "a guaranteed deal is never lost";
        }
        continue;
      }
      ++wins;
      // A fresh board for each win, because the replay takes its tiles away.
      auto board = Dealt(number, *flag != '\0');
      ASSERT_TRUE(board);
      for (std::size_t k = 3; k < run.lines.size(); ++k) {
        std::istringstream in(run.lines[k]);
        int a = -1, b = -1;
        ASSERT_TRUE(in >> a >> b) << run.lines[k];
        // The order of the lines matters: each pair is tried on the board the earlier pairs left
        // behind, so a pair that is still blocked at its turn fails.
        ASSERT_TRUE(board->TakePair(a, b)) << arguments << ", line " << k << ": " << run.lines[k];
      }
      // Legal pairs alone are not a win; the sequence must also clear the board.
      EXPECT_TRUE(board->IsEmpty()) << arguments;
    }
  }
  // Were every answer "undecided", the replay would never run and the loop would still pass.
  EXPECT_GT(wins, 0);
}

TEST(ToolSolve, RefusesBadArguments) {
  for (const char* arguments :
       {"solve", "solve Standard", "solve Standard 0", "solve Standard x", "solve Standard 1 --budget",
        "solve Standard 1 --budget 0", "solve Standard 1 --budget 5x", "solve Standard 1 --fast"}) {
    const ToolRun run = Tool(arguments);
    // Bad arguments end with 2, whereas the well-formed request for an unknown layout below ends
    // with 1.
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << arguments;
    EXPECT_TRUE(run.lines.empty()) << arguments;
  }
  const ToolRun missing = Tool("solve NoSuchLayout 1");
  EXPECT_EQ(WEXITSTATUS(missing.status), 1);
}

}  // namespace
