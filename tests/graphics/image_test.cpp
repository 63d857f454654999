/*
 * Checks clImage on pictures small enough to work out by hand: storage, views, clipping, blending,
 * fills and scaling. Pixel and SetPixel count rows from the top although memory holds them
 * bottom-up, and they use values built by Argb, with alpha first. The fill, tint and fade calls
 * take MakeColour values, where alpha comes last and is 0 when left out. Rectangles are left, top,
 * right, bottom, with the right and bottom edges exclusive.
 */
#include <gtest/gtest.h>

#include "graphics/image.h"
#include "picture_writers.h"
#include "kestlib/context.h"

namespace {

using pictures::Argb;

// Goes through SetPixel, so tests built on it do not depend on Fill.
clImage Solid(int w, int h, uint32_t argb) {
  clImage image;
  image.CreateImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, argb);
  return image;
}

TEST(ImageTest, CreateGivesTransparentBlackAndRefusesEmptySizes) {
  clImage image;
  ASSERT_TRUE(image.CreateImage(3, 2));
  EXPECT_EQ(image.Stride(), 12);
  EXPECT_EQ(image.Clip(), (clRect{0, 0, 3, 2}));
  EXPECT_EQ(image.Pixel(2, 1), 0u);
  image.SetPixel(0, 0, Argb(255, 1, 2, 3));
  // An empty or negative size is refused with false; a size too large to allocate throws instead,
  // as the last test shows.
  EXPECT_FALSE(image.CreateImage(0, 5));
  EXPECT_FALSE(image.CreateImage(5, -1));
  // The old block survives a refused size.
  EXPECT_EQ(image.Pixel(0, 0), Argb(255, 1, 2, 3));
}

TEST(ImageTest, RowsAreStoredBottomUpInBlueGreenRedAlphaOrder) {
  clImage image;
  image.CreateImage(2, 3);
  image.SetPixel(1, 0, Argb(4, 3, 2, 1));  // top row
  // Row 0 of three is stored last, so it starts two strides in; column 1 adds 4 bytes. With a
  // stride of 8 that is byte 20.
  const uint8_t* last = image.Pixels() + 2 * image.Stride() + 4;
  EXPECT_EQ(last[0], 1);
  EXPECT_EQ(last[1], 2);
  EXPECT_EQ(last[2], 3);
  EXPECT_EQ(last[3], 4);
}

TEST(ImageTest, ViewsShareThePixelsAndCopiesOfTheRecordAreViews) {
  clImage parent = Solid(6, 5, Argb(255, 10, 10, 10));
  clImage view;
  view.View(parent, 2, 1, 3, 2);
  EXPECT_EQ(view.Width(), 3);
  // The view steps through the parent's rows, so its stride is 24, not 3 * 4.
  EXPECT_EQ(view.Stride(), parent.Stride());
  EXPECT_FALSE(view.OwnsBlock());
  view.SetPixel(0, 0, Argb(255, 99, 0, 0));
  EXPECT_EQ(parent.Pixel(2, 1), Argb(255, 99, 0, 0));

  // Copying the record copies no pixels, so the parent must outlive its copies as well as its
  // views.
  clImage copy = parent;
  EXPECT_FALSE(copy.OwnsBlock());
  EXPECT_EQ(copy.Pixels(), parent.Pixels());

  // A view reaching past its parent is cut to it.
  view.View(parent, 4, 3, 10, 10);
  // The parent is 6 x 5, so from (4, 3) there are 6 - 4 columns and 5 - 3 rows left.
  EXPECT_EQ(view.Width(), 2);
  EXPECT_EQ(view.Height(), 2);
  view.View(parent, 7, 0, 2, 2);
  EXPECT_TRUE(view.IsEmpty());
}

