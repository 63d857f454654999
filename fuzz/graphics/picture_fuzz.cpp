// PNG and JPEG files through libpng and libjpeg; the first byte picks the
// decoder so one corpus covers both.
#include "fuzz_support.h"
#include "graphics/image.h"

namespace {

void Decode(const std::string& path, bool png) {
  clImage image;
  if (png ? image.DecodePng(path) : image.DecodeJpeg(path)) {
    uint32_t sum = 0;
    for (int y = 0; y < image.Height(); y += 7) sum += image.Pixel(image.Width() - 1, y);
    if (sum == 0x12345678u) std::abort();
  }
}

}  // namespace

int FuzzPath(const std::string& path) {
  Decode(path, true);
  Decode(path, false);
  clImage image;
  image.LoadFile(path);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool png = data[0] & 1;
  Decode(FuzzFile(data + 1, size - 1, png ? ".png" : ".jpg"), png);
  return 0;
}
