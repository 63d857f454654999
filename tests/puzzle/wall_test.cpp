// The Wall and Waterfall families through their rules: deals, groups,
// tiles coming down and columns closing up, clicks, hints, shuffles, the
// ends of a game, colours and saved records.
#include "puzzle/wall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "puzzle/puzzletypes.h"
#include "puzzle/waterfall.h"

namespace {

// Tests the Wall and Waterfall rules without an interface. Make creates rules by key as the wanted
// type, or gives null if the key belongs to another. A test then deals with Rebuild, and passes
// its own move list to Click, Remove, Accept or Shuffle, which add their records to it. Grid reads
// the board by cell, and Expected works out separately what a removal should leave, so the two can
// be compared. Undo, redo and loading are checked by running the same records again and comparing
// faces or tiles left.
template <typename Rules>
std::unique_ptr<Rules> Make(const char* key, clRandom& random) {
  std::unique_ptr<clPuzzleRules> rules = CreatePuzzleRules(key, random);
  auto* typed = dynamic_cast<Rules*>(rules.get());
  if (!typed) return nullptr;
  // Ownership is given up only after the cast has succeeded; on the null return above the first
  // pointer still deletes the rules.
  rules.release();
  return std::unique_ptr<Rules>(typed);
}

// The games that take whole groups of touching tiles; these can be made as clWall.
const char* const kGroupKeys[] = {"greatwall", "hardwall", "easywall", "waterfall", "cumberland"};
// Adds Wall Pairs, which takes two tiles at a time and is no clWall, so loops over this list work
// with clWallBoard.
const char* const kAllKeys[] = {"greatwall", "hardwall", "easywall", "waterfall", "cumberland", "wallpairs"};

// One face per tile in id order, -1 for a tile out of play. It shows what a shuffle does to the
// faces, but not where tiles lie; Grid is there for that.
std::vector<int> Faces(const clPuzzleRules& rules) {
  std::vector<int> faces;
  for (const clTile& t : rules.Tiles()) faces.push_back(t.inPlay ? t.face : -1);
  return faces;
}

// The board as tile ids per cell (layer, column, row order).
std::vector<int32_t> Grid(const clWallBoard& rules) {
  // The index of a cell is (layer * width + column) * height + row, and an empty cell holds -1.
  // With 12 columns of 8 rows, column 3, row 5 on layer 1 is at (12 + 3) * 8 + 5 = 125.
  const clWallShape& s = rules.Shape();
  std::vector<int32_t> grid;
  for (int32_t l = 0; l < s.layers; ++l)
    for (int32_t c = 0; c < s.width; ++c)
      for (int32_t r = 0; r < s.height; ++r) grid.push_back(rules.TileOn(c, r, l));
  return grid;
}

// What a removal must leave, worked out tile by tile: every stack of
// layers packed down, every column of each layer packed down, the columns
// that still hold tiles packed to the left, all in their old order.
std::vector<int32_t> Expected(const clWallShape& s, std::vector<int32_t> grid, const std::vector<int32_t>& gone) {
  // Writes go to the function's own copy of the grid, with the same index as in Grid.
  auto at = [&](int32_t c, int32_t r, int32_t l) -> int32_t& {
    return grid[static_cast<std::size_t>((l * s.width + c) * s.height + r)];
  };
  for (int32_t& id : grid) {
    if (std::find(gone.begin(), gone.end(), id) != gone.end()) id = -1;
  }
  // The layers come first: a tile above a gap drops into it before anything slides down within its
  // layer. The other order could put different tiles into the gaps.
  for (int32_t c = 0; c < s.width; ++c) {
    for (int32_t r = 0; r < s.height; ++r) {
      std::vector<int32_t> stack;
      for (int32_t l = 0; l < s.layers; ++l)
        if (at(c, r, l) >= 0) stack.push_back(at(c, r, l));
      // From the lowest layer up, a stack of -1, 7, 9 becomes 7, 9, -1.
      for (int32_t l = 0; l < s.layers; ++l) at(c, r, l) = l < static_cast<int32_t>(stack.size()) ? stack[l] : -1;
    }
  }
  for (int32_t l = 0; l < s.layers; ++l) {
    for (int32_t c = 0; c < s.width; ++c) {
      std::vector<int32_t> column;
      for (int32_t r = 0; r < s.height; ++r)
        if (at(c, r, l) >= 0) column.push_back(at(c, r, l));
      const auto n = static_cast<int32_t>(column.size());
      // Row 0 is the top, so tiles gather at the high rows: three tiles in a column of 8 go to
      // rows 5, 6 and 7, with the topmost still first.
      for (int32_t r = 0; r < s.height; ++r) at(c, r, l) = r >= s.height - n ? column[r - (s.height - n)] : -1;
    }
  }
  std::vector<std::vector<int32_t>> kept;
  for (int32_t c = 0; c < s.width; ++c) {
    // One cell is enough to tell an empty column, but only after both packings: any tile left in
    // the column would by now have one at the bottom of the lowest layer.
    if (at(c, s.height - 1, 0) < 0) continue;
    // A column moves with all its layers, which keeps the tiles above on their stacks.
    std::vector<int32_t> whole;
    for (int32_t l = 0; l < s.layers; ++l)
      for (int32_t r = 0; r < s.height; ++r) whole.push_back(at(c, r, l));
    kept.push_back(whole);
  }
  // Cleared before the kept columns are written back, so that the columns freed on the right stay
  // empty.
  std::fill(grid.begin(), grid.end(), -1);
  for (std::size_t c = 0; c < kept.size(); ++c) {
    for (int32_t l = 0; l < s.layers; ++l)
      for (int32_t r = 0; r < s.height; ++r)
        at(static_cast<int32_t>(c), r, l) = kept[c][static_cast<std::size_t>(l * s.height + r)];
  }
  return grid;
}

// Checks each deal against the shape of its game, for a low, a middling and the highest 32-bit
// number.
TEST(WallDealTest, KindsOfDistinctClassesLaidOutInGridOrder) {
  for (const char* key : kAllKeys) {
    for (const int32_t number : {1, 777, 2147483647}) {
      SCOPED_TRACE(std::string(key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Make<clWallBoard>(key, random);
      ASSERT_NE(rules, nullptr);
      rules->Rebuild(number, clMoveList());
      const clWallShape& s = rules->Shape();
      ASSERT_EQ(rules->TileCount(), s.Cells());
      ASSERT_EQ(static_cast<int32_t>(rules->KindFaces().size()), s.kinds);
      // Kinds must differ in match class, not just in face; otherwise tiles of two kinds would
      // match each other.
      std::set<int> classes;
      for (const TileFace f : rules->KindFaces()) classes.insert(tileface::MatchClass(f));
      EXPECT_EQ(static_cast<int32_t>(classes.size()), s.kinds);
      std::map<int, int> perKind;
      for (const clTile& t : rules->Tiles()) {
        // A face that is not among the kinds gives the index one past the last, which the next
        // check refuses.
        const auto kind = std::find(rules->KindFaces().begin(), rules->KindFaces().end(), t.face) - rules->KindFaces().begin();
        ASSERT_LT(kind, s.kinds);
        EXPECT_EQ(t.overlay, kind + 1);
        ++perKind[static_cast<int>(kind)];
        const int32_t perLayer = s.width * s.height;
        // Ids run down each column, then along the columns, then up the layers. With 96 tiles a
        // layer and 8 rows, id 125 has 29 left over, so x is 29 / 8 = 3, y is 125 % 8 = 5 and z is
        // 1.
        EXPECT_EQ(t.x, (t.id % perLayer) / s.height);
        EXPECT_EQ(t.y, t.id % s.height);
        EXPECT_EQ(t.z, t.id / perLayer);
        EXPECT_TRUE(t.inPlay);
        EXPECT_FALSE(t.faceDown);
      }
      // A kind with a single tile could not be taken at all, and Wall Pairs, taking two at a time,
      // needs an even number of each.
      for (const auto& [kind, count] : perKind) {
        EXPECT_GE(count, 2);
        if (std::string(key) == "wallpairs") {
          EXPECT_EQ(count % 2, 0);
        }
      }
      // The same number deals the same again.
      const std::vector<int> faces = Faces(*rules);
      // The generator has been used by now, so equal faces show that a deal depends on the number
      // alone and not on what was dealt before.
      rules->Rebuild(number, clMoveList());
      EXPECT_EQ(Faces(*rules), faces);
    }
  }
}

TEST(WallDealTest, ShortSetsNeverDeal35AndColoursFollowShading) {
  clRandom random;
  auto rules = Make<clWall>("greatwall", random);
  // The short set is chosen before the deals, since it decides which faces they may use.
  rules->SetShortSet(true);
  bool saw38 = false;
  for (int32_t number = 1; number <= 300; ++number) {
    rules->Rebuild(number, clMoveList());
    for (const TileFace f : rules->KindFaces()) {
      // Face 38 is the one face above 34 that a short set may deal. It has to turn up at least
      // once in the 300 deals, or the check would not have covered it.
      EXPECT_TRUE(f < 35 || f == 38) << f;
      saw38 = saw38 || f == 38;
    }
  }
  EXPECT_TRUE(saw38);

  rules->SetShortSet(false);
  rules->Rebuild(9, clMoveList());
  const std::vector<int> faces = Faces(*rules);
  // Shading changes the overlays of the tiles already dealt; no new deal is needed.
  rules->SetShading(false);
  for (const clTile& t : rules->Tiles()) EXPECT_EQ(t.overlay, 0);
  rules->SetShading(true);
  for (const clTile& t : rules->Tiles()) EXPECT_EQ(rules->KindFaces()[static_cast<std::size_t>(t.overlay - 1)], t.face);
  // A deal without colours has the same faces.
  rules->SetShading(false);
  // Dealt again with colours off: if colouring used up random numbers, the faces of game 9 would
  // change.
  rules->Rebuild(9, clMoveList());
  EXPECT_EQ(Faces(*rules), faces);
  for (const clTile& t : rules->Tiles()) EXPECT_EQ(t.overlay, 0);
}

// Every removal leaves the board the tile-by-tile model expects.
TEST(WallPlayTest, RemovalsComeDownAndCloseUpAsTheModelSays) {
  for (const char* key : kGroupKeys) {
    SCOPED_TRACE(key);
    clRandom random;
    auto rules = Make<clWall>(key, random);
    clMoveList history;
    rules->Rebuild(31, history);
    int removals = 0;
    // Smallest groups first, for many removals with odd shapes.
    while (rules->CheckState().state == clPuzzleCheck::kPlaying && removals < 60) {
      clWallCell pick;
      // Zero means no group found yet. A tie keeps the first one found, and single tiles are
      // passed over because they can't be taken.
      std::size_t best = 0;
      for (const int32_t id : Grid(*rules)) {
        if (id < 0) continue;
        const std::size_t size = rules->Group(rules->CellOf(id)).size();
        if (size >= 2 && (best == 0 || size < best)) {
          best = size;
          pick = rules->CellOf(id);
        }
      }
      const std::vector<int32_t> group = rules->Group(pick);
      // The model needs the board as it was, so it is worked out before Remove changes the grid.
      const std::vector<int32_t> want = Expected(rules->Shape(), Grid(*rules), group);
      ASSERT_TRUE(rules->Remove(pick, history));
      ++removals;
      ASSERT_EQ(Grid(*rules), want) << "removal " << removals;
      for (const int32_t id : group) EXPECT_FALSE(rules->Tiles()[static_cast<std::size_t>(id)].inPlay);
      // Each stage of the last removal moves tiles to where they are now or
      // to where a later stage takes them from.
      for (const clWallShift& shift : rules->LastShifts()) ASSERT_EQ(shift.tiles.size(), shift.to.size());
    }
    // Keeps the test from passing on a game that ended after a few removals.
    EXPECT_GT(removals, 5);
    int32_t count = 0;
    // While a game is played the score is the number of tiles taken; the argument is filled with
    // the count of shuffles.
    EXPECT_EQ(rules->GetScore(count), rules->Removed());
  }
}

TEST(WallPlayTest, GroupsReachThroughTheLayers) {
  clRandom random;
  auto rules = Make<clWaterfall>("waterfall", random);
  // Set by the first cell with the same face on layers 0 and 1; it ends all three loops, and the
  // check at the end makes sure such a cell turned up.
  bool found = false;
  for (int32_t number = 1; number <= 50 && !found; ++number) {
    rules->Rebuild(number, clMoveList());
    for (int32_t c = 0; c < 12 && !found; ++c) {
      for (int32_t r = 0; r < 8 && !found; ++r) {
        // The board has just been dealt and is full, so both layers have a tile here and both ids
        // can be used as indexes.
        const int32_t low = rules->TileOn(c, r, 0), high = rules->TileOn(c, r, 1);
        if (rules->Tiles()[static_cast<std::size_t>(low)].face != rules->Tiles()[static_cast<std::size_t>(high)].face) continue;
        found = true;
        const std::vector<int32_t> group = rules->Group({c, r, 0});
        EXPECT_NE(std::find(group.begin(), group.end(), high), group.end());
        // A group is the same whichever of its tiles is asked for.
        EXPECT_EQ(rules->Group({c, r, 1}).size(), group.size());
        // Taking the group: the layers drop first.
        const std::vector<int32_t> want = Expected(rules->Shape(), Grid(*rules), group);
        clMoveList history;
        ASSERT_TRUE(rules->Remove({c, r, 1}, history));
        EXPECT_EQ(Grid(*rules), want);
        // The record names the cell given to Remove, here the one on the upper layer, although the
        // lower one belongs to the same group.
        EXPECT_EQ(history.At(0).from, clLocation::Tableau(c, r, 1));
      }
    }
  }
  EXPECT_TRUE(found);
}

TEST(WallPlayTest, ClicksSelectAGroupAndASecondClickTakesIt) {
  clRandom random;
  auto rules = Make<clWall>("greatwall", random);
  clMoveList history;
  rules->Rebuild(4, history);
  int32_t single = -1, grouped = -1;
  for (int32_t id = 0; id < rules->TileCount(); ++id) {
    const std::size_t size = rules->Group(rules->CellOf(id)).size();
    if (size == 1 && single < 0) single = id;
    if (size >= 3 && grouped < 0) grouped = id;
  }
  ASSERT_GE(single, 0);
  ASSERT_GE(grouped, 0);
  // A lone tile is answered as such, and nothing is marked or selected.
  EXPECT_EQ(rules->Click(single, history), clWallClick::kSingle);
  EXPECT_FALSE(rules->CanAccept());
  EXPECT_FALSE(rules->Marked(single));
  EXPECT_EQ(rules->Click(grouped, history), clWallClick::kSelected);
  EXPECT_TRUE(rules->CanAccept());
  const std::vector<int32_t> group = rules->Group(rules->CellOf(grouped));
  for (const int32_t id : group) EXPECT_TRUE(rules->Marked(id));
  // Tile -1 stands for a click beside the tiles, which drops the selection and leaves the history
  // alone.
  EXPECT_EQ(rules->Click(-1, history), clWallClick::kCleared);
  EXPECT_FALSE(rules->CanAccept());
  EXPECT_EQ(rules->Click(grouped, history), clWallClick::kSelected);
  // The cell is noted before the click: once taken, the tile has no place on the board.
  const clWallCell cell = rules->CellOf(group.back());
  // The second click goes to the last tile of the group, not the one first clicked. Any marked
  // tile will do, and the record holds the cell of this second click.
  EXPECT_EQ(rules->Click(group.back(), history), clWallClick::kRemoved);
  ASSERT_EQ(history.End(), 1u);
  EXPECT_TRUE(history.At(0).isMove);
  EXPECT_EQ(history.At(0).from, clLocation::Tableau(cell.column, cell.row, 0));
  EXPECT_EQ(rules->Removed(), static_cast<int32_t>(group.size()));
  EXPECT_FALSE(rules->CanAccept());
  // Enter takes a selected group too.
  ASSERT_TRUE(rules->Hint());
  // The count before Accept, since only the growth shows that the hinted group was taken.
  const std::size_t before = static_cast<std::size_t>(rules->Removed());
  EXPECT_TRUE(rules->Accept(history));
  EXPECT_GT(static_cast<std::size_t>(rules->Removed()), before);
}

TEST(WallPlayTest, HintSelectsTheLargestGroupFirstFoundOnATie) {
  for (const char* key : kGroupKeys) {
    SCOPED_TRACE(key);
    clRandom random;
    auto rules = Make<clWall>(key, random);
    rules->Rebuild(12, clMoveList());
    std::size_t largest = 0;
    clWallCell first;
    const clWallShape& s = rules->Shape();
    for (int32_t l = 0; l < s.layers; ++l)
      for (int32_t c = 0; c < s.width; ++c)
        for (int32_t r = 0; r < s.height; ++r) {
          const std::size_t size = rules->Group({c, r, l}).size();
          // Only a larger group replaces the one found, so on a tie the first in layer, column,
          // row order stays, the same rule the Hint has to follow.
          if (size > largest) {
            largest = size;
            first = {c, r, l};
          }
        }
    ASSERT_TRUE(rules->Hint());
    EXPECT_EQ(rules->Selection(), first);
    int marked = 0;
    // Marks are counted over the whole board, so a mark outside the group would show up too.
    for (int32_t id = 0; id < rules->TileCount(); ++id) marked += rules->Marked(id) ? 1 : 0;
    EXPECT_EQ(marked, static_cast<int>(largest));
  }
}

// Hints and shuffles to the end of a game: a stuck board with a kind down
// to one tile allows no shuffle; otherwise a shuffle always leaves a move,
// and a game won after one is counted.
TEST(WallPlayTest, GamesEndInAWinOrALossWithTheRightWaysOut) {
  for (const char* key : kAllKeys) {
    SCOPED_TRACE(key);
    clRandom random;
    auto rules = Make<clWallBoard>(key, random);
    // Both counters are checked after the thirty games, to be sure that those ends were really
    // reached.
    int wonAfterShuffle = 0, lostForGood = 0;
    for (int32_t number = 1; number <= 30; ++number) {
      clMoveList history;
      rules->Rebuild(number, history);
      for (int guard = 0; guard < 400; ++guard) {
        const clPuzzleCheck check = rules->CheckState();
        if (check.state == clPuzzleCheck::kWon) break;
        if (check.state == clPuzzleCheck::kLost) {
          EXPECT_EQ(check.shuffleAllowed, rules->MayShuffle());
          if (!check.shuffleAllowed) {
            // With one tile of a kind left, no arrangement can clear the board, so Shuffle must
            // refuse and the game is over.
            EXPECT_TRUE(check.positionDependent);
            EXPECT_TRUE(rules->KindLost());
            EXPECT_FALSE(rules->Shuffle(history));
            ++lostForGood;
            break;
          }
          const std::size_t end = history.End();
          ASSERT_TRUE(rules->Shuffle(history));
          EXPECT_EQ(history.End(), end + 1);
          EXPECT_TRUE(history.At(end).IsMark());
          // A shuffle must not leave the board stuck again, or the next pass would find it lost at
          // once.
          EXPECT_TRUE(rules->HasMove());
          continue;
        }
        // The common base is not used for hints here, so the board is cast to the family it
        // belongs to.
        if (auto* wall = dynamic_cast<clWall*>(rules.get())) {
          ASSERT_TRUE(wall->Hint());
          ASSERT_TRUE(wall->Accept(history));
        } else {
          auto* pairs = dynamic_cast<clWallPairs*>(rules.get());
          ASSERT_TRUE(pairs->Hint());
          ASSERT_TRUE(pairs->Accept(history));
        }
      }
      // Starts at -1, a count no game can have, so the comparison shows that GetScore has written
      // it.
      int32_t count = -1;
      const int32_t score = rules->GetScore(count);
      EXPECT_EQ(count, rules->Shuffles());
      if (rules->CheckState().state == clPuzzleCheck::kWon) {
        EXPECT_EQ(score, rules->TileCount());
        if (count > 0) ++wonAfterShuffle;
        // The history replays, checked, to the same cleared board.
        clMoveList replay;
        replay.CopyFrom(history);
        // CheckLoaded deals the number afresh on the same rules and plays the records, shuffles
        // included, so what is read afterwards comes from the replay.
        ASSERT_TRUE(rules->CheckLoaded(number, replay));
        EXPECT_EQ(rules->TilesLeft(), 0);
        EXPECT_EQ(rules->Shuffles(), count);
      }
    }
    if (std::string(key) == "wallpairs") {
      // Wall Pairs deals an even number of each kind and takes two at a time, so a kind can't come
      // down to one tile.
      EXPECT_EQ(lostForGood, 0);
    } else {
      EXPECT_GT(lostForGood, 0);
    }
    EXPECT_GT(wonAfterShuffle, 0);
  }
}

// Undo is a replay: one step back gives the faces one step earlier,
// shuffles included, and the step again gives the same faces as before.
TEST(WallPlayTest, UndoAndRedoThroughShufflesGiveTheSameFaces) {
  clRandom random;
  auto rules = Make<clWall>("easywall", random);
  clMoveList history;
  rules->Rebuild(8, history);
  // The faces after each step: entry 0 is the deal, entry i the board after i records.
  std::vector<std::vector<int>> seen = {Faces(*rules)};
  for (int step = 0; step < 8; ++step) {
    // Steps 1, 4 and 7 shuffle where it is allowed, even with moves left on the board; the others
    // take the hinted group.
    if (step % 3 == 1 && rules->MayShuffle()) {
      ASSERT_TRUE(rules->Shuffle(history));
    } else if (rules->Hint()) {
      ASSERT_TRUE(rules->Accept(history));
    } else {
      break;
    }
    seen.push_back(Faces(*rules));
  }
  ASSERT_GE(seen.size(), 4u);
  // Counts down without going below zero in an unsigned type: with 9 entries i runs from 7 to 0,
  // since the last entry is the board as it stands.
  for (std::size_t i = seen.size() - 1; i-- > 0;) {
    // The history is stepped back first, because UndoMove replays the records up to its position.
    const clMove* m = history.StepBack();
    rules->UndoMove(*m, history);
    EXPECT_EQ(Faces(*rules), seen[i]) << "back to " << i;
  }
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const clMove* m = history.StepForward();
    ASSERT_NE(m, nullptr);
    // A shuffle is stored only as a mark, so applying it again has to work out the same faces from
    // the number and the records before it.
    rules->ApplyMove(*m);
    EXPECT_EQ(Faces(*rules), seen[i]) << "forward to " << i;
  }
}

TEST(WallPairsTest, PairsInRowOrderAndHintsCycleThroughThemAll) {
  clRandom random;
  auto rules = Make<clWallPairs>("wallpairs", random);
  rules->Rebuild(6, clMoveList());
  const std::vector<clMove> pairs = rules->LegalPairs();
  ASSERT_GT(pairs.size(), 2u);
  // Rows from the top, columns from the left; right neighbour, then below.
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
    const clWallCell a = rules->CellOf(pairs[i].tileA), b = rules->CellOf(pairs[i + 1].tileA);
    // Equal columns are allowed because one tile can match both its right neighbour and the one
    // below: that gives two pairs in a row with the same first tile.
    EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.column <= b.column));
  }
  for (const clMove& p : pairs) EXPECT_TRUE(rules->CanTake(p.tileA, p.tileB));
  EXPECT_EQ(rules->StatusFields()[1], " matches: " + std::to_string(pairs.size()));
  // The second round shows that after the last pair the Hint starts again with the first.
  for (int round = 0; round < 2; ++round) {
    for (const clMove& p : pairs) {
      ASSERT_TRUE(rules->Hint());
      EXPECT_EQ(rules->First(), p.tileA);
      EXPECT_EQ(rules->Second(), p.tileB);
    }
  }
}

