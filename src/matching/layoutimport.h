#pragma once
// The two text formats the layout editor imports. Neither carries lists:
// the positions go through placelist::MakeLayout when the layout is built.
#include <cstddef>
#include <string>
#include <vector>

#include "matching/placelist.h"

struct clImportedLayout {
  std::string name;
  std::vector<clPlacePosition> places;
};

namespace layoutimport {

// Kyodai: "Kyodai" on the first line, the name line (cut at " by "), then
// 5 x 20 x 34 digits zero or one (level, row, column), each one a place at
// (column / 2, row / 2, level). Anything else, or more than 576 places,
// rejects the text.
bool ParseKyodai(const char* text, std::size_t size, clImportedLayout& out);
bool ReadKyodai(const std::string& path, clImportedLayout& out);

// NumTiles pattern: "NumTiles=<decimal>" gives the count (1 to 576), lines
// "<two hex digits>=<hex v>" give place v's position (v >> 16) / 2,
// ((v >> 8) & 255) / 2, v & 255. Comments start with ';'. The name is the
// file path, cut to 63 bytes.
bool ParseNumTiles(const char* text, std::size_t size, const std::string& name, clImportedLayout& out);
bool ReadNumTiles(const std::string& path, clImportedLayout& out);

// Any format the editor imports. The extension picks the first reader
// (".layout" the layout file, ".lay" Kyodai); when it fails, or for any
// other extension, the readers are tried in the order NumTiles pattern,
// Kyodai, layout file, then the text layouts and XML maps of other
// programs. `mapName` picks a map of a file holding several (empty: the
// first). On failure `error` says why, in words for the player.
bool ImportAny(const std::string& path, clImportedLayout& out, const std::string& mapName, std::string& error);

// The names of the maps in a file holding several (empty for other files),
// so the editor can let the player choose.
std::vector<std::string> MapNames(const std::string& path);

}  // namespace layoutimport
