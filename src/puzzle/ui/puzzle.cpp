/*
 * Joins a set of puzzle rules to the board window: it picks the screen for a game, replays
 * histories, draws the tiles, turns mouse points into tile ids and ends the game. The rules object
 * holds the position, and this code asks it afresh for each drawing, status line and end check.
 * After a move, Moved updates the status and menus and then looks for a win or a loss.
 */
#include "puzzle/ui/puzzle.h"

#include <algorithm>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "gamelist/gameinfo.h"
#include "graphics/display.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "kestlib/ui/menu.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "puzzle/fourrivers.h"
#include "puzzle/pelmanism.h"
#include "puzzle/puzzletypes.h"
#include "puzzle/ui/memoryscreen.h"
#include "puzzle/ui/riverscreen.h"
#include "puzzle/ui/stonesscreen.h"
#include "puzzle/ui/wallscreen.h"
#include "puzzle/stones.h"
#include "puzzle/wall.h"

// Returns null for a key without rules or rules without a screen; otherwise the caller gets a
// newly allocated game. The casts also match derived classes, so the clStones test covers all its
// variants.
clGame* CreatePuzzleGame(const clGameInfo& info) {
  std::unique_ptr<clPuzzleRules> rules = CreatePuzzleRules(info.key, SharedRandom());
  if (!rules) return nullptr;
  if (dynamic_cast<clFourRivers*>(rules.get())) return new clRiverScreen(std::move(rules), DefaultGameServices());
  if (dynamic_cast<clPelmanism*>(rules.get())) return new clMemoryScreen(std::move(rules), DefaultGameServices());
  if (dynamic_cast<clStones*>(rules.get())) return new clStonesScreen(std::move(rules), DefaultGameServices());
  if (dynamic_cast<clWallBoard*>(rules.get())) return new clWallScreen(std::move(rules), DefaultGameServices());
  return nullptr;
}

// `rules` must not be null. It has been moved from by the time codec_ is built, hence the use of
// the member.
clPuzzle::clPuzzle(std::unique_ptr<clPuzzleRules> rules, clGameServices services)
    : clBoardGame(std::move(services)), rules_(std::move(rules)), codec_(*rules_) {}

clPuzzle::~clPuzzle() = default;

std::string clPuzzle::GameName() const { return rules_->Descriptor().name; }

std::string clPuzzle::GameKey() const { return rules_->Descriptor().key; }

int clPuzzle::HelpTopic() const { return rules_->Descriptor().helpTopic; }

int clPuzzle::MenuId() const { return rules_->Descriptor().menuId; }

bool clPuzzle::SetUp() {
  const clPuzzleDescriptor& d = rules_->Descriptor();
  SetUpTileSets();
  GameDisplay().SetBoard(d.boardWidth, d.boardHeight, d.boardDepth, 0);
  return true;
}

bool clPuzzle::PlayerChanged() {
  SetUpTileSets();
  return true;
}

// ------------------------------------------------------------- deals

void clPuzzle::NewDealMark() { mark_ = rules_->IsWinnableDeal() ? 1 : 0; }

void clPuzzle::DealPosition() { rules_->Rebuild(Settings().gameNumber, clMoveList()); }

// The rules deal and re-apply a history themselves, shuffles included, so
// that a replay draws from the generator exactly as the game did.
bool clPuzzle::ReplayHistory(const clMoveList& list, std::size_t upTo) {
  // The position is set on a copy, so the caller's list keeps its own. The result is false when
  // the rules reject a move.
  clMoveList part;
  part.CopyFrom(list);
  part.SetPosition(upTo);
  return rules_->CheckLoaded(Settings().gameNumber, part);
}

bool clPuzzle::ApplyRecord(const clMove& move) {
  rules_->ApplyMove(move);
  return true;
}

bool clPuzzle::TakeBackRecord(const clMove& move) {
  rules_->UndoMove(move, History());
  return true;
}

int clPuzzle::UndoSound(const clMove& /*move*/) const { return gamesound::kReplace; }

void clPuzzle::RedoRecord(const clMove& move) {
  // A redo that arrives while one is still running is dropped, so a second record is not applied
  // in the middle of the first.
  if (redoing_) return;
  redoing_ = true;
  Play(move.IsMark() ? gamesound::kShuffle : gamesound::kRemove);
  rules_->ApplyMove(move);
  PositionChanged();
  DrawBoard();
  redoing_ = false;
}

// ------------------------------------------------------------ drawing

void clPuzzle::DrawBoard() {
  if (!Started()) return;
  DrawTiles(rules_->Tiles());
}