TEST(WallPairsTest, ClicksTakeTwoTouchingTilesOfAKind) {
  clRandom random;
  auto rules = Make<clWallPairs>("wallpairs", random);
  clMoveList history;
  rules->Rebuild(6, history);
  // Copied, because the list of legal pairs changes when tiles are taken.
  const clMove pair = rules->LegalPairs().front();
  // A tile with no partner is refused; a partnered one is selected.
  int32_t lonely = -1;
  // Searches for the first tile that is in none of the legal pairs.
  for (int32_t id = 0; id < rules->TileCount() && lonely < 0; ++id) {
    bool partnered = false;
    for (const clMove& p : rules->LegalPairs()) partnered = partnered || p.tileA == id || p.tileB == id;
    if (!partnered) lonely = id;
  }
  ASSERT_GE(lonely, 0);
  EXPECT_EQ(rules->Click(lonely, history), clPairsClick::kNoPartner);
  EXPECT_EQ(rules->Click(pair.tileA, history), clPairsClick::kSelected);
  EXPECT_EQ(rules->First(), pair.tileA);
  EXPECT_EQ(rules->Click(-1, history), clPairsClick::kCleared);
  // The click before has dropped the selection, so a second one beside the tiles finds nothing to
  // clear.
  EXPECT_EQ(rules->Click(-1, history), clPairsClick::kNothing);
  EXPECT_EQ(rules->Click(pair.tileA, history), clPairsClick::kSelected);
  EXPECT_EQ(rules->Click(pair.tileB, history), clPairsClick::kRemoved);
  ASSERT_EQ(history.End(), 1u);
  EXPECT_TRUE(history.At(0).isPair);
  EXPECT_EQ(history.At(0).tileA, pair.tileA);
  EXPECT_EQ(history.At(0).tileB, pair.tileB);
  EXPECT_EQ(rules->Removed(), 2);
  // A right click picks a tile with its partner; a click on either takes them.
  const clMove next = rules->LegalPairs().back();
  EXPECT_EQ(rules->SelectWithPartner(next.tileB), clPairsClick::kSelected);
  EXPECT_TRUE(rules->CanAccept());
  // Both tiles are selected already, so a click on one of them takes the two instead of choosing
  // anew.
  EXPECT_EQ(rules->Click(next.tileB, history), clPairsClick::kRemoved);
  EXPECT_EQ(rules->Removed(), 4);
}

