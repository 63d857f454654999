// The statistics and results dialogs: tabs and lists, sorting, Clear, the
// game buttons and the number selector, the online panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QGroupBox>
#include <QScreen>
#include <QTabBar>
#include <cmath>
#include <memory>

#include "dialogs/finisheddialog.h"
#include "dialogs/reportdialog.h"
#include "game/commands.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/ui_test_support.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

using ui_testing::Screenshot;
using ui_testing::WhenModal;

namespace {

using ui_testing::Contrast;

// Null when the control is missing or is not a button, so use it for controls that the form being
// shown really has.
QAbstractButton* ButtonOf(QWidget* d, int id) { return qobject_cast<QAbstractButton*>(FindControl(d, id)); }
QLineEdit* EditOf(QWidget* d, int id) { return qobject_cast<QLineEdit*>(FindControl(d, id)); }

// Every result is marked guaranteed, which is why the dialog tests look for them on the
// kSetGuaranteed page. Only the day differs in the date, so a higher day means a later game.
clResult Result(int32_t number, int32_t kind, int32_t score, int32_t time, int day) {
  clResult r;
  r.gameNumber = number;
  r.kind = kind;
  r.score = score;
  r.time = time;
  r.guaranteed = 1;
  r.when = {2024, 3, 0, static_cast<uint16_t>(day), 10, 0, 0, 0};
  return r;
}

// The values are chosen so that the orders can be told apart: games 5 and 9 tie on score, while
// times, numbers and dates each rank the three games differently. By date, newest first, they run
// 2, 9, 5.
std::vector<clResultRow> Rows() {
  clResultSet set;
  set.Add(Result(5, kResultWin, 144, 3000, 1));
  set.Add(Result(2, kResultLoss, 40, 900, 3));
  set.Add(Result(9, kResultWin, 144, 2000, 2));
  return ResultListRows(set, true);
}

// Reduces rows to their game numbers, which are unique here, so one short list describes a whole
// sort order.
std::vector<int32_t> Numbers(const std::vector<clResultRow>& rows) {
  std::vector<int32_t> n;
  for (const clResultRow& r : rows) n.push_back(r.record.gameNumber);
  return n;
}

TEST(ReportDialog, SortCodesAndOrders) {
  // A sort code is the column index plus one, negative when reversed. Column 1 therefore gives 2,
  // a second click on it gives -2, and a third returns to 2.
  EXPECT_EQ(clReportDialog::NextSortCode(0, 1), 2);
  EXPECT_EQ(clReportDialog::NextSortCode(2, 1), -2);
  EXPECT_EQ(clReportDialog::NextSortCode(-2, 1), 2);
  struct Case {
    int code;
    std::vector<int32_t> numbers;
  } cases[] = {
      {1, {9, 5, 2}},   // score, highest first (ties keep the newest first)
      {2, {2, 9, 5}},   // time, shortest first
      {3, {2, 5, 9}},   // game number, lowest first
      {-3, {9, 5, 2}},  // reversed
      {4, {5, 9, 2}},   // date played, oldest first
      {-4, {2, 9, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // SortRows works in place, so each case starts from fresh rows; otherwise the order left by
    // the previous case could decide how the tie between 9 and 5 falls.
    std::vector<clResultRow> rows = Rows();
    clReportDialog::SortRows(rows, c.code);
    EXPECT_EQ(Numbers(rows), c.numbers);
  }
}

// The arguments are tried in order: the first flag wins over everything, then the second. Only
// after those does the value 2 choose between guaranteed and random by the last flag, and with 0
// that flag has no effect.
TEST(ReportDialog, PageShownFirst) {
  EXPECT_EQ(clReportDialog::ChoosePage(true, true, 2, true), kSetAll);
  EXPECT_EQ(clReportDialog::ChoosePage(false, true, 2, true), kSetClimb);
  EXPECT_EQ(clReportDialog::ChoosePage(false, false, 2, true), kSetGuaranteed);
  EXPECT_EQ(clReportDialog::ChoosePage(false, false, 2, false), kSetRandom);
  EXPECT_EQ(clReportDialog::ChoosePage(false, false, 0, true), kSetNormal);
}

// Numbers run from 1 to 2147483647, the largest int32_t, so stepping up from the top must wrap
// before adding, which would overflow. Values below the range are brought back too: -4 steps up to
// 1, and 0 steps down to the top.
TEST(FinishedDialog, ArrowsWrapAround) {
  EXPECT_EQ(clFinishedDialog::StepUp(2147483647), 1);
  EXPECT_EQ(clFinishedDialog::StepUp(-4), 1);
  EXPECT_EQ(clFinishedDialog::StepUp(41), 42);
  EXPECT_EQ(clFinishedDialog::StepDown(1), 2147483647);
  EXPECT_EQ(clFinishedDialog::StepDown(0), 2147483647);
  EXPECT_EQ(clFinishedDialog::StepDown(42), 41);
}

// Gives each dialog test the same two guaranteed results, one win and one loss. The dialogs get a
// pointer to the statistics member, which outlives them because they are local to the test bodies.
class WithStatistics : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().playerName = "Dialogs";
    Settings().online = true;
    // Loading comes first because it may bring in results kept under the same names; clearing
    // afterwards leaves exactly the two recorded below, the number the list test counts on.
    statistics.Load("Dialog Layout", "Dialog Layout", false, "Dialogs");
    statistics.ClearNormal();
    statistics.ClearClimb();
    statistics.Record(Result(5, kResultWin, 144, 3000, 1), false);
    statistics.Record(Result(2, kResultLoss, 40, 900, 3), false);
  }
  // Sets the guaranteed page, so a test that wants another page has to assign it after this call.
  void Fill(clReportDialog& d) {
    d.name = "Dialog Layout";
    d.key = d.name;
    d.kind = clReportDialog::kKindLayout;
    d.page = kSetGuaranteed;
    d.statistics = &statistics;
  }
  clStatistics statistics;
};

TEST_F(WithStatistics, ResultsDialogPlaysTheNumberInTheSelector) {
  clLossDialog dialog;
  Fill(dialog);
  dialog.caption = "Loss";
  // Starting at the largest number makes one click on the up arrow wrap to 1.
  dialog.gameNumber = 2147483647;
  // The callback is set up before the dialog opens, because DoModalOwned does not return until the
  // dialog has closed. The checks on the open dialog therefore run inside it, and its last click
  // on Play ends the dialog.
  WhenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Loss");
    ButtonOf(d, clFinishedDialog::kUp)->click();
    EXPECT_EQ(EditOf(d, clFinishedDialog::kNumber)->text(), "1");
    EXPECT_EQ(ButtonOf(d, clFinishedDialog::kPlay)->text(), "Play #1");
    // An empty field names no game, so Play is disabled; the number is put back below so that Play
    // can be clicked.
    EditOf(d, clFinishedDialog::kNumber)->setText("");
    EXPECT_FALSE(ButtonOf(d, clFinishedDialog::kPlay)->isEnabled());
    EditOf(d, clFinishedDialog::kNumber)->setText("1");
    Screenshot(d, "results-loss");
    ButtonOf(d, clFinishedDialog::kPlay)->click();
  });
  EXPECT_TRUE(DoModalOwned(&dialog, dialog.Resource(), nullptr));
  // The choice lives in the dialog object, not in the window, so it can still be read after
  // closing.
  EXPECT_TRUE(dialog.choice.play);
  EXPECT_EQ(dialog.choice.number, 1);
  EXPECT_FALSE(dialog.choice.exit);
}

