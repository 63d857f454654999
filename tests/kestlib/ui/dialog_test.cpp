/*
 * Drives modal dialogs and property sheets through clicks, keys and the close box, then checks
 * which handlers ran and what the modal call returned. WhenModal has to come before the call that
 * opens the window, because that call blocks and the queued lambda is what acts on the window and
 * ends it. Recorder logs handler calls as strings in order, while Page counts them; both carry
 * flags that make a handler refuse. Sheet pages initialise when first shown, so one that was never
 * visited neither loads nor applies.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <vector>

#include "kestlib/ui/controls.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/resource.h"
#include "ui_test_support.h"

using namespace res;
using ui_testing::WhenModal;

namespace {

const bool kTestDialog = AddDialog({9001, "Test Dialog", Column({
    Label("A number:"),
    Edit(1056, kDigits, 10),
    Row({Button(1060, "Other")}),
    Buttons({DefaultButton(1, "OK"), Button(2, "Cancel")})})});

const bool kPageA = AddDialog({9002, "First", Column({CheckBox(1065, "Include in Favorites"), Edit(1001)})});
const bool kPageB = AddDialog({9003, "Second", Column({CheckBox(1067, "AutoPlay")})});

// Pages shaped like the program's option pages, for the screenshot.
const bool kGeneral = AddDialog({9004, "General", Column({
    Group("Options", {CheckBox(1007, "Save games automatically"), CheckBox(1008, "Prompt before resigning"),
                      CheckBox(1009, "Display game tool bar"), CheckBox(1010, "Display game status bar"),
                      CheckBox(1013, "Play game sounds")}),
    Group("Preferred game count:", {Form({Field("Most Played", Edit(1014, kDigits, 6)),
                                          Field("Most Recent", Edit(1015, kDigits, 6))})})})});
const bool kBackground = AddDialog({9005, "Background", Column({
    Group("Background", {Radio(1024, "Solid Color"), Radio(1070, "Faded Color"), Radio(1025, "Stretched Image"),
                         Radio(1026, "Tiled Image")}),
    Row({ComboBox(1028, 24, kExpand), Button(1029, "Browse...")})})});

// Records the calls the dialog procedure makes, in order.
struct Recorder : clDialog {
  std::vector<std::string> calls;
  bool allowOk = true;
  bool allowCancel = true;
  bool OnMessage(WindowHandle, uint32_t m, uintptr_t, intptr_t, intptr_t&) override {
    // Other messages are left out so that the exact call lists the tests compare hold commands
    // only.
    if (m == msg::kCommand) calls.push_back("message");
    return false;
  }
  bool OnCommand(WindowHandle, int code, int id, WindowHandle) override {
    calls.push_back("command " + std::to_string(id) + "/" + std::to_string(code));
    // True marks the command as handled and ends its journey; other ids go on, with 1 reaching
    // OnOK and 2 reaching OnCancel.
    return id == 1060;
  }
  void OnInit(WindowHandle dialog) override {
    calls.push_back("init");
    // The controls must exist by the time OnInit runs, since real dialogs fill them there.
    EXPECT_NE(FindControl(dialog, 1056), nullptr);
  }
  bool OnOK(WindowHandle) override {
    calls.push_back("ok");
    return allowOk;
  }
  bool OnCancel(WindowHandle) override {
    calls.push_back("cancel");
    return allowCancel;
  }
};

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  // Delivered synchronously, so the effects can be checked on the line after the call.
  QApplication::sendEvent(w, &press);
}

TEST(Dialog, OkButtonRunsOnOkAndEndsWithOne) {
  Recorder r;
  WhenModal([](QWidget* d) { static_cast<QAbstractButton*>(FindControl(d, 1))->click(); });
  EXPECT_TRUE(DoModalOwned(&r, 9001, nullptr));
  // A command passes through OnMessage and then OnCommand, and gets to OnOK only because both
  // returned false. "1/0" is control 1 with code 0.
  EXPECT_EQ(r.calls, (std::vector<std::string>{"init", "message", "command 1/0", "ok"}));
}

TEST(Dialog, EnterWithRefusingOnOkLeavesItOpen) {
  Recorder r;
  r.allowOk = false;
  WhenModal([&r](QWidget* d) {
    FindControl(d, 1056)->setFocus();
    Key(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(r.calls.back(), "ok");
    // Without this the second Return would be refused too and the modal call would not come back.
    // The two attempts make up the count of 2 below.
    r.allowOk = true;
    Key(d, Qt::Key_Return);
  });
  EXPECT_TRUE(DoModalOwned(&r, 9001, nullptr));
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "ok"), 2);
}

TEST(Dialog, CloseBoxAndEscapeTakeTheCancelPath) {
  for (int how = 0; how < 2; ++how) {
    Recorder r;
    WhenModal([how](QWidget* d) {
      if (how == 0) d->close();
      else Key(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(DoModalOwned(&r, 9001, nullptr));
    EXPECT_EQ(r.calls.back(), "cancel") << how;
    // Closing the window and pressing Escape both arrive as a command from control 2, just as a
    // click on Cancel would.
    EXPECT_NE(std::find(r.calls.begin(), r.calls.end(), "command 2/0"), r.calls.end());
  }
}

TEST(Dialog, RefusedCancelKeepsItOpenAndPressCancelEndsIt) {
  Recorder r;
  r.allowCancel = false;
  WhenModal([&r](QWidget* d) {
    d->close();
    EXPECT_TRUE(d->isVisible());
    r.allowCancel = true;
    PressCancel(d);
  });
  EXPECT_FALSE(DoModalOwned(&r, 9001, nullptr));
}

TEST(Dialog, HandledCommandDoesNotClose) {
  Recorder r;
  WhenModal([](QWidget* d) {
    static_cast<QAbstractButton*>(FindControl(d, 1060))->click();
    EXPECT_TRUE(d->isVisible());
    // OnCommand handled the click on 1060, so the dialog is still open and must be ended
    // explicitly. The 7 comes back as the result of DoModalResult.
    EndDialog(d, 7);
  });
  EXPECT_EQ(DoModalResult(&r, 9001, nullptr), 7);
}

intptr_t PlainProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefaultWindowProc(w, m, wp, lp); }
// Registered during static initialisation, since Create looks the class up by name.
const bool kPlainClass = RegisterWindowClass({"DialogOwnerClass", PlainProc});

TEST(Dialog, CentredOnAMaximisedOwner) {
  clWindow main;
  ASSERT_TRUE(main.Create("DialogOwnerClass", "Main", kStyleOverlapped, nullptr, nullptr));
  main.ShowMaximized();
  // Lets the maximised size take effect before the dialog reads the owner's position.
  ui_testing::Pump();
  Recorder r;
  WhenModal([&main](QWidget* d) {
    const QPoint owner = main.WindowRect().center();
    const QPoint own = d->frameGeometry().center();
    // Two pixels of slack absorb the rounding when odd widths and heights are halved.
    EXPECT_LE(std::abs(owner.x() - own.x()), 2);
    EXPECT_LE(std::abs(owner.y() - own.y()), 2);
    PressCancel(d);
  });
  EXPECT_FALSE(DoModal(&r, 9001, main));
  main.Destroy();
}

TEST(Dialog, MissingResourceFails) {
  Recorder r;
  // No WhenModal is needed: with no template for 8999 nothing opens, and not even OnInit is
  // called.
  EXPECT_FALSE(DoModalOwned(&r, 8999, nullptr));
  EXPECT_TRUE(r.calls.empty());
}

// ---- property sheets -------------------------------------------------------

struct Page : clPropertyPage {
  using clPropertyPage::clPropertyPage;
  bool leave = true;
  bool accept = true;
  int inits = 0, applies = 0, kills = 0;
  void OnInit(WindowHandle) override { ++inits; }
  bool OnKillActive(WindowHandle page) override {
    ++kills;
    // Called even when the page is going to refuse, because the default marks the page unchanged.
    // Its result is dropped in favour of leave.
    clPropertyPage::OnKillActive(page);
    return leave;
  }
  bool OnApply(WindowHandle page) override {
    // Counted before the decision, so refused attempts are included. With accept false the base
    // OnApply is not run.
    ++applies;
    return accept && clPropertyPage::OnApply(page);
  }
  bool OnCommand(WindowHandle, int, int id, WindowHandle) override {
    // Marking the page as changed is what enables the sheet's Apply button.
    if (id == 1065) SetChanged(this, true);
    return id == 1065;
  }
};

QTabWidget* Tabs(QWidget* sheet) { return sheet->findChild<QTabWidget*>(); }
// Removes the mnemonic marker before comparing, so a button labelled "&Apply" is found as "Apply".
QAbstractButton* SheetButton(QWidget* sheet, const QString& text) {
  for (auto* b : sheet->findChildren<QAbstractButton*>())
    if (b->text().remove('&') == text) return b;
  return nullptr;
}

TEST(PropertySheet, PageThatRefusesCannotBeLeft) {
  Page a(9002), b(9003);
  a.leave = false;
  clPropertySheet sheet;
  sheet.AddPage(&a, "General");
  // With no title given, the tab takes the caption of the page's dialog template, "Second".
  sheet.AddPage(&b);
  WhenModal([&](QWidget* s) {
    QTabWidget* tabs = Tabs(s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "General");
    EXPECT_EQ(tabs->tabText(1), "Second");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The next page is not loaded until the current one has agreed to be left.
    EXPECT_EQ(b.inits, 0);
    a.leave = true;
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(b.inits, 1);
    EXPECT_EQ(b.Sheet(), s);
    SheetButton(s, "Cancel")->click();
  });
  EXPECT_EQ(sheet.Run(clWindow(), "Options"), 0);
  EXPECT_EQ(a.applies + b.applies, 0);
}

TEST(PropertySheet, ApplyFollowsChangesAndRefusalKeepsSheetOpen) {
  Page a(9002), b(9003);
  clPropertySheet sheet;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  WhenModal([&](QWidget* s) {
    QAbstractButton* apply = SheetButton(s, "Apply");
    EXPECT_FALSE(apply->isEnabled());
    static_cast<QAbstractButton*>(FindControl(s, 1065))->click();
    EXPECT_TRUE(apply->isEnabled());
    a.accept = false;
    SheetButton(s, "OK")->click();
    EXPECT_TRUE(s->isVisible());
    // Leaving the page on OK marked it unchanged (the default OnKillActive).
    EXPECT_FALSE(apply->isEnabled());
    // Marks the page changed again; Apply is disabled at this point, and Qt ignores click() on a
    // disabled button.
    static_cast<QAbstractButton*>(FindControl(s, 1065))->click();
    a.accept = true;
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    SheetButton(s, "OK")->click();
  });
  // The refused OK, the Apply click and the final OK each call OnApply on the first page, which
  // makes three.
  EXPECT_EQ(sheet.Run(clWindow(), "Options"), 1);
  // Only the page that was shown applies.
  EXPECT_EQ(a.applies, 3);
  EXPECT_EQ(b.applies, 0);
}

TEST(PropertySheet, TwoPagesLookLikeOptions) {
  clPropertyPage general(9004), background(9005);
  clPropertySheet sheet;
  sheet.AddPage(&general);
  sheet.AddPage(&background);
  WhenModal([](QWidget* s) {
    static_cast<QAbstractButton*>(FindControl(s, 1007))->setChecked(true);
    static_cast<QAbstractButton*>(FindControl(s, 1013))->setChecked(true);
    static_cast<QLineEdit*>(FindControl(s, 1014))->setText("5");
    static_cast<QLineEdit*>(FindControl(s, 1015))->setText("5");
    ui_testing::Screenshot(s, "property_sheet_general");
    // The second page loads on first showing, so its tab is selected before control 1025 is looked
    // up.
    Tabs(s)->setCurrentIndex(1);
    static_cast<QAbstractButton*>(FindControl(s, 1025))->setChecked(true);
    ui_testing::Screenshot(s, "property_sheet_background");
    SheetButton(s, "Cancel")->click();
  });
  EXPECT_EQ(sheet.Run(clWindow(), "Options"), 0);
}

TEST(PropertySheet, QuerySiblingsReloadsEveryShownPage) {
  Page a(9002), b(9003), c(9003);
  clPropertySheet sheet;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  sheet.AddPage(&c);
  WhenModal([&](QWidget* s) {
    Tabs(s)->setCurrentIndex(1);
    // Runs OnInit again on the pages shown so far, the caller included, which takes a and b from 1
    // to 2.
    QuerySiblings(&b);
    SheetButton(s, "OK")->click();
  });
  EXPECT_EQ(sheet.Run(clWindow(), "Options"), 1);
  EXPECT_EQ(a.inits, 2);
  EXPECT_EQ(b.inits, 2);
  EXPECT_EQ(c.inits, 0);  // never shown
  EXPECT_EQ(c.applies, 0);
  // The link to the sheet is cleared once the sheet has closed.
  EXPECT_EQ(a.Sheet(), nullptr);
}

TEST(PropertySheet, SeventeenthPageIsIgnored) {
  // Declared before the sheet, so the pages outlive it; the sheet is only given raw pointers.
  std::vector<std::unique_ptr<Page>> pages;
  clPropertySheet sheet;
  for (int i = 0; i < 17; ++i) {
    pages.push_back(std::make_unique<Page>(9003));
    sheet.AddPage(pages.back().get());
  }
  // The limit is 16 pages, and the extra AddPage leaves the count unchanged.
  EXPECT_EQ(sheet.PageCount(), 16);
}

}  // namespace
