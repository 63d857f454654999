/*
 * Checks the string helpers for truncation, copying, formatting and case handling.
 */
#include <gtest/gtest.h>

#include "kestlib/text.h"

TEST(TextTest, TruncateKeepsCapacityMinusOneAndWholeCharacters) {
  // Capacity counts the terminating NUL, so 4 leaves room for three characters, and 0 yields an
  // empty string instead of wrapping round to a huge length.
  EXPECT_EQ(kest::Truncate("abcdef", 4), "abc");
  EXPECT_EQ(kest::Truncate("abc", 4), "abc");
  EXPECT_EQ(kest::Truncate("abc", 0), "");
  // "aé" is 3 bytes; a budget of 2 usable bytes must not split the é.
  EXPECT_EQ(kest::Truncate("a\xC3\xA9", 3), "a");
  EXPECT_EQ(kest::Truncate("a\xC3\xA9", 4), "a\xC3\xA9");
  char buffer[4];
  kest::CopyText(buffer, sizeof buffer, "hello");
  EXPECT_STREQ(buffer, "hel");
}

TEST(TextTest, FormatAndCase) {
  EXPECT_EQ(kest::Format("Game #%d%s", 17, "*"), "Game #17*");
  EXPECT_TRUE(kest::EqualsNoCase("FreeCell", "FREECELL"));
  EXPECT_FALSE(kest::EqualsNoCase("FreeCell", "FreeCel"));
  EXPECT_EQ(kest::ToUpper("http://x"), "HTTP://X");
}
