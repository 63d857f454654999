/*
 * Lets the player choose tile sets, tile size limits and the drag and animation flags, and writes
 * them to Settings() only on Apply. The page edits limits_, a copy of the stored limits, and hands
 * it to the advanced dialog, which works on a further copy until OK. A size picked in the list
 * does not touch limits_ at once; Resulting lays it over the copy when the outcome is needed.
 * Differs and OnApply both use Resulting, so the comparison and the stored values agree. An
 * applied change then runs ShowTileChange to rebuild the display.
 */
#include "dialogs/graphicspage.h"

#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Graphics = clGraphicsPage;
using Advanced = clAdvancedDialog;

// The smallest virtual screen. The advanced dialog refuses less with a message, while Resulting
// silently raises smaller values to it.
constexpr uint32_t kLeastWidth = 640;
constexpr uint32_t kLeastHeight = 480;

// The constant exists for its initialiser, which registers the layout at program start, before any
// page can be opened by its resource number.
const bool kGraphics = AddDialog({Graphics::kResource, "Graphics", Column({
    Group("Tile Sets", {Form({Field("Solitaire Tiles:", ComboBox(Graphics::kSolitaireTiles, 32)),
                              Field("Matching Tiles:", ComboBox(Graphics::kMatchingTiles, 32))}),
                        Row({Button(Graphics::kDownload, "Download Additional Tile Sets"), Stretch()})}),
    Group("Tiles", {Form({Field("Tile Size:", Row({ComboBox(Graphics::kTileSize, 14),
                                                    Button(Graphics::kAdvanced, "Advanced..."), Stretch()}))}),
                    CheckBox(Graphics::kBlockDrag, "Display multiple tiles when dragging"),
                    CheckBox(Graphics::kAnimation, "Animate automatic tile movements")})})});

const bool kAdvancedDialog = AddDialog({Advanced::kResource, "Advanced Tile Options", Column({
    Group("Tile Size", {Form({Field("Minimum:", ComboBox(Advanced::kMinimum, 18)),
                              Field("Maximum:", ComboBox(Advanced::kMaximum, 18))})}),
    Group("Virtual Screen", {CheckBox(Advanced::kForceVirtual, "Force Virtual Screen"),
                             Form({Field("Width:", Edit(Advanced::kWidth, kDigits, 8)),
                                   Field("Height:", Edit(Advanced::kHeight, kDigits, 8))})}),
    Spacing(6),
    Buttons({Button(kIdCancel, "Cancel"), DefaultButton(kIdOk, "OK")})})});

// Positions are the tilesize values, from kAutomatic at 0 to kCustom at 6, so a list index can be
// used directly as a choice.
constexpr const char* kSizeNames[] = {"automatic", "huge", "large", "normal", "small", "tiny", "custom"};
// Runs parallel to tilesize::kPreset: OnOK uses the selected position as an index into that table,
// with "none" standing for 0 x 0. Reorder both or neither.
constexpr const char* kLimitNames[] = {"none",          "huge (72x96)",  "large (54x72)",
                                       "normal (45x60)", "small (36x48)", "tiny (27x36)"};

// A control that cannot be bound reads as unchecked.
bool Checked(WindowHandle page, int id) {
  clCheckBox box;
  return box.Bind(page, id) && box.IsChecked();
}

// Gives -1 both for a missing control and for an empty selection; callers have to replace it
// before indexing a table.
int ComboSelection(WindowHandle page, int id) {
  clComboBox combo;
  int index = -1;
  if (!combo.Bind(page, id) || !combo.Selection(index)) return -1;
  return index;
}

// Missing, unreadable and unparsable input all become 0, which the minimum check in OnOK then
// rejects like any other small number.
int32_t ReadNumber(WindowHandle dialog, int id) {
  std::string text;
  int32_t value = 0;
  clEditBox edit;
  if (!edit.Bind(dialog, id) || !edit.GetText(text, 16) || !ParseDialogNumber(text, value)) return 0;
  return value;
}

// Swaps only when both limits are set, since 0 means no limit and has to stay on its own side. A
// pair of 72 and 27 becomes 27 and 72, but 72 and 0 remains a minimum of 72 with no maximum.
void OrderPair(int32_t& least, int32_t& most) {
  if (least > 0 && most > 0 && most < least) std::swap(least, most);
}

}  // namespace

// ------------------------------------------------------------- sizes

