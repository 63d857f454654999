/*
 * Checks the table that turns a help topic number into a page name. The first two tests feed it
 * text and a file name that does not load, and look at the fallback to index.html. The last one
 * loads the installed table and follows its pages to the files they refer to.
 */
#include "gamelist/helptopics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <fstream>
#include <sstream>

#include "gamelist_test_support.h"

namespace {

TEST(HelpTopics, ReadsPairsAndSkipsWhatIsNotAPlainPage) {
  clHelpTopics topics;
  ASSERT_TRUE(topics.Parse("# comment\n"
                           "1000 gamelist.html\n"
                           "1001 matching.html   # trailing comment\n"
                           "\n"
                           "901 ../../etc/passwd\n"
                           "902 /etc/passwd\n"
                           "903 sub/page.html\n"
                           "904 .hidden.html\n"
                           "905 two words.html\n"
                           "-1 minus.html\n"
                           "x12 letters.html\n"
                           "99999999999 huge.html\n"));
  EXPECT_EQ(topics.Count(), 2u);
  EXPECT_EQ(topics.PageFor(1000), "gamelist.html");
  EXPECT_EQ(topics.PageFor(1001), "matching.html");
  // The number 12 is asked for because of the line "x12 letters.html": a parser that skipped the
  // letter would file that page under 12.
  for (const int refused : {901, 902, 903, 904, 905, -1, 12}) {
    EXPECT_EQ(topics.PageFor(refused), "index.html") << refused;
  }
}

TEST(HelpTopics, UnknownNumberOpensTheContents) {
  clHelpTopics topics;
  EXPECT_FALSE(topics.Load(gamelist_testing::DataFile("help/no-such-file.txt")));
  EXPECT_EQ(topics.PageFor(1000), "index.html");
  // "index.html" has 10 characters, so the last 10 of the path are the file name, wherever the
  // help folder lies.
  EXPECT_EQ(HelpPagePath(123456).substr(HelpPagePath(123456).size() - 10), "index.html");
}

// The installed table names the three topics of the game list screen, and
// every page it names exists, with every link and picture it uses.
TEST(HelpTopics, InstalledPagesAndTheirLinksExist) {
  clHelpTopics topics;
  const std::string folder = gamelist_testing::DataFile("help");
  ASSERT_TRUE(topics.Load(folder + "/contexts.txt"));
  EXPECT_EQ(topics.PageFor(1000), "gamelist.html");
  EXPECT_EQ(topics.PageFor(1001), "matching.html");
  EXPECT_EQ(topics.PageFor(901), "editor.html");
  // The closing quote must follow directly, so a target containing "#" or ":" does not match at
  // all: anchors and full web addresses are left out and only plain relative files are looked up.
  const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"#:]+)")re"));
  for (const int context : {0, 1000, 1001, 901, 912, 930}) {
    const std::string page = topics.PageFor(context);
    std::ifstream in(folder + "/" + page);
    ASSERT_TRUE(in) << page;
    std::stringstream text;
    text << in.rdbuf();
    auto it = reference.globalMatch(QString::fromStdString(text.str()));
    while (it.hasNext()) {
      const QString target = it.next().captured(1);
      EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/") + target))
          << page << " refers to missing " << target.toStdString();
    }
  }
}

}  // namespace
