// Sound files are read from the installation folder, which a user can fill
// with anything: the parser must hold on any bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/wave.h"
#include "fuzz_support.h"
#include "kestlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// As the game reads a sound: the whole regular file, then the parser.
int FuzzPath(const std::string& path) {
  clFile file;
  if (!file.Open(path)) return 0;
  const std::unique_ptr<clMemory> block = file.ReadAll(16 << 20);
  if (block) LLVMFuzzerTestOneInput(block->Data(), static_cast<std::size_t>(block->Size() - 1));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clWave wave;
  if (ParseWave(data, size, wave)) {
    // What the parser hands to the player lies inside the file, in whole frames.
    if (wave.dataOffset > size || wave.dataSize > size - wave.dataOffset) std::abort();
    if (wave.format.blockAlign == 0 || wave.dataSize % wave.format.blockAlign != 0) std::abort();
    volatile uint8_t last = data[wave.dataOffset + wave.dataSize - 1];
    (void)last;
    // Every sample is read when the sound is made ready for the output.
    const std::vector<int16_t> samples = ToMono16(data, wave, 44100);
    const double expected = static_cast<double>(wave.dataSize / wave.format.blockAlign) * 44100 / wave.format.sampleRate;
    if (static_cast<double>(samples.size()) > expected + 1) std::abort();
  }
  return 0;
}