TEST(WallRecordsTest, EachFamilysRecordsRoundTripAndForgedOnesAreRefused) {
  clRandom random;
  {
    auto wall = Make<clWall>("greatwall", random);
    clMoveList history;
    history.AppendMove(0, clLocation::Tableau(3, 5, 0), clLocation::Empty());
    history.AppendMark();
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < history.End(); ++i) ASSERT_TRUE(wall->WriteMove(bytes, history.At(i)));
    // Great Wall writes column and row as 32-bit numbers, low byte first, and leaves out the
    // layer. A shuffle is written as -1 twice, which gives the eight 0xff bytes.
    const std::vector<uint8_t> want = {3, 0, 0, 0, 5, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(bytes, want);
    clByteReader in(bytes.data(), bytes.size());
    clMoveList read;
    // ReadMove adds one record per call and returns false at the end of the bytes, which ends the
    // loop.
    while (wall->ReadMove(in, read)) {
    }
    ASSERT_EQ(read.End(), 2u);
    // The layer is not in the bytes; it comes back as 0.
    EXPECT_EQ(read.At(0).from, clLocation::Tableau(3, 5, 0));
    EXPECT_TRUE(read.At(1).IsMark());
  }
  {
    auto fall = Make<clWaterfall>("cumberland", random);
    clMoveList history;
    history.AppendMove(0, clLocation::Tableau(3, 5, 2), clLocation::Empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fall->WriteMove(bytes, history.At(0)));
    const std::vector<uint8_t> want = {2, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0};  // layer first
    EXPECT_EQ(bytes, want);
    clByteReader in(bytes.data(), bytes.size());
    clMoveList read;
    ASSERT_TRUE(fall->ReadMove(in, read));
    EXPECT_EQ(read.At(0).from, clLocation::Tableau(3, 5, 2));
    // Eight of the twelve bytes hold layer and column but no row; such a cut-off record is
    // refused.
    clByteReader shortIn(bytes.data(), 8);
    EXPECT_FALSE(fall->ReadMove(shortIn, read));
  }
  {
    auto pairs = Make<clWallPairs>("wallpairs", random);
    std::vector<uint8_t> bytes;
    // Wall Pairs has 96 tiles, so 95 is the last id and 96 is just past it.
    gamefile::PutInt(bytes, 95);
    gamefile::PutInt(bytes, 96);
    clByteReader in(bytes.data(), bytes.size());
    clMoveList read;
    EXPECT_FALSE(pairs->ReadMove(in, read));
    // A pair that does not touch, or of two kinds, is refused on loading.
    pairs->Rebuild(3, clMoveList());
    clMoveList forged;
    forged.AppendPair(0, 50);
    EXPECT_FALSE(pairs->CheckLoaded(3, forged));
    clMoveList fine;
    // The pair is legal on the opening board of game 3, the number it is then loaded with.
    fine.AppendPair(pairs->LegalPairs()[0].tileA, pairs->LegalPairs()[0].tileB);
    EXPECT_TRUE(pairs->CheckLoaded(3, fine));
  }
  // Great Wall refuses a single tile, a cell off the board and a record of
  // another family.
  auto wall = Make<clWall>("greatwall", random);
  wall->Rebuild(4, clMoveList());
  clWallCell single;
  // A cell starts with a negative column, which serves here as "not found yet".
  for (int32_t id = 0; id < wall->TileCount() && single.column < 0; ++id) {
    if (wall->Group(wall->CellOf(id)).size() == 1) single = wall->CellOf(id);
  }
  // In turn: a tile with no group, a column just past the last (0 to 11), a layer above the only
  // one, and a place in a stock, which this game does not have.
  for (const clLocation& from : {clLocation::Tableau(single.column, single.row, 0), clLocation::Tableau(12, 0, 0),
                                 clLocation::Tableau(0, 0, 1), clLocation::Stock(0)}) {
    clMoveList forged;
    forged.AppendMove(0, from, clLocation::Empty());
    EXPECT_FALSE(wall->CheckLoaded(4, forged));
  }
  clMoveList pair;
  // A pair record belongs to Wall Pairs; Great Wall takes only the removal of a group.
  pair.AppendPair(0, 1);
  EXPECT_FALSE(wall->CheckLoaded(4, pair));
}

