#pragma once
// The statistics of a game type in a tabbed view of two lists (results and
// summary) with the online score panel below: the base of the statistics
// dialog (141) and of the results dialogs (142, 143).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kestlib/ui/dialog.h"
#include "kestlib/ui/resource.h"
#include "online/submission.h"
#include "playerdata/statisticstext.h"

class clStatistics;

class clReportDialog : public clDialog {
 public:
  // Controls.
  static constexpr int kName = 1001;
  static constexpr int kLocation = 1034;
  static constexpr int kEmail = 1035;
  static constexpr int kResultList = 1042;
  static constexpr int kSubmit = 1043;
  static constexpr int kView = 1044;
  static constexpr int kClear = 1045;
  static constexpr int kOffline = 1046;
  static constexpr int kSummaryList = 1047;
  static constexpr int kFrame = 1048;
  static constexpr int kOverallRank = 1049;
  static constexpr int kBestRank = 1050;
  static constexpr int kOnlineGroup = 1080;
  static constexpr int kTabs = 1078;

  // Kinds of game type.
  static constexpr int kKindGame = 0;
  static constexpr int kKindLayout = 2;

  // Set by the opener before the dialog runs.
  std::string caption;     // the window title; empty keeps the resource's
  std::string name;        // the game type's display name (tab 0)
  std::string key;         // the game type's key
  int kind = kKindGame;    // 2 for tile matching layouts
  uint32_t hash = 0;       // FileHash of the layout, or StringHash of the name
  bool customLayout = false;
  int page = 0;            // the statistics set shown
  clStatistics* statistics = nullptr;

  // The set shown first: 0 while the game list shows, 2 in climb mode,
  // for layouts 3 or 4 by the "guaranteed" setting, else 1.
  static int ChoosePage(bool gameListShown, bool climbMode, int kind, bool guaranteed);

  // The sort code a click on column c leads to from the current one.
  static int NextSortCode(int current, int column);
  // Orders result rows by a sort code (1 score, highest first; 2 time,
  // shortest first; 3 game number, lowest first; 4 date, oldest first;
  // negative codes reverse).
  static void SortRows(std::vector<clResultRow>& rows, int code);

  void OnInit(WindowHandle dialog) override;
  bool OnMessage(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;

  // What the lists hold now (for tests and looking at).
  const std::vector<clResultRow>& Rows() const { return rows_; }
  int SortCode() const { return sortCode_; }
  bool OnlineShown() const { return online_; }
  // The ranks shown since the last submission.
  const clRankChoice& Ranks() const { return ranks_; }

 protected:
  // The pages of the tabs, in tab order.
  std::vector<int> TabPages() const;
  void FillLists(WindowHandle dialog, bool columns);
  void UpdateSubmitState(WindowHandle dialog);
  void ShowRanks(WindowHandle dialog);
  void SetOnline(WindowHandle dialog, bool on);
  int SetGames() const;
  void Submit(WindowHandle dialog);

 private:
  void FillResultList(WindowHandle dialog);

  std::vector<clResultRow> rows_;
  int sortCode_ = 0;
  int allGames_ = 0;
  bool online_ = true;
  clRankChoice ranks_;
};

class clStatsDialog : public clReportDialog {
 public:
  static constexpr int kResource = 141;

  // Run after the statistics were cleared while a climb game runs: the
  // climb starts again at its first game.
  std::function<void()> restartClimb;
  // Whether a game (not the game list) is running.
  bool gameRunning = false;
  // Asks the player; replaceable so tests can answer.
  std::function<bool(const std::string& message, const std::string& caption)> askYesNo;

  void OnInit(WindowHandle dialog) override;
  bool OnCommand(WindowHandle dialog, int code, int id, WindowHandle control) override;

 private:
  void Clear(WindowHandle dialog);
};

namespace reportdialog {
// The upper part (tabs and both lists) and the online panel of dialogs
// 141-143, around the dialog's own buttons.
res::DialogItem Body(std::vector<res::DialogItem> extra, std::vector<res::DialogItem> buttons);
}  // namespace reportdialog
