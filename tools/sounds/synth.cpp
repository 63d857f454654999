/*
 * Mixes tones and noise bursts into one buffer of doubles and turns the result into 16-bit
 * samples. Tone and Noise add to samples_ in place, so sounds may overlap and whatever runs past
 * the end of the track is dropped. Nothing is limited while mixing: gains matter just in relation
 * to each other, because Finish scales the whole mix to the wanted peak. The timbre makers
 * describe partials, which Tone sums as sines.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A plain linear congruential generator: the noise is the same every run.
class Noise {
 public:
  // The multiplication spreads neighbouring seeds far apart, and adding 1 keeps seed 0 from
  // starting at state 0.
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The upper 24 bits become a number from -1 up to just below 1; the low bits are dropped as
    // the least random.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// One-pole filter coefficient for a corner frequency.
double Coefficient(double frequency) { return 1.0 - std::exp(-kTwoPi * frequency / kRate); }

}  // namespace

Timbre Bell(double decay) {
  // The higher a partial, the sooner it dies: Bell(0.2) gives 0.2, 0.11, 0.07 and 0.04 s. The
  // strike is bright and the tail nearly a pure tone.
  return Timbre{{{1.0, 1.0, decay}, {2.0, 0.35, decay * 0.55}, {3.0, 0.12, decay * 0.35}, {4.07, 0.07, decay * 0.2}},
                0.002, 0.02};
}

Timbre Marimba(double decay) {
  return Timbre{{{1.0, 1.0, decay}, {3.93, 0.22, decay * 0.25}, {9.8, 0.05, decay * 0.08}}, 0.003, 0.02};
}

Timbre Brass() {
  Timbre t;
  for (int n = 1; n <= 9; ++n) t.partials.push_back({static_cast<double>(n), 1.0 / std::pow(n, 1.1), 0.0});
  t.attack = 0.03;
  t.release = 0.12;
  t.vibratoRate = 5.2;
  t.vibratoDepth = 0.004;
  return t;
}

Timbre SoftSquare(double decay) {
  Timbre t;
  // Odd harmonics as in a square wave, but falling faster: the third has 1 / (9 * 0.6 + 0.4) =
  // 0.17 instead of a third.
  for (int n = 1; n <= 9; n += 2) t.partials.push_back({static_cast<double>(n), 1.0 / (n * n * 0.6 + 0.4), decay});
  t.attack = 0.006;
  t.release = 0.03;
  return t;
}

Track::Track(double seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0.0) {}

void Track::Tone(double start, double seconds, double from, double to, const Timbre& timbre, double gain) {
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(seconds * kRate);
  // Phase is accumulated sample by sample. Computing it as frequency times t would make it jump
  // whenever a glide or vibrato changes the frequency.
  std::vector<double> phase(timbre.partials.size(), 0.0);
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double progress = t / seconds;
    // Glides move evenly in pitch, not in frequency.
    double frequency = from * std::pow(to / from, progress);
    if (timbre.vibratoDepth > 0) {
      // The vibrato comes in gently after the attack.
      const double depth = timbre.vibratoDepth * std::min(1.0, t / 0.25);
      frequency *= 1.0 + depth * std::sin(kTwoPi * timbre.vibratoRate * t);
    }
    double envelope = std::min(1.0, t / timbre.attack);
    const double left = seconds - t;
    // The release lies inside the note's length, so a note is silent by the time its seconds are
    // over.
    if (left < timbre.release) envelope *= std::max(0.0, left / timbre.release);
    double value = 0;
    for (std::size_t p = 0; p < timbre.partials.size(); ++p) {
      const Partial& partial = timbre.partials[p];
      const double f = frequency * partial.ratio;
      phase[p] += kTwoPi * f / kRate;
      // Frequencies from 22050 Hz up would fold back as false lower tones. The phase has already
      // moved on, so a partial that glides back below the limit continues in step.
      if (f >= kRate / 2) continue;  // above what the file can hold
      const double fall = partial.decay > 0 ? std::exp(-t / partial.decay) : 1.0;
      value += partial.level * fall * std::sin(phase[p]);
    }
    samples_[first + i] += gain * envelope * value;
  }
}

void Track::Noise(double start, double seconds, double low, double high, double decay, double gain, uint32_t seed) {
  // The qualifier is needed because inside Track the plain name means this method.
  synth::Noise noise(seed);
  const double a = Coefficient(high);
  const double b = Coefficient(low);
  double lowPassed = 0;
  double floor = 0;
  const auto first = static_cast<std::size_t>(start * kRate);
  const auto count = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    lowPassed += a * (noise.Next() - lowPassed);
    // The first filter removes what lies above high; the second follows what lies below low, and
    // subtracting it leaves the band between.
    floor += b * (lowPassed - floor);
    const double band = lowPassed - floor;
    const double envelope = std::min(1.0, t / 0.0008) * std::exp(-t / decay);
    samples_[first + i] += gain * envelope * band;
  }
}

std::vector<int16_t> Track::Finish(double peak) const {
  double loudest = 0;
  for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A silent track gets scale 0 instead of a division by zero.
  const double scale = loudest > 0 ? peak / loudest : 0;
  const std::size_t fade = static_cast<std::size_t>(0.003 * kRate);
  std::vector<int16_t> out(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double v = samples_[i] * scale;
    // Counts down to 0 at the last sample, so both ends reach exactly zero and do not click. The
    // fade takes 132 samples and comes after the scaling, so a peak inside it ends up lower.
    const std::size_t fromEnd = samples_.size() - 1 - i;
    if (i < fade) v *= static_cast<double>(i) / fade;
    if (fromEnd < fade) v *= static_cast<double>(fromEnd) / fade;
    out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  return out;
}

// Twelve notes double the frequency: note 57 is 12 below 69 and gives 220 Hz.
double Pitch(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace synth
