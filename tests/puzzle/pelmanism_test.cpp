// The Pelmanism family through its rules: deals, turning tiles, the quick
// option, removed pairs shown or not, the end of a game and saved records.
#include "puzzle/pelmanism.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/puzzletypes.h"

namespace {

// The cast is tried while the factory's pointer still owns the object, so a key for some other
// game gives null and the object is freed on return. The generator is passed by reference, and the
// tests declare it ahead of the rules so that it is destroyed after them.
std::unique_ptr<clPelmanism> Memory(const char* key, clRandom& random) {
  std::unique_ptr<clPuzzleRules> rules = CreatePuzzleRules(key, random);
  auto* memory = dynamic_cast<clPelmanism*>(rules.get());
  if (!memory) return nullptr;
  // Ownership is let go only once the cast has succeeded; from here until the return, the raw
  // pointer is the sole handle on the object.
  rules.release();
  return std::unique_ptr<clPelmanism>(memory);
}

// Deals the numbered game with an empty move list, so no pair has been matched yet. The key must
// name a Pelmanism game, since the pointer is used without a null test.
std::unique_ptr<clPelmanism> Dealt(const char* key, int32_t number, clRandom& random) {
  auto rules = Memory(key, random);
  rules->Rebuild(number, clMoveList());
  return rules;
}

// A tile's id is its index in Tiles(). A negative id would wrap to a huge index in the cast, so a
// -1 left in Picks must not be passed here.
const clTile& TileOf(const clPelmanism& rules, int32_t id) { return rules.Tiles()[static_cast<std::size_t>(id)]; }

// Two still hidden tiles that match, and one of another kind.
struct Picks {
  // -1 means not found: b stays -1 once the board is cleared, and other stays -1 when just one
  // kind is left.
  int32_t a = -1, b = -1, other = -1;
};
// Takes the lowest hidden tile that has a partner, then the lowest hidden tile of another kind. It
// depends on the board alone, so calling it again after a miss gives the same three ids. A tile
// that is turned but not yet taken still counts as hidden.
Picks Pick(const clPelmanism& rules) {
  Picks p;
  for (int32_t i = 0; i < rules.TileCount() && p.b < 0; ++i) {
    for (int32_t j = i + 1; j < rules.TileCount() && p.b < 0; ++j) {
      if (rules.IsHidden(i) && rules.IsHidden(j) && tileface::Matches(TileOf(rules, i).face, TileOf(rules, j).face)) {
        p.a = i;
        p.b = j;
      }
    }
  }
  for (int32_t k = 0; k < rules.TileCount(); ++k) {
    // On a cleared board no tile is hidden, so the test stops before TileOf is called with p.a at
    // -1. That holds as long as each hidden tile still has a partner.
    if (rules.IsHidden(k) && !tileface::Matches(TileOf(rules, k).face, TileOf(rules, p.a).face)) {
      p.other = k;
      break;
    }
  }
  return p;
}

// Turns and takes every pair, the way a player with a perfect memory would.
void ClearBoard(clPelmanism& rules, clMoveList& history) {
  for (;;) {
    const Picks p = Pick(rules);
    if (p.b < 0) break;
    rules.Click(p.a, history);
    rules.Click(p.b, history);
    // Clicking on nothing matters under Quick Play, where a click on another tile would take the
    // pair and also turn that tile, leaving the next round one tile ahead.
    rules.Click(-1, history);  // takes the pair off
  }
}

TEST(PelmanismDealTest, KindsAndPlaces) {
  struct Case {
    const char* key;
    int32_t columns, rows, tiles;
    int perKind;  // tiles of each kind dealt
  } cases[] = {
      {"pelmanism", 12, 6, 72, 4},
      {"bigpelmanism", 16, 9, 144, 4},
      {"smallpelmanism", 9, 4, 36, 4},
      {"pelmanismpairs", 12, 6, 72, 2},
  };
  for (const Case& c : cases) {
    // The last number is the largest an int32_t holds, so the deal is tried at the top of the
    // range too.
    for (const int32_t number : {1, 90210, 2147483647}) {
      SCOPED_TRACE(std::string(c.key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Dealt(c.key, number, random);
      ASSERT_EQ(rules->TileCount(), c.tiles);
      EXPECT_EQ(rules->Columns(), c.columns);
      EXPECT_EQ(rules->Rows(), c.rows);
      EXPECT_TRUE(rules->IsWinnableDeal());
      std::map<int, int> perClass;
      for (const clTile& t : rules->Tiles()) {
        EXPECT_TRUE(t.inPlay);
        EXPECT_TRUE(t.faceDown);
        EXPECT_FALSE(rules->IsRemoved(t.id));
        // Ids run down each column before moving to the next. With 6 rows, id 7 is at column 7 / 6
        // = 1, row 7 % 6 = 1.
        EXPECT_EQ(t.x, t.id / c.rows);
        EXPECT_EQ(t.y, t.id % c.rows);
        EXPECT_EQ(t.z, 0);
        ++perClass[tileface::MatchClass(t.face)];
      }
      // Together with the count per kind this fixes the whole set: 72 tiles in fours make 18
      // kinds, 144 make 36, 36 make 9, and 72 in twos make 36.
      EXPECT_EQ(static_cast<int>(perClass.size()), c.tiles / c.perKind);
      for (const auto& [kind, count] : perClass) EXPECT_EQ(count, c.perKind) << "kind " << kind;
    }
  }
}

// Worked out apart from this code from the generator's values.
TEST(PelmanismDealTest, KnownDeals) {
  // Saved records hold tile ids and no faces, so the same number must go on giving the same deal,
  // or an old record would point at tiles that don't match. These rows catch a change in the
  // generator or in the order the deal draws from it.
  struct Case {
    const char* key;
    int32_t number;
    std::vector<int32_t> faces;  // of the first tiles
  } cases[] = {
      {"pelmanism", 1, {32, 37, 15, 22, 13, 32, 8, 25, 12, 21, 13, 25}},
      {"smallpelmanism", 7, {25, 20, 25, 20, 4, 5, 15, 20, 13, 15, 15, 4}},
      {"pelmanismpairs", 3, {21, 26, 13, 10, 25, 23, 18, 17, 23, 15, 3, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    clRandom random;
    auto rules = Dealt(c.key, c.number, random);
    // The index is the tile id, so the faces are listed down the columns: with 6 rows the twelve
    // values fill columns 0 and 1, with 4 rows columns 0 to 2.
    for (std::size_t i = 0; i < c.faces.size(); ++i) EXPECT_EQ(TileOf(*rules, static_cast<int32_t>(i)).face, c.faces[i]);
  }
}

// In Pelmanism Pairs each kind is one pair; a flower pair may be two
// different flowers and still match.
TEST(PelmanismDealTest, PairsDealEveryKindOnceAndBonusPairsMayDiffer) {
  // Summed over all forty deals, because in a single deal both of these pairs may happen to have
  // equal faces.
  int differing = 0;
  for (int32_t number = 1; number <= 40; ++number) {
    clRandom random;
    auto rules = Dealt("pelmanismpairs", number, random);
    std::map<int, std::vector<int32_t>> faces;
    for (const clTile& t : rules->Tiles()) faces[tileface::MatchClass(t.face)].push_back(t.face);
    ASSERT_EQ(faces.size(), 36u);
    // Compares the raw faces inside one match class. Reading [0] and [1] relies on each class
    // holding exactly two tiles.
    for (const int kind : {34, 35}) differing += faces[kind][0] != faces[kind][1] ? 1 : 0;
  }
  EXPECT_GT(differing, 0);
}

TEST(PelmanismPlayTest, ClicksTurnMatchAndTakePairs) {
  clRandom random;
  auto rules = Dealt("pelmanism", 5, random);
  clMoveList history;
  const Picks p = Pick(*rules);

  // Two different tiles turn back on the next click; nothing is recorded.
  clMemoryClick click = rules->Click(p.a, history);
  EXPECT_EQ(click.turn, clMemoryClick::kFirstTurned);
  EXPECT_FALSE(TileOf(*rules, p.a).faceDown);
  EXPECT_TRUE(TileOf(*rules, p.a).selected);
  // A repeated click on the turned tile neither turns it back nor counts as the second tile, so
  // the next click on another tile still completes the try.
  EXPECT_EQ(rules->Click(p.a, history).turn, clMemoryClick::kSameTile);
  EXPECT_FALSE(TileOf(*rules, p.a).faceDown);
  EXPECT_EQ(rules->Click(p.other, history).turn, clMemoryClick::kSecondTurned);
  EXPECT_EQ(history.End(), 0u);
  // This click is used up by turning the two tiles back: p.b itself stays face down and no first
  // tile is set.
  click = rules->Click(p.b, history);
  EXPECT_EQ(click.resolved, clMemoryClick::kTurnedBack);
  EXPECT_EQ(click.turn, clMemoryClick::kNoTurn);  // without Quick Play
  EXPECT_TRUE(TileOf(*rules, p.a).faceDown);
  EXPECT_TRUE(TileOf(*rules, p.other).faceDown);
  EXPECT_TRUE(TileOf(*rules, p.b).faceDown);
  EXPECT_EQ(rules->FirstTurned(), -1);

  // A match is recorded when revealed and leaves the board on the next click.
  rules->Click(p.a, history);
  EXPECT_EQ(rules->Click(p.b, history).turn, clMemoryClick::kMatched);
  // Between the reveal and the next click the pair is already in the history, but still in play
  // and not yet counted by Matched().
  EXPECT_TRUE(rules->PairPending());
  ASSERT_EQ(history.End(), 1u);
  EXPECT_EQ(history.At(0).tileA, p.a);
  EXPECT_EQ(history.At(0).tileB, p.b);
  EXPECT_TRUE(TileOf(*rules, p.a).inPlay);
  EXPECT_EQ(rules->Matched(), 0);
  click = rules->Click(p.other, history);
  EXPECT_EQ(click.resolved, clMemoryClick::kPairTaken);
  EXPECT_EQ(click.turn, clMemoryClick::kNoTurn);
  EXPECT_FALSE(TileOf(*rules, p.a).inPlay);
  EXPECT_FALSE(TileOf(*rules, p.b).inPlay);
  EXPECT_TRUE(TileOf(*rules, p.other).faceDown);
  EXPECT_EQ(rules->Matched(), 2);
  // Both fields count tiles, not pairs: 72 - 2 = 70 left, and a score of 2 for one pair.
  EXPECT_EQ(rules->StatusFields(), (std::vector<std::string>{" tiles: 70", " score: 2"}));

  // A click on a matched tile's place or on nothing misses.
  EXPECT_EQ(rules->Click(p.a, history).turn, clMemoryClick::kMissed);
  EXPECT_EQ(rules->Click(-1, history).turn, clMemoryClick::kMissed);
}

TEST(PelmanismPlayTest, QuickPlayTurnsTheNextTileOnTheSameClick) {
  clRandom random;
  auto rules = Dealt("smallpelmanism", 8, random);
  rules->SetQuickPlay(true);
  clMoveList history;
  const Picks p = Pick(*rules);
  rules->Click(p.a, history);
  rules->Click(p.other, history);
  // One click does two things here, so both halves of the result are checked: resolved tells what
  // became of the old two tiles, turn what happened to the clicked one.
  clMemoryClick click = rules->Click(p.b, history);
  EXPECT_EQ(click.resolved, clMemoryClick::kTurnedBack);
  EXPECT_EQ(click.turn, clMemoryClick::kFirstTurned);
  EXPECT_EQ(rules->FirstTurned(), p.b);
  EXPECT_FALSE(TileOf(*rules, p.b).faceDown);
  // p.b was left turned by the previous click, so p.a is the second tile and completes the pair in
  // reverse order.
  EXPECT_EQ(rules->Click(p.a, history).turn, clMemoryClick::kMatched);
  click = rules->Click(p.other, history);
  EXPECT_EQ(click.resolved, clMemoryClick::kPairTaken);
  EXPECT_EQ(click.turn, clMemoryClick::kFirstTurned);
  EXPECT_EQ(rules->Matched(), 2);
}

// The memory game is won by clearing the board and has no losing position:
// any number of misses leaves it in play.
TEST(PelmanismGameTest, WonByClearingAndNeverLost) {
  for (const char* key : {"pelmanism", "bigpelmanism", "smallpelmanism", "pelmanismpairs"}) {
    for (const bool quick : {false, true}) {
      SCOPED_TRACE(std::string(key) + (quick ? " quick" : ""));
      clRandom random;
      auto rules = Dealt(key, 314, random);
      rules->SetQuickPlay(quick);
      clMoveList history;
      for (int miss = 0; miss < 30; ++miss) {
        const Picks p = Pick(*rules);
        rules->Click(p.a, history);
        rules->Click(p.other, history);
        // Resolves the miss without turning a tile, so that under Quick Play too the next round
        // starts with nothing turned.
        rules->Click(-1, history);
        ASSERT_EQ(rules->CheckState().state, clPuzzleCheck::kPlaying);
      }
      ClearBoard(*rules, history);
      EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kWon);
      // Starts at -1 so that the 0 read below can only have been written by GetScore.
      int32_t count = -1;
      EXPECT_EQ(rules->GetScore(count), rules->TileCount());
      EXPECT_EQ(count, 0);
      // One record per pair and none for the thirty misses: 72 tiles give 36 records.
      EXPECT_EQ(history.End(), static_cast<std::size_t>(rules->TileCount() / 2));
      // The click that takes the last pair turns nothing, Quick Play or not.
    }
  }
}

TEST(PelmanismGameTest, TheLastPairEndsTheClickEvenWithQuickPlay) {
  clRandom random;
  auto rules = Dealt("smallpelmanism", 2, random);
  rules->SetQuickPlay(true);
  clMoveList history;
  // Stops with one pair left on the board. Pick then finds no tile of another kind, so only a and
  // b may be used after the loop.
  while (rules->TileCount() - rules->Matched() > 2) {
    const Picks p = Pick(*rules);
    rules->Click(p.a, history);
    rules->Click(p.b, history);
    rules->Click(-1, history);
  }
  const Picks p = Pick(*rules);
  rules->Click(p.a, history);
  rules->Click(p.b, history);
  // Clicks on a tile of the very pair being taken. The click still reports kNoTurn, not a miss,
  // since it was spent on the pair.
  const clMemoryClick click = rules->Click(p.a, history);
  EXPECT_EQ(click.resolved, clMemoryClick::kPairTaken);
  EXPECT_EQ(click.turn, clMemoryClick::kNoTurn);
  EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kWon);
}

TEST(PelmanismPlayTest, RemovedPairsShownOrNot) {
  clRandom random;
  auto rules = Dealt("pelmanism", 77, random);
  rules->SetShowRemoved(true);
  clMoveList history;
  const Picks first = Pick(*rules);
  rules->Click(first.a, history);
  rules->Click(first.b, history);
  rules->Click(-1, history);
  // Shown: face up, in play, marked; no longer hit or turned.
  for (const int32_t id : {first.a, first.b}) {
    EXPECT_TRUE(TileOf(*rules, id).inPlay);
    EXPECT_FALSE(TileOf(*rules, id).faceDown);
    EXPECT_TRUE(rules->IsRemoved(id));
    EXPECT_FALSE(rules->IsHidden(id));
  }
  const clTile& shown = TileOf(*rules, first.a);
  // Adding 0.5 aims at the middle of the tile, so the -1 comes from the tile being removed and not
  // from missing its edge.
  EXPECT_EQ(rules->TileAt(shown.x + 0.5, shown.y + 0.5, {}), -1);
  EXPECT_EQ(rules->Click(first.a, history).turn, clMemoryClick::kMissed);

  // Turning the option off takes the shown pairs off the board ...
  rules->SetShowRemoved(false);
  rules->RefreshRemoved();
  EXPECT_FALSE(TileOf(*rules, first.a).inPlay);
  EXPECT_FALSE(rules->IsRemoved(first.a));
  // This pair is matched while the option is off, so it has never been shown. Turning the option
  // on must bring it back as well as the pair that was shown before.
  const Picks second = Pick(*rules);
  rules->Click(second.a, history);
  rules->Click(second.b, history);
  rules->Click(-1, history);
  EXPECT_FALSE(TileOf(*rules, second.a).inPlay);
  // ... and on again shows every pair matched so far, face up.
  rules->SetShowRemoved(true);
  rules->Click(Pick(*rules).a, history);  // a turned tile stays as it is
  const int32_t turned = rules->FirstTurned();
  rules->RefreshRemoved();
  for (const int32_t id : {first.a, first.b, second.a, second.b}) {
    EXPECT_TRUE(TileOf(*rules, id).inPlay);
    EXPECT_FALSE(TileOf(*rules, id).faceDown);
    EXPECT_TRUE(rules->IsRemoved(id));
  }
  EXPECT_FALSE(rules->IsRemoved(turned));
  // Hidden means not yet matched, not face down: the turned tile is face up and still counts. That
  // is why the total below is 72 - 4 = 68 with one tile turned.
  EXPECT_TRUE(rules->IsHidden(turned));
  int hidden = 0;
  for (const clTile& t : rules->Tiles()) hidden += rules->IsHidden(t.id) ? 1 : 0;
  EXPECT_EQ(hidden, rules->TileCount() - 4);
  EXPECT_EQ(rules->Matched(), 4);
}

TEST(PelmanismPlayTest, TileUnderAPoint) {
  clRandom random;
  auto rules = Dealt("pelmanism", 3, random);
  // Coordinates are in tile units, and the id is column * 6 + row: (11.99, 5.99) falls in column
  // 11, row 5, which gives 71, the last tile.
  EXPECT_EQ(rules->TileAt(0.5, 0.5, {}), 0);
  EXPECT_EQ(rules->TileAt(1.5, 0.5, {}), 6);  // column 1, row 0
  EXPECT_EQ(rules->TileAt(11.99, 5.99, {}), 71);
  EXPECT_EQ(rules->TileAt(12.01, 0.5, {}), -1);
  // Two pixels of a 40-pixel tile off each side.
  EXPECT_EQ(rules->TileAt(1.02, 0.5, {0, 0, 0.05}), -1);
  // 2 / 40 = 0.05, so tile 6 answers only from x = 1.05 on: 1.02 falls in the gap and 1.06 hits.
  EXPECT_EQ(rules->TileAt(1.06, 0.5, {0, 0, 0.05}), 6);
}

TEST(PelmanismUndoTest, UndoTurnsTheLastPairFaceDownAgain) {
  clRandom random;
  auto rules = Dealt("pelmanism", 21, random);
  clMoveList history;
  for (int pair = 0; pair < 3; ++pair) {
    const Picks p = Pick(*rules);
    rules->Click(p.a, history);
    rules->Click(p.b, history);
    rules->Click(-1, history);
  }
  // Copied by value, so the ids stay usable whatever stepping back and forward does to the list.
  const clMove last = history.At(2);
  const clMove* undone = history.StepBack();
  ASSERT_NE(undone, nullptr);
  // The history is stepped back first, so the rules are handed a list whose position is already
  // before the undone move.
  rules->UndoMove(*undone, history);
  EXPECT_EQ(rules->Matched(), 4);
  for (const int32_t id : {last.tileA, last.tileB}) {
    EXPECT_TRUE(TileOf(*rules, id).inPlay);
    EXPECT_TRUE(TileOf(*rules, id).faceDown);
    EXPECT_TRUE(rules->IsHidden(id));
  }
  EXPECT_FALSE(TileOf(*rules, history.At(0).tileA).inPlay);
  // Redo takes it again.
  rules->ApplyMove(*history.StepForward());
  EXPECT_FALSE(TileOf(*rules, last.tileA).inPlay);
  EXPECT_EQ(rules->Matched(), 6);
}

TEST(PelmanismSaveTest, RecordsRoundTripAndForgeriesAreRefused) {
  const int32_t number = 606;
  clRandom random;
  auto rules = Dealt("bigpelmanism", number, random);
  clMoveList history;
  for (int pair = 0; pair < 5; ++pair) {
    const Picks p = Pick(*rules);
    rules->Click(p.a, history);
    rules->Click(p.b, history);
    rules->Click(-1, history);
  }
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < history.End(); ++i) ASSERT_TRUE(rules->WriteMove(bytes, history.At(i)));
  // Each record is two 4-byte tile ids, so 5 pairs take 5 * 8 = 40 bytes.
  ASSERT_EQ(bytes.size(), 40u);

  clRandom other;
  // Not dealt here on purpose: CheckLoaded gets the game number and has to set up the board itself
  // before it replays the records.
  auto loaded = Memory("bigpelmanism", other);
  clMoveList records;
  clByteReader in(bytes.data(), bytes.size());
  while (in.Left() > 0) ASSERT_TRUE(loaded->ReadMove(in, records));
  records.SetPosition(records.End());
  ASSERT_TRUE(loaded->CheckLoaded(number, records));
  for (std::size_t i = 0; i < rules->Tiles().size(); ++i) {
    EXPECT_EQ(loaded->Tiles()[i].face, rules->Tiles()[i].face);
    EXPECT_EQ(loaded->Tiles()[i].inPlay, rules->Tiles()[i].inPlay);
  }
  EXPECT_EQ(loaded->Matched(), 10);

  const Picks p = Pick(*rules);
  const clMove first = history.At(0);
  // Ids on this board run from 0 to 143, so 144 is the first one past the end.
  struct Case {
    const char* what;
    int32_t a, b;
  } forged[] = {
      {"two kinds", p.a, p.other},
      {"one tile twice", p.a, p.a},
      {"a pair already taken", first.tileA, first.tileB},
      {"an id past the board", p.a, 144},
      {"a negative id", -1, p.b},
  };
  for (const Case& c : forged) {
    SCOPED_TRACE(c.what);
    // Five good records come first, so a refusal can only be due to the sixth.
    std::vector<uint8_t> more = bytes;
    gamefile::PutInt(more, c.a);
    gamefile::PutInt(more, c.b);
    clMoveList read;
    clByteReader again(more.data(), more.size());
    while (again.Left() > 0) ASSERT_TRUE(loaded->ReadMove(again, read));  // any two values read
    read.SetPosition(read.End());
    EXPECT_FALSE(loaded->CheckLoaded(number, read));
  }
  // The pair still to be matched is accepted.
  clMoveList good = records;
  good.AppendPair(p.a, p.b);
  EXPECT_TRUE(loaded->CheckLoaded(number, good));
  // 6 pairs make 12 tiles. The same object has just refused five lists, so nothing from those may
  // carry over into this count.
  EXPECT_EQ(loaded->Matched(), 12);
  // Only pair records are written; a cut record is not read.
  std::vector<uint8_t> out;
  clMove mark;
  EXPECT_FALSE(loaded->WriteMove(out, mark));
  // One byte short of a whole record: the first id is complete and the second is cut.
  clByteReader cut(bytes.data(), 7);
  clMoveList none;
  EXPECT_FALSE(loaded->ReadMove(cut, none));
}

}  // namespace
