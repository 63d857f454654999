/*
 * Edits the list of favourite games on a working copy and stores it on Apply. marks_ and stored_
 * run parallel to the context's games, so that list must keep its order and outlive the page.
 * Adding, deleting and restoring defaults change only marks_ and then rebuild the visible list;
 * OnApply writes the marks to each game's key and makes stored_ equal again. List lines are not
 * game positions: shown_ and the local list in AddGames translate between them.
 */
#include "dialogs/favoritespage.h"

#include "dialogs/promptdialog.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/resource.h"
#include "playerdata/settings.h"

using namespace res;

namespace {

using Page = clFavoritesPage;
using Add = clAddGameDialog;

const bool kFavorites = AddDialog({Page::kResource, "Favorites", Column({
    Label("Favorite games:"),
    MultiListBox(Page::kList, 34, 12, kExpand),
    Row({Button(Page::kAdd, "Add..."), Button(Page::kDelete, "Delete"), Button(Page::kDefaults, "Defaults"),
         Stretch()})})});

const bool kAddGames = AddDialog({Add::kResource, "Add Games", Column({
    Label("Select the games to add to your favorites:"),
    MultiListBox(Add::kGames, 34, 16, kExpand),
    Spacing(6),
    Buttons({Button(kIdCancel, "Cancel"), DefaultButton(kIdOk, "OK")})}), kResizable});

// Asks for the count first to size the buffer, then shrinks it to the number of lines really
// delivered. A missing list or no selection gives an empty result.
std::vector<int> SelectedLines(WindowHandle window, int id) {
  clListBox list;
  if (!list.Bind(window, id)) return {};
  const int count = list.SelectedCount();
  if (count <= 0) return {};
  std::vector<int> lines(static_cast<std::size_t>(count));
  lines.resize(static_cast<std::size_t>(list.SelectedItems(count, lines.data())));
  return lines;
}

}  // namespace

// ------------------------------------------------------------- add games

void clAddGameDialog::OnInit(WindowHandle dialog) {
  clListBox list(dialog, kGames);
  for (const std::string& name : names) list.AddString(name);
  // Nothing is selected yet; the selection messages enable OK from here on.
  EnableControl(dialog, kIdOk, false);
}

bool clAddGameDialog::OnCommand(WindowHandle dialog, int code, int id, WindowHandle) {
  if (id != kGames) return false;
  const bool any = !SelectedLines(dialog, kGames).empty();
  if (code == notify::kSelChange) {
    EnableControl(dialog, kIdOk, any);
    return true;
  }
  if (code == notify::kDoubleClick) {
    // A double click stands for OK. OnOK has to run first, as it is what fills the chosen lines
    // for the caller.
    if (any && OnOK(dialog)) EndDialog(dialog, 1);
    return true;
  }
  return false;
}

bool clAddGameDialog::OnOK(WindowHandle dialog) {
  chosen = SelectedLines(dialog, kGames);
  return !chosen.empty();
}

// --------------------------------------------------------- favorites page

clFavoritesPage::clFavoritesPage(const clOptionsContext& context) : clOptionPage(kResource), context_(context) {
  // Both questions go through replaceable functions, so the page's logic can run without a window
  // being opened.
  runAddGames = [](WindowHandle page, clAddGameDialog& dialog) {
    return DoModalOwned(&dialog, clAddGameDialog::kResource, page);
  };
  askYesNo = [](const std::string& message, const std::string& caption) {
    return AskYesNo(message.c_str(), caption.c_str());
  };
}

bool clFavoritesPage::StoredMark(const std::string& game) {
  bool favorite = false;
  clRegistryKey key;
  if (Settings().OpenGameKey(game, key)) key.ReadBool("Favorite", favorite);
  return favorite;
}

void clFavoritesPage::OnInit(WindowHandle page) {
  // Read again on every initialisation: a switch of player brings other
  // favourites.
  stored_.clear();
  for (const clOptionsGame& game : context_.games) stored_.push_back(StoredMark(game.name));
  marks_ = stored_;
  FillList(page);
  Check(page);
}

void clFavoritesPage::FillList(WindowHandle page) {
  clListBox list(page, kList);
  list.Clear();
  shown_.clear();
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (!marks_[i]) continue;
    list.AddString(context_.games[i].name);
    shown_.push_back(static_cast<int>(i));
  }
}

bool clFavoritesPage::Differs(WindowHandle) const { return marks_ != stored_; }

bool clFavoritesPage::OnCommand(WindowHandle page, int code, int id, WindowHandle) {
  if (code != notify::kClicked) return false;
  switch (id) {
    case kAdd: AddGames(page); break;
    case kDelete: DeleteGames(page); break;
    case kDefaults: Defaults(page); break;
    default: return false;
  }
  Check(page);
  return true;
}

void clFavoritesPage::AddGames(WindowHandle page) {
  clAddGameDialog dialog;
  std::vector<int> offered;
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    if (marks_[i]) continue;
    dialog.names.push_back(context_.games[i].name);
    offered.push_back(static_cast<int>(i));
  }
  if (!runAddGames || !runAddGames(page, dialog)) return;
  for (int line : dialog.chosen)
    if (line >= 0 && static_cast<std::size_t>(line) < offered.size())
      marks_[static_cast<std::size_t>(offered[static_cast<std::size_t>(line)])] = true;
  FillList(page);
}

void clFavoritesPage::DeleteGames(WindowHandle page) {
  std::vector<int> games;
  // Translated to game positions now, because FillList rebuilds shown_ later.
  for (int line : SelectedLines(page, kList))
    if (line >= 0 && static_cast<std::size_t>(line) < shown_.size()) games.push_back(shown_[static_cast<std::size_t>(line)]);
  if (games.empty()) return;
  const bool one = games.size() == 1;
  const std::string message =
      one ? kest::Format("Are you sure that you want to delete '%s' from your favorites?",
                         context_.games[static_cast<std::size_t>(games[0])].name.c_str())
          : std::string("Are you sure that you want to delete these games from your favorites?");
  if (!askYesNo || !askYesNo(message, one ? "Remove Game" : "Remove Games")) return;
  for (int game : games) marks_[static_cast<std::size_t>(game)] = false;
  FillList(page);
}

void clFavoritesPage::Defaults(WindowHandle page) {
  // Replaces the whole selection, including games the player added, but only in marks_: nothing is
  // stored before Apply.
  for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i] = context_.games[i].standard;
  FillList(page);
}

bool clFavoritesPage::OnApply(WindowHandle) {
  if (marks_ != stored_) {
    clSettings& s = Settings();
    // Writes all marks, not only the changed ones, so a game without a key gets one here.
    for (std::size_t i = 0; i < marks_.size(); ++i) {
      const std::string& name = context_.games[i].name;
      clRegistryKey key;
      if (s.CreateGameKey(name, key)) key.WriteBool("Favorite", marks_[i]);
      // The running game writes its own mark when it ends: keep it in step.
      if (!s.gameListShown && name == s.gameName) s.favorite = marks_[i];
    }
    // From here on Differs finds nothing to apply until the next edit.
    stored_ = marks_;
    if (s.gameListShown && context_.rebuildGameList) context_.rebuildGameList();
  }
  SetChanged(this, false);
  return true;
}
