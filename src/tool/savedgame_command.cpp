// tsln-tool savedgame FILE: the header and history of a saved game file of
// the matching game, a tile solitaire game or a puzzle. The name in the
// header tells which game type's records follow.
#include <cstdio>
#include <memory>

#include "game/gamefile.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "matching/savedgame.h"
#include "puzzle/puzzlecodec.h"
#include "puzzle/puzzletypes.h"
#include "solitaire/solitairecodec.h"
#include "solitaire/solitairefactory.h"
#include "tool/commands.h"

namespace {

void PrintHeader(const std::string& name, int32_t number, int32_t mark, int32_t t) {
  std::printf("name: %s\n", name.c_str());
  std::printf("game number: %d\n", number);
  std::printf("guaranteed: %d\n", mark);
  std::printf("elapsed: %d (%02d:%02d.%1d)\n", t, t / 600, t / 10 - (t / 600) * 60, t % 10);
}

void PrintLocation(const clLocation& at) { std::printf("%d %d %d %d", at.kind, at.n[0], at.n[1], at.n[2]); }

void PrintMoves(const clMoveList& list) {
  for (std::size_t i = 0; i < list.End(); ++i) {
    const clMove& m = list.At(i);
    if (m.isPair) {
      std::printf("pair %d %d\n", m.tileA, m.tileB);
    } else if (m.isMove) {
      std::printf("move %d from ", m.moveId);
      PrintLocation(m.from);
      std::printf(" to ");
      PrintLocation(m.to);
      std::printf("\n");
    } else {
      std::printf("shuffle\n");
    }
  }
}

// A solitaire or puzzle file through the shared frame; 1 when it does not
// parse, -1 when the name is no such game type.
int PrintFramed(const std::string& path, const uint8_t* bytes, std::size_t size) {
  const std::string name = gamefile::NameOf(bytes, size);
  clRandom random;
  std::unique_ptr<clSolitaireRules> solitaire = CreateSolitaireRules(name, random);
  std::unique_ptr<clPuzzleRules> puzzle = solitaire ? nullptr : CreatePuzzleRules(name, random);
  std::unique_ptr<clMoveCodec> codec;
  if (solitaire) codec = std::make_unique<clSolitaireCodec>(*solitaire);
  if (puzzle) codec = std::make_unique<clPuzzleCodec>(*puzzle);
  if (!codec) return -1;
  clGameFile game;
  if (!gamefile::Parse(bytes, size, *codec, game)) {
    std::fprintf(stderr, "%s is a damaged saved game of %s\n", path.c_str(), name.c_str());
    return 1;
  }
  PrintHeader(game.name, game.gameNumber, game.mark, game.elapsed);
  std::printf("N: %zu\n", game.history.End());
  std::printf("P: %zu\n", game.history.Position());
  PrintMoves(game.history);
  if (game.hasSnapshot) {
    std::printf("snapshot: M %zu, position %zu\n", game.snapshot.End(), game.snapshot.Position());
    PrintMoves(game.snapshot);
  }
  return 0;
}

void PrintHistory(const clSavedHistory& history) {
  for (const clSavedRecord& r : history.records) {
    if (r.IsShuffle()) {
      std::printf("shuffle\n");
    } else {
      std::printf("pair %d %d\n", r.a, r.b);
    }
  }
}

}  // namespace

int ToolSavedGame(const ToolArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tsln-tool savedgame FILE\n");
    return 2;
  }
  // Only a regular file no larger than any saved game, as the game reads it.
  clFile file;
  std::unique_ptr<clMemory> block;
  if (file.Open(args[0])) block = file.ReadAll(savedgame::kMaxFileSize);
  if (!block) {
    std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
    return 1;
  }
  const std::size_t size = static_cast<std::size_t>(block->Size()) - 1;
  if (const int framed = PrintFramed(args[0], block->Data(), size); framed >= 0) return framed;
  clSavedGame game;
  if (!savedgame::Parse(block->Data(), size, game)) {
    std::fprintf(stderr, "%s is not a saved game\n", args[0].c_str());
    return 1;
  }
  PrintHeader(game.name, game.gameNumber, game.guaranteed, game.elapsed);
  std::printf("N: %zu\n", game.history.records.size());
  std::printf("P: %d\n", game.history.position);
  PrintHistory(game.history);
  if (game.hasSnapshot) {
    std::printf("snapshot: M %zu, position %d\n", game.snapshot.records.size(), game.snapshot.position);
    PrintHistory(game.snapshot);
  }
  return 0;
}
