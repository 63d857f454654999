/*
 * Checks the text log of game results: writing and reading single lines, parsing whole texts, and
 * appending to files on disk. A log is a header line followed by one line per result, each ending
 * in a check value computed from its fields. The same format serves two uses: in an ordinary log
 * bad lines are dropped one by one, while in a climb the game numbers must run 1, 2, 3 without a
 * gap or the whole climb is broken. The append tests read their files back through the parser, so
 * writer and reader are held to the same rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "playerdata/logfile.h"
#include "test_results.h"
#include "test_support.h"

namespace {

using testing_results::Date;
using testing_results::Loss;
using testing_results::Make;
using testing_results::Win;

// Lines written by the first build. Their check values must never change:
// players' logs written by any build are read by every later one.
struct Pinned {
  clResult result;
  const char* line;
};

// The four cases cover the four kind letters, the star for guaranteed games, a negative score and
// the largest game number. Make takes the time before the remaining count, but the line has them
// the other way round: time 9 and remaining 38 are written as "38,9".
const Pinned kPinned[] = {
    {Make(1234, kResultWin, 850, 3125, 0, true, Date(2024, 5, 1, 20, 15, 42)),
     "1234*,W,850,0,3125,2024-05-01 20:15:42,6ABB6769\r\n"},
    {Make(7, kResultLoss, -15, 61, 0, false, Date(1999, 12, 31, 23, 59, 59)),
     "7,L,-15,0,61,1999-12-31 23:59:59,CEAF94DB\r\n"},
    {Make(2147483647, kResultComplete, 0, 60000, 12, false, Date(2030, 1, 2, 3, 4, 5)),
     "2147483647,C,0,12,60000,2030-01-02 03:04:05,CDDD5FF0\r\n"},
    {Make(1, kResultIncomplete, 4410, 9, 38, true, Date(2024, 2, 29, 0, 0, 0)),
     "1*,I,4410,38,9,2024-02-29 00:00:00,720B6445\r\n"},
};

// ParseResultLine expects a line without its break, while FormatResultLine adds one.
std::string WithoutBreak(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Binary mode keeps carriage returns and line feeds as they are, which the comparisons of file
// contents depend on.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held before, so a path can be used again for the next case.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Compares what a line stores. The climb flag is left out, because it is not in the text and
// depends on how the file is read.
void ExpectSameResult(const clResult& a, const clResult& b) {
  EXPECT_EQ(a.gameNumber, b.gameNumber);
  EXPECT_EQ(a.guaranteed, b.guaranteed);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.remaining, b.remaining);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.time, b.time);
  EXPECT_EQ(a.when.year, b.when.year);
  EXPECT_EQ(a.when.month, b.when.month);
  EXPECT_EQ(a.when.day, b.when.day);
  EXPECT_EQ(a.when.hour, b.when.hour);
  EXPECT_EQ(a.when.minute, b.when.minute);
  EXPECT_EQ(a.when.second, b.when.second);
}

// Both directions are pinned: a change made to the writer and the parser together would still pass
// a round trip, but not this test.
TEST(LogLineTest, PinnedLinesNeverChange) {
  for (const Pinned& p : kPinned) {
    EXPECT_EQ(FormatResultLine(p.result), p.line);
    clResult back;
    ASSERT_TRUE(ParseResultLine(WithoutBreak(p.line), back)) << p.line;
    ExpectSameResult(back, p.result);
  }
}

// A climb level and an ordinary game give the same line, so the flag can't be recovered from the
// text.
TEST(LogLineTest, ClimbFlagTakesNoPartInTheCheck) {
  clResult r = kPinned[0].result;
  r.climb = 1;
  EXPECT_EQ(FormatResultLine(r), kPinned[0].line);
}

TEST(LogLineTest, EditedOrDamagedLinesAreRefused) {
  const std::string good = WithoutBreak(kPinned[0].line);  // 1234*,W,850,0,3125,2024-05-01 20:15:42,XXXXXXXX
  // The check is the last eight characters. The lines below reuse it with changed fields, so they
  // look complete and only the comparison or the strict format can refuse them.
  const std::string check = good.substr(good.size() - 8);
  // The swapped times are valid times themselves, so the check has to depend on the position of
  // each value and not just on their sum. The entry with a zero byte keeps the length of eight and
  // must fail on the character alone.
  const std::string bad[] = {
      "1234*,W,851,0,3125,2024-05-01 20:15:42," + check,   // score
      "1235*,W,850,0,3125,2024-05-01 20:15:42," + check,   // game number
      "1234,W,850,0,3125,2024-05-01 20:15:42," + check,    // guaranteed mark
      "1234*,L,850,0,3125,2024-05-01 20:15:42," + check,   // kind
      "1234*,W,850,1,3125,2024-05-01 20:15:42," + check,   // remaining
      "1234*,W,850,0,3124,2024-05-01 20:15:42," + check,   // time
      "1234*,W,850,0,3125,2024-05-02 20:15:42," + check,   // day
      "1234*,W,850,0,3125,2024-05-01 15:20:42," + check,   // hour and minute swapped
      "1234*,W,850,0,3125,2024-05-01 20:42:15," + check,   // minute and second swapped
      "1234*,X,850,0,3125,2024-05-01 20:15:42," + check,   // unknown letter
      "1234*;W,850,0,3125,2024-05-01 20:15:42," + check,   // separator
      "1234*,W,850,0,3125,2024/05/01 20:15:42," + check,   // date separator
      "1234*,W,850,0,3125,2024-05-01T20:15:42," + check,   // date and time separator
      "1234*,W,850,0,3125,2024-05-01 20:15:42," + check.substr(0, 7),  // truncated
      "1234*,W,850,0,3125,2024-05-01 20:15:42," + check + "0",         // longer check
      "1234*,W,850,0,3125,2024-05-01 20:15:42," + check + " ",         // trailing blank
      " " + good,                                                      // leading blank
      "1234*,W,850,0,3125,2024-05-01 20:15:42",                        // no check at all
      "1234*,W,850,0,3125,2024-05-01 20:15",
      "99999999999*,W,850,0,3125,2024-05-01 20:15:42," + check,  // number too large
      "00000001234*,W,850,0,3125,2024-05-01 20:15:42," + check,  // too many digits
      "1234*,W,850,0,3125,99999-05-01 20:15:42," + check,        // year too large
      "1234*,W,,0,3125,2024-05-01 20:15:42," + check,            // empty number
      "1234**,W,850,0,3125,2024-05-01 20:15:42," + check,
      std::string("1234*,W,850,0,3125,2024-05-01 20:15:42,") + check.substr(0, 4) + '\0' + check.substr(5),
      "",
      "#TSLN V1",
  };
  for (const std::string& line : bad) {
    // The marked result shows that a refused line writes nothing into the output.
    clResult r = Loss(99, 99, 99);
    EXPECT_FALSE(ParseResultLine(line, r)) << line;
    EXPECT_EQ(r.gameNumber, 99);  // untouched
  }
  clResult r;
  std::string lower = good;
  // Hex digits of the check count in either case.
  for (std::size_t i = lower.size() - 8; i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  EXPECT_TRUE(ParseResultLine(lower, r));
  // The check is computed from the values and not from the characters, so the added sign does not
  // spoil it.
  EXPECT_TRUE(ParseResultLine("+" + good, r));  // numbers may carry a sign
}

TEST(LogLineTest, EveryFieldRoundTrips) {
  // These are the ends of the accepted ranges: game number 1, time 0, the largest 32-bit values,
  // the lowest possible score and the year 1601. The year 30827 has five digits, so the date has
  // no fixed width.
  const clResult cases[] = {
      Make(1, kResultWin, 0, 0), Make(5, kResultLoss, INT32_MIN, INT32_MAX, 0),
      Make(INT32_MAX, kResultComplete, INT32_MAX, 0, INT32_MAX, true, Date(30827, 12, 31, 23, 59, 59)),
      Make(400, kResultIncomplete, -3, 12345, 7, true, Date(1601, 1, 1, 0, 0, 0))};
  for (const clResult& r : cases) {
    clResult back;
    ASSERT_TRUE(ParseResultLine(WithoutBreak(FormatResultLine(r)), back)) << FormatResultLine(r);
    ExpectSameResult(back, r);
  }
}

// Lines with a right check value whose values no game can have are
// damaged like any other bad line (a negative time once showed as
// "-3579139:-24.-8").
TEST(LogLineTest, ValuesOutOfRangeMakeALineDamaged) {
  // The game number must be at least 1, time and remaining count must not be negative, and the
  // date must exist. Only the score may be below zero.
  const clResult cases[] = {
      Make(0, kResultWin, 10, 100),
      Make(-5, kResultLoss, 10, 100),
      Make(7, kResultWin, 10, -1),
      Make(7, kResultWin, 10, INT32_MIN),
      Make(7, kResultComplete, 10, 100, -2),
      Make(7, kResultWin, 10, 100, 0, false, Date(2024, 65535, 1)),
      Make(7, kResultWin, 10, 100, 0, false, Date(2024, 0, 1)),
      Make(7, kResultWin, 10, 100, 0, false, Date(2023, 2, 29)),
      Make(7, kResultWin, 10, 100, 0, false, Date(1600, 12, 31)),
      Make(7, kResultWin, 10, 100, 0, false, Date(65535, 1, 1)),
      Make(7, kResultWin, 10, 100, 0, false, Date(2024, 5, 1, 24, 0, 0)),
      Make(7, kResultWin, 10, 100, 0, false, Date(2024, 5, 1, 0, 60, 0)),
      Make(7, kResultWin, 10, 100, 0, false, Date(2024, 5, 1, 0, 0, 60)),
  };
  // FormatResultLine writes such values without complaint and with a matching check, so it is the
  // range test in the parser that refuses them.
  for (const clResult& r : cases) {
    clResult back;
    EXPECT_FALSE(ParseResultLine(WithoutBreak(FormatResultLine(r)), back)) << FormatResultLine(r);
  }
  const clLogContents log = ParseLogText("#TSLN V1\r\n" + FormatResultLine(cases[2]), false);
  EXPECT_TRUE(log.results.empty());
  EXPECT_EQ(log.dropped, 1);
}

// An empty text has no first line, which tells a new log apart from a file with a wrong header.
// The first line only has to begin with the header, so text after it is accepted. A blank line in
// front is not, and neither is a byte-order mark with its third byte missing.
TEST(LogTextTest, HeaderDecidesWhetherTheFileIsRead) {
  EXPECT_FALSE(ParseLogText("", false).hasFirstLine);
  const clLogContents bad = ParseLogText("#TSLN V2\r\n" + FormatResultLine(Win(1, 2, 3)), false);
  EXPECT_TRUE(bad.hasFirstLine);
  EXPECT_FALSE(bad.headerOk);
  EXPECT_TRUE(bad.results.empty());
  EXPECT_TRUE(ParseLogText("#TSLN V1", false).headerOk);
  EXPECT_TRUE(ParseLogText("#TSLN V1 and more\n", false).headerOk);
  EXPECT_FALSE(ParseLogText("\r\n#TSLN V1\r\n", false).headerOk);
  EXPECT_FALSE(ParseLogText("\xEF\xBB#TSLN V1\r\n", false).headerOk);
}

// Editors save logs with a byte-order mark and any line ending; every
// result still counts, also when a break falls between two pieces.
TEST(LogTextTest, ByteOrderMarkAndEveryLineEndingAreRead) {
  std::vector<clResult> results;
  // Numbers 1 to 4 in a row make the same text valid as a log and as a climb.
  for (int i = 1; i <= 4; ++i) results.push_back(Win(i, i, 100 * i));
  for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    for (const std::string& ending : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
      std::string text = mark + "#TSLN V1" + ending;
      for (const clResult& r : results) text += WithoutBreak(FormatResultLine(r)) + ending;
      for (bool climb : {false, true}) {
        // Pieces of 1, 2 and 5 bytes split the three-byte mark and fall between a carriage return
        // and its line feed.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, text.size()}) {
          std::vector<clResult> read;
          clLogParser parser(climb, [&read](const clResult& r) { read.push_back(r); });
          for (std::size_t pos = 0; pos < text.size(); pos += piece) parser.Feed(std::string_view(text).substr(pos, piece));
          parser.Finish();
          SCOPED_TRACE(::testing::Message() << mark.size() << " " << ending.size() << " " << climb << " " << piece);
          EXPECT_TRUE(parser.Summary().headerOk);
          // A blank line counts as dropped, so this would fail if a carriage return and line feed
          // arriving in separate pieces were taken for two line ends.
          EXPECT_EQ(parser.Summary().dropped, 0);
          EXPECT_FALSE(parser.Summary().climbBroken);
          ASSERT_EQ(read.size(), results.size());
          for (std::size_t i = 0; i < read.size(); ++i) ExpectSameResult(read[i], results[i]);
        }
      }
    }
  }
}

// Seven lines follow the header. The garbage, the blank line and the edited one make the three
// drops, and games 1, 2, 4 and 5 remain. The last has no line break and still counts.
TEST(LogTextTest, BadLinesAreDroppedOneByOne) {
  std::string text = "#TSLN V1\r\n";
  text += FormatResultLine(Win(1, 10, 100));
  text += "garbage\r\n";
  text += WithoutBreak(FormatResultLine(Loss(2, 20, 200))) + "\n";  // line feed alone
  text += "\r\n";
  std::string edited = FormatResultLine(Win(3, 30, 300));
  // Turns the score 30 into 90 and leaves the check as it was.
  edited[edited.find(",30,") + 1] = '9';
  text += edited;
  text += FormatResultLine(Win(4, 40, 400));
  text += WithoutBreak(FormatResultLine(Win(5, 50, 500)));  // complete, without line break
  const clLogContents c = ParseLogText(text, false);
  ASSERT_TRUE(c.headerOk);
  ASSERT_EQ(c.results.size(), 4u);
  EXPECT_EQ(c.results[0].gameNumber, 1);
  EXPECT_EQ(c.results[1].gameNumber, 2);
  EXPECT_EQ(c.results[2].gameNumber, 4);
  EXPECT_EQ(c.results[3].gameNumber, 5);
  EXPECT_EQ(c.dropped, 3);
  EXPECT_EQ(c.results[0].climb, 0);
}

TEST(LogTextTest, ClimbWithAGapIsBrokenWhole) {
  std::string text = "#TSLN V1\r\n";
  for (int level : {1, 2, 4}) text += FormatResultLine(Win(level, level, 100));
  text += FormatResultLine(Win(5, 5, 100));
  const clLogContents c = ParseLogText(text, true);
  EXPECT_TRUE(c.climbBroken);
  EXPECT_EQ(c.brokenLine, 4);
  EXPECT_TRUE(c.results.empty());
  EXPECT_EQ(c.dropped, 4);
  // Read as a log the same lines are fine.
  EXPECT_EQ(ParseLogText(text, false).results.size(), 4u);
}

TEST(LogTextTest, ClimbLinesCarryTheirLevels) {
  std::string text = "#TSLN V1\r\n";
  // A level need not be won to count: the game numbers must follow each other, whatever the kind.
  for (int level = 1; level <= 3; ++level) text += FormatResultLine(Loss(level, 0, 100));
  clLogContents c = ParseLogText(text, true);
  ASSERT_FALSE(c.climbBroken);
  ASSERT_EQ(c.results.size(), 3u);
  EXPECT_EQ(c.results[2].climb, 1);

  // A bad line anywhere breaks it, even the last complete one.
  c = ParseLogText(text + "junk\r\n", true);
  EXPECT_TRUE(c.climbBroken);
}

// A program that stops while writing leaves part of a line at the end, and this must not cost the
// player the climb. A bad line that has its line break is different and does break it.
TEST(LogTextTest, AnUnfinishedLastLineNeverBreaksTheClimb) {
  std::string text = "#TSLN V1\r\n";
  for (int level = 1; level <= 2; ++level) text += FormatResultLine(Win(level, 0, 100));
  const std::string third = FormatResultLine(Win(3, 0, 100));
  // Tries every length from one character up to the line without its last check digit; the two
  // characters of the break are never included.
  for (std::size_t cut = 1; cut + 2 < third.size(); ++cut) {
    const clLogContents c = ParseLogText(text + third.substr(0, cut), true);
    EXPECT_FALSE(c.climbBroken) << cut;
    EXPECT_EQ(c.results.size(), 2u) << cut;
    EXPECT_EQ(c.dropped, 1) << cut;
  }
  // Complete but for its line break: it counts.
  EXPECT_EQ(ParseLogText(text + WithoutBreak(third), true).results.size(), 3u);
}

// The garbage line is longer than the largest piece, so it reaches the parser in several parts at
// any of these sizes and must still count as one dropped line.
TEST(LogTextTest, PiecesOfAnySizeReadTheSame) {
  std::string text = "#TSLN V1\r\n";
  for (int i = 1; i <= 5; ++i) text += FormatResultLine(Win(i, i, 100));
  text += std::string(3000, 'x') + "\r\n";  // a long garbage line
  text += FormatResultLine(Loss(6, 6, 100));
  text += WithoutBreak(FormatResultLine(Loss(7, 7, 100)));
  const clLogContents whole = ParseLogText(text, false);
  ASSERT_EQ(whole.results.size(), 7u);
  ASSERT_EQ(whole.dropped, 1);
  for (std::size_t piece : {1u, 2u, 7u, 64u, 1000u}) {
    std::vector<clResult> results;
    clLogParser parser(false, [&results](const clResult& r) { results.push_back(r); });
    for (std::size_t pos = 0; pos < text.size(); pos += piece) parser.Feed(std::string_view(text).substr(pos, piece));
    // The last result has no line break, so it can only be handed over once the parser is told
    // that the text has ended.
    parser.Finish();
    EXPECT_EQ(parser.Summary().count, 7) << piece;
    EXPECT_EQ(parser.Summary().dropped, 1) << piece;
    ASSERT_EQ(results.size(), 7u) << piece;
    EXPECT_EQ(results[6].gameNumber, 7) << piece;
  }
}

TEST(LogTextTest, FilesAreReadThroughTheParser) {
  const auto folder = testing_support::ScratchFolder("playerdata-readlog");
  clLogSummary summary;
  int handed = 0;
  const auto count = [&handed](const clResult&) { ++handed; };
  EXPECT_FALSE(ReadLogFile((folder / "missing.log").string(), false, count, summary));
  // Reading something that is not a regular file could wait forever, so each call runs under a
  // time limit and has to come back with a refusal.
  for (const std::string& special : testing_support::SpecialFiles(folder / "special")) {
    EXPECT_TRUE(testing_support::FinishesWithin([&] {
      clLogSummary s;
      return !ReadLogFile(special, false, [](const clResult&) {}, s);
    })) << special;
  }
  std::string text = "#TSLN V1\r\n";
  for (int i = 1; i <= 3000; ++i) text += FormatResultLine(Win(i, i, 100));
  WriteText(folder / "a.climb", text);
  ASSERT_TRUE(ReadLogFile((folder / "a.climb").string(), true, count, summary));
  // The same counter was passed for the missing file, so the exact 3000 also shows that the failed
  // read handed over nothing.
  EXPECT_EQ(handed, 3000);
  EXPECT_EQ(summary.count, 3000);
  EXPECT_FALSE(summary.climbBroken);
}

// Gives each test a scratch folder, so logs left by one test do not change what the next one
// appends to.
class AppendTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing_support::ScratchFolder("playerdata-append"); }
  std::filesystem::path folder_;
};

constexpr clAppendResult kAppended = clAppendResult::kAppended;

// The header is written once, when the file is new or has no bytes; the second append adds only
// its own line.
TEST_F(AppendTest, NewAndEmptyFilesGetTheHeaderFirst) {
  const auto path = folder_ / "new.log";
  ASSERT_EQ(AppendResultLine(path.string(), Win(1, 10, 100)), kAppended);
  ASSERT_EQ(AppendResultLine(path.string(), Loss(2, 20, 200)), kAppended);
  EXPECT_EQ(ReadText(path), "#TSLN V1\r\n" + FormatResultLine(Win(1, 10, 100)) + FormatResultLine(Loss(2, 20, 200)));

  const auto empty = folder_ / "empty.log";
  WriteText(empty, "");
  ASSERT_EQ(AppendResultLine(empty.string(), Win(1, 10, 100)), kAppended);
  EXPECT_EQ(ReadText(empty), "#TSLN V1\r\n" + FormatResultLine(Win(1, 10, 100)));
}

TEST_F(AppendTest, AnInterruptedAppendLosesNothingElse) {
  const std::string header = "#TSLN V1\r\n";
  const std::string first = header + FormatResultLine(Win(1, 0, 100)) + FormatResultLine(Win(2, 0, 100));
  const std::string third = FormatResultLine(Win(3, 0, 100));
  const std::string fourth = FormatResultLine(Win(4, 0, 100));
  const std::string level1 = FormatResultLine(Win(1, 0, 100));
  // Holds the file as the interruption left it, the result appended next, and the exact bytes
  // expected afterwards. Where the last line was cut short, the next result is level 3 again,
  // since the damaged one never counted. Where only the break is missing, level 3 stands and the
  // next is level 4.
  const struct {
    std::string before;
    clResult next;
    std::string after;
  } cases[] = {
      // the program died inside the line: the fragment is cut off
      {first + third.substr(0, 20), Win(3, 0, 100), first + third},
      {first + third.substr(0, third.size() - 3), Win(3, 0, 100), first + third},
      // the line is complete but for (part of) its break: it stays
      {first + third.substr(0, third.size() - 1), Win(4, 0, 100), first + third + fourth},
      {first + WithoutBreak(third), Win(4, 0, 100), first + third + fourth},
      // only part of the header made it
      {"#TSL", Win(1, 0, 100), header + level1},
      {"#TSLN V1", Win(1, 0, 100), header + level1},
      {"#TSLN V1\r", Win(1, 0, 100), header + level1},
  };
  for (const auto& c : cases) {
    const auto path = folder_ / "climb.climb";
    WriteText(path, c.before);
    ASSERT_EQ(AppendResultLine(path.string(), c.next), kAppended);
    EXPECT_EQ(ReadText(path), c.after);
    // Reading the file as a climb is the strict test: a leftover fragment joined to the new line
    // would break it.
    const clLogContents read = ParseLogText(ReadText(path), true);
    EXPECT_FALSE(read.climbBroken) << c.before;
    EXPECT_EQ(read.dropped, 0) << c.before;
  }
}

// Logs written by editors, or by nobody we know: the new line goes on the
// end and every result the file held is still read; nothing is cut.
TEST_F(AppendTest, ForeignLineEndingsAndLongLinesAreKept) {
  const std::string lines = WithoutBreak(FormatResultLine(Win(1, 0, 100))) + "\r" +
                            WithoutBreak(FormatResultLine(Win(2, 0, 100))) + "\r";
  // 2000 characters are far more than a result line has, so unlike the short fragments of an
  // interrupted append this tail has to stay.
  const std::string longTail = std::string(2000, 'z');
  // A file that ends in a carriage return gets only a line feed, as if half of the usual break
  // were missing. The long tail gets a full break, so it becomes a bad line of its own and does
  // not swallow the new result. Each file then reads back its two old results and the new one.
  const struct {
    std::string before;
    std::string after;  // what the file holds before the new line
    int results;        // results read back, the new one included
  } cases[] = {
      {"#TSLN V1\r" + lines, "#TSLN V1\r" + lines + "\n", 3},
      {"\xEF\xBB\xBF#TSLN V1\n" + lines, "\xEF\xBB\xBF#TSLN V1\n" + lines + "\n", 3},
      {"#TSLN V1\r\n" + lines + longTail, "#TSLN V1\r\n" + lines + longTail + "\r\n", 3},
  };
  for (const auto& c : cases) {
    const auto path = folder_ / "editor.log";
    WriteText(path, c.before);
    ASSERT_EQ(AppendResultLine(path.string(), Win(3, 0, 100)), kAppended);
    EXPECT_EQ(ReadText(path), c.after + FormatResultLine(Win(3, 0, 100)));
    const clLogContents read = ParseLogText(ReadText(path), false);
    EXPECT_EQ(static_cast<int>(read.results.size()), c.results);
  }
}

// A file without the header (another version's, another program's) is
// never cut or appended to: it is set aside whole and a new log begins.
TEST_F(AppendTest, AFileWithoutTheHeaderIsSetAside) {
  // The first text has a good result line under a header of another version, so a valid line alone
  // does not make the file a log. The others are garbage, one long and one short.
  for (const std::string& before : {std::string("#TSLN V2\r\n") + FormatResultLine(Win(1, 0, 100)),
                                   std::string(5000, 'q'), std::string("not a log")}) {
    // Starts each round without the files of the last one, because the copy is expected under the
    // same name every time.
    testing_support::ScratchFolder("playerdata-append");
    const auto path = folder_ / "other.log";
    WriteText(path, before);
    std::string aside;
    // The caller learns of the move both from the result and from the name written to the last
    // argument, so it can tell the player where the old file went.
    ASSERT_EQ(AppendResultLine(path.string(), Win(2, 0, 100), &aside), clAppendResult::kSetAsideAndStarted);
    EXPECT_EQ(aside, path.string() + ".unreadable");
    EXPECT_EQ(ReadText(aside), before);
    EXPECT_EQ(ReadText(path), "#TSLN V1\r\n" + FormatResultLine(Win(2, 0, 100)));
  }
}

// A missing folder is not created, and a path that names a folder can't be written as a file.
TEST_F(AppendTest, AnUnwritablePlaceIsReported) {
  EXPECT_EQ(AppendResultLine((folder_ / "missing" / "x.log").string(), Win(1, 0, 100)), clAppendResult::kFailed);
  EXPECT_EQ(AppendResultLine(folder_.string(), Win(1, 0, 100)), clAppendResult::kFailed);
  mkfifo((folder_ / "fifo.log").c_str(), 0644);
  // Opening a named pipe can wait until someone opens the other end, and nobody does here. The
  // append has to fail within the time limit instead.
  EXPECT_TRUE(testing_support::FinishesWithin([&] {
    return AppendResultLine((folder_ / "fifo.log").string(), Win(1, 0, 100)) == clAppendResult::kFailed;
  }));
}

}  // namespace
