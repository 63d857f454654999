#include "board_exercise.h"
#include "fuzz_support.h"
#include "matching/layoutfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFile(data, size, ".layout");
  clLayoutHeader header;
  (void)layoutfile::ReadHeader(path, header);
  (void)layoutfile::IsWritable(path);
  clLayoutData layout;
  if (!layoutfile::Read(path, layout)) return 0;
  ExerciseBoard(layout);
  return 0;
}
