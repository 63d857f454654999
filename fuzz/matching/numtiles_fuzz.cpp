/*
 * Runs imported NumTiles layouts through the board exercise, read from a path or parsed straight
 * from memory.
 */
#include "board_exercise.h"
#include "fuzz_support.h"
#include "matching/layoutimport.h"

int FuzzPath(const std::string& path) {
  clImportedLayout imported;
  if (layoutimport::ReadNumTiles(path, imported)) ExerciseBoard(placelist::MakeLayout(imported.places, imported.name, 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clImportedLayout imported;
  if (!layoutimport::ParseNumTiles(reinterpret_cast<const char*>(data), size, "fuzz.pat", imported)) return 0;
  // The imported places and name become layout data first, the form ExerciseBoard loads.
  ExerciseBoard(placelist::MakeLayout(imported.places, imported.name, 0));
  return 0;
}
