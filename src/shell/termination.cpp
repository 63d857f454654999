#include "shell/termination.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <unistd.h>

#include "game/interface.h"
#include "playerdata/settings.h"

namespace {

int g_wakeUp[2] = {-1, -1};

void OnTermination(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wakeUp[1], &byte, 1);
}

}  // namespace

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

void CloseOnTermination() {
  if (g_wakeUp[0] >= 0 || pipe(g_wakeUp) != 0) return;
  auto* notifier = new QSocketNotifier(g_wakeUp[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = read(g_wakeUp[0], &byte, 1);
    CloseProgram();
  });
  struct sigaction action {};
  action.sa_handler = &OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}
