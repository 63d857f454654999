/*
 * Reads WAVE files held in memory and writes 16-bit PCM ones. ParseWave walks the chunks and
 * records the format and where the samples lie, without copying them. ToMono16 therefore needs the
 * same bytes again, together with a clWave that ParseWave accepted: it divides by the block size
 * that was checked there. MakeWave goes the other way, putting a fixed 44-byte header before the
 * samples. Numbers are read and written byte by byte, lowest first, so the machine's own byte
 * order does not matter.
 */
#include "audio/wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The low byte comes first: 0x44 0xAC gives 0xAC44, which is 44100.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before the shift; a top byte of 128 or more shifted by 24 as an int would
  // reach the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Fills `f` as it goes, so after false it may hold values that were refused.
bool ReadFormat(const uint8_t* chunk, uint32_t length, clWaveFormat& f) {
  if (length < 16) return false;
  f.encoding = Get16(chunk);
  f.channels = Get16(chunk + 2);
  f.sampleRate = Get32(chunk + 4);
  f.blockAlign = Get16(chunk + 12);
  f.bitsPerSample = Get16(chunk + 14);
  // The extensible form names the real encoding in its sub-format.
  if (f.encoding == kWaveExtensible) {
    // The sub-format starts at byte 24 and takes 16 bytes, hence the 40.
    if (length < 40) return false;
    f.encoding = Get16(chunk + 24);
  }
  const bool pcm = f.encoding == kWavePcm &&
                   (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
  const bool floating = f.encoding == kWaveFloat && f.bitsPerSample == 32;
  // The block size must match exactly, 2 * (16 / 8) = 4 for 16-bit stereo. This also keeps it
  // above zero for the divisions in ParseWave and ToMono16.
  return (pcm || floating) && f.channels >= 1 && f.channels <= 8 && f.sampleRate >= 1000 &&
         f.sampleRate <= 384000 && f.blockAlign == f.channels * (f.bitsPerSample / 8);
}

}  // namespace

bool ParseWave(const uint8_t* bytes, std::size_t size, clWave& wave) {
  wave = clWave{};
  if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    return false;
  }
  bool haveFormat = false;
  std::size_t at = 12;
  // `at` never passes `size`, because a chunk reaching beyond the end stops the walk below; the
  // unsigned subtraction cannot wrap.
  while (size - at >= 8) {
    const uint8_t* header = bytes + at;
    const uint32_t length = Get32(header + 4);
    const std::size_t body = at + 8;
    const std::size_t available = size - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (length > available || !ReadFormat(bytes + body, length, wave.format)) return false;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // The format has to come first, since the block size is needed to cut the data to whole
      // frames.
      if (!haveFormat) return false;
      const std::size_t data = length < available ? length : available;
      wave.dataOffset = body;
      // Drops a partial last frame: 10 bytes in blocks of 4 leave 8.
      wave.dataSize = data - data % wave.format.blockAlign;
      return wave.dataSize > 0;
    }
    // Chunks are padded to an even length.
    const std::size_t next = static_cast<std::size_t>(length) + (length & 1u);
    if (next > available) return false;
    at = body + next;
  }
  return false;
}

namespace {

std::vector<uint8_t> Header(const clWaveFormat& f, uint32_t dataSize) {
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // 36 is what follows this field before the samples: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header.
  Put32(out, 36 + dataSize);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, f.encoding);
  Put16(out, f.channels);
  Put32(out, f.sampleRate);
  Put32(out, f.sampleRate * f.blockAlign);
  Put16(out, f.blockAlign);
  Put16(out, f.bitsPerSample);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataSize);
  return out;
}

}  // namespace

namespace {

// One sample as a value from -1 to 1.
double SampleAt(const uint8_t* p, const clWaveFormat& f) {
  switch (f.bitsPerSample) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
      return (p[0] - 128) / 128.0;
    case 16:
      return static_cast<int16_t>(Get16(p)) / 32768.0;
    case 24: {
      // The three bytes go to the top of the 32 bits, so that the sample's sign bit becomes the
      // integer's and no sign extension is needed.
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24);
      return v / 2147483648.0;
    }
    default: {
      const uint32_t bits = Get32(p);
      if (f.encoding == kWaveFloat) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // An infinity or NaN counts as silence; it would otherwise spoil the average and the
        // rounding later.
        return std::isfinite(v) ? std::clamp(static_cast<double>(v), -1.0, 1.0) : 0.0;
      }
      return static_cast<int32_t>(bits) / 2147483648.0;
    }
  }
}

// Averaging instead of adding keeps the result within -1 to 1 for up to 8 channels.
double FrameAt(const uint8_t* frame, const clWaveFormat& f) {
  const int width = f.bitsPerSample / 8;
  double sum = 0;
  for (int c = 0; c < f.channels; ++c) sum += SampleAt(frame + c * width, f);
  return sum / f.channels;
}

}  // namespace

std::vector<int16_t> ToMono16(const uint8_t* bytes, const clWave& wave, uint32_t sampleRate) {
  const clWaveFormat& f = wave.format;
  const std::size_t frames = wave.dataSize / f.blockAlign;
  if (frames == 0 || sampleRate == 0) return {};
  const uint8_t* data = bytes + wave.dataOffset;
  // Source frames per output sample: from 22050 to 44100 it is 0.5, so 100 frames become 200
  // samples and sample 1 lies halfway between frames 0 and 1.
  const double step = static_cast<double>(f.sampleRate) / sampleRate;
  const auto count = static_cast<std::size_t>(static_cast<double>(frames) / step);
  std::vector<int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto k = std::min(static_cast<std::size_t>(at), frames - 1);
    const double a = FrameAt(data + k * f.blockAlign, f);
    // The last frame has no successor and is held.
    const double b = k + 1 < frames ? FrameAt(data + (k + 1) * f.blockAlign, f) : a;
    const double v = a + (b - a) * (at - static_cast<double>(k));
    // The upper limit is one step below 1, as 1.0 * 32768 would not fit in 16 bits.
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768.0) * 32768.0));
  }
  return out;
}

std::vector<uint8_t> MakeWave(const std::vector<int16_t>& samples, uint32_t sampleRate, uint16_t channels) {
  const clWaveFormat format{kWavePcm, channels, sampleRate, 16, static_cast<uint16_t>(channels * 2)};
  std::vector<uint8_t> out = Header(format, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}
