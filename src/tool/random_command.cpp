/*
 * Seeds a generator of its own and prints the values it then yields, one per line: COUNT of them,
 * or ten when none is given.
 */
#include <cstdio>
#include <cstdlib>

#include "kestlib/random.h"
#include "tool/commands.h"

int ToolRandom(const ToolArgs& args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: tsln-tool random SEED [COUNT]\n");
    return 2;
  }
  clRandom random;
  random.Seed(static_cast<int32_t>(std::strtol(args[0].c_str(), nullptr, 10)));
  const long count = args.size() > 1 ? std::strtol(args[1].c_str(), nullptr, 10) : 10;
  for (long i = 0; i < count; ++i) std::printf("%d\n", random.Next(0, 0));
  return 0;
}