clTileLimits clTileLimits::FromSettings() {
  const clSettings& s = Settings();
  clTileLimits l;
  l.minWidth = s.minTileWidth;
  l.maxWidth = s.maxTileWidth;
  l.minHeight = s.minTileHeight;
  l.maxHeight = s.maxTileHeight;
  l.forceVirtual = s.forceVirtual;
  l.virtualWidth = s.virtualWidth;
  l.virtualHeight = s.virtualHeight;
  return l;
}

// Starts at 1 so that the 0 x 0 entry is never reported as a preset. Both sides have to match: 54
// x 72 gives 2, 54 x 96 gives 0.
int tilesize::PresetOf(int32_t width, int32_t height) {
  for (int i = 1; i <= kPresets; ++i)
    if (kPreset[i].width == width && kPreset[i].height == height) return i;
  return 0;
}

// A named size means that minimum and maximum coincide. Both at 45 x 60 give 3, both at 0 give
// automatic, and a range from 36 x 48 to 72 x 96 gives custom. Once the first test has passed,
// looking at the minimum alone is enough.
int tilesize::Choice(const clTileLimits& l) {
  if (l.minWidth != l.maxWidth || l.minHeight != l.maxHeight) return kCustom;
  if (l.minWidth == 0 || l.minHeight == 0) return kAutomatic;
  const int preset = PresetOf(l.minWidth, l.minHeight);
  // A size that is no preset (set outside this page) shows as custom.
  return preset ? preset : kCustom;
}

// ------------------------------------------------------ advanced dialog

clAdvancedDialog::clAdvancedDialog() {
  tell = [](WindowHandle dialog, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(text), QMessageBox::Ok, dialog);
    box.exec();
  };
}

void clAdvancedDialog::OnInit(WindowHandle dialog) {
  clComboBox minimum(dialog, kMinimum), maximum(dialog, kMaximum);
  for (const char* name : kLimitNames) {
    minimum.AddString(name);
    maximum.AddString(name);
  }
  // Preset numbers double as list positions, so a limit of 0 x 0 selects "none".
  minimum.Select(tilesize::PresetOf(limits.minWidth, limits.minHeight));
  maximum.Select(tilesize::PresetOf(limits.maxWidth, limits.maxHeight));
  clCheckBox(dialog, kForceVirtual).SetChecked(limits.forceVirtual);
  clEditBox(dialog, kWidth).SetNumber(static_cast<int32_t>(limits.virtualWidth));
  clEditBox(dialog, kHeight).SetNumber(static_cast<int32_t>(limits.virtualHeight));
}

bool clAdvancedDialog::OnOK(WindowHandle dialog) {
  const int32_t width = ReadNumber(dialog, kWidth);
  const int32_t height = ReadNumber(dialog, kHeight);
  // Checked before anything is written, so a refused size leaves the limits as they were. It
  // applies even when the virtual screen is not forced.
  if (width < static_cast<int32_t>(kLeastWidth) || height < static_cast<int32_t>(kLeastHeight)) {
    if (tell) tell(dialog, "Virtual screen size must be at least 640x480.");
    return false;
  }
  // No selection counts as entry 0, no limit, which keeps the index within kPreset.
  const int least = std::max(0, ComboSelection(dialog, kMinimum));
  const int most = std::max(0, ComboSelection(dialog, kMaximum));
  limits.minWidth = tilesize::kPreset[least].width;
  limits.minHeight = tilesize::kPreset[least].height;
  limits.maxWidth = tilesize::kPreset[most].width;
  limits.maxHeight = tilesize::kPreset[most].height;
  // Widths and heights can be ordered separately because the presets shrink in both directions
  // together, so either both pairs swap or neither does. Huge as minimum and tiny as maximum
  // become 27 x 36 up to 72 x 96.
  OrderPair(limits.minWidth, limits.maxWidth);
  OrderPair(limits.minHeight, limits.maxHeight);
  limits.forceVirtual = Checked(dialog, kForceVirtual);
  limits.virtualWidth = static_cast<uint32_t>(width);
  limits.virtualHeight = static_cast<uint32_t>(height);
  return true;
}

// --------------------------------------------------------- graphics page

