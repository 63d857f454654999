/*
 * Builds the option pages of the game types and runs them in one sheet. RunGameOptions first loads
 * the game's stored values into the shared settings, then creates the pages the request asks for.
 * Each page fills its controls from the settings in OnInit, compares the controls with them in
 * Differs, and writes them back in OnApply, refreshing the game when a change affects it. The tile
 * matching page changes only the settings fields; the others also write to the game's registry
 * key.
 */
#include "dialogs/gamepages.h"

#include <memory>

#include "game/interface.h"
#include "kestlib/registry.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Match = clMatchPage;
using Puzzle = clPuzzlePage;

constexpr int kSwatchWidth = 44;
constexpr int kSwatchHeight = 20;

// The box takes all spare width, which pushes the colour buttons to the right edge and lines them
// up.
DialogItem ColourRow(int box, const char* text, int button) {
  return Row({CheckBox(box, text, kExpand), OwnerDraw(button, kSwatchWidth, kSwatchHeight)});
}

const bool kMatchPage = AddDialog({Match::kResource, "Tile Matching", Column({
    CheckBox(Match::kGuaranteed, "Guaranteed winnable"),
    Group("Tile Colors", {ColourRow(Match::kShading, "Use Depth Shading", Match::kShadeColour),
                          Row({Spacing(16), CheckBox(Match::kDynamicShading, "Use Dynamic Shading")}),
                          ColourRow(Match::kBlockShading, "Color Blocked Tiles", Match::kBlockColour),
                          ColourRow(Match::kFreeShading, "Color Free Tiles", Match::kFreeColour),
                          ColourRow(Match::kHighlighting, "Highlight Tiles", Match::kHighlightColour)})})});

const bool kSolitairePage = AddDialog({clSolitairePage::kResource, "Solitaire", Column({
    CheckBox(clSolitairePage::kFavorite, "Include in Favorites"),
    CheckBox(clSolitairePage::kAutoPlay, "AutoPlay")})});

const bool kPuzzlePage = AddDialog({Puzzle::kPuzzleResource, "Puzzle", Column({
    CheckBox(Puzzle::kFavorite, "Include in Favorites")})});

const bool kWallPage = AddDialog({Puzzle::kWallResource, "Great Wall", Column({
    CheckBox(Puzzle::kFavorite, "Include in Favorites"),
    CheckBox(Puzzle::kColours, "Use Color Highlighting")})});

// The removed pairs box uses the puzzle pages' kColours id on purpose: clPuzzlePage then loads,
// compares and stores it as gameShading without code of its own here.
const bool kMemoryPage = AddDialog({clMemoryPage::kResource, "Memory", Column({
    CheckBox(Puzzle::kColours, "Show Removed Tile Pairs"),
    CheckBox(clMemoryPage::kQuick, "Enable Quick Play"),
    CheckBox(Puzzle::kFavorite, "Include in Favorites")})});

const bool kLayoutPage = AddDialog({clLayoutPage::kResource, "Layout", Column({
    CheckBox(clLayoutPage::kFavorite, "Include in Favorites")})});

// A control the dialog doesn't have reads as unticked, so pages with optional boxes must test for
// the box before trusting the answer.
bool Checked(WindowHandle page, int id) {
  clCheckBox box;
  return box.Bind(page, id) && box.IsChecked();
}

// A missing control is passed over, which lets clPuzzlePage::OnInit set the colour box even on a
// dialog without one.
void SetCheck(WindowHandle page, int id, bool on) {
  clCheckBox box;
  if (box.Bind(page, id)) box.SetChecked(on);
}

// Ties a check box to its settings field, so that loading, comparing and applying walk the same
// table. A flag added to the table is covered by all three.
struct FlagControl {
  int id;
  bool clSettings::*field;
};
constexpr FlagControl kMatchFlags[] = {
    {Match::kGuaranteed, &clSettings::guaranteed},   {Match::kShading, &clSettings::shading},
    {Match::kDynamicShading, &clSettings::dynamicShading}, {Match::kBlockShading, &clSettings::blockShading},
    {Match::kFreeShading, &clSettings::freeShading}, {Match::kHighlighting, &clSettings::highlighting},
};
// Colour buttons in the order of the page's colours.
constexpr int kColourButtons[4] = {Match::kShadeColour, Match::kBlockColour, Match::kFreeColour,
                                   Match::kHighlightColour};
// Entry i belongs to button i above and to colours_[i] of the page: index 1 is the block colour in
// all of them. Reordering one list means reordering the others.
constexpr uint32_t clSettings::*kColourFields[4] = {&clSettings::shadeColour, &clSettings::blockColour,
                                                    &clSettings::freeColour, &clSettings::highlightColour};

void WriteFlag(const std::string& game, const char* name, bool value) {
  clRegistryKey key;
  if (Settings().CreateGameKey(game, key)) key.WriteBool(name, value);
}

