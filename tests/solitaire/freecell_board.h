#pragma once
// Hand-made positions of the FreeCell family and of Spider: a variant with
// its board-editing helpers opened up, so a test lays out exactly the
// tiles a case needs.
#include <cstdint>
#include <vector>

#include "solitaire/freecellrules.h"
#include "solitaire/spiderrules.h"

namespace freecell_board {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// Faces by name, for readable cases.
constexpr TileFace Circle(int rank) { return rank - 1; }
constexpr TileFace Bamboo(int rank) { return 9 + rank - 1; }
constexpr TileFace Character(int rank) { return 18 + rank - 1; }
constexpr TileFace kRedDragon = 27, kGreenDragon = 28, kWhiteDragon = 29;
constexpr TileFace kEast = 30, kSouth = 31, kWest = 32, kNorth = 33;
constexpr TileFace Flower(int n) { return 33 + n; }
constexpr TileFace Season(int n) { return 37 + n; }

// An empty board of a FreeCell-family variant.
template <typename Rules>
class Board : public Rules {
 public:
  explicit Board(clRandom& random) : Rules(random) {
    this->Deal(1);
    this->ClearPiles();
    for (const clTile& t : this->Tiles()) this->MutableTile(t.id).inPlay = false;
  }

  int32_t NewTile(TileFace face) {
    clTile& t = this->MutableTile(next_++);
    t = clTile{};
    t.id = next_ - 1;
    t.face = face;
    t.inPlay = true;
    return t.id;
  }

  // One layer of a column, row 0 first.
  std::vector<int32_t> Column(int column, std::vector<TileFace> faces, int layer = 0) {
    std::vector<int32_t> ids;
    for (std::size_t k = 0; k < faces.size(); ++k) {
      ids.push_back(NewTile(faces[k]));
      this->PutInTableau(column, static_cast<int>(k), layer, ids.back());
    }
    return ids;
  }

  int32_t Cell(int cell, TileFace face) {
    const int32_t id = NewTile(face);
    this->PutInCell(cell, id);
    return id;
  }

  int32_t Foundation(int pile, TileFace face) {
    const int32_t id = NewTile(face);
    this->PutOnFoundation(pile, this->FoundationHeight(pile), id);
    return id;
  }

  // Fills the four piles of a group up to (not including) `levels`: its
  // dragon, then the ranks of `suit` (0 circles, 1 bamboos, 2 characters).
  void Group(int group, int levels, TileFace dragon, int suit) {
    for (int level = 0; level < levels; ++level) {
      for (int k = 0; k < 4; ++k) Foundation(group * 4 + k, level == 0 ? dragon : suit * 9 + level - 1);
    }
  }

  // Every cell taken by a tile that goes nowhere soon.
  void FillCells() {
    for (int i = 0; i < this->Cells(); ++i) {
      if (this->CellTile(i) < 0) Cell(i, kNorth);
    }
  }

 private:
  int32_t next_ = 0;
};

// An empty Spider board: columns with their face-down tiles given by count.
template <typename Rules>
class SpiderBoard : public Rules {
 public:
  explicit SpiderBoard(clRandom& random) : Rules(random) {
    this->Deal(1);
    this->ClearPiles();
    for (const clTile& t : this->Tiles()) this->MutableTile(t.id).inPlay = false;
  }

  int32_t NewTile(TileFace face) {
    clTile& t = this->MutableTile(next_++);
    t = clTile{};
    t.id = next_ - 1;
    t.face = face;
    t.inPlay = true;
    return t.id;
  }

  std::vector<int32_t> Column(int column, std::vector<TileFace> faces, int faceDown = 0) {
    std::vector<int32_t> ids;
    for (std::size_t k = 0; k < faces.size(); ++k) {
      ids.push_back(NewTile(faces[k]));
      this->PutInColumn(column, ids.back(), static_cast<int>(k) < faceDown);
    }
    this->LayOutColumn(column);
    return ids;
  }

  int32_t ReserveTile(TileFace face) {
    const int32_t id = NewTile(face);
    this->PutInReserve(id);
    return id;
  }

 private:
  int32_t next_ = 0;
};

}  // namespace freecell_board
