/*
 * Checks that the about box opens once with its picture, title, size and OK button, that OK closes
 * it, and that it stays shut when its picture can't be loaded. Events are pumped after showing and
 * clicking, so the window state has settled before it is read.
 */
#include "gamelist/aboutbox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "gamelist_test_support.h"
#include "graphics/device.h"
#include "kestlib/ui/ui_test_support.h"

namespace {

using gamelist_testing::InDataFolder;

int OpenAboutBoxes() {
  // Each comparison adds 0 or 1, and hidden windows are left out.
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == "TSLNAboutClass" && w->isVisible();
  return n;
}

TEST(AboutBox, OneWindowWithItsPictureAndOkButton) {
  InDataFolder data;
  clCache::SetInterfaceFile("tsln.iface");
  ASSERT_TRUE(clAboutBox::Show(nullptr));
  ASSERT_TRUE(clAboutBox::Show(nullptr));  // a second request finds the first
  ui_testing::Pump();
  EXPECT_EQ(OpenAboutBoxes(), 1);
  WindowHandle box = clAboutBox::Find();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("About Tessellan"));
  EXPECT_EQ(clWindow(box).ClientSize(), QSize(clAboutBox::kWidth, clAboutBox::kHeight));
  auto* ok = qobject_cast<QAbstractButton*>(FindControl(box, kIdOk));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_EQ(ok->geometry(), QRect(160, 260, 80, 24));
  ui_testing::Screenshot(box, "about_box");

  ok->click();
  ui_testing::Pump();
  EXPECT_EQ(clAboutBox::Find(), nullptr);
  EXPECT_EQ(OpenAboutBoxes(), 0);
}

TEST(AboutBox, MissingPictureShowsNoWindow) {
  InDataFolder data;
  clCache::SetInterfaceFile("no-such-file.iface");
  EXPECT_FALSE(clAboutBox::Show(nullptr));
  ui_testing::Pump();
  EXPECT_EQ(clAboutBox::Find(), nullptr);
  // The file name is set through a static call and outlasts this test, so the usual one is put
  // back for the tests that follow.
  clCache::SetInterfaceFile("tsln.iface");
}

}  // namespace
