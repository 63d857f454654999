// The saver window on the offscreen platform over each background kind,
// the splash picture, and the setup dialog's OK and Cancel paths.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "qt_app.h"
#include "saver/saverwindow.h"
#include "saver/setupdialog.h"
#include "saver/splash.h"

namespace {

using ui_testing::WhenModal;

// The folder comes from TSLN_TEST_OUT, or is the working directory when that is unset. The
// screenshots folder is made on each call, which does no harm when it exists, so a test can save a
// picture without preparing anything.
std::string OutPath(const std::string& name) {
  const char* out = std::getenv("TSLN_TEST_OUT");
  const QString dir = QString::fromUtf8(out ? out : ".") + "/screenshots";
  QDir().mkpath(dir);
  return (dir + "/" + QString::fromStdString(name) + ".png").toStdString();
}

// Runs before and after each test. The cancel test depends on it: finding no key afterwards proves
// something only if none was there at the start.
void ClearSaverKey() {
  clRegistryKey parent;
  if (parent.Create("software\\Vantrel\\TSLN")) parent.DeleteSubKey("ScreenSaver");
}

// Saves through the same settings class the window and the dialog read from, so it must run before
// either is started. Fields not set here keep the class's defaults. A failed ASSERT in this helper
// returns from the helper only; the calling test goes on, marked as failed.
void WriteSettings(uint32_t background, clColour colour, const std::string& image, const std::string& tileset) {
  clSaverSettings s;
  s.background = background;
  s.color = colour;
  s.image = image;
  s.tileset = tileset;
  ASSERT_TRUE(s.Save());
}

// Gives null when the control found is not a T, so a wrong T shows up as a null pointer and not as
// a bad cast.
template <class T>
T* Control(QWidget* dialog, int id) {
  return qobject_cast<T*>(FindControl(dialog, id));
}

class SaverWindowTest : public ::testing::Test {
 protected:
  // The application object must exist before any widget is made, so it comes first.
  void SetUp() override {
    testing_support::EnsureApplication();
    kest::SetFolder(kest::DataFolder());
    ClearSaverKey();
  }
  void TearDown() override {
    ClearSaverKey();
    // The splash test points the folder at "/"; setting it back here keeps that from reaching
    // later tests, even when an ASSERT leaves the test early.
    kest::SetFolder(kest::DataFolder());
  }
  // Shows the window at w x h, makes its display and starts it.
  static bool Run(clSaverWindow& window, int w, int h) {
    // The size is set before Start, because the display is made at the size the window has then.
    window.resize(w, h);
    window.show();
    if (!window.Start()) return false;
    window.Begin();
    return true;
  }
};

TEST_F(SaverWindowTest, DrawsTilesOverEachBackgroundKind) {
  struct Case {
    const char* name;
    uint32_t background;
    const char* tileset;
  } cases[] = {
      {"saver-solid", 0, "tsln.tiles"},
      {"saver-faded", 1, "tilesets/shapes.tiles"},
      {"saver-stretched", 2, "tilesets/tessel.tiles"},
      {"saver-tiled", 3, "tsln.tiles"},
  };
  for (const Case& c : cases) {
    WriteSettings(c.background, MakeColour(30, 90, 60), "tsln.jpg", c.tileset);
    clSaverWindow window(true);
    ASSERT_TRUE(Run(window, 800, 600)) << c.name;
    EXPECT_EQ(window.Saver().settings.tileset, c.tileset);
    // Kinds 0 and 1 use only the colour, kinds 2 and 3 the picture, so tsln.jpg is named in all
    // four cases but must be used in two.
    EXPECT_EQ(window.Saver().display.BackgroundPictureUsed(), c.background >= 2) << c.name;
    // Some ticks by hand, then the running timer for a while.
    for (int i = 0; i < 40; ++i) window.TickNow();
    // qWait runs the event loop, without which the window's timer would not fire.
    QTest::qWait(1500);
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(OutPath(c.name))));
    // Tiles changed the picture away from the background somewhere below the titles.
    const clImage& back = window.Saver().display.Background();
    // Counts sampled points that differ from the bare background. With steps of 7 there are 72
    // rows (60 to 557) and 115 columns (0 to 798), 8280 points in all, so more than 200 means that
    // about 2.4% must have changed. The mask drops the alpha byte, which may differ between the
    // two image types.
    int changed = 0;
    for (int y = 60; y < 560; y += 7)
      for (int x = 0; x < 800; x += 7)
        if ((back.Pixel(x, y) & 0xFFFFFF) != (shot.pixel(x, y) & 0xFFFFFF)) ++changed;
    EXPECT_GT(changed, 200) << c.name;
    window.Stop();
  }
}

