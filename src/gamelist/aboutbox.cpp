/*
 * Opens one about window at a time. Show draws the picture into a new object first and makes the
 * window after it, so a failed drawing leaves no window behind. The window carries the object in a
 * property from its create message on, and its destroy message deletes that object. One string
 * serves as window class and as object name, which is how Find recognises an open box.
 */
#include "gamelist/aboutbox.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "gamelist/pictures.h"
#include "graphics/device.h"
#include "kestlib/context.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/textpainter.h"

namespace {

constexpr const char* kClassName = "TSLNAboutClass";
constexpr const char* kObjectProperty = "tslnAboutBox";
constexpr const char* kVersion = "2.80";
constexpr const char* kDate = "February 2022";

}  // namespace

WindowHandle clAboutBox::Find() {
  // Found by its window class, as the class name is what marks it.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String(kClassName) && w->isVisible()) return w;
  }
  return nullptr;
}

void clAboutBox::LoadAboutBitmap() {
  // The text goes onto a copy in picture_, not onto the image the cut came from. A font that
  // cannot be made only ends the writing early: the box still opens, with less text or none.
  clImage view;
  if (!clCache::GetInterfaceImage(view, 400, 120, kWidth, kHeight) || !picture_.CreateImage(kWidth, kHeight))
    RaiseContext("clAboutBox::LoadAboutBitmap");
  picture_.Copy(view, 0, 0);
  picture_.SetAlpha(255);
  clTextPainter text;
  if (!text.CreateFont(20, 700, false) || !text.Attach(picture_)) return;
  const std::string title = std::string("Tessellan ") + kVersion;
  text.SetTextColour(0x000000);
  // Black at offsets 4,8 and 3,7 and then white at 2,6 gives the title a shadow two pixels deep.
  // The white pass must come last.
  text.DrawCentred(title, 4, 8, 396, 20);
  text.DrawCentred(title, 3, 7, 396, 20);
  text.SetTextColour(0xFFFFFF);
  text.DrawCentred(title, 2, 6, 396, 20);
  text.Detach();
  clTextPainter date;
  if (!date.CreateFont(16, 700, false) || !date.Attach(picture_)) return;
  date.SetTextColour(0xFFFFFF);
  date.SetShadowColour(0x000000);
  date.SetShadowOffset(1, 1);
  date.DrawCentred(kDate, 1, 28, 398, 16);
  date.Detach();
}

intptr_t clAboutBox::Procedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Null until the create message has stored the pointer that CreateAboutWindow passed as its last
  // argument.
  auto* box = static_cast<clAboutBox*>(window->property(kObjectProperty).value<void*>());
  switch (message) {
    case msg::kCreate:
      window->setProperty(kObjectProperty, QVariant::fromValue(reinterpret_cast<void*>(lParam)));
      return 0;
    case msg::kPaint: {
      clWindow w(window);
      QRect damaged;
      if (w.BeginPaint(&damaged)) {
        // Window and picture have the same size, so the damaged corner is also the source corner.
        if (box) w.PaintFrom(box->picture_, damaged, damaged.x(), damaged.y());
        w.EndPaint();
      }
      return 0;
    }
    case msg::kCommand:
      if (LowWord(wParam) == kIdOk) {
        clWindow(window).Destroy();
        return 0;
      }
      break;
    case msg::kDestroy:
      // The window owns its object from creation on.
      window->setProperty(kObjectProperty, QVariant());
      delete box;
      return 0;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

void clAboutBox::CreateAboutWindow(WindowHandle owner) {
  RegisterPictureResources();
  if (!IsWindowClassRegistered(kClassName)) RegisterWindowClass({kClassName, Procedure, 0, -1, 100});
  const QRect rect(0, 0, kWidth, kHeight);
  if (!window_.Create(kClassName, "About Tessellan", kStylePopup | kStyleOverlapped, &rect, owner, 0, 0, this))
    RaiseContext("clAboutBox::CreateAboutWindow");
  QWidget* w = window_.Handle();
  w->setObjectName(QLatin1String(kClassName));
  w->setWindowFlags((w->windowFlags() | Qt::Dialog | Qt::WindowCloseButtonHint) &
                    ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The client area is exactly the picture.
  w->setFixedSize(kWidth, kHeight);
  clButton ok;
  // 80 wide at x 160 centres the button: (400 - 80) / 2 = 160.
  ok.CreateChild(w, kIdOk, "OK", QRect(160, 260, 80, 24));
  window_.CenterOnParent();
  window_.Show();
}

bool clAboutBox::Show(WindowHandle owner) {
  if (Find()) return true;
  auto* box = new clAboutBox;
  try {
    box->LoadAboutBitmap();
    box->CreateAboutWindow(owner);
  } catch (const clContextError&) {
    // Once the window exists it owns the object, so deleting it here as well would free it twice.
    if (box->window_.IsValid()) {
      box->window_.Destroy();  // its destroy message deletes the object
    } else {
      delete box;
    }
    return false;
  }
  return true;
}
