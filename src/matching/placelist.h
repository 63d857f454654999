#pragma once
// The place list made whenever a layout is saved (and by the editor on
// every redraw): places in 1/96 of a tile, put into drawing order, with the
// coverList and supportList that the free rule and the deal generator read.
#include <cstdint>
#include <string>
#include <vector>

#include "matching/layoutfile.h"

struct clPlaceEntry {
  int32_t record = 0;  // the caller's number for the place (editor: board record)
  int32_t x = 0, y = 0, z = 0;  // 1/96 of a tile
  int32_t cover[layoutfile::kListSize] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t support[layoutfile::kListSize] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

struct clPlacePosition {
  double x = 0.0, y = 0.0, z = 0.0;
};

namespace placelist {

constexpr int32_t kUnit = 96;

// int(value * 96 + 0.5), kept inside a range where the list rules cannot
// overflow (and NaN becomes 0).
int32_t ToUnits(double value);

// Sorts by z, y, x, then moves every place that lies directly to the left
// of, or directly above, a place at about the same level in front of it.
// Overlapping places can ask for each other first; each place is moved to
// a given position at most once, so the ordering always ends.
void Order(std::vector<clPlaceEntry>& list);

// coverList of each place in list order (list indices), then supportList
// as the reverse relation; both keep at most 8 entries.
void ComputeLists(std::vector<clPlaceEntry>& list);

// Order and lists together.
void Build(std::vector<clPlaceEntry>& list);

// How the editor draws a place: blocked when a place of its coverList lies
// higher, or when it has places at its level or lower on both sides.
bool StartsBlocked(const std::vector<clPlaceEntry>& list, int index);

// A layout ready to be written: positions divided by 96, lists copied.
clLayoutData ToLayoutData(const std::vector<clPlaceEntry>& list, const std::string& name, uint16_t flags);

// From real positions (imports, generated layouts) to a finished layout.
clLayoutData MakeLayout(const std::vector<clPlacePosition>& positions, const std::string& name,
                        uint16_t flags);

}  // namespace placelist
