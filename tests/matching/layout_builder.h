#pragma once
// Small boards for tests, from positions in tile units.
#include <memory>
#include <string>
#include <vector>

#include "matching/layout.h"
#include "matching/placelist.h"

namespace testing_support {

inline std::unique_ptr<clLayout> BoardOf(const std::vector<clPlacePosition>& places, const std::string& name = "Test") {
  auto board = std::make_unique<clLayout>();
  board->Load(placelist::MakeLayout(places, name, 0));
  return board;
}

// A row of n places at level z starting at x.
inline std::vector<clPlacePosition> Row(int n, double x = 0, double y = 0, double z = 0) {
  std::vector<clPlacePosition> row;
  for (int i = 0; i < n; ++i) row.push_back({x + i, y, z});
  return row;
}

inline void SetAllInPlay(clLayout& board, bool inPlay = true) {
  for (int i = 0; i < board.Count(); ++i) board.Place(i).inPlay = inPlay;
}

// The data folder of the build: the generated layouts live there.
inline std::string InstalledLayout(const std::string& relative) {
  const char* dir = std::getenv("TSLN_DATA_DIR");
  return std::string(dir ? dir : ".") + "/" + relative;
}

}  // namespace testing_support
