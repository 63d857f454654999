// Sound files are read from the installation folder, which a user can fill
// with anything: the parser must hold on any bytes.
#include <cstdint>
#include <cstdlib>

#include "audio/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clWave wave;
  if (ParseWave(data, size, wave)) {
    // What the parser hands to the player lies inside the file, in whole frames.
    if (wave.dataOffset > size || wave.dataSize > size - wave.dataOffset) std::abort();
    if (wave.format.blockAlign == 0 || wave.dataSize % wave.format.blockAlign != 0) std::abort();
    volatile uint8_t last = data[wave.dataOffset + wave.dataSize - 1];
    (void)last;
  }
  return 0;
}
