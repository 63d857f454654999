#pragma once
// Where the program's data files live: tile sets, symbols, the interface
// image and pictures sit next to the program.
#include <string>

namespace graphics {

// TSLN_DATA_DIR when set (tests and generators), else the folder of the
// running program.
std::string ProgramFolder();
// An absolute path is returned as it is; a relative one is taken inside the
// program folder.
std::string ProgramFilePath(const std::string& name);

}  // namespace graphics