TEST_F(SaverWindowTest, DamagedSetAndMissingPictureKeepTheSaverRunning) {
  const std::string broken = kest::DataFolder() + "/saver-test-broken.tiles";
  {
    // Written into the data folder because the setting below names the set relative to it. The
    // file exists and can be opened, so it is the content that fails, not the lookup.
    FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("FORMxxxxTILEjunk", f);
    std::fclose(f);
  }
  WriteSettings(3, MakeColour(120, 20, 20), "missing-picture.jpg", "saver-test-broken.tiles");
  {
    clSaverWindow window(true);
    ASSERT_TRUE(Run(window, 640, 480));
    for (int i = 0; i < 60; ++i) window.TickNow();
    EXPECT_TRUE(window.Saver().display.TileSet().IsLoaded());
    // The name in the settings is replaced too, not just the loaded set; otherwise closing would
    // save the broken name again.
    EXPECT_EQ(window.Saver().settings.tileset, "tsln.tiles");
    // Without its picture the tiled kind falls back to the plain colour: 120, 20, 20 is 0x78,
    // 0x14, 0x14. The point is read from the background and not the surface, so fallen tiles
    // cannot cover it.
    EXPECT_EQ(window.Saver().display.Background().Pixel(300, 470) & 0xFFFFFF, 0x781414u);
    window.grab().save(QString::fromStdString(OutPath("saver-fallbacks")));
  }  // closing saves the fallback name
  std::remove(broken.c_str());
  // A fresh object, so the name can only have come from what was saved.
  clSaverSettings s;
  s.ReadValues();
  EXPECT_EQ(s.tileset, "tsln.tiles");
}

TEST_F(SaverWindowTest, InputEndsOnlyPastJitter) {
  clSaverWindow window(true);
  window.resize(320, 240);
  window.show();
  ASSERT_TRUE(window.Start());
  int ends = 0;
  // The callback only counts, so the window stays open and one test can send it several inputs in
  // turn.
  window.onEnd = [&] { ++ends; };
  QTest::mouseMove(&window, QPoint(100, 100));
  // Two pixels across and one down from the first position is jitter. The later move to 110, 104
  // is well away from both earlier points and must end the saver.
  QTest::mouseMove(&window, QPoint(102, 101));
  EXPECT_EQ(ends, 0);
  QTest::mouseMove(&window, QPoint(110, 104));
  EXPECT_EQ(ends, 1);
  window.SetQuiet(true);  // while the splash shows
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_EQ(ends, 1);
  window.SetQuiet(false);
  QTest::keyClick(&window, Qt::Key_A);
  QTest::mouseClick(&window, Qt::LeftButton);
  // One end from the mouse move, none from the key in quiet mode, then one each from the key and
  // the click.
  EXPECT_EQ(ends, 3);
  clSaverWindow preview(false);
  preview.resize(160, 120);
  preview.show();
  preview.onEnd = [&] { ++ends; };
  QTest::keyClick(&preview, Qt::Key_A);
  EXPECT_EQ(ends, 3);  // the preview ignores input
}

// A foreign window that grows or shrinks: the display is made again at the
// new size with the settings the saver already had.
TEST_F(SaverWindowTest, ResizeMakesTheDisplayAgainWithTheSameSettings) {
  WriteSettings(0, MakeColour(10, 20, 30), "tessel.jpg", "tilesets/shapes.tiles");
  clSaverWindow window(false);
  ASSERT_TRUE(Run(window, 320, 240));
  for (int i = 0; i < 5; ++i) window.TickNow();
  // The saved colour is still 10, 20, 30, so a Resize that read the settings again would bring
  // that one back and fail the pixel check below.
  window.Saver().settings.color = MakeColour(200, 0, 0);  // not saved: must stay in use
  // One larger and one smaller size, so both directions are covered.
  for (const QSize size : {QSize(500, 380), QSize(200, 150)}) {
    ASSERT_TRUE(window.Resize(size.width(), size.height()));
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.Saver().display.Width(), size.width());
    EXPECT_EQ(window.Saver().display.Height(), size.height());
    EXPECT_EQ(window.Saver().settings.tileset, "tilesets/shapes.tiles");
    // 0xC80000 is the unsaved colour 200, 0, 0. The surface is checked before the ticks below,
    // while no tile has been dropped on the new display by hand.
    EXPECT_EQ(window.Saver().display.Surface().Pixel(size.width() / 2, size.height() - 30) & 0xFFFFFF, 0xC80000u);
    for (int i = 0; i < 20; ++i) window.TickNow();
  }
  window.Stop();
}

