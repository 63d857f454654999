/*
 * Finds the function that builds a game from its table row. FactoryOf looks up the row's key in
 * kRegistry, and CreateTableGame calls the result with that same row, so one factory can tell its
 * many games apart. Layout games bypass the table and go straight to CreateMatchGame. The layout
 * index that games share is also loaded and freed here, with failure returned as text for the
 * caller to show.
 */
#include "gamelist/registry.h"

#include <cstring>
#include <iterator>

#include "editor/ui/editor.h"
#include "gamelist/gameinfo.h"
#include "kestlib/file.h"
#include "kestlib/text.h"
#include "matching/layoutindex.h"
#include "matching/ui/match.h"
#include "puzzle/ui/puzzle.h"
#include "solitaire/ui/solitaire.h"

namespace {

// Rows by their file key. A family that is built adds its rows here.
struct clRegistration {
  // Has to equal the key of the game's row exactly, including case, because strcmp compares them.
  const char* key;
  clGameFactory create;
};

// Order matters only for a repeated key, where the first entry wins.
constexpr clRegistration kRegistry[] = {
    // Tile solitaire: the Crazy Quilt family.
    {"crazyquilt", &CreateSolitaireGame},
    {"indiancarpet", &CreateSolitaireGame},
    {"japaneserug", &CreateSolitaireGame},
    {"carpark", &CreateSolitaireGame},
    // Tile solitaire: the Klondike family.
    {"klondike", &CreateSolitaireGame},
    {"strictklondike", &CreateSolitaireGame},
    {"klondikedealthree", &CreateSolitaireGame},
    {"klondikegoldrush", &CreateSolitaireGame},
    {"longklondike", &CreateSolitaireGame},
    {"looseklondike", &CreateSolitaireGame},
    {"freeklondike", &CreateSolitaireGame},
    // Tile solitaire: the Gaps and Pyramid families.
    {"gaps", &CreateSolitaireGame},
    {"montana", &CreateSolitaireGame},
    {"simplegaps", &CreateSolitaireGame},
    {"valetparking", &CreateSolitaireGame},
    {"freeparking", &CreateSolitaireGame},
    {"slidegaps", &CreateSolitaireGame},
    {"compulsivegaps", &CreateSolitaireGame},
    {"pyramid", &CreateSolitaireGame},
    {"pyramidcomplete", &CreateSolitaireGame},
    {"continuouspyramid", &CreateSolitaireGame},
    {"easypyramid", &CreateSolitaireGame},
    // Tile solitaire: the FreeCell, Sea Towers and Spider families.
    {"freecell", &CreateSolitaireGame},
    {"longfreecell", &CreateSolitaireGame},
    {"seatowers", &CreateSolitaireGame},
    {"seabreeze", &CreateSolitaireGame},
    {"seawinds", &CreateSolitaireGame},
    {"sealevel", &CreateSolitaireGame},
    {"seacell", &CreateSolitaireGame},
    {"spider", &CreateSolitaireGame},
    {"shortspider", &CreateSolitaireGame},
    {"longspider", &CreateSolitaireGame},
    // Tile puzzles: the Four Rivers and Pelmanism families.
    {"fourrivers", &CreatePuzzleGame},
    {"shisensho", &CreatePuzzleGame},
    {"tworivers", &CreatePuzzleGame},
    {"foursquare", &CreatePuzzleGame},
    {"riverdeep", &CreatePuzzleGame},
    {"threedeep", &CreatePuzzleGame},
    {"fourdeep", &CreatePuzzleGame},
    {"pelmanism", &CreatePuzzleGame},
    {"bigpelmanism", &CreatePuzzleGame},
    {"smallpelmanism", &CreatePuzzleGame},
    {"pelmanismpairs", &CreatePuzzleGame},
    // Tile puzzles: the Wall, Waterfall and Stones families.
    {"greatwall", &CreatePuzzleGame},
    {"hardwall", &CreatePuzzleGame},
    {"easywall", &CreatePuzzleGame},
    {"waterfall", &CreatePuzzleGame},
    {"cumberland", &CreatePuzzleGame},
    {"wallpairs", &CreatePuzzleGame},
    {"stones", &CreatePuzzleGame},
    {"loosestones", &CreatePuzzleGame},
    {"freestones", &CreatePuzzleGame},
    {"throwingstones", &CreatePuzzleGame},
    {"smallstones", &CreatePuzzleGame},
    {"tinypebbles", &CreatePuzzleGame},
    // The layout editor.
    {"editor", &CreateEditorGame},
};

}  // namespace

// Scans from the top: "gaps" gives CreateSolitaireGame, "stones" gives CreatePuzzleGame, and an
// unlisted key gives nullptr.
clGameFactory FactoryOf(const clGameInfo& info) {
  for (const clRegistration& r : kRegistry) {
    // An entry with a null factory is passed over as if it were not listed.
    if (r.create && std::strcmp(r.key, info.key) == 0) return r.create;
  }
  return nullptr;
}

clGame* CreateTableGame(const clGameInfo& info) {
  const clGameFactory create = FactoryOf(info);
  // The test keeps an unlisted row from being called through a null pointer; the caller gets
  // nullptr instead.
  return create ? create(info) : nullptr;
}

clGame* CreateLayoutGame() { return CreateMatchGame(); }

std::string NotAvailableMessage(const clGameInfo& info) {
  return kest::Format("%s is not available in this version.", info.name);
}

std::string LoadSharedGameData() {
  // The folder is looked up at the time of the call, so the current folder has to be settled
  // before this runs.
  if (!LayoutIndex().LoadIndex(kest::CurrentFolder())) return "Unable to load layout (*.layout) files.\n";
  return {};
}

// Empties the same index that LoadSharedGameData fills, so it belongs after the last game or list
// that reads it.
void FreeSharedGameData() { LayoutIndex().Free(); }
