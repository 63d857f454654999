/*
 * Feeds each result read from the file into one statistics object, then prints that object's
 * summary rows set by set. The checks on the file's summary come in between, since they decide
 * whether the collected results may be shown at all.
 */
#include <cstdio>
#include <string>

#include "playerdata/logfile.h"
#include "playerdata/statistics.h"
#include "playerdata/statisticstext.h"
#include "tool/commands.h"

// Reads a statistics log or climb file (by its ".climb" ending) without
// changing it, and prints what the summary list of each set would show.
int ToolStats(const ToolArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tsln-tool stats FILE\n");
    return 2;
  }
  const std::string& path = args[0];
  const bool climb = path.ends_with(".climb");
  clStatistics statistics;
  clLogSummary summary;
  if (!ReadLogFile(path, climb, [&statistics](const clResult& r) { statistics.AddLoaded(r); }, summary)) {
    std::fprintf(stderr, "tsln-tool: cannot read \"%s\"\n", path.c_str());
    return 1;
  }
  // A file without a first line passes this test and prints its sets from empty statistics.
  if (summary.hasFirstLine && !summary.headerOk) {
    std::fprintf(stderr, "tsln-tool: \"%s\" does not begin with \"%s\"; the game sets it aside\n", path.c_str(),
                 std::string(kLogHeader).c_str());
    return 1;
  }
  if (summary.climbBroken) {
    std::printf("Climb broken at line %d: the game discards the whole climb\n\n", summary.brokenLine);
    // Results may have been added before the break was found, so the whole object is replaced.
    statistics = clStatistics();
  }
  static const char* const kSetNames[kSetCount] = {"All", "Normal", "Climb Mode", "Guaranteed", "Random"};
  for (int set = 0; set < kSetCount; ++set) {
    std::printf("[%s]\n", kSetNames[set]);
    for (const std::string& row : SummaryRows(statistics, set, climb)) std::printf("%s\n", row.c_str());
    std::printf("\n");
  }
  std::printf("Lines dropped: %d\n", summary.dropped);
  return 0;
}