TEST_F(SaverWindowTest, SplashPictureAndSize) {
  const QImage splash = MakeSaverSplashPicture();
  ASSERT_FALSE(splash.isNull());
  EXPECT_EQ(splash.size(), QSize(400, 300));
  splash.save(QString::fromStdString(OutPath("saver-splash")));
  EXPECT_TRUE(clSaver::WantsSplash(640, 480));
  // One pixel under the smallest width that gets a splash.
  EXPECT_FALSE(clSaver::WantsSplash(639, 480));
  EXPECT_FALSE(clSaver::WantsSplash(152, 112));
  // Pictures are looked up under the set folder, so moving it makes the splash picture impossible
  // to find.
  kest::SetFolder("/");
  EXPECT_TRUE(MakeSaverSplashPicture().isNull());  // no picture: no splash
  EXPECT_EQ(clSaverSplash::Create(nullptr), nullptr);
}

TEST_F(SaverWindowTest, SetupCancelSavesNothing) {
  clSaverSetupDialog setup;
  // Run does not return until the dialog closes, so the clicks have to be arranged before it is
  // called. The background kind is changed first to give Cancel something to throw away.
  WhenModal([](QWidget* d) {
    Control<QAbstractButton>(d, clSaverSetupDialog::kTiled)->click();
    // Control 2 is Cancel and makes Run return false; the OK test clicks control 1.
    Control<QAbstractButton>(d, 2)->click();
  });
  EXPECT_FALSE(setup.Run(nullptr));
  clRegistryKey key;
  EXPECT_FALSE(key.Open(clSaverSettings::kKey));
}

TEST_F(SaverWindowTest, SetupOkSavesEveryControl) {
  WriteSettings(0, MakeColour(1, 2, 3), "tessel.jpg", "tilesets/shapes.tiles");
  {
    // The web site address lives under the options key, apart from the saver's own settings. The
    // address expected at the end is this one with "?ss100" added.
    clRegistryKey options;
    ASSERT_TRUE(options.Create(clSaverSettings::kOptionsKey));
    options.WriteString("website", "http://127.0.0.1:8642");
  }
  clSaverSetupDialog setup;
  // Stands in for the colour chooser, which would otherwise wait for a user. Returning true means
  // that a choice was made; the picture chooser below works the same way.
  setup.chooseColour = [](WindowHandle, clColour& c) {
    c = MakeColour(200, 100, 50);
    return true;
  };
  setup.choosePicture = [](WindowHandle, std::string& path) {
    path = "tsln.jpg";
    return true;
  };
  std::string opened;
  setup.openAddress = [&](const std::string& a) {
    opened = a;
    return true;
  };
  WhenModal([](QWidget* d) {
    using D = clSaverSetupDialog;
    auto* sets = Control<QComboBox>(d, D::kTileSet);
    ASSERT_NE(sets, nullptr);
    EXPECT_GE(sets->count(), 3);
    // The setting's set is selected; colour kind: picture controls disabled.
    EXPECT_FALSE(FindControl(d, D::kImage)->isEnabled());
    EXPECT_FALSE(FindControl(d, D::kBrowse)->isEnabled());
    EXPECT_TRUE(FindControl(d, D::kColour)->isEnabled());
    // The minutes depend on the reset box, which is off here; clicking it below enables them.
    EXPECT_FALSE(FindControl(d, D::kMinutes)->isEnabled());
    auto* images = Control<QComboBox>(d, D::kImage);
    EXPECT_EQ(images->currentText(), "tessel.jpg");
    // The colour has to be clicked before Stretched, because that kind disables the button and Qt
    // ignores click() on a disabled button. For the same reason Browse comes after Stretched.
    Control<QAbstractButton>(d, D::kColour)->click();
    Control<QAbstractButton>(d, D::kStretched)->click();
    EXPECT_TRUE(FindControl(d, D::kImage)->isEnabled());
    EXPECT_FALSE(FindControl(d, D::kColour)->isEnabled());
    Control<QAbstractButton>(d, D::kBrowse)->click();
    EXPECT_EQ(images->currentText(), "tsln.jpg");
    Control<QAbstractButton>(d, D::kReset)->click();
    EXPECT_TRUE(FindControl(d, D::kMinutes)->isEnabled());
    Control<QLineEdit>(d, D::kMinutes)->setText("7");
    // The first set in the list is expected to be tsln.tiles, which the saved settings are checked
    // for below.
    sets->setCurrentIndex(0);
    Control<QAbstractButton>(d, D::kWebSite)->click();
    d->grab().save(QString::fromStdString(OutPath("saver-setup")));
    Control<QAbstractButton>(d, 1)->click();
  });
  ASSERT_TRUE(setup.Run(nullptr));
  EXPECT_EQ(opened, "http://127.0.0.1:8642?ss100");
  clSaverSettings s;
  s.ReadValues();
  EXPECT_EQ(s.background, 2u);
  // The colour is saved even though the chosen kind shows a picture.
  EXPECT_EQ(s.color, MakeColour(200, 100, 50));
  EXPECT_EQ(s.image, "tsln.jpg");
  EXPECT_EQ(s.tileset, "tsln.tiles");
  EXPECT_TRUE(s.reset);
  EXPECT_EQ(s.minutes, 7u);
}

}  // namespace
