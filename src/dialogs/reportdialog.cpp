/*
 * Builds the tabbed statistics dialog and keeps its two lists, sort order and online panel in step
 * with the current page. OnInit makes the tabs, fills the lists and sets up the panel; later
 * notifications change page or sortCode_, and commands switch the panel or submit. FillLists loads
 * the statistics into rows_, SortRows orders them and FillResultList displays them. This state
 * lasts between messages, so a handler that changes it must refresh the controls that depend on
 * it.
 */
#include "dialogs/reportdialog.h"

#include <QWidget>
#include <algorithm>

#include "dialogs/onlinesubmit.h"
#include "dialogs/promptdialog.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/listview.h"
#include "playerdata/datetime.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

using namespace res;

namespace reportdialog {

// Stacks the tabs and lists, the extras, the online group and the button row from top to bottom.
// The caller's buttons lie outside kOnlineGroup, so hiding that group leaves them in view.
DialogItem Body(std::vector<DialogItem> extra, std::vector<DialogItem> buttons) {
  using R = clReportDialog;
  std::vector<DialogItem> column = {
      TabControl(R::kTabs),
      Group("", {ListView(R::kResultList, 58, 8, kSortHeaders), ListView(R::kSummaryList, 58, 7)}, R::kFrame, kExpand),
  };
  column.insert(column.end(), extra.begin(), extra.end());
  column.push_back(Group("Online High Scores",
                         {Form({Field("Name:", Edit(R::kName, 0, 30)), Field("Location:", Edit(R::kLocation, 0, 30)),
                                Field("E-mail:", Edit(R::kEmail, 0, 30))}),
                          Label("Overall rank:", R::kOverallRank), Label("Best game rank:", R::kBestRank),
                          Row({Button(R::kView, "View High Scores"), Button(R::kSubmit, "Submit Statistics"),
                               Stretch()})},
                         R::kOnlineGroup));
  column.push_back(Buttons(std::move(buttons)));
  return Column(std::move(column));
}

}  // namespace reportdialog

namespace {

using R = clReportDialog;

const bool kStats = AddDialog({clStatsDialog::kResource, "Statistics",
                               reportdialog::Body({}, {Button(R::kOffline, "Offline"), Button(R::kClear, "Clear"),
                                                       DefaultButton(kIdOk, "OK")}),
                               0});

struct clTab {
  int page;
  const char* title;
};

// A time that can't be converted counts as 0 and so sorts as the oldest.
uint64_t DateValue(const clSystemTime& t) {
  clFileTime f;
  return ToFileTime(t, f) ? f.Value() : 0;
}

// The sign of the code is dropped here and applied by SortRows. Scores compare the other way round
// from the rest: 900 against 400 gives -1, so the higher score comes first. An unknown code makes
// rows equal, which leaves their order alone.
int Compare(const clResult& a, const clResult& b, int code) {
  switch (code < 0 ? -code : code) {
    case 1: return b.score - a.score < 0 ? -1 : (b.score == a.score ? 0 : 1);
    case 2: return a.time < b.time ? -1 : (a.time == b.time ? 0 : 1);
    case 3: return a.gameNumber < b.gameNumber ? -1 : (a.gameNumber == b.gameNumber ? 0 : 1);
    case 4: {
      const uint64_t x = DateValue(a.when), y = DateValue(b.when);
      return x < y ? -1 : (x == y ? 0 : 1);
    }
    default: return 0;
  }
}

}  // namespace

int clReportDialog::ChoosePage(bool gameListShown, bool climbMode, int kind, bool guaranteed) {
  if (gameListShown) return kSetAll;
  if (climbMode) return kSetClimb;
  if (kind == kKindLayout) return guaranteed ? kSetGuaranteed : kSetRandom;
  return kSetNormal;
}

// Codes start at 1 because 0 means unsorted and has no negative to reverse it. Clicking column 1
// from code 0 gives 2, a second click -2 and a third 2 again.
int clReportDialog::NextSortCode(int current, int column) {
  const int code = column + 1;
  return current == code ? -code : code;
}

void clReportDialog::SortRows(std::vector<clResultRow>& rows, int code) {
  if (code == 0) return;
  // Ties keep their former order in both directions, because the reversed case tests c > 0 instead
  // of turning the list round. Times 30, 45, 45 under code -2 become 45, 45, 30, with the two 45s
  // still in the order they had.
  std::stable_sort(rows.begin(), rows.end(), [code](const clResultRow& a, const clResultRow& b) {
    const int c = Compare(a.record, b.record, code);
    return code < 0 ? c > 0 : c < 0;
  });
}

std::vector<int> clReportDialog::TabPages() const {
  std::vector<int> pages = {kSetAll, kSetClimb};
  if (kind == kKindLayout) {
    pages.insert(pages.end(), {kSetNormal, kSetGuaranteed, kSetRandom});
  } else {
    pages.push_back(kSetNormal);
  }
  return pages;
}

int clReportDialog::SetGames() const { return statistics ? statistics->Set(page).games : 0; }

