#include "board_exercise.h"
#include "fuzz_support.h"
#include "matching/layoutimport.h"

int FuzzPath(const std::string& path) {
  clImportedLayout imported;
  if (layoutimport::ReadKyodai(path, imported)) ExerciseBoard(placelist::MakeLayout(imported.places, imported.name, 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clImportedLayout imported;
  if (!layoutimport::ParseKyodai(reinterpret_cast<const char*>(data), size, imported)) return 0;
  // The editor builds the lists of an import the same way it saves.
  ExerciseBoard(placelist::MakeLayout(imported.places, imported.name, 0));
  return 0;
}
