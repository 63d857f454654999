/*
 * Lets the player choose a solid or faded colour, a stretched or tiled picture, or the global
 * background. OnInit copies the settings into the controls, colour_ and images_; OnCommand then
 * changes only those, until OnApply has StoreChoice write the choice to the settings and the
 * registry and redraws if something was stored. The button for all games is the exception and
 * writes at once. Throughout, gameListShown decides what is edited: the player's global background
 * while the list is shown, otherwise the current game's own. The settings' background, colour and
 * image hold the one in effect.
 */
#include "dialogs/backgroundpage.h"

#include <QFileDialog>
#include <QMessageBox>

#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Page = clBackgroundPage;

// A folder full of pictures must not make the list endless.
constexpr std::size_t kMostPictures = 1000;

const bool kBackground = AddDialog({Page::kResource, "Background", Column({
    Label("Set Background for All Games (Global Background)", Page::kGlobalNote, kHidden | kBold),
    Row({Group("Background", {Radio(Page::kUseGlobal, "Use Global Background"), Radio(Page::kSolid, "Solid Color"),
                              Radio(Page::kFaded, "Faded Color"), Radio(Page::kStretched, "Stretched Image"),
                              Radio(Page::kTiled, "Tiled Image"), Stretch()}),
         Column({Group("Color", {Row({Button(Page::kColour, "Color"), Spacing(8), OwnerDraw(Page::kSwatch, 56, 24),
                                      Stretch()})}),
                 Group("Image", {ComboBox(Page::kImages, 26), Row({Button(Page::kBrowse, "Browse"), Stretch()})}),
                 Stretch()},
                kExpand)}),
    Row({Button(Page::kAllGames, "Change Background for All Games (Global Background)"), Stretch()})})});

// Indexed by Code, not in the order shown on the page: entry 3 is kFaded because kCodeFaded is 3.
// A change to the enum must be made here too.
constexpr int kRadios[] = {Page::kSolid, Page::kStretched, Page::kTiled, Page::kFaded, Page::kUseGlobal};

// A button that cannot be bound counts as not checked.
bool Checked(WindowHandle page, int id) {
  clCheckBox box;
  return box.Bind(page, id) && box.IsChecked();
}

// Solid and faded share one stored colour, stretched and tiled one stored image; these two tests
// decide which value goes with a kind. The global kind is neither.
bool ColourKind(int32_t kind) { return kind == kBackgroundColour || kind == kBackgroundFaded; }
bool ImageKind(int32_t kind) { return kind == kBackgroundStretched || kind == kBackgroundTiled; }

// While the game list is shown the page works on the global background.
void EffectiveFromGlobal(clSettings& s) {
  s.background = s.globalBackground;
  s.colour = s.globalColour;
  s.image = s.globalImage;
}

// Writes the kind and only the value that belongs to it, so a colour stored earlier stays in the
// key when the game changes to a picture. Without a key nothing is written and the choice lasts
// only in memory.
void WriteGameBackground(const clSettings& s) {
  clRegistryKey key;
  if (!s.CreateGameKey(s.gameName, key)) return;
  key.WriteDword("background", static_cast<uint32_t>(s.background));
  if (ColourKind(s.background)) key.WriteDword("color", s.colour);
  if (ImageKind(s.background)) key.WriteString("image", kest::Truncate(s.image, clSettings::kNameCapacity));
}

// The background is drawn before the layout and the game are refreshed on top of it. There may be
// no current game, as while the game list is shown.
void Redraw() {
  clInterface& ui = Interface();
  GameDisplay().DrawBackground();
  ui.Relayout();
  if (clGame* game = ui.Current()) game->Refresh();
}

// A chosen picture as the name the settings keep: relative to the current
// folder when it lies there.
std::string PictureName(const std::string& path) {
  // The separator after the prefix is checked as well: with the folder /games, /games/images/a.png
  // becomes images/a.png, but /games2/a.png stays whole although it begins with the same letters.
  const std::string folder = kest::CurrentFolder();
  if (!folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
      path[folder.size()] == kest::kSeparator)
    return path.substr(folder.size() + 1);
  return path;
}

}  // namespace

clBackgroundPage::clBackgroundPage() : clOptionPage(kResource), chooseColour(PlayerColourChooser()) {
  choosePicture = [](WindowHandle page) {
    const std::string folder = kest::CurrentFolder();
    const QString filters = QStringLiteral(
        "Graphic files (*.bmp *.jpg *.jpeg *.png);;BMP files (*.bmp);;JPEG files (*.jpg *.jpeg);;"
        "PNG files (*.png);;All files (*)");
    const QString chosen =
        QFileDialog::getOpenFileName(page, QStringLiteral("Open"), QString::fromStdString(folder), filters);
    // Puts the current folder back after the dialog, since PictureName and FindPictures both work
    // from it.
    kest::SetFolder(folder);
    return chosen.toStdString();
  };
  tell = [](WindowHandle page, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Background"), QString::fromStdString(text),
                    QMessageBox::Ok, page);
    box.exec();
  };
}

