#pragma once
// Fuzz targets hand their bytes to the loaders through a scratch file.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string FuzzFile(const uint8_t* data, size_t size, const char* suffix) {
  static const std::string path = "/tmp/tsln-fuzz-" + std::to_string(getpid()) + suffix;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