TEST_F(WithStatistics, ButtonsAndTheCloseBox) {
  struct Case {
    int button;  // 0: Esc / close box
    int command;
    // Exit and the close box must leave the same choice: no command, and exit set.
    bool exit;
  } cases[] = {{clFinishedDialog::kNew, cmd::kNew, false},
               {clFinishedDialog::kNext, cmd::kNext, false},
               {clFinishedDialog::kPrevious, cmd::kPrevious, false},
               {clFinishedDialog::kExit, 0, true},
               {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new dialog for each case keeps the choice of the previous button from carrying over.
    clVictoryDialog dialog;
    Fill(dialog);
    WhenModal([&](QWidget* d) {
      EXPECT_FALSE(FindControl(d, clFinishedDialog::kRestart)->isVisible());  // outside climb mode
      if (c.button) {
        ButtonOf(d, c.button)->click();
      } else {
        d->close();
      }
    });
    DoModalOwned(&dialog, dialog.Resource(), nullptr);
    EXPECT_EQ(dialog.choice.command, c.command);
    EXPECT_EQ(dialog.choice.exit, c.exit);
  }
}

TEST_F(WithStatistics, ClimbResultsHaveOnlyNextAndExit) {
  clVictoryDialog dialog;
  Fill(dialog);
  // Resource() depends on this flag, so it has to be set before the form is picked.
  dialog.climb = true;
  dialog.page = kSetClimb;
  EXPECT_EQ(dialog.Resource(), clFinishedDialog::kClimbResource);
  WhenModal([](QWidget* d) {
    // On the climb form these controls don't exist at all, unlike Restart on the ordinary form,
    // which is there but hidden.
    for (int id : {clFinishedDialog::kNew, clFinishedDialog::kPrevious, clFinishedDialog::kRestart,
                   clFinishedDialog::kNumber, clFinishedDialog::kPlay})
      EXPECT_EQ(FindControl(d, id), nullptr) << id;
    Screenshot(d, "results-climb");
    ButtonOf(d, clFinishedDialog::kNext)->click();
  });
  DoModalOwned(&dialog, dialog.Resource(), nullptr);
  EXPECT_EQ(dialog.choice.command, cmd::kNext);
}

TEST_F(WithStatistics, StatisticsTabsListsSortingAndClear) {
  clStatsDialog dialog;
  Fill(dialog);
  int restarted = 0;
  dialog.gameRunning = true;
  dialog.restartClimb = [&] { ++restarted; };
  // Takes the place of the question box. Answering true lets Clear go ahead, and the wording is
  // checked on the way.
  dialog.askYesNo = [](const std::string& m, const std::string& c) {
    EXPECT_EQ(m, "Are you sure you want to clear the statistics?");
    EXPECT_EQ(c, "Clear Statistics");
    return true;
  };
  WhenModal([&](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Statistics for Dialog Layout");
    auto* tabs = qobject_cast<QTabBar*>(FindControl(d, clReportDialog::kTabs));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), "Dialog Layout");
    EXPECT_EQ(tabs->tabText(1), "Climb Mode");
    EXPECT_EQ(tabs->tabText(2), "Tile Matching");
    EXPECT_EQ(tabs->currentIndex(), 3);  // Guaranteed
    EXPECT_TRUE(tabs->isVisible());
    // A bar lower than its size hint would cut off the tab texts.
    EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << tabs->geometry().x() << "," << tabs->geometry().y() << " "
                                                         << tabs->width() << "x" << tabs->height();
    clListView results(d, clReportDialog::kResultList);
    EXPECT_EQ(results.Count(), 2);
    EXPECT_EQ(dialog.Rows().size(), 2u);
    // A click on the Score header sorts, a second one reverses.
    clNotification n;
    // The header click is delivered as a hand-made notification straight to OnMessage. Column 0 is
    // the score, so the first one puts 144 on top and the second, reversing the order, puts 40
    // there.
    n.controlId = clReportDialog::kResultList;
    n.code = notify::kColumnClick;
    n.column = 0;
    intptr_t r = 0;
    dialog.OnMessage(d, msg::kNotify, 0, reinterpret_cast<intptr_t>(&n), r);
    EXPECT_EQ(dialog.Rows().front().record.score, 144);
    dialog.OnMessage(d, msg::kNotify, 0, reinterpret_cast<intptr_t>(&n), r);
    EXPECT_EQ(dialog.Rows().front().record.score, 40);
    // The online panel folds away and back.
    ButtonOf(d, clReportDialog::kOffline)->click();
    EXPECT_FALSE(FindControl(d, clReportDialog::kOnlineGroup)->isVisible());
    // The button names what the next click will bring, so it reads "Online" while the panel is
    // folded away.
    EXPECT_EQ(ButtonOf(d, clReportDialog::kOffline)->text(), "Online");
    ButtonOf(d, clReportDialog::kOffline)->click();
    EXPECT_TRUE(FindControl(d, clReportDialog::kOnlineGroup)->isVisible());
    // Submit needs the three fields and an address with an at sign and a dot.
    EditOf(d, clReportDialog::kName)->setText("Ann");
    EditOf(d, clReportDialog::kLocation)->setText("Here");
    // With name and location already filled in, the address alone decides whether Submit is
    // enabled.
    EditOf(d, clReportDialog::kEmail)->setText("ann-example");
    EXPECT_FALSE(ButtonOf(d, clReportDialog::kSubmit)->isEnabled());
    EditOf(d, clReportDialog::kEmail)->setText("ann@example.org");
    EXPECT_TRUE(ButtonOf(d, clReportDialog::kSubmit)->isEnabled());
    Screenshot(d, "statistics");
    ButtonOf(d, clReportDialog::kClear)->click();
  });
  // SetUp does not reset climbMode, so it is switched off again right after the dialog; left on,
  // it would reach the tests that follow.
  Settings().climbMode = true;
  DoModalOwned(&dialog, clStatsDialog::kResource, nullptr);
  Settings().climbMode = false;
  // The dialog clears through the pointer set in Fill, so the fixture's own statistics show the
  // result.
  EXPECT_EQ(statistics.Set(kSetGuaranteed).games, 0);
  // Cleared while a climb game runs: the climb starts again.
  EXPECT_EQ(restarted, 1);
}

