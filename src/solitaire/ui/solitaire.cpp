/*
 * Joins a set of solitaire rules to the board view, mouse, menus, sounds and settings. The
 * position lives in rules_; input handlers turn a screen point into board units, ask rules_ for a
 * clMove and hand it to MakeMove. A player's move is checked, appended to the move list and only
 * then played, after which automatic play or the end check follows. drag_ and dragStarted_
 * describe the tiles being carried and decide what DrawBoard leaves out, so they must be cleared
 * before the board is redrawn whole. The flags redoing_, autoMoving_ and finishing_ each keep a
 * routine from being entered twice.
 */
#include "solitaire/ui/solitaire.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "gamelist/gameinfo.h"
#include "graphics/display.h"
#include "kestlib/random.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "solitaire/solitairefactory.h"

namespace {

// A move animates its first tile in this many steps of this many ms.
constexpr int32_t kAnimationSteps = 8;
// Eight steps of 10 ms make one animation last about 80 ms.
constexpr int32_t kAnimationInterval = 10;

// Starts from on, so a game whose settings key cannot be opened plays automatically.
bool ReadAutoPlay(const std::string& game) {
  bool on = true;
  clRegistryKey key;
  if (Settings().OpenGameKey(game, key)) key.ReadBool("AutoPlay", on);
  return on;
}

void WriteAutoPlay(const std::string& game, bool on) {
  clRegistryKey key;
  if (Settings().CreateGameKey(game, key)) key.WriteBool("AutoPlay", on);
}

}  // namespace

// ------------------------------------------------------------------ life

clGame* CreateSolitaireGame(const clGameInfo& info) {
  // When the factory makes no rules for the key the result is null, so the caller must test it.
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(info.key, SharedRandom());
  if (!rules) return nullptr;
  return new clSolitaire(std::move(rules), DefaultGameServices());
}

// codec_ is built from *rules_, so rules_ must not be null and must be initialized first, which
// the order of the members in the class decides.
clSolitaire::clSolitaire(std::unique_ptr<clSolitaireRules> rules, clGameServices services)
    : clBoardGame(std::move(services)), rules_(std::move(rules)), codec_(*rules_) {}

clSolitaire::~clSolitaire() = default;

std::string clSolitaire::GameName() const { return rules_->Descriptor().name; }

std::string clSolitaire::GameKey() const { return rules_->Descriptor().key; }

int clSolitaire::HelpTopic() const { return rules_->Descriptor().helpTopic; }

bool clSolitaire::SetUp() {
  const clGameDescriptor& d = rules_->Descriptor();
  // The setting is stored under the descriptor's name, not its key; GameName returns the same name
  // for the later reads and writes.
  Settings().autoPlay = ReadAutoPlay(d.name);
  SetUpTileSets();
  GameDisplay().SetBoard(d.boardWidth, d.boardHeight, d.boardDepth, d.flag);
  return true;
}

// Repeats the part of SetUp that depends on settings; the board size comes from the game's
// descriptor and stays as it is.
bool clSolitaire::PlayerChanged() {
  Settings().autoPlay = ReadAutoPlay(GameName());
  SetUpTileSets();
  return true;
}

// The samples stand in the order in which ShowStatus fills the fields: the score first, then the
// rules' own texts. StatusWidths and StatusTexts must therefore list their entries in the same
// order.
std::vector<std::string> clSolitaire::StatusSamples() const {
  std::vector<std::string> samples = {" score: 000"};
  for (const std::string& s : rules_->StatusWidths()) samples.push_back(s);
  return samples;
}

