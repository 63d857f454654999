/*
 * Runs the screen on which a player chooses a game, with the list, the filter panel, the tool bar
 * and the layout preview. Rebuild is the centre: it reads all entries anew, fills the rows that
 * pass the filter and updates the status, and most changes end there. Each row stores an index
 * into entries_, which ties rows, sorting and selection together. Starting a game ends in Install,
 * which deletes this object on success, so callers must touch no member after a start that
 * returned true.
 */
#include "gamelist/gamelist.h"

#include <QCursor>
#include <cstdio>
#include <cstdlib>

#include "audio/audio.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/services.h"
#include "gamelist/layoutpreview.h"
#include "gamelist/registry.h"
#include "gamelist/pictures.h"
#include "graphics/display.h"
#include "kestlib/random.h"
#include "kestlib/registry.h"
#include "kestlib/ui/controls.h"
#include "kestlib/ui/listview.h"
#include "kestlib/ui/menu.h"
#include "kestlib/ui/toolbar.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "playerdata/hash.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

namespace {

constexpr int kListMenu = 111;
constexpr int kRowMenu = 116;
constexpr int kMargin = 4;
// The order is shared with ColumnTexts and with the sort codes, where column c has code c + 1.
// Moving a title means changing those too.
constexpr const char* kColumnTitles[gameinfo::kColumnCount] = {
    "Name", "Category", "Games", "Wins", "Rate", "Best", "Mean", "Last Played", "Score", "Level", "Time"};

struct clSortContext {
  const std::vector<clListEntry>* entries;
  int code;
};

// The list passes the values stored in the rows, which are indices into entries_ and not row
// numbers.
int CompareRows(intptr_t a, intptr_t b, intptr_t value) {
  const auto* context = reinterpret_cast<const clSortContext*>(value);
  const auto& entries = *context->entries;
  return CompareEntries(entries[static_cast<std::size_t>(a)], entries[static_cast<std::size_t>(b)], context->code);
}

// The list view's own view numbers for the stored views (large icons, small
// icons, list, details).
// The tool bar's buttons: picture, command, label (shown with "listlabels")
// and tool tip (always).
struct clListButton {
  int image;
  int command;
  const char* label;
  const char* tip;
};
constexpr clListButton kListButtons[] = {
    {12, cmd::kRandom, " Random ", "Random"},          {11, cmd::kOptions, " Options ", "Options"},
    {15, cmd::kLegend, " Legend ", "Legend"},          {14, cmd::kWebIndex, " Web Site ", "Web Site"},
    {9, cmd::kHighScores, " High Scores ", "High Scores"}, {18, cmd::kClimbMode, " Climb Mode ", "Climb Mode"},
    {0, cmd::kToolHelp, " Help ", "Help"},             {1, cmd::kExit, " Exit ", "Exit"},
};

// Unknown stored values fall back to large icons.
int ControlView(int view) {
  switch (view) {
    case 1: return clListView::kSmallIcons;
    case 2: return clListView::kList;
    case 3: return clListView::kDetails;
    default: return clListView::kLargeIcons;
  }
}

}  // namespace

// Held as a replaceable function; Install skips it when it is empty.
clGameList::clGameList() : startSound([] { GameAudio().PlayShuffle(); }) {}

clGameList::~clGameList() = default;

