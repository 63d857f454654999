// The generated pictures: each file decodes with the program's own image
// reader and holds what the screens cut from it.
#include "gamelist/pictures.h"

#include <gtest/gtest.h>

#include "gamelist_test_support.h"
#include "graphics/image.h"
#include "kestlib/ui/resource.h"

namespace {

using gamelist_testing::DataFile;

int Alpha(const clImage& img, int x, int y) { return static_cast<int>(img.Pixel(x, y) >> 24); }

struct Picture {
  const char* file;
  int width;
  int height;
};

TEST(Pictures, EveryFileDecodesAtItsSize) {
  const Picture pictures[] = {
      {"tsln.iface", 1120, 420},     {"tsln_help.iface", 785, 568}, {"tessel.jpg", 400, 300},
      {"res/103.png", 20 * 32, 32},  {"res/10003.png", 14 * 32, 32}, {"res/10004.png", 14 * 24, 24},
      {"res/10002.png", 14 * 17, 17}, {"res/100.png", 256, 256},
  };
  for (const Picture& p : pictures) {
    clImage img;
    ASSERT_TRUE(img.DecodeFile(DataFile(p.file))) << p.file;
    EXPECT_EQ(img.Width(), p.width) << p.file;
    EXPECT_EQ(img.Height(), p.height) << p.file;
  }
  clImage background;
  ASSERT_TRUE(background.DecodeFile(DataFile("tsln.jpg")));
  EXPECT_GE(background.Width(), 640);
  EXPECT_GE(background.Height(), 480);
}

// The places the game list, splash, about box and layout preview cut from
// the interface image are painted; transparent corners are only corners.
TEST(Pictures, InterfaceImageHoldsEveryPart) {
  clImage iface;
  ASSERT_TRUE(iface.DecodeFile(DataFile("tsln.iface")));
  for (int b = 0; b < 7; ++b) {
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(Alpha(iface, 160 * b + 80, 40 * s + 20), 255) << "button " << b << " state " << s;
      EXPECT_LT(Alpha(iface, 160 * b, 40 * s), 255) << "corner of button " << b;
    }
    // The three states differ.
    EXPECT_NE(iface.Pixel(160 * b + 100, 10), iface.Pixel(160 * b + 100, 50)) << b;
    EXPECT_NE(iface.Pixel(160 * b + 100, 10), iface.Pixel(160 * b + 100, 90)) << b;
  }
  const clRect opaque[] = {{0, 120, 400, 420}, {400, 120, 800, 420}, {800, 120, 964, 248}};
  for (const clRect& r : opaque) {
    for (int y = r.top; y < r.bottom; y += 7)
      for (int x = r.left; x < r.right; x += 7) ASSERT_EQ(Alpha(iface, x, y), 255) << x << "," << y;
  }
  // Preview tiles: their face at the top left is opaque.
  EXPECT_EQ(Alpha(iface, 805, 367), 255);
  EXPECT_EQ(Alpha(iface, 820, 366), 255);
  EXPECT_EQ(Alpha(iface, 834, 365), 255);
}

// The panel pattern is repeated over the play area: its opposite edges
// must meet without a visible seam.
TEST(Pictures, PanelPatternTilesWithoutSeams) {
  clImage iface;
  ASSERT_TRUE(iface.DecodeFile(DataFile("tsln.iface")));
  const auto diff = [&](int x0, int y0, int x1, int y1) {
    const uint32_t a = iface.Pixel(x0, y0), b = iface.Pixel(x1, y1);
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
    return d;
  };
  long across = 0, inside = 0;
  for (int y = 120; y < 248; ++y) {
    across += diff(963, y, 800, y);  // last column against the first
    inside += diff(880, y, 881, y);
  }
  long down = 0, insideDown = 0;
  for (int x = 800; x < 964; ++x) {
    down += diff(x, 247, x, 120);
    insideDown += diff(x, 180, x, 181);
  }
  EXPECT_LT(across, 3 * inside + 128 * 12);
  EXPECT_LT(down, 3 * insideDown + 164 * 12);
}

// Read when asked for, decoded ahead at start-up, and read again after the
// picture decoded ahead was taken: the same pixels as the toolkit's own
// reader gives, every time.
TEST(Pictures, ResourcesAreFoundByNumber) {
  RegisterPictureResources();
  EXPECT_NE(kest::ResourceImagePath(103).find("res/103.png"), std::string::npos);
  const std::vector<int> ids = {100, 103, 10002, 10003, 10004};
  for (const char* how : {"read", "prefetched", "read again"}) {
    std::jthread prefetch;
    if (std::string(how) == "prefetched") prefetch = PrefetchPictureResources(ids);
    for (const int id : ids) {
      const QImage img = res::LoadBitmap(id);
      EXPECT_FALSE(img.isNull()) << id << " " << how;
      const QImage toolkit =
          QImage(QString::fromStdString(kest::ResourceImagePath(id))).convertToFormat(QImage::Format_ARGB32);
      EXPECT_EQ(img, toolkit) << id << " " << how;
    }
  }
  // Transparent pixels of the list images carry the key colour magenta.
  const QImage list = res::LoadBitmap(10003);
  ASSERT_FALSE(list.isNull());
  EXPECT_EQ(list.pixel(0, 0) & 0xFFFFFFu, 0xFF00FFu);
  EXPECT_EQ(qAlpha(list.pixel(0, 0)), 0);
}

}  // namespace
