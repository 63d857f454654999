/*
 * Shows and stores a layout name and the editor's favourite mark. OnInit fills the controls,
 * Differs compares them with the values last loaded or applied, and OnApply moves them into the
 * members, the settings and the registry key. RunEditorOptions wraps the page in a sheet of its
 * own and hands the name back.
 */
#include "dialogs/editorpage.h"

#include "kestlib/registry.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

const bool kEditorPage = AddDialog({clEditorPage::kResource, "Editor", Column({
    Form({Field("Layout Name:", Edit(clEditorPage::kName, 0, 32))}),
    CheckBox(clEditorPage::kFavorite, "Include Editor in Favorites")})});

bool Checked(WindowHandle page, int id) {
  clCheckBox box;
  return box.Bind(page, id) && box.IsChecked();
}

// A failed read looks like an empty name here; OnApply reads the box itself to tell the two apart.
std::string EditText(WindowHandle page) {
  clEditBox edit;
  std::string text;
  if (!edit.Bind(page, clEditorPage::kName) || !edit.GetText(text, clEditorPage::kNameCapacity)) return {};
  return text;
}

}  // namespace

void clEditorPage::OnInit(WindowHandle page) {
  clRegistryKey key;
  bool stored = false;
  if (Settings().OpenGameKey(kGameKey, key)) key.ReadBool("Favorite", stored);
  favorite = stored;
  clEditBox edit;
  if (edit.Bind(page, kName)) {
    // 63 characters at most, one below the capacity GetText is given.
    edit.LimitText(kNameCapacity - 1);
    edit.SetText(layoutName);
  }
  clCheckBox box;
  if (box.Bind(page, kFavorite)) box.SetChecked(favorite);
  Check(page);
}

bool clEditorPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  if ((id == kName && code == notify::kEditChange) || (id == kFavorite && code == notify::kClicked)) {
    Check(page);
    return true;
  }
  return false;
}

bool clEditorPage::Differs(WindowHandle page) const {
  return Checked(page, kFavorite) != favorite || EditText(page) != layoutName;
}

bool clEditorPage::OnApply(WindowHandle page) {
  clEditBox edit;
  std::string text;
  const bool read = edit.Bind(page, kName) && edit.GetText(text, kNameCapacity);
  // Refused before anything is assigned, so the name, the mark and the key stay as they were.
  if (!read || (text.empty() && nameRequired)) return false;
  layoutName = text;
  favorite = Checked(page, kFavorite);
  Settings().favorite = favorite;
  clRegistryKey key;
  if (Settings().CreateGameKey(kGameKey, key)) key.WriteBool("Favorite", favorite);
  SetChanged(this, false);
  return true;
}

bool RunEditorOptions(WindowHandle owner, std::string& name) {
  clEditorPage page;
  page.layoutName = name;
  clPropertySheet sheet;
  sheet.AddPage(&page);
  if (sheet.RunOwned(owner, "Editor Options") != 1) return false;
  // The caller's name changes only here, after the sheet has returned 1.
  name = page.layoutName;
  return true;
}