clGraphicsPage::clGraphicsPage() : clOptionPage(kResource), limits_(clTileLimits::FromSettings()) {
  // The dialog gets its own copy, so cancelling leaves the page's limits unchanged.
  runAdvanced = [](WindowHandle page, clTileLimits& limits) {
    clAdvancedDialog dialog;
    dialog.limits = limits;
    if (!DoModalOwned(&dialog, clAdvancedDialog::kResource, page)) return false;
    limits = dialog.limits;
    return true;
  };
  openWebPage = [](const std::string& page) { Interface().OpenWebPage(page); };
}

// Settings name the current set by file while the lists show descriptions, so comparisons go
// through this lookup. An unknown file gives an empty text, and any selected set then counts as a
// change.
std::string clGraphicsPage::CurrentDescription(const std::string& file) const {
  const clSettings& s = Settings();
  int32_t position = -1;
  if (!s.FindTileSet(file, position)) return {};
  return s.tileSets[static_cast<std::size_t>(position)].description;
}

void clGraphicsPage::OnInit(WindowHandle page) {
  const clSettings& s = Settings();
  limits_ = clTileLimits::FromSettings();
  clComboBox solitaire(page, kSolitaireTiles), matching(page, kMatchingTiles);
  solitaire.Clear();
  matching.Clear();
  solitaireSets_.clear();
  int32_t solitaireAt = -1, matchingAt = -1;
  s.FindTileSet(s.solitaireTileSet, solitaireAt);
  s.FindTileSet(s.matchingTileSet, matchingAt);
  for (std::size_t i = 0; i < s.tileSets.size(); ++i) {
    const clTileSetEntry& entry = s.tileSets[i];
    // Sets made from a picture suit the matching games only.
    if (entry.type <= 1) {
      solitaire.AddString(entry.description);
      // The solitaire list skips some sets, so its positions can fall behind the settings'
      // indices. The size of solitaireSets_ before the push is the position of the entry just
      // added: with types 0, 2 and 1, the third set is at 1 here but at 2 in the matching list.
      if (static_cast<int32_t>(i) == solitaireAt) solitaire.Select(static_cast<int>(solitaireSets_.size()));
      solitaireSets_.push_back(static_cast<int>(i));
    }
    matching.AddString(entry.description);
  }
  // The matching list holds every set in order, so the settings' index is also its position.
  if (matchingAt >= 0) matching.Select(matchingAt);
  FillSizes(page);
  clCheckBox(page, kBlockDrag).SetChecked(s.blockDrag);
  clCheckBox(page, kAnimation).SetChecked(s.animation);
  Check(page);
}

// "custom" is offered only while the limits are custom, so it can be kept but not newly picked
// here. As the last entry, it leaves the other positions unchanged when it is absent.
void clGraphicsPage::FillSizes(WindowHandle page) {
  clComboBox sizes(page, kTileSize);
  sizes.Clear();
  const int choice = tilesize::Choice(limits_);
  for (int i = 0; i < tilesize::kCustom; ++i) sizes.AddString(kSizeNames[i]);
  if (choice == tilesize::kCustom) sizes.AddString(kSizeNames[tilesize::kCustom]);
  sizes.Select(choice);
}

// Without a selection, the limits themselves decide the choice.
int clGraphicsPage::SizeSelection(WindowHandle page) const {
  const int index = ComboSelection(page, kTileSize);
  return index < 0 ? tilesize::Choice(limits_) : index;
}

// An empty result means that nothing is selected, which Differs and OnApply treat as keeping the
// current set.
std::string clGraphicsPage::SelectedSet(WindowHandle page, int id) const {
  clComboBox combo;
  std::string text;
  if (!combo.Bind(page, id) || !combo.SelectedText(text, clSettings::kNameCapacity)) return {};
  return text;
}

bool clGraphicsPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  switch (id) {
    case kAdvanced:
      if (code != notify::kClicked) return false;
      // Accepted limits may turn a named size into custom or back, so the list is rebuilt to match
      // them.
      if (runAdvanced && runAdvanced(page, limits_)) FillSizes(page);
      break;
    case kDownload:
      if (code != notify::kClicked) return false;
      if (openWebPage) openWebPage("tilesets");
      // Leaves without the check below, as opening a web page changes no value on this page.
      return true;
    case kSolitaireTiles:
    case kMatchingTiles:
    case kTileSize:
      if (code != notify::kSelChange) return false;
      break;
    case kBlockDrag:
    case kAnimation:
      if (code != notify::kClicked) return false;
      break;
    default: return false;
  }
  Check(page);
  return true;
}

