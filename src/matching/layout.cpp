/*
 * Holds the board of one game and answers which tiles are free, which of them pair up and whether
 * a pair may be taken. Loading runs from name to index to file to Load, which copies the records,
 * filters their lists, moves the board to start at 0 and sets the shades. A place's id is its
 * index in places_, cover_ and support_ alike. Taking or putting back a pair changes only inPlay;
 * the free rule reads those flags afresh on every call, so no list of free tiles has to be kept up
 * to date.
 */
#include "matching/layout.h"

#include <algorithm>
#include <cmath>

#include "graphics/tileface.h"
#include "kestlib/notice.h"
#include "kestlib/text.h"
#include "matching/deal.h"
#include "matching/layoutindex.h"

clLayout::clLayout() { Initialize(); }

bool clLayout::Initialize() {
  Clear();
  return true;
}

// Every record gets its id and lists of -1, not only those a layout will use. shading_ is left
// alone, so the option outlasts a load.
void clLayout::Clear() {
  for (int i = 0; i < kMaxPlaces; ++i) {
    places_[static_cast<std::size_t>(i)] = clTile{};
    places_[static_cast<std::size_t>(i)].id = i;
    cover_[static_cast<std::size_t>(i)].fill(-1);
    support_[static_cast<std::size_t>(i)].fill(-1);
  }
  count_ = columns_ = rows_ = levels_ = 0;
  flags_ = 0;
  name_.clear();
}

bool clLayout::LoadByName(const std::string& name) {
  const int i = LayoutIndex().IndexOf(name);
  return i >= 0 && LoadByIndex(i);
}

bool clLayout::LoadByIndex(int i) {
  const clLayoutIndex& index = LayoutIndex();
  if (i < 0 || i >= index.Count()) return false;
  if (!LoadFile(index.FullPathOf(i))) return false;
  // The index's name replaces the one Load took from the file.
  name_ = index.NameOf(i);
  // This test is made only here; LoadFile and Load accept a layout on which no pair can be dealt.
  if (!clDeal::CanDealAPair(*this)) {
    kest::Notice(kest::Format("The layout \"%s\" cannot be played: no two of its places can ever be dealt "
                              "together.",
                              index.NameOf(i).c_str()));
    Clear();
    return false;
  }
  return true;
}

bool clLayout::LoadFile(const std::string& path) {
  clLayoutData data;
  if (!layoutfile::Read(path, data)) {
    Clear();
    return false;
  }
  return Load(data);
}

bool clLayout::Load(const clLayoutData& data) {
  // Clearing first leaves an empty board on an early return and -1 behind the list entries copied
  // below.
  Clear();
  if (data.records.size() > static_cast<std::size_t>(kMaxPlaces)) return false;
  count_ = static_cast<int>(data.records.size());
  for (int i = 0; i < count_; ++i) {
    const clLayoutRecord& r = data.records[static_cast<std::size_t>(i)];
    clTile& t = places_[static_cast<std::size_t>(i)];
    t.x = r.x;
    t.y = r.y;
    t.z = r.z;
    // Only entries naming another place of this layout are kept (files are
    // checked when read; data made in memory is checked here the same way).
    int kc = 0, ks = 0;
    // Stops at the first negative entry and packs what is kept. For place 2 of 5, {1, 2, 9, 4, -1}
    // becomes {1, 4, -1}: 2 is the place itself and 9 does not exist.
    for (int k = 0; k < kListSize && r.cover[k] >= 0; ++k) {
      if (r.cover[k] < count_ && r.cover[k] != i) cover_[static_cast<std::size_t>(i)][static_cast<std::size_t>(kc++)] = r.cover[k];
    }
    for (int k = 0; k < kListSize && r.support[k] >= 0; ++k) {
      if (r.support[k] < count_ && r.support[k] != i) support_[static_cast<std::size_t>(i)][static_cast<std::size_t>(ks++)] = r.support[k];
    }
  }
  Normalise();
  if (columns_ > layoutfile::kMaxExtent || rows_ > layoutfile::kMaxExtent || levels_ > layoutfile::kMaxExtent) {
    Clear();
    return false;
  }
  // Has to follow Normalise, because ShadeFor uses levels_ and the shifted z.
  for (int i = 0; i < count_; ++i) Place(i).shade = ShadeFor(Place(i).z);
  name_ = data.name;
  flags_ = data.flags;
  return true;
}

// The board starts at 0 in every direction, and a fractional extent is
// centred in whole tiles.
void clLayout::Normalise() {
  if (count_ == 0) {
    columns_ = rows_ = levels_ = 1;
    return;
  }
  double lo[3] = {places_[0].x, places_[0].y, places_[0].z};
  double hi[3] = {lo[0], lo[1], lo[2]};
  for (int i = 1; i < count_; ++i) {
    const clTile& t = Place(i);
    const double v[3] = {t.x, t.y, t.z};
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], v[a]);
      hi[a] = std::max(hi[a], v[a]);
    }
  }
  int extent[3];
  double origin[3];
  for (int a = 0; a < 3; ++a) {
    const double span = hi[a] - lo[a];
    // Spans are bounded by the file checks; clamp anyway so the int
    // conversion below stays defined for data made in memory.
    const double bounded = std::isfinite(span) ? std::clamp(span, 0.0, 1.0e6) : 1.0e6;
    extent[a] = layoutfile::ExtentOf(bounded);
    // A span of 2.5 is rounded up to 3 and the spare 0.5 is split, so the origin lies 0.25 below
    // the lowest tile and the tiles run from 0.25 to 2.75.
    origin[a] = lo[a] - (std::ceil(bounded) - bounded) / 2;
  }
  columns_ = extent[0];
  rows_ = extent[1];
  levels_ = extent[2];
  for (int i = 0; i < count_; ++i) {
    clTile& t = Place(i);
    t.x -= origin[0];
    t.y -= origin[1];
    t.z -= origin[2];
  }
}

