/*
 * Checks a 32-bit string hash that multiplies by 31 for each byte, and the file hash, which must
 * equal the string hash of the file's bytes. For "abc" the sum is 97*961 + 98*31 + 99 = 96354.
 * Empty input gives 1, so that 0 can stand for no string or no readable file.
 */
#include <gtest/gtest.h>

#include "playerdata/hash.h"
#include "test_support.h"

namespace {

TEST(HashTest, StringHash) {
  EXPECT_EQ(StringHash("abc"), 96354u);
  EXPECT_EQ(StringHash(""), 1u);
  EXPECT_EQ(StringHash(static_cast<const char*>(nullptr)), 0u);
  EXPECT_EQ(StringHash(std::string("FreeCell")), StringHash("FreeCell"));
  // Bytes count as unsigned and the sum wraps in 32 bits.
  EXPECT_EQ(StringHash("\xFF"), 255u);
  EXPECT_EQ(StringHash("Klondike (Deal 3)"), 1092592771u);
}

TEST(HashTest, FileHashIsTheHashOfTheBytes) {
  const auto folder = testing_support::ScratchFolder("playerdata-hash");
  // The zero byte needs the explicit length: sizeof less one keeps it and drops only the
  // terminator.
  static const char kBytes[] = "layout file\r\nwith \xC3\xA9 and \0 inside";
  const std::string text(kBytes, sizeof kBytes - 1);
  testing_support::WriteBytes(folder / "a.layout", std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(FileHash((folder / "a.layout").string()), StringHash(text));
  std::vector<uint8_t> big(200000);
  // The pattern runs through all 256 byte values, those above 127 included.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
  testing_support::WriteBytes(folder / "big", big);
  EXPECT_EQ(FileHash((folder / "big").string()),
            StringHash(std::string_view(reinterpret_cast<const char*>(big.data()), big.size())));
  testing_support::WriteBytes(folder / "empty", {});
  EXPECT_EQ(FileHash((folder / "empty").string()), 1u);
  EXPECT_EQ(FileHash((folder / "missing").string()), 0u);
  EXPECT_EQ(FileHash(folder.string()), 0u);
}

}  // namespace
