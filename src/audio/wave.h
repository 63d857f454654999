#pragma once
// WAVE files: finding the format and the samples of a complete file held in
// memory, and writing 16-bit PCM files.
#include <cstddef>
#include <cstdint>
#include <vector>

struct clWaveFormat {
  uint16_t encoding = 0;  // 1 integer PCM, 3 floating point
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint16_t blockAlign = 0;
};

struct clWave {
  clWaveFormat format;
  std::size_t dataOffset = 0;  // where the samples start in the file
  std::size_t dataSize = 0;    // whole frames only
};

constexpr uint16_t kWavePcm = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xFFFE;

// False for anything that is not a playable WAVE file: PCM of 8, 16, 24 or
// 32 bits or 32-bit floating point, 1 to 8 channels, a sensible rate and a
// data chunk. A data chunk that claims more than the file holds is cut to
// what is there.
bool ParseWave(const uint8_t* bytes, std::size_t size, clWave& wave);

// The samples of a parsed file as one 16-bit channel at `sampleRate`: the
// channels are averaged and the rate changed by linear interpolation.
std::vector<int16_t> ToMono16(const uint8_t* bytes, const clWave& wave, uint32_t sampleRate);

// A complete 16-bit PCM file of interleaved samples.
std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, uint32_t sampleRate, uint16_t channels);
