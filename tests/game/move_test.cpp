/*
 * Checks the move history: how locations compare, how steps are undone and redone, what an append
 * does to undone steps, and how the list grows, copies and moves its position. The tests fill a
 * clMoveList through its append and step calls, then read Position, the number of steps applied,
 * and End, the number stored; the steps between the two can be redone. Two tests leave one step
 * applied and two undone before they append. The last test shows how a tile's face and inPlay flag
 * together decide its class, rank and matches.
 */
#include "game/move.h"

#include <gtest/gtest.h>

#include "game/tile.h"

namespace {

const clLocation kA = clLocation::Tableau(1, 2);
const clLocation kB = clLocation::Tableau(3, 0);
const clLocation kC = clLocation::FreeCell(2);

// A history with three moves, all undone back to the first.
clMoveList ThreeMovesUndoneToOne() {
  // After the appends Position and End are both 3. The steps back bring Position to 1 and leave
  // End at 3, so the next redo is move 11, then the pair 4, 7.
  clMoveList list;
  list.AppendMove(10, kA, kB);
  list.AppendMove(11, kB, kC);
  list.AppendPair(4, 7);
  list.StepBack();
  list.StepBack();
  return list;
}

TEST(LocationTest, EqualityByKind) {
  struct Case {
    clLocation a, b;
    bool equal;
  } cases[] = {
      {clLocation::Empty(), clLocation::Empty(), true},
      {clLocation::Foundation(1, 4), clLocation::Foundation(1, 4), true},
      {clLocation::Foundation(1, 4), clLocation::Foundation(1, 5), false},
      {clLocation::Tableau(2, 3, 0), clLocation::Tableau(2, 3, 0), true},
      {clLocation::Tableau(2, 3, 0), clLocation::Tableau(2, 3, 1), false},
      {clLocation::FreeCell(3), clLocation::FreeCell(3), true},
      {clLocation::FreeCell(3), clLocation::Stock(3), false},
      {clLocation::Waste(0), clLocation::Waste(1), false},
      {clLocation::Position(1.0, 2.0, 3.0), clLocation::Position(1.0005, 1.9995, 3.0005), true},
      {clLocation::Position(1.0, 2.0, 3.0), clLocation::Position(1.0, 2.002, 3.0), false},
      {clLocation::Position(0, 0, 0), clLocation::Empty(), false},
  };
  // Positions compare with a tolerance: 0.0005 off in each coordinate is still equal, 0.002 off in
  // one is not.
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << "kind " << c.a.kind << " vs " << c.b.kind;
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(MoveListTest, UndoRedoWalkTheHistory) {
  clMoveList list;
  EXPECT_EQ(list.StepBack(), nullptr);
  EXPECT_EQ(list.StepForward(), nullptr);
  list.AppendMove(10, kA, kB);
  list.AppendPair(4, 7);
  list.AppendMark();
  ASSERT_EQ(list.End(), 3u);

  // StepBack returns the step it undoes, newest first: the mark, then the pair, which leaves
  // Position at 1.
  const clMove* m = list.StepBack();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsMark());
  m = list.StepBack();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isPair);
  EXPECT_EQ(list.Position(), 1u);
  m = list.StepForward();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->tileA, 4);
  EXPECT_EQ(list.StepForward()->IsMark(), true);
  EXPECT_EQ(list.StepForward(), nullptr);
  EXPECT_EQ(list.Position(), 3u);
}

TEST(MoveListTest, RepeatingTheUndoneStepKeepsTheRedoRegion) {
  clMoveList list = ThreeMovesUndoneToOne();
  // Same id, source and target as the undone step at index 1, so this counts as a redo: Position
  // goes from 1 to 2 and the pair stays ahead.
  list.AppendMove(11, kB, kC);
  EXPECT_EQ(list.Position(), 2u);
  EXPECT_EQ(list.End(), 3u);
  EXPECT_TRUE(list.StepForward()->isPair);
}

TEST(MoveListTest, AnyOtherStepDropsTheRedoRegion) {
  struct Case {
    const char* what;
    void (*append)(clMoveList&);
  } cases[] = {
      {"other id", [](clMoveList& l) { l.AppendMove(12, kB, kC); }},
      {"other target", [](clMoveList& l) { l.AppendMove(11, kB, kA); }},
      {"other level", [](clMoveList& l) { l.AppendMove(11, kB, clLocation::FreeCell(3)); }},
      {"pair", [](clMoveList& l) { l.AppendPair(4, 7); }},
      {"mark", [](clMoveList& l) { l.AppendMark(); }},
      {"place", [](clMoveList& l) { l.AppendPlace(kB); }},
  };
  for (const Case& c : cases) {
    clMoveList list = ThreeMovesUndoneToOne();
    // Only the step at index 1 is compared. The pair 4, 7 is also in the history, but at index 2,
    // so appending it still cuts the rest off.
    c.append(list);
    EXPECT_EQ(list.Position(), 2u) << c.what;
    EXPECT_EQ(list.End(), 2u) << c.what;
    EXPECT_EQ(list.StepForward(), nullptr) << c.what;
  }
}

