/*
 * Builds small package files byte by byte, some with false lengths, and checks what clPackage and
 * clChunk make of them. Package() lays out the bytes and the fixture's Write() stores them under
 * one path in a scratch folder, where a reader then opens them. Find() goes to the start of a
 * chunk's data; ReadNumber() and ReadRest() go on from there while Left() counts down.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kestlib/file.h"
#include "test_support.h"

namespace fs = std::filesystem;
using testing_support::PutInt32;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

struct Chunk {
  int32_t tag;
  std::vector<uint8_t> data;
  int32_t declaredLength = -2;  // -2: the real length
};

// A package is a tag and the length of all that follows, then the chunks, each with its own tag,
// length and data. As -2 asks for the true length, it cannot itself be tried as a false one.
std::vector<uint8_t> Package(const std::vector<Chunk>& chunks, int32_t areaLength = -2) {
  std::vector<uint8_t> body;
  for (const Chunk& c : chunks) {
    PutInt32(body, c.tag);
    PutInt32(body, c.declaredLength == -2 ? static_cast<int32_t>(c.data.size()) : c.declaredLength);
    body.insert(body.end(), c.data.begin(), c.data.end());
  }
  std::vector<uint8_t> out;
  PutInt32(out, kTagPackage);
  PutInt32(out, areaLength == -2 ? static_cast<int32_t>(body.size()) : areaLength);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

constexpr int32_t kTile = MakeTag("TILE");
constexpr int32_t kSymb = MakeTag("SYMB");

class PackageTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& bytes) {
    const fs::path path = dir_ / "p.tiles";
    WriteBytes(path, bytes);
    return path.string();
  }
  fs::path dir_ = ScratchFolder("package");
};

TEST_F(PackageTest, TagIsStoredReversedOnDisk) {
  const auto bytes = Package({});
  // 0x5453504B goes out lowest byte first: 4B 50 53 54, which reads KPST.
  EXPECT_EQ(std::memcmp(bytes.data(), "KPST", 4), 0);
  EXPECT_EQ(kTagPackage, 0x5453504B);
}

TEST_F(PackageTest, FindsChunksByNumberAndCounts) {
  // The version is two 16 bit numbers, low byte first: 2, 0 is 2 and 80, 0 is 80.
  const std::string path = Write(Package({{kTagVersion, {2, 0, 80, 0}},
                                          {kTile, {1, 0, 0, 0, 9}},
                                          {kSymb, {7}},
                                          {kTile, {2, 0, 0, 0}}}));
  clPackage package;
  ASSERT_TRUE(package.Open(path));
  EXPECT_EQ(package.VersionMajor(), 2);
  EXPECT_EQ(package.VersionMinor(), 80);

  clChunk chunk;
  ASSERT_TRUE(chunk.Open(path));
  EXPECT_EQ(chunk.Count(kTile), 2);
  EXPECT_EQ(chunk.Count(kSymb), 1);
  EXPECT_EQ(chunk.Count(MakeTag("NONE")), 0);
  ASSERT_TRUE(chunk.Find(kTile, 1));
  EXPECT_EQ(chunk.Left(), 4);
  int32_t v = 0;
  ASSERT_TRUE(chunk.ReadNumber(v));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(chunk.Left(), 0);
  ASSERT_TRUE(chunk.Find(kTile, 0));
  ASSERT_TRUE(chunk.ReadNumber(v));
  EXPECT_EQ(v, 1);
  // This tile holds 5 bytes and the number took 4, so one is left.
  auto rest = chunk.ReadRest();
  ASSERT_TRUE(rest);
  ASSERT_EQ(rest->Size(), 1);
  EXPECT_EQ(rest->Data()[0], 9);
  EXPECT_FALSE(chunk.Find(kTile, 2));
  EXPECT_FALSE(chunk.Find(kTile, -1));
}

TEST_F(PackageTest, EmptyChunkAreaOpensButFindsNothing) {
  const std::string path = Write(Package({}));
  ASSERT_EQ(fs::file_size(path), 8u);
  clChunk chunk;
  ASSERT_TRUE(chunk.Open(path));
  EXPECT_FALSE(chunk.Find(kTile, 0));
  EXPECT_EQ(chunk.Count(kTile), 0);
  EXPECT_EQ(chunk.Count(kTagVersion), 0);
}

TEST_F(PackageTest, DamagedHeadersFailToOpen) {
  clPackage package;
  EXPECT_FALSE(package.Open(Write({'K', 'P', 'S'})));
  EXPECT_FALSE(package.Open(Write({'X', 'P', 'S', 'T', 0, 0, 0, 0})));
  EXPECT_FALSE(package.Open((dir_ / "missing").string()));
}

TEST_F(PackageTest, HostileLengthsFailCleanly) {
  // A chunk claiming 2 GB, a negative one, and an area longer than the file.
  clChunk chunk;
  ASSERT_TRUE(chunk.Open(Write(Package({{kTile, {1, 2, 3, 4}, 0x7FFFFFF0}}))));
  EXPECT_FALSE(chunk.Find(kTile, 0));
  EXPECT_EQ(chunk.Count(kTile), 0);

  // A step of -8 from behind the 8 byte header would lead back to the same chunk, and the search
  // would never end. It has to stop there, so the good chunk behind is not found either.
  ASSERT_TRUE(chunk.Open(Write(Package({{kSymb, {1, 2, 3, 4}, -8}, {kTile, {5}}}))));
  EXPECT_FALSE(chunk.Find(kTile, 0));

  // The area claims 1 << 30 bytes, but the file holds 8 + 8 + 4 = 20.
  ASSERT_TRUE(chunk.Open(Write(Package({{kTile, {1, 2, 3, 4}}}, 1 << 30))));
  ASSERT_TRUE(chunk.Find(kTile, 0));  // the chunk itself lies within the file
  int32_t v = 0;
  EXPECT_TRUE(chunk.ReadNumber(v));
  EXPECT_FALSE(chunk.ReadNumber(v));  // nothing past the end of the file
}

TEST_F(PackageTest, ReadRestRefusesMoreThanTheFileHolds) {
  clChunk chunk;
  ASSERT_TRUE(chunk.Open(Write(Package({{kTile, {1, 2, 3, 4, 5, 6, 7, 8}}}))));
  ASSERT_TRUE(chunk.Find(kTile, 0));
  int32_t v = 0;
  ASSERT_TRUE(chunk.ReadNumber(v));
  ASSERT_TRUE(chunk.ReadNumber(v));
  ASSERT_FALSE(chunk.ReadNumber(v));
  auto rest = chunk.ReadRest();  // zero bytes left
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->Size(), 0);
}

}  // namespace