TEST(ImageTest, ClippingCutsSourceAndDestination) {
  const clImage src = Solid(4, 4, Argb(255, 200, 0, 0));
  struct Case {
    int x, y;
    clRect srcRect;
    clRect clip;
    int painted;  // pixels of the destination that change
  };
  // In the first case the copy spans -2 to 2 on both axes, which leaves 2 x 2 pixels inside.
  const Case cases[] = {
      {-2, -2, {0, 0, 4, 4}, {0, 0, 10, 10}, 4},    // starts left of and above the destination
      {8, 8, {0, 0, 4, 4}, {0, 0, 10, 10}, 4},      // runs off the right and bottom
      {0, 0, {0, 0, 4, 4}, {2, 2, 3, 3}, 1},        // clip rectangle
      {0, 0, {0, 0, 4, 4}, {3, 3, 3, 9}, 0},        // empty clip
      {0, 0, {-5, -5, 50, 50}, {0, 0, 100, 100}, 16},  // source rectangle past the source
      {0, 0, {1, 1, 3, 2}, {-20, -20, 100, 100}, 2},   // clip past the destination
  };
  for (const Case& c : cases) {
    clImage dst;
    dst.CreateImage(10, 10);
    dst.Copy(src, c.x, c.y, &c.srcRect, &c.clip);
    int painted = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) painted += dst.Pixel(x, y) != 0;
    EXPECT_EQ(painted, c.painted) << "at " << c.x << "," << c.y;
  }
}

TEST(ImageTest, CopyWithinOnePictureHandlesOverlap) {
  clImage image;
  image.CreateImage(1, 5);
  for (int y = 0; y < 5; ++y) image.SetPixel(0, y, Argb(255, y, 0, 0));
  const clRect rows{0, 0, 1, 4};
  // Rows 0 to 3 move down one within the same block. Copying from the top would overwrite row 1
  // before it was read and smear row 0 over the rest.
  image.Copy(image, 0, 1, &rows);
  for (int y = 1; y < 5; ++y) EXPECT_EQ(image.Pixel(0, y), Argb(255, y - 1, 0, 0));
}

TEST(ImageTest, AlphaOverBlendsColourAndKeepsDestinationAlpha) {
  clImage dst = Solid(3, 1, Argb(77, 0, 0, 0));
  clImage src;
  src.CreateImage(3, 1);
  src.SetPixel(0, 0, Argb(128, 255, 255, 255));
  src.SetPixel(1, 0, Argb(0, 255, 255, 255));
  src.SetPixel(2, 0, Argb(255, 10, 20, 30));
  dst.AlphaOver(src, 0, 0);
  // 255 * 128 / 255 = 128 in each colour; the destination's alpha of 77 stays.
  EXPECT_EQ(dst.Pixel(0, 0), Argb(77, 128, 128, 128));
  EXPECT_EQ(dst.Pixel(1, 0), Argb(77, 0, 0, 0));
  EXPECT_EQ(dst.Pixel(2, 0), Argb(77, 10, 20, 30));

  clImage inv = Solid(2, 1, Argb(255, 0, 0, 0));
  inv.InvertOver(src, 0, 0);
  EXPECT_EQ(inv.Pixel(0, 0), Argb(255, 0, 0, 0));  // inverted white over black
  EXPECT_EQ(inv.Pixel(1, 0), Argb(255, 0, 0, 0));
  clImage inv2 = Solid(1, 1, Argb(255, 0, 0, 0));
  const clRect last{2, 0, 3, 1};
  inv2.InvertOver(src, 0, 0, &last);
  // The source colour is inverted before blending: 255 - 10, 255 - 20, 255 - 30.
  EXPECT_EQ(inv2.Pixel(0, 0), Argb(255, 245, 235, 225));
}

