/*
 * Checks a growing C string buffer and a painter that draws shadowed text into an image. The
 * buffer test takes one object through its whole life, so each step starts from the text the last
 * one left. The painter test fills an image, attaches, draws, detaches and then counts pixels by
 * colour.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/image.h"
#include "kestlib/ui/textbuffer.h"
#include "kestlib/ui/textpainter.h"
#include "ui_test_support.h"

namespace {

TEST(TextBuffer, GrowsToExactlyWhatItHolds) {
  clTextBuffer b;
  EXPECT_FALSE(b.HasEmptyText());
  EXPECT_STREQ(b.Text(), "");
  b.Append("made on first use");
  EXPECT_EQ(b.Length(), std::strlen("made on first use"));
  b.Assign("abc");
  EXPECT_STREQ(b.Text(), "abc");
  const std::size_t capacity = b.Capacity();
  b.Assign("xy");  // fits: no growth
  EXPECT_EQ(b.Capacity(), capacity);
  b.Append("");
  b.Append(nullptr);
  EXPECT_STREQ(b.Text(), "xy");
  b.Append("0123456789012345678901234567890123456789012345");
  // The 2 characters of "xy" and 46 more make 48, so the capacity must be 49: the text and its
  // terminating zero, nothing spare.
  EXPECT_EQ(b.Capacity(), b.Length() + 1);
  EXPECT_EQ(std::string(b.Text()).substr(0, 3), "xy0");
  b.Assign(nullptr);
  EXPECT_TRUE(b.HasEmptyText());
  b.Free();
  // Holding no text is a different state from holding an empty one.
  EXPECT_FALSE(b.HasEmptyText());
  EXPECT_EQ(b.Length(), 0u);
}

TEST(TextPainter, DrawsTextWithShadowOntoAnImage) {
  clImage image;
  ASSERT_TRUE(image.CreateImage(200, 60));
  image.Fill(MakeColour(0, 0, 96, 255));
  clTextPainter text;
  EXPECT_FALSE(text.DrawCentred("x", 0, 0, 10, 10));  // nothing attached
  ASSERT_TRUE(text.CreateFont(24, 700, false));
  text.SetShadowOffset(2, 2);
  ASSERT_TRUE(text.Attach(image));
  ASSERT_TRUE(text.DrawCentred("Tessellan", 0, 0, 200, 30));
  text.Detach();
  int white = 0, shadow = 0, lower = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = image.Pixel(x, y);
      EXPECT_EQ(p >> 24, 255u);  // stays opaque
      if (p == 0xFFFFFFFF) ++white;
      if (p == 0xFF404040) ++shadow;
      // 0xFF000060 is the opaque fill; starting at row 34 leaves room under the 30-pixel box for
      // the shadow's offset of 2.
      if (y >= 34 && p != 0xFF000060) ++lower;
    }
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(shadow, 10);
  // Rows are bottom-up in memory: the text lies in the top rows only.
  EXPECT_EQ(lower, 0);
  // Anti-aliased: some pixels lie between the colours.
  int between = 0;
  for (int x = 0; x < 200; ++x) {
    const uint32_t p = image.Pixel(x, 12);
    if (p != 0xFFFFFFFF && p != 0xFF404040 && p != 0xFF000060) ++between;
  }
  EXPECT_GT(between, 0);
}

}  // namespace
