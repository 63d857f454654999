// The saved game file: what is written reads back, and damaged or hostile
// files are refused without reading past their end.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kestlib/file.h"
#include "matching/savedgame.h"
#include "test_support.h"

namespace {

// The three records and the position of 2 differ on purpose, so a test can tell the count N from
// the position P. Serialized without a snapshot this is 84 + 3 * 8 = 108 bytes, and the fixed
// offsets used further down depend on that.
clSavedGame Sample() {
  clSavedGame g;
  g.name = "Standard";
  g.gameNumber = 123456;
  g.guaranteed = 1;
  g.elapsed = 4321;
  g.history.records = {clSavedRecord::Pair(3, 7), clSavedRecord::Shuffle(), clSavedRecord::Pair(10, 20)};
  g.history.position = 2;
  return g;
}

TEST(SavedGame, RoundTripsWithAndWithoutASnapshot) {
  for (bool snapshot : {false, true}) {
    clSavedGame g = Sample();
    if (snapshot) {
      g.hasSnapshot = true;
      g.snapshot.records = {clSavedRecord::Pair(3, 7)};
      g.snapshot.position = 1;
    }
    // With no snapshot the file is 84 + 24 = 108 bytes. A snapshot of one record adds 16 bytes
    // (type, length, count and position, four bytes each) and 8 for the record, giving 132.
    const std::vector<uint8_t> bytes = savedgame::Serialize(g);
    EXPECT_EQ(bytes.size(), 84u + 3 * 8 + (snapshot ? 16u + 8u : 0u));
    // A fresh target for each pass, so nothing read in the first pass can satisfy the checks of
    // the second.
    clSavedGame back;
    ASSERT_TRUE(savedgame::Parse(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.name, g.name);
    EXPECT_EQ(back.gameNumber, g.gameNumber);
    EXPECT_EQ(back.guaranteed, 1);
    EXPECT_EQ(back.elapsed, 4321);
    EXPECT_EQ(back.history, g.history);
    EXPECT_EQ(back.hasSnapshot, snapshot);
    EXPECT_EQ(back.snapshot, g.snapshot);
  }
}

TEST(SavedGame, LayoutOfTheHeaderAndRecords) {
  const std::vector<uint8_t> bytes = savedgame::Serialize(Sample());
  // This string constructor stops at the first zero byte, so the check also proves that the name
  // is terminated right after its last letter.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Standard");
  EXPECT_EQ(bytes[63], 0);
  // Puts four bytes together lowest first, whatever the byte order of the machine. The top byte is
  // widened to unsigned before the shift, since as a plain int a byte of 0x80 or more would be
  // shifted into the sign bit. Four bytes of 0xFF come out as -1.
  auto at = [&](std::size_t o) {
    return static_cast<int32_t>(bytes[o] | bytes[o + 1] << 8 | bytes[o + 2] << 16 | static_cast<uint32_t>(bytes[o + 3]) << 24);
  };
  EXPECT_EQ(at(64), 123456);
  EXPECT_EQ(bytes[68], 1);
  // The OR is zero only when all three bytes are, so the gap between the one-byte flag at 68 and
  // the number at 72 holds no stray data.
  EXPECT_EQ(bytes[69] | bytes[70] | bytes[71], 0);
  EXPECT_EQ(at(72), 4321);
  EXPECT_EQ(at(76), 3);
  EXPECT_EQ(at(80), 2);
  EXPECT_EQ(at(84), 3);
  EXPECT_EQ(at(88), 7);
  // The second record starts 8 bytes after the first, at 92. A shuffle is marked by -1 in both
  // halves.
  EXPECT_EQ(at(92), -1);
  EXPECT_EQ(at(96), -1);
}

TEST(SavedGame, NoSnapshotChunkForAnEmptyHistory) {
  clSavedGame g = Sample();
  g.history = {};
  // The flag alone must not produce a chunk: with no history records the file is just the 84-byte
  // header.
  g.hasSnapshot = true;
  EXPECT_EQ(savedgame::Serialize(g).size(), 84u);
}

TEST(SavedGame, UnknownChunksAreSkippedAndANegativeLengthEndsThem) {
  std::vector<uint8_t> bytes = savedgame::Serialize(Sample());
  testing_support::PutInt32(bytes, 7);  // an unknown chunk of 4 bytes
  testing_support::PutInt32(bytes, 4);
  testing_support::PutInt32(bytes, 0);
  // The length of 8 spans the count (1) and the position (0) only. The record 5, 6 follows it and
  // is found through the count.
  testing_support::PutInt32(bytes, 1);  // a snapshot chunk
  testing_support::PutInt32(bytes, 8);
  testing_support::PutInt32(bytes, 1);
  testing_support::PutInt32(bytes, 0);
  testing_support::PutInt32(bytes, 5);
  testing_support::PutInt32(bytes, 6);
  testing_support::PutInt32(bytes, 9);  // ended by a negative length
  testing_support::PutInt32(bytes, -1);
  testing_support::PutInt32(bytes, 12345);
  clSavedGame g;
  ASSERT_TRUE(savedgame::Parse(bytes.data(), bytes.size(), g));
  ASSERT_TRUE(g.hasSnapshot);
  EXPECT_EQ(g.snapshot.records, std::vector<clSavedRecord>{clSavedRecord::Pair(5, 6)});
  EXPECT_EQ(g.snapshot.position, 0);
}

TEST(SavedGame, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = savedgame::Serialize(Sample());
  // Each case starts from a copy of the good file with one number replaced, lowest byte first, so
  // a refusal can be due to that number alone.
  auto patched = [&](std::size_t offset, int32_t value) {
    std::vector<uint8_t> b = good;
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) b[offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
    return b;
  };
  // One byte less than the 84-byte header. The next case loses only the last byte of the last
  // record, 107 bytes instead of 108.
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 83);
  std::vector<uint8_t> cutRecords(good.begin(), good.end() - 1);
  std::vector<uint8_t> badSnapshot = good;
  for (int32_t v : {1, 8, 5, 0}) testing_support::PutInt32(badSnapshot, v);  // M = 5 records missing
  // The sample has N = 3, so P = 4 is the first value out of range. The huge N times 8 does not
  // fit in 32 bits, so it also covers a size check that could wrap. The half shuffle mark leaves a
  // record of -1, 7, which is neither a pair nor a shuffle.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short header", shortHeader},
      {"records cut short", cutRecords},
      {"N negative", patched(76, -1)},
      {"N huge", patched(76, 0x7FFFFFFF)},
      {"P above N", patched(80, 4)},
      {"P negative", patched(80, -2)},
      {"game number 0", patched(64, 0)},
      {"game number negative", patched(64, -5)},
      {"half a shuffle mark", patched(84, -1)},
      {"snapshot longer than the file", badSnapshot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clSavedGame g;
    EXPECT_FALSE(savedgame::Parse(c.bytes.data(), c.bytes.size(), g));
  }
  clSavedGame g;
  EXPECT_FALSE(savedgame::Parse(nullptr, 0, g));
}

TEST(SavedGame, ANameOfSixtyFourBytesIsCut) {
  std::vector<uint8_t> bytes = savedgame::Serialize(Sample());
  // Overwrites the whole name field, its terminator at byte 63 included. The name must then end at
  // 63 letters and not run on into the game number at 64.
  std::memset(bytes.data(), 'x', 64);
  clSavedGame g;
  ASSERT_TRUE(savedgame::Parse(bytes.data(), bytes.size(), g));
  EXPECT_EQ(g.name.size(), 63u);
}

// A save that fails anywhere (disk full, an I/O error, the rename) keeps
// the previous save whole and reports the failure.
TEST(SavedGame, AFailedWriteKeepsThePreviousSave) {
  const std::filesystem::path dir = testing_support::ScratchFolder("savedgame_fault");
  const std::string path = (dir / "Standard.tsln").string();
  const clSavedGame first = Sample();
  ASSERT_TRUE(savedgame::Write(path, "", first));
  clSavedGame second = Sample();
  // Both the number and the history length differ from the first save, so a mix of the two saves
  // would show up in the checks.
  second.gameNumber = 99;
  second.history.records.push_back(clSavedRecord::Pair(1, 2));
  for (const kest::clWriteStep failing : {kest::clWriteStep::kCreate, kest::clWriteStep::kWrite,
                                          kest::clWriteStep::kSync, kest::clWriteStep::kRename}) {
    // The hook returns an error for the one step under test and 0 for the others. It lasts until
    // the end of the pass, so the next pass starts with its own fault and the write after the loop
    // has none.
    kest::clWriteFaultScope fault(
        [failing](kest::clWriteStep step, const std::string&) { return step == failing ? EIO : 0; });
    EXPECT_FALSE(savedgame::Write(path, "", second)) << static_cast<int>(failing);
    clSavedGame back;
    ASSERT_TRUE(savedgame::Read(path, "", back));
    EXPECT_EQ(back.gameNumber, first.gameNumber);
    EXPECT_EQ(back.history, first.history);
  }
  ASSERT_TRUE(savedgame::Write(path, "", second));
  clSavedGame back;
  ASSERT_TRUE(savedgame::Read(path, "", back));
  EXPECT_EQ(back.gameNumber, 99);
  // Nothing is left beside the save.
  int files = 0;
  // Each regular file adds 1. A temporary file left by any of the four failed writes would raise
  // the count above the save itself.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(SavedGame, OnlyRegularFilesOfASavedGamesSizeAreRead) {
  const std::filesystem::path dir = testing_support::ScratchFolder("savedgame_special");
  for (const std::string& path : testing_support::SpecialFiles(dir)) {
    // The lambda is true when the path is refused. The time limit matters because opening or
    // reading something other than a regular file can block forever.
    EXPECT_TRUE(testing_support::FinishesWithin([&] {
      clSavedGame g;
      return !savedgame::Read(path, "", g);
    })) << path;
  }
  std::vector<uint8_t> huge = savedgame::Serialize(Sample());
  // The added bytes are zeros, so the header and records stay valid and only the size can cause
  // the refusal. The same contents one byte shorter, exactly at the limit, must be accepted.
  huge.resize(savedgame::kMaxFileSize + 1);  // a valid start, then far too long
  testing_support::WriteBytes(dir / "huge.tsln", huge);
  clSavedGame g;
  EXPECT_FALSE(savedgame::Read((dir / "huge.tsln").string(), "", g));
  huge.resize(savedgame::kMaxFileSize);
  testing_support::WriteBytes(dir / "large.tsln", huge);
  EXPECT_TRUE(savedgame::Read((dir / "large.tsln").string(), "", g));
}

}  // namespace
