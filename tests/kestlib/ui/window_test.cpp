/*
 * Drives real windows, menus, tool bars and status bars through their wrapper classes and checks
 * what the window procedure gets to see. Most windows belong to one class whose procedure records
 * its messages in a shared list; a test clears the list, acts, and searches it. Sent messages are
 * in the list at once, posted ones only after events have run, so the place of each Pump call is
 * part of what is tested. Menus, pictures and the class are registered by constants before the
 * tests start; the last tests cover class icons and the menu bar's overflow arrow.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <vector>

#include "kestlib/context.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/statusbar.h"
#include "kestlib/ui/style.h"
#include "kestlib/ui/toolbar.h"
#include "kestlib/ui/window.h"
#include "ui_test_support.h"

using namespace res;
using ui_testing::Pump;

namespace {

// One message as the procedure received it. Pointers in lParam are kept as plain numbers, so they
// can be compared later but may no longer point at anything.
struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
// Shared by every test that uses the recording class and never emptied by itself: a test that
// looks at the first or last entry, or expects a message to be missing, has to clear it first.
std::vector<Seen> g_seen;

// Painting and mouse moves can arrive at moments a test does not control, so they are left out;
// otherwise checks on the first or last entry would depend on timing. Everything still goes on to
// the default procedure, which the close test relies on.
intptr_t RecordingProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m != msg::kPaint && m != msg::kMouseMove) g_seen.push_back({m, wp, lp});
  return DefaultWindowProc(w, m, wp, lp);
}

// The double-click flag goes with the mouse test, which expects a double-click message.
const bool kClass = RegisterWindowClass({"TestWindowClass", RecordingProc, kClassDoubleClicks});

// The tests rely on this layout: two popups on the bar, 40036 checked from the start, and 40053
// one level deeper in the last entry of Options.
const bool kMenu = AddMenu(9111, {
    Popup("&Game", {Item("&New\tCtrl+N", 40003), Separator(), Item("E&xit", 40001)}),
    Popup("&Options", {Item("&Sounds", 40036, kChecked), Popup("Tile &Size", {Item("Normal", 40053)})})});

// Tells only that the message came at some time since the last clear, not how often or in what
// order.
bool Saw(uint32_t m) {
  for (const Seen& s : g_seen)
    if (s.message == m) return true;
  return false;
}

TEST(Window, CreateSendsCreateAndPostArrivesLater) {
  g_seen.clear();
  clWindow w;
  int parameter = 5;
  ASSERT_TRUE(w.Create("TestWindowClass", "Title", kStyleOverlapped, nullptr, nullptr, 0, 0, &parameter));
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].message, msg::kCreate);
  // The last argument of Create reaches the procedure unchanged, as the lParam of the create
  // message.
  EXPECT_EQ(g_seen[0].lParam, reinterpret_cast<intptr_t>(&parameter));
  EXPECT_TRUE(w.Post(msg::kApp + 1, 7, 9));
  // Still queued here; only the Pump below lets it through. The Send further down needs none, as
  // it calls the procedure directly.
  EXPECT_FALSE(Saw(msg::kApp + 1));
  Pump();
  ASSERT_TRUE(Saw(msg::kApp + 1));
  EXPECT_EQ(w.Send(msg::kApp + 2, 1, 2), 0);
  EXPECT_EQ(g_seen.back().message, msg::kApp + 2u);
  EXPECT_TRUE(w.Destroy());
  EXPECT_TRUE(Saw(msg::kDestroy));
  EXPECT_FALSE(w.IsValid());
  EXPECT_FALSE(w.Show());
}

TEST(Window, WrapperDoesNotOwnTheWindow) {
  clWindow owner;
  ASSERT_TRUE(owner.Create("TestWindowClass", "Owner", kStyleOverlapped, nullptr, nullptr));
  // A QPointer becomes null when its widget is deleted, so the test can ask whether the window
  // still exists without touching it.
  QPointer<QWidget> handle = owner.Handle();
  {
    clWindow second(handle);
    second.Show();
  }
  Pump();
  ASSERT_FALSE(handle.isNull());
  EXPECT_TRUE(handle->isVisible());
  // Any wrapper may destroy the window, even a temporary one that did not create it.
  clWindow(handle).Destroy();
  Pump();
  EXPECT_TRUE(handle.isNull());
}

TEST(Window, CloseGoesThroughTheProcedure) {
  g_seen.clear();
  clWindow w;
  ASSERT_TRUE(w.Create("TestWindowClass", "Closing", kStyleOverlapped | kStyleVisible, nullptr, nullptr));
  QPointer<QWidget> handle = w.Handle();
  handle->close();
  // Both messages are there as soon as close() returns, without a Pump; the widget itself is
  // checked for deletion only after events have run.
  EXPECT_TRUE(Saw(msg::kClose));
  EXPECT_TRUE(Saw(msg::kDestroy));
  Pump();
  EXPECT_TRUE(handle.isNull());
}

TEST(Window, MouseAndTimerMessages) {
  g_seen.clear();
  clWindow w;
  QRect rect(10, 10, 300, 200);
  ASSERT_TRUE(w.Create("TestWindowClass", "Mouse", kStyleOverlapped | kStyleVisible, &rect, nullptr));
  // The focus proxy of the frame is the client area, the widget that takes mouse and key input.
  QWidget* client = w.Handle()->focusProxy();
  QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
  QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
  bool down = false, dbl = false;
  for (const Seen& s : g_seen) {
    if (s.message == msg::kLButtonDown) {
      down = true;
      EXPECT_EQ(PointX(s.lParam), 12);
      EXPECT_EQ(PointY(s.lParam), 34);
    }
    dbl = dbl || s.message == msg::kLButtonDblClk;
  }
  EXPECT_TRUE(down);
  EXPECT_TRUE(dbl);
  EXPECT_TRUE(w.SetTimer(4660, 5));
  // A 5 ms timer has time for several ticks in 40 ms, so a slow machine still gets one.
  QTest::qWait(40);
  EXPECT_TRUE(Saw(msg::kTimer));
  EXPECT_TRUE(w.KillTimer(4660));
  // The timer is already gone, and killing it again reports that.
  EXPECT_FALSE(w.KillTimer(4660));
  w.Destroy();
}

TEST(Window, FlushInputDropsWaitingInputAndDeliversTheRest) {
  g_seen.clear();
  clWindow w;
  QRect rect(10, 10, 300, 200);
  ASSERT_TRUE(w.Create("TestWindowClass", "Flush", kStyleOverlapped | kStyleVisible, &rect, nullptr));
  QWidget* client = w.Handle()->focusProxy();
  const QPointF at(20, 20);
  // Input waits in two forms here: Qt events on the client widget, and window messages posted
  // through the wrapper. The flush has to drop both.
  QCoreApplication::postEvent(client, new QMouseEvent(QEvent::MouseButtonPress, at, client->mapToGlobal(at),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(client, new QKeyEvent(QEvent::KeyPress, Qt::Key_U, Qt::NoModifier));
  w.Post(msg::kCommand, 40003);
  w.Post(msg::kLButtonDown, 0, PackPoint(5, 5));
  w.Post(msg::kApp + 3, 1, 2);
  ASSERT_TRUE(w.FlushInput());
  // Checked before the Pump, so the flush itself must have delivered it.
  EXPECT_TRUE(Saw(msg::kApp + 3)) << "other waiting messages are delivered";
  // Runs whatever is still queued: input that was merely delayed would show up now and fail the
  // checks below.
  Pump();
  EXPECT_FALSE(Saw(msg::kLButtonDown));
  EXPECT_FALSE(Saw(msg::kKeyDown));
  EXPECT_FALSE(Saw(msg::kCommand));
  // Input after the flush arrives as usual.
  QTest::mousePress(client, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
  EXPECT_TRUE(Saw(msg::kLButtonDown));
  EXPECT_FALSE(clWindow().FlushInput());
  w.Destroy();
}

TEST(Window, ClientSizeOfAHiddenWindowIsItsLaidOutSize) {
  // Windows sized to their contents measure the frame before they are shown.
  clWindow plain;
  QRect rect(0, 0, 360, 384);
  ASSERT_TRUE(plain.Create("TestWindowClass", "Plain", kStyleOverlapped, &rect, nullptr));
  // Without a menu the client area has the full size asked for, even though the window was never
  // shown.
  EXPECT_EQ(plain.ClientSize(), QSize(360, 384));
  clWindow withMenu;
  ASSERT_TRUE(withMenu.Create("TestWindowClass", "Menu", kStyleOverlapped, &rect, nullptr, 9111));
  const QSize client = withMenu.ClientSize();
  EXPECT_EQ(client.width(), 360);
  EXPECT_GT(client.height(), 300);
  // The menu bar takes its height from the client area: with these limits it may use 1 to 83 of
  // the 384 pixels, while the width stays whole.
  EXPECT_LT(client.height(), 384);
  plain.Destroy();
  withMenu.Destroy();
}

TEST(Window, ScrollBarsMoveOnlyWhereTheProcedurePutsThem) {
  clWindow w;
  QRect rect(0, 0, 300, 200);
  ASSERT_TRUE(w.Create("TestWindowClass", "Scroll", kStyleOverlapped | kStyleVisible, &rect, nullptr));
  EXPECT_TRUE(w.SetScrollRange(scroll::kHorizontal, 0, 500));
  EXPECT_TRUE(w.SetScrollPosition(scroll::kHorizontal, 100));
  EXPECT_TRUE(w.ShowScrollBars(true));
  int lo = -1, hi = -1;
  EXPECT_TRUE(w.GetScrollRange(scroll::kHorizontal, &lo, &hi));
  EXPECT_EQ(hi, 500);
  // The scroll constant serves as an index into the child list, so this depends on the order in
  // which the window holds its scroll bars.
  auto* bar = w.Handle()->findChildren<QScrollBar*>()[scroll::kHorizontal];
  g_seen.clear();
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().message, msg::kHScroll);
  EXPECT_EQ(LowWord(g_seen.back().wParam), scroll::kLineRight);
  EXPECT_EQ(g_seen.back().lParam, 0);
  // The recording procedure never sets a new position, so the bar must stay at 100 although the
  // action asked for a step.
  EXPECT_EQ(w.ScrollPosition(scroll::kHorizontal), 100);
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(LowWord(g_seen.back().wParam), scroll::kLeft);
  EXPECT_EQ(w.ScrollPosition(scroll::kHorizontal), 100);
  w.Destroy();
}

TEST(Window, EmptyWrapperAnswersFalse) {
  clWindow w;
  EXPECT_FALSE(w.Show());
  EXPECT_FALSE(w.SetText("x"));
  EXPECT_EQ(w.ClientSize(), QSize());
  EXPECT_FALSE(w.Post(msg::kApp));
  // Zero is also a valid answer from a procedure, so the result of Send alone does not tell an
  // empty wrapper from a real window.
  EXPECT_EQ(w.Send(msg::kApp), 0);
  EXPECT_FALSE(w.SetTimer(1, 10));
  clWindowPlacement p;
  EXPECT_FALSE(w.GetPlacement(p));
  EXPECT_FALSE(w.Create("NoSuchClass", "", kStyleOverlapped, nullptr, nullptr));
}

// ---- menus -------------------------------------------------------------------

TEST(Menu, LoadAttachChangeAndCommands) {
  clWindow w;
  ASSERT_TRUE(w.Create("TestWindowClass", "Menus", kStyleOverlapped, nullptr, nullptr, 9111));
  auto* bar = w.Handle()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[1]->text(), "&Options");

  clMenu options;
  // Index 1 is Options. Its count of 2 is Sounds and the Tile Size popup; items inside the popup
  // do not count.
  options.FromWindow(w.Handle(), 1);
  EXPECT_EQ(options.Count(), 2);
  EXPECT_TRUE(options.IsChecked(40036));
  EXPECT_TRUE(options.Check(40036, false));
  EXPECT_FALSE(options.IsChecked(40036));
  EXPECT_TRUE(options.Check(40053, true));  // inside the submenu
  // From here on the wrapper stands for the Tile Size popup, so the counts below are of its items:
  // Normal, then Small as well.
  EXPECT_TRUE(options.EnterLastSubmenu());
  EXPECT_TRUE(options.IsChecked(40053));
  EXPECT_TRUE(options.Append(40054, "Small"));
  EXPECT_EQ(options.Count(), 2);
  EXPECT_TRUE(options.Enable(40054, false));
  EXPECT_FALSE(options.IsEnabled(40054));
  EXPECT_TRUE(options.DeleteLast());
  EXPECT_EQ(options.Count(), 1);
  // The bar has only popups 0 and 1; a position past the end throws instead of returning false.
  EXPECT_THROW(options.FromWindow(w.Handle(), 5), clContextError);

  // Choosing an item posts its command to the window.
  g_seen.clear();
  clMenu game;
  game.FromWindow(w.Handle(), 0);
  // The first action of Game is New, command 40003. The command is posted, hence the Pump before
  // the search.
  game.Current()->actions()[0]->trigger();
  Pump();
  bool got = false;
  for (const Seen& s : g_seen)
    got = got || (s.message == msg::kCommand && LowWord(s.wParam) == 40003 && HighWord(s.wParam) == 0);
  EXPECT_TRUE(got);
  w.Destroy();
}

TEST(Menu, PopupResourceWithDefaultItem) {
  ASSERT_TRUE(AddMenu(9119, {Popup("Tray", {Item("Play", 40091), Separator(), Item("Exit", 40001)})}));
  clMenu tray;
  EXPECT_FALSE(tray.TryLoad(9999));
  EXPECT_THROW(tray.Load(9999), clContextError);
  ASSERT_TRUE(tray.TryLoad(9119));
  // The loaded resource has a single popup at its top level; the items are reached only after
  // stepping into it.
  ASSERT_TRUE(tray.EnterSubmenu(0));
  ASSERT_TRUE(tray.InsertDefault(0, 40092, "Tessellan"));
  // Play, the separator and Exit, plus the new item in front: separators count as entries.
  EXPECT_EQ(tray.Count(), 4);
  EXPECT_EQ(tray.CommandAt(0), 40092);
  EXPECT_EQ(tray.Current()->defaultAction()->text(), "Tessellan");
  EXPECT_TRUE(tray.Current()->defaultAction()->font().bold());
  EXPECT_TRUE(tray.Delete(40001));
  EXPECT_FALSE(tray.Delete(40001));
  tray.Destroy();
  EXPECT_EQ(tray.Count(), 0);
  EXPECT_FALSE(tray.Append(1, "x"));
}

// ---- bars --------------------------------------------------------------------

const bool kStrip = AddBitmap(9103, [] {
  // Three cells of 32 pixels side by side, matching the picture count of 3 given to the tool bars;
  // picture numbers run from 0 to 2.
  QImage strip(32 * 3, 32, QImage::Format_ARGB32);
  strip.fill(Qt::blue);
  return strip;
});

TEST(ToolBar, ButtonsCommandsAndStates) {
  clWindow w;
  QRect rect(0, 0, 640, 480);
  ASSERT_TRUE(w.Create("TestWindowClass", "Bars", kStyleOverlapped | kStyleVisible, &rect, nullptr));
  clToolBar bar;
  EXPECT_THROW(bar.Create(w.Handle(), 10000, 9999, 3), clContextError);
  bar.Create(w.Handle(), 10000, 9103, 3);
  EXPECT_TRUE(bar.AddSeparator());
  EXPECT_TRUE(bar.AddButton(0, 40021, "Undo"));
  EXPECT_TRUE(bar.AddButton(1, 40022));
  // The separator counts as a button, so it is entry 0 and is the one DeleteButton(0) removes
  // later.
  EXPECT_EQ(bar.ButtonCount(), 3);
  EXPECT_TRUE(bar.SetEnabled(40022, false));
  EXPECT_FALSE(bar.IsEnabled(40022));
  EXPECT_TRUE(bar.ChangeImage(40021, 2));
  EXPECT_FALSE(bar.ChangeImage(49999, 2));
  EXPECT_TRUE(bar.AutoSize());
  EXPECT_GE(bar.Height(), 32);
  EXPECT_EQ(bar.Handle()->width(), w.ClientSize().width());
  g_seen.clear();
  // The click must bring its command at once; no events are run before the search.
  static_cast<QAbstractButton*>(FindControl(bar.Handle(), 40021))->click();
  bool got = false;
  for (const Seen& s : g_seen) got = got || (s.message == msg::kCommand && LowWord(s.wParam) == 40021);
  EXPECT_TRUE(got);
  EXPECT_TRUE(bar.DeleteButton(0));
  EXPECT_EQ(bar.ButtonCount(), 2);

  clStatusBar status;
  status.Create(w.Handle());
  // Right edges of the parts, where -1 means up to the end of the bar. Three parts are numbered 0
  // to 2, so text for part 3 is refused.
  const int edges[] = {120, 300, -1};
  EXPECT_TRUE(status.SetParts(3, edges));
  EXPECT_TRUE(status.SetText(2, " 00:00.0"));
  EXPECT_FALSE(status.SetText(3, "x"));
  EXPECT_EQ(status.Text(2), " 00:00.0");
  EXPECT_GT(status.Height(), 0);
  status.Hide();
  // A hidden bar reports no height, so it takes no room when sizes are added up.
  EXPECT_EQ(status.Height(), 0);
  EXPECT_FALSE(status.IsShown());
  w.Destroy();
}

// A bar too narrow for its buttons: the overflow button opens a menu of
// the hidden ones, named by their labels here (the owner gives no tool
// tips), and choosing one sends its command.
TEST(ToolBar, HiddenButtonsAreInTheOverflowMenu) {
  clWindow w;
  QRect rect(0, 0, 220, 200);
  ASSERT_TRUE(w.Create("TestWindowClass", "Narrow", kStyleOverlapped | kStyleVisible, &rect, nullptr));
  clToolBar bar;
  bar.Create(w.Handle(), 10000, 9103, 3);
  // Eight pictures of 32 pixels need 256 before any margins, more than the window's 220. Only the
  // last button, 40107, is called Exit.
  for (int i = 0; i < 8; ++i) bar.AddButton(i % 3, 40100 + i, i == 7 ? " Exit " : " Other ");
  bar.AutoSize();
  ui_testing::Pump();
  // This is the object name Qt itself gives the extension button of a tool bar.
  auto* more = bar.Handle()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  ASSERT_NE(more, nullptr);
  ASSERT_TRUE(more->isVisible());
  // Open it as a click does (the names are taken then), and close it again.
  QTimer::singleShot(50, [] {
    // The timer is set before the press because an open menu can hold the press until it closes;
    // without it the test could wait forever.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  QTest::mousePress(more, Qt::LeftButton);
  QTest::mouseRelease(more, Qt::LeftButton);
  ui_testing::Pump();
  QMenu* menu = more->menu();
  ASSERT_NE(menu, nullptr);
  QAction* exit = nullptr;
  int hidden = 0;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    ++hidden;
    EXPECT_FALSE(a->text().isEmpty());
    EXPECT_FALSE(a->icon().isNull());
    // The label was " Exit " with spaces around it; the menu shows it without them.
    if (a->text() == "Exit") exit = a;
  }
  EXPECT_GT(hidden, 0);
  ASSERT_NE(exit, nullptr);
  g_seen.clear();
  exit->trigger();
  bool got = false;
  for (const Seen& s : g_seen) got = got || (s.message == msg::kCommand && LowWord(s.wParam) == 40107);
  EXPECT_TRUE(got);
  w.Destroy();
}

}  // namespace

namespace {

// A class icon reaches the window manager in the sizes it shows, not larger
// than 128 pixels however large the picture is; a small picture stays as it
// is.
TEST(Window, ClassIconsComeInTheSizesWindowManagersShow) {
  struct Case {
    int side;
    QList<QSize> sizes;
  };
  // The 48 pixel picture gives 32 and its own 48 rather than being enlarged to 64; the 16 pixel
  // one is too small for any reduction and stays alone.
  const std::vector<Case> cases = {
      {256, {QSize(32, 32), QSize(64, 64), QSize(128, 128)}},
      {48, {QSize(32, 32), QSize(48, 48)}},
      {16, {QSize(16, 16)}},
  };
  for (const Case& c : cases) {
    // Gives 9956, 9748 and 9716, so each case has its own picture, just as it has its own class
    // name.
    const int id = 9700 + c.side;
    AddBitmap(id, [side = c.side] {
      QImage image(side, side, QImage::Format_ARGB32);
      image.fill(Qt::darkGreen);
      return image;
    });
    const std::string name = "IconClass" + std::to_string(c.side);
    ASSERT_TRUE(RegisterWindowClass({name, DefaultWindowProc, 0, -1, id}));
    clWindow w;
    ASSERT_TRUE(w.Create(name, "Icon", kStyleOverlapped, nullptr, nullptr, 0));
    QList<QSize> sizes = w.Handle()->windowIcon().availableSizes();
    // Sorted by width because the expected lists are in rising order and the icon's own order
    // should not matter.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, c.sizes) << c.side;
    w.Destroy();
  }
}

}  // namespace

namespace {

// The application style draws the menu bar's overflow arrow itself; the
// button shows it when the menus do not fit.
TEST(Window, TheMenuBarOverflowShowsADrawnArrow) {
  // The name is kept, not the pointer: QApplication deletes the old style when a new one is set.
  const QString before = QApplication::style()->name();
  kest::ui::InstallApplicationStyle();
  QWidget window;
  auto* bar = new QMenuBar(&window);
  for (const char* title : {"&Game", "&Options", "&Layout", "&Statistics", "&Help"}) bar->addMenu(title);
  // Far too narrow for five titles, which forces the overflow button to appear.
  window.resize(150, 60);
  bar->setGeometry(0, 0, 150, bar->sizeHint().height());
  window.show();
  Pump();
  QToolButton* overflow = nullptr;
  // A menu bar can hold its overflow button hidden, so finding one is not enough; it has to be
  // visible.
  for (QToolButton* b : bar->findChildren<QToolButton*>())
    if (b->isVisible()) overflow = b;
  ASSERT_NE(overflow, nullptr);
  const QImage arrow = overflow->icon().pixmap(16, 16).toImage();
  int inked = 0;
  for (int y = 0; y < arrow.height(); ++y)
    for (int x = 0; x < arrow.width(); ++x) inked += qAlpha(arrow.pixel(x, y)) > 128;
  // Counts pixels more than half opaque, so an empty or nearly transparent icon fails.
  EXPECT_GT(inked, 10);
  ui_testing::Screenshot(&window, "menubar-overflow");
  // Puts the earlier style back for the tests that run afterwards in the same application.
  QApplication::setStyle(QStyleFactory::create(before));
}

}  // namespace