// Over a main window at the top of the screen the results dialogs are
// taller than the room around it: each shows inside the screen, its tabs
// and the "Select Game" title readable on its colour.
TEST_F(WithStatistics, ResultsDialogsShowInsideTheScreenWithReadableTitles) {
  QWidget owner;
  owner.setGeometry(0, 0, 640, 585);
  owner.show();
  const QRect screen = owner.screen()->availableGeometry();
  struct Case {
    const char* name;
    // A factory instead of a ready dialog lets one table cover both classes, and each dialog is
    // built only when its case runs.
    std::function<std::unique_ptr<clFinishedDialog>()> make;
    bool climb;
  } cases[] = {
      {"victory", [] { return std::make_unique<clVictoryDialog>(); }, false},
      {"loss", [] { return std::make_unique<clLossDialog>(); }, false},
      {"victory-climb", [] { return std::make_unique<clVictoryDialog>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<clFinishedDialog> dialog = c.make();
    Fill(*dialog);
    dialog->climb = c.climb;
    WhenModal([&](QWidget* d) {
      const QRect frame = d->frameGeometry();
      EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
      std::vector<QWidget*> titles = {FindControl(d, clReportDialog::kTabs)};
      // The group with the game selector is looked up only for the ordinary form, since the climb
      // form has no number selector.
      if (!c.climb) titles.push_back(FindControl(d, clFinishedDialog::kSelectGroup));
      for (QWidget* w : titles) {
        ASSERT_NE(w, nullptr);
        EXPECT_GE(Contrast(w->palette().color(QPalette::WindowText), w->palette().color(QPalette::Window)), 4.5)
            << w->metaObject()->className();
      }
      Screenshot(d, std::string("results-on-screen-") + c.name);
      d->close();
    });
    // The shown main window is passed as owner, so the dialog is placed relative to it; the other
    // tests pass none.
    DoModalOwned(dialog.get(), dialog->Resource(), &owner);
  }
}

TEST_F(WithStatistics, CustomLayoutsHaveNoOnlineScores) {
  clStatsDialog dialog;
  Fill(dialog);
  // For a custom layout both online buttons are disabled, while the best rank, which comes from
  // the player's own results, stays visible.
  dialog.customLayout = true;
  WhenModal([](QWidget* d) {
    EXPECT_FALSE(ButtonOf(d, clReportDialog::kSubmit)->isEnabled());
    EXPECT_FALSE(ButtonOf(d, clReportDialog::kView)->isEnabled());
    EXPECT_TRUE(FindControl(d, clReportDialog::kBestRank)->isVisible());
    d->close();
  });
  DoModalOwned(&dialog, clStatsDialog::kResource, nullptr);
}

}  // namespace
