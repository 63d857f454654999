/*
 * Turns mouse gestures and menu commands into records of blank tiles added to or removed from a
 * board. Pressing the left button starts a drag, moving it follows the snapped grid point, and
 * releasing it appends an add record to the history and applies it; the right button appends a
 * removal. The base class owns the history and calls back into ApplyRecord, TakeBackRecord and
 * RedoRecord, so board and history have to describe the same tiles at each moment. Loading and
 * importing fill both through Loaded, while SaveTo writes the board out and enters it in the
 * layout index. The changed_ flag, set by edits and cleared by saving or loading, decides whether
 * OfferSave asks before the board is replaced.
 */
#include "editor/ui/editor.h"

#include <cstdio>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "kestlib/file.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "matching/layoutimport.h"
#include "matching/layoutindex.h"
#include "playerdata/settings.h"

namespace {

constexpr const char* kWriteProtected =
    "This layout is write protected and should not be overwritten.  Please try saving again with a different file "
    "name.";

// The grid's centre and corners, marked on the empty board.
constexpr double kMarks[5][2] = {{10.0, 5.5}, {0.0, 0.0}, {20.0, 0.0}, {20.0, 11.0}, {0.0, 11.0}};

constexpr int kLargeLayout = 144;

// The limit itself still counts as a player layout: 144 places give kKindPlayer and 145 give
// kKindLarge. Saving and loading both use this, so a layout gets the same kind in the index either
// way.
int32_t KindFor(std::size_t places) {
  return places > static_cast<std::size_t>(kLargeLayout) ? layoutfile::kKindLarge : layoutfile::kKindPlayer;
}

}  // namespace

clGame* CreateEditorGame(const clGameInfo& /*info*/) { return new clEditor; }

clEditor::clEditor() : clEditor(DefaultGameServices(), DefaultEditorServices()) {}

clEditor::clEditor(clGameServices services, clEditorServices editorServices)
    : clBoardGame(std::move(services)), editorServices_(std::move(editorServices)) {}

clEditor::~clEditor() = default;

// ------------------------------------------------------------------ life

bool clEditor::SetUp() {
  clSettings& s = Settings();
  // The editor keeps no time.
  Timer().Kill();
  // A stored value outside the range from kLarge to kTiny falls back to kLarge. The test relies on
  // kLarge being the lowest and kTiny the highest of the grid constants.
  grid_ = s.gridSize >= editorgrid::kLarge && s.gridSize <= editorgrid::kTiny ? s.gridSize : editorgrid::kLarge;
  // Blank tiles of the matching kind; the menu has the grid where the
  // other games list their tile sets.
  s.ActivateMatchingTileSet();
  clDisplay& display = GameDisplay();
  display.ChangeTiles();
  display.SetBoard(clEditorBoard::kColumns, clEditorBoard::kRows, clEditorBoard::kLevels, 0);
  return true;
}

// The offer to save has to come while the editor still counts as started and the history still has
// its records, because SaveGame and OfferSave test exactly that. The base class then frees the
// shared objects, so it goes last.
void clEditor::Terminate() {
  if (!Started()) return;
  clInterface& ui = Interface();
  for (int i = 0; i < ui.FieldCount(); ++i) ui.SetStatusText(i, "");
  OfferSave();
  // Nothing of the editor is kept as a game in progress.
  Moves().Empty();
  // With the history empty and ended_ set, the base class's AutoSave returns at its first test.
  // Clearing the history alone would not do in climb mode, where an empty history is saved too.
  ended_ = true;
  dragging_ = false;
  clBoardGame::Terminate();
}

// Goes past clBoardGame to clGame on purpose of effect: the board game's version would empty the
// history and start a new deal, and the layout being edited would be lost.
void clEditor::ChangePlayer(const std::string& player) { clGame::ChangePlayer(player); }

std::vector<std::string> clEditor::StatusSamples() const { return {"x: 00.00, y: 00.00, z: 00.00"}; }

