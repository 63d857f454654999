/*
 * Pins down the number sequence of clRandom and the game numbers drawn from it. Seed() sets the
 * state and Next() steps it, then maps it into the range from low up to but not including high, so
 * two generators with one seed agree while they get the same calls. Next(0, 0) gives the raw
 * state, which shows the sequence itself.
 */
#include <gtest/gtest.h>

#include "kestlib/random.h"

namespace {

int32_t ZeroSeed() { return 0; }
int32_t FixedSeed() { return 12345; }

TEST(RandomTest, KnownSequenceAfterSeedOne) {
  clRandom r;
  r.Seed(1);
  // A state is the one before times 48271, modulo 2147483647: 48271 * 48271 = 2330089441, which
  // leaves 182605794.
  EXPECT_EQ(r.Next(0, 0), 48271);
  EXPECT_EQ(r.Next(0, 0), 182605794);
  EXPECT_EQ(r.Next(0, 0), 1291394886);
}

TEST(RandomTest, NegativeSeedActsAsItsMagnitude) {
  clRandom a, b;
  a.Seed(-7);
  b.Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Next(0, 100), b.Next(0, 100));
  EXPECT_EQ(a.SeedValue(), 7);
}

TEST(RandomTest, ModulusSeedGivesConstantSequence) {
  clRandom r;
  // The seed equals the modulus, and multiplying never moves the state off it.
  r.Seed(2147483647);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Next(0, 0), 2147483647);
  EXPECT_EQ(r.Next(0, 144), 2147483647 % 144);
  EXPECT_EQ(r.Next(0, 10), 7);
}

TEST(RandomTest, BoundsFollowTheRule) {
  clRandom r;
  r.Seed(99);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(r.Next(0, 1), 0);
    const int v = r.Next(0, 6);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 6);
    const int w = r.Next(12, 40);
    EXPECT_GE(w, 12);
    EXPECT_LT(w, 40);
  }
  // high of 2147483647 with low 0 returns the raw state, like Next(0, 0).
  clRandom a, b;
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Next(0, 2147483647), b.Next(0, 0));
  // An empty range cannot divide by zero.
  EXPECT_EQ(a.Next(12, 12), 12);
}

TEST(RandomTest, SeedMinusOneReusesStoredSeed) {
  clRandom r;
  r.Seed(42);
  const int first = r.Next(0, 0);
  r.Next(0, 0);
  // -1 is a request to go back to 42, so unlike -7 above it does not act as its magnitude.
  r.Seed(-1);
  EXPECT_EQ(r.Next(0, 0), first);
}

TEST(RandomTest, FreshSeedOfZeroDrawsAgainOnNext) {
  clRandom r;
  r.SetFreshSource(&ZeroSeed);
  r.Seed(0);
  // State 0 means not seeded yet, so Next() asks the fresh source again, by then FixedSeed.
  EXPECT_EQ(r.State(), 0);
  r.SetFreshSource(&FixedSeed);
  clRandom expected;
  expected.Seed(12345);
  EXPECT_EQ(r.Next(0, 0), expected.Next(0, 0));
  EXPECT_EQ(r.SeedValue(), 12345);
}

TEST(RandomTest, UnseededGeneratorStartsFromFreshSeed) {
  clRandom r;
  r.SetFreshSource(&FixedSeed);
  clRandom expected;
  expected.Seed(12345);
  EXPECT_EQ(r.Next(0, 0), expected.Next(0, 0));
}

TEST(RandomTest, ClockSeedStaysInRange) {
  for (int i = 0; i < 50; ++i) {
    const int32_t s = clRandom::ClockSeed();
    EXPECT_GE(s, 0);
  }
}

TEST(GameNumberTest, SteppingWrapsAround) {
  struct Case { int32_t from, next, previous; };
  // The numbers form a ring from 1 to 2147483647. 0 and -5 lie outside it and enter at 1 going
  // forwards, at 2147483647 going backwards.
  const Case cases[] = {{1, 2, 2147483647}, {2, 3, 1}, {2147483647, 1, 2147483646}, {0, 1, 2147483647},
                        {-5, 1, 2147483647}};
  for (const Case& c : cases) {
    EXPECT_EQ(gamenumber::Next(c.from), c.next) << c.from;
    EXPECT_EQ(gamenumber::Previous(c.from), c.previous) << c.from;
  }
}

TEST(GameNumberTest, DrawFollowsTheDealAndIsReproducible) {
  clRandom a, b;
  a.Seed(1234);
  b.Seed(1234);
  for (int i = 0; i < 30; ++i) {
    a.Next(0, 144);
    b.Next(0, 144);
  }
  EXPECT_EQ(gamenumber::Draw(a), gamenumber::Draw(b));
}

TEST(GameNumberTest, DrawNeverReturnsTheStuckModulus) {
  clRandom r;
  r.Seed(2147483647);
  r.Next(0, 10);
  // The state is stuck at 2147483647 here, yet Draw() has to return 1 to 2147483646.
  const int32_t n = gamenumber::Draw(r);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 2147483647);
}

}  // namespace
