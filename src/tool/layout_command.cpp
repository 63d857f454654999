// tsln-tool deal and layout: the board and the deal exactly as the
// matching game makes them (a solitaire game type's deal: solitaire_command).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "kestlib/file.h"
#include "kestlib/random.h"
#include "matching/deal.h"
#include "matching/layout.h"
#include "matching/layoutindex.h"
#include "tool/commands.h"

// A path to a layout file, or else the name of an installed layout.
bool ToolLoadLayout(const std::string& what, clLayout& board) {
  // An existing file wins over an installed layout of the same name, and if it fails to load there
  // is no fallback to the installed ones.
  if (kest::FileExists(what)) {
    if (board.LoadFile(what)) return true;
    std::fprintf(stderr, "tsln-tool: \"%s\" is not a readable layout file\n", what.c_str());
    return false;
  }
  clLayoutIndex& index = LayoutIndex();
  // Loading the index first lets a missing set of installed layouts be reported apart from an
  // unknown name.
  if (!index.LoadIndex()) {
    std::fprintf(stderr, "tsln-tool: no installed layouts in \"%s\"\n", index.Folder().c_str());
    return false;
  }
  if (board.LoadByName(what)) return true;
  std::fprintf(stderr, "tsln-tool: no layout file or installed layout \"%s\"\n", what.c_str());
  return false;
}

bool ToolParseGameNumber(const std::string& text, int32_t& number) {
  // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be the number: for "12x" strtol stops at the x, so *end is not the
  // terminator and the text is refused. Where long has 64 bits, the kLast test keeps the cast
  // below from cutting off high digits. On failure `number` keeps its old value.
  if (text.empty() || *end != '\0' || errno != 0 || value < 1 || value > gamenumber::kLast) return false;
  number = static_cast<int32_t>(value);
  return true;
}

namespace {

void PrintList(const char* label, const int32_t* list) {
  std::printf(" %s", label);
  // A list ends at its first negative entry or at kListSize, so a full list needs no end mark; the
  // bound is tested before the entry is read.
  for (int k = 0; k < clLayout::kListSize && list[k] >= 0; ++k) std::printf(" %d", list[k]);
}

}  // namespace

int ToolDeal(const ToolArgs& args) {
  // Puzzles are asked first, so a puzzle's name takes precedence over a solitaire game or layout
  // called the same.
  if (int exitCode = 0; ToolPuzzleDeal(args, exitCode)) return exitCode;
  const bool random = args.size() == 3 && args[2] == "--random";
  int32_t number = 0;
  // The size test comes first, so args[1] is read only when there are two or three arguments.
  if ((args.size() != 2 && !random) || !ToolParseGameNumber(args[1], number)) {
    std::fprintf(stderr, "usage: tsln-tool deal LAYOUT|GAME NUMBER [--random]   (NUMBER 1 to 2147483647)\n");
    return 2;
  }
  if (IsSolitaireGame(args[0])) {
    if (random) {
      std::fprintf(stderr, "tsln-tool: --random is for layouts only\n");
      return 2;
    }
    return ToolSolitaireDeal(args[0], number);
  }
  auto board = std::make_unique<clLayout>();
  if (!ToolLoadLayout(args[0], *board)) return 1;
  clRandom& generator = SharedRandom();
  clDeal deal(*board, generator);
  // Seeding comes directly before the deal, so the tiles depend on the game number and not on
  // earlier draws from the shared generator.
  generator.Seed(number);
  if (random) {
    deal.DealRandom();
    deal.ShuffleUntilPair();
  } else {
    deal.DealGuaranteed(true);
  }
  for (int i = 0; i < board->Count(); ++i) {
    const clTile& t = board->Place(i);
    std::printf("%d %.3f %.3f %.3f %d %d\n", i, t.x, t.y, t.z, t.inPlay ? 1 : 0, t.face);
  }
  return 0;
}

int ToolLayout(const ToolArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tsln-tool layout FILE\n");
    return 2;
  }
  auto board = std::make_unique<clLayout>();
  if (!ToolLoadLayout(args[0], *board)) return 1;
  std::printf("name %s\n", board->Name().c_str());
  std::printf("places %d\n", board->Count());
  std::printf("columns %d\nrows %d\nlevels %d\n", board->Columns(), board->Rows(), board->Levels());
  std::printf("protected %d\n", (board->Flags() & layoutfile::kWriteProtected) ? 1 : 0);
  for (int i = 0; i < board->Count(); ++i) {
    const clTile& t = board->Place(i);
    std::printf("%d %.3f %.3f %.3f", i, t.x, t.y, t.z);
    PrintList("cover", board->CoverList(i));
    PrintList("support", board->SupportList(i));
    std::printf("\n");
  }
  return 0;
}
