// The online panel of the statistics and results dialogs and the high
// scores dialog, submitting to a real tsln-scored or to scripted servers
// that fail, and the progress window's Cancel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <chrono>

#include "dialogs/finisheddialog.h"
#include "dialogs/highscoresdialog.h"
#include "dialogs/onlinesubmit.h"
#include "dialogs/reportdialog.h"
#include "kestlib/net/fake_server.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/ui_test_support.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"
#include "scored/scored_process.h"

using testing_support::FakeHttpServer;
using testing_support::ScoredProcess;
using ui_testing::Screenshot;
using ui_testing::WhenModal;

namespace {

// The casts give null for a missing control or one of another class. Callers use the result of
// ButtonOf and EditOf unchecked, so pass a number that belongs to the dialog; TextOf alone
// tolerates a wrong one and returns an empty string.
QAbstractButton* ButtonOf(QWidget* d, int id) { return qobject_cast<QAbstractButton*>(FindControl(d, id)); }
QLineEdit* EditOf(QWidget* d, int id) { return qobject_cast<QLineEdit*>(FindControl(d, id)); }
QString TextOf(QWidget* d, int id) {
  auto* label = qobject_cast<QLabel*>(FindControl(d, id));
  return label ? label->text() : QString();
}

// Builds a result with a fixed time stamp, so that a run does not depend on the clock. The climb
// field is not set here; a test that wants a climb result sets it afterwards.
clResult Result(int32_t number, int32_t kind, int32_t score, int32_t time, bool guaranteed) {
  clResult r;
  r.gameNumber = number;
  r.kind = kind;
  r.score = score;
  r.time = time;
  r.guaranteed = guaranteed ? 1 : 0;
  r.when = {2024, 3, 0, 5, 10, 0, 0, 0};
  return r;
}

// Enters name, location and e-mail address by control number. Submit stays greyed in the results
// dialog until these are filled in.
void FillForm(QWidget* d) {
  EditOf(d, 1001)->setText("Ann");
  EditOf(d, 1034)->setText("Leeds");
  EditOf(d, 1035)->setText("ann@example.org");
}

// What the dialogs asked of the program.
struct Calls {
  std::vector<std::string> messages, documents, addresses;
  int sounds = 0;
};

// Redirects the dialogs' outside effects into `calls` and prepares one player with a small set of
// results. A test that submits must still call UseService, since SetUp leaves the service
// addresses as they are.
class OnlineDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = OnlineHooks();
    // Position decides which hook is which: documents, addresses, sound, message. Swapping two
    // entries of the same signature would still compile and would record into the wrong list.
    OnlineHooks() = {[this](const std::string& a) { calls.documents.push_back(a); },
                     [this](const std::string& a) { calls.addresses.push_back(a); }, [this] { ++calls.sounds; },
                     [this](const std::string& m) { calls.messages.push_back(m); }};
    clSettings& s = Settings();
    s.playerName = "Online";
    s.online = true;
    s.timeout = 5;
    // Emptied so that the form opens blank and Submit starts greyed. The high scores test fills
    // these in itself before its dialog opens.
    s.onlineName = s.onlineLocation = s.onlineEmail = "";
    statistics.Load("Online Layout", "Online Layout", false, "Online");
    // Results kept from an earlier run are dropped first, so the set holds one win with score 144
    // and one loss with score 40, both guaranteed.
    statistics.ClearNormal();
    statistics.ClearClimb();
    statistics.Record(Result(5, kResultWin, 144, 3000, true), false);
    statistics.Record(Result(6, kResultLoss, 40, 900, true), false);
  }
  // The hooks set above point into this fixture object, so the saved ones must be back before it
  // is destroyed.
  void TearDown() override { OnlineHooks() = saved_; }

  // Needs the port of a running server, so start the server first and call this before the dialog
  // submits.
  void UseService(const std::string& base) {
    Settings().submitUrl = base + "/topscores/tsln/submit.php";
    Settings().scoresBaseUrl = base + "/topscores/scores/tsln";
    Settings().listingUrl = base + "/topscores/scores/tsln/listing.html";
  }
  void Fill(clReportDialog& d) {
    d.name = "Online Layout";
    d.key = "Online Layout";
    d.kind = clReportDialog::kKindLayout;
    d.hash = 99;
    // Matches the results recorded in SetUp, which are guaranteed ones. The statistics are passed
    // by pointer, so the dialog reads the fixture's own object.
    d.page = kSetGuaranteed;
    d.statistics = &statistics;
  }

  Calls calls;
  clStatistics statistics;
  clOnlineHooks saved_;
};

