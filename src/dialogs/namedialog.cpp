/*
 * Prompts for a player name, either at start-up or to add a player. Both templates use the same
 * edit id, so one init and one OK handler serve them. Init fills the edit with the login name, OK
 * stores the edited text in name_, and the opener reads it through Name() after the dialog has
 * ended.
 */
#include "dialogs/namedialog.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"

using namespace res;

namespace {

constexpr int kEditChars = 36;

const bool kStart = AddDialog({clNameDialog::kStartResource, "Player Name", Column({
    Row({Icon(kIconInformation), Spacing(8),
         Column({Label("Please enter a player name.  Settings, statistics, and games are saved for each player.",
                       -1, kWrap, 40),
                 Spacing(4), Edit(clNameDialog::kNameEdit, 0, kEditChars)},
                kExpand)}),
    Spacing(6),
    Buttons({DefaultButton(kIdOk, "OK")})})});

const bool kAdd = AddDialog({clNameDialog::kAddResource, "Add Player", Column({
    Label("Please enter a player name."),
    Spacing(2),
    Edit(clNameDialog::kNameEdit, 0, kEditChars),
    Spacing(6),
    Buttons({Button(kIdCancel, "Cancel"), DefaultButton(kIdOk, "OK")})})});

}  // namespace

std::string clNameDialog::LoginName() {
  std::string name;
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name) name = entry->pw_name;
  // USER is consulted only when the password entry is absent or has an empty name.
  if (name.empty())
    if (const char* user = std::getenv("USER")) name = user;
  return kest::Truncate(name, kNameSize);
}

void clNameDialog::OnInit(WindowHandle dialog) {
  clEditBox edit(dialog, kNameEdit);
  edit.LimitText(kNameSize - 1);
  const std::string login = LoginName();
  if (!login.empty()) {
    edit.SetText(login);
    edit.SelectAll();
  }
  edit.SetFocus();
  // Just below the owner's top-left corner (the splash picture's title).
  clWindow self(dialog);
  if (WindowHandle owner = self.Parent()) {
    const QRect area = clWindow(owner).WindowRect();
    // An owner at (100, 50) puts the dialog at (102, 156); without an owner it is not moved here.
    self.Move(area.left() + 2, area.top() + 106);
  }
}

bool clNameDialog::OnOK(WindowHandle dialog) {
  std::string text;
  if (!clEditBox(dialog, kNameEdit).GetText(text, kNameSize)) return false;
  // Stored before the test, so a refused empty entry leaves name_ empty too.
  name_ = text;
  return !name_.empty();
}

void clNameDialog::Name(char* buffer, std::size_t capacity) const { kest::CopyText(buffer, capacity, name_); }
