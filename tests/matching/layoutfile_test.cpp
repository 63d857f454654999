/*
 * Checks the layout file reader, header reader and writer on real files in a scratch folder. Apart
 * from the round trip, the files to be read are mostly assembled by RawFile, so an error shared by
 * reader and writer cannot cancel itself out. A file is a 72-byte header (64 bytes of name, a
 * version word, a count) followed by 96 bytes for each place. Unusable files must be refused as a
 * whole, while bad entries in the cover and support lists are only dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "matching/layoutfile.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Appends the lowest byte first on any machine: shifting the value by 8 * i picks byte i whatever
// the order in memory.
void PutDouble(std::vector<uint8_t>& bytes, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// A place as the tests spell it. The lists may be shorter than the eight slots in the file;
// RawFile fills the rest with -1.
struct RawPlace {
  double x, y, z;
  std::vector<int32_t> cover, support;
};

// A file written byte by byte, independent of the writer under test.
std::vector<uint8_t> RawFile(const std::string& name, uint32_t versionWord, int32_t n,
                             const std::vector<RawPlace>& places) {
  std::vector<uint8_t> bytes(64, 0);
  // A shorter name is padded by the zeros already there; one of 64 bytes fills the field and
  // leaves no room for an ending zero.
  std::memcpy(bytes.data(), name.data(), std::min<std::size_t>(name.size(), 64));
  PutInt32(bytes, static_cast<int32_t>(versionWord));
  // The count is written as given and not taken from places, so a header can promise more than the
  // file holds.
  PutInt32(bytes, n);
  for (const RawPlace& p : places) {
    PutDouble(bytes, p.x);
    PutDouble(bytes, p.y);
    PutDouble(bytes, p.z);
    for (const auto* list : {&p.cover, &p.support}) {
      for (std::size_t k = 0; k < 8; ++k) PutInt32(bytes, k < list->size() ? (*list)[k] : -1);
    }
    // Three doubles take 24 bytes and the two lists 64; these 8 bring the record to 96.
    for (int k = 0; k < 8; ++k) bytes.push_back(0);
  }
  return bytes;
}

class LayoutFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::vector<uint8_t>& bytes) {
    // Each call overwrites the same file, so a path returned earlier then leads to the new bytes.
    const auto path = folder_ / "test.layout";
    WriteBytes(path, bytes);
    return path.string();
  }
  std::filesystem::path folder_ = ScratchFolder("layoutfile");
};

TEST_F(LayoutFileTest, WriteThenReadKeepsEverything) {
  clLayoutData data;
  data.name = "Round Trip";
  data.flags = layoutfile::kWriteProtected;
  data.records.resize(3);
  data.records[0] = {0.5, 1.25, 0, {1, 2, -1, -1, -1, -1, -1, -1}, {1, -1, -1, -1, -1, -1, -1, -1}};
  data.records[1] = {1.5, 1.0, 0, {0, -1, -1, -1, -1, -1, -1, -1}, {0, 2, -1, -1, -1, -1, -1, -1}};
  data.records[2] = {1.0, 1.0, 1, {-1, -1, -1, -1, -1, -1, -1, -1}, {0, 1, -1, -1, -1, -1, -1, -1}};
  const std::string path = (folder_ / "round.layout").string();
  ASSERT_TRUE(layoutfile::Write(path, data));
  // 72 + 3 * 96 = 360 bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 72u + 3 * 96u);

  clLayoutData back;
  ASSERT_TRUE(layoutfile::Read(path, back));
  EXPECT_EQ(back.name, "Round Trip");
  EXPECT_EQ(back.flags, 1);
  ASSERT_EQ(back.records.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.records[i].x, data.records[i].x);
    EXPECT_EQ(back.records[i].y, data.records[i].y);
    EXPECT_EQ(back.records[i].z, data.records[i].z);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(back.records[i].cover[k], data.records[i].cover[k]);
      EXPECT_EQ(back.records[i].support[k], data.records[i].support[k]);
    }
  }
  // This follows from the flag set above; the file written without setting it in
  // NamesUseAtMost63Bytes is writable.
  EXPECT_FALSE(layoutfile::IsWritable(path));
}

TEST_F(LayoutFileTest, HeaderGivesNameAndKind) {
  struct Case {
    uint32_t versionWord;
    int32_t n;
    bool accepted;
    int32_t kind;
  };
  // The low half of the word is the version and must be 256; the high half holds the flags. More
  // than 144 places make a layout large, and that outranks the protected flag, as the case with
  // 576 places shows.
  const Case cases[] = {
      {0x0001'0100, 2, true, layoutfile::kKindProtected},  // version 256, flags 1
      {0x0000'0100, 2, true, layoutfile::kKindPlayer},
      {0x0000'0100, 145, true, layoutfile::kKindLarge},
      {0x0001'0100, 576, true, layoutfile::kKindLarge},
      {0x0001'0100, 577, false, 0},
      {0x0000'0100, -1, false, 0},
      {0x0000'0101, 2, false, 0},
      {0x0000'0001, 2, false, 0},
  };
  for (const Case& c : cases) {
    // No records follow the header, so ReadHeader must not insist on them.
    const std::string path = Write(RawFile("Header", c.versionWord, c.n, {}));
    clLayoutHeader header;
    EXPECT_EQ(layoutfile::ReadHeader(path, header), c.accepted) << std::hex << c.versionWord << " " << std::dec << c.n;
    if (c.accepted) {
      EXPECT_EQ(header.name, "Header");
      EXPECT_EQ(header.kind, c.kind);
    }
  }
}

TEST_F(LayoutFileTest, VersionWordWithFlagsLoadsAndNAbove576IsRefused) {
  const std::vector<RawPlace> two = {{0, 0, 0, {1}, {1}}, {1, 0, 0, {0}, {0}}};
  clLayoutData data;
  EXPECT_TRUE(layoutfile::Read(Write(RawFile("Two", 0x0001'0100, 2, two)), data));
  EXPECT_EQ(data.records.size(), 2u);
  EXPECT_EQ(data.flags, 1);
  // All 577 records are really there, so the file is not too short and the count alone is at
  // fault.
  std::vector<RawPlace> many(577, RawPlace{0, 0, 0, {}, {}});
  EXPECT_FALSE(layoutfile::Read(Write(RawFile("Many", 0x0100, 577, many)), data));
}

TEST_F(LayoutFileTest, ShortFilesAreRefused) {
  const std::vector<RawPlace> two = {{0, 0, 0, {1}, {1}}, {1, 0, 0, {0}, {0}}};
  std::vector<uint8_t> bytes = RawFile("Short", 0x0100, 2, two);
  clLayoutData data;
  // The whole file is 72 + 2 * 96 = 264 bytes. The cuts leave it one byte short, without its
  // second record, one byte short of a header, and empty.
  for (std::size_t cut : {bytes.size() - 1, std::size_t{72 + 96}, std::size_t{71}, std::size_t{0}}) {
    EXPECT_FALSE(layoutfile::Read(Write(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)), data)) << cut;
  }
}

TEST_F(LayoutFileTest, UnusableCoordinatesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {nan, inf, -inf, 1e300, -2e6, 300.0};
  for (double v : values) {
    for (int axis = 0; axis < 3; ++axis) {
      RawPlace odd{0, 0, 0, {}, {}};
      (axis == 0 ? odd.x : axis == 1 ? odd.y : odd.z) = v;
      clLayoutData data;
      // The other place sits at the origin, so the value 300 stretches the board to a span of 300.
      // The far pair below has larger coordinates but a span of only 1.
      EXPECT_FALSE(layoutfile::Read(Write(RawFile("Odd", 0x0100, 2, {{0, 0, 0, {}, {}}, odd})), data))
          << v << " on axis " << axis;
    }
  }
  // Far from the origin is fine as long as the board itself is small.
  clLayoutData data;
  EXPECT_TRUE(layoutfile::Read(Write(RawFile("Far", 0x0100, 2, {{5000, 0, 0, {}, {}}, {5001, 0, 0, {}, {}}})), data));
}

TEST_F(LayoutFileTest, ListEntriesNamingNoOtherPlaceAreDropped) {
  // Dropping an entry closes the gap: for place 0 the list 2, 0, 1, 99, 1 becomes 2, 1, 1, and the
  // repeated 1 stays. A negative entry ends the list, so the support list -5, 1 is empty.
  const std::vector<RawPlace> places = {
      {0, 0, 0, {2, 0, 1, 99, 1}, {-5, 1}},  // itself, out of range; then ended
      {1, 0, 0, {0, 3, 576, 2}, {1, 0}},     // 3 is beyond N = 3
      {2, 0, 0, {1, -1, 0}, {1}},            // nothing after the end counts
  };
  clLayoutData data;
  ASSERT_TRUE(layoutfile::Read(Write(RawFile("Lists", 0x0100, 3, places)), data));
  // Collects the entries up to the first negative one or the eighth slot.
  const auto list = [](const int32_t* l) {
    std::vector<int32_t> v;
    for (int k = 0; k < 8 && l[k] >= 0; ++k) v.push_back(l[k]);
    return v;
  };
  EXPECT_EQ(list(data.records[0].cover), (std::vector<int32_t>{2, 1, 1}));
  EXPECT_EQ(list(data.records[0].support), (std::vector<int32_t>{}));
  EXPECT_EQ(list(data.records[1].cover), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(list(data.records[1].support), (std::vector<int32_t>{0}));
  EXPECT_EQ(list(data.records[2].cover), (std::vector<int32_t>{1}));
}

TEST_F(LayoutFileTest, NamesUseAtMost63Bytes) {
  // The 64 letters fill the whole field without an ending zero; the reader must stop at 63 by
  // itself.
  const std::string path = Write(RawFile(std::string(64, 'N'), 0x0100, 0, {}));
  clLayoutHeader header;
  ASSERT_TRUE(layoutfile::ReadHeader(path, header));
  EXPECT_EQ(header.name, std::string(63, 'N'));
  clLayoutData data;
  data.name = std::string(70, 'L');
  // The writer shortens the 70 letters too, so the name read back has 63.
  ASSERT_TRUE(layoutfile::Write(path, data));
  ASSERT_TRUE(layoutfile::ReadHeader(path, header));
  EXPECT_EQ(header.name.size(), 63u);
  EXPECT_TRUE(layoutfile::IsWritable(path));
  EXPECT_FALSE(layoutfile::IsWritable((folder_ / "missing.layout").string()));
}

}  // namespace
