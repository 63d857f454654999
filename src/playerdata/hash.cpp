#include "playerdata/hash.h"

#include "kestlib/file.h"

#include <cstdio>

namespace {

uint32_t Step(uint32_t h, const uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) h = h * 31u + bytes[i];
  return h;
}

uint32_t Final(uint32_t h) { return h == 0 ? 1 : h; }

}  // namespace

uint32_t StringHash(std::string_view text) {
  return Final(Step(0, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

uint32_t StringHash(const char* text) { return text ? StringHash(std::string_view(text)) : 0; }

uint32_t FileHash(const std::string& path) {
  // Regular files only: a FIFO would wait and a device never end.
  std::FILE* file = kest::OpenRegularStream(path);
  if (!file) return 0;
  uint8_t buffer[65536];
  uint32_t h = 0;
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) h = Step(h, buffer, n);
  // A folder opens but does not read: that is no file to hash.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? 0 : Final(h);
}
