#pragma once
// Shared helpers for tests: scratch folders and small file writers.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// A fresh, empty folder below the build's test output folder.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  const char* out = std::getenv("TSLN_TEST_OUT");
  std::filesystem::path base = out ? out : std::filesystem::temp_directory_path();
  std::filesystem::path dir = base / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutInt32(std::vector<uint8_t>& bytes, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The folder of the programs and generated data files.
inline std::filesystem::path DataFolder() {
  const char* dir = std::getenv("TSLN_DATA_DIR");
  return dir ? dir : ".";
}

}  // namespace testing_support
