/*
 * Supplies what a game screen does when it overrides nothing: the startup checks, player change,
 * repainting, the shortcut and the opening of a saved game. The methods work on the shared
 * settings and interface objects rather than on state of their own. Messages, the splash and
 * shared data are reached through hooks, which are tested before each call because they may be
 * unset.
 */
#include "game/game.h"

#include <cstdlib>

#include "game/commands.h"
#include "game/interface.h"
#include "game/shortcut.h"
#include "graphics/display.h"
#include "graphics/tileset.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "playerdata/settings.h"

namespace {

void FailStart(const char* message) {
  clInterface& ui = Interface();
  if (ui.hooks.removeSplash) ui.hooks.removeSplash();
  if (ui.hooks.showMessage) ui.hooks.showMessage(message);
}

// Copies the installed list into the settings' view of it.
void PublishTileSets(const std::vector<clTileSetInfo>& list) {
  // The settings hold their own copy, so this has to run again whenever the installed list is
  // rebuilt. The positions come last because they refer to the new list.
  clSettings& s = Settings();
  s.tileSets.clear();
  for (const clTileSetInfo& info : list) s.tileSets.push_back({info.path, info.description, info.type});
  s.FindTileSetPositions();
}

}  // namespace

clGame::~clGame() = default;

bool clGame::Initialize() {
  std::srand(TickCount());
  UpdateTitle();
  clInterface& ui = Interface();
  BuildTileSetList(ui.TileSets(), ui.BlankTileSet());
  PublishTileSets(ui.TileSets());
  if (ui.TileSets().empty()) {
    FailStart("Unable to load tileset (*.tiles) files.\n");
    return false;
  }
  clSettings& s = Settings();
  int32_t position = -1;
  // The remembered tile set may no longer be installed. Both stored choices then fall back to the
  // default and the positions are looked up again; only a missing default ends the start.
  if (!s.FindTileSet(s.tileSetFile, position)) {
    s.tileSetFile = clDisplay::kDefaultTileSet;
    s.solitaireTileSet = s.tileSetFile;
    s.FindTileSetPositions();
    if (!s.FindTileSet(s.tileSetFile, position)) {
      FailStart("Unable to load default tileset (tsln.tiles).\n");
      return false;
    }
  }
  if (ui.hooks.loadShared) {
    // The hook returns an error text; an empty one means success.
    const std::string failure = ui.hooks.loadShared();
    if (!failure.empty()) {
      FailStart(failure.c_str());
      return false;
    }
  }
  return true;
}

void clGame::Terminate() {
  if (Interface().hooks.freeShared) Interface().hooks.freeShared();
}

void clGame::ShowRules() { Interface().ShowHelp(0); }

void clGame::CreateShortcut() {
  const clSettings& s = Settings();
  if (!Interface().hooks.showMessage) return;
  if (CreateDesktopShortcut(s.playerName, s.gameName)) {
    Interface().hooks.showMessage(kest::Format("A desktop shortcut has been created for %s.", s.gameName.c_str()));
  } else {
    Interface().hooks.showMessage(kest::Format("The desktop shortcut for %s could not be created.", s.gameName.c_str()));
  }
}

void clGame::ChangePlayer(const std::string& player) {
  if (player.empty()) return;
  clSettings& s = Settings();
  // The player is switched first, since the title is built from the settings.
  s.SwitchPlayer(player);
  UpdateTitle();
  GameDisplay().DrawBackground();
  s.FindTileSetPositions();
  Refresh();
}

void clGame::Refresh() {
  GameDisplay().RestoreBackground();
  Interface().MainWindow().Invalidate();
}

void clGame::OpenFile(const std::string& path) {
  if (path.empty()) return;
  const clSettings& s = Settings();
  clDataFile file;
  char name[64];
  // Only the name at the head of the file is read here, to learn which game type it belongs to.
  const bool read = file.Open(path, s.playerName) && file.Read(name, sizeof name);
  file.Close();
  if (!read) {
    if (Interface().hooks.showMessage)
      Interface().hooks.showMessage(kest::Format("The file \"%s\" could not be opened as a saved game.", path.c_str()));
    return;
  }
  if (name[0] == '\0') {
    clDataFile::Delete(path, s.playerName);
  }
  // The bytes come raw from the file and may lack a terminator, so the last one is forced to zero.
  name[63] = '\0';
  // The request is recorded before the message is posted, so it is in place when the switch is
  // handled.
  Interface().RequestGame(name, path);
  Interface().MainWindow().Post(MSG_SWITCH_GAME);
}

void clGame::UpdateTitle() {
  Interface().MainWindow().SetText(kest::Format("Tessellan %s [%s]", "2.80", Settings().playerName.c_str()));
}
