// tsln-tool solve: deals a layout as `deal` does and asks the solver whether
// the deal can be cleared.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kestlib/random.h"
#include "matching/deal.h"
#include "matching/layout.h"
#include "matching/solver.h"
#include "tool/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: tsln-tool solve LAYOUT NUMBER [--random] [--budget MS]   (NUMBER 1 to 2147483647, MS 1 to 3600000)\n";

bool ParseBudget(const std::string& text, int64_t& ms) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Overflow needs no errno test: strtoll then returns its largest or smallest value, and both lie
  // outside 1 to 3600000 (one hour). `ms` is written only on success, so the caller's default
  // survives a refused text.
  if (text.empty() || *end != '\0' || value < 1 || value > 3'600'000) return false;
  ms = value;
  return true;
}

const char* AnswerText(SolveAnswer answer) {
  switch (answer) {
    case SolveAnswer::kWinnable: return "winnable";
    case SolveAnswer::kUnwinnable: return "unwinnable";
    default: return "undecided";
  }
}

}  // namespace

int ToolSolve(const ToolArgs& args) {
  if (args.size() < 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  bool random = false;
  int64_t budgetMs = 10'000;
  // Options may come in any order, and of several budgets the last one counts.
  for (std::size_t k = 2; k < args.size(); ++k) {
    if (args[k] == "--random") {
      random = true;
    } else if (args[k] == "--budget" && k + 1 < args.size() && ParseBudget(args[k + 1], budgetMs)) {
      // Steps over the value that ParseBudget has just taken, which would otherwise be read as an
      // option and refused.
      ++k;
    } else {
      std::fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  int32_t number = 0;
  if (!ToolParseGameNumber(args[1], number)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  auto board = std::make_unique<clLayout>();
  if (!ToolLoadLayout(args[0], *board)) return 1;
  clRandom& generator = SharedRandom();
  clDeal deal(*board, generator);
  // The seeding and the dealing calls must stay in step with the deal command, or the same number
  // would give a different board here.
  generator.Seed(number);
  if (random) {
    deal.DealRandom();
    deal.ShuffleUntilPair();
  } else {
    deal.DealGuaranteed(true);
  }
  clSolveBudget budget;
  budget.nodes = int64_t{1} << 40;  // the time decides
  budget.milliseconds = budgetMs;
  // A steady clock keeps the measured time right even if the system time is changed during the
  // search.
  const auto start = std::chrono::steady_clock::now();
  const clSolveResult result = clSolver(*board).Solve(budget);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s\n", AnswerText(result.answer));
  std::printf("nodes %lld\n", static_cast<long long>(result.nodes));
  std::printf("time %.1f ms\n", ms);
  for (const clTilePair& p : result.pairs) std::printf("%d %d\n", p.a, p.b);
  // Every answer, unwinnable and undecided too, ends with 0; a script has to read the first line
  // printed.
  return 0;
}
