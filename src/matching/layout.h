#pragma once
// The board of one matching game: the places of a layout as tile records,
// their coverList and supportList, the board extent, and the free rule.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/tile.h"
#include "matching/layoutfile.h"

// A pixel rectangle, right and bottom exclusive.
struct clFaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// The display's top-face rectangle of a tile; the board only hit-tests it.
using FaceRectFn = std::function<clFaceRect(const clTile&)>;

struct clBoardStatus {
  int tiles = 0;    // places in play
  int matches = 0;  // pairs of free tiles in play with the same match class
};

class clLayout {
 public:
  static constexpr int kMaxPlaces = layoutfile::kMaxPlaces;
  static constexpr int kListSize = layoutfile::kListSize;

  clLayout();

  // Puts all 576 records back to empty places (ids set); always succeeds.
  bool Initialize();

  // Load from the program-wide layout index, from a file, or from a layout
  // already in memory. A failed load leaves an empty board (N = 0). A game
  // loads by name or index: those also refuse a layout on which no pair can
  // ever be dealt, and tell the player why (kest::Notice).
  bool LoadByName(const std::string& name);
  bool LoadByIndex(int i);
  bool LoadFile(const std::string& path);
  bool Load(const clLayoutData& data);

  // The "Shading" option as the game sees it; used for the shade of every
  // place at load and when dealing.
  void SetShading(bool on) { shading_ = on; }
  bool Shading() const { return shading_; }
  // levels - int(z + 1.01) with shading on, else 0.
  int32_t ShadeFor(double z) const;

  // The free rule, from the coverList only.
  bool IsBlocked(const clTile& tile) const;
  bool IsBlocked(int id) const { return IsBlocked(places_[static_cast<std::size_t>(id)]); }
  bool IsFree(int id) const { return places_[static_cast<std::size_t>(id)].inPlay && !IsBlocked(id); }

  // The place in play under a point, the top of the drawing order first;
  // the face rectangle is shrunk by 2 pixels on every side. -1 for none.
  int TileAt(int px, int py, const FaceRectFn& faceRect) const;

  // The rule of a move: two different places in play, both free, of one
  // match class.
  bool CanTakePair(int a, int b) const;
  // Takes a legal pair off the board or puts a taken pair back.
  bool TakePair(int a, int b);
  void PutBackPair(int a, int b);

  std::vector<clTilePair> MatchesFor(int id) const;
  std::vector<clTilePair> AllMatches() const;
  bool HasPair() const;
  bool AtMostOneFree() const;
  bool IsEmpty() const;
  clBoardStatus CountStatus() const;

  int Count() const { return count_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Levels() const { return levels_; }
  const std::string& Name() const { return name_; }
  uint16_t Flags() const { return flags_; }

  clTile& Place(int id) { return places_[static_cast<std::size_t>(id)]; }
  const clTile& Place(int id) const { return places_[static_cast<std::size_t>(id)]; }
  // The list of a place: up to 8 other place numbers, ended by -1.
  const int32_t* CoverList(int id) const { return cover_[static_cast<std::size_t>(id)].data(); }
  const int32_t* SupportList(int id) const { return support_[static_cast<std::size_t>(id)].data(); }

 private:
  void Clear();
  void Normalise();

  std::array<clTile, kMaxPlaces> places_;
  std::array<std::array<int32_t, kListSize>, kMaxPlaces> cover_;
  std::array<std::array<int32_t, kListSize>, kMaxPlaces> support_;
  int count_ = 0;
  int columns_ = 0, rows_ = 0, levels_ = 0;
  bool shading_ = false;
  uint16_t flags_ = 0;
  std::string name_;
};
