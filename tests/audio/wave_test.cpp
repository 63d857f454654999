/*
 * Builds wave files in memory and checks how they are parsed and converted to one 16-bit channel.
 * Format makes the body of a format chunk, Chunk wraps a body in its tag and size, and Riff joins
 * chunks under the file header, so a test can get a single field wrong and leave the rest intact.
 * The tables then pass each file to ParseWave, and the conversion test hands the resulting clWave
 * to ToMono16 along with the same bytes, since clWave refers to the samples by offset.
 */
#include "audio/wave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Low byte first, as RIFF files store numbers, whatever the byte order of the host.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A claimed size lets the size field disagree with the body; UINT32_MAX means "use the real size".
// The padding byte after an odd body is not counted in the field: three bytes are written as size
// 3 but take 8 + 3 + 1 = 12 bytes.
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body, uint32_t claimed = UINT32_MAX) {
  std::vector<uint8_t> b(tag, tag + 4);
  Put32(b, claimed == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

// Gives the 16-byte basic form. The block size uses whole bytes per sample, so two 16-bit channels
// at 8000 give a block of 4 and 32000 bytes per second.
std::vector<uint8_t> Format(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<uint8_t> b;
  const auto align = static_cast<uint16_t>(channels * (bits / 8));
  Put16(b, encoding);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return b;
}

// The size field counts "WAVE" and the chunks but not the first 8 bytes. With a 16-byte format
// chunk first, the data begins at 12 + 8 + 16 + 8 = 44, the offset expected in several tests.
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
  std::vector<uint8_t> body = Bytes("WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<uint8_t> b = Bytes("RIFF");
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

TEST(WaveTest, WrittenFilesParseBack) {
  const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  const std::vector<uint8_t> file = MakeWave(samples, 22050, 2);
  clWave wave;
  ASSERT_TRUE(ParseWave(file.data(), file.size(), wave));
  EXPECT_EQ(wave.format.encoding, kWavePcm);
  EXPECT_EQ(wave.format.channels, 2);
  EXPECT_EQ(wave.format.sampleRate, 22050u);
  EXPECT_EQ(wave.format.bitsPerSample, 16);
  EXPECT_EQ(wave.dataOffset, 44u);
  EXPECT_EQ(wave.dataSize, 12u);
  int16_t fourth = 0;
  // The fourth sample starts 3 * 2 = 6 bytes into the data.
  std::memcpy(&fourth, file.data() + wave.dataOffset + 6, 2);
  EXPECT_EQ(fourth, 32767);
}

TEST(WaveTest, AnyPlayableFileBecomesOneChannelAtTheOutputRate) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    uint32_t rate;
    std::vector<int16_t> expected;
  };
  std::vector<uint8_t> float32;
  // 2.0 lies outside the range of -1 to 1, so it must end at 32767 instead of wrapping.
  for (float v : {0.5f, -0.25f, 2.0f}) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put32(float32, bits);
  }
  // Expected values are scaled to 16 bits: the 8-bit 192 becomes (192 - 128) * 256 = 16384, and
  // the 24-bit 0x400000 loses its low byte to give 0x4000. When the rate doubles, the last sample
  // has no successor to blend with, so 2000 is repeated.
  const Case cases[] = {
      {"16-bit mono, same rate", MakeWave({0, 1000, -1000, 32767}, 8000, 1), 8000, {0, 1000, -1000, 32767}},
      {"stereo channels are averaged", MakeWave({1000, 3000, -200, 200}, 8000, 2), 8000, {2000, 0}},
      {"doubling the rate interpolates", MakeWave({0, 1000, 2000}, 4000, 1), 8000, {0, 500, 1000, 1500, 2000, 2000}},
      {"halving the rate skips", MakeWave({0, 100, 200, 300}, 8000, 1), 4000, {0, 200}},
      {"unsigned 8-bit", Riff({Chunk("fmt ", Format(kWavePcm, 1, 8000, 8)), Chunk("data", {128, 192, 0})}), 8000,
       {0, 16384, -32768}},
      {"24-bit", Riff({Chunk("fmt ", Format(kWavePcm, 1, 8000, 24)), Chunk("data", {0, 0, 0x40, 0, 0, 0xC0})}), 8000,
       {16384, -16384}},
      {"floating point, clamped", Riff({Chunk("fmt ", Format(kWaveFloat, 1, 8000, 32)), Chunk("data", float32)}),
       8000, {16384, -8192, 32767}},
  };
  for (const Case& c : cases) {
    clWave wave;
    ASSERT_TRUE(ParseWave(c.file.data(), c.file.size(), wave)) << c.what;
    EXPECT_EQ(ToMono16(c.file.data(), wave, c.rate), c.expected) << c.what;
  }
}

