/*
 * Checks the layout index on a scratch folder with a standard layout, one beside it and a
 * subfolder of others, and checks how clLayout loads boards through it. The first tests use an
 * index of their own. The loading tests fill the shared one behind LayoutIndex(), which LoadByName
 * and LoadByIndex look in, so it must be loaded before the board and is freed at the end.
 */
#include <gtest/gtest.h>

#include "kestlib/notice.h"
#include "matching/layout.h"
#include "matching/layoutindex.h"
#include "matching/placelist.h"
#include "test_support.h"

namespace {

void WriteLayout(const std::filesystem::path& path, const std::string& name, int places, uint16_t flags) {
  std::vector<clPlacePosition> positions;
  // Rows of twelve on one level: place 13 is at x 1, y 1.
  for (int i = 0; i < places; ++i) positions.push_back({static_cast<double>(i % 12), static_cast<double>(i / 12), 0});
  // A failed assertion here leaves only this helper; the test that called it runs on.
  ASSERT_TRUE(layoutfile::Write(path.string(), placelist::MakeLayout(positions, name, flags)));
}

class LayoutIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "layouts");
    WriteLayout(folder_ / "tsln.layout", "Standard", 144, 1);
    WriteLayout(folder_ / "mine.layout", "Mine", 20, 0);
    WriteLayout(folder_ / "layouts" / "big.layout", "Big One", 288, 1);
    WriteLayout(folder_ / "layouts" / "small.layout", "Small", 36, 1);
    // Three bytes are too few for a header, so this file must be missing from the index.
    testing_support::WriteBytes(folder_ / "layouts" / "broken.layout", {1, 2, 3});
  }
  std::filesystem::path folder_ = testing_support::ScratchFolder("layoutindex");
};

TEST_F(LayoutIndexTest, ListsTheStandardFirstThenTheFoldersInNameOrder) {
  clLayoutIndex index;
  ASSERT_TRUE(index.LoadIndex(folder_.string()));
  // Five files were written; the broken one is left out without making the whole load fail.
  ASSERT_EQ(index.Count(), 4);
  EXPECT_EQ(index.NameOf(0), "Standard");
  EXPECT_EQ(index.PathOf(0), "tsln.layout");
  EXPECT_EQ(index.KindOf(0), layoutfile::kKindProtected);
  EXPECT_EQ(index.PathOf(1), "mine.layout");
  EXPECT_EQ(index.KindOf(1), layoutfile::kKindPlayer);
  EXPECT_EQ(index.PathOf(2), "layouts/big.layout");
  EXPECT_EQ(index.KindOf(2), layoutfile::kKindLarge);
  EXPECT_EQ(index.NameOf(3), "Small");
  EXPECT_EQ(index.FullPathOf(3), (folder_ / "layouts" / "small.layout").string());

  // Find ignores case and falls back to 0, the standard layout, for an unknown name. IndexOf is
  // the one that tells a missing name, with -1.
  EXPECT_EQ(index.Find("big one"), 2);
  EXPECT_EQ(index.Find("Nowhere"), 0);
  EXPECT_EQ(index.IndexOf("Nowhere"), -1);
}

TEST_F(LayoutIndexTest, AddingUnderAKnownPathOnlyRenames) {
  clLayoutIndex index;
  ASSERT_TRUE(index.LoadIndex(folder_.string()));
  // The path identifies an entry: only the name is taken over, and the kind passed here is
  // ignored.
  index.Add("Renamed", "mine.layout", layoutfile::kKindLarge);
  EXPECT_EQ(index.Count(), 4);
  EXPECT_EQ(index.NameOf(1), "Renamed");
  EXPECT_EQ(index.KindOf(1), layoutfile::kKindPlayer);
  index.Add("Elsewhere", "/tmp/elsewhere.layout", layoutfile::kKindPlayer);
  EXPECT_EQ(index.Count(), 5);
  // An absolute path is kept as it is, while relative ones are joined to the folder of the index.
  EXPECT_EQ(index.FullPathOf(4), "/tmp/elsewhere.layout");
}

TEST_F(LayoutIndexTest, WithoutTheStandardLayoutThereIsNoIndex) {
  // The other valid layouts are still there, but none of them may take the place of the standard
  // one.
  std::filesystem::remove(folder_ / "tsln.layout");
  clLayoutIndex index;
  EXPECT_FALSE(index.LoadIndex(folder_.string()));
  EXPECT_EQ(index.Count(), 0);
}

// A layout on which no pair can ever be dealt is refused when a game loads
// it, and the player is told which one and why; the board stays empty.
TEST_F(LayoutIndexTest, ALayoutThatCannotBeDealtIsRefusedAndTold) {
  // In a single stack of four only the top place is ever free, so two can never be dealt together.
  // The file must exist before the index is loaded, or the name would not be found.
  ASSERT_TRUE(layoutfile::Write((folder_ / "layouts" / "tower.layout").string(),
                                placelist::MakeLayout({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}, "Tower", 0)));
  ASSERT_TRUE(LayoutIndex().LoadIndex(folder_.string()));
  std::vector<std::string> told;
  // The sink writes into the local list, so the former sink is put back before that list goes
  // away.
  const kest::clNoticeSink before = kest::SetNoticeSink([&told](const std::string& text) { told.push_back(text); });
  clLayout board;
  EXPECT_FALSE(board.LoadByName("Tower"));
  EXPECT_EQ(board.Count(), 0);
  ASSERT_TRUE(board.LoadByName("Small"));
  kest::SetNoticeSink(before);
  // Exactly one notice from two loads: the refused layout gives one, the playable one none.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "The layout \"Tower\" cannot be played: no two of its places can ever be dealt together.");
  // Read as a file it still loads, for the tool and the preview.
  EXPECT_TRUE(board.LoadFile((folder_ / "layouts" / "tower.layout").string()));
  LayoutIndex().Free();
}

TEST_F(LayoutIndexTest, BoardsLoadByNameAndByIndex) {
  ASSERT_TRUE(LayoutIndex().LoadIndex(folder_.string()));
  clLayout board;
  ASSERT_TRUE(board.LoadByName("SMALL"));
  EXPECT_EQ(board.Count(), 36);
  EXPECT_EQ(board.Name(), "Small");
  // Unlike a listed layout that cannot be dealt, an unknown name leaves the loaded board as it
  // was.
  EXPECT_FALSE(board.LoadByName("Nowhere"));
  EXPECT_EQ(board.Count(), 36) << "a name not listed changes nothing";
  ASSERT_TRUE(board.LoadByIndex(2));
  EXPECT_EQ(board.Count(), 288);
  // There are four entries, so 4 is the first number past the end.
  EXPECT_FALSE(board.LoadByIndex(4));
  EXPECT_FALSE(board.LoadByIndex(-1));
  LayoutIndex().Free();
}

}  // namespace
