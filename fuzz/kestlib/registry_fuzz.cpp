// The settings file's text: decoding any bytes must not crash, and what was
// decoded must come back the same after it is written again.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "fuzz_support.h"
#include "kestlib/registry.h"

// The settings file by its path: a private configuration folder whose
// settings file is a link to the path, then a key opened, written and read.
int FuzzPath(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / ("tsln-fuzz-settings-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "Vantrel");
  fs::create_symlink(fs::absolute(path), home / "Vantrel" / "TSLN.ini");
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  {
    clRegistryKey key;
    uint32_t value = 0;
    key.Open("software\\Vantrel\\TSLN\\2.0\\options");
    key.ReadDword("help", value);
    key.Close();
    if (key.Create("software\\Vantrel\\TSLN\\2.0\\fuzz")) key.WriteDword("path", 1);
    key.Close();
  }
  fs::remove_all(home);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!kest::SettingsTextRoundTrips(text)) std::abort();
  return 0;
}
