// Runs a fuzz target over the files named on the command line, so the
// targets build and can replay findings without libFuzzer. After "--path"
// the files are handed by their paths to the target's readers instead,
// unread here: that is how FIFOs, folders and devices reach them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--path") == 0) {
    for (int i = 2; i < argc; ++i) {
      FuzzPath(argv[i]);
      std::printf("read %s\n", argv[i]);
    }
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    std::printf("ran %s (%zu bytes)\n", argv[i], bytes.size());
  }
  return 0;
}
