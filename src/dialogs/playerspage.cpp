/*
 * Lists the players and edits the online score values of the selected one. The selection decides
 * whose values the edits show, and shown_ remembers that player so that edits are compared with
 * and stored for the right one. The current player's values come from the settings record, another
 * player's from its registry key. Applying stores the values and, if another player is selected,
 * switches the program to it; adding a player switches at once. While the page fills its own
 * controls, filling_ keeps the resulting notifications from being taken for user input.
 */
#include "dialogs/playerspage.h"

#include "dialogs/namedialog.h"
#include "dialogs/promptdialog.h"
#include "game/interface.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Page = clPlayersPage;

const bool kPlayers = AddDialog({Page::kResource, "Players", Row({
    Group("Players", {ListBox(Page::kPlayers, 20, 9),
                      Row({Button(Page::kAdd, "Add..."), Button(Page::kDelete, "Delete"), Stretch()})}),
    Group("Online High Scores", {Form({Field("Name:", Edit(Page::kName, 0, 26)),
                                       Field("Location:", Edit(Page::kLocation, 0, 26)),
                                       Field("E-mail:", Edit(Page::kEmail, 0, 26)),
                                       Field("Timeout (seconds):", Edit(Page::kTimeout, kDigits, 6))}),
                                 Stretch()},
          -1, kExpand)})});

// Replaces an entered timeout below 1; the same value as the default in Values.
constexpr uint32_t kDefaultTimeout = 15;

// Reading and writing both build the path here, so a long name is cut the same way each time and
// leads to the same key.
std::string PlayerKey(const std::string& player) {
  return std::string(clSettings::kPlayersKey) + "\\" + clRegistryKey::KeyName(kest::Truncate(player, clSettings::kNameCapacity));
}

// The current player's values live in the record (they may be newer than
// its key); another player's in its key.
clPlayersPage::Values StoredValues(const std::string& player) {
  const clSettings& s = Settings();
  if (player == s.playerName) return {s.onlineName, s.onlineLocation, s.onlineEmail, s.timeout};
  return clPlayersPage::ReadValues(player);
}

// Gives an empty string when the control cannot be bound.
std::string EditText(WindowHandle page, int id) {
  std::string text;
  clEditBox edit;
  if (edit.Bind(page, id)) edit.GetText(text, clSettings::kNameCapacity);
  return text;
}

}  // namespace

clPlayersPage::Values clPlayersPage::ReadValues(const std::string& player) {
  Values v;
  clRegistryKey key;
  // No name or no key yields the defaults: empty strings and a timeout of 15.
  if (player.empty() || !key.Open(PlayerKey(player))) return v;
  key.ReadString("name", v.name, clSettings::kNameCapacity);
  key.ReadString("location", v.location, clSettings::kNameCapacity);
  key.ReadString("email", v.email, clSettings::kNameCapacity);
  key.ReadDword("timeout", v.timeout);
  return v;
}

clPlayersPage::clPlayersPage(const clOptionsContext& context) : clOptionPage(kResource), context_(context) {
  // Both questions are replaceable members, so the page's logic can run without opening these
  // dialogs.
  askName = [](WindowHandle page) -> std::optional<std::string> {
    clNameDialog dialog;
    if (!DoModalOwned(&dialog, clNameDialog::kAddResource, page)) return std::nullopt;
    return dialog.Name();
  };
  askYesNo = [](const std::string& message, const std::string& caption) {
    return AskYesNo(message.c_str(), caption.c_str());
  };
}

void clPlayersPage::OnInit(WindowHandle page) {
  for (int id : {kName, kLocation, kEmail}) clEditBox(page, id).LimitText(static_cast<int>(clSettings::kNameCapacity) - 1);
  // FillList sets shown_, which ShowValues and Check depend on, so it has to come first.
  FillList(page);
  ShowValues(page);
  Check(page);
}

void clPlayersPage::FillList(WindowHandle page) {
  filling_ = true;
  const std::string& current = Settings().playerName;
  clListBox list(page, kPlayers);
  list.Clear();
  // Rows and players_ share their index; Selected relies on this to turn a row into a name, so
  // both are rebuilt together.
  players_ = clSettings::ListPlayers();
  for (std::size_t i = 0; i < players_.size(); ++i) {
    list.AddString(players_[i]);
    if (players_[i] == current) list.Select(static_cast<int>(i));
  }
  filling_ = false;
  // Taken from the list rather than from the settings: if the current player is not listed, no row
  // is selected here and shown_ becomes empty.
  shown_ = Selected(page);
}

std::string clPlayersPage::Selected(WindowHandle page) const {
  clListBox list;
  int index = -1;
  // No selection, a failed bind or an index past the end all give an empty name, which callers
  // treat as nobody selected.
  if (!list.Bind(page, kPlayers) || !list.Selection(index) || index < 0 ||
      static_cast<std::size_t>(index) >= players_.size())
    return {};
  return players_[static_cast<std::size_t>(index)];
}

void clPlayersPage::ShowValues(WindowHandle page) {
  // Setting the texts can raise change notifications; OnCommand swallows them while this is set,
  // so half-filled edits are not compared.
  filling_ = true;
  const Values v = StoredValues(shown_);
  clEditBox(page, kName).SetText(v.name);
  clEditBox(page, kLocation).SetText(v.location);
  clEditBox(page, kEmail).SetText(v.email);
  clEditBox(page, kTimeout).SetNumber(static_cast<int32_t>(v.timeout));
  filling_ = false;
}