TEST(ImageTest, ComposeFollowsTheDestinationAlpha) {
  struct Case {
    uint32_t dst, src, expected;
  };
  // With u the destination's alpha and m the source's, the last case's formula fits the others
  // too. For u = 0 and m = 40, k is 0, so the source colour stays exact, and alpha is 255 - 255 *
  // 215 / 255 = 40.
  const Case cases[] = {
      {Argb(0, 9, 9, 9), Argb(255, 10, 20, 30), Argb(255, 10, 20, 30)},    // onto transparent: exact copy
      {Argb(0, 9, 9, 9), Argb(40, 10, 20, 30), Argb(40, 10, 20, 30)},
      {Argb(255, 100, 100, 100), Argb(0, 1, 2, 3), Argb(255, 100, 100, 100)},
      {Argb(255, 0, 0, 0), Argb(51, 255, 255, 255), Argb(255, 51, 51, 51)},  // opaque: plain blend
      {Argb(100, 5, 5, 5), Argb(255, 200, 150, 100), Argb(255, 200, 150, 100)},
      // u = 100, m = 100: k = 100 * 155 / 255 = 60; colour (200*100 + 0*60) / 160 = 125;
      // alpha 255 - 155 * 155 / 255 = 161.
      {Argb(100, 0, 0, 0), Argb(100, 200, 200, 200), Argb(161, 125, 125, 125)},
  };
  for (const Case& c : cases) {
    clImage dst = Solid(1, 1, c.dst), src = Solid(1, 1, c.src);
    dst.Compose(src, 0, 0);
    EXPECT_EQ(dst.Pixel(0, 0), c.expected) << std::hex << c.dst << " " << c.src;
  }
}

TEST(ImageTest, FillsUseColourValuesWithAlphaInTheTopByte) {
  clImage image;
  image.CreateImage(4, 3);
  image.Fill(MakeColour(10, 20, 30));
  EXPECT_EQ(image.Pixel(3, 2), Argb(0, 10, 20, 30));
  // The bottom edge of 9 is cut to the picture's 3 rows. The fill overwrites alpha as well as
  // colour.
  image.FillRect(MakeColour(1, 2, 3, 200), {1, 1, 3, 9});
  EXPECT_EQ(image.Pixel(1, 1), Argb(200, 1, 2, 3));
  EXPECT_EQ(image.Pixel(2, 2), Argb(200, 1, 2, 3));
  EXPECT_EQ(image.Pixel(3, 1), Argb(0, 10, 20, 30));
  image.SetAlpha(7);
  EXPECT_EQ(image.Pixel(0, 0), Argb(7, 10, 20, 30));
}

TEST(ImageTest, TintReplacesColourAndScalesAlpha) {
  clImage image = Solid(2, 1, Argb(200, 1, 1, 1));
  image.SetPixel(1, 0, Argb(0, 1, 1, 1));
  image.Tint(MakeColour(255, 0, 0), 128);
  // 200 * 128 / 255 rounds down to 100. The colour is replaced even where alpha is 0, as the next
  // pixel shows.
  EXPECT_EQ(image.Pixel(0, 0), Argb(200 * 128 / 255, 255, 0, 0));
  EXPECT_EQ(image.Pixel(1, 0), Argb(0, 255, 0, 0));
}

TEST(ImageTest, FadeRunsFromTheColourToBlack) {
  clImage image;
  image.CreateImage(2, 120);
  image.Fade(MakeColour(200, 0, 0), 101);
  EXPECT_EQ(image.Pixel(0, 0), Argb(255, 200, 0, 0));
  // The last of the 101 rows is fully black, so the fade has 100 steps: row 50 keeps 200 * 50 /
  // 100.
  EXPECT_EQ(image.Pixel(1, 50), Argb(255, 100, 0, 0));
  EXPECT_EQ(image.Pixel(0, 100), Argb(255, 0, 0, 0));
  EXPECT_EQ(image.Pixel(0, 101), 0u);  // rows below are left alone
  image.Fade(MakeColour(5, 6, 7), 1);
  // A height of 1 leaves no steps to fade over. The plain colour, with alpha 0, reaches even the
  // bottom row.
  EXPECT_EQ(image.Pixel(0, 119), Argb(0, 5, 6, 7));
}

TEST(ImageTest, StretchSamplesNearestSourceColumns) {
  clImage src;
  src.CreateImage(5, 1);
  for (int x = 0; x < 5; ++x) src.SetPixel(x, 0, Argb(255, x, 0, 0));
  clImage dst;
  dst.CreateImage(12, 2);
  dst.Stretch(src, 10, 2);
  // Sampling leans left: column 0 serves four pixels and column 4 none. The table fixes this exact
  // pattern.
  const int expected[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dst.Pixel(i, 1), Argb(255, expected[i], 0, 0)) << i;
  EXPECT_EQ(dst.Pixel(10, 0), 0u);
  // Shrinking never reads past the source.
  dst.Stretch(src, 3, 1);
  EXPECT_EQ(dst.Pixel(1, 0), Argb(255, 0, 0, 0));
  EXPECT_EQ(dst.Pixel(2, 0), Argb(255, 1, 0, 0));
}

