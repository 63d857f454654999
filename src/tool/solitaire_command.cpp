// tsln-tool deal for the solitaire game types: the tile records exactly as
// the game deals and lays them out.
#include <cstdio>
#include <memory>

#include "kestlib/random.h"
#include "solitaire/solitairefactory.h"
#include "tool/commands.h"

bool IsSolitaireGame(const std::string& game) { return FindSolitaireGame(game) != nullptr; }

int ToolSolitaireDeal(const std::string& game, int32_t number) {
  clRandom random;
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(game, random);
  if (!rules) return 1;
  rules->Deal(number);
  for (const clTile& t : rules->Tiles()) {
    if (t.inPlay) {
      std::printf("%d %d 1 %d %.3f %.3f %.3f\n", t.id, t.face, t.faceDown ? 1 : 0, t.x, t.y, t.z);
    } else {
      std::printf("%d %d 0 0 0.000 0.000 0.000\n", t.id, t.face);
    }
  }
  return 0;
}