namespace {

// The limits the page would store: the size choice over the page's copies.
clTileLimits Resulting(const clTileLimits& copies, int choice) {
  clTileLimits l = copies;
  // Custom is outside this range, so the copied limits survive. A named choice pins both ends: 3
  // makes minimum and maximum 45 x 60, and automatic sets all four to 0.
  if (choice >= tilesize::kAutomatic && choice <= tilesize::kPresets) {
    l.minWidth = l.maxWidth = tilesize::kPreset[choice].width;
    l.minHeight = l.maxHeight = tilesize::kPreset[choice].height;
  }
  l.virtualWidth = std::max(l.virtualWidth, kLeastWidth);
  l.virtualHeight = std::max(l.virtualHeight, kLeastHeight);
  return l;
}

void StoreLimits(const clTileLimits& l) {
  clSettings& s = Settings();
  s.minTileWidth = l.minWidth;
  s.maxTileWidth = l.maxWidth;
  s.minTileHeight = l.minHeight;
  s.maxTileHeight = l.maxHeight;
  s.forceVirtual = l.forceVirtual;
  s.virtualWidth = l.virtualWidth;
  s.virtualHeight = l.virtualHeight;
}

// The current game's kind of tile set in the display at the new size.
void ShowTileChange() {
  clSettings& s = Settings();
  clInterface& ui = Interface();
  // Only the kind of set in current use is activated. Its index is kept for the menu update at the
  // end.
  const int32_t index = s.usesMatchingTiles ? s.ActivateMatchingTileSet() : s.ActivateSolitaireTileSet();
  const QRect area = ui.GetGameArea();
  clDisplay& display = GameDisplay();
  display.Resize(area.width(), area.height());
  display.ChangeTiles();
  if (ui.hooks.rebuildLegend) ui.hooks.rebuildLegend();
  // The background comes before the game's refresh so that the tiles are drawn on top of it.
  display.DrawBackground();
  if (clGame* game = ui.Current()) game->Refresh();
  ui.Relayout();
  ui.UpdateTileMenus(index);
}

}  // namespace

bool clGraphicsPage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  const std::string solitaire = SelectedSet(page, kSolitaireTiles);
  const std::string matching = SelectedSet(page, kMatchingTiles);
  if (!solitaire.empty() && !kest::EqualsNoCase(solitaire, CurrentDescription(s.solitaireTileSet))) return true;
  if (!matching.empty() && !kest::EqualsNoCase(matching, CurrentDescription(s.matchingTileSet))) return true;
  // Compares what Apply would store, not limits_ alone, so a size merely picked in the list counts
  // as a difference.
  if (!(Resulting(limits_, SizeSelection(page)) == clTileLimits::FromSettings())) return true;
  return Checked(page, kBlockDrag) != s.blockDrag || Checked(page, kAnimation) != s.animation;
}

bool clGraphicsPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  bool changed = false;
  const std::string solitaire = SelectedSet(page, kSolitaireTiles);
  // The selection must succeed first: UseAsSolitaireTileSet takes no name and so depends on the
  // set selected just before. The matching set below follows the same order.
  if (!solitaire.empty() && !kest::EqualsNoCase(solitaire, CurrentDescription(s.solitaireTileSet)) &&
      s.SelectTileSet(solitaire)) {
    s.UseAsSolitaireTileSet();
    changed = true;
  }
  const std::string matching = SelectedSet(page, kMatchingTiles);
  if (!matching.empty() && !kest::EqualsNoCase(matching, CurrentDescription(s.matchingTileSet)) &&
      s.SelectTileSet(matching)) {
    s.UseAsMatchingTileSet();
    changed = true;
  }
  const clTileLimits next = Resulting(limits_, SizeSelection(page));
  // Has to precede StoreLimits; afterwards the settings would equal next and the change would go
  // unnoticed. The two flags below are likewise compared before they are assigned.
  if (!(next == clTileLimits::FromSettings())) changed = true;
  StoreLimits(next);
  limits_ = next;
  const bool blockDrag = Checked(page, kBlockDrag), animation = Checked(page, kAnimation);
  if (blockDrag != s.blockDrag || animation != s.animation) changed = true;
  s.blockDrag = blockDrag;
  s.animation = animation;
  // Runs once for all changes together, after every setting is stored, because it reads them back
  // from Settings().
  if (changed) ShowTileChange();
  // Drops the "custom" entry once a named size has replaced custom limits.
  FillSizes(page);
  SetChanged(this, false);
  return true;
}
