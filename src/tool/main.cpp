/*
 * Runs the subcommand named by the first argument and passes its result on as the process exit
 * code. One table drives both the lookup and the usage text, so a new row makes a command callable
 * and listed at once. A missing or unknown command prints the usage to stderr and ends with 2.
 */
#include <cstdio>
#include <cstring>

#include "tool/commands.h"

namespace {

const ToolCommand kCommands[] = {
    {"random", "random SEED [COUNT]      values of the deal generator after Seed(SEED)", &ToolRandom},
    {"stats", "stats FILE               summary of a statistics log or climb file", &ToolStats},
    {"deal", "deal LAYOUT|GAME NUMBER [--random]   the deal of a game number, one line per place or tile", &ToolDeal},
    {"solve", "solve LAYOUT NUMBER [--random] [--budget MS]   whether a deal can be cleared, and the pairs that do it", &ToolSolve},
    {"import", "import FILE OUT.layout [--map NAME]   a layout of another format saved as a layout file", &ToolImport},
    {"layout", "layout FILE              a layout's name, extent, places and lists", &ToolLayout},
    {"savedgame", "savedgame FILE           a matching game's saved game: header, history and snapshot", &ToolSavedGame},
    {"tileset", "tileset FILE             a tile set's description, type, level, tile and symbol sizes", &ToolTileSet},
};

void Usage() {
  std::fprintf(stderr, "usage: tsln-tool COMMAND ARGS...\ncommands:\n");
  for (const ToolCommand& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  for (const ToolCommand& c : kCommands) {
    // argc is at least 2 here, so a command without arguments gets an empty list, not an invalid
    // range.
    if (std::strcmp(argv[1], c.name) == 0) return c.run(ToolArgs(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "tsln-tool: unknown command \"%s\"\n", argv[1]);
  Usage();
  return 2;
}
