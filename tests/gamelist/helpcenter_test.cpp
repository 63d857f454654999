#include "gamelist/helpcenter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "gamelist/help.h"
#include "gamelist_test_support.h"
#include "kestlib/ui/ui_test_support.h"
#include "kestlib/ui/window.h"
#include "playerdata/settings.h"

namespace {

using gamelist_testing::InDataFolder;

struct Opened {
  std::vector<std::string> pages;
  std::vector<int> topics;
};

// A shown window for the Help Center to open over, as the main window.
struct MainWindowStandIn : QWidget {
  MainWindowStandIn() {
    resize(640, 480);
    show();
  }
};

void Record(clHelpCenter& center, Opened& opened) {
  center.openWebPage = [&opened](const std::string& page) { opened.pages.push_back(page); };
  center.openHelp = [&opened](int topic) { opened.topics.push_back(topic); };
}

TEST(HelpCenter, EachHotRectangleOpensItsTarget) {
  struct Case {
    int x, y;
    const char* page;  // or null for a help topic
    int topic;
  };
  const Case cases[] = {
      {8, 16, "logo", 0},        {168, 127, "logo", 0},          {100, 300, "quarrystone", 0},
      {200, 150, "index", 0},    {400, 160, "tilesets", 0},      {100, 400, "brightrush", 0},
      {700, 150, "contact", 0},  {200, 450, "contact", 0},       {200, 200, nullptr, clHelpCenter::kContents},
      {190, 220, nullptr, 1000}, {320, 220, nullptr, 930},       {300, 250, "latest280", 0},
      {200, 320, "newsletter", 0}, {700, 490, nullptr, 912},     {100, 500, "kiteplay", 0},
  };
  for (const Case& c : cases) {
    clHelpCenter center;
    Opened opened;
    Record(center, opened);
    ASSERT_TRUE(center.Click(c.x, c.y)) << c.x << "," << c.y;
    if (c.page) {
      ASSERT_EQ(opened.pages.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(opened.pages[0], c.page);
      EXPECT_TRUE(opened.topics.empty());
    } else {
      ASSERT_EQ(opened.topics.size(), 1u) << c.x << "," << c.y;
      EXPECT_EQ(opened.topics[0], c.topic);
      EXPECT_TRUE(opened.pages.empty());
    }
  }
}

TEST(HelpCenter, OutsideEveryRectangleNothingHappens) {
  clHelpCenter center;
  Opened opened;
  Record(center, opened);
  // Right and bottom edges are outside; so is the empty space between links.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{169, 100}, {100, 128}, {7, 16}, {500, 50}, {600, 300},
                                                             {0, 0}, {784, 567}, {-5, -5}}) {
    EXPECT_EQ(center.HitTest(x, y), -1) << x << "," << y;
    EXPECT_FALSE(center.Click(x, y));
  }
  EXPECT_TRUE(opened.pages.empty());
  EXPECT_TRUE(opened.topics.empty());
  // The unused rectangles are empty.
  for (int i = 14; i < clHelpCenter::kHotCount; ++i) EXPECT_TRUE(center.HotRect(i).IsEmpty()) << i;
}

TEST(HelpCenter, DialogShowsThePictureAndStoresTheCheckBox) {
  InDataFolder data;
  Settings().showHelpAtStart = true;
  bool seen = false;
  ui_testing::WhenModal([&seen](QWidget* d) {
    seen = true;
    EXPECT_EQ(d->size(), QSize(clHelpCenter::kWidth, clHelpCenter::kHeight));
    auto* play = qobject_cast<QAbstractButton*>(FindControl(d, kIdOk));
    auto* box = qobject_cast<QCheckBox*>(FindControl(d, clHelpCenter::kShowAtStartId));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(play->text(), QStringLiteral("Play"));
    EXPECT_EQ(play->geometry(), QRect(704, 512, 72, 24));
    EXPECT_EQ(box->geometry().topLeft(), QPoint(184, 520));
    EXPECT_TRUE(box->isChecked());
    ui_testing::Screenshot(d, "help_center");
    box->click();
    play->click();
  });
  clHelpCenter::Run(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Settings().showHelpAtStart);
}

