/*
 * Turns the arguments and XSCREENSAVER_WINDOW into one command and runs it; an invalid one prints
 * the usage and returns 2. QApplication comes first because it removes Qt's own options from argv.
 */
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "saver/commandline.h"
#include "saver/saverapp.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  const char* xscreensaver = std::getenv("XSCREENSAVER_WINDOW");
  const clSaverCommand command = ParseSaverCommand(args, xscreensaver ? xscreensaver : "");
  if (command.mode == SaverMode::kInvalid) {
    std::fprintf(stderr, "usage: tilesaver [/s | /c | /p WINDOW | -window-id ID | -root]\n");
    return 2;
  }
  return RunSaver(command);
}
