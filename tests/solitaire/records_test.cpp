// The 36-byte saved move records: the bytes written, reading them back, and
// refusing what a Klondike game never writes.
#include <gtest/gtest.h>

#include <vector>

#include "solitaire/klondikerules.h"

namespace {

// Lays out integers as a record stores them, four bytes each with the low byte first: 53 becomes
// 35 00 00 00 in hex. Callers pass eight values; more would write past the array.
clMoveBytes Bytes(const std::vector<int32_t>& ints) {
  clMoveBytes bytes{};
  for (std::size_t i = 0; i < ints.size(); ++i) {
    // Unsigned, so that the shifts are well defined for negative values too: -1 becomes four bytes
    // of FF.
    const auto u = static_cast<uint32_t>(ints[i]);
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(u >> (8 * b));
  }
  return bytes;
}

TEST(KlondikeRecords, FieldsOfEachKind) {
  clRandom random;
  clKlondikeRules k(random);
  struct Case {
    clLocation from, to;
    std::vector<int32_t> ints;
  };
  // A foundation pile is stored as group and member, pile / 4 and pile % 4: pile 6 becomes 1, 2
  // and pile 11 becomes 2, 3. The kinds are 1 foundation, 2 tableau, 4 stock and 5 waste.
  const Case cases[] = {
      {clLocation::Tableau(3, 5), clLocation::Foundation(6, 9), {2, 3, 5, 0, 1, 1, 2, 9}},
      {clLocation::Waste(10), clLocation::Tableau(0, 0), {5, 10, 0, 0, 2, 0, 0, 0}},
      {clLocation::Stock(53), clLocation::Waste(0), {4, 53, 0, 0, 5, 0, 0, 0}},
      {clLocation::Waste(54), clLocation::Stock(0), {5, 54, 0, 0, 4, 0, 0, 0}},
      {clLocation::Tableau(11, 23), clLocation::Foundation(11, 12), {2, 11, 23, 0, 1, 2, 3, 12}},
      {clLocation::Waste(0), clLocation::Foundation(0, 0), {5, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    clMoveBytes bytes{};
    ASSERT_TRUE(k.EncodeMove(bytes, c.from, c.to));
    EXPECT_EQ(bytes, Bytes(c.ints));
    clLocation from, to;
    ASSERT_TRUE(k.DecodeMove(bytes, from, to));
    EXPECT_TRUE(from == c.from && to == c.to);
  }
  // Takes every pile through the split into group and member on both sides. Since pile and 11 -
  // pile are never equal, mixing up source and target would show.
  for (int pile = 0; pile < 12; ++pile) {
    clMoveBytes bytes{};
    ASSERT_TRUE(k.EncodeMove(bytes, clLocation::Foundation(pile, 4), clLocation::Foundation(11 - pile, 7)));
    clLocation from, to;
    ASSERT_TRUE(k.DecodeMove(bytes, from, to));
    EXPECT_TRUE(from == clLocation::Foundation(pile, 4) && to == clLocation::Foundation(11 - pile, 7));
  }
}

TEST(KlondikeRecords, WholeRecordStartsWithTheMoveId) {
  clRandom random;
  clKlondikeRules k(random);
  clMove move;
  move.isMove = true;
  // Four different bytes, so that a wrong byte order cannot go unnoticed.
  move.moveId = 0x01020304;
  move.from = clLocation::Tableau(1, 2);
  move.to = clLocation::Tableau(4, 7);
  clMoveRecord record{};
  ASSERT_TRUE(k.EncodeRecord(record, move));
  EXPECT_EQ(record[0], 0x04);
  EXPECT_EQ(record[3], 0x01);
  EXPECT_EQ(record[4], 2);
  clMove back;
  ASSERT_TRUE(k.DecodeRecord(record, back));
  EXPECT_TRUE(back.isMove && back.moveId == move.moveId && back.from == move.from && back.to == move.to);
  clMove mark;
  // A default clMove has not been marked as a move, and EncodeRecord must report that instead of
  // writing a record.
  EXPECT_FALSE(k.EncodeRecord(record, mark)) << "a mark is no Klondike record";
}

// Unknown kinds, and fields outside the piles, are refused and leave the
// outputs alone.
TEST(KlondikeRecords, RefusesWhatIsNeverWritten) {
  clRandom random;
  clKlondikeRules k(random);
  // Same layout as above. Besides unknown kinds, the rows step just past the limits: group 3,
  // member 4, level 13, column 12, row 24. The last row would overflow in group * 4 + member, so
  // the range check has to come before the multiplication.
  const std::vector<std::vector<int32_t>> bad = {
      {0, 0, 0, 0, 2, 0, 0, 0},  {3, 1, 0, 0, 2, 0, 0, 0},          {6, 0, 0, 0, 2, 0, 0, 0},
      {7, 0, 0, 0, 2, 0, 0, 0},  {-1, 0, 0, 0, 2, 0, 0, 0},         {2, 0, 0, 0, 0, 0, 0, 0},
      {2, 0, 0, 0, 3, 0, 0, 0},  {1, 3, 0, 0, 2, 0, 0, 0},          {1, 0, 4, 0, 2, 0, 0, 0},
      {1, 0, 0, 13, 2, 0, 0, 0}, {1, -1, 0, 0, 2, 0, 0, 0},         {2, 12, 0, 0, 2, 0, 0, 0},
      {2, 0, 24, 0, 2, 0, 0, 0}, {2, 0, 0, 1, 2, 0, 0, 0},          {5, 145, 0, 0, 2, 0, 0, 0},
      {4, -1, 0, 0, 5, 0, 0, 0}, {1, 2147483647, 3, 0, 2, 0, 0, 0},
  };
  for (const auto& ints : bad) {
    // Two different places that no row decodes to, so that any write to an output is seen, even
    // one made before the refusal.
    clLocation from = clLocation::Stock(99), to = clLocation::Stock(98);
    EXPECT_FALSE(k.DecodeMove(Bytes(ints), from, to)) << ints[0] << " " << ints[1] << " / " << ints[4];
    EXPECT_TRUE(from == clLocation::Stock(99) && to == clLocation::Stock(98));
  }
  clMoveBytes bytes{};
  // The format has no kind for these places, so encoding has to fail rather than write something
  // that cannot be read back.
  EXPECT_FALSE(k.EncodeMove(bytes, clLocation::FreeCell(0), clLocation::Waste(0)));
  EXPECT_FALSE(k.EncodeMove(bytes, clLocation::Waste(0), clLocation::Position(1, 2, 3)));
  EXPECT_FALSE(k.EncodeMove(bytes, clLocation::Empty(), clLocation::Waste(0)));
}

}  // namespace
