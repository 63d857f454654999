/*
 * Checks how long the splash stays up, what it paints and whether it accepts a picture prepared at
 * start-up. A fake clock stands in for real time, so the two-second rule is tested without
 * sleeping. The interface file name is held by clCache for the whole process, so the fixture sets
 * it again before each test.
 */
#include "gamelist/splash.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <thread>

#include "gamelist_test_support.h"
#include "graphics/device.h"
#include "graphics/qimage.h"
#include "test_support.h"
#include "kestlib/ui/ui_test_support.h"

namespace {

using gamelist_testing::InDataFolder;

struct FakeTime {
  uint32_t now = 1000;
  uint32_t waited = 0;
  int waits = 0;
  // Both callbacks keep a pointer to this object, so it must stay in place while the splash uses
  // them. Waiting moves the clock on, so a loop that waits until a deadline comes to an end.
  void Install(clSplash& splash) {
    splash.clock = [this] { return now; };
    splash.wait = [this](uint32_t ms) {
      waited += ms;
      ++waits;
      now += ms;
    };
  }
};

class SplashTest : public ::testing::Test {
 protected:
  SplashTest() {
    // The name is relative; it resolves because the data member has already made the data folder
    // current.
    clCache::SetInterfaceFile("tsln.iface");
    time.Install(splash);
  }
  InDataFolder data;
  clSplash splash;
  FakeTime time;
};

TEST_F(SplashTest, ShowsThePictureWithTheVersionForTwoSeconds) {
  ASSERT_TRUE(splash.Show(nullptr));
  ASSERT_TRUE(splash.IsShown());
  EXPECT_EQ(splash.Handle()->width(), clSplash::kWidth);
  EXPECT_EQ(splash.Handle()->height(), clSplash::kHeight);
  // The version text is white at (20, 68) and beyond, over the picture.
  const clImage& picture = splash.Picture();
  int white = 0;
  for (int y = 68; y < 88; ++y)
    for (int x = 20; x < 140; ++x) white += (picture.Pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
  EXPECT_GT(white, 40);
  ui_testing::Pump();
  ui_testing::Screenshot(splash.Handle(), "splash");

  time.now += 500;  // a quick start-up still keeps the splash up for 2 seconds
  splash.Close();
  // 2000 ms less the 500 already passed. The sum is checked, not the number of waits.
  EXPECT_EQ(time.waited, 1500u);
  EXPECT_FALSE(splash.IsShown());
}

TEST_F(SplashTest, SlowStartUpDoesNotWaitAndRemoveIsImmediate) {
  ASSERT_TRUE(splash.Show(nullptr));
  time.now += 2500;
  splash.Close();
  EXPECT_EQ(time.waits, 0);
  EXPECT_FALSE(splash.IsShown());

  ASSERT_TRUE(splash.Show(nullptr));
  splash.Remove();
  EXPECT_EQ(time.waits, 0);
  EXPECT_FALSE(splash.IsShown());
}

// At start-up the picture is made on worker threads; the splash takes it
// only when it was made from the interface image the splash itself reads.
TEST_F(SplashTest, APictureMadeAtStartUpIsTheOneTheSplashWouldMake) {
  ASSERT_TRUE(splash.Show(nullptr));
  clImage own;
  ASSERT_TRUE(own.Duplicate(splash.Picture()));
  splash.Remove();

  const auto other = testing_support::ScratchFolder("splash-other");
  // Same name and size as the real interface image but one flat colour, so taking it by mistake
  // would show up in the pixel count.
  clImage plain;
  ASSERT_TRUE(plain.CreateImage(1120, 420));
  plain.Fill(0xFF204060u);
  ASSERT_TRUE(QImageFromImage(plain).save(QString::fromStdString((other / "tsln.iface").string()), "PNG"));

  // The first folder's picture may be used, the second's must be refused; both passes must end
  // with the same pixels.
  for (const std::string& folder : {testing_support::DataFolder().string(), other.string()}) {
    clCache::SetInterfaceFile("tsln.iface");  // forgets the image read before
    clSplash::PrefetchPicture(folder);
    const std::jthread worker = clSplash::PreparePicture();
    clSplash started;
    time.Install(started);
    ASSERT_TRUE(started.Show(nullptr)) << folder;
    const clImage& picture = started.Picture();
    ASSERT_EQ(picture.Width(), own.Width());
    ASSERT_EQ(picture.Height(), own.Height());
    int differing = 0;
    for (int y = 0; y < own.Height(); ++y)
      for (int x = 0; x < own.Width(); ++x) differing += picture.Pixel(x, y) != own.Pixel(x, y);
    EXPECT_EQ(differing, 0) << folder;
    started.Remove();
  }
}

TEST_F(SplashTest, MissingPictureShowsNothing) {
  clCache::SetInterfaceFile("no-such-file.iface");
  EXPECT_FALSE(splash.Show(nullptr));
  EXPECT_FALSE(splash.IsShown());
  // Puts the shared name back for whatever runs next.
  clCache::SetInterfaceFile("tsln.iface");
}

}  // namespace