// Rows with command 0 become separators in BuildToolBar. The labels are null, so the buttons carry
// no text even when the player has game labels switched on.
std::vector<clToolButton> clEditor::ToolButtons() const {
  return {{0, 0, nullptr},          {5, cmd::kUndo, nullptr},     {6, cmd::kRedo, nullptr},
          {0, 0, nullptr},          {7, cmd::kSnapshot, nullptr}, {8, cmd::kBackToSnapshot, nullptr},
          {0, 0, nullptr},          {2, cmd::kNew, nullptr},      {0, 0, nullptr},
          {0, cmd::kRules, nullptr}, {0, 0, nullptr},             {1, cmd::kExit, nullptr}};
}

const char* clEditor::ToolTip(int command) const {
  switch (command) {
    case cmd::kExit: return "Close";
    case cmd::kNew: return "New Layout";
    case cmd::kUndo: return "Undo";
    case cmd::kRedo: return "Redo";
    case cmd::kSnapshot: return "Snapshot";
    case cmd::kBackToSnapshot: return "Undo to Snapshot";
    case cmd::kRules: return "Editor Help";
    default: return nullptr;
  }
}

// The layout's name is preferred over its file path. The base version is not called, since it
// would also put a game number in the status bar, where DrawBoard shows the tile count.
void clEditor::UpdateTitle() {
  const std::string& shown = name_.empty() ? file_ : name_;
  Interface().MainWindow().SetText(shown.empty() ? std::string("TSLN Layout Editor")
                                                 : kest::Format("TSLN Layout Editor [%s]", shown.c_str()));
}

// Runs near the end of UpdateMenus, after the base class has disabled New, Select and Open for
// climb mode. Enabling them here keeps the editor usable whatever mode the player left on.
void clEditor::UpdateGameMenus(clMenu& m) {
  m.Check(cmd::kView1, grid_ == editorgrid::kLarge);
  m.Check(cmd::kView2, grid_ == editorgrid::kSmall);
  m.Check(cmd::kView3, grid_ == editorgrid::kTiny);
  for (int command : {cmd::kNew, cmd::kSelect, cmd::kOpen}) m.Enable(command, true);
}

// Only PointAt reads the grid, so a change affects where the next tiles snap and leaves the placed
// ones where they are. UpdateMenus moves the check mark to the new size.
void clEditor::SetGrid(int32_t grid) {
  grid_ = grid;
  Settings().gridSize = grid;
  UpdateMenus();
}

// ------------------------------------------------------------ the board

void clEditor::DealPosition() { board_.Clear(); }

bool clEditor::ApplyRecord(const clMove& move) { return board_.Apply(move); }

bool clEditor::TakeBackRecord(const clMove& move) { return board_.TakeBack(move); }

// Redo has already stepped the history forward when this is called. The sound is played here
// because the base class's Redo plays none, and the board counts as changed again even if it had
// just been saved.
void clEditor::RedoRecord(const clMove& move) {
  Play(gamesound::kTile);
  board_.Apply(move);
  changed_ = true;
  DrawBoard();
}

// The position is tested before the base class is called, so an undo with nothing to take back
// does not mark the layout as changed and cause a needless question about saving.
void clEditor::Undo() {
  if (!Started() || History().Position() == 0) return;
  clBoardGame::Undo();
  changed_ = true;
}

void clEditor::BackToSnapshot() {
  if (!Started() || !HasSnapshot()) return;
  clBoardGame::BackToSnapshot();
  changed_ = true;
}

// Redraws everything from the background up, tiles in the order BuildPlaces gives. RightButtonDown
// walks the same list backwards, so the tile drawn last is the first to be hit.
void clEditor::DrawBoard() {
  if (!Started()) return;
  clBoardView& view = View();
  view.ClearClip();
  view.RestoreBackground();
  for (const auto& mark : kMarks) view.DrawGlyph(0, mark[0], mark[1]);
  const std::vector<clPlaceEntry>& places = board_.BuildPlaces();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const clTile& tile = board_.Record(places[i].record);
    // Blocked takes the index in the places list, while Record takes the record number stored in
    // the entry. The two differ as soon as the list order is not the record order.
    if (board_.Blocked(static_cast<int>(i))) {
      view.DrawBack(tile);
    } else {
      view.DrawBlank(tile);
    }
  }
  Interface().SetStatusText(0, kest::Format(" tiles: %d", static_cast<int>(places.size())));
}

