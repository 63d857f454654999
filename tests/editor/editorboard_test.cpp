// The editor's board without a window: where a pointer puts a tile, how
// tiles stack, the add and remove moves with their undo, and the drawing
// order, lists and blocked look of what the editor saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/editorboard.h"
#include "matching/layoutfile.h"

namespace {

// Drops a tile where a pointer at board position (px, py) would, as the
// mouse does; returns its record.
int Drop(clEditorBoard& board, clMoveList& history, double px, double py, int32_t grid = editorgrid::kLarge) {
  const int record = board.FirstUnused();
  const clEditorPoint p = board.Snap(px, py, grid);
  clEditorBoard::AppendAdd(history, record, p);
  EXPECT_TRUE(board.Apply(history.At(history.Position() - 1)));
  return record;
}

// A tile exactly at (x, y), whatever lies there.
int Put(clEditorBoard& board, clMoveList& history, double x, double y, double z) {
  const int record = board.FirstUnused();
  clEditorBoard::AppendAdd(history, record, {x, y, z});
  EXPECT_TRUE(board.Apply(history.At(history.Position() - 1)));
  return record;
}

// The list index of a board record.
int IndexOf(const std::vector<clPlaceEntry>& places, int record) {
  for (std::size_t i = 0; i < places.size(); ++i)
    if (places[i].record == record) return static_cast<int>(i);
  return -1;
}

bool InList(const int32_t (&list)[layoutfile::kListSize], int index) {
  return std::find(std::begin(list), std::end(list), index) != std::end(list);
}

TEST(EditorSnap, APointerLandsOnTheNearestPointOfEachGrid) {
  struct Case {
    int32_t grid;
    double px, py;
    double x, y;
  };
  const Case cases[] = {
      {editorgrid::kLarge, 3.64, 2.1, 3.0, 1.5},   {editorgrid::kSmall, 3.64, 2.1, 3.25, 1.5},
      {editorgrid::kTiny, 3.64, 2.1, 3.125, 1.625}, {editorgrid::kLarge, 0.74, 0.76, 0.0, 0.5},
      {editorgrid::kLarge, -0.3, -0.2, -1.0, -0.5}, {7, 3.64, 2.1, 3.0, 1.5},  // an unknown grid is the Large one
  };
  clEditorBoard board;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " at " << c.px << ", " << c.py);
    const clEditorPoint p = board.Snap(c.px, c.py, c.grid);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
    EXPECT_DOUBLE_EQ(p.z, 0.0);
  }
}

TEST(EditorSnap, DropsOnATileStackOneLevelHigherEach) {
  clEditorBoard board;
  clMoveList history;
  const int a = Drop(board, history, 3.6, 2.6);
  const int b = Drop(board, history, 3.6, 2.6);
  const int c = Drop(board, history, 3.7, 2.5);
  EXPECT_DOUBLE_EQ(board.Record(a).z, 0.0);
  EXPECT_DOUBLE_EQ(board.Record(b).z, 1.0);
  EXPECT_DOUBLE_EQ(board.Record(c).z, 2.0);
  EXPECT_DOUBLE_EQ(board.Record(c).x, board.Record(a).x);
  // Half a tile over still overlaps; a whole tile away is the floor again.
  EXPECT_DOUBLE_EQ(board.Snap(4.1, 2.6, editorgrid::kLarge).z, 3.0);
  EXPECT_DOUBLE_EQ(board.Snap(4.6, 2.6, editorgrid::kLarge).z, 0.0);
  // A tile placed higher up alone leaves the levels below it free.
  Put(board, history, 10.0, 5.0, 2.0);
  EXPECT_DOUBLE_EQ(board.Snap(10.6, 5.6, editorgrid::kLarge).z, 0.0);
}

TEST(EditorSnap, OnlyDropsInsideTheBoardAreAllowed) {
  struct Case {
    clEditorPoint p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},        {{20, 11, 16}, true},    {{-0.5, 0, 0}, false}, {{20.5, 0, 0}, false},
      {{0, -0.125, 0}, false},  {{0, 11.25, 0}, false},  {{3, 3, 17}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << ", " << c.p.z);
    EXPECT_EQ(clEditorBoard::InBounds(c.p), c.inside);
  }
}

