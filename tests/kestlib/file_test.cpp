/*
 * Checks the kestlib file layer against real files: how player names become paths, how files are
 * read and found, and how a file is replaced without losing its old content. Tests that need
 * sample files work in a scratch folder, while the data file tests go through the product's own
 * data folder. Several tests change the process-wide current folder and put it back, because later
 * tests in the same process share it. The writer tests check both the bytes under the target name
 * and whether leftovers lie beside it. One of them forks a child, so its mounts stay out of the
 * test process.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "kestlib/file.h"
#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

// The trailing slash matters: tests append to this text and also use it as a prefix, and without
// the slash a sibling folder whose name merely starts with the product name would match too.
std::string Base() { return kest::DataRoot() + kest::ProductName() + "/"; }

TEST(DataFilePathTest, FollowsTheRule) {
  const std::string base = Base();
  EXPECT_EQ(kest::DataFilePath("Standard.log", "Anna"), base + "Anna/Standard.log");
  // A name with a folder ignores the player entirely.
  EXPECT_EQ(kest::DataFilePath("/tmp/game.tsln", "Anna"), "/tmp/game.tsln");
  // An empty player puts files directly into the product folder.
  EXPECT_EQ(kest::DataFilePath("x.log", ""), base + "x.log");
}

// A path that cannot be made below the data folder is refused (empty), so
// no player file ever lands in the current folder, which at run time is the
// program's own folder.
TEST(DataFilePathTest, NeverLeavesTheDataFolder) {
  const std::string base = Base();
  struct Case {
    std::string name, player;
    std::size_t capacity;
    bool refused;
  };
  // The capacity counts one character beyond the path, as for a terminating zero. "Anna/a.log" has
  // 10 characters, so base.size() + 10 is refused and base.size() + 11 is the smallest capacity
  // that works.
  const Case cases[] = {
      {"x.log", std::string(259, 'p'), kest::kDataPathCapacity, true},  // no folder name is that long
      {std::string(300, 'n') + ".log", "Anna", kest::kDataPathCapacity, true},
      {"a.log", "Anna", base.size() + 10, true},  // "Anna/a.log" fills the capacity
      {"a.log", "Anna", base.size() + 11, false},
      {"a.log", std::string(200, 'q'), kest::kDataPathCapacity, false},
      {"layouts", "Anna", kest::kDataPathCapacity, false},
  };
  for (const Case& c : cases) {
    const std::string path = kest::DataFilePath(c.name, c.player, c.capacity);
    if (c.refused) {
      EXPECT_EQ(path, "") << c.player.size() << " " << c.name.size() << " " << c.capacity;
    } else {
      // With start position 0, rfind can match only at the very beginning, which makes this a
      // prefix test.
      EXPECT_EQ(path.rfind(base, 0), 0u) << path;
      EXPECT_LT(path.size(), c.capacity);
    }
  }
  // Refused paths open, create and make nothing.
  const std::string before = kest::CurrentFolder();
  clDataFile file;
  EXPECT_FALSE(file.Create("x.log", std::string(259, 'p')));
  EXPECT_FALSE(kest::FileExists(before + "/x.log"));
  EXPECT_FALSE(kest::MakeDataFolders(std::string(259, 'p')));
}

TEST(SafeFolderNameTest, HostileNamesStayInsideTheProductFolder) {
  struct Case { const char* player; const char* folder; };
  // A leading dot, slashes, backslashes, control characters and the percent sign become % and two
  // hex digits. In "../../etc" the first dot and both slashes are escaped while the later dots
  // stay, since without slashes they are harmless text; the name ".." has both dots escaped. UTF-8
  // bytes pass through unchanged.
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
    // Decoding must give back the exact player name. This works because % is itself escaped:
    // "100%" is stored as "100%25", so a % in a folder name always starts an escape.
    EXPECT_EQ(kest::NameFromFolder(folder), c.player);
  }
  const std::string path = kest::DataFilePath("x.log", "../../escape");
  EXPECT_EQ(path.rfind(Base(), 0), 0u) << path;
  EXPECT_EQ(path.find("/../"), std::string::npos) << path;
}

TEST(DataFileTest, CreateMakesFoldersAndRoundTrips) {
  const std::string player = "Round/Trip";
  {
    // The block ends the writer's life before the file is opened for reading. There is no explicit
    // Close, so the destructor has to finish the file.
    clDataFile out;
    ASSERT_TRUE(out.Create("saved.bin", player));
    ASSERT_TRUE(out.Write("hello", 5));
  }
  clDataFile in;
  ASSERT_TRUE(in.Open("saved.bin", player));
  // Six zeroed bytes for five read ones, so the text stays terminated for the string comparison.
  char buffer[6] = {};
  EXPECT_TRUE(in.Read(buffer, 5));
  EXPECT_STREQ(buffer, "hello");
  EXPECT_FALSE(in.Read(buffer, 1));  // only exact reads succeed
  in.Close();
  clDataFile::Delete("saved.bin", player);
  EXPECT_FALSE(in.Open("saved.bin", player));
}

TEST(DataFileTest, EnterPlayerFolderChangesCurrentFolder) {
  // The current folder belongs to the whole process, so it is remembered here and restored at the
  // end.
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
  // ReadAll appends one zero byte that counts in the buffer's size but not in the file's: an empty
  // file gives 1, and "abc" can be compared as a C string.
  EXPECT_EQ(empty->Size(), 1);
  EXPECT_EQ(empty->Data()[0], 0);
  ASSERT_TRUE(f.Open((dir / "text").string()));
  EXPECT_EQ(f.Size(), 3);
  auto text = f.ReadAll();
  ASSERT_TRUE(text);
  EXPECT_STREQ(reinterpret_cast<const char*>(text->Data()), "abc");
  EXPECT_FALSE(f.Open((dir / "missing").string()));
  EXPECT_FALSE(f.Open(dir.string()));  // a folder is not a file
  // A failed Open also drops the file opened before it: the size is 0, not the 3 of "text", and
  // nothing can be read.
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.ReadAll(), nullptr);
}

TEST(FileTest, SkipMovesRelative) {
  const fs::path dir = ScratchFolder("file_skip");
  WriteBytes(dir / "f", {1, 2, 3, 4, 5});
  clFile f;
  ASSERT_TRUE(f.Open((dir / "f").string()));
  // Skip returns the new position, not the distance. From 0 it goes to 3, reading the byte 4 moves
  // to position 4, and skipping -2 ends at 2.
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
  // First already stands on the first match, so Path is valid before any Next. Two matches
  // therefore need one successful Next, and the second Next reports the end.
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
  // Only the last folder of a path is created. Here the parent is absent too, so the call fails
  // and must leave the current folder as it was.
  EXPECT_FALSE(kest::EnterOrCreate((dir / "missing" / "deeper").string()));
  EXPECT_EQ(kest::CurrentFolder(), before);
  EXPECT_FALSE(kest::ProgramPath().empty());
}

// ---------------------------------------------------------------- readers

TEST(FileTest, ReadersOpenOnlyRegularFilesWithoutWaiting) {
  const fs::path dir = ScratchFolder("file_special");
  for (const std::string& path : testing_support::SpecialFiles(dir)) {
    // Opening some special files, such as a FIFO without a writer, can block indefinitely. The
    // time limit turns such a hang into a failed test.
    EXPECT_TRUE(testing_support::FinishesWithin([&] {
      clFile f;
      clPackage package;
      clChunk chunk;
      return !f.Open(path) && f.ReadAll() == nullptr && !package.Open(path) && !chunk.Open(path) &&
             kest::OpenRegular(path) < 0 && kest::OpenRegularStream(path) == nullptr && !kest::IsRegularFile(path);
    })) << path;
  }
  WriteBytes(dir / "plain", {'a'});
  // The result is a raw descriptor, negative on refusal, which the caller has to close.
  const int fd = kest::OpenRegular((dir / "plain").string());
  ASSERT_GE(fd, 0);
  char c = 0;
  EXPECT_EQ(read(fd, &c, 1), 1);  // an ordinary, blocking descriptor
  close(fd);
  // A link to a regular file is that file.
  fs::create_symlink(dir / "plain", dir / "link");
  clFile f;
  EXPECT_TRUE(f.Open((dir / "link").string()));
}

TEST(FileTest, ReadAllRefusesFilesLargerThanTheFormatAllows) {
  const fs::path dir = ScratchFolder("file_limit");
  WriteBytes(dir / "f", std::vector<uint8_t>(100, 'x'));
  clFile f;
  ASSERT_TRUE(f.Open((dir / "f").string()));
  // The limit applies to the file's bytes, without the added zero: 100 bytes fail against 99 but
  // pass against 100 and give a buffer of 101. The refusal leaves the file open for the second
  // call.
  EXPECT_EQ(f.ReadAll(99), nullptr);
  auto whole = f.ReadAll(100);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Size(), 101);
}

// ---------------------------------------------------------------- writers

std::string ReadText(const fs::path& path) {
  // A missing file reads as an empty string, the same as an empty one.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files of the folder other than the given ones: leftovers of a write.
std::vector<std::string> Others(const fs::path& dir, const std::set<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (!known.count(name)) others.push_back(name);
  }
  return others;
}

TEST(ReplaceFileTest, NewFileAppearsWholeOnCommit) {
  const fs::path dir = ScratchFolder("replace_commit");
  WriteBytes(dir / "save.tsln", {'o', 'l', 'd'});
  clFile out;
  ASSERT_TRUE(out.Create((dir / "save.tsln").string()));
  ASSERT_TRUE(out.Write("new data", 8));
  // Until the commit, readers see the old file whole.
  EXPECT_EQ(ReadText(dir / "save.tsln"), "old");
  EXPECT_TRUE(out.Commit());
  EXPECT_EQ(ReadText(dir / "save.tsln"), "new data");
  EXPECT_TRUE(Others(dir, {"save.tsln"}).empty());
  // Close commits as well; a new file keeps the usual mode.
  ASSERT_TRUE(out.Create((dir / "fresh.log").string()));
  ASSERT_TRUE(out.Write("x", 1));
  out.Close();
  EXPECT_EQ(ReadText(dir / "fresh.log"), "x");
  EXPECT_NE(fs::status(dir / "fresh.log").permissions() & fs::perms::owner_read, fs::perms::none);
}

// Whatever step fails, the old file stays byte for byte, no temporary file
// is left behind, and the caller learns the system's reason.
TEST(ReplaceFileTest, FailureAtAnyStepKeepsTheOldFile) {
  const fs::path dir = ScratchFolder("replace_fault");
  const std::string path = (dir / "game.tsln").string();
  const kest::clWriteStep steps[] = {kest::clWriteStep::kCreate, kest::clWriteStep::kWrite,
                                     kest::clWriteStep::kSync, kest::clWriteStep::kRename};
  for (const kest::clWriteStep failing : steps) {
    WriteBytes(path, {'k', 'e', 'e', 'p'});
    // The callback is asked at each step of a write: a nonzero errno value makes that step fail, 0
    // lets it proceed. The scope object lives for one loop pass, so the write after the loop runs
    // without a fault.
    kest::clWriteFaultScope fault([failing](kest::clWriteStep step, const std::string&) {
      return step == failing ? ENOSPC : 0;
    });
    int error = 0;
    EXPECT_FALSE(kest::ReplaceFile(path, "replacement", 11, &error)) << static_cast<int>(failing);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ReadText(path), "keep");
    EXPECT_TRUE(Others(dir, {"game.tsln"}).empty()) << static_cast<int>(failing);
  }
  // Without a fault the same write succeeds, and Discard keeps the old file.
  EXPECT_TRUE(kest::ReplaceFile(path, "replacement", 11));
  EXPECT_EQ(ReadText(path), "replacement");
  clFile out;
  ASSERT_TRUE(out.Create(path));
  out.Write("abandoned", 9);
  // Discard has to come before the file is closed, since Close would commit the nine bytes.
  out.Discard();
  EXPECT_EQ(ReadText(path), "replacement");
  EXPECT_TRUE(Others(dir, {"game.tsln"}).empty());
}

TEST(ReplaceFileTest, LinksStayAndSpecialTargetsAreRefused) {
  const fs::path dir = ScratchFolder("replace_targets");
  WriteBytes(dir / "real", {'a'});
  fs::create_symlink(dir / "real", dir / "link");
  // The write must go to the link's target. Renaming a new file onto the link's own name would
  // replace the link and leave "real" with its old content.
  ASSERT_TRUE(kest::ReplaceFile((dir / "link").string(), "b", 1));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(ReadText(dir / "real"), "b");
  fs::create_directory(dir / "folder");
  mkfifo((dir / "fifo").c_str(), 0644);
  int error = 0;
  EXPECT_FALSE(kest::ReplaceFile((dir / "folder").string(), "c", 1, &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_FALSE(kest::ReplaceFile((dir / "fifo").string(), "c", 1));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_FALSE(kest::ReplaceFile((dir / "missing" / "f").string(), "c", 1, &error));
  EXPECT_EQ(error, ENOENT);
}

// A real write into a file system that is full. A small memory file system
// is mounted in a private namespace where the machine allows it.
TEST(ReplaceFileTest, FullFileSystemKeepsTheOldFile) {
  const fs::path dir = ScratchFolder("replace_full");
  // The child reports only through its exit code, because failures recorded by gtest in the child
  // would never reach the parent. 77 means the machine does not allow the setup, and 2 to 6 tell
  // which check failed. Every path in the child ends in _exit, so it neither runs further tests
  // nor flushes buffers copied from the parent.
  const pid_t pid = fork();
  if (pid == 0) {
    // Both ids are read before unshare; in a new user namespace without a mapping, getuid and
    // getgid return the overflow id instead.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // An unprivileged user becomes root of a namespace of its own.
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
    if (uid != 0) {
      // The order matters: the kernel lets an unprivileged process write gid_map only after
      // setgroups is denied. Each temporary stream closes at the end of its statement, so its text
      // is written before the next line. "0 uid 1" maps root inside to this one user outside.
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Making the whole mount tree private first keeps the new mount from propagating out of this
    // namespace. The memory file system then covers the scratch folder for the child alone.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    const std::string path = (dir / "game.tsln").string();
    if (!kest::ReplaceFile(path, "the saved game", 14)) _exit(2);
    // Fill what is left, then try to replace the save with something larger.
    std::vector<char> block(4096, 'f');
    {
      std::ofstream filler(dir / "filler", std::ios::binary);
      // 64 blocks of 4096 bytes are 256 KiB, four times the file system's size, so the loop ends
      // when a write fails.
      for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    // 32 KiB would fit into an empty 64 KiB file system, so the failure comes from the space the
    // filler has taken.
    const std::vector<char> big(32 * 1024, 'n');
    int error = 0;
    if (kest::ReplaceFile(path, big.data(), big.size(), &error)) _exit(3);
    if (error != ENOSPC) _exit(4);
    if (ReadText(path) != "the saved game") _exit(5);
    if (!Others(dir, {"game.tsln", "filler"}).empty()) _exit(6);
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code, so this is checked before the code is used.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private memory file system here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SetAsideTest, RenamesBesideAndNeverOverwrites) {
  const fs::path dir = ScratchFolder("set_aside");
  const std::string path = (dir / "Standard.log").string();
  WriteBytes(path, {'1'});
  EXPECT_EQ(kest::SetAside(path), path + ".unreadable");
  WriteBytes(path, {'2'});
  // The plain ".unreadable" name is taken by the first file, so the second gets a number, starting
  // at 2.
  EXPECT_EQ(kest::SetAside(path), path + ".unreadable-2");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadText(path + ".unreadable"), "1");
  EXPECT_EQ(ReadText(path + ".unreadable-2"), "2");
  EXPECT_EQ(kest::SetAside(path), "");  // nothing there to set aside
}

TEST(MemoryTest, AllocateRaisesOnRefusalAndTryDoesNot) {
  clMemory m;
  m.Allocate(16);
  EXPECT_EQ(m.Size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.Data()[i], 0);
  // A refused request also gives up the earlier 16 bytes: Data is null afterwards, so pointers
  // from before the call must not be used.
  EXPECT_EQ(m.TryAllocate(-1), nullptr);
  EXPECT_EQ(m.Data(), nullptr);
  m.Free();
  m.Free();  // safe when empty
}

}  // namespace
