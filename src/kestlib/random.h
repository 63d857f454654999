#pragma once
#include <cstdint>

// The shared deal generator: Park-Miller minimal standard with multiplier
// 48271, seeded with the game number. Deals depend on it bit for bit.
class clRandom {
 public:
  static constexpr int32_t kModulus = 2147483647;

  // -1: the stored seed (fresh when none); 0: a fresh seed; else |value|.
  void Seed(int32_t value);
  // Advances one step; low..high-1 when bounded, else the raw state.
  int32_t Next(int32_t low = 0, int32_t high = 0);

  int32_t State() const { return state_; }
  int32_t SeedValue() const { return seed_; }

  // Source of fresh seeds (0..2147483647); replaceable so tests can pin it.
  using FreshSource = int32_t (*)();
  void SetFreshSource(FreshSource source) { fresh_ = source; }
  static int32_t ClockSeed();

 private:
  int32_t FreshSeed() const { return fresh_(); }

  int32_t state_ = 0;
  int32_t seed_ = 0;
  FreshSource fresh_ = &clRandom::ClockSeed;
};

// The one generator every game deals from.
clRandom& SharedRandom();

// Game-number stepping, the same in every game type.
namespace gamenumber {
constexpr int32_t kLast = 2147483647;
// The current number plus one; after 2147483647 comes 1.
int32_t Next(int32_t number);
// The current number minus one; below 1 wraps to 2147483647.
int32_t Previous(int32_t number);
// A new number drawn from the shared generator in the state the last deal
// left it in. Never 0 and never 2147483647: the generator sticks at the
// modulus after that deal, so such a draw is redone from a fresh seed.
int32_t Draw(clRandom& random);
}  // namespace gamenumber

// Monotonic milliseconds (the tick count).
uint32_t TickCount();
