#include <QApplication>
#include <QThread>
#include <cstdlib>

#include "game/commandline.h"
#include "gamelist/pictures.h"
#include "gamelist/splash.h"
#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/ui/fonts.h"
#include "kestlib/ui/style.h"
#include "playerdata/settings.h"
#include "shell/app.h"
#include "shell/arguments.h"
#include "shell/crash.h"
#include "shell/termination.h"

namespace {

// Exceptions cannot travel through the toolkit's event loop: a fault or an
// escaped error inside any event handler is reported and ends the program
// here, as it would at the entry.
class clApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const clException& e) {
      std::exit(ReportFault(e, Settings().supportAddress, &ShowExceptionBox));
    } catch (...) {
      std::exit(ReportUnknown(Settings().supportAddress, &ShowExceptionBox));
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The toolkit takes the first thread that uses it for its main thread:
  // this one, before any worker starts.
  QThread::currentThread();
  // The font configuration and the settings file load and the splash's
  // picture decodes while the toolkit connects to the display; the picture
  // is made while start-up goes on.
  const std::jthread fonts = kest::ui::PrefetchFontConfiguration();
  clRegistryKey::Prefetch();
  clSplash::PrefetchPicture(kest::DataFolder());
  // The window icon and the tool bar strip: the pictures the first window
  // shows.
  const std::jthread pictures = PrefetchPictureResources({100, 103});
  clApplication app(argc, argv);
  kest::ui::InstallApplicationStyle();
  const std::jthread splashPicture = clSplash::PreparePicture();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // Files named on the command line are meant from here; start-up moves to
  // the data folder.
  args = ResolveStartArguments(args, kest::CurrentFolder(), kest::DataFolder());
  try {
    if (!InitInstance(JoinArguments(args))) return 1;
    CloseOnTermination();
    return RunMessageLoop();
  } catch (const clException& e) {
    return ReportFault(e, Settings().supportAddress, &ShowExceptionBox);
  } catch (...) {
    return ReportUnknown(Settings().supportAddress, &ShowExceptionBox);
  }
}
