/*
 * Carries POSIX signals into the Qt event loop through a pipe: the signal handler writes a byte,
 * and a notifier on the read end takes it out and runs the callback there.
 */
#include "kestlib/signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

namespace {

int g_wakeUp[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wakeUp[1], &byte, 1);
}

}  // namespace

namespace kest {

bool CallOnSignals(std::initializer_list<int> numbers, std::function<void()> handler) {
  QCoreApplication* app = QCoreApplication::instance();
  // The read end stays -1 until a pipe exists, so it also marks an earlier call.
  if (!app || g_wakeUp[0] >= 0 || pipe(g_wakeUp) != 0) return false;
  auto* notifier = new QSocketNotifier(g_wakeUp[0], QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [handler = std::move(handler)] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = read(g_wakeUp[0], &byte, 1);
    handler();
  });
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // Installed last, when the pipe and its reader are ready.
  for (int number : numbers) sigaction(number, &action, nullptr);
  return true;
}

}  // namespace kest