std::vector<clToolButton> clSolitaire::ToolButtons() const {
  std::vector<clToolButton> buttons = clBoardGame::ToolButtons();
  // AutoMove after Undo to Snapshot; no separators between Statistics,
  // Legend, Web Site and Rules.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].command == cmd::kBackToSnapshot) {
      buttons.insert(buttons.begin() + static_cast<std::ptrdiff_t>(i) + 1, {10, cmd::kAutoMove, "AutoMove"});
      break;
    }
  }
  std::vector<clToolButton> out;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool separator = buttons[i].command == 0;
    // A separator is dropped when the button just before it is one of the three named, so
    // Statistics, separator, Legend becomes Statistics, Legend. One at either end of the list is
    // kept.
    const bool between = i > 0 && i + 1 < buttons.size() &&
                         (buttons[i - 1].command == cmd::kStatistics || buttons[i - 1].command == cmd::kLegend ||
                          buttons[i - 1].command == cmd::kWebIndex);
    if (separator && between) continue;
    out.push_back(buttons[i]);
  }
  return out;
}

const char* clSolitaire::ToolTip(int command) const {
  return command == cmd::kAutoMove ? "AutoMove" : clBoardGame::ToolTip(command);
}

// ------------------------------------------------------------- the deal

void clSolitaire::DealPosition() {
  // A drag still going on holds tile ids of the old position, so it is ended before the new deal.
  CancelDrag();
  rules_->Deal(Settings().gameNumber);
}

// The test comes first, so an illegal record returns false without touching the position.
bool clSolitaire::ApplyRecord(const clMove& move) { return rules_->IsLegalMove(move) && rules_->ApplyMove(move); }

// The whole history goes along because rules may undo a move by replaying the game up to it.
bool clSolitaire::TakeBackRecord(const clMove& move) { return rules_->UndoMove(move, History()); }

int clSolitaire::UndoSound(const clMove& /*move*/) const { return gamesound::kTile; }

// The move is already in the list, so unlike MakeMove this appends nothing. A call arriving while
// another is running is ignored.
void clSolitaire::RedoRecord(const clMove& move) {
  if (redoing_) return;
  redoing_ = true;
  Play(gamesound::kTile);
  PlayMove(move);
  PositionChanged();
  DrawBoard();
  redoing_ = false;
}

// Animates the move's first tile from where it lies to its destination
// while the tiles it carries are hidden, then carries it out.
void clSolitaire::PlayMove(const clMove& move) {
  double x = 0, y = 0, z = 0;
  // Must be asked before ApplyMove, while the tiles still lie at the start of the move.
  const std::vector<int32_t> moved = rules_->MovedTiles(move);
  if (Settings().animation && !moved.empty() && rules_->Destination(move, x, y, z) && rules_->IsTileId(moved[0])) {
    const clTile first = rules_->Tile(moved[0]);
    // drag_ is borrowed here to make DrawTiles skip the moving tiles, and emptied at once so that
    // it is not taken for a drag by the player.
    drag_ = clPickUp{};
    drag_.tiles = moved;
    DrawTiles(true);
    drag_ = clPickUp{};
    // A copy is turned up for the animation; the flag of the tile in the rules is left for
    // ApplyMove to deal with.
    clTile shown = first;
    shown.faceDown = false;
    const clDisplay::clPoint to = GameDisplay().TileToScreen(x, y, z);
    clBoardView& view = View();
    if (view.PrepareTile(shown)) view.Animate(to.x, to.y, kAnimationInterval, kAnimationSteps);
  }
  // Runs with or without animation: a move with no tiles or no destination is simply carried out
  // at once.
  rules_->ApplyMove(move);
}

// ------------------------------------------------------------- drawing

bool clSolitaire::IsDragged(int32_t id) const {
  return std::find(drag_.tiles.begin(), drag_.tiles.end(), id) != drag_.tiles.end();
}

