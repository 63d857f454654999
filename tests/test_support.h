#pragma once
// Shared helpers for tests: scratch folders and small file writers.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// Where a test saves a picture of a screen: test-output/screenshots.
// At a display scale other than 1 the name ends in the scale ("-2x").
inline std::string ScreenshotPath(const std::string& name) {
  const char* out = std::getenv("TSLN_TEST_OUT");
  const std::filesystem::path dir = std::filesystem::path(out ? out : ".") / "screenshots";
  std::filesystem::create_directories(dir);
  const char* scale = std::getenv("QT_SCALE_FACTOR");
  const std::string suffix = scale && *scale && std::string(scale) != "1" ? std::string("-") + scale + "x" : "";
  // Callers give the name with or without its ".png".
  const std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
  return (dir / (stem + suffix + ".png")).string();
}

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

// Runs `work` in a child process and answers whether it ended by itself
// within `seconds` with exit status 0. A reader that waits for ever on a
// FIFO or reads a device without end is killed instead, so the test fails
// rather than hangs. `work` answers whether its own checks held.
inline bool FinishesWithin(const std::function<bool()>& work, double seconds = 20) {
  const pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  if (pid < 0) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Special files every reader meets in these tests: a FIFO nobody writes
// to, a folder, and devices that never end or cannot be read.
inline std::vector<std::string> SpecialFiles(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "folder");
  mkfifo((dir / "fifo").c_str(), 0644);
  return {(dir / "fifo").string(), (dir / "folder").string(), "/dev/zero", "/dev/null", "/dev/full"};
}

}  // namespace testing_support
