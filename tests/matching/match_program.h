#pragma once
// The program's start-up steps for tests and benchmarks, offscreen and
// without splash or crash handler: menus, the main window, a player of its
// own and the interface with the stand-in game list.
#include <QApplication>
#include <QCoreApplication>
#include <string>

#include "game/interface.h"
#include "matching/ui/match.h"
#include "playerdata/settings.h"
#include "shell/offscreen.h"

namespace matchtest {

inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "tsln-match";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

inline void Pump() { PumpEvents(); }

// Once per process; false when a step fails.
inline bool StartProgram(const std::string& player, int width = 900, int height = 700) {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  EnsureApp();
  ok = StartOffscreenProgram(player, width, height);
  return ok;
}

// Starts a layout through the game list, as the command line does.
inline clMatch* StartLayout(const std::string& layout) {
  clInterface& ui = Interface();
  ui.RequestGame(layout, "");
  ui.SwitchGame();
  return dynamic_cast<clMatch*>(ui.Current());
}

}  // namespace matchtest