void clSolitaire::DrawTiles(bool skipDragged) {
  clBoardView& view = View();
  view.ClearClip();
  view.RestoreBackground();
  for (const clPlaceholder& mark : rules_->Placeholders()) view.DrawGlyph(mark.image, mark.x, mark.y);
  for (int32_t id : rules_->DrawOrder()) {
    if (!rules_->IsTileId(id) || (skipDragged && IsDragged(id))) continue;
    const clTile& tile = rules_->Tile(id);
    if (!tile.inPlay) continue;
    // Tested before faceDown, so that during a pause face-up and face-down tiles go through the
    // same call.
    if (paused_) {
      view.DrawBlank(tile);
    } else if (tile.faceDown) {
      view.DrawBack(tile);
    } else {
      view.DrawTile(tile);
    }
  }
}

void clSolitaire::DrawBoard() {
  if (!Started()) return;
  // Between the button press and the first mouse movement drag_ is filled but dragStarted_ is
  // false, so the tiles are still drawn in their places.
  DrawTiles(dragStarted_);
}

void clSolitaire::Refresh() {
  if (!Started()) {
    clGame::Refresh();
    return;
  }
  DrawBoard();
  UpdateMenus();
}

void clSolitaire::ShowStatus() {
  clInterface& ui = Interface();
  ui.SetStatusText(1, kest::Format(" score: %d", rules_->Score()));
  int field = 2;
  for (const std::string& text : rules_->StatusTexts()) ui.SetStatusText(field++, text);
}

void clSolitaire::PositionChanged() { ShowStatus(); }

void clSolitaire::ClearTransient() { CancelDrag(); }

void clSolitaire::UpdateGameMenus(clMenu& m) {
  clMove move;
  // Looking for moves here only decides whether the commands are enabled; the move found is thrown
  // away.
  m.Enable(cmd::kAccept, !paused_ && rules_->CanDeal());
  m.Enable(cmd::kAutoMove, !paused_ && rules_->FindAutoMove(move));
  m.Check(cmd::kAutoPlay, Settings().autoPlay);
}

// ------------------------------------------------------- the end

void clSolitaire::ResignCounts(int32_t& count, int32_t& score) const {
  count = 0;
  score = rules_->Score();
}

// A finished deal is reported at once, with "prompt" off while its result
// dialog is shown.
void clSolitaire::CheckEnd() {
  ShowStatus();
  // finishing_ covers the time the result is being reported, and Ended() keeps a finished game
  // from being reported again.
  if (finishing_ || Ended() || !rules_->IsWon()) return;
  finishing_ = true;
  Play(gamesound::kVictory);
  clSettings& s = Settings();
  const bool prompt = s.prompt;
  s.prompt = false;
  FinishGame(kResultWin, 0, rules_->Score(), true);
  s.prompt = prompt;
  finishing_ = false;
}

// ------------------------------------------------------- player moves

bool clSolitaire::MakeMove(const clMove& move, bool holdAutoPlay) {
  // An illegal move is refused before anything is recorded, so the move list and the position stay
  // in step.
  if (!rules_->IsLegalMove(move)) {
    Play(gamesound::kError);
    return false;
  }
  Moves().AppendMove(move.moveId, move.from, move.to);
  PlayMove(move);
  Play(gamesound::kTile);
  DrawBoard();
  // A tile the player takes back off a foundation is wanted elsewhere:
  // automatic play leaves it there this time.
  const bool takenBack = move.from.kind == clLocation::kFoundation && move.to.kind != clLocation::kFoundation;
  AfterMove(holdAutoPlay || takenBack);
  return true;
}

void clSolitaire::AfterMove(bool holdAutoPlay) {
  if (!holdAutoPlay && Settings().autoPlay) {
    // AutoMove updates the menus and checks the end itself, even when it finds nothing to play,
    // hence the return.
    AutoMove();
    return;
  }
  UpdateMenus();
  CheckEnd();
}

void clSolitaire::AutoMove() {
  if (!Started() || paused_ || autoMoving_) return;
  autoMoving_ = true;
  clMove move;
  // The loop stops when the game ends or no move is found. FindAutoMove must therefore run out of
  // moves: rules that offered a move and then its reverse would keep it going forever.
  while (!Ended() && rules_->FindAutoMove(move)) {
    Moves().AppendMove(move.moveId, move.from, move.to);
    PlayMove(move);
    DrawBoard();
    Play(gamesound::kRemove);
  }
  autoMoving_ = false;
  PositionChanged();
  UpdateMenus();
  CheckEnd();
}