int32_t clLayout::ShadeFor(double z) const {
  if (!shading_) return 0;
  // With 3 levels, z = 0 gives 3 - 1 = 2 and z = 2 gives 3 - 3 = 0, so higher places get smaller
  // shades. The extra 0.01 keeps a z just under a whole number from dropping a level.
  return levels_ - static_cast<int32_t>(std::clamp(z + 1.01, -1.0e6, 1.0e6));
}

// One tile above blocks, and so does a pair of neighbours with one on each side. No distances are
// measured: the cover list alone decides which tiles count. A tile out of play is reported as not
// blocked, which is why IsFree tests inPlay as well.
bool clLayout::IsBlocked(const clTile& tile) const {
  if (!tile.inPlay || tile.id < 0 || tile.id >= kMaxPlaces) return false;
  bool left = false, right = false;
  for (int32_t k : cover_[static_cast<std::size_t>(tile.id)]) {
    // Kept entries are packed at the front, so the first negative one ends the list.
    if (k < 0) break;
    const clTile& other = places_[static_cast<std::size_t>(k)];
    if (!other.inPlay) continue;
    if (other.z > tile.z) return true;
    if (other.x < tile.x) left = true;
    else right = true;
    if (left && right) return true;
  }
  return false;
}

int clLayout::TileAt(int px, int py, const FaceRectFn& faceRect) const {
  // Goes from the last place down, so where face rectangles overlap the higher id wins.
  for (int i = count_ - 1; i >= 0; --i) {
    const clTile& t = Place(i);
    if (!t.inPlay) continue;
    const clFaceRect r = faceRect(t);
    // A face from 10 to 50 is hit from 12 to 47.
    if (px >= r.left + 2 && px < r.right - 2 && py >= r.top + 2 && py < r.bottom - 2) return i;
  }
  return -1;
}

// Only the partners are tested for being free, not `id` itself; it comes first in each pair.
std::vector<clTilePair> clLayout::MatchesFor(int id) const {
  std::vector<clTilePair> pairs;
  if (id < 0 || id >= count_) return pairs;
  const int cls = tileface::MatchClass(Place(id).face);
  for (int i = 0; i < count_; ++i) {
    if (i != id && IsFree(i) && tileface::MatchClass(Place(i).face) == cls) pairs.push_back({id, i});
  }
  return pairs;
}

std::vector<clTilePair> clLayout::AllMatches() const {
  std::vector<int> free;
  free.reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) {
    if (IsFree(i)) free.push_back(i);
  }
  std::vector<clTilePair> pairs;
  std::vector<int> group;
  for (int cls = 0; cls < tileface::kMatchClasses; ++cls) {
    group.clear();
    for (int i : free) {
      if (tileface::MatchClass(Place(i).face) == cls) group.push_back(i);
    }
    // Each pair appears once, lower id first: four free tiles of a class give six pairs.
    for (std::size_t a = 0; a < group.size(); ++a) {
      for (std::size_t b = a + 1; b < group.size(); ++b) pairs.push_back({group[a], group[b]});
    }
  }
  return pairs;
}

bool clLayout::HasPair() const {
  bool seen[tileface::kMatchClasses] = {};
  for (int i = 0; i < count_; ++i) {
    if (!IsFree(i)) continue;
    const int cls = tileface::MatchClass(Place(i).face);
    // A class outside the table cannot index `seen`, so such a tile is passed over.
    if (cls < 0 || cls >= tileface::kMatchClasses) continue;
    if (seen[cls]) return true;
    seen[cls] = true;
  }
  return false;
}

bool clLayout::AtMostOneFree() const {
  int free = 0;
  for (int i = 0; i < count_ && free < 2; ++i) {
    if (IsFree(i)) ++free;
  }
  return free < 2;
}

bool clLayout::IsEmpty() const {
  for (int i = 0; i < count_; ++i) {
    if (Place(i).inPlay) return false;
  }
  return true;
}

clBoardStatus clLayout::CountStatus() const {
  clBoardStatus status;
  int perClass[tileface::kMatchClasses] = {};
  for (int i = 0; i < count_; ++i) {
    if (!Place(i).inPlay) continue;
    ++status.tiles;
    // Blocked tiles count as tiles but add nothing to the matches.
    if (IsBlocked(i)) continue;
    const int cls = tileface::MatchClass(Place(i).face);
    if (cls >= 0 && cls < tileface::kMatchClasses) ++perClass[cls];
  }
  // c free tiles of one class form c * (c - 1) / 2 pairs: 1 gives 0, 3 give 3, 4 give 6.
  for (int c : perClass) status.matches += c * (c - 1) / 2;
  return status;
}

bool clLayout::CanTakePair(int a, int b) const {
  // The range test comes first because IsFree and Place index without checking.
  if (a < 0 || b < 0 || a >= count_ || b >= count_ || a == b) return false;
  return IsFree(a) && IsFree(b) && Place(a).Matches(Place(b));
}

bool clLayout::TakePair(int a, int b) {
  if (!CanTakePair(a, b)) return false;
  // The records and lists stay; IsBlocked skips tiles out of play, so this alone frees the
  // neighbours.
  Place(a).inPlay = Place(b).inPlay = false;
  return true;
}

// Checks the range only, so the caller must name a pair that was really taken.
void clLayout::PutBackPair(int a, int b) {
  for (int id : {a, b}) {
    if (id >= 0 && id < count_) Place(id).inPlay = true;
  }
}
