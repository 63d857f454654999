#include "audio/audio.h"
#include "kestlib/file.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QString>

#include <QCoreApplication>
#include <filesystem>
#include <map>

#include "audio/wave.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Remembers what it was asked to play, as the bytes it was handed.
class clRecordingPlayer : public clSoundPlayer {
 public:
  struct Log {
    std::map<int, std::vector<uint8_t>> loaded;
    std::vector<std::vector<uint8_t>> played;
    int stops = 0;
  };
  explicit clRecordingPlayer(Log& log) : log_(log) {}
  bool Load(int id, const uint8_t* wave, std::size_t size) override {
    log_.loaded[id].assign(wave, wave + size);
    return true;
  }
  void Unload(int id) override { log_.loaded.erase(id); }
  void Play(int id) override {
    ASSERT_TRUE(log_.loaded.count(id)) << "sound " << id << " was never loaded";
    log_.played.push_back(log_.loaded[id]);
  }
  void Stop() override { ++log_.stops; }

 private:
  Log& log_;
};

// A file whose samples all hold `mark`, so every sound is told apart.
std::vector<uint8_t> Marked(int16_t mark) { return MakeWave(std::vector<int16_t>(16, mark), 8000, 1); }

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = testing_support::ScratchFolder(std::string("audio/") + info->name());
    fs::create_directories(folder_ / "sounds");
    for (int slot = 0; slot < clAudio::kSlotCount; ++slot) {
      testing_support::WriteBytes(folder_ / clAudio::kFiles[static_cast<std::size_t>(slot)], Marked(static_cast<int16_t>(slot)));
    }
    testing_support::WriteBytes(folder_ / clAudio::kStartupFile, Marked(1000));
  }

  std::unique_ptr<clAudio> Start(bool* option) {
    auto audio = std::make_unique<clAudio>(std::make_unique<clRecordingPlayer>(log_));
    EXPECT_TRUE(audio->Initialize(option, folder_.string()));
    return audio;
  }

  fs::path folder_;
  clRecordingPlayer::Log log_;
};

TEST_F(AudioTest, EveryEventPlaysItsOwnFileAfterTheStartupSound) {
  bool sounds = true;
  auto audio = Start(&sounds);
  ASSERT_EQ(log_.played.size(), 1u);
  EXPECT_EQ(log_.played[0], Marked(1000));

  const std::pair<void (clAudio::*)(), int> events[] = {
      {&clAudio::PlayError, 0},    {&clAudio::PlayShuffle, 1}, {&clAudio::PlayTile, 2},   {&clAudio::PlayBlock, 3},
      {&clAudio::PlaySelect, 4},   {&clAudio::PlayRemove, 5},  {&clAudio::PlayReplace, 6}, {&clAudio::PlayVictory, 7},
      {&clAudio::PlayComplete, 8}, {&clAudio::PlayLoss, 9},    {&clAudio::PlayStuck, 10}};
  for (const auto& [play, slot] : events) {
    ((*audio).*play)();
    EXPECT_EQ(log_.played.back(), Marked(static_cast<int16_t>(slot))) << clAudio::kFiles[static_cast<std::size_t>(slot)];
  }
  EXPECT_EQ(log_.played.size(), 12u);
}

TEST_F(AudioTest, TheOptionIsReadAtEveryPlay) {
  bool sounds = false;
  auto audio = Start(&sounds);
  audio->PlayVictory();
  EXPECT_TRUE(log_.played.empty());  // not even the start-up sound
  sounds = true;
  audio->PlayVictory();
  ASSERT_EQ(log_.played.size(), 1u);
  EXPECT_EQ(log_.played[0], Marked(7));
  sounds = false;
  audio->PlayTile();
  EXPECT_EQ(log_.played.size(), 1u);
}

TEST_F(AudioTest, AMissingFileSilencesOnlyItsEvent) {
  fs::remove(folder_ / "sounds/select.wav");
  fs::remove(folder_ / clAudio::kStartupFile);
  bool sounds = true;
  auto audio = Start(&sounds);
  EXPECT_TRUE(log_.played.empty());  // no start-up sound, and no stand-in
  EXPECT_FALSE(audio->IsLoaded(clSound::kSelect));
  audio->PlaySelect();
  EXPECT_TRUE(log_.played.empty());
  EXPECT_TRUE(audio->IsLoaded(clSound::kRemove));
  audio->PlayRemove();
  EXPECT_EQ(log_.played.size(), 1u);
}

