// Dialogs and sheets on a screen smaller than they are (the program runs
// on a 1024 x 560 offscreen screen here): every one shows whole inside the
// screen, title bar included, with its buttons in reach; and their texts
// stay readable on coloured backgrounds under light and dark desktop
// colours.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include "kestlib/ui/dialog.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"
#include "ui_test_support.h"

using namespace res;
using ui_testing::Screenshot;
using ui_testing::WhenModal;

namespace {

using ui_testing::Contrast;

constexpr int kTall = 9801, kWide = 9802, kSmall = 9803, kTallPage = 9804, kColoured = 9805;

const bool kDialogs = [] {
  AddDialog({kTall, "Tall", Column({Label("Top line", 9810), Spacing(900), Label("Last line", 9811),
                                    Buttons({DefaultButton(kIdOk, "OK"), Button(kIdCancel, "Cancel")})})});
  AddDialog({kWide, "Wide", Column({Label(std::string(260, 'W'), 9812), Buttons({DefaultButton(kIdOk, "OK")})})});
  AddDialog({kSmall, "Small", Column({Label("Fits anywhere", 9813), Buttons({DefaultButton(kIdOk, "OK")})})});
  AddDialog({kTallPage, "Page", Column({Label("Page top", 9814), Spacing(800), CheckBox(9815, "At the bottom")})});
  AddDialog({kColoured, "Results", Column({TabControl(9816), Label("Games won: 3", 9817),
                                           Group("Select Game", {Edit(9818, kDigits, 10)}, 9819),
                                           CheckBox(9820, "Remember"), Buttons({DefaultButton(kIdOk, "OK")})})});
  return true;
}();

QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// An owner window where a player may have left the main window.
std::unique_ptr<QWidget> Owner(const QRect& where) {
  auto owner = std::make_unique<QWidget>();
  owner->setGeometry(where);
  owner->show();
  ui_testing::Pump();
  return owner;
}

// The button is on screen once its scroll area (if any) brings it in.
bool Reachable(QWidget* dialog, QWidget* button) {
  if (auto* scroll = dialog->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(button);
  ui_testing::Pump();
  return button->isVisible() && !button->visibleRegion().isEmpty() &&
         dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()));
}

TEST(DialogOnSmallScreen, EveryShapeAndOwnerPlaceShowsWholeInsideTheScreen) {
  (void)kDialogs;
  ASSERT_EQ(ScreenArea().height(), 560);
  struct Case {
    int dialog;
    QRect owner;
  } cases[] = {
      {kTall, {0, 0, 640, 585}},      // the owner at the top: centred, the title would be above the screen
      {kTall, {300, 200, 640, 480}},
      {kWide, {0, 0, 640, 480}},
      {kSmall, {700, 400, 640, 480}},  // an owner partly off the right and bottom edges
      {kSmall, {-500, -300, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + " over " + std::to_string(c.owner.x()) + "," + std::to_string(c.owner.y()));
    auto owner = Owner(c.owner);
    clDialog plain;
    bool checked = false;
    WhenModal([&](QWidget* d) {
      checked = true;
      const QRect frame = d->frameGeometry();
      EXPECT_TRUE(ScreenArea().contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                << frame.height();
      auto* ok = qobject_cast<QAbstractButton*>(FindControl(d, kIdOk));
      ASSERT_NE(ok, nullptr);
      EXPECT_TRUE(Reachable(d, ok));
      if (c.dialog == kTall && c.owner.topLeft() == QPoint(0, 0)) Screenshot(d, "dialog-small-screen");
      ok->click();
    });
    EXPECT_TRUE(DoModalOwned(&plain, c.dialog, owner.get()));
    EXPECT_TRUE(checked);
  }
}

TEST(DialogOnSmallScreen, ATallPropertySheetShowsInsideTheScreen) {
  auto owner = Owner({0, 0, 640, 585});
  clPropertyPage page(kTallPage);
  clPropertySheet sheet;
  sheet.AddPage(&page);
  WhenModal([](QWidget* d) {
    EXPECT_TRUE(ScreenArea().contains(d->frameGeometry()));
    QWidget* bottom = FindControl(d, 9815);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(Reachable(d, bottom));
    d->close();
  });
  sheet.RunOwned(owner.get(), "Options");
}

// ---- colours

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x30));
  p.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  p.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  p.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
  p.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  return p;
}

// Colours a dialog asks for: a background for everything, a text colour for
// the texts that have a number (or none at all).
struct Colouring : clDialog {
  int64_t background = -1;
  int64_t text = -1;
  bool OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t lParam, intptr_t& result) override {
    if (message != msg::kCtlColor || !lParam) return false;
    auto* colour = reinterpret_cast<clControlColour*>(lParam);
    if (colour->controlId == 9819) return false;  // the group keeps the dialog's colours
    colour->backgroundColour = background;
    if (colour->controlId != 0) colour->textColour = text;
    result = 1;
    return true;
  }
  void OnInit(WindowHandle dialog) override {
    auto* tabs = qobject_cast<QTabBar*>(FindControl(dialog, 9816));
    if (tabs) {
      tabs->addTab("All games");
      tabs->addTab("Climb Mode");
    }
  }
};

TEST(DialogColours, TextsStayReadableOnEveryBackgroundInLightAndDarkDesktops) {
  const QPalette light = QApplication::palette();
  struct Case {
    const char* name;
    int64_t background, text;
  } cases[] = {
      {"navy-yellow", 0x800000, 0x00FFFF},  // colour references: blue in the high byte
      {"green-white", 0x008000, 0xFFFFFF},
      {"purple-none", 0x800080, -1},
      {"none-darkblue", -1, 0x400000},
      {"pale-white", 0xF0F0F0, 0xFFFFFF},
      {"none-none", -1, -1},
  };
  for (bool dark : {false, true}) {
    QApplication::setPalette(dark ? DarkPalette() : light);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dark ? " dark" : " light"));
      Colouring dialog;
      dialog.background = c.background;
      dialog.text = c.text;
      WhenModal([&](QWidget* d) {
        std::vector<QWidget*> texts = {FindControl(d, 9817), FindControl(d, 9819), FindControl(d, 9820),
                                       FindControl(d, 9816)};
        for (QWidget* w : texts) {
          ASSERT_NE(w, nullptr);
          const QPalette p = w->palette();
          EXPECT_GE(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5)
              << w->metaObject()->className() << " " << p.color(QPalette::WindowText).name().toStdString() << " on "
              << p.color(QPalette::Window).name().toStdString();
        }
        if (std::string(c.name) == "navy-yellow") Screenshot(d, dark ? "dialog-colours-dark" : "dialog-colours");
        d->close();
      });
      DoModalOwned(&dialog, kColoured, nullptr);
    }
  }
  QApplication::setPalette(light);
}

}  // namespace
