#include "kestlib/random.h"

#include <chrono>
#include <random>

int32_t clRandom::ClockSeed() {
  // A runtime generator reseeded from the tick count gives r in 0..32767,
  // spread over the whole positive range.
  std::minstd_rand runtime(TickCount());
  const int r = static_cast<int>(runtime() % 32768u);
  return static_cast<int32_t>(r / 32767.0 * 2147483647.0);
}

void clRandom::Seed(int32_t value) {
  int32_t chosen;
  if (value == -1) {
    chosen = seed_ != 0 ? seed_ : FreshSeed();
  } else if (value == 0) {
    chosen = FreshSeed();
  } else {
    // |INT32_MIN| does not fit; it is the only value whose magnitude would
    // overflow, and it behaves as the modulus.
    chosen = value == INT32_MIN ? kModulus : (value < 0 ? -value : value);
  }
  seed_ = chosen;
  state_ = chosen;
}

int32_t clRandom::Next(int32_t low, int32_t high) {
  if (state_ == 0) {
    if (seed_ == 0) seed_ = FreshSeed();
    state_ = seed_;
  }
  // Schrage's method: no intermediate product leaves 32 bits.
  int32_t t = 48271 * (state_ % 44488) - 3399 * (state_ / 44488);
  if (t <= 0) t += kModulus;
  state_ = t;
  if (low != 0 || (high != 0 && high != kModulus)) {
    const int64_t h = high != 0 ? high : kModulus;
    const int64_t span = h - low;
    if (span == 0) return low;  // an empty range has only its lower end
    return static_cast<int32_t>(low + t % span);
  }
  return t;
}

clRandom& SharedRandom() {
  static clRandom shared;
  return shared;
}

namespace gamenumber {

int32_t Next(int32_t number) {
  const int64_t n = static_cast<int64_t>(number) + 1;
  return n <= 0 || n > kLast ? 1 : static_cast<int32_t>(n);
}

int32_t Previous(int32_t number) { return number >= 2 ? number - 1 : kLast; }

int32_t Draw(clRandom& random) {
  int32_t n = random.Next(0, 0);
  for (int attempt = 0; attempt < 8 && (n <= 0 || n == kLast); ++attempt) {
    random.Seed(0);
    n = random.Next(0, 0);
  }
  if (n <= 0 || n == kLast) {
    // Fresh seeds from the same clock tick repeat; take the system's entropy.
    std::random_device device;
    random.Seed(static_cast<int32_t>(1 + device() % (kLast - 1)));
    n = random.Next(0, 0);
  }
  return n;
}

}  // namespace gamenumber

uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