TEST_F(AudioTest, TheStartupSoundIsLetGoOnceCutOff) {
  bool sounds = true;
  auto audio = Start(&sounds);
  EXPECT_EQ(log_.loaded.count(clAudio::kStartupId), 1u);
  audio->PlayShuffle();
  EXPECT_EQ(log_.loaded.count(clAudio::kStartupId), 0u);
  EXPECT_EQ(log_.loaded.count(static_cast<int>(clSound::kShuffle)), 1u);
}

// Start-up hands over only the start-up sound; each effect is read at its
// first play, plays at once, and is kept: a file that changes or goes away
// afterwards changes nothing, one missing at the first play stays silent.
TEST_F(AudioTest, EffectsAreReadAtTheirFirstPlayAndKept) {
  bool sounds = true;
  auto audio = Start(&sounds);
  EXPECT_EQ(log_.loaded.size(), 1u);
  EXPECT_EQ(log_.loaded.count(clAudio::kStartupId), 1u);

  fs::remove(folder_ / "sounds/stuck.wav");
  audio->PlayVictory();
  ASSERT_EQ(log_.played.size(), 2u);
  EXPECT_EQ(log_.played.back(), Marked(7));
  testing_support::WriteBytes(folder_ / "sounds/victory.wav", Marked(99));
  fs::remove(folder_ / "sounds/tile.wav");
  audio->PlayVictory();
  EXPECT_EQ(log_.played.back(), Marked(7));

  audio->PlayStuck();
  EXPECT_EQ(log_.played.size(), 3u);
  testing_support::WriteBytes(folder_ / "sounds/stuck.wav", Marked(10));
  audio->PlayStuck();  // its absence was noted once, not looked up at every play
  EXPECT_EQ(log_.played.size(), 3u);
  audio->PlayTile();
  EXPECT_EQ(log_.played.size(), 3u);
  EXPECT_EQ(log_.loaded.size(), 1u);  // victory; the start-up sound was let go
}

// With sounds off nothing is read, so switching them on later still finds
// every file.
TEST_F(AudioTest, SoundsSwitchedOnLaterAreReadThen) {
  bool sounds = false;
  auto audio = Start(&sounds);
  audio->PlayRemove();
  EXPECT_TRUE(log_.loaded.empty());
  sounds = true;
  audio->PlayRemove();
  ASSERT_EQ(log_.played.size(), 1u);
  EXPECT_EQ(log_.played[0], Marked(5));
}

TEST_F(AudioTest, DestroyStopsThePlayingSoundAndReleasesTheSlots) {
  bool sounds = true;
  auto audio = Start(&sounds);
  const int stops = log_.stops;
  audio->Destroy();
  EXPECT_EQ(log_.stops, stops + 1);
  EXPECT_TRUE(log_.loaded.empty());
  EXPECT_FALSE(audio->IsLoaded(clSound::kTile));
  audio->PlayTile();
  EXPECT_EQ(log_.played.size(), 1u);
}

TEST_F(AudioTest, WithoutAnOptionNothingPlays) {
  auto audio = Start(nullptr);
  audio->PlayError();
  EXPECT_TRUE(log_.played.empty());
}

// The sound module lies beside the program's data and offers its player.
TEST(SoundPlayerTest, TheSoundModuleLiesBesideTheProgramsData) {
  QLibrary module(QString::fromStdString(kest::DataFolder() + kest::kSeparator + kSoundModule));
  EXPECT_NE(module.resolve("tslnMakeSoundPlayer"), nullptr) << module.errorString().toStdString();
}

// The platform's player with no audio device (as on the test machines):
// every call is accepted and nothing is heard.
TEST(SoundPlayerTest, ThePlatformPlayerIsSilentWithoutADevice) {
  auto withoutApplication = MakeSoundPlayer();
  ASSERT_NE(withoutApplication, nullptr);
  int argc = 1;
  char name[] = "audio_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  auto player = MakeSoundPlayer();
  ASSERT_NE(player, nullptr);
  const std::vector<uint8_t> quiet = MakeWave(std::vector<int16_t>(800, 0), 8000, 1);
  player->Load(1, quiet.data(), quiet.size());
  player->Load(2, quiet.data(), 10);  // not a wave file
  player->Play(1);
  player->Play(2);
  player->Play(3);  // never loaded
  player->Unload(1);
  player->Stop();
  player->Stop();
  bool sounds = true;
  clAudio audio;
  EXPECT_TRUE(audio.Initialize(&sounds, "/nonexistent"));
  audio.PlayTile();
}

}  // namespace