TEST(EditorMoves, EveryTileIsUndoneAndRedoneOnItsOwn) {
  clEditorBoard board;
  clMoveList history;
  const int a = Drop(board, history, 1.6, 1.6);
  const int b = Drop(board, history, 2.6, 1.6);
  EXPECT_EQ(board.Count(), 2);
  // Removing a place is a move too.
  clEditorBoard::AppendRemove(history, a, {board.Record(a).x, board.Record(a).y, board.Record(a).z});
  ASSERT_TRUE(board.Apply(history.At(history.Position() - 1)));
  EXPECT_FALSE(board.Record(a).inPlay);
  EXPECT_EQ(board.FirstUnused(), a);

  const clMove* m = history.StepBack();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(board.TakeBack(*m));  // the removed tile returns where it was
  EXPECT_TRUE(board.Record(a).inPlay);
  EXPECT_DOUBLE_EQ(board.Record(a).x, 1.0);
  m = history.StepBack();
  ASSERT_TRUE(board.TakeBack(*m));
  EXPECT_FALSE(board.Record(b).inPlay);
  m = history.StepForward();
  ASSERT_TRUE(board.Apply(*m));
  EXPECT_TRUE(board.Record(b).inPlay);
  EXPECT_DOUBLE_EQ(board.Record(b).x, 2.0);
}

TEST(EditorMoves, MovesThatDoNotFitTheBoardChangeNothing) {
  clEditorBoard board;
  clMoveList history;
  const int a = Drop(board, history, 1.6, 1.6);
  const clMove add = history.At(0);
  EXPECT_FALSE(board.Apply(add));  // already in play
  clMoveList other;
  clEditorBoard::AppendRemove(other, a + 1, {1, 1, 0});
  EXPECT_FALSE(board.Apply(other.At(0)));  // not in play
  clEditorBoard::AppendAdd(other, clEditorBoard::kRecords, {1, 1, 0});
  EXPECT_FALSE(board.Apply(other.At(1)));  // no such record
  other.AppendPair(1, 2);
  EXPECT_FALSE(board.Apply(other.At(2)));
  EXPECT_EQ(board.Count(), 1);
  EXPECT_DOUBLE_EQ(board.Record(a).x, 1.0);
}

TEST(EditorMoves, AFullBoardHasNoRecordLeft) {
  clEditorBoard board;
  clMoveList history;
  for (int i = 0; i < clEditorBoard::kRecords; ++i) Put(board, history, (i % 21), (i / 21) % 12, i / 252);
  EXPECT_EQ(board.Count(), clEditorBoard::kRecords);
  EXPECT_EQ(board.FirstUnused(), -1);
}

TEST(EditorLoad, UndoAfterLoadingRemovesThePlacesNewestFirst) {
  std::vector<clPlacePosition> positions;
  for (int i = 0; i < 144; ++i) positions.push_back({static_cast<double>(i % 18), static_cast<double>(i / 18), 0.0});
  clEditorBoard board;
  clMoveList history;
  Put(board, history, 19, 10, 0);  // what was there before goes
  ASSERT_TRUE(board.Load(positions, history));
  EXPECT_EQ(board.Count(), 144);
  EXPECT_EQ(history.Position(), 144u);
  for (int expected = 143; expected >= 141; --expected) {
    const clMove* m = history.StepBack();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(board.TakeBack(*m));
    EXPECT_FALSE(board.Record(expected).inPlay);
    EXPECT_TRUE(board.Record(expected - 1).inPlay);
    EXPECT_EQ(board.Count(), expected);
  }
  // More places than records: nothing is loaded.
  positions.resize(clEditorBoard::kRecords + 1);
  EXPECT_FALSE(board.Load(positions, history));
  EXPECT_EQ(board.Count(), 0);
  EXPECT_EQ(history.End(), 0u);
}

