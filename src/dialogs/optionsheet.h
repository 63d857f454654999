#pragma once
// The "Options" sheet (command 40030): the General, Graphics, Background,
// Players and Favorites pages over the settings record, and what they need
// from the program around them.
#include <functional>
#include <string>
#include <vector>

#include "kestlib/ui/dialog.h"
#include "playerdata/statistics.h"

// One game of the favourites list: a layout or a row of the game table.
struct clOptionsGame {
  std::string name;       // its per-game key name
  bool standard = false;  // a favourite by default
};

// What the pages ask of the program.
struct clOptionsContext {
  // Layouts first, then the table rows, each once.
  std::vector<clOptionsGame> games;
  // Every game type's statistics summaries for the named (new) player.
  std::function<void(const std::string& player)> rebuildStatistics;
  // The game list shows the favourites anew (only while it is shown).
  std::function<void()> rebuildGameList;
  // Switches the running program to the player; false when refused.
  std::function<bool(const std::string& player)> switchPlayer;
};

// The program switch of player: the current game saves and reloads for the
// new player; without a game only the settings switch. False when the
// switch was refused (the player runs elsewhere).
bool SwitchProgramPlayer(const std::string& player);

// Runs the sheet over `owner`; 1 when something was applied.
int RunOptionsSheet(WindowHandle owner, const clOptionsContext& context);

// A property page that keeps Apply in step with its controls: every
// command of the page runs the check, which compares the controls with
// the settings.
class clOptionPage : public clPropertyPage {
 public:
  using clPropertyPage::clPropertyPage;
  bool OnKillActive(WindowHandle page) override;

 protected:
  // True when a control differs from what is stored.
  virtual bool Differs(WindowHandle page) const = 0;
  // Enables what depends on other controls.
  virtual void UpdateEnabling(WindowHandle /*page*/) {}
  // Enabling, then Apply marked from Differs.
  void Check(WindowHandle page);
};

// "General" (dialog 130): the tool bar, status bar, timer, labels, saving,
// sounds and the preferred game counts.
class clOptionsPage : public clOptionPage {
 public:
  static constexpr int kResource = 130;
  static constexpr int kAutoSave = 1007;
  static constexpr int kPrompt = 1008;
  static constexpr int kToolBar = 1009;
  static constexpr int kListLabels = 1080;
  static constexpr int kGameLabels = 1005;
  static constexpr int kStatusBar = 1010;
  static constexpr int kShowTimer = 1011;
  static constexpr int kDateTime = 1012;
  static constexpr int kAutoScroll = 1079;
  static constexpr int kSounds = 1013;
  static constexpr int kTaskbarIcon = 1082;
  static constexpr int kPlayed = 1014;
  static constexpr int kRecent = 1015;

  clOptionsPage() : clOptionPage(kResource) {}
  void OnInit(WindowHandle page) override;
  bool OnCommand(WindowHandle page, int code, int id, WindowHandle control) override;
  bool OnApply(WindowHandle page) override;

  // A count as the page stores it: a missing or negative number is 0.
  static int32_t ReadCount(WindowHandle page, int id);

 protected:
  bool Differs(WindowHandle page) const override;
  void UpdateEnabling(WindowHandle page) override;
};