TEST(HelpCenter, ClosingAlsoStoresTheCheckBox) {
  InDataFolder data;
  Settings().showHelpAtStart = false;
  ui_testing::WhenModal([](QWidget* d) {
    qobject_cast<QCheckBox*>(FindControl(d, clHelpCenter::kShowAtStartId))->click();
    d->close();
  });
  clHelpCenter::Run(nullptr);
  EXPECT_TRUE(Settings().showHelpAtStart);
}

// A help page opened from the Help Center takes clicks and keys while the
// Help Center is still open over the main window.
TEST(HelpCenter, AHelpPageOpenedFromItIsUsableMeanwhile) {
  InDataFolder data;
  MainWindowStandIn owner;
  bool seen = false;
  ui_testing::WhenModal([&seen](QWidget* d) {
    seen = true;
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(190, 220));  // the game list's help topic
    ui_testing::Pump();
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    QTextBrowser* browser = HelpBrowser();
    EXPECT_EQ(browser->source().fileName().toStdString(), "gamelist.html");
    help->resize(420, 260);  // short enough to scroll
    ui_testing::Pump();
    // Keys through the window system, as a player's reach the window.
    help->activateWindow();
    browser->setFocus();
    ui_testing::Pump();
    ASSERT_GT(browser->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
    ui_testing::Pump();
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    // A click on "Contents" through the window system.
    QPushButton* contents = nullptr;
    for (QPushButton* b : help->findChildren<QPushButton*>())
      if (b->text() == "Contents") contents = b;
    ASSERT_NE(contents, nullptr);
    const QPoint at = contents->mapTo(help, contents->rect().center());
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
    ui_testing::Pump();
    EXPECT_EQ(browser->source().fileName().toStdString(), "index.html");
    ui_testing::Screenshot(help, "help_beside_help_center");
    help->close();
    qobject_cast<QAbstractButton*>(FindControl(d, kIdOk))->click();
  });
  clHelpCenter::Run(&owner);
  EXPECT_TRUE(seen);
  ui_testing::Pump();  // the closed help window is gone before the next test
  EXPECT_EQ(HelpWindow(), nullptr);
}

// On a screen lower than the picture (the test runs a second time on a
// 1024 x 560 screen) the Help Center shrinks as a whole: it shows inside the
// screen with its frame, and a click lands on the same target as on the
// full-size picture.
TEST(HelpCenter, FitsASmallScreenAndKeepsItsTargets) {
  InDataFolder data;
  MainWindowStandIn owner;
  bool seen = false;
  ui_testing::WhenModal([&seen](QWidget* d) {
    seen = true;
    const QSize room = RoomOnScreen(d);
    const double scale = std::min({1.0, room.width() / 785.0, room.height() / 568.0});
    EXPECT_LE(d->width(), room.width());
    EXPECT_LE(d->height(), room.height());
    EXPECT_EQ(d->width(), static_cast<int>(785 * scale));
    const QRect screen = d->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(d->frameGeometry())) << screen.height() << " " << d->frameGeometry().height();
    auto* play = qobject_cast<QAbstractButton*>(FindControl(d, kIdOk));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(d->rect().contains(play->geometry()));
    ui_testing::Screenshot(d, scale < 1.0 ? "help_center_small_screen" : "help_center_full_size");
    // The game list's help topic at (190, 220) of the picture.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(static_cast<int>(190 * scale), static_cast<int>(220 * scale)));
    ui_testing::Pump();
    QTextBrowser* browser = HelpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().fileName().toStdString(), "gamelist.html");
    HelpWindow()->close();
    play->click();
  });
  clHelpCenter::Run(&owner);
  EXPECT_TRUE(seen);
  ui_testing::Pump();
}

}  // namespace