TEST(MoveListTest, PairsInEitherOrderAndMarksAndPlacesRepeat) {
  clMoveList pairs;
  pairs.AppendPair(4, 7);
  pairs.AppendPair(1, 2);
  pairs.StepBack();
  pairs.StepBack();
  pairs.AppendPair(7, 4);
  EXPECT_EQ(pairs.End(), 2u);
  // Shares one tile with the stored pair 1, 2 and so replaces it. End is 2 either way, which is
  // why tileB is checked too.
  pairs.AppendPair(2, 3);
  EXPECT_EQ(pairs.End(), 2u);
  EXPECT_EQ(pairs.At(1).tileB, 3);

  clMoveList marks;
  marks.AppendMark();
  marks.AppendPair(1, 2);
  marks.StepBack();
  marks.StepBack();
  marks.AppendMark();
  EXPECT_EQ(marks.End(), 2u);

  clMoveList places;
  places.AppendPlace(kA);
  places.AppendPlace(kB);
  places.StepBack();
  places.StepBack();
  places.AppendPlace(kA);
  EXPECT_EQ(places.End(), 2u);
  EXPECT_EQ(places.At(0).to.kind, clLocation::kEmpty);
  // A move from the same place to somewhere is not the same as a place.
  places.StepBack();
  // Position is 0 again here. The real target makes this step differ from the stored place, so the
  // place after it is dropped and End falls to 1.
  places.AppendMove(0, kA, kB);
  EXPECT_EQ(places.End(), 1u);
}

TEST(MoveListTest, GrowsPastItsFirstBlockKeepingEveryMove) {
  clMoveList list;
  EXPECT_EQ(list.Capacity(), 4096u);
  // One pair more than the first 4096 slots hold, so the last append forces the growth.
  for (int i = 0; i < 4097; ++i) list.AppendPair(i, i + 1);
  EXPECT_EQ(list.Capacity(), 8192u);
  ASSERT_EQ(list.End(), 4097u);
  for (int i = 0; i < 4097; ++i) {
    ASSERT_EQ(list.At(static_cast<std::size_t>(i)).tileA, i);
  }
}

TEST(MoveListTest, EmptyCopyAndSetPosition) {
  clMoveList list = ThreeMovesUndoneToOne();
  clMoveList snapshot;
  snapshot.CopyFrom(list);
  EXPECT_EQ(snapshot.Position(), 1u);
  EXPECT_EQ(snapshot.End(), 3u);
  EXPECT_EQ(snapshot.At(2).tileB, 7);

  list.Empty();
  EXPECT_EQ(list.End(), 0u);
  EXPECT_EQ(list.StepBack(), nullptr);
  list.CopyFrom(snapshot);
  // The copy brings the position back as well as the moves, so the redo starts at the second one.
  EXPECT_EQ(list.StepForward()->moveId, 11);

  // A position past the end is held at End, here 3.
  list.SetPosition(99);
  EXPECT_EQ(list.Position(), 3u);
  list.SetPosition(0);
  EXPECT_EQ(list.Position(), 0u);
}

TEST(TileTest, ClassificationOfTilesOutOfPlay) {
  clTile t;
  t.face = 34;
  EXPECT_FALSE(t.IsFlower());
  EXPECT_EQ(t.MatchClass(), -1);
  t.inPlay = true;
  EXPECT_TRUE(t.IsFlower());
  EXPECT_EQ(t.MatchClass(), 34);

  clTile circle;
  circle.face = 0;
  clTile absent;  // face 0 too, but not on the board
  circle.inPlay = true;
  EXPECT_FALSE(circle.Matches(absent));
  EXPECT_EQ(absent.Rank(), 0);
  EXPECT_EQ(circle.Rank(), 1);
  clTile flower = t;
  // The copy is still in play, and faces 34 and 37 match although they differ, because both are
  // flowers.
  flower.face = 37;
  EXPECT_TRUE(t.Matches(flower));
}

}  // namespace
