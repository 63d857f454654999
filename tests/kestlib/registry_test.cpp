#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include "kestlib/notice.h"
#include "kestlib/registry.h"
#include "test_support.h"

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
  EXPECT_EQ(key.SubKeys(), names);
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

// A full disk, made here by a file size limit far below the new file: the
// write fails, the caller hears of it, and the previous file stays as it was.
// The child process holds the limit, so the test itself keeps writing freely.
// Both ways a write can end short are tried: one large value written at
// once, and many small ones whose last piece goes out as the file closes.
TEST(RegistryTest, AFailedWriteLeavesThePreviousFileAndReportsIt) {
  const std::string parent = "software\\Vantrel\\TSLN\\2.0";
  const std::string full = parent + "\\full";
  const std::string file = clRegistryKey::FilePath();
  struct Case {
    int values;
    std::size_t size;
  } cases[] = {{1, 256 * 1024}, {9, 1000}};
  for (const Case& c : cases) {
    {
      clRegistryKey key;
      ASSERT_TRUE(key.Create(parent));
      key.DeleteSubKey("full");
      ASSERT_TRUE(key.Close());
    }
    const std::string previous = FileText(file);
    ASSERT_LT(previous.size() + 4096, c.values * c.size);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG
      const rlimit limit{previous.size() + 1024, previous.size() + 1024};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
      clRegistryKey key;
      if (!key.Create(full)) _exit(4);
      bool written = true;
      for (int i = 0; i < c.values; ++i) written = key.WriteString("v" + std::to_string(i), std::string(c.size, 'x')) && written;
      const bool closed = key.Close();
      // 0: the failure was reported; 1: it was claimed as success.
      _exit(written && !closed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.values << " values: the failed write was not reported";
    EXPECT_TRUE(FileText(file) == previous) << c.values << " values: the previous file changed";

    // The same writes in this process, without the limit, succeed.
    clRegistryKey key;
    ASSERT_TRUE(key.Create(full));
    for (int i = 0; i < c.values; ++i) key.WriteString("v" + std::to_string(i), std::string(c.size, 'x'));
    EXPECT_TRUE(key.Close());
    EXPECT_GT(FileText(file).size(), c.values * c.size);
  }
  clRegistryKey key;
  ASSERT_TRUE(key.Create(parent));
  EXPECT_TRUE(key.DeleteSubKey("full"));
}

// A writer killed at any moment leaves either the previous file or a whole
// new one, never a file cut short.
TEST(RegistryTest, AWriterKilledMidwayLeavesAWholeFile) {
  const std::string parent = "software\\Vantrel\\TSLN\\2.0";
  const std::string file = clRegistryKey::FilePath();
  const std::size_t size = 2 * 1024 * 1024;
  for (int round = 0; round < 3; ++round) {
    {
      clRegistryKey key;
      ASSERT_TRUE(key.Create(parent));
      key.DeleteSubKey("killed");
      ASSERT_TRUE(key.Close());
    }
    const std::string previous = FileText(file);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        clRegistryKey key;
        if (!key.Create(parent + "\\killed")) _exit(4);
        key.WriteString("v", std::string(size, static_cast<char>('a' + i % 26)));
        key.Close();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 100 * round));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);

    const std::string text = FileText(file);
    if (text == previous) continue;
    // Parsed from a copy, so that Qt reads the file itself.
    const auto copy = testing_support::ScratchFolder("registry-killed") / "copy.ini";
    std::filesystem::copy_file(file, copy);
    QSettings qt(QString::fromStdString(copy.string()), QSettings::IniFormat);
    const std::string value = qt.value("software/Vantrel/TSLN/2.0/killed/v").toString().toStdString();
    ASSERT_EQ(value.size(), size) << "round " << round;
    EXPECT_EQ(value.find_first_not_of(value[0]), std::string::npos) << "round " << round;
  }
  clRegistryKey key;
  ASSERT_TRUE(key.Create(parent));
  EXPECT_TRUE(key.DeleteSubKey("killed"));
}