TEST(ImageTest, TileFillRepeatsWithinTheClip) {
  clImage src;
  src.CreateImage(3, 2);
  src.SetPixel(0, 0, Argb(255, 1, 0, 0));
  clImage dst;
  dst.CreateImage(10, 10);
  const clRect clip{0, 0, 8, 5};
  // The 7 and 3 limit where copies may start, not where they end.
  dst.TileFill(src, 7, 3, &clip);
  // Copies at x 0, 3, 6 and y 0, 2; each cut only by the clip.
  EXPECT_EQ(dst.Pixel(6, 2), Argb(255, 1, 0, 0));
  EXPECT_EQ(dst.Pixel(7, 3), 0u);
  // The clip would still allow a third row of copies at y 4, but the height of 3 does not.
  EXPECT_EQ(dst.Pixel(0, 4), 0u);
  int marked = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) marked += dst.Pixel(x, y) == Argb(255, 1, 0, 0);
  EXPECT_EQ(marked, 6);
}

TEST(ImageTest, RotateLeftTurnsTheTopEdgeToTheLeft) {
  clImage src;
  src.CreateImage(3, 2);
  src.SetPixel(2, 0, Argb(255, 1, 0, 0));  // top-right
  src.SetPixel(0, 1, Argb(255, 2, 0, 0));  // bottom-left
  clImage turned;
  ASSERT_TRUE(turned.RotateLeft(src));
  EXPECT_EQ(turned.Width(), 2);
  EXPECT_EQ(turned.Height(), 3);
  // A pixel (x, y) moves to (y, 2 - x), so (2, 0) lands on (0, 0) and (0, 1) on (1, 2).
  EXPECT_EQ(turned.Pixel(0, 0), Argb(255, 1, 0, 0));
  EXPECT_EQ(turned.Pixel(1, 2), Argb(255, 2, 0, 0));
}

TEST(ImageTest, AreaScalingIgnoresTheColourOfTransparentPixels) {
  clImage src;
  src.CreateImage(4, 2);
  for (int x = 0; x < 4; ++x) {
    src.SetPixel(x, 0, x < 2 ? Argb(255, 200, 100, 0) : Argb(0, 0, 0, 255));
    src.SetPixel(x, 1, x < 2 ? Argb(255, 200, 100, 0) : Argb(0, 0, 0, 255));
  }
  clImage out;
  ASSERT_TRUE(out.ScaleArea(src, 1, 1));
  // Half the area is covered; the colour is that of the covered half.
  EXPECT_EQ(out.Pixel(0, 0), Argb(128, 200, 100, 0));
  ASSERT_TRUE(out.ScaleArea(src, 8, 4));
  EXPECT_EQ(out.Pixel(0, 0), Argb(255, 200, 100, 0));
  EXPECT_EQ(out.Pixel(7, 3) >> 24, 0u);
}

TEST(ImageTest, ModulateMultipliesEveryChannel) {
  clImage image = Solid(2, 2, Argb(255, 200, 100, 50));
  const clImage mask = Solid(1, 1, Argb(128, 255, 0, 128));
  image.Modulate(mask);
  // Each channel is multiplied by the mask's and divided by 255: blue is 50 * 128 / 255 = 25. The
  // 1 x 1 mask is not repeated, so the other pixels keep their values.
  EXPECT_EQ(image.Pixel(0, 0), Argb(128, 200, 0, 25));
  EXPECT_EQ(image.Pixel(1, 1), Argb(255, 200, 100, 50));
}

TEST(ImageTest, HugeSizesRaiseInsteadOfAllocating) {
  clImage image;
  // At 4 bytes a pixel this is 40,000,000,000 bytes, more than 32 bits can count, so the size must
  // be caught before it wraps to a small block.
  EXPECT_THROW(image.CreateImage(100000, 100000), clContextError);
}

}  // namespace