clPlayersPage::Values clPlayersPage::EditedValues(WindowHandle page, bool& timeoutIsNumber) const {
  // Starts from the stored values so that a timeout that is not a number keeps the stored one.
  // With 30 stored, "45" gives 45, "0" gives 15 and unreadable text leaves 30.
  Values v = StoredValues(shown_);
  v.name = EditText(page, kName);
  v.location = EditText(page, kLocation);
  v.email = EditText(page, kEmail);
  int32_t timeout = 0;
  timeoutIsNumber = ParseDialogNumber(EditText(page, kTimeout), timeout);
  // A wait of less than a second would never see an answer.
  if (timeoutIsNumber) v.timeout = timeout < 1 ? kDefaultTimeout : static_cast<uint32_t>(timeout);
  return v;
}

bool clPlayersPage::Differs(WindowHandle page) const {
  const std::string selected = Selected(page);
  if (selected.empty()) return false;
  // Selecting another player is a change in itself, because Apply switches to that player even
  // when no edit was touched.
  if (selected != Settings().playerName) return true;
  bool number = false;
  return !(EditedValues(page, number) == StoredValues(shown_));
}

void clPlayersPage::UpdateEnabling(WindowHandle page) {
  // The current player's key would come back at the next save: it is not
  // offered for deletion.
  const std::string selected = Selected(page);
  EnableControl(page, kDelete, !selected.empty() && selected != Settings().playerName);
}

bool clPlayersPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  switch (id) {
    case kPlayers:
      if (code != notify::kSelChange) return false;
      // Reported as handled but without the check, since the list is still being rebuilt.
      if (filling_) return true;
      // Edits not yet applied for the previously shown player are dropped here, as ShowValues
      // overwrites them.
      shown_ = Selected(page);
      ShowValues(page);
      break;
    case kAdd:
      if (code != notify::kClicked) return false;
      Add(page);
      break;
    case kDelete:
      if (code != notify::kClicked) return false;
      Delete(page);
      break;
    case kName:
    case kLocation:
    case kEmail:
    case kTimeout:
      if (code != notify::kEditChange) return false;
      if (filling_) return true;
      break;
    default: return false;
  }
  Check(page);
  return true;
}

bool clPlayersPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  const std::string selected = Selected(page);
  // The edits belong to shown_; writing them under a different selection would give one player
  // another's values.
  if (selected.empty() || selected != shown_) {
    SetChanged(this, false);
    return true;
  }
  bool number = false;
  const Values v = EditedValues(page, number);
  clRegistryKey key;
  // Written before any switch, so the values are already under the player's key when the switch
  // runs, and they stay there if it is refused.
  if (key.Create(PlayerKey(selected))) {
    key.WriteString("name", v.name);
    key.WriteString("location", v.location);
    key.WriteString("email", v.email);
    if (number) key.WriteDword("timeout", v.timeout);
  }
  // The record takes precedence over the key for the current player, so it has to be updated as
  // well.
  if (selected == s.playerName) {
    s.onlineName = v.name;
    s.onlineLocation = v.location;
    s.onlineEmail = v.email;
    if (number) s.timeout = v.timeout;
  } else {
    const auto& change = context_.switchPlayer;
    // The context's switch is preferred, with the built-in one as fallback; the sibling pages are
    // queried only after a successful switch.
    if (change ? change(selected) : SwitchProgramPlayer(selected)) QuerySiblings(this);
  }
  Interface().MainWindow().Invalidate();
  SetChanged(this, false);
  return true;
}

void clPlayersPage::Add(WindowHandle page) {
  const std::optional<std::string> entered = askName ? askName(page) : std::nullopt;
  if (!entered) return;
  // Cut before the comparison, so the duplicate test sees the name in the form in which it would
  // be created.
  const std::string name = kest::Truncate(*entered, clSettings::kNameCapacity);
  if (name.empty()) return;
  for (const std::string& known : clSettings::ListPlayers())
    if (kest::EqualsNoCase(known, name)) return;
  if (!clSettings::CreatePlayer(name)) return;
  const auto& change = context_.switchPlayer;
  // If the switch is refused, the new player still exists and is listed, but the former one stays
  // current and selected, and no statistics are rebuilt.
  const bool switched = change ? change(name) : SwitchProgramPlayer(name);
  if (switched && context_.rebuildStatistics) context_.rebuildStatistics(name);
  FillList(page);
  ShowValues(page);
  Interface().MainWindow().Invalidate();
  if (switched) QuerySiblings(this);
}

void clPlayersPage::Delete(WindowHandle page) {
  const std::string selected = Selected(page);
  // Repeats the rule behind the button's enabling, so the current player is not deleted even if
  // the command arrives some other way.
  if (selected.empty() || selected == Settings().playerName) return;
  // A missing question counts as a no.
  if (!askYesNo || !askYesNo(kest::Format("Are you sure that you want to delete '%s'?", selected.c_str()),
                             "Delete Player"))
    return;
  Settings().DeletePlayer(selected);
  // The selection returns to the current player, so the edits must be refilled; OnCommand then
  // runs the check.
  FillList(page);
  ShowValues(page);
}
