/*
 * Prints the description, type, level and sizes held in one tile set file, returning 2 for a wrong
 * argument count, 1 when the file can't be read and 0 once everything is printed.
 */
#include <cstdio>

#include "graphics/tileset.h"
#include "tool/commands.h"

int ToolTileSet(const ToolArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tsln-tool tileset FILE\n");
    return 2;
  }
  clTileSetInfo info;
  if (!info.Read(args[0])) {
    std::fprintf(stderr, "tsln-tool: cannot read tile set \"%s\" (%s)\n", args[0].c_str(),
                 info.error ? info.error : "not a package");
    return 1;
  }
  std::printf("description: %s\ntype: %d\nlevel: %d\n", info.description.c_str(), info.type, info.level);
  for (const clTileSize& s : info.sizes) std::printf("%d %d %d %d\n", s.width, s.height, s.depthX, s.depthY);
  for (const clSymbolSize& s : info.symbolSizes) std::printf("%d %d\n", s.width, s.height);
  return 0;
}