void clPuzzle::DrawTiles(const std::vector<clTile>& tiles) {
  clBoardView& view = View();
  view.ClearClip();
  view.RestoreBackground();
  DrawUnder();
  // Lower layers first; within a layer the display's order of rows.
  std::vector<const clTile*> order;
  for (const clTile& t : tiles) {
    if (t.inPlay) order.push_back(&t);
  }
  // Levels go upwards, columns from right to left, rows from top to bottom: on one level a tile at
  // x 3 is drawn before one at x 2, which may then cover its edge. Equal places keep the order of
  // the tile list.
  std::stable_sort(order.begin(), order.end(), [](const clTile* a, const clTile* b) {
    if (a->z != b->z) return a->z < b->z;
    if (a->x != b->x) return a->x > b->x;
    return a->y < b->y;
  });
  for (const clTile* t : order) {
    // Selection belongs to the screen, so it is set on a copy and the rules' tile stays as it was.
    clTile shown = *t;
    shown.selected = Selected(t->id);
    // Tested before faceDown so that a paused game shows neither faces nor which tiles are turned.
    if (paused_) {
      view.DrawBlank(shown);
    } else if (shown.faceDown) {
      view.DrawBack(shown);
    } else {
      view.DrawTile(shown);
    }
  }
  if (!paused_) DrawOver();
}

void clPuzzle::Refresh() {
  if (!Started()) {
    clGame::Refresh();
    return;
  }
  DrawBoard();
  UpdateMenus();
}

void clPuzzle::AnimationStep() {
  if (Started()) View().AnimationStep();
}

void clPuzzle::ShowStatus() {
  // Field 0 is left alone; the rules' texts start at 1.
  int field = 1;
  for (const std::string& text : rules_->StatusFields()) Interface().SetStatusText(field++, text);
}

void clPuzzle::PositionChanged() { ShowStatus(); }

void clPuzzle::UpdateGameMenus(clMenu& m) {
  m.Enable(cmd::kAccept, !paused_ && rules_->CanAccept());
  m.Enable(cmd::kShuffle, !Settings().climbMode);
}

int32_t clPuzzle::TileAtPoint(int x, int y) const {
  const clDisplay& d = GameDisplay();
  // At least 1, because the sizes are divisors below and may be 0.
  const double w = std::max(d.TileWidth(), 1), h = std::max(d.TileHeight(), 1);
  // Turns pixels into tile units, in which the rules test hits. The margin is two pixels measured
  // on the shorter side: tiles of 40 x 50 give 2 / 40 = 0.05.
  const clHitGeometry geometry{d.DepthX() / w, d.DepthY() / h, 2.0 / std::min(w, h)};
  return rules_->TileAt(d.ScreenToTileX(x), d.ScreenToTileY(y), geometry);
}

// Gives the centre of the tile's face on the screen. For an unknown id or a tile out of play it
// returns false and leaves x and y unset.
bool clPuzzle::TilePoint(int id, int& x, int& y) const {
  if (id < 0 || id >= rules_->TileCount() || !rules_->Tiles()[static_cast<std::size_t>(id)].inPlay) return false;
  const clRect r = GameDisplay().FaceRect(rules_->Tiles()[static_cast<std::size_t>(id)]);
  x = (r.left + r.right) / 2;
  y = (r.top + r.bottom) / 2;
  return true;
}

// ------------------------------------------------------------ the end

void clPuzzle::ResignCounts(int32_t& count, int32_t& score) const { score = rules_->GetScore(count); }

void clPuzzle::Moved() {
  PositionChanged();
  UpdateMenus();
  CheckEnd();
}

void clPuzzle::CheckEnd() {
  ShowStatus();
  // Keeps a finished game from being recorded again and a second offer from opening while
  // inNoMoves_ is set.
  if (Ended() || inNoMoves_) return;
  const clPuzzleCheck check = rules_->CheckState();
  if (check.state == clPuzzleCheck::kWon) {
    int32_t count = 0;
    const int32_t score = rules_->GetScore(count);
    // GetScore has filled `count` by now. A won game with count 0 is a full win, any other count
    // only a completion; Stones always reports 0.
    Play(count == 0 ? gamesound::kVictory : gamesound::kComplete);
    FinishGame(count == 0 ? kResultWin : kResultComplete, count, score, true);
  } else if (check.state == clPuzzleCheck::kLost) {
    clNoMovesOffer offer;
    offer.climb = Settings().climbMode;
    offer.shuffle = check.shuffleAllowed;
    offer.positional = check.positionDependent;
    const bool resigned =
        NoMoves(offer, [this] { return rules_->CheckState().state == clPuzzleCheck::kLost; });
    if (resigned) {
      int32_t count = 0;
      const int32_t score = rules_->GetScore(count);
      Play(gamesound::kLoss);
      // A loss is recorded with count 0; the local `count` only serves the GetScore call.
      FinishGame(kResultLoss, 0, score, true);
    }
  }
}
