#pragma once
// The statistics log and climb file: a first line "#TSLN V1", then one text
// line per result, "%s,%c,%d,%d,%d,%s,%08X" of game number (with "*" when
// guaranteed), kind letter, score, remaining, time, date and time, and a
// check value that refuses lines edited by hand.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "playerdata/result.h"

constexpr std::string_view kLogHeader = "#TSLN V1";

// The 32-bit check value of a record (the climb flag takes no part). Its
// tables and masks are fixed for good: every log ever written depends on them.
uint32_t ResultCheckValue(const clResult& result);

// The line for a record, ending in carriage return and line feed.
std::string FormatResultLine(const clResult& result);

// Reads one line, without its line break. False for a wrong separator, an
// unknown kind letter, a number out of range, trailing bytes, a wrong check
// value, or a value no result holds (a game number below 1, a negative time
// or remaining count, a date that does not exist); `out` is only written on
// success.
bool ParseResultLine(std::string_view line, clResult& out);

// What reading a log or climb file found.
struct clLogSummary {
  bool hasFirstLine = false;  // the file held at least one line
  bool headerOk = false;      // ... and it began with the header
  int count = 0;              // results handed over
  int dropped = 0;            // result lines that could not be used
  // Climb files: a line that did not parse or carried the wrong level. The
  // results handed over before it are to be discarded with the rest.
  bool climbBroken = false;
  int brokenLine = 0;  // its line number in the file, from 1 for the header
};

using clResultSink = std::function<void(const clResult&)>;

// Reads a log (climb false) or a climb file in pieces of any size and hands
// every usable result to the sink as soon as its line is complete. Lines end
// in CR LF, LF or CR; a byte-order mark before the header is skipped. In a
// climb file the k-th result line must carry game number k, and the first
// bad line breaks the whole climb. A last line without line break that does
// not parse is an append the program did not finish: it is dropped, and
// never breaks a climb.
class clLogParser {
 public:
  clLogParser(bool climb, clResultSink sink) : climb_(climb), sink_(std::move(sink)) {}
  void Feed(std::string_view bytes);
  // The end of the file.
  void Finish();
  const clLogSummary& Summary() const { return summary_; }

 private:
  void Line(std::string_view text, bool terminated);

  bool climb_;
  clResultSink sink_;
  clLogSummary summary_;
  int lineNumber_ = 0;
  std::string carry_;  // the start of a line that goes on in the next piece
  bool afterReturn_ = false;  // the last piece ended in a carriage return
};

// Reads a whole file through the parser; false when it cannot be opened or
// is not a regular file.
bool ReadLogFile(const std::string& path, bool climb, const clResultSink& sink, clLogSummary& summary);

// The same over bytes in memory, collecting the results (none when the
// climb is broken).
struct clLogContents : clLogSummary {
  std::vector<clResult> results;
};
clLogContents ParseLogText(std::string_view text, bool climb);

enum class clAppendResult {
  kAppended,
  // The file held something this program cannot read (no header): it was
  // renamed beside itself, never cut or deleted, and a new file holds the
  // header and the line.
  kSetAsideAndStarted,
  kFailed,
};

// Appends one result line to a log or climb file with a single write, so an
// interruption cannot damage earlier lines. A missing or empty file, or one
// holding just the start of the header, becomes a whole new file (header
// and line). A last line that lost its break gets one; what an unfinished
// append left (a last line without break, no longer than any result line)
// is cut off; a longer one stays, on a line of its own. `setAsideAs` gets the new name of a file
// set aside.
clAppendResult AppendResultLine(const std::string& path, const clResult& result, std::string* setAsideAs = nullptr);
