#pragma once
// A small additive synthesiser for the game's sound effects: tones made of
// decaying partials, pitch glides, filtered noise bursts, all mixed into one
// mono track. Everything is computed from the arguments alone, so the same
// program always writes the same files.
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kRate = 44100.0;

// One partial of a tone: frequency ratio, loudness, and how many seconds it
// takes to fall to 1/e (0: it holds for the whole note).
struct Partial {
  double ratio;
  double level;
  double decay;
};

struct Timbre {
  std::vector<Partial> partials;
  double attack = 0.004;   // seconds to full level
  double release = 0.015;  // fade at the end of the note
  double vibratoRate = 0;  // Hz
  double vibratoDepth = 0; // fraction of the frequency
};

// Ready-made timbres.
Timbre Bell(double decay);
Timbre Marimba(double decay);
Timbre Brass();
Timbre SoftSquare(double decay);

class Track {
 public:
  explicit Track(double seconds);

  // A note of `seconds` starting at `start`; the pitch glides from `from` to
  // `to` Hz (the same for a steady note).
  void Tone(double start, double seconds, double from, double to, const Timbre& timbre, double gain);
  void Note(double start, double seconds, double frequency, const Timbre& timbre, double gain) {
    Tone(start, seconds, frequency, frequency, timbre, gain);
  }
  // Noise through a band pass between `low` and `high` Hz, falling to 1/e in
  // `decay` seconds.
  void Noise(double start, double seconds, double low, double high, double decay, double gain, uint32_t seed);

  // Scales the loudest sample to `peak` (of full scale), fades both ends
  // and returns 16-bit samples.
  std::vector<int16_t> Finish(double peak) const;

 private:
  std::vector<double> samples_;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Pitch(int midiNote);

}  // namespace synth