void clReportDialog::OnInit(WindowHandle dialog) {
  clTabControl tabs;
  if (tabs.Bind(dialog, kTabs)) {
    const std::vector<int> pages = TabPages();
    // Tab order isn't page order: the second tab is kSetClimb and kSetNormal comes after it. The
    // page is therefore stored as the item's value, where OnMessage reads it back.
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const int p = pages[i];
      const char* title = p == kSetAll ? name.c_str()
                          : p == kSetClimb ? "Climb Mode"
                          : p == kSetNormal ? (kind == kKindLayout ? "Tile Matching" : "Solitaire")
                          : p == kSetGuaranteed ? "Guaranteed"
                                                : "Random";
      tabs.InsertItem(static_cast<int>(i), title, p);
      if (p == page) tabs.Select(static_cast<int>(i));
    }
    // The dialog was laid out around an empty strip: make room for the tabs.
    if (QWidget* strip = tabs.Handle()) strip->setMinimumHeight(strip->sizeHint().height());
  }
  FillLists(dialog, true);
  if (!caption.empty()) clWindow(dialog).SetText(caption);
  allGames_ = statistics ? statistics->Set(kSetAll).games : 0;
  const clSettings& s = Settings();
  for (auto [id, text] : {std::pair{kName, &s.onlineName}, {kLocation, &s.onlineLocation}, {kEmail, &s.onlineEmail}}) {
    clEditBox edit;
    if (!edit.Bind(dialog, id)) continue;
    edit.LimitText(63);
    edit.SetText(*text);
  }
  // The panel starts out shown, so SetOnline is needed just when the setting is off. That call
  // doesn't reach ShowRanks, which must still run because it also decides whether Clear is
  // enabled.
  online_ = true;
  if (!s.online) SetOnline(dialog, false);
  ShowRanks(dialog);
}

// Pass true for columns on the first fill alone; a page change keeps the headings and replaces the
// items. sortCode_ outlives the page, so the new rows appear in the order last clicked.
void clReportDialog::FillLists(WindowHandle dialog, bool columns) {
  const clSettings& s = Settings();
  clListView results;
  if (results.Bind(dialog, kResultList)) {
    if (columns) {
      const std::vector<clListColumn> list = ResultListColumns(s.dateTime);
      for (std::size_t i = 0; i < list.size(); ++i)
        results.InsertColumn(static_cast<int>(i), list[i].width, list[i].heading);
    }
    rows_ = statistics ? ResultListRows(statistics->Set(page), s.dateTime) : std::vector<clResultRow>{};
    SortRows(rows_, sortCode_);
    FillResultList(dialog);
  }
  clListView summary;
  if (summary.Bind(dialog, kSummaryList)) {
    if (columns) summary.InsertColumn(0, kSummaryColumnWidth, "");
    summary.ClearItems();
    if (statistics) {
      const std::vector<std::string> lines = SummaryRows(*statistics, page, s.climbMode);
      for (std::size_t i = 0; i < lines.size(); ++i) summary.InsertItem(static_cast<int>(i), -1, lines[i], 0);
    }
  }
}

void clReportDialog::FillResultList(WindowHandle dialog) {
  clListView results;
  if (!results.Bind(dialog, kResultList)) return;
  results.ClearItems();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const clResultRow& row = rows_[i];
    // The remaining texts go to the index InsertItem returned, not to i. The item's value is an
    // index into rows_, so the list must be refilled after the rows are sorted or reloaded.
    const int item = results.InsertItem(static_cast<int>(i), row.image, row.texts.empty() ? "" : row.texts[0],
                                        static_cast<intptr_t>(i));
    for (std::size_t c = 1; c < row.texts.size(); ++c) results.SetItemText(item, static_cast<int>(c), row.texts[c]);
  }
}

bool clReportDialog::OnMessage(WindowHandle dialog, uint32_t message, uintptr_t, intptr_t lParam, intptr_t&) {
  if (message != msg::kNotify || !lParam) return false;
  const auto* n = reinterpret_cast<const clNotification*>(lParam);
  if (n->controlId == kTabs && n->code == notify::kTabSelChange) {
    clTabControl tabs;
    if (tabs.Bind(dialog, kTabs) && tabs.Selection() >= 0) page = static_cast<int>(tabs.ItemValue(tabs.Selection()));
    FillLists(dialog, false);
    UpdateSubmitState(dialog);
    return true;
  }
  if (n->controlId == kResultList && n->code == notify::kColumnClick && n->column >= 0) {
    sortCode_ = NextSortCode(sortCode_, n->column);
    SortRows(rows_, sortCode_);
    FillResultList(dialog);
    return true;
  }
  return false;
}

// customLayout is tested here too, because typing in an edit comes straight to this method and
// would otherwise enable Submit again.
void clReportDialog::UpdateSubmitState(WindowHandle dialog) {
  const bool games = SetGames() > 0;
  EnableControl(dialog, kSubmit, ScoreFormComplete(ReadScoreForm(dialog)) && games && !customLayout);
  EnableControl(dialog, kClear, games);
}

