#pragma once
// Hand-made positions for the Gaps, Pyramid and Crazy Quilt families: each
// variant with its board-editing helpers opened up, so a test lays out
// exactly the tiles a case needs. Tile records are handed out in id order;
// the unused ones stay out of play.
#include <cstdint>
#include <string>
#include <vector>

#include "solitaire/crazyquiltrules.h"
#include "solitaire/gapsrules.h"
#include "solitaire/pyramidrules.h"

namespace family_boards {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// Faces by name, for readable cases.
constexpr TileFace Circle(int rank) { return rank - 1; }
constexpr TileFace Bamboo(int rank) { return 9 + rank - 1; }
constexpr TileFace Character(int rank) { return 18 + rank - 1; }
constexpr TileFace kRedDragon = 27, kGreenDragon = 28, kWhiteDragon = 29;
constexpr TileFace kEast = 30, kSouth = 31;
constexpr TileFace Flower(int n) { return 33 + n; }
constexpr TileFace Season(int n) { return 37 + n; }
constexpr TileFace kGap = -1;  // an empty cell in a row description

// Common part: a dealt variant emptied of tiles.
template <typename Rules>
class Emptied : public Rules {
 public:
  explicit Emptied(clRandom& random) : Rules(random) {
    this->Deal(1);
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

  void SetPasses(int32_t passes) { Rules::SetPasses(passes); }

 private:
  int32_t next_ = 0;
};

template <typename Rules>
class GapsBoard : public Emptied<Rules> {
 public:
  explicit GapsBoard(clRandom& random) : Emptied<Rules>(random) { this->ClearGrid(); }
  using Rules::PutInCell;

  // One row from column 0; kGap leaves a cell empty. Returns the ids (-1
  // for gaps).
  std::vector<int32_t> Row(int row, const std::vector<TileFace>& faces) {
    std::vector<int32_t> ids;
    for (std::size_t c = 0; c < faces.size(); ++c) {
      if (faces[c] == kGap) {
        ids.push_back(-1);
        continue;
      }
      ids.push_back(this->NewTile(faces[c]));
      this->PutInCell(static_cast<int>(c), row, ids.back());
    }
    return ids;
  }
};

template <typename Rules>
class PyramidBoard : public Emptied<Rules> {
 public:
  explicit PyramidBoard(clRandom& random) : Emptied<Rules>(random) { this->ClearPlaces(); }
  using Rules::ClearPlaces;

  int32_t At(int x, int y, int z, TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutInPyramid(x, y, z, id);
    this->UpdateMarks();
    return id;
  }
  int32_t InHand(int i, TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutInHand(i, id);
    return id;
  }
  int32_t InStock(TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutInStock(id);
    return id;
  }
  // Fills every empty cell of a level that is in the shape with `face`,
  // but the cell (skipX, skipY).
  void FillLevel(int z, TileFace face, int skipX = -1, int skipY = -1) {
    for (int x = 0; x < clPyramidRules::kSize; ++x) {
      for (int y = 0; y < clPyramidRules::kSize; ++y) {
        if (this->InShape(x, y, z) && this->Pyramid(x, y, z) < 0 && !(x == skipX && y == skipY)) {
          this->PutInPyramid(x, y, z, this->NewTile(face));
        }
      }
    }
    this->UpdateMarks();
  }
};

template <typename Rules>
class QuiltBoard : public Emptied<Rules> {
 public:
  explicit QuiltBoard(clRandom& random) : Emptied<Rules>(random) { this->ClearPlaces(); }

  int32_t Cell(int column, int row, TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutInQuilt(column, row, id);
    return id;
  }
  int32_t Foundation(int pile, TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutOnFoundation(pile, this->FoundationHeight(pile), id);
    return id;
  }
  int32_t StockTile(TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutInStock(id);
    return id;
  }
  int32_t WasteTile(TileFace face) {
    const int32_t id = this->NewTile(face);
    this->PutOnWaste(id);
    return id;
  }
};

// What a player sees of every tile record.
struct TileState {
  bool inPlay;
  TileFace face;
  bool faceDown;
  bool rotated;
  double x, y, z;
  bool operator==(const TileState&) const = default;
};

inline std::vector<TileState> State(const clSolitaireRules& rules) {
  std::vector<TileState> state;
  for (const clTile& t : rules.Tiles()) state.push_back({t.inPlay, t.face, t.faceDown, t.rotated, t.x, t.y, t.z});
  return state;
}

}  // namespace family_boards
