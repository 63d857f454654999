#include "shell/termination.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <csignal>

#include "game/interface.h"
#include "kestlib/signals.h"
#include "playerdata/settings.h"

void CloseProgram() {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Its own loop has to return before the window under it can go.
    modal->close();
    QTimer::singleShot(0, &CloseProgram);
    return;
  }
  clInterface& ui = Interface();
  Settings().returnToEditor = false;
  // From a game the first Exit returns to the game list, the second closes.
  for (int i = 0; i < 2 && ui.MainWindow().IsValid(); ++i) ui.Exit();
}

void CloseOnTermination() { kest::CallOnSignals({SIGTERM, SIGHUP, SIGINT}, &CloseProgram); }