bool clGameList::Initialize() {
  // A list whose start of a game failed is initialised again by the game
  // switch: its controls go first, or they would stay on the window.
  if (list_) Terminate();
  clSettings& s = Settings();
  s.gameListShown = true;
  UseSolitaireTiles();
  RegisterPictureResources();
  // "clCache::GetInterfaceImage": the panel cannot be drawn.
  if (!panel_.Load()) {
    // The flag was set before anything could fail, so a failed start has to take it back.
    s.gameListShown = false;
    return false;
  }
  clInterface& ui = Interface();
  ui.ClearStatusFields();
  GameDisplay().ClearBoard();
  menu_ = std::make_unique<clMenu>();
  if (menu_->TryLoad(kListMenu)) menu_->AttachTo(ui.MainWindow().Handle());
  // The title still names the game just left.
  UpdateTitle();
  list_ = std::make_unique<clListView>();
  const QRect area = ui.GetGameArea();
  if (!list_->CreateChild(ui.MainWindow().Handle(), area, true, kListId)) {
    s.gameListShown = false;
    return false;
  }
  for (int c = 0; c < gameinfo::kColumnCount; ++c)
    list_->InsertColumn(c, clSettings::kDefaultColumnWidths[static_cast<std::size_t>(c)], kColumnTitles[c]);
  // Remembers the options this screen is built with. UpdateLayout compares against them and
  // rebuilds only what a change affects.
  listLabels_ = s.listLabels;
  played_ = s.played;
  recent_ = s.recent;
  // The preview sits right below the filter buttons, 280 pixels under the top of the area. Without
  // it the list still works, as its users test the pointer.
  preview_ = std::make_unique<clLayoutPreview>();
  if (!preview_->Create(ui.MainWindow().Handle(), area.left(), area.top() + clFilterPanel::kButtonsHeight))
    preview_.reset();
  BuildToolBar();
  Rebuild();
  ReadColumns();
  // The remembered options still match here, so this call places the list and paints the panel
  // without building anything twice.
  UpdateLayout();
  ShowList(true);
  Refresh();
  return true;
}

void clGameList::Terminate() {
  // The widths are read from the list control, so this comes before the control is destroyed.
  SaveColumns();
  RemoveToolBar();
  preview_.reset();
  if (list_) list_->Destroy();
  list_.reset();
  if (menu_) menu_->Destroy();
  menu_.reset();
  Settings().gameListShown = false;
}

void clGameList::Rebuild() {
  if (!list_) return;
  const clSettings& s = Settings();
  // Replaces the storage behind every pointer RowEntry has returned. Callers copy what they need
  // before a rebuild.
  entries_ = BuildEntries();
  MarkEntries(entries_, s.played, s.recent);
  // The old rows hold indices into the previous entries, so they go before new ones are added.
  list_->ClearItems();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (PassesFilter(entries_[i], s.filter)) FillRow(entries_[i], i);
  ApplyView();
  // In the other views, or with sort 0, rows keep the build order: layouts first, then the table
  // games.
  if (s.view == 3 && s.sort != 0) ApplySort();
  UpdateStatus();
}

void clGameList::FillRow(const clListEntry& entry, std::size_t index) {
  // Stores the entry's index as the row's value, which stays right when a filter leaves gaps or a
  // sort moves the rows.
  const int row = list_->InsertItem(list_->Count(), entry.image, entry.name, static_cast<intptr_t>(index));
  if (row < 0) return;
  const std::vector<std::string> texts = ColumnTexts(entry);
  for (std::size_t c = 0; c < texts.size(); ++c)
    if (!texts[c].empty()) list_->SetItemText(row, static_cast<int>(c) + 1, texts[c]);
}

void clGameList::ApplyView() {
  if (!list_) return;
  switch (ControlView(Settings().view)) {
    case clListView::kSmallIcons: list_->ViewSmallIcons(); break;
    case clListView::kList: list_->ViewList(); break;
    case clListView::kDetails: list_->ViewDetails(); break;
    default: list_->ViewLargeIcons(); break;
  }
}

void clGameList::ApplySort() {
  // The context lives on the stack, so the sort may use it only during this call.
  clSortContext context{&entries_, Settings().sort};
  list_->Sort(reinterpret_cast<intptr_t>(&context), &CompareRows);
}

int clGameList::RowCount() const { return list_ ? list_->Count() : 0; }

