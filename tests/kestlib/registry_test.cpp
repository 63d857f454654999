#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "kestlib/registry.h"

namespace {

const char* kKey = "software\\Vantrel\\TSLN\\2.0\\test";

TEST(RegistryTest, MissingValuesLeaveVariablesUnchanged) {
  clRegistryKey key;
  ASSERT_TRUE(key.Create(kKey));
  uint32_t d = 77;
  bool b = true;
  std::string s = "keep";
  char buffer[8] = "buffer";
  EXPECT_FALSE(key.ReadDword("none", d));
  EXPECT_FALSE(key.ReadBool("none", b));
  EXPECT_FALSE(key.ReadString("none", s));
  EXPECT_FALSE(key.ReadData("none", buffer, sizeof buffer));
  EXPECT_EQ(d, 77u);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "keep");
  EXPECT_STREQ(buffer, "buffer");
}

TEST(RegistryTest, TypedValuesRoundTripThroughTheFile) {
  const uint8_t blob[5] = {0, 1, 2, 255, 44};
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(kKey));
    EXPECT_TRUE(key.WriteDword("dword", 0xFFFFFFF0u));
    EXPECT_TRUE(key.WriteBool("flag", true));
    EXPECT_TRUE(key.WriteDword("seven", 7));
    EXPECT_TRUE(key.WriteString("text", "J\xC3\xBCrgen"));
    EXPECT_TRUE(key.WriteBinary("blob", blob, 5));
  }
  ASSERT_TRUE(std::filesystem::exists(clRegistryKey::FilePath()));
  clRegistryKey key;
  ASSERT_TRUE(key.Open(kKey));
  uint32_t d = 0;
  int32_t signedValue = 0;
  EXPECT_TRUE(key.ReadDword("dword", d));
  EXPECT_EQ(d, 0xFFFFFFF0u);
  EXPECT_TRUE(key.ReadDword("dword", signedValue));
  EXPECT_EQ(signedValue, -16);
  uint8_t flag = 9;
  EXPECT_TRUE(key.ReadBool("seven", flag));  // any non-zero reads as 1
  EXPECT_EQ(flag, 1);
  std::string s;
  EXPECT_TRUE(key.ReadString("text", s));
  EXPECT_EQ(s, "J\xC3\xBCrgen");
  EXPECT_TRUE(key.ReadString("text", s, 3));
  EXPECT_EQ(s, "J");
  uint8_t back[5] = {};
  EXPECT_TRUE(key.ReadData("blob", back, 5));
  EXPECT_EQ(std::memcmp(back, blob, 5), 0);
  EXPECT_FALSE(key.ReadData("blob", back, 4));  // too small: not read
  EXPECT_FALSE(key.WriteDword("x", 1));         // opened for reading only
}

TEST(RegistryTest, SubKeysEnumerateInOrderAndDeleteOnlyWhenEmpty) {
  const std::string players = "software\\Vantrel\\TSLN\\2.0\\players-test";
  for (const char* name : {"Zoe", "anna", "Bob", "x/y"}) {
    clRegistryKey k;
    ASSERT_TRUE(k.Create(players + "\\" + clRegistryKey::KeyName(name)));
  }
  {
    clRegistryKey k;
    ASSERT_TRUE(k.Create(players + "\\Bob\\Standard"));
    k.WriteDword("Game", 5);
  }
  clRegistryKey key;
  ASSERT_TRUE(key.Create(players));
  std::vector<std::string> names;
  std::string name;
  for (int i = 0; key.EnumerateSubKey(i, name); ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"anna", "Bob", "x/y", "Zoe"}));
  EXPECT_FALSE(key.DeleteSubKey("Bob"));  // has a sub-key of its own
  EXPECT_TRUE(key.DeleteSubKey("Zoe"));
  EXPECT_FALSE(key.DeleteSubKey("Nobody"));
  EXPECT_TRUE(key.DeleteValue("missing"));  // no error
  clRegistryKey gone;
  EXPECT_FALSE(gone.Open(players + "\\Zoe"));
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The file is replaced as a whole (written aside, then renamed over the
// old one), so a write that fails halfway leaves the previous file.
TEST(RegistryTest, WritesReplaceTheFileWholeOrNotAtAll) {
  const std::string file = clRegistryKey::FilePath();
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(kKey));
    key.WriteString("first", "one");
  }
  const ino_t before = InodeOf(file);
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(kKey));
    key.WriteString("second", "two");
  }
  EXPECT_NE(InodeOf(file), before);  // a new file took the old one's place
  const std::string intact = FileText(file);
  EXPECT_NE(intact.find("second=two"), std::string::npos);

  // No temporary file is left beside it.
  const std::string folder = std::filesystem::path(file).parent_path().string();
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