// The Hint makes the suggested move.
void clSolitaire::FindMatch() {
  if (!Started()) return;
  if (paused_) {
    Play(gamesound::kError);
    return;
  }
  clMove move;
  // The suggestion is checked again because it is appended and played here directly, without
  // MakeMove's own test.
  if (!rules_->FindHint(move) || !rules_->IsLegalMove(move)) {
    Interface().SetFirstStatusText(" no suggested moves available");
    Play(gamesound::kError);
    return;
  }
  Moves().AppendMove(move.moveId, move.from, move.to);
  PlayMove(move);
  DrawBoard();
  Play(gamesound::kTile);
  AfterMove(false);
}

// The Deal: stock to waste, or the redeal.
void clSolitaire::Accept() {
  if (!Started() || paused_) return;
  clMove move;
  if (!rules_->CanDeal() || !rules_->DealMove(move)) {
    Play(gamesound::kError);
    return;
  }
  if (rules_->PlaysBlock(move)) Play(gamesound::kBlock);
  // Holding Ctrl keeps automatic play from following this one move; the other player moves read
  // the key in the same way.
  MakeMove(move, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
}

// A click on the stock deals as the Deal command does, or tells why not.
void clSolitaire::StockClick() {
  clMove move;
  clRefusal refusal;
  if (!rules_->StockClickMove(move, refusal)) {
    if (!refusal.status.empty()) Interface().SetFirstStatusText(refusal.status);
    Play(gamesound::kError);
    // A refusal without a message ends with the sound and any status text. With a caption it goes
    // to warn; without a caption, or with no warn service, it goes to tell.
    if (refusal.message.empty()) return;
    if (!refusal.caption.empty() && Services().warn) {
      Services().warn(refusal.message, refusal.caption);
    } else if (Services().tell) {
      Services().tell(refusal.message);
    }
    return;
  }
  if (rules_->PlaysBlock(move)) Play(gamesound::kBlock);
  MakeMove(move, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
}

// Switching it on plays nothing by itself; automatic play begins after the next move.
void clSolitaire::ToggleAutoPlay() {
  clSettings& s = Settings();
  s.autoPlay = !s.autoPlay;
  WriteAutoPlay(GameName(), s.autoPlay);
  UpdateMenus();
}

// ------------------------------------------------------------- the mouse

clBoardPoint clSolitaire::ToBoard(int x, int y) const {
  const clDisplay& d = GameDisplay();
  return {d.ScreenToTileX(x), d.ScreenToTileY(y)};
}

clHitMetrics clSolitaire::Metrics() const {
  const clDisplay& d = GameDisplay();
  // The lower limit of 1 avoids a division by zero while the tiles have no size.
  const double w = std::max(d.TileWidth(), 1), h = std::max(d.TileHeight(), 1);
  // Pixel measures become fractions of a tile: with tiles of 40 x 50 pixels the two-pixel margins
  // are 0.05 and 0.04, and the height-to-width ratio is 1.25.
  return {d.DepthX() / w, d.DepthY() / h, 2.0 / w, 2.0 / h, h / w};
}

void clSolitaire::CancelDrag() {
  // Remembered before the state is cleared, since DrawBoard must see dragStarted_ false to put the
  // carried tiles back. Without a visible drag nothing is redrawn.
  const bool shown = dragStarted_;
  if (Started() && View().Dragging()) View().EndDrag();
  drag_ = clPickUp{};
  dragStarted_ = false;
  if (shown) DrawBoard();
}

void clSolitaire::LeftButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  CancelDrag();
  const clPickUp pick = rules_->PickUp(ToBoard(x, y), Metrics());
  switch (pick.kind) {
    case clPickUp::kNothing: break;
    case clPickUp::kRefused: Play(gamesound::kError); break;
    case clPickUp::kSpread:
      rules_->Spread(pick.origin);
      DrawBoard();
      break;
    case clPickUp::kDeal: StockClick(); break;
    // Only noted here; the tiles are lifted at the first MouseMove, so a plain click moves
    // nothing.
    case clPickUp::kDrag: drag_ = pick; break;
  }
}

void clSolitaire::MouseMove(int x, int y) {
  if (!Started() || paused_ || drag_.kind != clPickUp::kDrag) return;
  clBoardView& view = View();
  if (!dragStarted_) {
    // Set before the view is asked, so that CancelDrag redraws the hidden tiles if BeginDragPile
    // fails.
    dragStarted_ = true;
    DrawTiles(true);
    std::vector<const clTile*> tiles;
    for (int32_t id : drag_.tiles) {
      if (rules_->IsTileId(id)) tiles.push_back(&rules_->Tile(id));
    }
    if (!view.BeginDragPile(tiles)) {
      CancelDrag();
      return;
    }
  }
  view.MoveDrag(x, y);
}

void clSolitaire::LeftButtonUp(int x, int y) {
  if (!Started() || drag_.kind != clPickUp::kDrag) return;
  // Copied because the drag state is cleared before MakeMove, which would otherwise redraw the
  // board without the dropped tiles.
  const clPickUp drag = drag_;
  const bool started = dragStarted_;
  if (View().Dragging()) View().EndDrag();
  drag_ = clPickUp{};
  dragStarted_ = false;
  clMove move;
  if (started && rules_->DropMove(drag, ToBoard(x, y), Metrics(), move)) {
    const bool ctrl = (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
    // The tile is already where it was dropped: no animation.
    const bool animation = Settings().animation;
    Settings().animation = false;
    MakeMove(move, ctrl);
    // Restored only after MakeMove returns, so automatic moves that follow the drop are not
    // animated either.
    Settings().animation = animation;
    return;
  }
  DrawBoard();
}

void clSolitaire::DoubleClick(int x, int y) {
  if (!Started() || paused_) return;
  CancelDrag();
  clMove move;
  switch (rules_->DoubleClickMove(ToBoard(x, y), Metrics(), move)) {
    case clClick::kMove: MakeMove(move, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0); break;
    case clClick::kRefused: Play(gamesound::kError); break;
    // A double click that hits nothing for the rules counts as a second single press, so quick
    // clicking still works.
    case clClick::kMissed: LeftButtonDown(x, y); break;
  }
}

void clSolitaire::RightButtonDown(int x, int y) {
  if (!Started() || paused_) return;
  CancelDrag();
  clMove move;
  if (rules_->TargetMove(ToBoard(x, y), Metrics(), move)) {
    MakeMove(move, (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
  } else {
    Play(gamesound::kError);
  }
}

void clSolitaire::AnimationStep() {
  if (Started()) View().AnimationStep();
}

// ------------------------------------------------------------ for tests

void clSolitaire::BoardPoint(double x, double y, int& gx, int& gy) const {
  const clDisplay::clPoint p = GameDisplay().TileToScreen(x, y, 0.0);
  // Gives the middle of a tile at level 0: a screen x of 100, a depth of 4 and a width of 40 give
  // 124.
  gx = p.x + GameDisplay().DepthX() + GameDisplay().TileWidth() / 2;
  gy = p.y + GameDisplay().DepthY() + GameDisplay().TileHeight() / 2;
}

// For an unknown id or a tile out of play it returns false and leaves x and y unchanged.
bool clSolitaire::TilePoint(int id, int& x, int& y) const {
  if (!rules_->IsTileId(id) || !rules_->Tile(id).inPlay) return false;
  const clRect r = GameDisplay().FaceRect(rules_->Tile(id));
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
  return true;
}
