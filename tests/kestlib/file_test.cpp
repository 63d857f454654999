#include <gtest/gtest.h>

#include <filesystem>

#include "kestlib/file.h"
#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

std::string Base() { return kest::DataRoot() + kest::ProductName() + "/"; }

TEST(DataFilePathTest, FollowsTheRule) {
  const std::string base = Base();
  EXPECT_EQ(kest::DataFilePath("Standard.log", "Anna"), base + "Anna/Standard.log");
  // A name with a folder ignores the player entirely.
  EXPECT_EQ(kest::DataFilePath("/tmp/game.tsln", "Anna"), "/tmp/game.tsln");
  // An empty player puts files directly into the product folder.
  EXPECT_EQ(kest::DataFilePath("x.log", ""), base + "x.log");
  // A 259-character player name falls back to the bare file name.
  EXPECT_EQ(kest::DataFilePath("x.log", std::string(259, 'p')), "x.log");
}

TEST(DataFilePathTest, LongBaseFallsBackToRelativePlayerFolder) {
  const std::size_t room = 260 - Base().size();
  const std::string player(room, 'q');  // fits alone but not below the base
  ASSERT_LT(player.size() + 1 + 5, 260u);
  EXPECT_EQ(kest::DataFilePath("a.log", player), player + "/a.log");
}

TEST(SafeFolderNameTest, HostileNamesStayInsideTheProductFolder) {
  struct Case { const char* player; const char* folder; };
  const Case cases[] = {
      {"Anna", "Anna"},
      {"..", "%2E%2E"},
      {"../../etc", "%2E.%2F..%2Fetc"},
      {"a/b\\c", "a%2Fb%5Cc"},
      {"100%", "100%25"},
      {".hidden", "%2Ehidden"},
      {"tab\there", "tab%09here"},
      {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
  };
  for (const Case& c : cases) {
    const std::string folder = kest::SafeFolderName(c.player);
    EXPECT_EQ(folder, c.folder) << c.player;
    EXPECT_EQ(folder.find('/'), std::string::npos);
    EXPECT_NE(folder, "..");
    EXPECT_EQ(kest::NameFromFolder(folder), c.player);
  }
  const std::string path = kest::DataFilePath("x.log", "../../escape");
  EXPECT_EQ(path.rfind(Base(), 0), 0u) << path;
  EXPECT_EQ(path.find("/../"), std::string::npos) << path;
}

TEST(DataFileTest, CreateMakesFoldersAndRoundTrips) {
  const std::string player = "Round/Trip";
  {
    clDataFile out;
    ASSERT_TRUE(out.Create("saved.bin", player));
    ASSERT_TRUE(out.Write("hello", 5));
  }
  clDataFile in;
  ASSERT_TRUE(in.Open("saved.bin", player));
  char buffer[6] = {};
  EXPECT_TRUE(in.Read(buffer, 5));
  EXPECT_STREQ(buffer, "hello");
  EXPECT_FALSE(in.Read(buffer, 1));  // only exact reads succeed
  in.Close();
  clDataFile::Delete("saved.bin", player);
  EXPECT_FALSE(in.Open("saved.bin", player));
}

TEST(DataFileTest, EnterPlayerFolderChangesCurrentFolder) {
  const std::string before = kest::CurrentFolder();
  ASSERT_TRUE(clDataFile::EnterPlayerFolder("Walker"));
  EXPECT_EQ(kest::CurrentFolder() + "/", Base() + "Walker/");
  kest::SetFolder(before);
}

TEST(FileTest, ReadAllAddsZeroByteAndHandlesEmptyFile) {
  const fs::path dir = ScratchFolder("file_readall");
  WriteBytes(dir / "empty", {});
  WriteBytes(dir / "text", {'a', 'b', 'c'});
  clFile f;
  ASSERT_TRUE(f.Open((dir / "empty").string()));
  auto empty = f.ReadAll();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 1);
  EXPECT_EQ(empty->Data()[0], 0);
  ASSERT_TRUE(f.Open((dir / "text").string()));
  EXPECT_EQ(f.Size(), 3);
  auto text = f.ReadAll();
  ASSERT_TRUE(text);
  EXPECT_STREQ(reinterpret_cast<const char*>(text->Data()), "abc");
  EXPECT_FALSE(f.Open((dir / "missing").string()));
  EXPECT_FALSE(f.Open(dir.string()));  // a folder is not a file
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.ReadAll(), nullptr);
}

TEST(FileTest, SkipMovesRelative) {
  const fs::path dir = ScratchFolder("file_skip");
  WriteBytes(dir / "f", {1, 2, 3, 4, 5});
  clFile f;
  ASSERT_TRUE(f.Open((dir / "f").string()));
  EXPECT_EQ(f.Skip(3), 3);
  uint8_t b = 0;
  EXPECT_TRUE(f.Read(&b, 1));
  EXPECT_EQ(b, 4);
  EXPECT_EQ(f.Skip(-2), 2);
}

TEST(FileFinderTest, FindsMatchesInNameOrderCaseInsensitive) {
  const fs::path dir = ScratchFolder("finder");
  WriteBytes(dir / "b.layout", {});
  WriteBytes(dir / "A.LAYOUT", {});
  WriteBytes(dir / "c.tiles", {});
  clFileFinder finder;
  ASSERT_TRUE(finder.First((dir / "*.layout").string()));
  std::string path;
  ASSERT_TRUE(finder.Path(path));
  EXPECT_EQ(path, (dir / "A.LAYOUT").string());
  ASSERT_TRUE(finder.Next());
  EXPECT_EQ(finder.Name(), "b.layout");
  EXPECT_FALSE(finder.Next());
  EXPECT_EQ(clFileFinder::CountFiles((dir / "*.layout").string()), 2);
  EXPECT_EQ(clFileFinder::CountFiles((dir / "*.none").string()), 0);
  finder.Close();
  EXPECT_FALSE(finder.Path(path));
}

TEST(FileFinderTest, PatternWithoutFolderGivesBareName) {
  const fs::path dir = ScratchFolder("finder_bare");
  WriteBytes(dir / "one.tsln", {});
  const std::string before = kest::CurrentFolder();
  ASSERT_TRUE(kest::SetFolder(dir.string()));
  clFileFinder finder;
  ASSERT_TRUE(finder.First("*.tsln"));
  std::string path;
  ASSERT_TRUE(finder.Path(path));
  EXPECT_EQ(path, "one.tsln");
  kest::SetFolder(before);
}

TEST(FolderTest, EnterOrCreateRestoresNothingButCreates) {
  const fs::path dir = ScratchFolder("folders");
  const std::string before = kest::CurrentFolder();
  ASSERT_TRUE(kest::EnterOrCreate((dir / "new").string()));
  EXPECT_EQ(kest::CurrentFolder(), (dir / "new").string());
  kest::SetFolder(before);
  EXPECT_FALSE(kest::EnterOrCreate((dir / "missing" / "deeper").string()));
  EXPECT_EQ(kest::CurrentFolder(), before);
  EXPECT_FALSE(kest::ProgramPath().empty());
}

TEST(MemoryTest, AllocateRaisesOnRefusalAndTryDoesNot) {
  clMemory m;
  m.Allocate(16);
  EXPECT_EQ(m.Size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Data()[i], 0);
  EXPECT_EQ(m.TryAllocate(-1), nullptr);
  EXPECT_EQ(m.Data(), nullptr);
  m.Free();
  m.Free();  // safe when empty
}

}  // namespace