// The current game type's run-time values, read from its key.
void LoadGameValues(const clGameOptionsRequest& request) {
  clSettings& s = Settings();
  // These values stand when the game has no key yet. The shading default comes from the request,
  // since it differs between callers.
  bool favorite = false, autoPlay = true, shading = request.colourDefault, quick = false;
  clRegistryKey key;
  if (s.OpenGameKey(request.game, key)) {
    key.ReadBool("Favorite", favorite);
    key.ReadBool("AutoPlay", autoPlay);
    key.ReadBool("Shading", shading);
    key.ReadBool("Quick", quick);
  }
  s.favorite = favorite;
  // Other game types leave the autoplay setting alone. A solitaire that doesn't offer autoplay
  // gets false, whatever its key holds.
  if (request.pages == clGamePages::kSolitaire) s.autoPlay = request.offersAutoPlay && autoPlay;
  s.gameShading = shading;
  s.quick = quick;
}

}  // namespace

// ---------------------------------------------------------------- shared

bool clGamePage::OnCommand(WindowHandle page, int code, int, WindowHandle) {
  if (code != notify::kClicked) return false;
  Check(page);
  return true;
}

void clGamePage::Refresh() const {
  // The request's own refresh takes precedence over the current game; with neither, nothing is
  // redrawn.
  if (request_.refresh) {
    request_.refresh();
  } else if (clGame* game = Interface().Current()) {
    game->Refresh();
  }
}

// ----------------------------------------------------------- tile matching

clMatchPage::clMatchPage(const clGameOptionsRequest& request)
    : clGamePage(kResource, request), chooseColour(PlayerColourChooser()) {}

void clMatchPage::OnInit(WindowHandle page) {
  const clSettings& s = Settings();
  for (const FlagControl& f : kMatchFlags) SetCheck(page, f.id, s.*f.field);
  // Working copies: the chooser changes these, and the settings see them only on Apply.
  for (int i = 0; i < 4; ++i) colours_[static_cast<std::size_t>(i)] = s.*kColourFields[i];
  // The buttons are painted from colours_, so they must be drawn again after it is loaded.
  for (int id : kColourButtons) clWindow(page, id).Invalidate();
  Check(page);
}

// Disabling leaves the tick as it is, so the dynamic choice is still compared and stored while
// depth shading is off.
void clMatchPage::UpdateEnabling(WindowHandle page) { EnableControl(page, kDynamicShading, Checked(page, kShading)); }

bool clMatchPage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  // Compared with the live settings, not with a record of edits: ticking a box and clearing it
  // again leaves no difference.
  for (const FlagControl& f : kMatchFlags)
    if (Checked(page, f.id) != s.*f.field) return true;
  for (int i = 0; i < 4; ++i)
    if (colours_[static_cast<std::size_t>(i)] != s.*kColourFields[i]) return true;
  return false;
}

bool clMatchPage::OnCommand(WindowHandle page, int code, int id, WindowHandle control) {
  for (int i = 0; i < 4; ++i) {
    if (id != kColourButtons[i]) continue;
    // Other notifications of a colour button are left unhandled and don't reach the base class.
    if (code != notify::kClicked) return false;
    // The chooser writes straight into the working copy; after a cancel the colour is unchanged
    // and needs no repaint.
    if (chooseColour && chooseColour(page, colours_[static_cast<std::size_t>(i)])) clWindow(page, id).Invalidate();
    Check(page);
    return true;
  }
  return clGamePage::OnCommand(page, code, id, control);
}

bool clMatchPage::OnDrawItem(WindowHandle, int id, const clDrawItem& item) {
  for (int i = 0; i < 4; ++i) {
    if (id != kColourButtons[i]) continue;
    DrawColourButton(item, colours_[static_cast<std::size_t>(i)]);
    return true;
  }
  return false;
}

bool clMatchPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  // Guaranteed deals and highlighting need no new picture. The highlight
  // colour does: the display builds its overlay when the game refreshes.
  bool redraw = false;
  for (const FlagControl& f : kMatchFlags) {
    // The old value must be compared before it is overwritten below, or no change would ever be
    // noticed.
    const bool on = Checked(page, f.id);
    if (on != s.*f.field && f.id != kGuaranteed && f.id != kHighlighting) redraw = true;
    s.*f.field = on;
  }
  for (int i = 0; i < 4; ++i) {
    const uint32_t colour = colours_[static_cast<std::size_t>(i)];
    // A new colour asks for a redraw even while its own shading box is off.
    if (colour != s.*kColourFields[i]) redraw = true;
    s.*kColourFields[i] = colour;
  }
  // Comes after both loops, so the game redraws once and with all the new values in place.
  if (redraw) Refresh();
  SetChanged(this, false);
  return true;
}

// ------------------------------------------------------------------ layout

void clLayoutPage::OnInit(WindowHandle page) {
  SetCheck(page, kFavorite, Settings().favorite);
  Check(page);
}

bool clLayoutPage::Differs(WindowHandle page) const { return Checked(page, kFavorite) != Settings().favorite; }

bool clLayoutPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  s.favorite = Checked(page, kFavorite);
  // The mark goes to the game's key as well as to the settings, where the next LoadGameValues
  // picks it up.
  WriteFlag(request_.game, "Favorite", s.favorite);
  SetChanged(this, false);
  return true;
}

// --------------------------------------------------------------- solitaire