// Any code without a case of its own gives the global kind, and CodeOf treats unknown kinds the
// same way, so a strange stored value still checks a radio button.
int32_t clBackgroundPage::KindOf(int code) {
  switch (code) {
    case kCodeSolid: return kBackgroundColour;
    case kCodeStretched: return kBackgroundStretched;
    case kCodeTiled: return kBackgroundTiled;
    case kCodeFaded: return kBackgroundFaded;
    default: return kBackgroundGlobal;
  }
}

int clBackgroundPage::CodeOf(int32_t kind) {
  switch (kind) {
    case kBackgroundColour: return kCodeSolid;
    case kBackgroundStretched: return kCodeStretched;
    case kBackgroundTiled: return kCodeTiled;
    case kBackgroundFaded: return kCodeFaded;
    default: return kCodeGlobal;
  }
}

std::vector<std::string> clBackgroundPage::FindPictures() {
  static constexpr const char* kPatterns[] = {"*.bmp", "*.jpg", "*.png", "images/*.bmp", "images/*.jpg", "images/*.png"};
  std::vector<std::string> names;
  for (const char* pattern : kPatterns) {
    clFileFinder finder;
    // The limit counts the names of all patterns together: once it is reached, the remaining
    // patterns add nothing.
    for (bool more = finder.First(pattern); more && names.size() < kMostPictures; more = finder.Next()) {
      std::string path;
      // Folders with a picture's ending are skipped, and so are names too long for the settings to
      // keep.
      if (!finder.IsFolder() && finder.Path(path) && path.size() < clSettings::kNameCapacity) names.push_back(path);
    }
  }
  return names;
}

// Also called again by AllGamesToGlobal to show the settings afresh, which is why the list is
// cleared first.
void clBackgroundPage::OnInit(WindowHandle page) {
  clSettings& s = Settings();
  // The page then edits the global background itself, so the choice to use it is hidden. The
  // global values must be copied before the settings are read below.
  if (s.gameListShown) {
    HideControl(page, kUseGlobal);
    ShowControl(page, kGlobalNote);
    clWindow(page, kAllGames).SetText("Set All Games to Global Background");
    EffectiveFromGlobal(s);
  }
  colour_ = s.colour;
  const int code = CodeOf(s.background);
  for (int c = 0; c <= kCodeGlobal; ++c) clCheckBox(page, kRadios[c]).SetChecked(c == code);
  images_ = FindPictures();
  clComboBox list(page, kImages);
  list.Clear();
  // Names go into the list in the order of images_; SelectedImage relies on a list index being the
  // index there.
  for (const std::string& name : images_) list.AddString(name);
  SelectImage(page, s.image);
  clWindow(page, kSwatch).Invalidate();
  Check(page);
}

// Selects a picture by name and adds it when the search did not find it, such as one browsed for
// in another folder. It goes to the end of both images_ and the list, which keeps their indexes
// equal. An empty name changes nothing.
void clBackgroundPage::SelectImage(WindowHandle page, const std::string& name) {
  if (name.empty()) return;
  clComboBox list(page, kImages);
  for (std::size_t i = 0; i < images_.size(); ++i) {
    if (images_[i] == name) {
      list.Select(static_cast<int>(i));
      return;
    }
  }
  images_.push_back(name);
  list.AddString(name);
  list.Select(static_cast<int>(images_.size() - 1));
}

int clBackgroundPage::SelectedCode(WindowHandle page) const {
  for (int c = 0; c <= kCodeGlobal; ++c)
    if (Checked(page, kRadios[c])) return c;
  // With no button checked the page counts as using the global background.
  return kCodeGlobal;
}

std::string clBackgroundPage::SelectedImage(WindowHandle page) const {
  clComboBox list;
  int index = -1;
  // No selection, or an index outside images_, gives an empty name.
  if (!list.Bind(page, kImages) || !list.Selection(index) || index < 0 ||
      static_cast<std::size_t>(index) >= images_.size())
    return {};
  return images_[static_cast<std::size_t>(index)];
}

void clBackgroundPage::UpdateEnabling(WindowHandle page) {
  const int32_t kind = KindOf(SelectedCode(page));
  const bool colour = ColourKind(kind), image = ImageKind(kind);
  EnableControl(page, kColour, colour);
  EnableControl(page, kImages, image);
  EnableControl(page, kBrowse, image);
  // With the global background chosen there is nothing to hand to the other games;
  // AllGamesToGlobal returns early for that case too.
  EnableControl(page, kAllGames, colour || image);
}

