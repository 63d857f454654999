#pragma once
// The text formats the layout editor imports. None carries lists: the
// positions go through placelist::MakeLayout when the layout is built.
#include <cstddef>
#include <string>
#include <vector>

#include "matching/placelist.h"

struct clImportedLayout {
  std::string name;
  std::vector<clPlacePosition> places;
  // What the player may want to fix in the editor (an odd number of places,
  // tiles resting on nothing...). Filled by ImportAny; the import itself
  // still succeeds.
  std::vector<std::string> warnings;
};

// How a reader answered: the text is not in its format at all (the next
// reader may take it), it is in its format but broken (the error says
// where), or it was read.
enum class clImportResult { kNotThisFormat, kBroken, kRead };

namespace layoutimport {

// No layout file of any of these formats comes near this; larger files are
// not read.
constexpr int64_t kMaxImportBytes = 1 << 20;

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
// first). On failure `error` says why, in words for the player; on success
// out.warnings lists what the player may want to fix.
bool ImportAny(const std::string& path, clImportedLayout& out, const std::string& mapName, std::string& error);

// The names of the maps in a file holding maps, in file order (empty for
// every other file), so the editor can let the player choose.
std::vector<std::string> MapNames(const std::string& path);

// What is odd about a set of places, in words for the player: an odd
// count (one place always stays empty), places at level 1 or higher with
// nothing under them, several places at one position. Empty when nothing is.
std::vector<std::string> Check(const std::vector<clPlacePosition>& places);

// The file's own name without folder and extension, cut to 63 bytes: the
// layout name for formats that carry none.
std::string NameFromPath(const std::string& path);

}  // namespace layoutimport
