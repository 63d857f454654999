// The readers of other programs' layouts (text grids and XML maps), and
// the one entry point that tries every import format on a file.
#include <algorithm>

#include "board_exercise.h"
#include "fuzz_support.h"
#include "matching/gnomemap.h"
#include "matching/kdelayout.h"
#include "matching/layoutimport.h"

namespace {

void Exercise(const clImportedLayout& imported) {
  (void)layoutimport::Check(imported.places);
  ExerciseBoard(placelist::MakeLayout(imported.places, imported.name, 0));
}

}  // namespace

int FuzzPath(const std::string& path) {
  clImportedLayout imported;
  std::string error;
  if (layoutimport::ImportAny(path, imported, "", error)) Exercise(imported);
  const std::vector<std::string> names = layoutimport::MapNames(path);
  for (std::size_t i = 0; i < std::min<std::size_t>(names.size(), 4); ++i) {
    if (layoutimport::ImportAny(path, imported, names[i], error)) Exercise(imported);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  clImportedLayout imported;
  std::string error;
  if (kdelayout::Parse(text, size, "fuzz", imported, error) == clImportResult::kRead) Exercise(imported);
  if (gnomemap::Parse(text, size, "", "fuzz", imported, error) == clImportResult::kRead) Exercise(imported);
  // A map picked by name walks past the maps before it.
  const std::vector<std::string> names = gnomemap::Names(text, size);
  if (!names.empty() &&
      gnomemap::Parse(text, size, names.back(), "fuzz", imported, error) == clImportResult::kRead) {
    Exercise(imported);
  }
  return 0;
}