TEST(EditorLists, NeighboursAtOneLevelAreInEachOthersListsAndTheLeftOneIsDrawnFirst) {
  clEditorBoard board;
  clMoveList history;
  // Placed right one first, so the order is the board's doing.
  const int right = Put(board, history, 5, 3, 0);
  const int left = Put(board, history, 4, 3, 0);
  const int above = Put(board, history, 6, 3, 1);  // one width right of `right`, one level up
  const std::vector<clPlaceEntry>& places = board.BuildPlaces();
  ASSERT_EQ(places.size(), 3u);
  const int l = IndexOf(places, left), r = IndexOf(places, right), u = IndexOf(places, above);
  EXPECT_LT(l, r);
  EXPECT_TRUE(InList(places[static_cast<std::size_t>(l)].cover, r));
  EXPECT_TRUE(InList(places[static_cast<std::size_t>(r)].cover, l));
  EXPECT_FALSE(InList(places[static_cast<std::size_t>(r)].cover, u));
  EXPECT_FALSE(InList(places[static_cast<std::size_t>(u)].cover, r));
  // The supportList is the reverse relation.
  EXPECT_TRUE(InList(places[static_cast<std::size_t>(r)].support, l));
}

TEST(EditorLists, APlaceBetweenTwoOthersOrUnderOneShowsItsBack) {
  clEditorBoard board;
  clMoveList history;
  const int left = Put(board, history, 2, 2, 0);
  const int middle = Put(board, history, 3, 2, 0);
  const int right = Put(board, history, 4, 2, 0);
  auto blocked = [&board](int record) {
    const std::vector<clPlaceEntry>& places = board.BuildPlaces();
    return board.Blocked(IndexOf(places, record));
  };
  EXPECT_TRUE(blocked(middle));
  EXPECT_FALSE(blocked(left));
  EXPECT_FALSE(blocked(right));
  clEditorBoard::AppendRemove(history, right, {4, 2, 0});
  ASSERT_TRUE(board.Apply(history.At(history.Position() - 1)));
  EXPECT_FALSE(blocked(middle));
  // A tile on top blocks the one under it, half over or whole.
  const int top = Put(board, history, 2.5, 2, 1);
  EXPECT_TRUE(blocked(left));
  EXPECT_TRUE(blocked(middle));
  EXPECT_FALSE(blocked(top));
}

TEST(EditorLists, TheSavedLayoutReadsBackWithTheSamePlacesInDrawingOrder) {
  clEditorBoard board;
  clMoveList history;
  Put(board, history, 6, 4, 0);
  Put(board, history, 5, 4, 0);
  Put(board, history, 5.5, 4, 1);
  Put(board, history, 5, 5, 0);
  const std::string longName(80, 'n');
  const clLayoutData data = board.ToLayout(longName);
  EXPECT_EQ(data.name.size(), 63u);
  EXPECT_EQ(data.flags & layoutfile::kWriteProtected, 0);
  const std::vector<uint8_t> bytes = layoutfile::Serialize(data);
  clLayoutData back;
  ASSERT_TRUE(layoutfile::Parse(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.flags & layoutfile::kWriteProtected, 0);
  const std::vector<clPlaceEntry>& places = board.Places();
  ASSERT_EQ(back.records.size(), places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    SCOPED_TRACE(i);
    const clTile& t = board.Record(places[i].record);
    EXPECT_DOUBLE_EQ(back.records[i].x, t.x);
    EXPECT_DOUBLE_EQ(back.records[i].y, t.y);
    EXPECT_DOUBLE_EQ(back.records[i].z, t.z);
    EXPECT_TRUE(std::equal(std::begin(places[i].cover), std::end(places[i].cover), back.records[i].cover));
  }
  // Loading it again gives the same board.
  clEditorBoard again;
  clMoveList againHistory;
  ASSERT_TRUE(again.Load(PositionsOf(back), againHistory));
  EXPECT_EQ(again.ToLayout(back.name).records.size(), back.records.size());
}

}  // namespace
