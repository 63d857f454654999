/*
 * Drives the help window by topic number and checks which page its browser ends on. Shown() asks
 * the live browser for its page name and gives an empty string when there is no browser. The test
 * is one sequence: the window opened by the topic loop serves the screenshots and the contents
 * check, and is closed at the end.
 */
#include "gamelist/help.h"

#include <gtest/gtest.h>

#include <QTextBrowser>
#include <QWidget>

#include "gamelist_test_support.h"
#include "kestlib/ui/ui_test_support.h"

namespace {

std::string Shown() {
  QTextBrowser* browser = HelpBrowser();
  return browser ? browser->source().fileName().toStdString() : std::string();
}

TEST(HelpWindow, OpensThePageOfEachTopic) {
  struct Case {
    int context;
    const char* page;
  };
  // The last two numbers, 1999 and -7, must fall back to index.html.
  const Case cases[] = {{1000, "gamelist.html"}, {1001, "matching.html"}, {901, "editor.html"},
                        {2030, "fourrivers.html"}, {1020, "klondike.html"}, {1999, "index.html"},
                        {-7, "index.html"}};
  for (const Case& c : cases) {
    ShowHelp(c.context);
    EXPECT_EQ(Shown(), c.page) << c.context;
  }
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_TRUE(HelpWindow()->isVisible());
  ShowHelp(1001);
  ShowHelp(1000);
  ui_testing::Pump();
  ui_testing::Screenshot(HelpWindow(), "help_gamelist");
  ShowHelp(1001);
  ui_testing::Pump();
  ui_testing::Screenshot(HelpWindow(), "help_matching");
  ShowHelp(901);
  ui_testing::Pump();
  ui_testing::Screenshot(HelpWindow(), "help_editor");
  ShowHelp(1020);
  ui_testing::Pump();
  ui_testing::Screenshot(HelpWindow(), "help_klondike");
  // One window serves every request.
  QWidget* first = HelpWindow();
  ShowHelpContents();
  EXPECT_EQ(HelpWindow(), first);
  EXPECT_EQ(Shown(), "index.html");
  ui_testing::Screenshot(HelpWindow(), "help_contents");
  HelpWindow()->close();
  // The close is processed here; only afterwards must HelpWindow() be null.
  ui_testing::Pump();
  EXPECT_EQ(HelpWindow(), nullptr);
}

}  // namespace
