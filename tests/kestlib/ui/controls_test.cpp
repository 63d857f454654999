/*
 * Exercises the control wrappers against live widgets. A test built on Harness hands over a body,
 * and Run opens dialog 9010, whose OnInit queues that body to run once the dialog is up and then
 * cancels the dialog so that the modal call returns. Commands and notifications arriving meanwhile
 * collect in two vectors, which bodies read to tell a user's action from a change made by code.
 * The later tests skip the dialog and build their widgets under a plain parent.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <functional>

#include "kestlib/context.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/dialog.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/resource.h"
#include "ui_test_support.h"

using namespace res;
using ui_testing::WhenModal;

namespace {

// The initialiser registers the template before main starts, so it is there for each test that
// opens 9010. The bodies look controls up by these ids; 4242 is left out on purpose to stand for a
// missing control.
const bool kControls = AddDialog({9010, "Controls", Column({
    Edit(1000), CheckBox(1001, "Check"), ComboBox(1002), ListBox(1003), MultiListBox(1004), TabControl(1005),
    ListView(1006, 30, 6, kSortHeaders), Label("Static", 1007), HScrollBar(1008),
    Buttons({DefaultButton(1, "OK"), Button(2, "Cancel")})})});

// Runs `body` inside a live dialog 9010 and records its commands.
struct Harness : clDialog {
  std::function<void(WindowHandle)> body;
  std::vector<std::pair<int, int>> commands;  // id, code
  std::vector<clNotification> notes;
  // The body cannot run here, because the dialog is still being set up; it is queued until the
  // dialog is modal.
  void OnInit(WindowHandle) override {
    WhenModal([this](QWidget* d) {
      body(d);
      // Ends the modal call so that Run returns. A failed ASSERT inside the body returns from the
      // body alone, so this line is still reached.
      PressCancel(d);
    });
  }
  bool OnCommand(WindowHandle, int code, int id, WindowHandle) override {
    commands.emplace_back(id, code);
    // False leaves the command unhandled, so recording it does not stop Cancel from closing the
    // dialog.
    return false;
  }
  bool OnMessage(WindowHandle, uint32_t m, uintptr_t, intptr_t l, intptr_t&) override {
    // The message carries a pointer to the notification; storing a copy keeps the fields readable
    // after the handler has returned.
    if (m == msg::kNotify) notes.push_back(*reinterpret_cast<clNotification*>(l));
    return false;
  }
  // Blocks until the dialog has ended, which is why bodies can capture the test's locals by
  // reference.
  void Run() { DoModalOwned(this, 9010, nullptr); }
  bool Saw(int id, int code) const {
    return std::find(commands.begin(), commands.end(), std::make_pair(id, code)) != commands.end();
  }
};

TEST(EditBox, GetNumberTable) {
  // The starting value matters as well as the text. Text that is no number sets the value to 0,
  // yet the result is false when it started at 0 and true when it started at 5 or 3. Surrounding
  // blanks are accepted, and both ends of the int32_t range parse, while 2147483648, one past the
  // top, fails and gives 0.
  struct Case {
    const char* text;
    int32_t in;
    bool ok;
    int32_t out;
  } cases[] = {
      {"123", 0, true, 123},         {" -42 ", 0, true, -42},          {"12x", 0, false, 0},
      {"12x", 5, true, 0},           {"", 0, false, 0},                {"2147483647", 0, true, 2147483647},
      {"2147483648", 0, false, 0},   {"-2147483648", 0, true, INT32_MIN}, {"-", 3, true, 0},
  };
  Harness h;
  h.body = [&](WindowHandle d) {
    clEditBox box(d, 1000);
    for (const Case& c : cases) {
      box.SetText(c.text);
      int32_t value = c.in;
      EXPECT_EQ(box.GetNumber(value), c.ok) << c.text;
      EXPECT_EQ(value, c.out) << c.text;
    }
    // Four bytes hold three characters and the NUL, so "abcdef" comes back as "abc" and still
    // counts as success. An empty box gives false.
    char buffer[4];
    box.SetText("abcdef");
    EXPECT_TRUE(box.GetText(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abc");
    box.SetText("");
    EXPECT_FALSE(box.GetText(buffer, sizeof buffer));
    EXPECT_TRUE(box.LimitText(3));
    // Nobody has typed anything, so this shows that SetText announces its change, unlike selecting
    // a combo box entry from code.
    EXPECT_TRUE(h.Saw(1000, notify::kEditChange));
  };
  h.Run();
  // A box bound to no control answers with false and does not raise.
  clEditBox empty;
  int32_t v = 3;
  EXPECT_FALSE(empty.GetNumber(v));
  EXPECT_FALSE(empty.SetText("x"));
}

TEST(Controls, MissingControlsRaiseTheirContextTexts) {
  Harness h;
  h.body = [](WindowHandle d) {
    auto text = [](const std::function<void()>& make) -> std::string {
      try {
        make();
      } catch (const clContextError& e) {
        return e.text;
      }
      // Returned instead of failing here, so that the EXPECT_EQ of the constructor that did not
      // raise reports it.
      return "no raise";
    };
    EXPECT_EQ(text([&] { clWindow(d, 4242); }), "clWindow::clWindow");
    EXPECT_EQ(text([&] { clControl(d, 4242); }), "clControl::clControl");
    EXPECT_EQ(text([&] { clButton(d, 4242); }), "clButton::Initialize");
    EXPECT_EQ(text([&] { clCheckBox(d, 4242); }), "clCheckBox::Initialize");
    EXPECT_EQ(text([&] { clEditBox(d, 1001); }), "clEditBox::Initialize");  // wrong kind
    EXPECT_EQ(text([&] { clComboBox(d, 4242); }), "clComboBox::Initialize");
    EXPECT_EQ(text([&] { clListView(d, 1003); }), "clListView::Initialize");
    // The text names the stage that failed. For a tab control, a missing id already fails in
    // clControl, whereas an existing control of another kind, the list box 1003, gets as far as
    // clTabControl::Initialize.
    EXPECT_EQ(text([&] { clTabControl(d, 4242); }), "clControl::clControl");
    EXPECT_EQ(text([&] { clTabControl(d, 1003); }), "clTabControl::Initialize");
    clButton b;
    // Bind reports a missing control through its result where the constructor raises, and the same
    // object can be bound again afterwards.
    EXPECT_FALSE(b.Bind(d, 4242));
    EXPECT_TRUE(b.Bind(d, 1));
  };
  h.Run();
}

TEST(Controls, CheckBoxIsCheckedOnlyWhenChecked) {
  Harness h;
  h.body = [&h](WindowHandle d) {
    clCheckBox box(d, 1001);
    EXPECT_FALSE(box.IsChecked());
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    auto* raw = qobject_cast<QCheckBox*>(FindControl(d, 1001));
    raw->setTristate(true);
    // Qt's own isChecked() is true for a partly checked box, so this state tells the wrapper's
    // stricter answer apart from it.
    raw->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(box.IsChecked());
    // Aims at the indicator near the left edge, because a check box ignores clicks on the blank
    // space beyond its label, where its centre may lie.
    QTest::mouseClick(raw, Qt::LeftButton, Qt::NoModifier, QPoint(6, raw->height() / 2));
    EXPECT_TRUE(h.Saw(1001, notify::kClicked));
  };
  h.Run();
}

TEST(Controls, ComboBoxStringsAndSelection) {
  Harness h;
  h.body = [&h](WindowHandle d) {
    clComboBox combo(d, 1002);
    int index = -1;
    EXPECT_FALSE(combo.Selection(index));
    for (const char* name : {"Alice", "bob", "Bobby", "Carol"}) EXPECT_TRUE(combo.AddString(name, &index));
    EXPECT_EQ(index, 3);
    // SelectString matches the start of an entry, ignoring case, and begins after the given index.
    // "BOB" finds "bob" at 1; "bob" searched after 1 finds "Bobby" at 2; "a" searched after 3, the
    // last entry, goes on from the top and finds "Alice" at 0.
    EXPECT_TRUE(combo.SelectString("BOB"));
    EXPECT_TRUE(combo.Selection(index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(combo.SelectString("bob", 1));  // searching after the first match
    combo.Selection(index);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(combo.SelectString("a", 3));  // wraps round to the top
    combo.Selection(index);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(combo.SelectString("Zed"));
    char text[4];
    // The failed search for "Zed" left the selection on "Alice", which is cut to three characters
    // to fit the buffer.
    EXPECT_TRUE(combo.SelectedText(text, sizeof text));
    EXPECT_STREQ(text, "Ali");
    // Selecting from code tells nobody; the player's choice does.
    EXPECT_FALSE(h.Saw(1002, notify::kSelChange));
    QTest::keyClick(FindControl(d, 1002), Qt::Key_Down);
    EXPECT_TRUE(h.Saw(1002, notify::kSelChange));
    EXPECT_TRUE(combo.Clear());
    EXPECT_EQ(combo.Count(), 0);
  };
  h.Run();
  clComboBox none;
  EXPECT_FALSE(none.AddString("x"));
}

TEST(Controls, ListBoxesSingleAndMulti) {
  Harness h;
  h.body = [](WindowHandle d) {
    clListBox list(d, 1003);
    for (const char* name : {"one", "two", "three"}) list.AddString(name);
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_TRUE(list.Select(1));
    std::string text;
    EXPECT_TRUE(list.SelectedText(text));
    EXPECT_EQ(text, "two");
    // Deleting "one" moves "two" to 0 and "three" to 1, so index 2 is past the end from here on.
    EXPECT_TRUE(list.DeleteString(0));
    EXPECT_FALSE(list.DeleteString(5));
    EXPECT_TRUE(list.Text(1, text));
    EXPECT_EQ(text, "three");
    EXPECT_FALSE(list.Text(2, text));

    clMultiSelectListBox multi(d, 1004);
    for (int i = 0; i < 5; ++i) multi.AddString("game " + std::to_string(i));
    multi.SetSelected(1, true);
    multi.SetSelected(3, true);
    int items[4];
    EXPECT_EQ(multi.SelectedCount(), 2);
    EXPECT_EQ(multi.SelectedItems(4, items), 2);
    EXPECT_EQ(items[0], 1);
    EXPECT_EQ(items[1], 3);
    // The first argument is the capacity of the array. Two entries are selected, but only one
    // fits, and the result is the number stored.
    EXPECT_EQ(multi.SelectedItems(1, items), 1);
  };
  h.Run();
  clListBox none;
  EXPECT_FALSE(none.AddString("x"));
  EXPECT_EQ(none.SelectedCount(), 0);
}

TEST(Controls, TabControlValuesAndNotifications) {
  Harness h;
  h.body = [&h](WindowHandle d) {
    clTabControl tabs(d, 1005);
    // The last argument is a value kept with the tab. It differs from the position for tabs 1 and
    // 2, so ItemValue(1) giving 2 cannot be the index.
    EXPECT_TRUE(tabs.InsertItem(0, "Klondike", 0));
    EXPECT_TRUE(tabs.InsertItem(1, "Climb Mode", 2));
    EXPECT_TRUE(tabs.InsertItem(2, "Solitaire", 1));
    EXPECT_EQ(tabs.ItemValue(1), 2);
    EXPECT_TRUE(tabs.Select(2));
    EXPECT_EQ(tabs.Selection(), 2);
    EXPECT_TRUE(h.notes.empty());
    // Changing the tab bar directly bypasses the wrapper and so counts as the user's choice,
    // whereas Select above left the notes empty.
    qobject_cast<QTabBar*>(FindControl(d, 1005))->setCurrentIndex(1);
    ASSERT_EQ(h.notes.size(), 1u);
    EXPECT_EQ(h.notes[0].code, notify::kTabSelChange);
    EXPECT_EQ(h.notes[0].controlId, 1005);
    EXPECT_EQ(h.notes[0].item, 1);
  };
  h.Run();
}

// Receives the values given to InsertItem, not rows or texts. A negative result puts a first, so
// 10, 11, 12 become 12, 11, 10.
int ByValueDescending(intptr_t a, intptr_t b, intptr_t) { return a > b ? -1 : (a < b ? 1 : 0); }

TEST(ListView, ItemsColumnsSortAndViews) {
  Harness h;
  h.body = [&h](WindowHandle d) {
    clListView view(d, 1006);
    EXPECT_EQ(view.View(), clListView::kDetails);
    EXPECT_TRUE(view.InsertColumn(0, 140, "Game"));
    EXPECT_TRUE(view.InsertColumn(1, 60, "Wins"));
    EXPECT_EQ(view.ColumnWidth(1), 60);
    const char* names[] = {"Klondike", "Spider", "Pyramid"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(view.InsertItem(i, 0, names[i], 10 + i), i);
      EXPECT_TRUE(view.SetItemText(i, 1, std::to_string(i * 3)));
    }
    EXPECT_EQ(view.Count(), 3);
    EXPECT_EQ(view.ItemValue(2), 12);
    EXPECT_EQ(view.SelectionMark(), -1);
    view.Select(0);
    EXPECT_TRUE(view.Sort(0, &ByValueDescending));
    EXPECT_EQ(view.ItemText(0, 0), "Pyramid");
    // Pyramid was inserted as row 2 with 2 * 3 in this column, so the 6 shows that a sort moves
    // whole rows.
    EXPECT_EQ(view.ItemText(0, 1), "6");
    EXPECT_EQ(view.SelectionMark(), 2);  // the selection moved with its item

    // Baseline for the counts below. Each switch to a different icon or list view adds one, so
    // large icons, list and small icons make three; asking again for the current view adds
    // nothing.
    const int arranged = view.ArrangeCount();
    view.ViewDetails();
    EXPECT_EQ(view.ArrangeCount(), arranged);
    view.ViewLargeIcons();
    EXPECT_EQ(view.View(), clListView::kLargeIcons);
    EXPECT_EQ(view.ArrangeCount(), arranged + 1);
    view.ViewLargeIcons();
    EXPECT_EQ(view.ArrangeCount(), arranged + 1);
    view.ViewList();
    view.ViewSmallIcons();
    EXPECT_EQ(view.ArrangeCount(), arranged + 3);

    view.ViewDetails();
    auto* header = FindControl(d, 1006)->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    // Emitting the header's signal stands in for a mouse click on the second column's heading.
    emit header->sectionClicked(1);
    ASSERT_FALSE(h.notes.empty());
    EXPECT_EQ(h.notes.back().code, notify::kColumnClick);
    EXPECT_EQ(h.notes.back().column, 1);
    EXPECT_TRUE(view.ClearItems());
    EXPECT_EQ(view.Count(), 0);
  };
  h.Run();
}

TEST(ListView, CreatedHiddenInAWindow) {
  QWidget parent;
  parent.resize(400, 300);
  clListView view;
  ASSERT_TRUE(view.CreateChild(&parent, QRect(10, 10, 300, 200), false, 1042));
  EXPECT_FALSE(view.IsVisible());
  EXPECT_EQ(ControlId(view.Handle()), 1042);
  EXPECT_TRUE(view.SetRect(QRect(0, 0, 200, 100)));
  EXPECT_EQ(view.Handle()->geometry(), QRect(0, 0, 200, 100));
  clListView none;
  // An insert normally returns the new row, so a view with no widget answers -1, which is no valid
  // row.
  EXPECT_EQ(none.InsertItem(0, 0, "x", 0), -1);
  EXPECT_FALSE(none.ViewList());
}

// Names in the icon views are shown whole: a whole line in the list views,
// every word on a line of its own width at most in large icons, whatever
// the length of the first name.
TEST(ListView, IconViewsShowWholeNames) {
  QWidget parent;
  parent.resize(900, 600);
  clListView view;
  ASSERT_TRUE(view.CreateChild(&parent, QRect(0, 0, 900, 600), false, 1043));
  view.InsertColumn(0, 200, "Name");
  const char* names[] = {"Ox", "MahJongg FreeCell", "Twin Temples of the Dragon", "Pyramid of Wild Dragons",
                         "Klondike Deal Three"};
  for (int i = 0; i < 5; ++i) view.InsertItem(i, 0, names[i], i);
  // The view was created hidden, so showing the parent alone would not make it appear.
  view.Show();
  parent.show();
  auto* icons = view.Handle()->findChild<QListView*>();
  ASSERT_NE(icons, nullptr);
  const QFontMetrics metrics = icons->fontMetrics();
  for (int v : {clListView::kLargeIcons, clListView::kSmallIcons, clListView::kList}) {
    SCOPED_TRACE(v);
    if (v == clListView::kLargeIcons) view.ViewLargeIcons();
    if (v == clListView::kSmallIcons) view.ViewSmallIcons();
    if (v == clListView::kList) view.ViewList();
    // Lets pending layout events run before the cells are measured.
    ui_testing::Pump();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(names[i]);
      const QRect cell = icons->visualRect(icons->model()->index(i, 0));
      const QString name = QString::fromUtf8(names[i]);
      if (v == clListView::kLargeIcons) {
        // Large icons may break a name at its spaces, so each word is measured alone instead of
        // the whole name.
        for (const QString& word : name.split(' ')) EXPECT_LT(metrics.horizontalAdvance(word), cell.width());
      } else {
        // Here the name has to fit on one line, and an icon, if the item has one, takes its width
        // from the same cell.
        const bool icon = !qvariant_cast<QIcon>(icons->model()->index(i, 0).data(Qt::DecorationRole)).isNull();
        EXPECT_LT(metrics.horizontalAdvance(name) + (icon ? icons->iconSize().width() : 0), cell.width());
      }
    }
  }
  QTest::qWait(1);
  ui_testing::Screenshot(&parent, "listview-small-icons");
}

TEST(Window, CenterOnParentStaysOnTheDesktop) {
  // The limit is the union of all screens, not the screen the owner is on.
  QRect desk;
  for (QScreen* s : QGuiApplication::screens()) desk = desk.united(s->geometry());
  QWidget owner;
  owner.setGeometry(desk.left() + 10, desk.top() + 10, 200, 150);
  owner.show();
  QWidget big(&owner, Qt::Window);
  // Larger than the desktop both ways, so it cannot fit wherever it goes. Centring alone would put
  // its corner off the top left, and the expected position pins that corner to the desktop's.
  big.setGeometry(0, 0, desk.width() + 300, desk.height() + 200);
  clWindow(&big).CenterOnParent();
  EXPECT_EQ(big.frameGeometry().topLeft(), desk.topLeft());
  QWidget small(&owner, Qt::Window);
  // Small enough to be centred near the corner without being moved: the owner's middle is about
  // 110 pixels from the left edge and half this width is 50.
  small.setGeometry(0, 0, 100, 50);
  clWindow(&small).CenterOnParent();
  EXPECT_EQ(small.frameGeometry().center().x(), owner.frameGeometry().center().x());
}

}  // namespace