// No rank is known before a submission; custom layouts have none at all.
void clReportDialog::ShowRanks(WindowHandle dialog) {
  // The best rank label doubles as the notice. Clear is set here because this branch returns
  // before UpdateSubmitState.
  if (customLayout) {
    EnableControl(dialog, kView, false);
    EnableControl(dialog, kSubmit, false);
    clWindow(dialog, kBestRank).SetText("No online scores for custom layouts.");
    HideControl(dialog, kOverallRank);
    ShowControl(dialog, kBestRank);
    EnableControl(dialog, kClear, SetGames() > 0);
    return;
  }
  if (ranks_.Known()) {
    const clRankChoice& r = ranks_;
    clWindow(dialog, kOverallRank).SetText(RankText("Overall rank", r.overallRank, r.overallTotal, r.overallSource));
    clWindow(dialog, kBestRank).SetText(RankText("Best game rank", r.bestRank, r.bestTotal, r.bestSource));
    HideControl(dialog, kSubmit);
    ShowControl(dialog, kOverallRank);
    ShowControl(dialog, kBestRank);
    return;
  }
  HideControl(dialog, kOverallRank);
  HideControl(dialog, kBestRank);
  ShowControl(dialog, kSubmit);
  UpdateSubmitState(dialog);
}

// ChooseRanks works on the entries that went through RunSubmission, so it has to follow it.
// Cancelling ends quietly and other failures show a message; both leave ranks_ as it was.
void clReportDialog::Submit(WindowHandle dialog) {
  const clScoreForm form = TakeScoreForm(dialog);
  if (!statistics || customLayout) return;
  std::vector<clScoreEntry> entries = ReportEntries(*statistics, page, kind, key, hash);
  if (entries.empty()) return;
  const clSubmitStatus status = RunSubmission(dialog, entries, form);
  if (status == clSubmitStatus::kCancelled) return;
  if (status != clSubmitStatus::kDone) {
    if (OnlineHooks().showMessage) OnlineHooks().showMessage(SubmitMessage(status));
    return;
  }
  ranks_ = ChooseRanks(entries);
  if (OnlineHooks().playSubmitted) OnlineHooks().playSubmitted();
  ShowRanks(dialog);
}

// Going online runs ShowRanks again to choose between the Submit button and the ranks. The
// kOffline button names the state a click leads to, and the choice is kept in the settings for the
// next OnInit.
void clReportDialog::SetOnline(WindowHandle dialog, bool on) {
  online_ = on;
  if (on) {
    ShowControl(dialog, kOnlineGroup);
    ShowRanks(dialog);
  } else {
    HideControl(dialog, kOnlineGroup);
  }
  clWindow(dialog, kOffline).SetText(on ? "Offline" : "Online");
  Settings().online = on;
  if (QWidget* w = dialog) w->adjustSize();
}

bool clReportDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  if ((id == kName || id == kLocation || id == kEmail) && code == notify::kEditChange) {
    UpdateSubmitState(dialog);
    return true;
  }
  if (code != notify::kClicked) return false;
  switch (id) {
    case kOffline: SetOnline(dialog, !online_); return true;
    case kSubmit: Submit(dialog); return true;
    case kView:
      if (OnlineHooks().openDocument)
        OnlineHooks().openDocument(GamePageAddress(Settings().scoresBaseUrl, key, page, kind));
      return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- 141

void clStatsDialog::OnInit(WindowHandle dialog) {
  // The base class puts caption in the title bar, so it must be ready before that OnInit runs. A
  // caption set by the opener is replaced.
  caption = kest::Format("Statistics for %s", name.c_str());
  clReportDialog::OnInit(dialog);
}

bool clStatsDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) {
  if (id == kClear && code == notify::kClicked) {
    Clear(dialog);
    return true;
  }
  return clReportDialog::OnCommand(dialog, code, id, control);
}

// What is cleared depends on the page: both groups for kSetAll, climb alone for kSetClimb, and
// ClearNormal for the normal, guaranteed and random pages alike. Answering No, or having no
// statistics, changes nothing.
void clStatsDialog::Clear(WindowHandle dialog) {
  const char* message = "Are you sure you want to clear the statistics?";
  const bool yes = askYesNo ? askYesNo(message, "Clear Statistics") : AskYesNo(message, "Clear Statistics", dialog);
  if (!yes || !statistics) return;
  if (page == kSetAll) {
    statistics->ClearNormal();
    statistics->ClearClimb();
  } else if (page == kSetClimb) {
    statistics->ClearClimb();
  } else {
    statistics->ClearNormal();
  }
  statistics->WriteRegistrySummary(false, false);
  FillLists(dialog, false);
  EnableControl(dialog, kSubmit, false);
  EnableControl(dialog, kClear, false);
  // With a climb game running, the callback is called before the dialog ends with result 1. In
  // other cases the dialog stays open on the refilled lists.
  if (gameRunning && Settings().climbMode && restartClimb) {
    restartClimb();
    EndDialog(dialog, 1);
  }
}
