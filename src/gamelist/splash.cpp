#include "gamelist/splash.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "gamelist/picturewindow.h"
#include "graphics/device.h"
#include "kestlib/random.h"
#include "kestlib/ui/textpainter.h"
#include "playerdata/settings.h"

namespace {

constexpr const char* kClassName = "TSLNSplashClass";
constexpr const char* kVersion = "2.80";

// Waits while still answering paint requests, so the picture stays whole
// and the main window paints as soon as it asks to; the player's input
// waits until the splash is gone.
void WaitPainting(uint32_t milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The version over the picture: a black double shadow, then white text.
void DrawVersion(clImage& picture) {
  clTextPainter text;
  if (!text.CreateFont(20, 700, false) || !text.Attach(picture)) return;
  const std::string version = std::string("Version ") + kVersion;
  text.SetTextColour(0x000000);
  text.DrawLeft(version, 22, 70, clSplash::kWidth, 20);
  text.DrawLeft(version, 21, 69, clSplash::kWidth, 20);
  text.SetTextColour(0xFFFFFF);
  text.DrawLeft(version, 20, 68, clSplash::kWidth, 20);
  text.Detach();
}

}  // namespace

void clSplash::PrefetchPicture(const std::string& dataFolder) {
  clCache::PrefetchInterfaceImage(dataFolder + "/tsln.iface");
}

std::jthread clSplash::WarmFont() {
  return std::jthread([] {
    clImage scratch;
    if (scratch.CreateImage(kWidth, kHeight)) DrawVersion(scratch);
  });
}

clSplash::clSplash() : clock(TickCount), wait(WaitPainting) {}

clSplash::~clSplash() { Remove(); }

intptr_t clSplash::Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (PictureWindowMessage(window, message, lParam)) return 0;
  if (message == msg::kClose) return 0;  // only start-up ends the splash
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool clSplash::MakePicture() {
  clImage view;
  if (!clCache::GetInterfaceImage(view, 0, 120, kWidth, kHeight)) return false;
  if (!picture_.CreateImage(kWidth, kHeight)) return false;
  picture_.Copy(view, 0, 0);
  picture_.SetAlpha(255);
  DrawVersion(picture_);
  return true;
}

bool clSplash::Show(WindowHandle owner) {
  if (IsShown()) return true;
  if (!Settings().ChooseDataPath([this] { return MakePicture(); })) return false;
  if (!IsWindowClassRegistered(kClassName)) RegisterWindowClass({kClassName, Procedure});
  QRect rect(0, 0, kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desk = screen->geometry();
    rect.moveTo(desk.left() + (desk.width() - kWidth) / 2, desk.top() + (desk.height() - kHeight) / 2);
  }
  if (!window_.Create(kClassName, "Tessellan", kStylePopup, &rect, owner, 0, kStyleTopmost, &picture_)) return false;
  window_.Show();
  window_.UpdateNow();
  shownAt_ = clock();
  return true;
}

void clSplash::Close() {
  if (!IsShown()) return;
  const uint32_t up = clock() - shownAt_;
  if (up < kMinimumShowTime) wait(kMinimumShowTime - up);
  Remove();
}

void clSplash::Remove() {
  if (window_.IsValid()) window_.Destroy();
  window_.Forget();
}

clSplash& Splash() {
  static clSplash splash;
  return splash;
}