TEST_F(OnlineDialogs, ResultsDialogSubmitsAndShowsTheRanks) {
  const auto folder = testing_support::ScratchFolder("online-dialogs-results");
  // The ranks expected below are 1st of 1, which holds while no other scores are in the database.
  // That is why the service gets a folder belonging to this test.
  ScoredProcess service((folder / "scores.db").string());
  ASSERT_GT(service.Port(), 0);
  UseService(service.Base());

  clVictoryDialog dialog;
  Fill(dialog);
  dialog.caption = "Victory";
  WhenModal([&](QWidget* d) {
    EXPECT_FALSE(FindControl(d, clReportDialog::kOverallRank)->isVisible());
    EXPECT_FALSE(ButtonOf(d, clReportDialog::kSubmit)->isEnabled());
    FillForm(d);
    ASSERT_TRUE(ButtonOf(d, clReportDialog::kSubmit)->isEnabled());
    // The click returns after the whole exchange with the service has finished, so the lines below
    // can look at messages, sound and ranks straight away.
    ButtonOf(d, clReportDialog::kSubmit)->click();
    EXPECT_EQ(calls.messages, std::vector<std::string>{});
    EXPECT_EQ(calls.sounds, 1);
    EXPECT_EQ(TextOf(d, clReportDialog::kOverallRank), "Overall rank: 1st of 1 (*)");
    EXPECT_EQ(TextOf(d, clReportDialog::kBestRank), "Best game rank: 1st of 1 (*)");
    EXPECT_TRUE(FindControl(d, clReportDialog::kOverallRank)->isVisible());
    // After a successful submission the ranks appear and Submit disappears, so the same results
    // cannot be sent again from this dialog.
    EXPECT_FALSE(ButtonOf(d, clReportDialog::kSubmit)->isVisible());
    ButtonOf(d, clReportDialog::kView)->click();
    Screenshot(d, "results-online-ranks");
    ButtonOf(d, clFinishedDialog::kExit)->click();
  });
  DoModalOwned(&dialog, dialog.Resource(), nullptr);
  // The edits went into the settings; View opened the game's page as it is.
  EXPECT_EQ(Settings().onlineName, "Ann");
  EXPECT_EQ(Settings().onlineEmail, "ann@example.org");
  // The page name comes from the layout and the set on show: "Online Layout" becomes onlinelayout,
  // and the guaranteed set adds _fixed.
  EXPECT_EQ(calls.documents,
            std::vector<std::string>{service.Base() + "/topscores/scores/tsln/onlinelayout_fixed_stats.html"});
  // Fetches that page from the service itself, which shows that the typed name and location
  // arrived there and not just in the settings.
  const std::string page =
      testing_support::HttpGet(service.Port(), "/topscores/scores/tsln/onlinelayout_fixed_stats.html");
  EXPECT_NE(page.find("Ann"), std::string::npos);
  EXPECT_NE(page.find("Leeds"), std::string::npos);
}

// Both answers must lead to the same message. The first has status 200 but no lines, so a good
// status alone does not count as success; the second is refused outright.
TEST_F(OnlineDialogs, FailedSubmissionsSayWhyAndKeepTheDialog) {
  struct Case {
    const char* name;
    std::string answer;
    const char* message;
  } cases[] = {
      {"fewer lines than entries", "HTTP/1.0 200 OK\r\n\r\n", "Error submitting high scores."},
      {"refused", "HTTP/1.0 400 Bad Request\r\n\r\nRefused.\r\n", "Error submitting high scores."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages and sounds would otherwise add up over the cases, and the comparison with exactly
    // one message would fail in the second round.
    calls = {};
    const std::string answer = c.answer;
    FakeHttpServer server([answer](int s) { FakeHttpServer::SendAll(s, answer); });
    UseService("http://127.0.0.1:" + std::to_string(server.Port()));
    clStatsDialog dialog;
    Fill(dialog);
    WhenModal([&](QWidget* d) {
      FillForm(d);
      ButtonOf(d, clReportDialog::kSubmit)->click();
      // After a failure the form stays as it was, with Submit still there for another try and no
      // ranks shown. The test then has to close the dialog itself.
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(ButtonOf(d, clReportDialog::kSubmit)->isVisible());
      EXPECT_FALSE(FindControl(d, clReportDialog::kOverallRank)->isVisible());
      d->close();
    });
    DoModalOwned(&dialog, clStatsDialog::kResource, nullptr);
    EXPECT_EQ(calls.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(calls.sounds, 0);
  }
}

TEST_F(OnlineDialogs, CancelStopsWaitingForASilentService) {
  // The server takes the connection and holds it open without answering, so the submission keeps
  // waiting until something else ends it.
  FakeHttpServer server([](int s) { testing_support::HoldOpen(s, 10000); });
  UseService("http://127.0.0.1:" + std::to_string(server.Port()));
  // Longer than the fixture's 5, so that the Cancel click and not the timeout is what ends the
  // wait.
  Settings().timeout = 15;
  clStatsDialog dialog;
  Fill(dialog);
  double waited = 0;
  WhenModal([&](QWidget* d) {
    FillForm(d);
    // Cancel the progress window once it shows.
    std::function<void()> cancelSoon = [&cancelSoon] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
          Screenshot(p, "submit-progress");
          // As the player does: the Cancel button.
          if (auto* button = p->findChild<QAbstractButton*>()) button->click();
          return;
        }
      }
      // Not shown yet, so look again in 50 ms. The function refers to itself by reference and must
      // stay in scope while a timer is pending; the click below sees to that, as it returns after
      // the submission has ended.
      QTimer::singleShot(50, cancelSoon);
    };
    // Started before the click, because the click blocks until the submission is over. The timer
    // fires from the events handled during that wait.
    QTimer::singleShot(50, cancelSoon);
    const auto start = std::chrono::steady_clock::now();
    ButtonOf(d, clReportDialog::kSubmit)->click();
    waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d->close();
  });
  DoModalOwned(&dialog, clStatsDialog::kResource, nullptr);
  EXPECT_LT(waited, 5.0);
  EXPECT_TRUE(calls.messages.empty());  // giving up is no error
  EXPECT_EQ(calls.sounds, 0);
}

