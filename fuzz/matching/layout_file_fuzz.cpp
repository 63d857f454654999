/*
 * Reads a layout by its path through layoutfile, exercises the board, then loads the file again
 * through clLayout.
 */
#include "board_exercise.h"
#include "fuzz_support.h"
#include "matching/layoutfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPath(FuzzFile(data, size, ".layout"));
}

int FuzzPath(const std::string& path) {
  clLayoutHeader header;
  (void)layoutfile::ReadHeader(path, header);
  (void)layoutfile::IsWritable(path);
  clLayoutData layout;
  // A refused file ends here, before LoadFile.
  if (!layoutfile::Read(path, layout)) return 0;
  ExerciseBoard(layout);
  clLayout board;
  board.LoadFile(path);
  return 0;
}