// The last game number sticks the generator: every deal still ends, and a
// game played by hints (shuffling where it may) ends the same every time.
TEST(WallPlayTest, TheLastNumberEndsTheSameEveryTime) {
  for (const char* key : kAllKeys) {
    SCOPED_TRACE(key);
    std::vector<std::string> ends;
    for (int run = 0; run < 2; ++run) {
      // Each run has its own generator, rules and history, so nothing can be carried over from the
      // first to the second.
      clRandom random;
      auto rules = Make<clWallBoard>(key, random);
      clMoveList history;
      rules->Rebuild(2147483647, history);
      for (int guard = 0; guard < 400 && rules->CheckState().state != clPuzzleCheck::kWon; ++guard) {
        if (rules->CheckState().state == clPuzzleCheck::kLost) {
          // A refused shuffle means the game is lost for good.
          if (!rules->Shuffle(history)) break;
          continue;
        }
        auto* wall = dynamic_cast<clWall*>(rules.get());
        auto* pairs = dynamic_cast<clWallPairs*>(rules.get());
        // The Hint has to come first, as Accept takes what it selected; if either fails, the test
        // stops.
        ASSERT_TRUE(wall ? wall->Hint() && wall->Accept(history) : pairs->Hint() && pairs->Accept(history));
      }
      // Catches a game that was still going when the 400 rounds ran out.
      EXPECT_NE(rules->CheckState().state, clPuzzleCheck::kPlaying);
      // The end is summed up as the number of records and two status texts, enough to tell two
      // different courses of the game apart in most cases.
      ends.push_back(std::to_string(history.End()) + rules->StatusFields()[0] + rules->StatusFields()[1]);
    }
    EXPECT_EQ(ends[0], ends[1]);
  }
}

}  // namespace
