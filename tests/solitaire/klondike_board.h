#pragma once
// Hand-made Klondike positions: a variant with its board-editing helpers
// opened up, so a test lays out exactly the tiles a case needs.
#include <cstdint>
#include <vector>

#include "solitaire/klondikerules.h"

namespace klondike_board {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// Faces by name, for readable cases.
constexpr TileFace Circle(int rank) { return rank - 1; }
constexpr TileFace Bamboo(int rank) { return 9 + rank - 1; }
constexpr TileFace Character(int rank) { return 18 + rank - 1; }
constexpr TileFace kRedDragon = 27, kGreenDragon = 28, kWhiteDragon = 29;
constexpr TileFace kEast = 30, kSouth = 31, kWest = 32, kNorth = 33;
constexpr TileFace Flower(int n) { return 33 + n; }

template <typename Rules>
class Board : public Rules {
 public:
  explicit Board(clRandom& random) : Rules(random) {
    this->Deal(1);
    this->ClearPiles();
    for (const clTile& t : this->Tiles()) this->MutableTile(t.id).inPlay = false;
  }

  using Rules::LayOutColumn;

  // A fresh tile record with this face; ids are handed out in order.
  int32_t NewTile(TileFace face) {
    clTile& t = this->MutableTile(next_++);
    t = clTile{};
    t.id = next_ - 1;
    t.face = face;
    t.inPlay = true;
    return t.id;
  }

  // Column tiles bottom first; the face-down ones are given by their count.
  std::vector<int32_t> Column(int column, std::vector<TileFace> faces, int faceDown = 0) {
    std::vector<int32_t> ids;
    for (std::size_t k = 0; k < faces.size(); ++k) {
      ids.push_back(NewTile(faces[k]));
      this->PutInColumn(column, ids.back(), static_cast<int>(k) < faceDown);
    }
    this->LayOutColumn(column);
    return ids;
  }

  int32_t Foundation(int pile, TileFace face) {
    const int32_t id = NewTile(face);
    this->PutOnFoundation(pile, this->FoundationHeight(pile), id);
    return id;
  }

  // Fills the four piles of a group up to (not including) `levels`: its
  // dragon, ranks of `suit` (0 circles, 1 bamboos, 2 characters), winds.
  void Group(int group, int levels, TileFace dragon, int suit) {
    static constexpr TileFace kWindOfMember[4] = {kNorth, kEast, kWest, kSouth};
    for (int level = 0; level < levels; ++level) {
      for (int k = 0; k < 4; ++k) {
        const TileFace face = level == 0 ? dragon : level <= 9 ? suit * 9 + level - 1 : kWindOfMember[k];
        Foundation(group * 4 + k, face);
      }
    }
  }

  int32_t StockTile(TileFace face) {
    const int32_t id = NewTile(face);
    this->PutInStock(id);
    return id;
  }

  int32_t WasteTile(TileFace face) {
    const int32_t id = NewTile(face);
    this->PutOnWaste(id);
    return id;
  }

  void SetPasses(int32_t passes) { Rules::SetPasses(passes); }

 private:
  int32_t next_ = 0;
};

}  // namespace klondike_board
