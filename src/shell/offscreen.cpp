/*
 * Brings the game up inside another process, with nobody there to answer questions. The steps
 * build on each other: the window class before the window, the hooks, data folder and player
 * before Initialize, and the events pumped last.
 */
#include "shell/offscreen.h"

#include <QCoreApplication>
#include <optional>

#include "game/interface.h"
#include "game/menus.h"
#include "gamelist/gamelist.h"
#include "gamelist/registry.h"
#include "kestlib/file.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"
#include "shell/app.h"

// One pass may not be enough, as handling an event can post others. Deferred deletes are sent by
// name because processEvents may leave them for an event loop to deliver.
void PumpEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

bool StartOffscreenProgram(const std::string& player, int width, int height) {
  kest::SetProductName(kProductName);
  SetApplicationName(kProductName);
  RegisterGameMenus();
  clWindowClass windowClass;
  windowClass.name = kMainWindowClass;
  windowClass.procedure = &MainWindowProc;
  RegisterWindowClass(windowClass);
  clWindow main;
  if (!main.Create(kMainWindowClass, "Tessellan 2.80", kStyleOverlapped | kStyleClipChildren, nullptr, nullptr, 111))
    return false;
  AttachAccelerators(main.Handle(), 110);
  clInterface& ui = Interface();
  ui.hooks.showMessage = [](const std::string&) {};
  ui.hooks.createGameList = &CreateGameListScreen;
  ui.hooks.loadShared = &LoadSharedGameData;
  ui.hooks.freeShared = &FreeSharedGameData;
  if (!kest::SetFolder(kest::DataFolder())) return false;
  clSettings& s = Settings();
  // The callback hands over the given name at once, with no dialog.
  if (s.ChoosePlayerAtStart([player]() -> std::optional<std::string> { return player; }) ==
      clStartPlayer::kCancelled)
    return false;
  if (!ui.Initialize(main)) return false;
  main.SetSize(width, height);
  main.Show();
  PumpEvents();
  return true;
}