const clListEntry* clGameList::RowEntry(int row) const {
  if (!list_ || row < 0 || row >= list_->Count()) return nullptr;
  const intptr_t index = list_->ItemValue(row);
  // Guards against a row value that no longer fits entries_. The result is valid until the next
  // Rebuild.
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

int clGameList::Selection() const { return list_ ? list_->SelectionMark() : -1; }

bool clGameList::Select(int row) {
  if (!list_ || !list_->Select(row)) return false;
  UpdateStatus();
  return true;
}

void clGameList::UpdateStatus() {
  const clListEntry* entry = RowEntry(Selection());
  // Without a selection RowEntry gets -1 and returns null, and the line shows the number of rows
  // instead.
  status_ = entry ? SelectionStatus(*entry, Settings().climbMode) : CountStatus(RowCount());
  Interface().SetFirstStatusText(status_);
  UpdateMenus();
  UpdatePreview(entry);
}

void clGameList::UpdatePreview(const clListEntry* entry) {
  if (!preview_) return;
  // The order of the tests matters: the variant is a layout index only for a matching entry, and
  // nothing is drawn while the list is hidden. A layout that cannot be drawn hides the preview.
  const bool shown = entry && entry->matching && list_ && list_->IsVisible() &&
                     preview_->Draw(LayoutIndex().FullPathOf(entry->variant));
  if (shown)
    preview_->Show();
  else
    preview_->Hide();
}

void clGameList::PlacePreview() {
  if (!preview_) return;
  const QRect area = Interface().GetGameArea();
  preview_->Move(area.left(), area.top() + clFilterPanel::kButtonsHeight);
}

void clGameList::UpdateMenus() {
  if (!menu_) return;
  const clListEntry* entry = RowEntry(Selection());
  menu_->Enable(cmd::kNew, entry != nullptr);
  menu_->Enable(cmd::kFindMatch, entry != nullptr);
  menu_->Enable(cmd::kStatistics, entry != nullptr && !entry->IsEditor());
  menu_->Check(cmd::kClimbMode, Settings().climbMode);
}

// ---- columns and views

void clGameList::ReadColumns() {
  if (!list_) return;
  const auto widths = Settings().ReadColumnWidths();
  for (int c = 0; c < gameinfo::kColumnCount; ++c) list_->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

void clGameList::SaveColumns() {
  // Widths count only in the details view, so the other views leave the stored ones alone.
  if (!list_ || Settings().view != 3) return;
  std::array<int32_t, clSettings::kColumnCount> widths{};
  for (int c = 0; c < gameinfo::kColumnCount; ++c) widths[static_cast<std::size_t>(c)] = list_->ColumnWidth(c);
  Settings().WriteColumnWidths(widths);
}

void clGameList::SetView(int view) {
  clSettings& s = Settings();
  if (view == s.view) return;
  // Must run while s.view still names the old view, because SaveColumns checks it.
  SaveColumns();
  s.view = view;
  Rebuild();
}

void clGameList::ResetColumns() {
  if (!list_ || Settings().view != 3) return;
  for (int c = 0; c < gameinfo::kColumnCount; ++c)
    list_->SetColumnWidth(c, clSettings::kDefaultColumnWidths[static_cast<std::size_t>(c)]);
  SaveColumns();
  Rebuild();
}

void clGameList::ClickColumn(int column) {
  if (column < 0 || column >= gameinfo::kColumnCount) return;
  clSettings& s = Settings();
  s.sort = ClickedSortCode(column, s.sort);
  if (list_) ApplySort();
  UpdateStatus();
}

void clGameList::SetFilter(int filter) {
  if (filter < 0 || filter >= gameinfo::kFilterCount) return;
  clSettings& s = Settings();
  // Choosing the current filter again drops the sort, so the rebuild shows the rows in build
  // order.
  if (s.filter == filter) s.sort = 0;
  s.filter = filter;
  Rebuild();
}

// ---- commands

void clGameList::NewGame() { StartRow(Selection()); }

// With no rows RandomRow gives -1, and StartRow then returns false without hiding the list.
void clGameList::RandomGame() { StartRow(RandomRow(std::rand())); }

int clGameList::RandomRow(int32_t seed) const { return PickRandomRow(SharedRandom(), seed, RowCount()); }

void clGameList::ShowRules() { Interface().ShowHelp(gameinfo::kListHelp); }

void clGameList::FindMatch() {
  const clListEntry* entry = RowEntry(Selection());
  if (entry) Interface().ShowHelp(entry->help);
}

void clGameList::Accept() { Rebuild(); }

void clGameList::ShowStatistics() {
  const clListEntry* entry = RowEntry(Selection());
  if (!entry || entry->IsEditor()) return;
  clStatistics statistics;
  clResultView view;
  view.name = entry->name;
  view.statistics = &statistics;
  view.page = kSetAll;
  view.climb = Settings().climbMode;
  if (entry->matching) {
    view.layout = true;
    // Layouts are loaded under their name alone, while table games use their file key together
    // with the name. The hash likewise comes from the layout's file or from the game's name.
    statistics.Load(entry->name, entry->name, false, Settings().playerName);
    view.hash = FileHash(LayoutIndex().FullPathOf(entry->variant));
    view.customLayout = LayoutIndex().KindOf(entry->variant) != layoutfile::kKindProtected;
  } else {
    const clGameInfo& info = GameTable()[static_cast<std::size_t>(entry->variant)];
    statistics.Load(info.key, info.name, false, Settings().playerName);
    view.key = info.key;
    view.hash = StringHash(info.name);
  }
  const clGameServices services = DefaultGameServices();
  if (services.showStatistics) services.showStatistics(view);
  // Reads the summaries again, so changes made to the statistics meanwhile show up in the rows.
  Rebuild();
}

void clGameList::UpdateLayout() {
  clSettings& s = Settings();
  if (list_) {
    const QRect area = Interface().GetGameArea();
    // Leaves the panel free on the left and a margin of 4 on each side: an area 600 high gives a
    // list 592 high. The lower bound of 1 keeps a tiny window from producing a zero or negative
    // size.
    list_->SetRect(QRect(area.left() + kPanelWidth + kMargin, area.top() + kMargin,
                         std::max(1, area.width() - kPanelWidth - 2 * kMargin),
                         std::max(1, area.height() - 2 * kMargin)));
  }
  if (s.listLabels != listLabels_) {
    listLabels_ = s.listLabels;
    BuildToolBar();
  }
  // A changed count matters at once only while its own filter is shown. Under another filter the
  // marks may stay old, since SetFilter rebuilds before they are needed.
  const bool rebuild = (s.played != played_ && s.filter == 5) || (s.recent != recent_ && s.filter == 6);
  played_ = s.played;
  recent_ = s.recent;
  if (rebuild) Rebuild();
  PlacePreview();
  // A resize redraws the display's background over the panel.
  PaintPanel();
}

// ---- the left panel

void clGameList::Refresh() { PaintPanel(); }

void clGameList::PaintPanel() {
  if (!list_) return;
  clInterface& ui = Interface();
  const QRect area = ui.GetGameArea();
  // Painting reaches only the display's surface; the invalidation after it brings the change to
  // the window.
  panel_.Paint(GameDisplay().Surface(), area.width(), area.height(), Settings().filter);
  ui.InvalidateGameRect(0, 0, area.width(), area.height());
}

void clGameList::LeftButtonDown(int x, int y) {
  if (panel_.Press(x, y)) PaintPanel();
}

void clGameList::MouseMove(int x, int y) {
  if (panel_.Move(x, y)) PaintPanel();
}

void clGameList::LeftButtonUp(int x, int y) {
  // Ignores a release whose press began outside the buttons.
  if (!panel_.Holding()) return;
  const int button = panel_.Release(x, y);
  if (button >= 0) SetFilter(button);
  // Needed in either case: the pressed picture has to go, and SetFilter does not paint the panel
  // with its new current button.
  PaintPanel();
}

const char* clGameList::ToolTip(int command) {
  for (const clListButton& b : kListButtons)
    if (b.command == command) return b.tip;
  return nullptr;
}

void clGameList::Notify(clNotification& n) {
  // Answered before the control id is checked, because these requests concern tool bar commands
  // and not the list.
  if (n.code == notify::kNeedToolTip) {
    if (const char* tip = ToolTip(n.item)) std::snprintf(n.text, sizeof n.text, "%s", tip);
    return;
  }
  if (n.controlId != kListId) return;
  switch (n.code) {
    case notify::kColumnClick: ClickColumn(n.column); break;
    // A negative item falls back to the selection. The start may delete this object, so nothing
    // may follow it here.
    case notify::kItemActivate: StartRow(n.item >= 0 ? n.item : Selection()); break;
    case notify::kItemChanged: UpdateStatus(); break;
    case notify::kRightClick:
      // Brings the status line, menu and preview up to date before the popup takes over.
      UpdateStatus();
      PopupMenu();
      break;
    default: break;
  }
}

bool clGameList::FillRowMenu(clMenu& popup) const {
  // The resource holds the menu as its one popup; its items are shown.
  if (!popup.TryLoad(kRowMenu) || !popup.EnterSubmenu(0)) return false;
  const clListEntry* entry = RowEntry(Selection());
  const int view = Settings().view;
  popup.Enable(cmd::kNew, entry != nullptr);
  popup.Enable(cmd::kFindMatch, entry != nullptr);
  popup.Enable(cmd::kStatistics, entry != nullptr && !entry->IsEditor());
  // The label follows the current mark; without a selected game the item is left out.
  if (entry) popup.Insert(3, cmd::kFavorites, entry->favorite ? "Remove from Favorites" : "Add to Favorites");
  // Relies on the four view commands having consecutive numbers in the order of the stored views.
  for (int v = 0; v < 4; ++v) popup.Check(cmd::kView1 + v, v == view);
  popup.Enable(cmd::kView5, view == 3);
  return true;
}

void clGameList::RowCommand(int command) {
  switch (command) {
    case cmd::kNew: NewGame(); break;
    case cmd::kFindMatch: FindMatch(); break;
    case cmd::kStatistics: ShowStatistics(); break;
    case cmd::kFavorites: ToggleFavorite(); break;
    case cmd::kView5: ResetColumns(); break;
    default:
      // Turns the command back into a view number: kView1 + 2 selects view 2. Other values have no
      // effect.
      if (command >= cmd::kView1 && command < cmd::kView5) SetView(command - cmd::kView1);
      break;
  }
}

void clGameList::PopupMenu() {
  clMenu popup;
  if (!FillRowMenu(popup)) return;
  // Must stay the last statement, as the chosen command can start a game and delete this object.
  RowCommand(popup.TrackPopup(Interface().MainWindow().Handle(), QCursor::pos()));
}

void clGameList::ToggleFavorite() {
  const clListEntry* entry = RowEntry(Selection());
  if (!entry) return;
  // Copied because Rebuild replaces the entries and leaves `entry` dangling.
  const std::string name = entry->name;
  const bool favorite = !entry->favorite;
  clRegistryKey key;
  if (Settings().CreateGameKey(name, key)) key.WriteBool("Favorite", favorite);
  Rebuild();
  // The same game stays selected when it is still listed.
  for (int r = 0; r < RowCount(); ++r) {
    // A game just removed while the favourites filter is on is no longer found, and nothing is
    // selected here.
    if (RowEntry(r)->name == name) {
      Select(r);
      break;
    }
  }
  Refresh();
}

void clGameList::ChangePlayer(const std::string& player) {
  if (player.empty()) return;
  // Saved before the switch, so the widths go to the player who set them and not to the new one.
  SaveColumns();
  clSettings& s = Settings();
  s.SwitchPlayer(player);
  UseSolitaireTiles();
  UpdateTitle();
  // Built again because the selected name, the labels and the climb mode picture depend on the
  // player.
  BuildToolBar();
  Rebuild();
  ReadColumns();
  Refresh();
}

// The list shows the solitaire slot's tiles (its legend, the options'
// tile set page): no game that uses the matching slot is running any more.
void clGameList::UseSolitaireTiles() {
  clSettings& s = Settings();
  // Cleared before the tile set is activated, and the display changes its tiles last, when the
  // settings are final.
  s.usesMatchingTiles = false;
  s.ActivateSolitaireTileSet();
  GameDisplay().ChangeTiles();
}

// ---- the tool bar

void clGameList::BuildToolBar() {
  clToolBar* bar = Interface().ToolBar();
  if (!bar) return;
  // Whatever the screen before left on the bar goes too.
  ownsToolBar_ = true;
  // Removes buttons only while the flag is set, and clears it. That is why the flag is set before
  // this call and again at the end.
  RemoveToolBar();
  const clSettings& s = Settings();
  // This gap is where the player box lies, from x 4 to 156; the buttons follow after it.
  bar->AddSeparator(kPanelWidth);
  players_ = std::make_unique<clComboBox>();
  if (players_->CreateChild(bar->Handle(), QRect(4, 4, 152, 128), cmd::kPlayerCombo)) {
    for (const std::string& name : clSettings::ListPlayers()) players_->AddString(name);
    players_->SelectString(s.playerName);
  }
  for (const clListButton& b : kListButtons) {
    // Picture 17 replaces 18 while climb mode is on.
    const int image = b.command == cmd::kClimbMode && s.climbMode ? 17 : b.image;
    bar->AddButton(image, b.command, s.listLabels ? b.label : nullptr);
  }
  ownsToolBar_ = true;
}

void clGameList::RemoveToolBar() {
  if (players_) players_->Destroy();
  players_.reset();
  clToolBar* bar = Interface().ToolBar();
  if (!bar || !ownsToolBar_) return;
  ownsToolBar_ = false;
  // Stops when a button cannot be deleted, since the count would never reach 0.
  while (bar->ButtonCount() > 0)
    if (!bar->DeleteButton(bar->ButtonCount() - 1)) break;
}

// ---- starting games

void clGameList::ShowList(bool show) {
  if (!list_) return;
  if (show)
    list_->Show();
  else
    list_->Hide();
  if (players_) show ? players_->Show() : players_->Hide();
  if (!show && preview_) preview_->Hide();
  // Comes after the list is shown, because UpdatePreview hides the preview for an invisible list.
  if (show) UpdatePreview(RowEntry(Selection()));
}

bool clGameList::StartRow(int row) {
  const clListEntry* entry = RowEntry(row);
  if (!entry) return false;
  ShowList(false);
  // A copy, because a successful start destroys entries_ while the chosen entry is still in use.
  const clListEntry chosen = *entry;
  if (StartEntry(chosen)) return true;
  ShowList(true);
  return false;
}

bool clGameList::StartGame(const std::string& name) {
  ShowList(false);
  const clGameTarget target = FindGame(name);
  bool started = false;
  if (target.kind == clGameTarget::kTable) {
    started = StartTableRow(GameTable()[static_cast<std::size_t>(target.index)]);
  } else if (target.kind == clGameTarget::kLayout) {
    started = StartLayout(target.index);
  } else {
    clLayoutIndex& index = LayoutIndex();
    clLayoutHeader header;
    const int before = index.Count();
    // An unknown name is tried as the path of a layout file. The new layout goes to the end of the
    // index: with 120 layouts before, it gets index 120. If the count did not grow by exactly one,
    // nothing is started.
    if (!name.empty() && layoutfile::ReadHeader(name, header)) index.Add(header.name, name, header.kind);
    if (index.Count() == before + 1) started = StartLayout(before);
  }
  if (started) return true;
  ShowList(true);
  // The index may have gained a layout although the start failed, so the rows are built again.
  Rebuild();
  Refresh();
  return false;
}

bool clGameList::StartEntry(const clListEntry& entry) {
  if (entry.matching) return StartLayout(entry.variant);
  return StartTableRow(GameTable()[static_cast<std::size_t>(entry.variant)]);
}

// A row whose family is not built yet says so rather than doing nothing.
bool clGameList::StartTableRow(const clGameInfo& info) {
  clGame* game = CreateTableGame(info);
  if (!game) {
    if (Interface().hooks.showMessage) Interface().hooks.showMessage(NotAvailableMessage(info));
    return false;
  }
  return Install(game);
}

bool clGameList::StartLayout(int index) {
  if (index < 0 || index >= LayoutIndex().Count()) return false;
  clSettings& s = Settings();
  // CreateLayoutGame takes no argument, so the choice is stored in the settings first. A failed
  // start puts the old name back.
  const std::string before = s.layoutName;
  s.layoutName = LayoutIndex().NameOf(index);
  if (Install(CreateLayoutGame())) return true;
  s.layoutName = before;
  return false;
}

// Takes ownership of the game: it is deleted here when its initialisation fails, and becomes the
// current one otherwise.
bool clGameList::Install(clGame* game) {
  if (!game) return false;
  if (startSound) startSound();
  clSettings& s = Settings();
  s.gameListShown = false;
  // The new game builds its own tool bar; the list's must be gone by then.
  const bool hadToolBar = ownsToolBar_;
  RemoveToolBar();
  if (!game->Initialize()) {
    delete game;
    s.gameListShown = true;
    if (hadToolBar) BuildToolBar();
    return false;
  }
  clInterface& ui = Interface();
  ui.SetCurrent(game);
  // Terminate removes the tool bar again, but the list gave it up above, so the new game's buttons
  // stay.
  Leave();
  ui.Relayout();
  // The list is no longer current; nothing of it is used after this.
  delete this;
  return true;
}

void clGameList::Leave() {
  Terminate();
}

// The screen must come from new, because Install ends with `delete this`.
clGame* CreateGameListScreen() { return new clGameList; }
