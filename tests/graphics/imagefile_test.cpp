/*
 * Checks the picture decoder from outside: small PNG, JPEG and BMP pictures are built with known
 * samples, loaded through clImage from a scratch folder or a memory block, and single pixels are
 * compared with values worked out by hand. Damaged files are made by changing or cutting the bytes
 * of a valid picture. Messages go through a hook into one shared list, which the fixture empties
 * before each test, so a test can tell a silent success from a reported failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <png.h>
#include <zlib.h>

#include "graphics/image.h"
#include "kestlib/file.h"
#include "picture_writers.h"
#include "test_support.h"

namespace fs = std::filesystem;
using pictures::Bmp;
using testing_support::ScratchFolder;
using testing_support::WriteBytes;

namespace {

using pictures::Argb;

std::vector<std::string> g_messages;
void Record(const std::string& text) { g_messages.push_back(text); }

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    SetImageMessageHook(&Record);
  }
  void TearDown() override { SetImageMessageHook(nullptr); }
  std::string Path(const std::string& name) { return (dir_ / name).string(); }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(dir_ / name, bytes);
    return Path(name);
  }
  fs::path dir_ = ScratchFolder("graphics-imagefile");
};

// ---------------------------------------------------------------- PNG

struct PngCase {
  const char* name;
  int colourType;
  int depth;
  bool interlaced;
};

// Each case writes a 9 x 7 picture with a lit diagonal, then reads one pixel on it and one off it.
// Nine pixels do not fill whole bytes below 8 bits: at depth 1 a row takes 9 bits, so 2 bytes.
TEST_F(ImageFileTest, PngOfEveryColourTypeAndDepthDecodes) {
  const PngCase cases[] = {
      {"grey1", PNG_COLOR_TYPE_GRAY, 1, false},       {"grey2", PNG_COLOR_TYPE_GRAY, 2, false},
      {"grey4", PNG_COLOR_TYPE_GRAY, 4, false},       {"grey8", PNG_COLOR_TYPE_GRAY, 8, true},
      {"grey16", PNG_COLOR_TYPE_GRAY, 16, false},     {"greya8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
      {"greya16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true}, {"rgb8", PNG_COLOR_TYPE_RGB, 8, true},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16, false},       {"pal1", PNG_COLOR_TYPE_PALETTE, 1, false},
      {"pal2", PNG_COLOR_TYPE_PALETTE, 2, false},     {"pal4", PNG_COLOR_TYPE_PALETTE, 4, true},
      {"pal8", PNG_COLOR_TYPE_PALETTE, 8, false},     {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16, true},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int max = (1 << c.depth) - 1;
    pictures::PngFormat format{c.colourType, c.depth, c.interlaced, {}, {}};
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
      format.palette = {0, 0, 0, 250, 20, 30};
      format.transparency = {255, 64};
    }
    // Pixel (x, y) is "on" when x == y; the on colour is the maximum sample.
    const auto sample = [&](int x, int y) -> std::vector<uint16_t> {
      const bool on = x == y;
      const uint16_t v = on ? static_cast<uint16_t>(max) : 0;
      switch (c.colourType) {
        case PNG_COLOR_TYPE_PALETTE: return {static_cast<uint16_t>(on ? 1 : 0)};
        case PNG_COLOR_TYPE_GRAY: return {v};
        case PNG_COLOR_TYPE_GRAY_ALPHA: return {v, static_cast<uint16_t>(on ? max : max / 2)};
        // Blue is the complement of red: on gives pure red and off pure blue, so swapped channels
        // would show.
        case PNG_COLOR_TYPE_RGB: return {v, 0, static_cast<uint16_t>(max - v)};
        default: return {v, 0, static_cast<uint16_t>(max - v), static_cast<uint16_t>(on ? max : 0)};
      }
    };
    const std::string path = Path(std::string(c.name) + ".png");
    ASSERT_TRUE(pictures::WritePng(path, 9, 7, format, sample));
    clImage image;
    ASSERT_TRUE(image.LoadFile(path));
    ASSERT_EQ(image.Width(), 9);
    ASSERT_EQ(image.Height(), 7);
    uint32_t on = 0, off = 0;
    switch (c.colourType) {
      case PNG_COLOR_TYPE_PALETTE: on = Argb(64, 250, 20, 30), off = Argb(255, 0, 0, 0); break;
      case PNG_COLOR_TYPE_GRAY: on = Argb(255, 255, 255, 255), off = Argb(255, 0, 0, 0); break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        // Half alpha is 255 / 2 = 127 at 8 bits and 65535 / 2 = 32767 at 16, which also comes down
        // to 127.
        on = Argb(255, 255, 255, 255), off = Argb(c.depth == 8 ? 127 : 127, 0, 0, 0);
        break;
      case PNG_COLOR_TYPE_RGB: on = Argb(255, 255, 0, 0), off = Argb(255, 0, 0, 255); break;
      // The off pixel has alpha 0 yet keeps its blue 255: colour is neither multiplied by alpha
      // nor cleared.
      default: on = Argb(255, 255, 0, 0), off = Argb(0, 0, 0, 255); break;
    }
    EXPECT_EQ(image.Pixel(3, 3), on);
    EXPECT_EQ(image.Pixel(6, 2), off);
  }
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(ImageFileTest, ExtensionsAreComparedWithoutCaseAndOthersAreReadAsBitmaps) {
  const auto red = [](int, int) -> std::vector<uint16_t> { return {255, 0, 0}; };
  ASSERT_TRUE(pictures::WritePng(Path("UPPER.PNG"), 2, 2, {PNG_COLOR_TYPE_RGB, 8, false, {}, {}}, red));
  // The content is PNG, so .iface has to lead to the PNG decoder; the same content named .jpg
  // fails below.
  ASSERT_TRUE(pictures::WritePng(Path("tsln.iface"), 2, 2, {PNG_COLOR_TYPE_RGB, 8, false, {}, {}}, red));
  clImage image;
  EXPECT_TRUE(image.LoadFile(Path("UPPER.PNG")));
  EXPECT_TRUE(image.LoadFile(Path("tsln.iface")));
  EXPECT_EQ(image.Pixel(1, 1), Argb(255, 255, 0, 0));

  // A bitmap with a picture extension the decoders do not know.
  const std::string gif = WriteFile("odd.gif", Bmp(1, 1, 24, {}, {{1, 2, 3}}));
  ASSERT_TRUE(image.LoadFile(gif));
  // BMP stores blue first: bytes 1, 2, 3 are blue 1, green 2, red 3.
  EXPECT_EQ(image.Pixel(0, 0), Argb(255, 3, 2, 1));
  // A PNG named .jpg fails JPEG decoding and then fails as a bitmap.
  fs::copy_file(Path("UPPER.PNG"), Path("wrong.jpg"));
  // The image still holds the picture from the load before, so the empty check shows that a failed
  // load drops it. The failed JPEG attempt itself adds no message.
  EXPECT_FALSE(image.LoadFile(Path("wrong.jpg")));
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(g_messages, std::vector<std::string>{"Unable to load bitmap file."});
}

// ---------------------------------------------------------------- JPEG

TEST_F(ImageFileTest, JpegBaselineProgressiveAndGreyscaleDecode) {
  // Left half is (200, 30, 30), right half (30, 30, 200). The change at x = 8 lies on the border
  // of JPEG's 8 x 8 blocks, and the pixels read at x = 2 and 13 stay clear of it.
  const auto colour = [](int x, int) -> uint32_t { return x < 8 ? 0xC81E1Eu : 0x1E1EC8u; };
  struct Case {
    const char* name;
    bool grey, progressive;
  };
  for (const Case c : {Case{"base.jpg", false, false}, Case{"prog.JPEG", false, true}, Case{"grey.jpg", true, false},
                       Case{"greyprog.jpg", true, true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pictures::WriteJpeg(Path(c.name), 16, 16, c.grey, c.progressive, colour));
    clImage image;
    ASSERT_TRUE(image.LoadFile(Path(c.name)));
    EXPECT_EQ(image.Width(), 16);
    const uint32_t left = image.Pixel(2, 5), right = image.Pixel(13, 5);
    EXPECT_EQ(left >> 24, 255u);
    const int r = (left >> 16) & 255, b = left & 255;
    // Grey files store only the red byte, 200 or 30, and decode to equal channels. Colour gets the
    // wider tolerance because the trip through YCbCr adds rounding.
    if (c.grey) {
      EXPECT_NEAR(r, 200, 6);
      EXPECT_EQ(r, b);
      EXPECT_NEAR(right & 255, 30, 6);
    } else {
      EXPECT_NEAR(r, 200, 12);
      EXPECT_NEAR(b, 30, 12);
      EXPECT_NEAR(right & 255, 200, 12);
    }
  }
}

// ---------------------------------------------------------------- BMP

TEST_F(ImageFileTest, BitmapsOfEveryDepthConvert) {
  const std::vector<uint8_t> palette2 = {0, 0, 0, 0, 255, 255, 255, 0};
  std::vector<uint8_t> palette16, palette256;
  // Quads are blue, green, red, 0, so entry 10 is red 30, green 20, blue 10.
  for (int i = 0; i < 16; ++i) palette16.insert(palette16.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3), 0});
  for (int i = 0; i < 256; ++i) palette256.insert(palette256.end(), {uint8_t(i), 0, uint8_t(255 - i), 0});
  struct Case {
    int bits;
    std::vector<uint8_t> palette;
    std::vector<uint8_t> row;  // top row; the second row is zeros
    int x;
    uint32_t expected;
  };
  // Packed pixels start at the high bits: 0x40 is 01000000, so x = 0 takes entry 0 and x = 1 entry
  // 1; 0x3A gives entries 3 and 10. Sixteen-bit values are 5-5-5, each channel shifted up by 3:
  // 0x7C1F has red 31 and blue 31, giving 248, 0, 248.
  const Case cases[] = {
      {1, palette2, {0x40}, 1, Argb(255, 255, 255, 255)},
      {1, palette2, {0x40}, 0, Argb(255, 0, 0, 0)},
      {4, palette16, {0x3A}, 1, Argb(255, 30, 20, 10)},
      {4, palette16, {0x3A}, 0, Argb(255, 9, 6, 3)},
      {8, palette256, {7, 200}, 1, Argb(255, 55, 0, 200)},
      {16, {}, {0xFF, 0x7F}, 0, Argb(255, 248, 248, 248)},
      {16, {}, {0x00, 0x00, 0x1F, 0x7C}, 1, Argb(255, 248, 0, 248)},
      {24, {}, {255, 0, 255}, 0, Argb(0, 128, 128, 128)},    // magenta becomes transparent
      {24, {}, {255, 0, 254}, 0, Argb(255, 254, 0, 255)},    // red 254 stays opaque
      {24, {}, {1, 2, 3, 4, 5, 6}, 1, Argb(255, 6, 5, 4)},
      {32, {}, {0, 0, 0, 0, 10, 20, 30, 40}, 1, Argb(40, 30, 20, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // The lower row is all zeros and is stored first, so a reader that took rows in file order
    // would miss the colours other than black.
    const std::vector<uint8_t> bytes = Bmp(2, 2, c.bits, c.palette, {c.row, std::vector<uint8_t>(8, 0)});
    auto block = std::make_unique<clMemory>();
    block->Allocate(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block->Data());
    clImage image;
    ASSERT_TRUE(image.LoadImage(std::move(block)));
    EXPECT_EQ(image.Pixel(c.x, 0), c.expected);
  }
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(ImageFileTest, ThirtyTwoBitBitmapsAreUsedInPlace) {
  const std::vector<uint8_t> bytes = Bmp(1, 1, 32, {}, {{1, 2, 3, 4}});
  auto block = std::make_unique<clMemory>();
  block->Allocate(static_cast<int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), block->Data());
  // Taken before the move, which leaves block empty. The pixels must start in this same memory at
  // 54, after the 14-byte file header and the 40-byte info header, with no palette between.
  const uint8_t* data = block->Data();
  clImage image;
  ASSERT_TRUE(image.LoadImage(std::move(block)));
  EXPECT_EQ(image.Pixels(), data + 54);
}

// Changes a little-endian number inside a file image.
void Poke32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  // Converted to unsigned first so that the shift is well defined for negative numbers: -4 becomes
  // FC FF FF FF. The caller keeps at + 3 inside the vector.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST_F(ImageFileTest, DamagedAndHostileBitmapsFailCleanly) {
  // Four rows of 12 bytes after 54 header bytes, 102 in all. The copies below cut it or change one
  // header field: pixel offset at 10, width at 18, height at 22, planes at 26, bit count at 28.
  const std::vector<uint8_t> good = Bmp(4, 4, 24, {}, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(12, 9)));
  std::vector<std::pair<const char*, std::vector<uint8_t>>> bad;
  bad.emplace_back("truncated", std::vector<uint8_t>(good.begin(), good.begin() + 60));
  bad.emplace_back("header only", std::vector<uint8_t>(good.begin(), good.begin() + 30));
  auto huge = good;
  Poke32(huge, 18, 0x7FFFFFFF);
  bad.emplace_back("absurd width", huge);
  auto tall = good;
  // At 12 bytes a row, 2^30 rows come to 3 * 2^32 bytes, which is 0 in 32-bit arithmetic; a size
  // check has to reckon wider than that.
  Poke32(tall, 22, 1 << 30);
  bad.emplace_back("absurd height", tall);
  auto negative = good;
  Poke32(negative, 22, -4);
  bad.emplace_back("negative height", negative);
  auto liar = good;
  liar[28] = 32;  // claims 32 bits, has 24 bits of data
  bad.emplace_back("bit count lies", liar);
  auto odd = good;
  odd[28] = 7;
  bad.emplace_back("unknown bit count", odd);
  auto planes = good;
  planes[26] = 2;
  bad.emplace_back("two planes", planes);
  auto offset = good;
  Poke32(offset, 10, 0x7FFFFFF0);
  bad.emplace_back("pixels past the end", offset);
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    g_messages.clear();
    clImage image;
    EXPECT_FALSE(image.LoadFile(WriteFile("bad.bmp", bytes)));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(g_messages, std::vector<std::string>{"Unable to load bitmap file."});
  }
}

TEST_F(ImageFileTest, PaletteIndexesPastTheFileAreBlack) {
  // An 8-bit bitmap whose palette holds two entries before the pixels.
  std::vector<uint8_t> bytes = Bmp(2, 1, 8, {10, 20, 30, 0, 40, 50, 60, 0}, {{1, 250}});
  // Bmp writes 0 here, which for 8 bits means a full 256 entries. The file is 54 + 8 + 4 = 66
  // bytes, while entry 250 would lie at 54 + 1000.
  Poke32(bytes, 14 + 32, 2);  // colours used
  // The pixels start right after the short palette; index 250 points at
  // bytes past the end of the file.
  clImage image;
  ASSERT_TRUE(image.LoadFile(WriteFile("short.bmp", bytes)));
  EXPECT_EQ(image.Pixel(0, 0), Argb(255, 60, 50, 40));
  EXPECT_EQ(image.Pixel(1, 0), Argb(255, 0, 0, 0));
}

TEST_F(ImageFileTest, DamagedPngAndJpegFallBackToTheBitmapMessage) {
  const auto grey = [](int x, int y) -> std::vector<uint16_t> { return {static_cast<uint16_t>((x * y) & 255)}; };
  ASSERT_TRUE(pictures::WritePng(Path("full.png"), 40, 40, {PNG_COLOR_TYPE_GRAY, 8, false, {}, {}}, grey));
  ASSERT_TRUE(pictures::WriteJpeg(Path("full.jpg"), 40, 40, false, true, [](int x, int) { return x * 0x10203u; }));
  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
  for (const char* name : {"full.png", "full.jpg"}) {
    std::ifstream in(Path(name), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string ext = std::string(name).substr(4);
    bad.emplace_back("cut" + ext, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    auto flipped = bytes;
    // Starting at 40 leaves the PNG signature and header chunk, bytes 0 to 32, whole, so the
    // damage is met after the size was read.
    for (size_t i = 40; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
    bad.emplace_back("noise" + ext, flipped);
  }
  // A PNG header that claims a picture of 60000 x 60000 pixels.
  std::ifstream in(Path("full.png"), std::ios::binary);
  std::vector<uint8_t> big((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  big[16] = big[20] = 0;
  big[18] = big[22] = 0xEA;
  big[19] = big[23] = 0x60;
  // Width and height are big-endian, so 00 00 EA 60 is 60000. The checksum covers the chunk type
  // and 13 data bytes, 17 from offset 12; without a matching one the header would fail as corrupt
  // before its size mattered.
  const uLong crc = crc32(0, big.data() + 12, 17);
  for (int i = 0; i < 4; ++i) big[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  bad.emplace_back("huge.png", big);
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    g_messages.clear();
    clImage image;
    // JPEG carries on over some damage with grey or noisy parts; anything
    // that does not decode fails with one message and no picture.
    if (image.LoadFile(WriteFile(name, bytes))) {
      EXPECT_TRUE(name.find(".jpg") != std::string::npos);
      EXPECT_EQ(image.Width(), 40);
    } else {
      EXPECT_TRUE(image.IsEmpty());
      // One message although two readers tried the file: the PNG or JPEG decoder, then the bitmap
      // reader.
      EXPECT_EQ(g_messages.size(), 1u);
    }
  }
  g_messages.clear();
  clImage image;
  EXPECT_FALSE(image.LoadFile(WriteFile("cut.png", bad[0].second)));
  EXPECT_FALSE(image.LoadFile(WriteFile("huge.png", big)));
}

TEST_F(ImageFileTest, MissingFilesAndBadMemoryBitmapsSayWhy) {
  clImage image;
  EXPECT_FALSE(image.LoadFile(Path("none.bmp")));
  EXPECT_FALSE(image.LoadImage(nullptr));
  auto block = std::make_unique<clMemory>();
  block->Allocate(10);
  EXPECT_FALSE(image.LoadImage(std::move(block)));
  // The messages gather in call order, since nothing clears the list in between; null and a block
  // too short for a header share one text.
  EXPECT_EQ(g_messages, (std::vector<std::string>{"Cannot find '" + Path("none.bmp") + "' file.",
                                                  "Invalid bitmap file data.", "Invalid bitmap file data."}));
  // Without a hook nothing is shown and nothing breaks.
  SetImageMessageHook(nullptr);
  EXPECT_FALSE(image.LoadFile(Path("none.bmp")));
  EXPECT_FALSE(image.DecodeFile(Path("none.png")));
}

}  // namespace
