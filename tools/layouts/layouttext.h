#pragma once
// The text descriptions of the layouts we ship (data/layouts/*.txt).
//
//   # a comment
//   name Standard                 the layout name (required)
//   level Z [DX DY]               a picture of one level, shifted by DX, DY tiles
//   |#######|                     one row of tiles; each character is one tile cell:
//                                 '.' or ' ' nothing, '#' a tile at (column, row),
//                                 '>' half a tile to the right, 'v' half a tile down,
//                                 '+' both
//   stack [DX DY]                 a height map: digit h at a cell stacks tiles on
//                                 levels 0 .. h-1 ('.' or ' ' nothing)
//
// Rows of a picture start with '|'; a closing '|' is optional and ignored.
#include <string>
#include <vector>

#include "matching/placelist.h"

struct clLayoutText {
  std::string name;
  std::vector<clPlacePosition> places;
};

namespace layouttext {

// False with a message (line number and reason) on any error.
bool Parse(const std::string& text, clLayoutText& out, std::string& error);

// Problems a shipped layout must not have: no places or an odd number, more
// than 576, two places overlapping on one level, a place above level 0
// resting on nothing. Empty when fine.
std::string Check(const std::vector<clPlacePosition>& places);

}  // namespace layouttext
