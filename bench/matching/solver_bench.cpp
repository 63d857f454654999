// The solver on numbered random deals (not the guaranteed kind) of the
// Standard layout and of the largest shipped layout: median time, the
// shares decided within 100 ms and within 1 s, and the share winnable.
// A plain program: each deal is solved once with a 1 s budget; it also
// prints the median node count (which does not depend on the machine's
// load) and the game numbers left undecided.
//   solver_bench [DEALS] [LAYOUT-FILE...]
//   solver_bench --games N,N,... [--ms MS] [LAYOUT-FILE...]   (those deals, one line each)
//   --nodes N: each deal gets N nodes and no time limit (figures that do
//   not depend on the machine's load; "within 1 s" then means "decided")
//   --alone: no helper search on a second thread; --helper-run N: the
//   helper starts after N runs; --dfs: one run, no restarts, no playouts
//
// Measured on a Release build, game numbers 1 to 1,000, on a shared 2-core
// machine (other builds running, so times are on the slow side):
//   before: Standard median 18.7 ms, within 100 ms 69.2%, within 1 s 82.2%,
//           winnable 81.9%; Metropolis median 49.7 ms, 97.5%, 100%, 100%
//   then:   Standard median 2.5 ms, within 100 ms 87.9%, within 1 s 94.8%,
//           winnable 93.0%; Metropolis median 7.3 ms, 100%, 100%, 100%
// Rows, cycles found by pair, lost positions kept without the ruled-out
// pairs; load average 4.1 to 4.5 throughout (the version before, at load
// 4.6: median 2.1 ms, 89.1%, 95.2%, 93.4%):
//   now:    Standard median 2.0 ms, within 100 ms 91.8%, within 1 s 96.7%,
//           winnable 94.8%, median 1,037 nodes (1,150 before); Metropolis
//           median 9.8 ms, 100%, 100%, 100%, 238 nodes (the version before,
//           same load, deals 1 to 300: 11.5 ms against 9.3 ms now)
//   at load 3.2 the same rules gave Standard 1.5 ms, 93.2%, 97.2%, 95.3%.
// By nodes alone (at most 500,000 a deal, no time limit): decided 96.7%,
// 93.7% within 100,000 nodes (before: 95.1%, 91.2%).
// Playouts between runs, pairs of classes that hold each other, and sets
// of three and four classes once a search runs long; load average 1.4 to
// 2.5 (the version before, at load 2.2: median 1.5 ms, 93.0%, 97.5%,
// 95.6%, 25 undecided, mean 32,545 nodes):
//   now:    Standard median 2.2 to 2.3 ms, within 100 ms 96.4 to 96.5%,
//           within 1 s 98.5 to 98.6%, winnable 96.1 to 96.2%, median 1,036
//           nodes, mean about 15,000; Metropolis median 4.0 ms, 100%, 100%,
//           100%, 238 nodes
//   undecided within 1 s (14, and 86 or 236 in some runs: won near 1 s):
//           187 225 259 274 354 392 405 462 490 522 551 571 662 830. Given
//           8 s, 187, 225 and 662 are proven lost (1.2 to 2.5 million
//           nodes) and 522 won; the other ten stay open at 4 to 5 million
//           nodes, and playouts alone find no win in 4 s for them. Sets of
//           two, three or four classes prove none of them lost at the start.
//   by nodes alone: decided 98.5% within 500,000 nodes, 96.8% within
//           100,000.
// A helper search on the second core once five runs found nothing (one
// run that never restarts, sharing the lost positions and the node
// budget), tables of lost positions on huge pages, the waiting check
// walking each pair once from the pairs new since a set known free of
// cycles, class checks kept per depth, the position after forced pairs
// stored too, pairs into known lost positions not taken, the check of
// three and four classes 4 to 5 times faster (25 to 30 ms on the hard
// deals, 90 to 140 ms before); load average 0.9 to 3.0 throughout (other
// builds on both cores, so the helper often had no core of its own):
//   now:    Standard median 1.4 to 2.0 ms, within 100 ms 96.4 to 97.3%,
//           within 1 s 98.5 to 98.9%, winnable 96.0 to 96.2%, median 1,035
//           nodes; Metropolis median 3.1 to 5.0 ms, 100%, 100%, 100%, 238
//           nodes
//   undecided within 1 s (11 to 14; 11 in the last four runs): 259 274
//           392 405 462 490 551 571 830 in every run; 354 and 522 (won at
//           1 to 1.5 s) in nearly all; 86, 225, 662 in some (won, lost,
//           lost at 0.7 to 1.3 s); 134, 750 once. 187 and 236 are decided
//           now.
//   by nodes alone, both searches together: 2 million a deal (about 1 s
//           on two quiet cores) decides 99.0%: all but the nine above and
//           one of 354 and 522; 1.2 million decides 98.6 to 98.7%.
//   one search alone: about 1,050,000 nodes/s (600,000 before); 225
//           proven lost in 1.2 million nodes (1.34 million before).
//   given 30 s (both searches, 1.6 million nodes/s together): 551 and 830
//           proven lost in 5 to 8 s, 392, 405 and 490 in 13 to 15 s (8 to
//           24 million nodes), 462 won in 11 s; 259, 274 and 571 still open
//           at 37 to 53 million nodes. 354 is won by the helper's run alone
//           at 1.6 million nodes, 522 by the restarts alone at 0.8 million.
// On a 15-core machine, pinned to two cores (taskset -c 12,13), other
// work on the other cores at times: the version before, at load average
// 2.1, gave Standard median 1.05 ms, within 100 ms 97.6%, within 1 s 98.9%,
// 11 undecided (86 259 274 354 392 405 462 490 551 571 830), 2.6 to 2.8
// million nodes a second for both searches. Then: a node makes its pairs
// and fetches their table slots before its dead-end checks (which a board
// with no pair skips), the pairs the classes must take kept as a set with
// the checks, classes out of date kept by bit so only those are checked
// again, checks put back from a list of the ones replaced, the waiting
// check's marks numbered per walk, small classes' pairs made from bit
// sets, and the helper from the fourth run on:
//   now:    Standard median 0.78 to 0.92 ms, within 100 ms 98.0 to 98.4%,
//           within 1 s 99.1 to 99.2%, winnable 96.4%, median 1,035 nodes
//           (eight runs, load 0.5 to 1.2); Metropolis median 2.2 to 2.6 ms,
//           100%, 100%, 100%, 238 nodes
//   undecided within 1 s (9 in six of the eight runs, 8 in two): 259 274
//           392 405 462 490 571 830, and 551, proven lost at 1.0 to 1.25 s
//           as the machine goes (decided in the two runs at 1.0 s). 830 is
//           proven lost at 1.1 to 1.5 s; 462 won at 2.5 to 2.9 s. 354 is
//           won by the helper at 0.7 to 0.9 s (1.2 s when the machine is
//           slow) and 86 by the restarts at 0.1 to 0.8 s. Both searches: 5
//           to 6 million nodes a second.
//   one search alone, no restarts (--dfs --alone), same nodes as before:
//           551 lost in 5.0 million nodes in 1.46 s (2.6 to 2.9 s before),
//           354 won in 1.56 million in 0.77 s (1.0 to 1.14 s).
// Then: pairs ruled out kept as a count per pair number (a lookup, not a
// walk of a list), a class's last four checked from its members' bits,
// the waiting check's way in a fixed array with each pair's row at hand:
//   now:    Standard median 0.74 to 0.76 ms, within 100 ms 98.0 to 98.6%,
//           within 1 s 99.1 to 99.2%, winnable 96.4%, median 1,035 nodes
//           (four runs, load average 0.9 to 6.0); 8 undecided in three,
//           9 in one: 259 274 392 405 462 490 571 830, and 551 once (the
//           version before, same hour, load 1.1: 0.79 ms, 98.0%, 99.0%,
//           with 86 and 551 undecided too). Single deals, load 1.3 to 3.5:
//           551 proven lost at 0.97 to 1.07 s (1.0 to 1.14 s before), 830
//           at 1.13 to 1.45 s (1.18 to 1.39 s, once 2.06), 354 won at 0.7
//           to 0.8 s and 86 at 0.1 to 1.6 s as before.
//   one search alone, no restarts (--dfs --alone), same nodes as before:
//           551 lost in 1.17 to 1.27 s (1.28 to 1.52 s the version before,
//           same hour), 830 in 1.34 to 1.46 s (1.58 to 1.75 s), 354 won in
//           0.65 to 0.69 s (0.71 to 0.77 s). The helper, sharing its table
//           from the start, gets through 3.3 million nodes a second against
//           4.2 million alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "matching/deal.h"
#include "matching/layout.h"
#include "matching/solver.h"

