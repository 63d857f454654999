#pragma once
// The text layouts of another MahJongg program: a first line
// "kmahjongg-layout-v1.0" or "kmahjongg-layout-v1.1", '#' comments, in v1.1
// the grid size as lines "wN", "hN", "dN" (v1.0: 32 x 16 x 5), then one
// block of h lines per level. A grid cell is half a tile each way; a tile
// covers 2 x 2 cells marked "12" over "43", and the '1' at column c, row r
// of level l is a place at (c / 2, r / 2, l). Other cells are '.' or blank.
#include <cstddef>
#include <string>

#include "matching/layoutimport.h"

namespace kdelayout {

constexpr int kClassicWidth = 32, kClassicHeight = 16, kClassicDepth = 5;
// Far beyond any board the game can show; keeps a broken size from
// promising millions of rows.
constexpr int kMaxWidth = 512, kMaxHeight = 512, kMaxDepth = 64;

// Lenient with trailing blanks, short or missing rows (empty cells) and
// line ends of any kind; strict with anything else: an unknown character,
// a row wider than the grid, a tile missing one of its four marks, a mark
// without its tile, more levels than the depth, no tile at all, or more
// than 576 tiles. The text carries no name: `name` is used.
clImportResult Parse(const char* text, std::size_t size, const std::string& name, clImportedLayout& out,
                     std::string& error);

}  // namespace kdelayout
