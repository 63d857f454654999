// Writes the game's sounds: "tsln.wav" and the eleven effects in "sounds/",
// 16-bit PCM mono at 44.1 kHz.
//   make_sounds OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/wave.h"
#include "synth.h"

namespace {

using namespace synth;

// A short wooden clack: a noise tick and a few quickly dying resonances.
void Clack(Track& t, double at, double pitch, double gain, uint32_t seed) {
  // The noise band stays fixed while pitch moves the resonances below. The higher ones are quieter
  // and die sooner, and the 240 Hz one gives the clack its body.
  t.Noise(at, 0.05, 800, 6500, 0.005, gain, seed);
  t.Note(at, 0.07, 1900 * pitch, Timbre{{{1, 1, 0.018}}, 0.0005, 0.006}, 0.45 * gain);
  t.Note(at, 0.05, 2950 * pitch, Timbre{{{1, 1, 0.011}}, 0.0005, 0.006}, 0.25 * gain);
  t.Note(at, 0.04, 4300 * pitch, Timbre{{{1, 1, 0.006}}, 0.0005, 0.006}, 0.12 * gain);
  t.Note(at, 0.05, 240 * pitch, Timbre{{{1, 1, 0.012}}, 0.001, 0.006}, 0.4 * gain);
}

std::vector<int16_t> TileSound() {
  Track t(0.12);
  Clack(t, 0, 1.0, 1.0, 1);
  return t.Finish(0.6);
}

// A tick of noise that falls within 1.5 ms marks the start of a short bell at about 1568 Hz.
std::vector<int16_t> SelectSound() {
  Track t(0.18);
  t.Noise(0, 0.01, 2000, 9000, 0.0015, 0.25, 2);
  t.Note(0, 0.18, Pitch(91), Bell(0.06), 1.0);
  return t.Finish(0.5);
}

// A dull thud: the tone drops from 180 to 105 Hz while low noise covers its start.
std::vector<int16_t> BlockSound() {
  Track t(0.2);
  t.Tone(0, 0.18, 180, 105, Timbre{{{1, 1, 0.05}, {2, 0.3, 0.03}}, 0.002, 0.03}, 1.0);
  t.Noise(0, 0.06, 100, 1200, 0.02, 0.6, 3);
  return t.Finish(0.6);
}

// Two low buzzes, 220 Hz and then 185 Hz, with 0.02 s of silence between them.
std::vector<int16_t> ErrorSound() {
  Track t(0.33);
  t.Note(0, 0.13, Pitch(57), SoftSquare(0.2), 1.0);
  t.Note(0.15, 0.17, Pitch(54), SoftSquare(0.2), 1.0);
  return t.Finish(0.5);
}

// Rises a fifth, from note 88 to 95, with a faint note 100 on top of the second strike. The second
// note ends at 0.07 + 0.41 = 0.48 s, exactly the track's length.
std::vector<int16_t> RemoveSound() {
  Track t(0.48);
  t.Note(0, 0.42, Pitch(88), Bell(0.18), 0.8);
  t.Note(0.07, 0.41, Pitch(95), Bell(0.2), 0.7);
  t.Note(0.07, 0.3, Pitch(100), Bell(0.07), 0.15);
  return t.Finish(0.6);
}

// Falls a fifth, the opposite direction to RemoveSound, so the two can be told apart by ear.
std::vector<int16_t> ReplaceSound() {
  Track t(0.42);
  t.Note(0, 0.34, Pitch(83), Marimba(0.14), 0.8);
  t.Note(0.08, 0.34, Pitch(76), Marimba(0.16), 0.85);
  return t.Finish(0.55);
}

std::vector<int16_t> ShuffleSound() {
  Track t(0.78);
  constexpr int kClicks = 22;
  uint32_t jitter = 12345;
  for (int k = 0; k < kClicks; ++k) {
    // Unsigned arithmetic wraps by design, and the fixed start value gives the same rattle on
    // every run. The bits above 16 are used because the low bits of such a generator repeat
    // quickly.
    jitter = jitter * 1103515245u + 12345u;
    const double wobble = static_cast<double>((jitter >> 16) % 1000) / 1000.0;
    // Clicks are about 0.028 s apart and the wobble adds less than 0.018 s, so they stay in order.
    // The last starts before 0.61 s and has died out well within the track.
    const double at = 0.62 * k / kClicks + 0.018 * wobble;
    // Loudness rises and falls over the shuffle, from about 0.49 at the first click to almost 1 in
    // the middle.
    const double swell = 0.45 + 0.55 * std::sin(3.14159 * (k + 0.5) / kClicks);
    // A separate seed per click keeps the noise bursts from sounding identical.
    Clack(t, at, 0.85 + 0.35 * wobble, swell, 100 + static_cast<uint32_t>(k));
  }
  return t.Finish(0.6);
}

std::vector<int16_t> VictorySound() {
  Track t(1.95);
  const Timbre brass = Brass();
  const int run[] = {67, 72, 76, 79};
  // Notes overlap by 0.03 s, and the last ends at 0.39 + 0.16 = 0.55 s, just as the chord begins.
  for (int i = 0; i < 4; ++i) t.Note(0.13 * i, 0.16, Pitch(run[i]), brass, 0.55);
  // The closing chord dies away slowly instead of stopping.
  Timbre chord = brass;
  // Brass partials normally hold, with decay 0. Here the fundamental gets 2.6 s and the ninth
  // about 0.64 s, so the chord grows mellower as it fades.
  for (Partial& p : chord.partials) p.decay = 2.2 / p.ratio + 0.4;
  chord.release = 0.3;
  for (int note : {72, 76, 79, 84}) t.Note(0.55, 1.38, Pitch(note), chord, 0.42);
  const int sparkle[] = {91, 96, 100};
  for (int i = 0; i < 3; ++i) t.Note(0.55 + 0.12 * i, 1.0, Pitch(sparkle[i]), Bell(0.3), 0.3);
  return t.Finish(0.7);
}

std::vector<int16_t> CompleteSound() {
  Track t(1.15);
  const int run[] = {67, 71, 74, 79};
  // Each note starts 0.1 s after the one before but is that much shorter, so the four ring
  // together and end with the track.
  for (int i = 0; i < 4; ++i) t.Note(0.1 * i, 1.15 - 0.1 * i, Pitch(run[i]), Bell(0.45), 0.6);
  return t.Finish(0.6);
}

std::vector<int16_t> LossSound() {
  Track t(1.35);
  Timbre muted = Brass();
  // Keeps the five lowest of the nine partials for a duller tone; depth 0 makes Tone skip the
  // vibrato.
  muted.partials.resize(5);
  muted.vibratoDepth = 0;
  t.Note(0.0, 0.28, Pitch(67), muted, 0.8);
  t.Note(0.3, 0.28, Pitch(66), muted, 0.8);
  t.Note(0.6, 0.28, Pitch(65), muted, 0.8);
  Timbre last = muted;
  last.vibratoDepth = 0.012;
  last.vibratoRate = 4.5;
  last.release = 0.3;
  // After three steady notes a semitone apart, the last one sags by another semitone while the
  // vibrato returns.
  t.Tone(0.9, 0.45, Pitch(64), Pitch(63), last, 0.8);
  return t.Finish(0.55);
}

// Three soft falling flute notes: nothing more to do.
std::vector<int16_t> StuckSound() {
  Track t(0.78);
  Timbre flute{{{1, 1, 0}, {2, 0.18, 0}, {3, 0.05, 0}}, 0.03, 0.08, 5.0, 0.006};
  t.Note(0, 0.17, Pitch(76), flute, 0.8);
  t.Note(0.19, 0.17, Pitch(72), flute, 0.8);
  // Tone mixes a note in at once, so this longer fade affects the last note and not the two before
  // it.
  flute.release = 0.25;
  t.Note(0.38, 0.4, Pitch(69), flute, 0.8);
  return t.Finish(0.5);
}

// The welcome: a soft gong under a rising pentatonic chime.
std::vector<int16_t> StartupSound() {
  Track t(2.7);
  // The uneven ratios give a metallic sound. The pair 1.0 and 1.006 beats slowly: at 98 Hz they
  // differ by about 0.59 Hz, one swell every 1.7 s.
  const Timbre gong{{{1.0, 1.0, 1.8},
                     {1.006, 0.5, 1.8},
                     {1.52, 0.5, 1.2},
                     {2.0, 0.35, 1.0},
                     {2.61, 0.3, 0.8},
                     {3.17, 0.2, 0.6},
                     {4.1, 0.12, 0.4}},
                    0.015,
                    0.3};
  t.Note(0, 2.7, Pitch(43), gong, 0.45);
  t.Noise(0, 0.4, 200, 3000, 0.12, 0.12, 7);
  const struct {
    double at;
    int note;
  } melody[] = {{0.30, 81}, {0.48, 83}, {0.66, 86}, {0.92, 88}, {1.18, 86}, {1.40, 81}};
  for (const auto& m : melody) t.Note(m.at, 0.9, Pitch(m.note), Bell(0.4), 0.55);
  // The last note ends at 1.70 + 1.0 = 2.7 s; a later start would be cut off by the end of the
  // track.
  t.Note(1.70, 1.0, Pitch(86), Bell(0.8), 0.6);
  return t.Finish(0.7);
}

bool Write(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
  const std::vector<uint8_t> bytes = MakeWave(samples, static_cast<uint32_t>(kRate), 1);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed, and the write does not clear that,
  // so this test covers it as well.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder / "sounds", error);
  const struct {
    const char* file;
    std::function<std::vector<int16_t>()> make;
  } sounds[] = {
      {"tsln.wav", StartupSound},           {"sounds/error.wav", ErrorSound},
      {"sounds/shuffle.wav", ShuffleSound}, {"sounds/tile.wav", TileSound},
      {"sounds/block.wav", BlockSound},     {"sounds/select.wav", SelectSound},
      {"sounds/remove.wav", RemoveSound},   {"sounds/replace.wav", ReplaceSound},
      {"sounds/victory.wav", VictorySound}, {"sounds/complete.wav", CompleteSound},
      {"sounds/loss.wav", LossSound},       {"sounds/stuck.wav", StuckSound},
  };
  // Sounds are made one at a time as they are written, and the first failed write ends the run.
  for (const auto& sound : sounds) {
    if (!Write(folder / sound.file, sound.make())) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", (folder / sound.file).c_str());
      return 1;
    }
  }
  return 0;
}
