#pragma once
// The program's start-up steps for tests and benchmarks, offscreen and
// without splash or crash handler: menus, the main window, a player of its
// own and the interface with the stand-in game list.
#include <QApplication>
#include <QCoreApplication>
#include <optional>
#include <string>

#include "game/interface.h"
#include "game/menus.h"
#include "kestlib/file.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/window.h"
#include "matching/ui/match.h"
#include "playerdata/settings.h"
#include "shell/app.h"
#include "gamelist/gamelist.h"
#include "gamelist/registry.h"

namespace matchtest {

inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "tsln-match";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

inline void Pump() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// Once per process; false when a step fails.
inline bool StartProgram(const std::string& player, int width = 900, int height = 700) {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  EnsureApp();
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
  if (s.ChoosePlayerAtStart([player]() -> std::optional<std::string> { return player; }) ==
      clStartPlayer::kCancelled)
    return false;
  if (!ui.Initialize(main)) return false;
  main.SetSize(width, height);
  main.Show();
  Pump();
  ok = true;
  return true;
}

// Starts a layout through the game list, as the command line does.
inline clMatch* StartLayout(const std::string& layout) {
  clInterface& ui = Interface();
  ui.RequestGame(layout, "");
  ui.SwitchGame();
  return dynamic_cast<clMatch*>(ui.Current());
}

}  // namespace matchtest
