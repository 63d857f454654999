/*
 * Turns tile positions into a list in drawing order, in whole 1/96 steps, and works out which
 * places lie on or beside each other. The order must be final before the lists are computed,
 * because cover and support hold indices into it and moving an entry later makes them stale. The
 * blocked test and the export to layout records both read those indices.
 */
#include "matching/placelist.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace placelist {
namespace {

// Q goes in front of P: directly to its left or directly above it, at about
// the same level.
bool GoesBefore(const clPlaceEntry& p, const clPlaceEntry& q) {
  if (q.z - p.z > kUnit - 1) return false;
  const int32_t dx = p.x - q.x, dy = p.y - q.y;
  if (dx >= 1 && dx <= kUnit && std::abs(dy) < kUnit) return true;
  return dy >= 1 && dy <= kUnit && std::abs(dx) < kUnit;
}

// True when k lies on t or beside it, from t's own height up to one tile higher. With t at (0, 0,
// 0), a k at (96, 0, 0) counts as a side neighbour and one at (48, 48, 96) as lying on it, but one
// at (96, 0, 96) meets it only along an edge and is left out.
bool Covers(const clPlaceEntry& t, const clPlaceEntry& k) {
  const int32_t dx = std::abs(k.x - t.x), dy = std::abs(k.y - t.y), dz = k.z - t.z;
  if (dz < 0 || dz > kUnit || dy > kUnit - 1 || dx > kUnit) return false;
  return !(dx == kUnit && dz == kUnit);
}

void Append(int32_t* list, int32_t value) {
  // A negative slot is open; once all are taken, the value is dropped.
  for (int k = 0; k < layoutfile::kListSize; ++k) {
    if (list[k] < 0) {
      list[k] = value;
      return;
    }
  }
}

}  // namespace

int32_t ToUnits(double value) {
  constexpr double kLimit = 1.0e8;  // far beyond any layout, far inside int32
  const double v = value * kUnit + 0.5;
  // NaN fails every comparison, so it ends up here and gives 0, while minus infinity gives the
  // lower limit. Two limited coordinates differ by at most 2e8, which int32 holds.
  if (!(v > -kLimit)) return v < 0 ? static_cast<int32_t>(-kLimit) : 0;
  return static_cast<int32_t>(std::min(v, kLimit));
}

void Order(std::vector<clPlaceEntry>& list) {
  std::stable_sort(list.begin(), list.end(), [](const clPlaceEntry& a, const clPlaceEntry& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  const std::size_t n = list.size();
  // movedTo[j] == i + 1: place j (by its position in the sorted list) has
  // already been put at position i.
  std::vector<std::size_t> key(n), movedTo(n, 0);
  for (std::size_t j = 0; j < n; ++j) key[j] = j;
  for (std::size_t i = 0; i < n; ++i) {
    // The place at i counts as already put there, so once pushed back it cannot return to i.
    // Overlapping places at (10, 0) and (0, 10) on one level each ask to go before the other and
    // would otherwise swap without end.
    movedTo[key[i]] = i + 1;
    bool moved = true;
    // A move brings a new place to i, which may want entries the scan has already passed, so
    // passes repeat until one moves nothing.
    while (moved) {
      moved = false;
      for (std::size_t a = i + 1; a < n; ++a) {
        const clPlaceEntry& p = list[i];
        const clPlaceEntry& q = list[a];
        if (q.z - p.z > kUnit - 1) break;
        if (movedTo[key[a]] == i + 1 || !GoesBefore(p, q)) continue;
        movedTo[key[a]] = i + 1;
        std::rotate(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(a),
                    list.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        // key must turn together with list, or movedTo would be looked up for the wrong place.
        std::rotate(key.begin() + static_cast<std::ptrdiff_t>(i), key.begin() + static_cast<std::ptrdiff_t>(a),
                    key.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        moved = true;
      }
    }
  }
}

void ComputeLists(std::vector<clPlaceEntry>& list) {
  const auto n = static_cast<int32_t>(list.size());
  for (clPlaceEntry& e : list) {
    std::fill(std::begin(e.cover), std::end(e.cover), -1);
    std::fill(std::begin(e.support), std::end(e.support), -1);
  }
  for (int32_t t = 0; t < n; ++t) {
    int count = 0;
    for (int32_t k = 0; k < n && count < layoutfile::kListSize; ++k) {
      if (k != t && Covers(list[t], list[k])) list[t].cover[count++] = k;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t c : list[i].cover) {
      if (c < 0) break;
      // A full support list drops i, so a place can appear in a cover list without the reverse
      // entry.
      Append(list[c].support, i);
    }
  }
}

void Build(std::vector<clPlaceEntry>& list) {
  Order(list);
  ComputeLists(list);
}

bool StartsBlocked(const std::vector<clPlaceEntry>& list, int index) {
  const clPlaceEntry& t = list[index];
  bool left = false, right = false;
  for (int32_t c : t.cover) {
    if (c < 0) break;
    const clPlaceEntry& k = list[c];
    // Covers admits nothing lower than t, so whatever gets past this line is at t's own height; an
    // equal x counts as right.
    if (k.z > t.z) return true;
    if (k.x < t.x) left = true;
    else right = true;
  }
  return left && right;
}

clLayoutData ToLayoutData(const std::vector<clPlaceEntry>& list, const std::string& name, uint16_t flags) {
  clLayoutData data;
  data.name = name;
  data.flags = flags;
  data.records.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    clLayoutRecord& r = data.records[i];
    r.x = list[i].x / static_cast<double>(kUnit);
    r.y = list[i].y / static_cast<double>(kUnit);
    r.z = list[i].z / static_cast<double>(kUnit);
    std::copy(std::begin(list[i].cover), std::end(list[i].cover), r.cover);
    std::copy(std::begin(list[i].support), std::end(list[i].support), r.support);
  }
  return data;
}

clLayoutData MakeLayout(const std::vector<clPlacePosition>& positions, const std::string& name, uint16_t flags) {
  std::vector<clPlaceEntry> list(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Keeps the input index through the sorting. The exported records follow list order, not input
    // order, and do not carry this number.
    list[i].record = static_cast<int32_t>(i);
    list[i].x = ToUnits(positions[i].x);
    list[i].y = ToUnits(positions[i].y);
    list[i].z = ToUnits(positions[i].z);
  }
  Build(list);
  return ToLayoutData(list, name, flags);
}

}  // namespace placelist