bool clBackgroundPage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  const int32_t kind = KindOf(SelectedCode(page));
  // A different kind is enough. For the same kind only its own value is compared, so a colour
  // picked earlier does not count as a change while a picture is chosen.
  if (kind != s.background) return true;
  if (ColourKind(kind)) return colour_ != s.colour;
  if (ImageKind(kind)) return SelectedImage(page) != s.image;
  return false;
}

bool clBackgroundPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  // Passes on clicks, and a new selection from the picture list alone; other notifications are
  // left unhandled.
  if (code != notify::kClicked && !(id == kImages && code == notify::kSelChange)) return false;
  switch (id) {
    case kColour:
      // The swatch is painted from colour_ in OnDrawItem, so a new colour shows only after it is
      // invalidated.
      if (chooseColour && chooseColour(page, colour_)) clWindow(page, kSwatch).Invalidate();
      break;
    case kBrowse: {
      const std::string path = choosePicture ? choosePicture(page) : std::string();
      // Cancelled: handled, with the page left as it was.
      if (path.empty()) return true;
      const std::string name = PictureName(path);
      // The settings keep 63 bytes; a cut name would name another file.
      if (name.size() >= clSettings::kNameCapacity) {
        if (tell) tell(page, "The name of this picture is too long. Please choose a picture in the game's folder.");
        return true;
      }
      SelectImage(page, name);
      break;
    }
    case kAllGames: AllGamesToGlobal(page); break;
    case kUseGlobal:
    case kSolid:
    case kFaded:
    case kStretched:
    case kTiled:
    case kImages: break;
    default: return false;
  }
  Check(page);
  return true;
}

bool clBackgroundPage::OnDrawItem(WindowHandle, int id, const clDrawItem& item) {
  if (id != kSwatch) return false;
  DrawColourButton(item, colour_);
  return true;
}

bool clBackgroundPage::StoreChoice(WindowHandle page) {
  // Has to be asked before the settings are touched, as it compares the page with them.
  if (!Differs(page)) return false;
  clSettings& s = Settings();
  const int32_t kind = KindOf(SelectedCode(page));
  // The global background cannot itself refer to the global one.
  if (s.gameListShown && kind == kBackgroundGlobal) return false;
  switch (kind) {
    case kBackgroundGlobal: s.UseGlobalBackground(); break;
    case kBackgroundColour: s.SetBackgroundColour(colour_, false); break;
    case kBackgroundFaded: s.SetFadedColour(colour_, false); break;
    default:
      s.background = kind;
      s.image = SelectedImage(page);
      break;
  }
  // The choice is in the effective values by now. For the game list it is copied to the global
  // ones and saved with the player; otherwise it goes to the current game's key.
  if (s.gameListShown) {
    s.globalBackground = s.background;
    if (ColourKind(kind)) s.globalColour = s.colour;
    if (ImageKind(kind)) s.globalImage = s.image;
    s.SavePlayer();
  } else {
    WriteGameBackground(s);
  }
  return true;
}

bool clBackgroundPage::OnApply(WindowHandle page) {
  if (StoreChoice(page)) Redraw();
  SetChanged(this, false);
  return true;
}

// Does one of two things. Within a game, the page's choice becomes the player's global background,
// while that game's own kind stays as it is. From the game list, each of the player's games that
// has a background of its own is switched to the global one.
void clBackgroundPage::AllGamesToGlobal(WindowHandle page) {
  clSettings& s = Settings();
  if (!s.gameListShown) {
    const int32_t kind = KindOf(SelectedCode(page));
    if (kind == kBackgroundGlobal) return;
    s.globalBackground = kind;
    if (ColourKind(kind)) s.globalColour = colour_;
    if (ImageKind(kind)) s.globalImage = SelectedImage(page);
    s.SavePlayer();
    // A game on the global background shows the new one at once.
    if (s.background == kBackgroundGlobal) {
      s.UseGlobalBackground();
      Redraw();
    }
    return;
  }
  clRegistryKey player;
  if (player.Open(std::string(clSettings::kPlayersKey) + "\\" + clRegistryKey::KeyName(s.playerName))) {
    // The subkeys are the games this player has stored settings for. One whose key cannot be
    // opened is passed over and the rest still follow.
    for (const std::string& game : player.SubKeys()) {
      clRegistryKey key;
      int32_t kind = kBackgroundGlobal;
      if (!s.CreateGameKey(game, key)) continue;
      key.ReadDword("background", kind);
      if (kind != kBackgroundGlobal) key.WriteDword("background", kBackgroundGlobal);
    }
  }
  EffectiveFromGlobal(s);
  // Shows the stored global background again; a choice on the page that was not yet applied is
  // dropped.
  OnInit(page);
}
