#pragma once
// One tile on a board: the record every board of the program is made of.
// Boards own arrays of these; moves refer to tiles by id.
#include <cstdint>

#include "graphics/tileface.h"
#include "graphics/tilesprite.h"

struct clTile : clTileSprite {
  int32_t id = 0;  // index in the board's array

  // Face classification; a tile that is not in play answers false or 0.
  bool IsSuit() const { return inPlay && tileface::IsSuit(face); }
  int Rank() const { return inPlay ? tileface::Rank(face) : 0; }
  int Suit() const { return inPlay ? tileface::Suit(face) : 0; }
  bool IsDragon() const { return inPlay && tileface::IsDragon(face); }
  bool IsWind() const { return inPlay && tileface::IsWind(face); }
  bool IsFlower() const { return inPlay && tileface::IsFlower(face); }
  bool IsSeason() const { return inPlay && tileface::IsSeason(face); }
  bool IsBonus() const { return inPlay && tileface::IsBonus(face); }
  // -1 for a tile out of play: class 0 is a real class (the one of circles),
  // so an absent tile must not share it.
  int MatchClass() const { return inPlay ? tileface::MatchClass(face) : -1; }
  bool Matches(const clTile& other) const {
    return inPlay && other.inPlay && tileface::Matches(face, other.face);
  }
};

// Two tiles taken together: a removed pair, a hint, a selection.
struct clTilePair {
  int32_t a = 0, b = 0;
  bool operator==(const clTilePair&) const = default;
};