// Three games give three rows. Online Layout has one guaranteed set, freecell has a normal and a
// climb result and so takes two rows, and Never Played has no results and gets none.
TEST_F(OnlineDialogs, HighScoresListSubmitsEveryRow) {
  const auto folder = testing_support::ScratchFolder("online-dialogs-high-scores");
  ScoredProcess service((folder / "scores.db").string());
  ASSERT_GT(service.Port(), 0);
  UseService(service.Base());
  // With the three fields already in the settings the form opens complete, so Submit is enabled
  // without any typing.
  Settings().onlineName = "Bob";
  Settings().onlineLocation = "York";
  Settings().onlineEmail = "bob@example.org";

  clHighScoresDialog dialog;
  dialog.games = {{"Online Layout", "Online Layout", true, 99},
                  {"MahJongg FreeCell", "freecell", false, 7},
                  {"Never Played", "neverplayed", false, 8}};
  // Supplies results by key. For an unknown key it leaves the statistics as they were passed in,
  // which is how Never Played ends up without a row.
  dialog.loadStatistics = [this](const clHighScoreGame& g, clStatistics& s) {
    if (g.key == "Online Layout") {
      s = statistics;
    } else if (g.key == "freecell") {
      s.AddLoaded(Result(12, kResultWin, 52, 4000, false));
      clResult climb = Result(1, kResultWin, 300, 5000, false);
      climb.climb = 1;
      s.AddLoaded(climb);
    }
  };
  WhenModal([&](QWidget* d) {
    clListView list(d, clHighScoresDialog::kList);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ItemText(0, 0), "Online Layout");
    EXPECT_EQ(list.ItemText(0, 1), "Guaranteed");
    // Columns 2 and 3 agree with the one win and one loss recorded in SetUp. Column 4 holds a dash
    // until a rank arrives from the service.
    EXPECT_EQ(list.ItemText(0, 2), "1");
    EXPECT_EQ(list.ItemText(0, 3), "1");
    EXPECT_EQ(list.ItemText(0, 4), "-");
    EXPECT_EQ(list.ItemText(2, 1), "Climb Mode");
    // A click on the Game header sorts by name.
    clNotification n;
    // Hands the dialog the notification of a header click directly. The dialog gets its address as
    // a number, so n must live until OnMessage returns. Sorted by name, MahJongg FreeCell comes
    // before Online Layout.
    n.controlId = clHighScoresDialog::kList;
    n.code = notify::kColumnClick;
    n.column = 0;
    intptr_t r = 0;
    dialog.OnMessage(d, msg::kNotify, 0, reinterpret_cast<intptr_t>(&n), r);
    EXPECT_EQ(list.ItemText(0, 0), "MahJongg FreeCell");
    ASSERT_TRUE(ButtonOf(d, clHighScoresDialog::kSubmit)->isEnabled());
    ButtonOf(d, clHighScoresDialog::kSubmit)->click();
    EXPECT_TRUE(calls.messages.empty());
    // One sound for three rows: they go out as one submission, not as three.
    EXPECT_EQ(calls.sounds, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(list.ItemText(i, 4), "1st of 1") << i;
      EXPECT_EQ(list.ItemText(i, 6), "1st of 1") << i;
    }
    ButtonOf(d, clHighScoresDialog::kView)->click();
    Screenshot(d, "high-scores");
    // An address without an @ is not accepted, and Submit greys as soon as the text changes.
    EditOf(d, clHighScoresDialog::kEmail)->setText("bob");
    EXPECT_FALSE(ButtonOf(d, clHighScoresDialog::kSubmit)->isEnabled());
    ButtonOf(d, kIdOk)->click();
  });
  EXPECT_TRUE(DoModalOwned(&dialog, clHighScoresDialog::kResource, nullptr));
  // View opens the general listing through the address hook here, whereas the results dialog opens
  // a single game's page through the document hook.
  EXPECT_EQ(calls.addresses, std::vector<std::string>{Settings().listingUrl});
  const std::string listing = testing_support::HttpGet(service.Port(), "/topscores/scores/tsln/listing.html");
  EXPECT_NE(listing.find("freecell"), std::string::npos);
  EXPECT_NE(listing.find("onlinelayout"), std::string::npos);
}

}  // namespace