// The file keeps Qt's INI syntax both ways: what is written here reads back
// the same through Qt's own INI reader, and a file Qt wrote reads here.
TEST(RegistryTest, TheFileIsIniThatQtReadsAndWrites) {
  const std::vector<std::string> texts = {
      "",          " padded ",      "a,b;c=d#e",    "quote \" and back\\slash", "@ByteArray(fake)",
      "@@",        "tab\there\n",   "\x01" "1F",     "J\xC3\xBCrgen \xE6\xBC\xA2", "100",
  };
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  const std::vector<std::string> names = {"plain", "with space", "x/y", "\xC3\xA9t\xC3\xA9", "general"};
  const std::string group = "software\\Vantrel\\TSLN\\2.0\\ini";

  const auto home = testing_support::ScratchFolder("registry-ini");
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_CONFIG_HOME", (home / "ours").c_str(), 1);
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create(group + "\\" + clRegistryKey::KeyName("sub key")));
    ASSERT_TRUE(key.Create(group));
    for (std::size_t i = 0; i < texts.size(); ++i) key.WriteString("t" + std::to_string(i), texts[i]);
    for (const std::string& name : names) key.WriteDword(name, 42);
    key.WriteBinary("bytes", allBytes.data(), static_cast<int>(allBytes.size()));
    ASSERT_TRUE(key.Close());
  }
  // A copy, so that Qt parses the file and does not reuse what it holds in memory.
  const auto copy = home / "copy.ini";
  std::filesystem::copy_file(clRegistryKey::FilePath(), copy);
  {
    QSettings qt(QString::fromStdString(copy.string()), QSettings::IniFormat);
    qt.beginGroup(QString::fromStdString("software/Vantrel/TSLN/2.0/ini"));
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(qt.value(QString::fromStdString("t" + std::to_string(i))).toString().toStdString(), texts[i]) << i;
    for (const std::string& name : names)
      EXPECT_EQ(qt.value(QString::fromStdString(clRegistryKey::KeyName(name))).toInt(), 42) << name;
    EXPECT_EQ(qt.value("bytes").toByteArray().toStdString(), allBytes);
    EXPECT_EQ(qt.childGroups(), QStringList{"sub key"});
  }

  setenv("XDG_CONFIG_HOME", (home / "qt").c_str(), 1);
  {
    QSettings qt(QString::fromStdString(clRegistryKey::FilePath()), QSettings::IniFormat);
    qt.beginGroup(QString::fromStdString("software/Vantrel/TSLN/2.0/ini"));
    for (std::size_t i = 0; i < texts.size(); ++i)
      qt.setValue(QString::fromStdString("t" + std::to_string(i)), QString::fromStdString(texts[i]));
    for (const std::string& name : names) qt.setValue(QString::fromStdString(clRegistryKey::KeyName(name)), 42);
    qt.setValue("bytes", QByteArray::fromStdString(allBytes));
  }
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Open(group));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string text = "unread";
      EXPECT_TRUE(key.ReadString("t" + std::to_string(i), text));
      EXPECT_EQ(text, texts[i]) << i;
    }
    for (const std::string& name : names) {
      uint32_t value = 0;
      EXPECT_TRUE(key.ReadDword(name, value));
      EXPECT_EQ(value, 42u) << name;
    }
    std::string bytes(256, '\0');
    EXPECT_TRUE(key.ReadData("bytes", bytes.data(), 256));
    EXPECT_EQ(bytes, allBytes);
  }
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// A file written by hand, with the forms a reader must take apart (empty key
// parts, escaped names, quoted and raw UTF-8 values), reads here as Qt's own
// INI reader reads it.
TEST(RegistryTest, AHandWrittenFileReadsAsQtReadsIt) {
  const auto home = testing_support::ScratchFolder("registry-hand");
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(clRegistryKey::FilePath()).parent_path());
  std::ofstream(clRegistryKey::FilePath()) << "[software]\n"
                                              "Vantrel\\TSLN\\2.0\\hand\\plain=just text\n"
                                              "Vantrel\\TSLN\\2.0\\hand\\\\doubled=two slashes \n"
                                              "\\Vantrel\\TSLN\\2.0\\hand\\lead=leading slash\n"
                                              "Vantrel\\TSLN\\2.0\\hand\\esc%20aped=\"quoted \\\"value\\\"\"\n"
                                              "Vantrel\\TSLN\\2.0\\hand\\%U00E9t%E9=J\xC3\xBCrgen\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "just text"},
      {"doubled", "two slashes"},
      {"lead", "leading slash"},
      {"esc aped", "quoted \"value\""},
      {"\xC3\xA9t\xC3\xA9", "J\xC3\xBCrgen"},
  };
  clRegistryKey key;
  ASSERT_TRUE(key.Open("software\\Vantrel\\TSLN\\2.0\\hand"));
  QSettings qt(QString::fromStdString(clRegistryKey::FilePath()), QSettings::IniFormat);
  qt.beginGroup("software/Vantrel/TSLN/2.0/hand");
  for (const auto& [name, expected] : cases) {
    std::string text = "unread";
    EXPECT_TRUE(key.ReadString(name, text)) << name;
    EXPECT_EQ(text, expected) << name;
    EXPECT_EQ(qt.value(QString::fromStdString(clRegistryKey::KeyName(name))).toString().toStdString(), expected)
        << name;
  }
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// The file parsed ahead on a worker counts only while it holds the bytes the
// worker read: a file changed in between is read afresh.
TEST(RegistryTest, APrefetchedFileCountsOnlyWhileUnchanged) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = before ? before : "";
  for (const bool changed : {false, true}) {
    const auto home = testing_support::ScratchFolder(changed ? "registry-prefetch-changed" : "registry-prefetch");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const std::filesystem::path file = clRegistryKey::FilePath();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[software]\nVantrel\\TSLN\\2.0\\ahead\\v=first\n";
    clRegistryKey::Prefetch();
    clRegistryKey::WaitForPrefetch();
    if (changed) std::ofstream(file) << "[software]\nVantrel\\TSLN\\2.0\\ahead\\v=later\n";
    clRegistryKey key;
    ASSERT_TRUE(key.Open("software\\Vantrel\\TSLN\\2.0\\ahead")) << changed;
    std::string value;
    EXPECT_TRUE(key.ReadString("v", value)) << changed;
    EXPECT_EQ(value, changed ? "later" : "first");
  }
  setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// The player hears once that the settings cannot be written, however many