namespace {

std::string DataFile(const std::string& name) {
  const char* dir = std::getenv("TSLN_DATA_DIR");
  return std::string(dir && *dir ? dir : TSLN_BIN_DIR) + "/" + name;
}

struct Settings {
  int deals = 1000;
  std::vector<int32_t> games;  // given: only these, each reported
  int64_t ms = 1000;
  int64_t nodes = 0;  // given: a node budget in place of the time
  clSolveOptions options;
};

void Run(const std::string& file, const Settings& settings) {
  auto board = std::make_unique<clLayout>();
  if (!board->LoadFile(DataFile(file))) {
    std::printf("%s: layout not found\n", file.c_str());
    return;
  }
  clRandom random;
  clDeal deal(*board, random);
  std::vector<double> ms;
  std::vector<int64_t> nodeCounts;
  std::vector<int32_t> undecided;
  int within100 = 0, within1000 = 0, winnable = 0;
  int64_t nodes = 0;
  std::vector<int32_t> numbers = settings.games;
  if (numbers.empty()) {
    for (int32_t number = 1; number <= settings.deals; ++number) numbers.push_back(number);
  }
  const int deals = static_cast<int>(numbers.size());
  for (int32_t number : numbers) {
    random.Seed(number);
    deal.DealRandom();
    deal.ShuffleUntilPair();
    clSolveBudget budget;
    budget.nodes = settings.nodes > 0 ? settings.nodes : int64_t{1} << 40;
    budget.milliseconds = settings.nodes > 0 ? 0 : settings.ms;
    const auto start = std::chrono::steady_clock::now();
    const clSolveResult r = clSolver(*board, settings.options).Solve(budget);
    const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ms.push_back(t);
    nodeCounts.push_back(r.nodes);
    nodes += r.nodes;
    if (r.answer == SolveAnswer::kUndecided) undecided.push_back(number);
    if (r.answer != SolveAnswer::kUndecided) {
      ++within1000;
      if (t <= 100) ++within100;
    }
    if (r.answer == SolveAnswer::kWinnable) ++winnable;
    if (!settings.games.empty()) {
      const char* text = r.answer == SolveAnswer::kWinnable ? "winnable" : r.answer == SolveAnswer::kUnwinnable ? "unwinnable" : "undecided";
      std::printf("  game %d: %s, %.1f ms, %lld nodes\n", number, text, t, static_cast<long long>(r.nodes));
      std::fflush(stdout);
    }
  }
  std::sort(ms.begin(), ms.end());
  std::sort(nodeCounts.begin(), nodeCounts.end());
  const double n = deals;
  std::printf("%s (%d places), %d random deals\n", board->Name().c_str(), board->Count(), deals);
  std::printf("  median %.3f ms, 90th percentile %.3f ms, median nodes %lld, mean nodes %.0f\n", ms[ms.size() / 2],
              ms[ms.size() * 9 / 10], static_cast<long long>(nodeCounts[nodeCounts.size() / 2]),
              static_cast<double>(nodes) / n);
  std::printf("  decided within 100 ms %.1f%%, within 1 s %.1f%%, winnable %.1f%%\n", 100 * within100 / n,
              100 * within1000 / n, 100 * winnable / n);
  if (!undecided.empty()) {
    std::printf("  undecided:");
    for (int32_t number : undecided) std::printf(" %d", number);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--games" && i + 1 < argc) {
      for (const char* s = argv[++i]; *s != '\0';) {
        char* end = nullptr;
        const long n = std::strtol(s, &end, 10);
        if (end == s) break;
        settings.games.push_back(static_cast<int32_t>(n));
        s = *end == ',' ? end + 1 : end;
      }
    } else if (arg == "--nodes" && i + 1 < argc) {
      settings.nodes = std::max(1LL, std::atoll(argv[++i]));
    } else if (arg == "--helper-run" && i + 1 < argc) {
      settings.options.helperRun = std::atoi(argv[++i]);
    } else if (arg == "--alone") {
      settings.options.helper = false;
    } else if (arg == "--dfs") {
      settings.options.restarts = false;
      settings.options.playouts = false;
      settings.options.wideRun = 0;
    } else if (arg == "--ms" && i + 1 < argc) {
      settings.ms = std::max(1LL, std::atoll(argv[++i]));
    } else if (i == 1 && std::atoi(argv[i]) > 0) {
      settings.deals = std::atoi(argv[i]);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) files = {"tsln.layout", "layouts/metropolis.layout"};
  for (const std::string& f : files) Run(f, settings);
  return 0;
}