void clEditor::Refresh() {
  if (!Started()) {
    clGame::Refresh();
    return;
  }
  DrawBoard();
}

// ------------------------------------------------------------ the mouse

clEditorPoint clEditor::PointAt(int x, int y) const {
  // The result is snapped but not limited to the board, so it may lie outside. LeftButtonUp tests
  // InBounds before it records anything.
  const clDisplay& display = GameDisplay();
  return board_.Snap(display.ScreenToTileX(x), display.ScreenToTileY(y), grid_);
}

// The range is tested before Record is indexed. On false, x and y keep the values the caller gave
// them.
bool clEditor::FaceCentre(int record, int& x, int& y) const {
  if (record < 0 || record >= clEditorBoard::kRecords || !board_.Record(record).inPlay) return false;
  const clRect r = GameDisplay().FaceRect(board_.Record(record));
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
  return true;
}

void clEditor::ShowPosition(const clEditorPoint& p) {
  Interface().SetStatusText(1, kest::Format("x: %.2f, y: %.2f, z: %.2f", p.x, p.y, p.z));
}

void clEditor::LeftButtonDown(int x, int y) {
  if (!Started()) return;
  const clEditorPoint p = PointAt(x, y);
  ShowPosition(p);
  // The snapped point is moved half a tile each way to find the centre of the drag picture: a
  // point at 3, 2 centres it at 3.5, 2.5. MouseMove uses the same shift, so the picture does not
  // jump when the drag begins.
  const clDisplay::clPoint centre = GameDisplay().TileToScreen(p.x + 0.5, p.y + 0.5, p.z);
  // A double click also arrives here, so a drag may still be running and is ended before the next
  // begins. If the view refuses to start one, dragging_ stays false and the following move and
  // release are ignored.
  if (dragging_) View().EndDrag();
  dragging_ = View().BeginDragBlank(centre.x, centre.y);
}

void clEditor::MouseMove(int x, int y) {
  if (!Started() || !dragging_) return;
  const clEditorPoint p = PointAt(x, y);
  ShowPosition(p);
  const clDisplay::clPoint centre = GameDisplay().TileToScreen(p.x + 0.5, p.y + 0.5, p.z);
  View().MoveDrag(centre.x, centre.y);
}

// The drag picture is taken down before any test, so it also disappears when the drop is refused.
// A drop fails with the error sound when no record is unused or the point is off the board, and
// then the history stays as it was.
void clEditor::LeftButtonUp(int x, int y) {
  if (!Started() || !dragging_) return;
  View().EndDrag();
  dragging_ = false;
  const int record = board_.FirstUnused();
  if (record < 0) {
    Play(gamesound::kError);
    return;
  }
  const clEditorPoint p = PointAt(x, y);
  if (!clEditorBoard::InBounds(p)) {
    Play(gamesound::kError);
    return;
  }
  clEditorBoard::AppendAdd(Moves(), record, p);
  // The record just appended is the last applied one, one below the position: with a position of 5
  // after the append, it is at index 4. Applying it from the history keeps the board equal to what
  // a replay would give.
  board_.Apply(Moves().At(Moves().Position() - 1));
  changed_ = true;
  DrawBoard();
  UpdateMenus();
  Play(gamesound::kTile);
}

void clEditor::RightButtonDown(int x, int y) {
  if (!Started()) return;
  const std::vector<clPlaceEntry>& places = board_.BuildPlaces();
  const clDisplay& display = GameDisplay();
  // Counts down with an unsigned index: three places are visited as 2, 1, 0, and the test ends the
  // loop before the index could wrap.
  for (std::size_t i = places.size(); i-- > 0;) {
    const clTile& t = board_.Record(places[i].record);
    const clRect r = display.FaceRect(t);
    // A two-pixel rim of the face does not count as a hit. A face from 100 to 140 accepts x from
    // 102 to 137.
    if (x < r.left + 2 || x >= r.right - 2 || y < r.top + 2 || y >= r.bottom - 2) continue;
    clEditorBoard::AppendRemove(Moves(), t.id, {t.x, t.y, t.z});
    board_.Apply(Moves().At(Moves().Position() - 1));
    changed_ = true;
    DrawBoard();
    UpdateMenus();
    Play(gamesound::kBlock);
    // DrawBoard has called BuildPlaces again by now, so the loop must not go on with the list it
    // was walking. One click removes one tile.
    return;
  }
  Play(gamesound::kError);
}

