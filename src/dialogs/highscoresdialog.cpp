/*
 * Shows the high scores of a list of games in one sortable table and submits them online.
 * ShowHighScores hands over the games, and OnInit has BuildRows turn their statistics into rows_.
 * The table is only a view of rows_: sorting and a finished submission change the rows first, then
 * FillList rebuilds the list from them. The contact fields matter only for submitting, whose
 * button follows their content.
 */
#include "dialogs/highscoresdialog.h"

#include <QApplication>
#include <QCursor>

#include "dialogs/onlinesubmit.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

using namespace res;

namespace {

using H = clHighScoresDialog;

const bool kDialog140 = AddDialog(
    {H::kResource, "High Scores",
     Column({ListView(H::kList, 96, 14, kSortHeaders | kExpand),
             Group("Online High Scores",
                   {Form({Field("Name:", Edit(H::kName, 0, 30)), Field("Location:", Edit(H::kLocation, 0, 30)),
                          Field("E-mail:", Edit(H::kEmail, 0, 30))}),
                    Row({Button(H::kView, "View High Scores"), Button(H::kSubmit, "Submit High Score Data"),
                         Stretch()})},
                   H::kOnlineGroup),
             Buttons({DefaultButton(kIdOk, "OK")})}),
     kResizable});

struct clColumn {
  const char* title;
  int width;
};
// The order has to match the texts from HighScoreTexts, which FillList places by position. "Rank"
// appears twice, so a title does not identify a column.
constexpr clColumn kColumns[] = {{"Game", 140}, {"Type", 75},  {"Wins", 50}, {"Losses", 50},
                                 {"Rank", 90},  {"Time", 60},  {"Rank", 90}};

}  // namespace

void clHighScoresDialog::OnInit(WindowHandle dialog) {
  (void)kDialog140;
  const clSettings& s = Settings();
  for (auto [id, text] : {std::pair{kName, &s.onlineName}, {kLocation, &s.onlineLocation}, {kEmail, &s.onlineEmail}}) {
    clEditBox edit(dialog, id);
    edit.LimitText(63);
    edit.SetText(*text);
  }
  clListView list(dialog, kList);
  for (std::size_t i = 0; i < std::size(kColumns); ++i)
    list.InsertColumn(static_cast<int>(i), kColumns[i].width, kColumns[i].title);
  list.SetGridLines(true);
  // Statistics are gathered for every game before the list appears. Qt stacks override cursors, so
  // this call needs exactly one matching restore.
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  BuildRows();
  QApplication::restoreOverrideCursor();
  FillList(dialog);
  UpdateSubmitState(dialog);
}

// Clearing first keeps a repeated call from doubling the rows. A loadStatistics function, when
// set, replaces reading the current player's stored statistics.
void clHighScoresDialog::BuildRows() {
  rows_.clear();
  for (const clHighScoreGame& g : games) {
    clStatistics statistics;
    if (loadStatistics) {
      loadStatistics(g, statistics);
    } else {
      statistics.Load(g.key, g.name, false, Settings().playerName);
    }
    AddHighScoreRows(rows_, g.name, g.key, g.layout, g.hash, statistics);
  }
}

void clHighScoresDialog::FillList(WindowHandle dialog) {
  clListView list(dialog, kList);
  list.ClearItems();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::vector<std::string> texts = HighScoreTexts(rows_[i]);
    // The first text goes in with the item itself, so HighScoreTexts has to return at least one.
    // The row's index is attached as item data.
    const int item = list.InsertItem(static_cast<int>(i), -1, texts[0], static_cast<intptr_t>(i));
    for (std::size_t c = 1; c < texts.size(); ++c) list.SetItemText(item, static_cast<int>(c), texts[c]);
  }
}

// Both conditions are needed: a complete form with no rows leaves nothing to send.
void clHighScoresDialog::UpdateSubmitState(WindowHandle dialog) {
  EnableControl(dialog, kSubmit, !rows_.empty() && ScoreFormComplete(ReadScoreForm(dialog)));
}

bool clHighScoresDialog::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t, intptr_t lParam,
                                   intptr_t& result) {
  if (message == msg::kCtlColor && lParam) {
    // The message carries a pointer to the colours, which are changed in place; a result of 1 with
    // true reports them as set. Control number 0 gets the background only.
    auto* colour = reinterpret_cast<clControlColour*>(lParam);
    colour->backgroundColour = 0x800080;  // (128, 0, 128)
    if (colour->controlId != 0) colour->textColour = 0x00FFFF;  // (255, 255, 0)
    // The group would pass a bold font on to its edits and buttons.
    if (colour->controlId != 0 && colour->controlId != kOnlineGroup) {
      colour->fontHeight = 16;
      colour->fontWeight = 700;
    }
    result = 1;
    return true;
  }
  if (message != msg::kNotify || !lParam) return false;
  const auto* n = reinterpret_cast<const clNotification*>(lParam);
  if (n->controlId == kList && n->code == notify::kColumnClick && n->column >= 0) {
    // Counting from 1 gives the first column a sign too, as 0 has no negative. Clicking column 2
    // sorts by 3, a second click by -3 and a third by 3 again, while another column starts out
    // positive.
    const int code = n->column + 1;
    sortCode_ = sortCode_ == code ? -code : code;
    SortHighScoreRows(rows_, sortCode_);
    FillList(dialog);
    return true;
  }
  return false;
}

void clHighScoresDialog::Submit(WindowHandle dialog) {
  const clScoreForm form = TakeScoreForm(dialog);
  if (rows_.empty()) return;
  std::vector<clScoreEntry> entries = HighScoreEntries(rows_);
  const clSubmitStatus status = RunSubmission(dialog, entries, form);
  // Cancelling ends without a message, other failures report theirs, and in both cases the rows
  // stay as they were.
  if (status == clSubmitStatus::kCancelled) return;
  if (status != clSubmitStatus::kDone) {
    if (OnlineHooks().showMessage) OnlineHooks().showMessage(SubmitMessage(status));
    return;
  }
  // The ranks move from the entries into rows_ before the refill, since the list shows only what
  // the rows hold.
  TakeHighScoreRanks(rows_, entries);
  if (OnlineHooks().playSubmitted) OnlineHooks().playSubmitted();
  FillList(dialog);
}

bool clHighScoresDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  // Each edit in a contact field re-evaluates the submit button, so it opens or closes while the
  // player types.
  if ((id == kName || id == kLocation || id == kEmail) && code == notify::kEditChange) {
    UpdateSubmitState(dialog);
    return true;
  }
  if (code != notify::kClicked) return false;
  if (id == kSubmit) {
    Submit(dialog);
    return true;
  }
  if (id == kView) {
    // Without the hook nothing opens, but the click still counts as handled.
    if (OnlineHooks().openAddress) OnlineHooks().openAddress(Settings().listingUrl);
    return true;
  }
  return false;
}

void ShowHighScores(WindowHandle owner, std::vector<clHighScoreGame> games) {
  clHighScoresDialog dialog;
  // The games must be in place before the dialog runs, because OnInit builds the rows from them.
  dialog.games = std::move(games);
  DoModalOwned(&dialog, clHighScoresDialog::kResource, owner);
}
