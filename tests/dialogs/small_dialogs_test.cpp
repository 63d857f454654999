/*
 * Drives four small modal dialogs through their real widgets and checks what they return and leave
 * behind. A typical test sets the dialog's inputs, registers a callback with WhenModal, then calls
 * DoModalOwned or AskYesNo, which returns once the dialog is closed. The callback therefore has to
 * be registered first and has to end by closing the dialog, by a button or a key. Results are read
 * afterwards from the return value, the dialog object or a fake game. The settings object and the
 * random generator are shared between tests, so tests that change a setting put it back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "dialogs/namedialog.h"
#include "dialogs/promptdialog.h"
#include "dialogs/selectdialog.h"
#include "dialogs/stuckdialog.h"
#include "game/game.h"
#include "kestlib/random.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"

using ui_testing::Screenshot;
using ui_testing::WhenModal;

namespace {

// The cast gives null for a missing control as well as for one of another type, so callers use the
// result only with ids known to be buttons.
QAbstractButton* ButtonOf(QWidget* d, int id) { return qobject_cast<QAbstractButton*>(FindControl(d, id)); }
QLineEdit* EditOf(QWidget* d, int id) { return qobject_cast<QLineEdit*>(FindControl(d, id)); }
// The cast result is dereferenced directly, so the id must belong to an existing QLabel.
QString TextOf(QWidget* d, int id) { return qobject_cast<QLabel*>(FindControl(d, id))->text(); }

// sendEvent delivers synchronously, so the key's effect can be checked on the next line and the
// event can live on the stack. It goes straight to the given widget, whichever one has the focus.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// ---- prompt ------------------------------------------------------------------

int g_beeps = 0;
// A plain function has no captures, so the count lives in g_beeps.
void CountBeep() { ++g_beeps; }

TEST(PromptDialog, YesNoAndTheBeepFollowsSounds) {
  for (bool sounds : {true, false}) {
    for (int answer : {kIdOk, kIdCancel}) {
      Settings().sounds = sounds;
      // The count is per dialog, so it restarts for each of the four combinations of sound and
      // answer.
      g_beeps = 0;
      clPromptDialog prompt("Are you sure you want to clear the statistics?", "Clear Statistics");
      prompt.beep = &CountBeep;
      WhenModal([answer, sounds](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Clear Statistics");
        EXPECT_EQ(TextOf(d, clPromptDialog::kMessageText), "Are you sure you want to clear the statistics?");
        if (sounds && answer == kIdOk) Screenshot(d, "prompt_123");
        ButtonOf(d, answer)->click();
      });
      EXPECT_EQ(DoModalOwned(&prompt, clPromptDialog::kResource, nullptr), answer == kIdOk);
      EXPECT_EQ(g_beeps, sounds ? 1 : 0);
    }
  }
  Settings().sounds = true;
}

// No WhenModal callback is registered here, because a null message or caption has to return false
// without a dialog that waits for an answer.
TEST(PromptDialog, MissingTextsAnswerNoAtOnce) {
  EXPECT_FALSE(AskYesNo(nullptr, "Caption"));
  EXPECT_FALSE(AskYesNo("Message", nullptr));
}

TEST(PromptDialog, EscapeIsNo) {
  WhenModal([](QWidget* d) { Key(d, Qt::Key_Escape); });
  EXPECT_FALSE(AskYesNo("Resign this game?", "Resign"));
}

// ---- player name -------------------------------------------------------------

TEST(NameDialog, LoginNameIsTheDefaultAndEmptyNameIsRefused) {
  const std::string login = clNameDialog::LoginName();
  clNameDialog names;
  WhenModal([&login](QWidget* d) {
    QLineEdit* edit = EditOf(d, clNameDialog::kNameEdit);
    EXPECT_EQ(edit->text().toStdString(), login);
    // The start form offers no way to cancel, unlike the add form tested below.
    EXPECT_EQ(FindControl(d, kIdCancel), nullptr);
    Screenshot(d, "name_120");
    // Return on an empty edit must leave the dialog open. Only the second Return, with a name in
    // the edit, closes it.
    edit->clear();
    Key(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    edit->setText("Mei Lin");
    Key(d, Qt::Key_Return);
  });
  ASSERT_TRUE(DoModalOwned(&names, clNameDialog::kStartResource, nullptr));
  char name[clNameDialog::kNameSize];
  names.Name(name, sizeof name);
  EXPECT_STREQ(name, "Mei Lin");
  // Four bytes hold three characters and the terminating zero, so "Mei Lin" is cut to "Mei".
  char small[4];
  names.Name(small, sizeof small);
  EXPECT_STREQ(small, "Mei");
}

TEST(NameDialog, AddPlayerCancels) {
  clNameDialog names;
  WhenModal([](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "Add Player");
    Screenshot(d, "name_121");
    ButtonOf(d, kIdCancel)->click();
  });
  EXPECT_FALSE(DoModalOwned(&names, clNameDialog::kAddResource, nullptr));
  EXPECT_TRUE(names.Name().empty());
}

// The offset is measured from the owner's frame, not its client area. If the frame's corner is at
// (200, 150), the dialog's frame starts at (202, 256).
TEST(NameDialog, OpensBelowTheOwnersCorner) {
  QWidget owner;
  owner.setGeometry(200, 150, 400, 300);
  owner.show();
  clNameDialog names;
  WhenModal([&owner](QWidget* d) {
    const QRect area = owner.frameGeometry();
    EXPECT_EQ(d->frameGeometry().topLeft(), area.topLeft() + QPoint(2, 106));
    ButtonOf(d, kIdOk)->click();
  });
  DoModalOwned(&names, clNameDialog::kStartResource, &owner);
}

// ---- select game -------------------------------------------------------------

TEST(SelectDialog, ArrowsWrapAround) {
  // Numbers run from 1 to 2147483647 and wrap at both ends without overflowing. Starts below 1 are
  // not stepped literally: -7 goes up to 1, not -6, and 0 goes down to 2147483647.
  struct Case {
    int32_t start;
    int button;
    int32_t result;
  } cases[] = {
      {2147483647, clSelectDialog::kUpButton, 1},   {1, clSelectDialog::kDownButton, 2147483647},
      {41, clSelectDialog::kUpButton, 42},          {41, clSelectDialog::kDownButton, 40},
      {-7, clSelectDialog::kUpButton, 1},           {0, clSelectDialog::kDownButton, 2147483647},
  };
  for (const Case& c : cases) {
    clSelectDialog select;
    // The field is both input and output: it fills the edit on opening and holds the chosen number
    // after OK.
    select.number = c.start;
    WhenModal([&c](QWidget* d) {
      ButtonOf(d, c.button)->click();
      EXPECT_EQ(EditOf(d, clSelectDialog::kNumberEdit)->text().toInt(), c.result) << c.start;
      EXPECT_EQ(ButtonOf(d, kIdOk)->text(), QString("Play #%1").arg(c.result));
      ButtonOf(d, kIdOk)->click();
    });
    ASSERT_TRUE(DoModalOwned(&select, clSelectDialog::kResource, nullptr));
    EXPECT_EQ(select.number, c.result);
  }
}

TEST(SelectDialog, EmptyEditDisablesPlayAndEnterIsRefused) {
  clSelectDialog select;
  select.number = 12345;
  WhenModal([](QWidget* d) {
    QAbstractButton* play = ButtonOf(d, kIdOk);
    EXPECT_EQ(play->text(), "Play #12345");
    EXPECT_TRUE(play->isEnabled());
    Screenshot(d, "select_144");
    QLineEdit* edit = EditOf(d, clSelectDialog::kNumberEdit);
    edit->clear();
    EXPECT_EQ(play->text(), "Play");
    EXPECT_FALSE(play->isEnabled());
    edit->setFocus();
    Key(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    // Zero is refused like an empty edit, since game numbers start at 1.
    edit->setText("0");
    EXPECT_FALSE(play->isEnabled());
    // The up arrow on an empty or zero edit starts from 0.
    edit->clear();
    ButtonOf(d, clSelectDialog::kUpButton)->click();
    EXPECT_EQ(edit->text(), "1");
    Key(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(DoModalOwned(&select, clSelectDialog::kResource, nullptr));
}

TEST(SelectDialog, RandomDrawsFromTheSharedGenerator) {
  SharedRandom().Seed(4711);
  // Moving one step past the seed means that a dialog reseeding with 4711 would not be at the
  // expected point in the sequence.
  SharedRandom().Next();
  // Drawing from a copy predicts the number without advancing the shared generator. The copy must
  // be taken after the last shared draw before the dialog opens, or the two sequences no longer
  // match.
  clRandom copy = SharedRandom();
  const int32_t expected = gamenumber::Draw(copy);
  clSelectDialog select;
  WhenModal([](QWidget* d) {
    ButtonOf(d, clSelectDialog::kRandomButton)->click();
    ButtonOf(d, kIdOk)->click();
  });
  ASSERT_TRUE(DoModalOwned(&select, clSelectDialog::kResource, nullptr));
  EXPECT_EQ(select.number, expected);
  EXPECT_GE(select.number, 1);
}

// ---- no moves ----------------------------------------------------------------

struct FakeGame : clGame {
  // Records the calls in order, so a test can check both which action ran and that it ran just
  // once.
  std::vector<std::string> calls;
  void Undo() override { calls.push_back("undo"); }
  void RestartGame() override { calls.push_back("restart"); }
  void Shuffle() override { calls.push_back("shuffle"); }
};

TEST(StuckDialog, ButtonsActOnTheGame) {
  // A null call means the game must be left untouched, and a negative button stands for the key
  // press instead of a click.
  struct Case {
    int button;
    bool result;
    const char* call;
  } cases[] = {
      {clStuckDialog::kUndoButton, true, "undo"},
      {clStuckDialog::kRestartButton, true, "restart"},
      {clStuckDialog::kShuffleButton, true, "shuffle"},
      {clStuckDialog::kResignButton, false, nullptr},
      {-1, false, nullptr},  // Esc
  };
  for (const Case& c : cases) {
    // A fresh game for each case keeps calls from adding up. It is declared before the dialog,
    // which holds a pointer to it, and so outlives it.
    FakeGame game;
    clStuckDialog stuck;
    stuck.game = &game;
    WhenModal([&c](QWidget* d) {
      if (c.button < 0) Key(d, Qt::Key_Escape);
      else ButtonOf(d, c.button)->click();
    });
    EXPECT_EQ(DoModalOwned(&stuck, clStuckDialog::kResource, nullptr), c.result) << c.button;
    EXPECT_EQ(game.calls.size(), c.call ? 1u : 0u);
    // EXPECT_EQ does not stop the test on failure, so the emptiness check keeps a missing call
    // from indexing an empty vector.
    if (c.call && !game.calls.empty()) {
      EXPECT_EQ(game.calls[0], c.call);
    }
  }
}

// Return is sent to the dialog itself with no button chosen, which makes undo the default action.
TEST(StuckDialog, EnterUndoes) {
  FakeGame game;
  clStuckDialog stuck;
  stuck.game = &game;
  WhenModal([](QWidget* d) {
    Screenshot(d, "stuck_145");
    Key(d, Qt::Key_Return);
  });
  EXPECT_TRUE(DoModalOwned(&stuck, clStuckDialog::kResource, nullptr));
  EXPECT_EQ(game.calls, std::vector<std::string>{"undo"});
}

TEST(StuckDialog, ShuffleNotes) {
  // The cases also fix which reason wins. With both allowed and position 0, the note blames the
  // game even in climb mode; climb mode is named when allowed is 1. With allowed 0 and position 1,
  // outside climb mode, the note blames the position.
  struct Case {
    uint8_t allowed, position;
    bool climb;
    bool shuffleEnabled;
    const char* note;
  } cases[] = {
      {1, 1, false, true,
       "Please note: Shuffling will cause this game to count as a loss in the statistics, even if the tiles are all "
       "ultimately removed."},
      {1, 1, true, false, "Please note: Shuffling is not permitted in climb mode."},
      {0, 1, false, false, "Note: Shuffling is not permitted from this position."},
      {0, 0, true, false, "Note: Shuffling is not permitted in this game."},
  };
  for (const Case& c : cases) {
    // Climb mode is read from the shared settings rather than from a dialog field, so it is set
    // before the dialog opens and cleared after the loop.
    Settings().climbMode = c.climb;
    FakeGame game;
    clStuckDialog stuck;
    stuck.game = &game;
    stuck.shuffleAllowed = c.allowed;
    stuck.positionDependent = c.position;
    WhenModal([&c](QWidget* d) {
      EXPECT_EQ(ButtonOf(d, clStuckDialog::kShuffleButton)->isEnabled(), c.shuffleEnabled);
      EXPECT_EQ(TextOf(d, clStuckDialog::kNoteText).toStdString(), c.note);
      PressCancel(d);
    });
    EXPECT_FALSE(DoModalOwned(&stuck, clStuckDialog::kResource, nullptr));
  }
  Settings().climbMode = false;
}

}  // namespace