// ------------------------------------------------------------ commands

void clEditor::Warn(const std::string& message, const std::string& caption) const {
  if (editorServices_.warn) editorServices_.warn(message, caption);
}

// An unchanged layout or an empty history is dropped without a question, and a missing askYesNo
// counts as "No".
void clEditor::OfferSave() {
  if (!changed_ || History().End() == 0) return;
  const clGameServices& s = Services();
  if (s.askYesNo && s.askYesNo("Do you want to save the current layout?", "Layout Changed")) SaveGame();
}

// Discards the current layout without asking, so a caller that wants to keep the player's work
// calls OfferSave first, as NewGame does.
void clEditor::StartFresh() {
  name_.clear();
  file_.clear();
  changed_ = false;
  dragging_ = false;
  // An empty history, no snapshot, an empty board drawn.
  StartDeal();
  UpdateTitle();
  UpdateMenus();
}

void clEditor::NewGame() {
  if (!Started()) return;
  OfferSave();
  StartFresh();
}

// Opens the options once at most. If the player cancels there, the name stays empty and SaveGame
// stops before it asks for a file.
bool clEditor::EnsureName() {
  if (name_.empty()) GameOptions();
  return !name_.empty();
}

void clEditor::GameOptions() {
  if (!Started() || !editorServices_.editOptions) return;
  // The dialog works on a copy, so cancelling leaves name_ alone. A layout that has only a file
  // starts with that path as its proposed name.
  std::string name = name_.empty() ? file_ : name_;
  if (!editorServices_.editOptions(name)) return;
  name_ = kest::Truncate(name, layoutfile::kNameCapacity);
  changed_ = true;
  UpdateTitle();
  UpdateMenus();
}

void clEditor::SaveGame() {
  if (!Started() || !EnsureName() || !editorServices_.chooseFile) return;
  const std::string path = editorServices_.chooseFile(clEditorFile::kSave, file_.empty() ? name_ : file_);
  if (!path.empty()) SaveTo(path);
}

bool clEditor::SaveTo(const std::string& path) {
  if (!Started() || path.empty()) return false;
  if (kest::FileExists(path)) {
    if (!layoutfile::IsWritable(path)) {
      Warn(kWriteProtected, "Write protected");
      return false;
    }
    // Reached only for an existing, writable file, so a protected one is refused before the player
    // is asked about overwriting. Without an askYesNo service the answer is taken as "No".
    const clGameServices& s = Services();
    if (!(s.askYesNo && s.askYesNo("Do you want to overwrite the existing file?", "Save Layout"))) return false;
  }
  const clLayoutData data = board_.ToLayout(name_);
  if (!layoutfile::Write(path, data)) {
    Tell(kest::Format("The layout could not be saved to \"%s\"; any file there is unchanged.", path.c_str()));
    return false;
  }
  // The index, file_ and changed_ are updated only after the write succeeded. After a failure the
  // layout still counts as changed and OfferSave will ask about it again.
  LayoutIndex().Add(data.name, path, KindFor(data.records.size()));
  file_ = path;
  changed_ = false;
  UpdateTitle();
  return true;
}

// Callers set name_ and file_ first, because the title is made from them here. Board and history
// go to Load together: Rebuild clears the board and replays the history, so the loaded tiles must
// come out of that replay.
void clEditor::Loaded(const std::vector<clPlacePosition>& places) {
  board_.Load(places, Moves());
  changed_ = false;
  DrawBoard();
  UpdateTitle();
  UpdateMenus();
}

bool clEditor::LoadLayoutFile(const std::string& path) {
  if (!Started()) return false;
  clLayoutData data;
  // Name, file and board are replaced only after the file has been read, so a failure here changes
  // nothing in the editor. This method does not offer to save; OpenGame does that through NewGame.
  if (!layoutfile::Read(path, data)) {
    Tell(kest::Format("The layout \"%s\" could not be read.", path.c_str()));
    return false;
  }
  name_ = data.name;
  file_ = path;
  LayoutIndex().Add(data.name, path, KindFor(data.records.size()));
  Loaded(PositionsOf(data));
  return true;
}