void clSolitairePage::OnInit(WindowHandle page) {
  const clSettings& s = Settings();
  SetCheck(page, kFavorite, s.favorite);
  // Without autoplay the box is shown unticked and disabled.
  SetCheck(page, kAutoPlay, request_.offersAutoPlay && s.autoPlay);
  EnableControl(page, kAutoPlay, request_.offersAutoPlay);
  Check(page);
}

bool clSolitairePage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  if (Checked(page, kFavorite) != s.favorite) return true;
  // A box that isn't offered never counts as a change.
  return request_.offersAutoPlay && Checked(page, kAutoPlay) != s.autoPlay;
}

bool clSolitairePage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  s.favorite = Checked(page, kFavorite);
  s.autoPlay = request_.offersAutoPlay && Checked(page, kAutoPlay);
  WriteFlag(request_.game, "Favorite", s.favorite);
  // A game without autoplay leaves any value already in its key untouched.
  if (request_.offersAutoPlay) WriteFlag(request_.game, "AutoPlay", s.autoPlay);
  SetChanged(this, false);
  return true;
}

// ------------------------------------------------------------------ puzzles

bool clPuzzlePage::HasColours(WindowHandle page) const { return FindControl(page, kColours) != nullptr; }

void clPuzzlePage::OnInit(WindowHandle page) {
  const clSettings& s = Settings();
  SetCheck(page, kFavorite, s.favorite);
  SetCheck(page, kColours, s.gameShading);
  Check(page);
}

bool clPuzzlePage::Differs(WindowHandle page) const {
  const clSettings& s = Settings();
  if (Checked(page, kFavorite) != s.favorite) return true;
  // The plain puzzle dialog has no colour box. Without this test it would read as unticked and
  // differ for as long as gameShading is true.
  return HasColours(page) && Checked(page, kColours) != s.gameShading;
}

bool clPuzzlePage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  // With no box the loaded value is kept, so the write below stores it again instead of false.
  const bool shading = HasColours(page) ? Checked(page, kColours) : s.gameShading;
  // Taken before gameShading is assigned; afterwards the two would be equal.
  const bool redraw = shading != s.gameShading;
  s.favorite = Checked(page, kFavorite);
  s.gameShading = shading;
  WriteFlag(request_.game, "Favorite", s.favorite);
  WriteFlag(request_.game, "Shading", s.gameShading);
  if (redraw) Refresh();
  SetChanged(this, false);
  return true;
}

void clMemoryPage::OnInit(WindowHandle page) {
  // Set before the base class runs, because that ends with Check, which should find every box
  // filled in.
  SetCheck(page, kQuick, Settings().quick);
  clPuzzlePage::OnInit(page);
}

bool clMemoryPage::Differs(WindowHandle page) const {
  return Checked(page, kQuick) != Settings().quick || clPuzzlePage::Differs(page);
}

bool clMemoryPage::OnApply(WindowHandle page) {
  clSettings& s = Settings();
  const bool quickChanged = Checked(page, kQuick) != s.quick;
  // Foretells whether the base class will redraw. It must be worked out before
  // clPuzzlePage::OnApply brings gameShading into line with the box.
  const bool redrawn = HasColours(page) && Checked(page, kColours) != s.gameShading;
  // Stored ahead of the base call, so a refresh made there already sees the new quick play value.
  s.quick = Checked(page, kQuick);
  WriteFlag(request_.game, "Quick", s.quick);
  const bool applied = clPuzzlePage::OnApply(page);
  // The game in play turns tiles the new way from its next click (one
  // redraw, whichever values changed).
  if (quickChanged && !redrawn) Refresh();
  return applied;
}

// -------------------------------------------------------------- the sheet

int RunGameOptions(WindowHandle owner, const clGameOptionsRequest& request) {
  // No pages or no game name: returns 0 before any setting is touched.
  if (request.pages == clGamePages::kNone || request.game.empty()) return 0;
  // Must come before the sheet runs, as the pages read their starting values from the settings.
  LoadGameValues(request);
  // The sheet is handed plain pointers. Declared ahead of it, the pages are destroyed after it.
  // Only tile matching uses the second.
  std::unique_ptr<clPropertyPage> first, second;
  switch (request.pages) {
    case clGamePages::kMatching:
      first = std::make_unique<clMatchPage>(request);
      second = std::make_unique<clLayoutPage>(request);
      break;
    case clGamePages::kSolitaire: first = std::make_unique<clSolitairePage>(request); break;
    case clGamePages::kPuzzle: first = std::make_unique<clPuzzlePage>(clPuzzlePage::kPuzzleResource, request); break;
    case clGamePages::kGreatWall: first = std::make_unique<clPuzzlePage>(clPuzzlePage::kWallResource, request); break;
    case clGamePages::kMemory: first = std::make_unique<clMemoryPage>(request); break;
    case clGamePages::kNone: return 0;
  }
  clPropertySheet sheet;
  sheet.AddPage(first.get());
  if (second) sheet.AddPage(second.get());
  return sheet.RunOwned(owner, request.caption.empty() ? std::string("Game Options") : request.caption);
}
