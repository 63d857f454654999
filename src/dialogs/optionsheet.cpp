/*
 * Runs the options sheet and implements its general page, along with the change check that its
 * option pages share. Controls are loaded from the settings record on init; each handled command
 * then compares them with the record again and marks the page as changed or unchanged. Applying
 * copies the controls back into the record first and then has the interface and the running game
 * pick the values up. The player switch used by the players page is here too, because it must go
 * through the current game when there is one.
 */
#include "dialogs/optionsheet.h"

#include <memory>

#include "dialogs/backgroundpage.h"
#include "dialogs/favoritespage.h"
#include "dialogs/graphicspage.h"
#include "dialogs/playerspage.h"
#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Page = clOptionsPage;

// The initializer registers the template as a side effect; the bool itself is not read here. The
// indented boxes sit under the bar they belong to.
const bool kGeneral = AddDialog({Page::kResource, "General", Row({
    Column({Group("Games", {CheckBox(Page::kAutoSave, "Save games automatically"),
                            CheckBox(Page::kPrompt, "Prompt before resigning"),
                            CheckBox(Page::kDateTime, "Display date/time in statistics"),
                            CheckBox(Page::kSounds, "Play game sounds")}),
            Group("Preferred game count:", {Form({Field("Most Played:", Edit(Page::kPlayed, kDigits, 6)),
                                                  Field("Most Recent:", Edit(Page::kRecent, kDigits, 6))})}),
            Stretch()}),
    Column({Group("Window", {CheckBox(Page::kToolBar, "Display game tool bar"),
                             Row({Spacing(16), Column({CheckBox(Page::kListLabels, "Show text labels on toolbar"),
                                                       CheckBox(Page::kGameLabels, "Show text labels within games")},
                                                      kTight)}),
                             CheckBox(Page::kStatusBar, "Display game status bar"),
                             Row({Spacing(16), CheckBox(Page::kShowTimer, "Display timer on status bar")}),
                             CheckBox(Page::kAutoScroll, "Enable automatic scrolling"),
                             CheckBox(Page::kTaskbarIcon, "Minimize window to taskbar icon")}),
            Stretch()})})});

// Ties a check box to its settings member, so that loading, comparing and applying walk the same
// table. A new flag needs a row in the table and a box in the template.
struct FlagControl {
  int id;
  bool clSettings::*field;
};
constexpr FlagControl kFlags[] = {
    {Page::kAutoSave, &clSettings::autoSave},     {Page::kPrompt, &clSettings::prompt},
    {Page::kToolBar, &clSettings::toolbar},       {Page::kListLabels, &clSettings::listLabels},
    {Page::kGameLabels, &clSettings::gameLabels}, {Page::kStatusBar, &clSettings::statusbar},
    {Page::kShowTimer, &clSettings::showTimer},   {Page::kDateTime, &clSettings::dateTime},
    {Page::kAutoScroll, &clSettings::autoScroll}, {Page::kSounds, &clSettings::sounds},
    {Page::kTaskbarIcon, &clSettings::taskbarIcon},
};

// A box that cannot be bound counts as unchecked.
bool Checked(WindowHandle page, int id) {
  clCheckBox box;
  return box.Bind(page, id) && box.IsChecked();
}

}  // namespace

// ------------------------------------------------------------ shared page

bool clOptionPage::OnKillActive(WindowHandle page) {
  // Checks once more on leaving the page, but does not refuse the change of page.
  Check(page);
  return true;
}

void clOptionPage::Check(WindowHandle page) {
  UpdateEnabling(page);
  SetChanged(this, Differs(page));
}

// --------------------------------------------------------------- general

void clOptionsPage::OnInit(WindowHandle page) {
  const clSettings& s = Settings();
  // s.*f.field reads the member that the table row points to.
  for (const FlagControl& f : kFlags) clCheckBox(page, f.id).SetChecked(s.*f.field);
  clEditBox(page, kPlayed).SetNumber(s.played);
  clEditBox(page, kRecent).SetNumber(s.recent);
  Check(page);
}

bool clOptionsPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  // A click from any control other than the two count edits counts as a box change; the edits
  // report through kEditChange instead.
  const bool box = code == notify::kClicked && id != kPlayed && id != kRecent;
  const bool edit = code == notify::kEditChange && (id == kPlayed || id == kRecent);
  if (!box && !edit) return false;
  Check(page);
  return true;
}

// "12" gives 12, while "-3" or text that does not parse gives 0. Differs and OnApply both read
// through here, so a count that was just applied compares as equal.
int32_t clOptionsPage::ReadCount(WindowHandle page, int id) {
  std::string text;
  int32_t value = 0;
  clEditBox edit;
  if (!edit.Bind(page, id) || !edit.GetText(text, 16) || !ParseDialogNumber(text, value) || value < 0) return 0;
  return value;
}

bool clOptionsPage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  for (const FlagControl& f : kFlags)
    if (Checked(page, f.id) != s.*f.field) return true;
  return ReadCount(page, kPlayed) != s.played || ReadCount(page, kRecent) != s.recent;
}

void clOptionsPage::UpdateEnabling(WindowHandle page) {
  // Only the enabling follows the tool bar box: the label boxes are still compared and stored
  // while disabled.
  const bool bar = Checked(page, kToolBar);
  EnableControl(page, kListLabels, bar);
  EnableControl(page, kGameLabels, bar);
}

bool clOptionsPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  for (const FlagControl& f : kFlags) s.*f.field = Checked(page, f.id);
  s.played = ReadCount(page, kPlayed);
  s.recent = ReadCount(page, kRecent);
  clInterface& ui = Interface();
  // Clears the text so that the last time shown does not linger once the timer is switched off.
  if (!s.showTimer) ui.SetTimerText("");
  // Relayout shows or hides the bars and gives the game the room that is
  // left; labels and counts are picked up by the game's own layout step.
  ui.Relayout();
  // Without a running game there is nothing to refresh.
  if (clGame* game = ui.Current()) game->Refresh();
  SetChanged(this, false);
  return true;
}

// ------------------------------------------------------------- the sheet

bool SwitchProgramPlayer(const std::string& player) {
  clSettings& s = Settings();
  clInterface& ui = Interface();
  // A running game has to make the switch itself, since it saves for the old player and reloads
  // for the new one.
  if (clGame* game = ui.Current()) {
    game->ChangePlayer(player);
    ui.Relayout();
  } else {
    s.SwitchPlayer(player);
  }
  // Success is judged by the outcome: if "Bob" was asked for and the record still says "Ann", the
  // switch was refused.
  return s.playerName == player;
}

int RunOptionsSheet(WindowHandle owner, const clOptionsContext& context) {
  // The sheet is given pointers to these locals, so they are declared before it and destroyed
  // after it. The players page keeps a reference to the context, which must therefore last until
  // the sheet returns.
  clOptionsPage general;
  clGraphicsPage graphics;
  clBackgroundPage background;
  clPlayersPage players(context);
  clFavoritesPage favorites(context);
  clPropertySheet sheet;
  sheet.AddPage(&general);
  sheet.AddPage(&graphics);
  sheet.AddPage(&background);
  sheet.AddPage(&players);
  sheet.AddPage(&favorites);
  return sheet.RunOwned(owner, "Options");
}
