/*
 * Checks the drawing surface that windows are painted from and the cache that serves the interface
 * image. Surface tests draw through a clImage view, blit into a QImage and read the result back
 * pixel by pixel. Cache tests write small PNG files into scratch folders and point the cache at
 * them; its file name and picture are static, so each test sets the file before asking for an
 * image.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "graphics/device.h"
#include "graphics/qimage.h"
#include "test_support.h"

namespace {

// QGuiApplication keeps references to argc and argv, so they must live as long as it does.
int g_argc = 1;
char g_name[] = "graphics_tests";
char* g_argv[] = {g_name, nullptr};

class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so an existing one is reused; it is not
    // deleted when the suite ends.
    if (!QGuiApplication::instance()) new QGuiApplication(g_argc, g_argv);
  }
};

TEST_F(DeviceTest, SurfaceIsAnImageViewThatBlitsUprightRectangles) {
  clDevice device;
  clImage surface;
  EXPECT_FALSE(device.CreateSurface(0, 10, surface));
  ASSERT_TRUE(device.CreateSurface(40, 30, surface));
  // The device holds the pixels; the image only looks into them, which is why drawing into it
  // shows up in later blits.
  EXPECT_FALSE(surface.OwnsBlock());
  EXPECT_EQ(surface.Stride(), 160);
  surface.Fill(MakeColour(0, 0, 128));  // alpha 0, as the background fills do
  surface.FillRect(MakeColour(255, 0, 0, 255), {10, 5, 12, 6});

  QImage window(50, 50, QImage::Format_RGB32);
  window.fill(Qt::white);
  {
    QPainter painter(&window);
    // Source and destination corners are equal here, so window and surface coordinates match
    // inside the rectangle. The red strip covers x 10 and 11 of row 5.
    device.Blit(painter, 8, 4, {8, 4, 20, 10});
    device.Blit(painter, 30, 40, {10, 5, 12, 6});
    device.Blit(painter, 0, 0, {5, 5, 5, 9});  // empty: nothing
  }
  EXPECT_EQ(window.pixel(10, 5), qRgb(255, 0, 0));
  // The fill has alpha 0 and still arrives as solid blue: a blit copies colour and does not blend.
  EXPECT_EQ(window.pixel(8, 4), qRgb(0, 0, 128));
  EXPECT_EQ(window.pixel(10, 6), qRgb(0, 0, 128));
  EXPECT_EQ(window.pixel(30, 40), qRgb(255, 0, 0));
  EXPECT_EQ(window.pixel(31, 40), qRgb(255, 0, 0));
  EXPECT_EQ(window.pixel(30, 41), qRgb(255, 255, 255));
  // Right edges are exclusive: the rectangle ends at 20, so column 19 is the last one painted.
  EXPECT_EQ(window.pixel(20, 5), qRgb(255, 255, 255));
  EXPECT_EQ(window.pixel(7, 4), qRgb(255, 255, 255));

  // A new surface replaces the old one.
  ASSERT_TRUE(device.CreateSurface(640, 480, surface));
  EXPECT_EQ(surface.Width(), 640);
  // This pixel was red on the old surface; the new one starts zeroed.
  EXPECT_EQ(surface.Pixel(10, 5), 0u);
}

// On a HiDPI target the surface's pixels land one to one on the device
// pixels, at the logical place asked for: nothing stretched or smoothed.
TEST_F(DeviceTest, ScaledBlitsPutSurfacePixelsOnDevicePixels) {
  clDevice device;
  clImage surface;
  ASSERT_TRUE(device.CreateSurface(40, 30, surface));
  // A checkerboard of single pixels shows any stretching or smoothing.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      surface.FillRect((x + y) % 2 ? MakeColour(255, 0, 0, 255) : MakeColour(0, 0, 255, 255), {x, y, x + 1, y + 1});
  // Destinations are logical, rectangles are in surface pixels. At scale 1.5, (2, 2) becomes
  // device pixel (3, 3), and the 12 x 9 rectangle covers 8 x 6 logical units. The destinations
  // scale to whole numbers, so the casts below lose nothing.
  const struct {
    double scale;
    int destX, destY;
    clRect rect;
  } cases[] = {{2.0, 3, 2, {4, 6, 24, 20}}, {2.0, 0, 0, {0, 0, 40, 30}}, {1.5, 2, 2, {6, 6, 18, 15}}};
  for (const auto& c : cases) {
    QImage window(120, 90, QImage::Format_RGB32);
    // The painter now works in logical units, while pixel() still reads device pixels.
    window.setDevicePixelRatio(c.scale);
    window.fill(Qt::white);
    {
      QPainter painter(&window);
      device.Blit(painter, c.destX, c.destY, c.rect, c.scale);
    }
    const int ox = static_cast<int>(c.destX * c.scale), oy = static_cast<int>(c.destY * c.scale);
    for (int y = c.rect.top; y < c.rect.bottom; ++y) {
      for (int x = c.rect.left; x < c.rect.right; ++x) {
        const QRgb want = (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        ASSERT_EQ(window.pixel(ox + x - c.rect.left, oy + y - c.rect.top), want)
            << "scale " << c.scale << " at " << x << "," << y;
      }
    }
    // Nothing beyond the rectangle.
    EXPECT_EQ(window.pixel(ox + c.rect.Width(), oy), qRgb(255, 255, 255)) << c.scale;
    EXPECT_EQ(window.pixel(ox, oy + c.rect.Height()), qRgb(255, 255, 255)) << c.scale;
  }
}

TEST_F(DeviceTest, InterfaceImageIsLoadedOnceAndServedAsViews) {
  const auto dir = testing_support::ScratchFolder("graphics-device");
  clImage picture;
  picture.CreateImage(30, 20);
  picture.SetPixel(29, 19, 0xFF010203u);
  ASSERT_TRUE(QImageFromImage(picture).save(QString::fromStdString((dir / "tsln.iface").string()), "PNG"));

  clCache::SetInterfaceFile((dir / "missing.iface").string());
  clImage view;
  EXPECT_FALSE(clCache::GetInterfaceImage(view, 0, 0));

  // A new file name must also clear the failure of the missing file before it.
  clCache::SetInterfaceFile((dir / "tsln.iface").string());
  ASSERT_TRUE(clCache::GetInterfaceImage(view, 0, 0, 0, 0));
  EXPECT_EQ(view.Width(), 30);
  EXPECT_EQ(view.Height(), 20);
  EXPECT_EQ(view.Pixel(29, 19), 0xFF010203u);
  // Kept for the program's life: the file is not read again.
  std::filesystem::remove(dir / "tsln.iface");
  // A width or height of 0 means up to the picture's edge: 30 - 25 = 5 columns.
  ASSERT_TRUE(clCache::GetInterfaceImage(view, 25, 10, 0, 5));
  EXPECT_EQ(view.Width(), 5);
  EXPECT_EQ(view.Height(), 5);
  EXPECT_FALSE(view.OwnsBlock());
  // Row 9 lies outside the five-row view. In the whole picture it would be (29, 19), the marked
  // pixel, so 0 shows that reads stop at the view's own bounds.
  EXPECT_EQ(view.Pixel(4, 9), 0u);
  EXPECT_TRUE(clCache::GetInterfaceImage(view, 28, 18, 2, 2));
  EXPECT_EQ(view.Pixel(1, 1), 0xFF010203u);
}

// Start-up decodes the interface image on a worker thread; the cache takes
// that picture only when it is of the cache's own file.
TEST_F(DeviceTest, PrefetchedInterfaceImageIsTakenOnlyForItsOwnFile) {
  const auto dir = testing_support::ScratchFolder("graphics-prefetch");
  const auto write = [&](const char* name, uint32_t pixel) {
    clImage picture;
    picture.CreateImage(8, 4);
    picture.SetPixel(0, 0, pixel);
    ASSERT_TRUE(QImageFromImage(picture).save(QString::fromStdString((dir / name).string()), "PNG"));
  };
  write("own.iface", 0xFF112233u);
  write("other.iface", 0xFF445566u);
  std::ofstream(dir / "broken.iface") << "not a picture";
  const std::string own = (dir / "own.iface").string();
  const struct {
    // Whatever was prefetched, the cache must serve the pixel of own.iface; a wrong, broken or
    // missing file falls back to reading its own.
    std::string cacheFile, prefetched;
  } cases[] = {
      {own, own},
      {own, (dir / "other.iface").string()},
      {own, (dir / "broken.iface").string()},
      {own, (dir / "missing.iface").string()},
      {"own.iface", own},  // relative to the current folder
  };
  // The current folder belongs to the whole process, so it is put back after the loop.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const auto& c : cases) {
    clCache::SetInterfaceFile(c.cacheFile);
    clCache::PrefetchInterfaceImage(c.prefetched);
    clImage view;
    ASSERT_TRUE(clCache::GetInterfaceImage(view, 0, 0)) << c.prefetched;
    EXPECT_EQ(view.Pixel(0, 0), 0xFF112233u) << c.prefetched;
  }
  std::filesystem::current_path(before);
}

}  // namespace
