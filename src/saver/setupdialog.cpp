/*
 * Lays out the setup dialog and runs it on its own copy of the settings. OnInit loads them and
 * fills the controls, OnCommand reacts to clicks, and OnOK reads the controls back and saves. The
 * chosen colour is the exception: it has no control to be read from, so it goes straight into the
 * settings and the swatch is painted from there. Loading must come before the picture search,
 * because it sets the folder that is searched.
 */
#include "saver/setupdialog.h"

#include <QPainter>

#include <algorithm>

#include "kestlib/file.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "kestlib/ui/window.h"
#include "saver/pickers.h"

using namespace res;

namespace {

// Registers the dialog during static initialisation; Run tests this flag before it opens the
// dialog.
const bool kDialog2003 = AddDialog(
    {clSaverSetupDialog::kId, "Tessellan Screen Saver Setup",
     Column({Form({Field("Tile Set:", ComboBox(clSaverSetupDialog::kTileSet, 36))}),
             Group("Background",
                   {Row({Column({Radio(clSaverSetupDialog::kSolid, "Solid Color"),
                                 Radio(clSaverSetupDialog::kFaded, "Faded Color"),
                                 Radio(clSaverSetupDialog::kStretched, "Stretched Image"),
                                 Radio(clSaverSetupDialog::kTiled, "Tiled Image")}),
                         Column({Row({Button(clSaverSetupDialog::kColour, "Color"),
                                      OwnerDraw(clSaverSetupDialog::kSwatch, 48, 22), Stretch()}),
                                 Form({Field("Image:", ComboBox(clSaverSetupDialog::kImage, 24))}),
                                 Row({Stretch(), Button(clSaverSetupDialog::kBrowse, "Browse")})},
                                kExpand)})}),
             Row({CheckBox(clSaverSetupDialog::kReset, "Reset screen saver every"),
                  Edit(clSaverSetupDialog::kMinutes, kDigits, 5), Label("minutes"), Stretch()}),
             Buttons({Button(clSaverSetupDialog::kWebSite, "Go To Tessellan Web Site"), Stretch(),
                      DefaultButton(1, "OK"), Button(2, "Cancel")})})});

// The position in this table is the background kind, so the order must match SaverBackground:
// OnInit indexes it with Kind(), and CheckedKind returns the position, which OnOK stores.
constexpr int kKindButtons[] = {clSaverSetupDialog::kSolid, clSaverSetupDialog::kFaded,
                                clSaverSetupDialog::kStretched, clSaverSetupDialog::kTiled};

// Kinds 0 and 1, solid and faded, use the colour; 2 and 3, stretched and tiled, use the picture.
bool IsColourKind(int kind) { return kind < 2; }

}  // namespace

clSaverSetupDialog::clSaverSetupDialog()
    : chooseColour(ChooseColourDialog), choosePicture(ChoosePictureDialog), openAddress(clWindow::OpenDocument) {}

bool clSaverSetupDialog::Run(WindowHandle owner) { return kDialog2003 && DoModalOwned(this, kId, owner); }

std::vector<std::string> clSaverSetupDialog::FindPictures() {
  std::vector<std::string> names;
  // These are relative to the current folder. The pattern order is also the order of the names in
  // the list.
  for (const char* pattern : {"*.jpg", "*.bmp", "*.png", "images/*.jpg", "images/*.bmp", "images/*.png"}) {
    clFileFinder finder;
    for (bool more = finder.First(pattern); more; more = finder.Next()) {
      std::string path;
      if (!finder.IsFolder() && finder.Path(path)) names.push_back(path);
    }
  }
  return names;
}

void clSaverSetupDialog::OnInit(WindowHandle dialog) {
  settings.Load();
  clComboBox sets(dialog, kTileSet);
  int selected = -1;
  for (std::size_t i = 0; i < settings.tileSets.size(); ++i) {
    sets.AddString(settings.tileSets[i].description);
    if (selected < 0 && kest::EqualsNoCase(settings.tileSets[i].file, settings.tileset)) selected = static_cast<int>(i);
  }
  // Without a match `selected` is still -1, and max makes that the first entry.
  sets.Select(std::max(selected, 0));
  // Kind() turns stored values above 3 into 0, which keeps the index inside the table: a stored 7
  // checks Solid Color.
  clCheckBox(dialog, kKindButtons[static_cast<int>(settings.Kind())]).SetChecked(true);

  clComboBox images(dialog, kImage);
  std::vector<std::string> pictures = FindPictures();
  // A stored picture that the search did not find is put in front. It can then be shown and kept,
  // and the find below is sure to succeed.
  if (std::find(pictures.begin(), pictures.end(), settings.image) == pictures.end())
    pictures.insert(pictures.begin(), settings.image);
  for (const std::string& p : pictures) images.AddString(p);
  // The position in `pictures` serves as the combo box index, so this relies on the box keeping
  // the names in the order they were added.
  images.Select(static_cast<int>(std::find(pictures.begin(), pictures.end(), settings.image) - pictures.begin()));

  clCheckBox(dialog, kReset).SetChecked(settings.reset);
  clEditBox(dialog, kMinutes).SetNumber(static_cast<int32_t>(settings.minutes));
  // Comes last because it reads the radio buttons and the check box set above.
  UpdateEnabling(dialog);
}

