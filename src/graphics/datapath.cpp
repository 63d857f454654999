/*
 * Resolves data file names against the folder in TSLN_DATA_DIR or, failing that, the program's own
 * folder.
 */
#include "graphics/datapath.h"

#include <cstdlib>

#include "kestlib/file.h"

namespace graphics {

std::string ProgramFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* dir = std::getenv("TSLN_DATA_DIR"); dir && *dir) return dir;
  const std::string program = kest::ProgramPath();
  const auto cut = program.find_last_of(kest::kSeparator);
  return cut == std::string::npos ? std::string(".") : program.substr(0, cut);
}

std::string ProgramFilePath(const std::string& name) {
  if (!name.empty() && name[0] == kest::kSeparator) return name;
  return ProgramFolder() + kest::kSeparator + name;
}

}  // namespace graphics
