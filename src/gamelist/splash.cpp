#include "gamelist/splash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <future>
#include <memory>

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

// The splash picture made on a worker from a prefetched interface image;
// `source` is the first pixel of the part it was made from, and `from`
// keeps that image alive so the address stays its own.
struct Prepared {
  std::shared_ptr<const clImage> from;
  const uint8_t* source = nullptr;
  clImage picture;
};

std::future<Prepared>& Preparation() {
  static std::future<Prepared> preparation;
  return preparation;
}

// The splash picture from the interface image: its part at (0, 120),
// opaque, with the version over it.
bool Compose(const clImage& view, clImage& picture) {
  if (view.Width() != clSplash::kWidth || view.Height() != clSplash::kHeight) return false;
  if (!picture.CreateImage(clSplash::kWidth, clSplash::kHeight)) return false;
  picture.Copy(view, 0, 0);
  picture.SetAlpha(255);
  DrawVersion(picture);
  return true;
}

Prepared Prepare(const clPrefetchedImage& prefetch) {
  Prepared prepared;
  try {
    if (prefetch.done.valid() && prefetch.done.get()) {
      clImage view;
      view.View(*prefetch.image, 0, 120, clSplash::kWidth, clSplash::kHeight);
      if (Compose(view, prepared.picture)) {
        prepared.from = prefetch.image;
        prepared.source = view.Pixels();
        return prepared;
      }
    }
    // No picture to make: the font is loaded all the same.
    clImage scratch;
    if (scratch.CreateImage(clSplash::kWidth, clSplash::kHeight)) DrawVersion(scratch);
  } catch (...) {
    // The window's thread makes the picture itself and reports what fails.
  }
  return {};
}

// The worker's picture when it was made from the pixels of `view`.
bool TakePrepared(const clImage& view, clImage& picture) {
  std::future<Prepared>& preparation = Preparation();
  if (!preparation.valid()) return false;
  Prepared prepared = preparation.get();
  if (!prepared.source || prepared.source != view.Pixels()) return false;
  picture = std::move(prepared.picture);
  return true;
}

}  // namespace

void clSplash::PrefetchPicture(const std::string& dataFolder) {
  clCache::PrefetchInterfaceImage(dataFolder + "/tsln.iface");
}

std::jthread clSplash::PreparePicture() {
  std::promise<Prepared> done;
  Preparation() = done.get_future();
  return std::jthread([prefetch = clCache::PrefetchedInterfaceImage(), done = std::move(done)]() mutable {
    done.set_value(Prepare(prefetch));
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
  if (TakePrepared(view, picture_)) return true;
  return Compose(view, picture_);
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