int clSaverSetupDialog::CheckedKind(WindowHandle dialog) const {
  for (int kind = 0; kind < 4; ++kind)
    if (clCheckBox(dialog, kKindButtons[kind]).IsChecked()) return kind;
  // No button checked counts as solid.
  return 0;
}

void clSaverSetupDialog::UpdateEnabling(WindowHandle dialog) {
  // With Tiled Image, kind 3, the colour button is off and the picture list and Browse are on. The
  // minutes depend only on the reset box.
  const bool colour = IsColourKind(CheckedKind(dialog));
  EnableControl(dialog, kColour, colour);
  EnableControl(dialog, kImage, !colour);
  EnableControl(dialog, kBrowse, !colour);
  EnableControl(dialog, kMinutes, clCheckBox(dialog, kReset).IsChecked());
}

void clSaverSetupDialog::AddPicture(WindowHandle dialog, const std::string& path) {
  clComboBox images(dialog, kImage);
  // Looks for the path by selecting each entry in turn and reading its text. On a match the entry
  // is already selected, so returning is enough; otherwise the selection is set anew below.
  for (int i = 0; i < images.Count(); ++i) {
    images.Select(i);
    std::string text;
    if (images.SelectedText(text) && text == path) return;
  }
  // AddString reports where the new entry went, so the selection does not assume it is the last
  // one.
  int index = 0;
  images.AddString(path, &index);
  images.Select(index);
}

bool clSaverSetupDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  if (code != notify::kClicked) return false;
  switch (id) {
    case kSolid:
    case kFaded:
    case kStretched:
    case kTiled:
    case kReset:
      UpdateEnabling(dialog);
      return true;
    case kColour:
      // The colour changes in memory at once and the swatch is redrawn from it; the registry sees
      // it only when OnOK saves. The function is tested first because calling an empty
      // std::function throws.
      if (chooseColour && chooseColour(dialog, settings.color)) clWindow(FindControl(dialog, kSwatch)).Invalidate();
      return true;
    case kBrowse: {
      std::string path;
      if (choosePicture && choosePicture(dialog, path)) AddPicture(dialog, path);
      return true;
    }
    case kWebSite:
      // With no address the click does nothing, yet it still counts as handled.
      if (openAddress && !settings.web.empty()) openAddress(settings.web + "?ss100");
      return true;
    default:
      return false;
  }
}

bool clSaverSetupDialog::OnMessage(WindowHandle, uint32_t message, uintptr_t, intptr_t lParam, intptr_t& result) {
  if (message != msg::kDrawItem) return false;
  const auto* item = reinterpret_cast<const clDrawItem*>(lParam);
  if (item == nullptr || item->controlId != kSwatch || item->painter == nullptr) return false;
  const clColour c = settings.color;
  item->painter->fillRect(0, 0, item->width, item->height, Qt::black);
  // One pixel is left on each side, so the black fill shows as a frame: a swatch of 48 by 22 gets
  // 46 by 20 of colour.
  item->painter->fillRect(1, 1, item->width - 2, item->height - 2,
                          QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)));
  result = 1;
  return true;
}

bool clSaverSetupDialog::OnOK(WindowHandle dialog) {
  std::string text;
  // The box holds descriptions while the setting holds a file, so the text is looked up in the
  // list again. Without a match the former file stays.
  if (clComboBox(dialog, kTileSet).SelectedText(text)) {
    for (const clSaverTileSet& e : settings.tileSets) {
      if (kest::EqualsNoCase(e.description, text)) {
        settings.tileset = e.file;
        break;
      }
    }
  }
  settings.background = static_cast<uint32_t>(CheckedKind(dialog));
  // The picture is taken over only for the kinds that show one, so choosing a colour kind keeps
  // the stored name for later.
  if (!IsColourKind(CheckedKind(dialog)) && clComboBox(dialog, kImage).SelectedText(text) && !text.empty())
    settings.image = text;
  settings.reset = clCheckBox(dialog, kReset).IsChecked();
  int32_t minutes = 0;
  // The old interval stays when the reset box is off or the text is not a number of 0 or more. 0
  // is accepted and makes the saver wipe on every tick.
  if (settings.reset && clEditBox(dialog, kMinutes).GetText(text) && ParseDialogNumber(text, minutes) && minutes >= 0)
    settings.minutes = static_cast<uint32_t>(minutes);
  settings.Save();
  return true;
}