void clEditor::OpenGame() {
  if (!Started() || !editorServices_.chooseFile) return;
  // The file is chosen before NewGame runs, so cancelling the dialog keeps the current layout on
  // the board.
  const std::string path = editorServices_.chooseFile(clEditorFile::kLoad, {});
  if (path.empty()) return;
  NewGame();
  LoadLayoutFile(path);
}

bool clEditor::ImportFrom(const std::string& path, const std::string& map) {
  if (!Started()) return false;
  clImportedLayout layout;
  std::string error;
  if (!layoutimport::ImportAny(path, layout, map, error)) {
    Tell(error.empty() ? kest::Format("The file \"%s\" holds no layout that can be imported.", path.c_str()) : error);
    return false;
  }
  name_ = kest::Truncate(layout.name, layoutfile::kNameCapacity);
  // An imported layout has no layout file of its own yet. With file_ empty, SaveGame proposes the
  // layout's name instead of the path it was imported from.
  file_.clear();
  Loaded(layout.places);
  // What the reader found worth knowing (an odd count, a tile on nothing):
  // the player fixes it here before saving.
  if (!layout.warnings.empty()) {
    std::string text = "This layout needs some changes before it can be played:";
    for (const std::string& w : layout.warnings) text += "\n" + w;
    Tell(text);
  }
  return true;
}

void clEditor::SelectGame() {
  if (!Started() || !editorServices_.chooseFile) return;
  const std::string path = editorServices_.chooseFile(clEditorFile::kImport, {});
  if (path.empty()) return;
  std::string map;
  const std::vector<std::string> maps = layoutimport::MapNames(path);
  // A file with one map or none is imported with an empty map name. With several, the player
  // chooses, or the first is taken when there is no chooseMap service; a cancelled choice of -1
  // returns before NewGame touches the board.
  if (maps.size() > 1) {
    const int chosen = editorServices_.chooseMap ? editorServices_.chooseMap(maps) : 0;
    if (chosen < 0 || chosen >= static_cast<int>(maps.size())) return;
    map = maps[static_cast<std::size_t>(chosen)];
  }
  NewGame();
  ImportFrom(path, map);
}

// The matching game starts on the layout by its index name (or its file
// when the name is not in the index) and comes back here when closed.
void clEditor::Accept() {
  if (!Started()) return;
  // Saving comes first because it can put the name in the index and set file_, and the target
  // below is looked up from those. A layout that has neither cannot be played and gets the error
  // sound.
  OfferSave();
  std::string target;
  if (!name_.empty() && LayoutIndex().IndexOf(name_) >= 0) {
    target = name_;
  } else if (!file_.empty()) {
    target = file_;
  }
  if (target.empty()) {
    GameDisplay().SetBoard(clEditorBoard::kColumns, clEditorBoard::kRows, clEditorBoard::kLevels, 0);
    Play(gamesound::kError);
    return;
  }
  Settings().returnToEditor = true;
  clInterface& ui = Interface();
  ui.RequestGame(target, "");
  // The request is stored first and the switch is then posted, which leaves the change of game to
  // a later message instead of doing it inside this call.
  ui.MainWindow().Post(MSG_SWITCH_GAME);
}

// After a switch: `name` is a layout of the index; back from a test it is
// the layout just played.
void clEditor::OpenFile(const std::string& name) {
  clSettings& s = Settings();
  const bool back = s.returnToEditor;
  // The flag is cleared before any early return, so one trip to the matching game brings the
  // player back only once.
  s.returnToEditor = false;
  // A given name wins. Only an empty one on the way back is replaced by the layout name in the
  // settings.
  const std::string wanted = name.empty() && back ? s.layoutName : name;
  if (!Started() || wanted.empty()) return;
  const clLayoutIndex& index = LayoutIndex();
  const int entry = index.IndexOf(wanted);
  if (entry < 0) return;
  LoadLayoutFile(index.FullPathOf(entry));
}
