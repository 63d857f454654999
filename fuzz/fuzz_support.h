#pragma once
// Fuzz targets hand their bytes to the loaders through a scratch file.
// Each target also names the readers it fuzzes in FuzzPath, which reads a
// file by its path as the program does: the fuzzer's bytes reach it through
// the scratch file, and the special-file test hands it FIFOs, folders and
// devices ("--path" of the plain replay program).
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

// The readers of the target on one file; defined by every target.
int FuzzPath(const std::string& path);
