#pragma once
// Shared by the import tests: places as comparable triples, the fixture
// folder, and the small pyramid every fixture format holds.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "matching/placelist.h"

namespace testing_support {

using Position = std::tuple<double, double, double>;

inline std::vector<Position> Sorted(const std::vector<clPlacePosition>& places) {
  std::vector<Position> out;
  for (const clPlacePosition& p : places) out.emplace_back(p.x, p.y, p.z);
  std::sort(out.begin(), out.end());
  return out;
}

inline std::vector<Position> Sorted(std::vector<Position> positions) {
  std::sort(positions.begin(), positions.end());
  return positions;
}

inline std::filesystem::path ImportFixture(const std::string& name) {
  const char* source = std::getenv("TSLN_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests/matching/fixtures" / name;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pyramid of fixtures/pyramid.layout and the first map of
// fixtures/pyramid.map: a 6 x 4 base with one tile half a row down at each
// end, 4 x 2 on level 1, two tiles on level 2.
inline std::vector<Position> Pyramid() {
  std::vector<Position> places;
  for (int y = 0; y < 4; ++y) {
    for (int x = 1; x <= 6; ++x) places.emplace_back(x, y, 0);
  }
  places.emplace_back(0, 1.5, 0);
  places.emplace_back(7, 1.5, 0);
  for (int y = 1; y <= 2; ++y) {
    for (int x = 2; x <= 5; ++x) places.emplace_back(x, y, 1);
  }
  places.emplace_back(3, 1.5, 2);
  places.emplace_back(4, 1.5, 2);
  return Sorted(places);
}

}  // namespace testing_support
