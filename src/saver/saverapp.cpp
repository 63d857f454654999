#include "saver/saverapp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <memory>
#include <vector>

#include "kestlib/signals.h"
#include "kestlib/ui/window.h"
#include "saver/foreignwindow.h"
#include "saver/saverwindow.h"
#include "saver/setupdialog.h"
#include "saver/splash.h"

namespace {

constexpr char kApplicationName[] = "Tessellan Screen Saver";

// Shows the splash over `window` for two seconds with the saver quiet, then
// calls `after`.
void ShowSplash(clSaverWindow* window, std::function<void()> after) {
  QPointer<clSaverSplash> splash = clSaver::WantsSplash(window->width(), window->height())
                                       ? clSaverSplash::Create(window)
                                       : nullptr;
  if (!splash) {
    after();
    return;
  }
  window->SetQuiet(true);
  splash->show();
  QTimer::singleShot(clSaver::kSplashMilliseconds, window, [window, splash, after] {
    if (splash) splash->close();
    window->SetQuiet(false);
    after();
  });
}

// Leaves the event loop at once. quit() would first ask every top-level
// window to close, and the wrapper of a foreign window refuses, so the
// saver would run on.
void EndSaver() { QCoreApplication::exit(0); }

// xscreensaver and the session end a hack with SIGTERM: leave the loop in
// order so the settings are still saved.
void QuitOnTerminate() { kest::CallOnSignals({SIGTERM, SIGINT}, &EndSaver); }

int RunWindows(std::vector<std::unique_ptr<clSaverWindow>>& windows) {
  for (auto& w : windows) {
    if (!w->Start()) return 1;
    w->onSplash = [w = w.get()] { ShowSplash(w, [] {}); };
  }
  // The splash stands on the first window; every window starts after it.
  ShowSplash(windows.front().get(), [&windows] {
    for (auto& w : windows) w->Begin();
  });
  const int code = QApplication::exec();
  for (auto& w : windows) w->Stop();
  return code;
}

int RunFullScreen(bool endOnInput) {
  std::vector<std::unique_ptr<clSaverWindow>> windows;
  for (QScreen* screen : QGuiApplication::screens()) {
    auto w = std::make_unique<clSaverWindow>(endOnInput);
    w->setWindowTitle(kApplicationName);
    w->setGeometry(screen->geometry());
    w->onEnd = EndSaver;
    w->showFullScreen();
    windows.push_back(std::move(w));
  }
  if (windows.empty()) return 1;
  return RunWindows(windows);
}

// How often the foreign window is asked about its size and life.
constexpr int kFollowMilliseconds = 250;

int RunInside(uint64_t native) {
  const clForeignWindowState state = ForeignWindowState(native);
  if (state.known && !state.exists) return 1;
  std::unique_ptr<QWindow> foreign(QWindow::fromWinId(static_cast<WId>(native)));
  if (!foreign) return 1;
  QSize size = state.exists ? state.size : foreign->geometry().size();
  if (size.isEmpty()) size = QSize(320, 240);
  std::vector<std::unique_ptr<clSaverWindow>> windows;
  windows.push_back(std::make_unique<clSaverWindow>(false));
  clSaverWindow* w = windows.front().get();
  w->setAttribute(Qt::WA_NativeWindow);
  w->winId();
  w->windowHandle()->setParent(foreign.get());
  w->setGeometry(0, 0, size.width(), size.height());
  w->show();
  // The owner of the window may resize or destroy it at any time.
  QTimer follow;
  QObject::connect(&follow, &QTimer::timeout, w, [w, native] {
    const clForeignWindowState now = ForeignWindowState(native);
    if (now.known && !now.exists) {
      EndSaver();
    } else if (now.exists && !now.size.isEmpty() && now.size != w->size()) {
      if (!w->Resize(now.size.width(), now.size.height())) QApplication::exit(1);
    }
  });
  follow.start(kFollowMilliseconds);
  return RunWindows(windows);
}

}  // namespace

int RunSaver(const clSaverCommand& command) {
  SetApplicationName(kApplicationName);
  if (command.mode == SaverMode::kConfigure) {
    clSaverSetupDialog setup;
    setup.Run(nullptr);
    return 0;
  }
  // A SIGTERM that comes while the saver starts ends it in order too.
  QuitOnTerminate();
  switch (command.mode) {
    case SaverMode::kRun: return RunFullScreen(true);
    case SaverMode::kRoot: return RunFullScreen(false);
    case SaverMode::kPreview:
    case SaverMode::kEmbedded: return RunInside(command.window);
    default: return 2;
  }
}
