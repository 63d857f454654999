// The sounds the build generates: all there, well formed, audible, without
// clicks and each its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/audio.h"
#include "audio/wave.h"
#include "test_support.h"

namespace {

// The wave member holds an offset and size into bytes, and samples is a copy of that stretch.
// samples stays empty when the file can't be opened or parsed or isn't 16-bit, which the test
// takes as the sign of a failed load.
struct Loaded {
  std::vector<uint8_t> bytes;
  clWave wave;
  std::vector<int16_t> samples;
  // Divides samples, not frames, by the rate, so this is a duration just for one-channel sounds:
  // 22050 samples at 44100 give 0.5.
  double Seconds() const { return static_cast<double>(samples.size()) / wave.format.sampleRate; }
};

Loaded Load(const std::string& name) {
  Loaded l;
  std::ifstream in(testing_support::DataFolder() / name, std::ios::binary);
  l.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (ParseWave(l.bytes.data(), l.bytes.size(), l.wave) && l.wave.format.bitsPerSample == 16) {
    l.samples.resize(l.wave.dataSize / 2);
    std::memcpy(l.samples.data(), l.bytes.data() + l.wave.dataOffset, l.wave.dataSize);
  }
  return l;
}

TEST(GeneratedSoundsTest, TwelveDistinctCleanSounds) {
  // sounds is filled in the order of names, so an index below is a position in kFiles, with the
  // start-up sound last. The length checks at the end rely on this.
  std::vector<std::string> names(clAudio::kFiles.begin(), clAudio::kFiles.end());
  names.push_back(clAudio::kStartupFile);
  std::vector<Loaded> sounds;
  for (const std::string& name : names) {
    Loaded l = Load(name);
    // An empty sound ends the test here, because front() and back() below need at least one
    // sample.
    ASSERT_FALSE(l.samples.empty()) << name << " is missing or not 16-bit PCM";
    EXPECT_EQ(l.wave.format.channels, 1) << name;
    EXPECT_EQ(l.wave.format.sampleRate, 44100u) << name;
    EXPECT_GT(l.Seconds(), 0.05) << name;
    EXPECT_LT(l.Seconds(), name == clAudio::kStartupFile ? 3.0 : 2.0) << name;
    int peak = 0;
    for (int16_t s : l.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Together the two limits keep the peak between 13107 and 26213.
    EXPECT_GT(peak, 32767 * 0.4) << name << " is too quiet";
    EXPECT_LT(peak, 32767 * 0.8) << name << " leaves no headroom";
    // Starting and ending at rest: no click.
    EXPECT_LT(std::abs(l.samples.front()), 64) << name;
    EXPECT_LT(std::abs(l.samples.back()), 64) << name;
    sounds.push_back(std::move(l));
  }
  for (std::size_t a = 0; a < sounds.size(); ++a) {
    for (std::size_t b = a + 1; b < sounds.size(); ++b) {
      EXPECT_NE(sounds[a].samples, sounds[b].samples) << names[a] << " and " << names[b];
    }
  }
  // Feedback for a click or a selection is short; the endings take longer.
  EXPECT_LT(sounds[2].Seconds(), 0.2);  // tile
  EXPECT_LT(sounds[4].Seconds(), 0.25);  // select
  EXPECT_GT(sounds[7].Seconds(), 1.0);  // victory
}

}  // namespace
