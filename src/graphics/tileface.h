#pragma once
// The shared tile identity: faces 0-41 and the values derived from them.
//   0-8 circles, 9-17 bamboos, 18-26 characters (ranks 1-9),
//   27-29 dragons, 30-33 winds, 34-37 flowers, 38-41 seasons.
#include <cstdint>

using TileFace = int32_t;

namespace tileface {

constexpr int kFaces = 42;        // faces every game can deal
constexpr int kMatchClasses = 36;  // faces 0-33, all flowers, all seasons
constexpr int kFullSet = 144;

constexpr bool IsSuit(TileFace f) { return f >= 0 && f <= 26; }
constexpr int Rank(TileFace f) { return IsSuit(f) ? f % 9 + 1 : 0; }
constexpr int Suit(TileFace f) { return IsSuit(f) ? f / 9 + 1 : 0; }
constexpr bool IsDragon(TileFace f) { return f >= 27 && f <= 29; }
constexpr bool IsWind(TileFace f) { return f >= 30 && f <= 33; }
constexpr bool IsFlower(TileFace f) { return f >= 34 && f <= 37; }
constexpr bool IsSeason(TileFace f) { return f >= 38 && f <= 41; }
constexpr bool IsBonus(TileFace f) { return f >= 34 && f <= 41; }
constexpr int FlowerNumber(TileFace f) { return IsFlower(f) ? f - 33 : 0; }
constexpr int SeasonNumber(TileFace f) { return IsSeason(f) ? f - 37 : 0; }
// Any flower matches any flower, any season any season.
constexpr int MatchClass(TileFace f) { return f < 34 ? f : (f <= 37 ? 34 : 35); }
constexpr bool Matches(TileFace a, TileFace b) { return MatchClass(a) == MatchClass(b); }

}  // namespace tileface
