#pragma once
// The XML maps of another MahJongg program: <mahjongg> holding one or more
// <map name="..." scorename="...">, each made of <tile x y [z]>,
// <row y left right [z]>, <column x top bottom [z]> and
// <block left right top bottom [z]>, alone or inside <layer z="...">. All
// numbers are tile units (halves allowed); a row, column or block fills
// whole-tile steps from one end to the other, both included. An element's
// level is its own z, else its layer's, else 0.
#include <cstddef>
#include <string>
#include <vector>

#include "matching/layoutimport.h"

namespace gnomemap {

// Positions beyond this (or below 0) are refused: no board the game can
// show reaches it.
constexpr double kMaxCoordinate = 200.0;

// Reads the map named `mapName` (empty: the first). Not this format: not
// XML, or another root element. Broken: badly formed XML, no map (or none
// of that name), an element a map cannot hold, a missing or bad number, a
// row, column or block whose ends are the wrong way round, or more than
// 576 tiles. The map's name is the layout name (`fallbackName` when the
// map has none).
clImportResult Parse(const char* text, std::size_t size, const std::string& mapName, const std::string& fallbackName,
                     clImportedLayout& out, std::string& error);

// The names of the maps in file order; empty when the text is not a map
// file. A map without a name is listed as "".
std::vector<std::string> Names(const char* text, std::size_t size);

}  // namespace gnomemap
