// Every layout we ship: well formed, write-protected, and dealt guaranteed
// winnable for a thousand game numbers, each deal cleared again by taking
// its pairs off in the reverse order of placement.
#include <gtest/gtest.h>

#include <filesystem>

#include "layout_builder.h"
#include "matching/deal.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "reference_deal.h"

using namespace testing_support;

namespace {

constexpr int32_t kGames = 1000;

// Runs while the tests are being registered, before any of them starts, so it cannot assert. A
// missing folder leaves just the first path, where iterating over it would throw.
std::vector<std::string> ShippedLayouts() {
  std::vector<std::string> files = {InstalledLayout("tsln.layout")};
  const std::filesystem::path folder = InstalledLayout("layouts");
  std::vector<std::string> others;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (e.path().extension() == ".layout") others.push_back(e.path().string());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the order of the tests the same from run
  // to run.
  std::sort(others.begin(), others.end());
  files.insert(files.end(), others.begin(), others.end());
  return files;
}

TEST(ShippedLayouts, TheIndexListsStandardAndAtLeastThirtyMore) {
  clLayoutIndex& index = LayoutIndex();
  // The index is shared and LoadByIndex below is given only a number, so the index has to be
  // loaded first.
  ASSERT_TRUE(index.LoadIndex(InstalledLayout("")));
  EXPECT_EQ(index.NameOf(0), "Standard");
  EXPECT_GE(index.Count(), 31);
  int small = 0, large = 0, huge = 0;
  for (int i = 0; i < index.Count(); ++i) {
    EXPECT_FALSE(index.NameOf(i).empty());
    // A lookup by name gives one position, so if two entries shared a name, at least one of them
    // would fail here.
    EXPECT_EQ(index.IndexOf(index.NameOf(i)), i) << "two layouts named " << index.NameOf(i);
    clLayout board;
    ASSERT_TRUE(board.LoadByIndex(i)) << index.PathOf(i);
    // Each comparison adds 0 or 1. A board of 576 counts as both large and huge, one of exactly
    // 144 as neither small nor large.
    small += board.Count() < 144;
    large += board.Count() > 144;
    huge += board.Count() == 576;
  }
  EXPECT_GE(small, 3);
  EXPECT_GE(large, 4);
  EXPECT_GE(huge, 1);
}

TEST(ShippedLayouts, StandardIsTheClassicPyramid) {
  clLayout board;
  ASSERT_TRUE(board.LoadFile(InstalledLayout("tsln.layout")));
  EXPECT_EQ(board.Name(), "Standard");
  EXPECT_EQ(board.Count(), 144);
  EXPECT_EQ(board.Columns(), 15);
  EXPECT_EQ(board.Rows(), 8);
  EXPECT_EQ(board.Levels(), 5);
  int perLevel[5] = {};
  // Counts the places by level, using z as the index. The expected numbers add up to the whole
  // board: 87 + 36 + 16 + 4 + 1 = 144.
  for (int i = 0; i < board.Count(); ++i) ++perLevel[static_cast<int>(board.Place(i).z)];
  EXPECT_EQ(perLevel[0], 87);
  EXPECT_EQ(perLevel[1], 36);
  EXPECT_EQ(perLevel[2], 16);
  EXPECT_EQ(perLevel[3], 4);
  EXPECT_EQ(perLevel[4], 1);
}

class ShippedLayout : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLayout, DealsWinnableForAThousandGames) {
  auto board = std::make_unique<clLayout>();
  ASSERT_TRUE(board->LoadFile(GetParam()));
  EXPECT_TRUE(board->Flags() & layoutfile::kWriteProtected);
  ASSERT_EQ(board->Count() % 2, 0);
  clRandom random;
  // The deal works on this board and draws from this generator, so seeding or clearing them in the
  // loop affects the next deal.
  clDeal deal(*board, random);
  for (int32_t number = 1; number <= kGames; ++number) {
    // Seeding before each deal ties the result to the game number, so a number that fails can be
    // tried again by itself.
    random.Seed(number);
    ASSERT_TRUE(deal.DealGuaranteed(true)) << board->Name() << " game " << number;
    const auto& order = deal.PlacementOrder();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(board->Count()));
    // Neighbours in the placement order form a pair. With 144 places k = 144 takes entries 142 and
    // 143, and k = 2 takes 0 and 1. Stopping at 2 keeps the unsigned k from wrapping below zero.
    for (std::size_t k = order.size(); k >= 2; k -= 2) {
      const int a = order[k - 2], b = order[k - 1];
      // Both tiles must be free while the other still lies on the board, so this is checked before
      // either is taken out of play.
      ASSERT_TRUE(board->IsFree(a) && board->IsFree(b)) << board->Name() << " game " << number;
      ASSERT_TRUE(tileface::Matches(board->Place(a).face, board->Place(b).face));
      board->Place(a).inPlay = board->Place(b).inPlay = false;
    }
    ASSERT_TRUE(board->IsEmpty());
  }
}

TEST_P(ShippedLayout, DealsAsThePlainRulesSay) {
  auto board = std::make_unique<clLayout>();
  auto plain = std::make_unique<clLayout>();
  ASSERT_TRUE(board->LoadFile(GetParam()));
  ASSERT_TRUE(plain->LoadFile(GetParam()));
  for (int32_t number : {1, 2, 3}) {
    // Two generators with the same seed, and a board for each side, so neither deal uses up the
    // other's random numbers or changes its tiles.
    clRandom r1, r2;
    r1.Seed(number);
    r2.Seed(number);
    clDeal deal(*board, r1);
    ReferenceDeal reference(*plain, r2);
    ASSERT_EQ(deal.DealGuaranteed(true), reference.DealGuaranteed());
    ASSERT_EQ(std::vector<int>(deal.PlacementOrder().begin(), deal.PlacementOrder().end()), reference.order);
  }
}

TEST_P(ShippedLayout, RandomDealsFindAMove) {
  auto board = std::make_unique<clLayout>();
  ASSERT_TRUE(board->LoadFile(GetParam()));
  clRandom random;
  clDeal deal(*board, random);
  for (int32_t number = 1; number <= 50; ++number) {
    random.Seed(number);
    deal.DealRandom();
    // A random deal may leave no free pair to take, so the shuffle has to run before the board
    // itself is asked.
    ASSERT_TRUE(deal.ShuffleUntilPair());
    ASSERT_TRUE(board->HasPair());
  }
}

// Test names may hold only letters, digits and underscores, so a stem such as "two-towers" becomes
// "two_towers". Stems that differ only in such characters would clash, and the names must be
// unique.
std::string LayoutName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().string();
  for (char& c : name) {
    // Passing a negative char to isalnum is undefined, hence the cast for bytes above 127.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLayout, ::testing::ValuesIn(ShippedLayouts()), LayoutName);

}  // namespace
