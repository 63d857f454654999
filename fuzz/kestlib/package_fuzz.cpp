/*
 * Looks up a package's chunks by tag and reads what it finds.
 */
#include "fuzz_support.h"
#include "kestlib/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPath(FuzzFile(data, size, ".pkg"));
}

int FuzzPath(const std::string& path) {
  clChunk chunk;
  if (!chunk.Open(path)) return 0;
  for (int32_t tag : {MakeTag("TILE"), MakeTag("SYMB"), kTagVersion, 0}) {
    const int n = chunk.Count(tag);
    // Unless the cap of 64 stops it first, k reaches n itself, so a count of 0 still tries Find
    // once.
    for (int k = 0; k <= n && k < 64; ++k) {
      if (!chunk.Find(tag, k)) continue;
      int32_t v = 0;
      chunk.ReadNumber(v);
      auto rest = chunk.ReadRest();
      (void)rest;
    }
  }
  return 0;
}
