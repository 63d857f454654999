#include <QApplication>
#include <QStringList>

#include "game/commandline.h"
#include "playerdata/settings.h"
#include "shell/app.h"
#include "shell/crash.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  try {
    if (!InitInstance(JoinArguments(args))) return 1;
    return RunMessageLoop();
  } catch (const clException& e) {
    return ReportFault(e, Settings().supportAddress, &ShowMessageBox);
  } catch (...) {
    return ReportUnknown(Settings().supportAddress, &ShowMessageBox);
  }
}