// writes fail, and again after one worked in between.
TEST(RegistryTest, AFailedWriteIsToldOnce) {
  const std::string key = "software\\Vantrel\\TSLN\\2.0\\told";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int told = 0;
    kest::SetNoticeSink([&told](const std::string&) { ++told; });
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    const rlimit low{FileText(clRegistryKey::FilePath()).size() + 512, RLIM_INFINITY};
    auto write = [&key](std::size_t size) {
      clRegistryKey k;
      k.Create(key);
      k.WriteString("v", std::string(size, 'x'));
      return k.Close();
    };
    if (setrlimit(RLIMIT_FSIZE, &low) != 0) _exit(3);
    for (int i = 0; i < 3; ++i) {
      if (write(100000 + static_cast<std::size_t>(i))) _exit(4);
    }
    if (told != 1) _exit(10 + told);
    if (setrlimit(RLIMIT_FSIZE, &unlimited) != 0) _exit(5);
    if (!write(10)) _exit(6);
    if (setrlimit(RLIMIT_FSIZE, &low) != 0) _exit(7);
    if (write(200000)) _exit(8);
    _exit(told == 2 ? 0 : 20 + told);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  clRegistryKey parent;
  ASSERT_TRUE(parent.Create("software\\Vantrel\\TSLN\\2.0"));
  parent.DeleteSubKey("told");
}

// A FIFO or a folder where the settings file belongs would make the
// toolkit's reader wait for ever. It is set aside, the player is told, and
// the settings work from their defaults.
TEST(RegistryTest, ASpecialFileInPlaceOfTheSettingsIsSetAside) {
  for (const bool fifo : {true, false}) {
    const std::filesystem::path home = testing_support::ScratchFolder(fifo ? "registry-fifo" : "registry-folder");
    std::filesystem::create_directories(home / "Vantrel");
    const std::filesystem::path file = home / "Vantrel" / "TSLN.ini";
    if (fifo) {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(file);
    }
    EXPECT_TRUE(testing_support::FinishesWithin([&] {
      setenv("XDG_CONFIG_HOME", home.c_str(), 1);
      if (clRegistryKey::FilePath() != file.string()) return false;
      int told = 0;
      kest::SetNoticeSink([&told](const std::string&) { ++told; });
      clRegistryKey key;
      uint32_t value = 0;
      if (key.Open(kKey) || !key.Create(kKey) || !key.WriteDword("d", 7) || !key.Close()) return false;
      if (!key.Open(kKey) || !key.ReadDword("d", value) || value != 7) return false;
      const std::filesystem::path aside = file.string() + ".unreadable";
      return told == 1 && std::filesystem::is_regular_file(file) &&
             (fifo ? std::filesystem::is_fifo(aside) : std::filesystem::is_directory(aside));
    })) << (fifo ? "FIFO" : "folder");
  }
  // When it cannot even be renamed, the settings live in memory for the
  // run: read and written there, every save refused, told once each.
  const std::filesystem::path home = testing_support::ScratchFolder("registry-stuck");
  std::filesystem::create_directories(home / "Vantrel");
  const std::filesystem::path file = home / "Vantrel" / "TSLN.ini";
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  testing_support::WriteBytes(file.string() + ".unreadable", {});
  for (int n = 2; n <= 100; ++n) testing_support::WriteBytes(file.string() + ".unreadable-" + std::to_string(n), {});
  EXPECT_TRUE(testing_support::FinishesWithin([&] {
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    int told = 0;
    kest::SetNoticeSink([&told](const std::string&) { ++told; });
    bool closed = true;
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
      clRegistryKey key;
      if (!key.Create(kKey) || !key.WriteDword("d", 9)) return false;
      closed = key.Close() && closed;
      if (!key.Open(kKey) || !key.ReadDword("d", value)) return false;
    }
    return !closed && value == 9 && told == 2 && std::filesystem::is_fifo(file);
  }));
}

}  // namespace
