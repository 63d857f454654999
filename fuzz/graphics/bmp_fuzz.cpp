// Memory bitmaps of any depth through the conversion to 32 bits.
#include <cstring>

#include "fuzz_support.h"
#include "graphics/image.h"

// Bitmap files by their path, as backgrounds are read.
int FuzzPath(const std::string& path) {
  clImage image;
  image.LoadFile(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto block = std::make_unique<clMemory>();
  if (!block->TryAllocate(static_cast<int32_t>(size) + 1)) return 0;
  if (size) std::memcpy(block->Data(), data, size);
  clImage image;
  if (image.LoadImage(std::move(block))) {
    // Touch every pixel so a bad layout shows up as a bad read.
    uint32_t sum = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) sum += image.Pixel(x, y);
    if (sum == 0x12345678u) std::abort();
  }
  return 0;
}
