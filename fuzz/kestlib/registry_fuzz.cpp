// The settings file's text: decoding any bytes must not crash, and what was
// decoded must come back the same after it is written again.
#include <cstdlib>
#include <string>

#include "kestlib/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!kest::SettingsTextRoundTrips(text)) std::abort();
  return 0;
}