TEST(WaveTest, ChunksAreWalkedAndDataCutToWholeFrames) {
  const std::vector<uint8_t> samples(10, 0x80);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::size_t offset;
    std::size_t size;
  };
  // The extensible form keeps the real encoding at byte 24. The 22 counts the bytes after itself,
  // 18 + 22 = 40, so this format chunk is 40 bytes long and moves the data to 12 + 8 + 40 + 8 =
  // 68.
  std::vector<uint8_t> extensible = Format(kWaveExtensible, 1, 8000, 16);
  Put16(extensible, 22);
  extensible.resize(24, 0);
  Put16(extensible, kWavePcm);
  extensible.resize(40, 0);
  // The odd chunk takes 12 bytes with its padding, which puts the data at 44 + 12 = 56. Seven
  // claimed bytes hold one whole 4-byte frame, and ten bytes of 32-bit samples hold two, hence the
  // sizes 4 and 8.
  const Case cases[] = {
      {"an odd chunk before the data is padded",
       Riff({Chunk("fmt ", Format(kWavePcm, 1, 8000, 8)), Chunk("LIST", {1, 2, 3}), Chunk("data", samples)}), 56, 10},
      {"data claiming more than the file holds", Riff({Chunk("fmt ", Format(kWavePcm, 1, 8000, 8)),
                                                       Chunk("data", samples, 1000)}),
       44, 10},
      {"a partial last frame", Riff({Chunk("fmt ", Format(kWavePcm, 2, 8000, 16)), Chunk("data", samples, 7)}), 44,
       4},
      {"the extensible form", Riff({Chunk("fmt ", extensible), Chunk("data", samples)}), 68, 10},
      {"floating point", Riff({Chunk("fmt ", Format(kWaveFloat, 1, 48000, 32)), Chunk("data", samples)}), 44, 8},
  };
  for (const Case& c : cases) {
    clWave wave;
    ASSERT_TRUE(ParseWave(c.file.data(), c.file.size(), wave)) << c.what;
    EXPECT_EQ(wave.dataOffset, c.offset) << c.what;
    EXPECT_EQ(wave.dataSize, c.size) << c.what;
  }
}

TEST(WaveTest, UnplayableFilesAreRefused) {
  const std::vector<uint8_t> samples(8, 0);
  const auto pcm = Format(kWavePcm, 1, 8000, 16);
  std::vector<uint8_t> misaligned = pcm;
  // Byte 12 is the low byte of the block size, which is 2 for one 16-bit channel.
  misaligned[12] = 3;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // The headers with embedded zeros pass their length of 12, or the string would end at the first
  // zero. The LIST body starts at 44, and adding 0xFFFFFFF0 in 32 bits would wrap to 28, back
  // inside the file, so the size has to be checked without overflow.
  const Case cases[] = {
      {"empty", {}},
      {"no RIFF", Bytes(std::string("RIFX\4\0\0\0WAVE", 12))},
      {"not WAVE", Bytes(std::string("RIFF\4\0\0\0AVI ", 12))},
      {"no chunks", Riff({})},
      {"no data chunk", Riff({Chunk("fmt ", pcm)})},
      {"data before format", Riff({Chunk("data", samples), Chunk("fmt ", pcm)})},
      {"short format", Riff({Chunk("fmt ", std::vector<uint8_t>(pcm.begin(), pcm.begin() + 14)), Chunk("data", samples)})},
      {"compressed", Riff({Chunk("fmt ", Format(2, 1, 8000, 4)), Chunk("data", samples)})},
      {"12-bit", Riff({Chunk("fmt ", Format(kWavePcm, 1, 8000, 12)), Chunk("data", samples)})},
      {"no channels", Riff({Chunk("fmt ", Format(kWavePcm, 0, 8000, 16)), Chunk("data", samples)})},
      {"absurd rate", Riff({Chunk("fmt ", Format(kWavePcm, 1, 7, 16)), Chunk("data", samples)})},
      {"wrong block size", Riff({Chunk("fmt ", misaligned), Chunk("data", samples)})},
      {"empty data", Riff({Chunk("fmt ", pcm), Chunk("data", {})})},
      {"format beyond the end", Riff({Chunk("fmt ", pcm, 4000)})},
      {"chunk beyond the end", Riff({Chunk("fmt ", pcm), Chunk("LIST", samples, 0xFFFFFFF0u), Chunk("data", samples)})},
  };
  for (const Case& c : cases) {
    clWave wave;
    EXPECT_FALSE(ParseWave(c.file.data(), c.file.size(), wave)) << c.what;
  }
  clWave wave;
  // A null pointer must be refused even when the size says there are bytes to read.
  EXPECT_FALSE(ParseWave(nullptr, 100, wave));
}

}  // namespace
