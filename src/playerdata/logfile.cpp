#include "playerdata/logfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kestlib/file.h"
#include "kestlib/random.h"
#include "kestlib/text.h"
#include "playerdata/datetime.h"

namespace {

// ------------------------------------------------------------ check value
// These constants are part of the file format. Changing any of them makes
// every existing log unreadable; a test pins known lines to them.

constexpr int32_t kCheckSeed = 177637;
constexpr uint32_t kMaskRandom = 0x5B1D7A93u;
constexpr uint32_t kMaskGuaranteed = 0xA4C2E68Fu;
constexpr int kTableSize = 256;

constexpr std::array<uint32_t, kTableSize> kFixedTable = {
    0xCC10F906, 0x8AE96666, 0x96BF6940, 0x31E357F2, 0xC17E0959, 0x63B23EB4,
    0xC321F9A7, 0xB4DA31CF, 0x16D92493, 0x17919F03, 0xBE0105F0, 0xE47AFFF3,
    0xB1925C93, 0x1D425BC8, 0x1A5BD8DA, 0x591D33E1, 0x459443E9, 0x443AF98C,
    0xF1DE032E, 0x82F14CA4, 0x8A73F9E3, 0x986E6F25, 0x98A968B8, 0x9F1363E4,
    0xD46422E5, 0xDAEE71D6, 0x4D73DBFC, 0x5947180E, 0x04791C40, 0x76E97ECB,
    0x8A7192A3, 0x5EE66DAB, 0x1F85D454, 0xA3579BD9, 0x04FF5ADF, 0xFBCE7986,
    0x8800DD1F, 0x90FAD021, 0xBB1C8AE7, 0x8CE40427, 0xB6B677BF, 0x66888265,
    0xDFA6844D, 0x8D270A4F, 0x2F052B7D, 0xDFEB3742, 0x31A3ADAB, 0xF564302B,
    0xAAA39A4F, 0x9EF72767, 0x159ACF02, 0x63F14032, 0x0691349F, 0xA3979508,
    0x85478DB3, 0x1A99913B, 0x82C29BA6, 0x895DF4DF, 0xA67C8592, 0x86A276BF,
    0x40A8A735, 0xCDAF15BB, 0xFE052695, 0xD097B507, 0xD0AEE6FD, 0x4E648625,
    0x2DB91835, 0xD5C8744A, 0x2C5F1CFC, 0x0EB36C6C, 0x5A9E6BF6, 0x0D295DC3,
    0x10E22DE9, 0xEFD1DA55, 0x19B766C1, 0xDA896C34, 0x50C706F9, 0xC23BD1B0,
    0x4C0265BC, 0x2CE0B09A, 0x974B720F, 0xEC4F2E36, 0xCC2F49DF, 0x300F5CF8,
    0xCE215775, 0x60F3E12E, 0xF4C1E6F7, 0x7C27C6E6, 0x3293553A, 0x96D7FDD1,
    0xA94CDD60, 0x1190A6B5, 0xE00DE449, 0x690746EE, 0xD60016E3, 0xBB207905,
    0x7F3922F6, 0xD82E5045, 0x660C1332, 0x7C9CEE71, 0x1688257C, 0xE66DA426,
    0xAC79DF74, 0x65C4C09C, 0xA3BD627F, 0xCE0BC157, 0x1717D744, 0x24139379,
    0xA673EF25, 0xC9275A0D, 0x8EAF6BB7, 0x1BEE5DF6, 0x21EC5F8B, 0x0A49A506,
    0xED247215, 0x3225DCC6, 0x5BB9F645, 0x3ABEA01C, 0x91A66D81, 0x7FD35758,
    0x148486DA, 0x2A6B8384, 0xBA7EE080, 0x6CA808E2, 0x97CFFFD2, 0x4A68D9FD,
    0xC599CDD5, 0xCF8E5CEA, 0xA90209C4, 0xA5455759, 0x0F539134, 0x3A609C14,
    0x774B565F, 0xC52B23EB, 0xD82EED24, 0x65C03CB7, 0xF5ABCA6A, 0x2E70746B,
    0x33295980, 0x60A11DC7, 0x3EC74F82, 0xD90E964D, 0xA3C37828, 0x08923EB6,
    0xBD9673D8, 0xCF161AA8, 0x463C20ED, 0x2C164CFD, 0xFD44C85A, 0xCF926FE0,
    0x77DF46EB, 0x9079D08E, 0xCDE6908B, 0x06E6A23B, 0x1F28D58B, 0x0F8383B2,
    0x46566901, 0x7ACDED2D, 0x71373D33, 0xC74BA92E, 0x5E7C056C, 0xCFFBD1A4,
    0x1AA83EE8, 0x71EA48A3, 0x4286EBE1, 0x073B8CF5, 0x16D3EBDB, 0xE4A1F9DC,
    0x1636081B, 0x7DED896C, 0xF4CA2F4A, 0xA959D65E, 0xDBB58D42, 0x01F5D89F,
    0xDC437E03, 0xDF8080C8, 0x7EB53089, 0xF2CF9201, 0x2FE895E3, 0x4D85D2A2,
    0x5143785A, 0xEF229250, 0x973F81A7, 0xF362FD7B, 0xF2450AF1, 0x9585BEC7,
    0x4D8ECEA4, 0x7E525CBD, 0x19B43CA1, 0x037127C0, 0x100B41B1, 0xD4B0BFEF,
    0x5C462EB4, 0x24746DAF, 0x9A9DC5D1, 0xE7566AF7, 0xE31B129E, 0x798B1B42,
    0x5CA90E33, 0xBDF129A5, 0xE2A783E6, 0xFC670034, 0x4C58783E, 0xB191D0A1,
    0xA6F557EF, 0xA9F07EBF, 0xD5262D10, 0xEE9B1927, 0x8118C768, 0xB466C0B5,
    0x5437EFEB, 0x425A60B9, 0x0786A340, 0x77A971AC, 0xE6EA2ADC, 0xF069F7FE,
    0x99E2D07C, 0xFA88164E, 0xEB6BB316, 0x768CC947, 0x95B943A6, 0x410C2C0D,
    0x556D745C, 0x6CD1E9FB, 0xCC136A44, 0xA1995359, 0xF76BEAA3, 0x3A4743FE,
    0x7416DE16, 0xD1616FAF, 0xA91D1166, 0xC9B51563, 0x873E3009, 0xF73A6199,
    0xBA2A5B43, 0x723B7921, 0x28738EA5, 0x4F953766, 0x0704E662, 0xDCB59AC7,
    0xFD8A6641, 0xEDC5014B, 0xFF47F068, 0x5E25B496, 0xB8441032, 0x9DD4AEFD,
    0xF107EEAB, 0xA0A64609, 0x6F021BBD, 0x6D8FDB24, 0x2D9F557A, 0x5171E8CF,
    0x9DE6F024, 0x2EB36BB3, 0x2FC8CD58, 0xF445087F,
};

// Filled from the deal generator with a fixed seed. A private generator, so
// the shared one that deals games is not disturbed.
const std::array<uint32_t, kTableSize>& GeneratedTable() {
  static const std::array<uint32_t, kTableSize> table = [] {
    std::array<uint32_t, kTableSize> t{};
    clRandom random;
    random.Seed(kCheckSeed);
    for (uint32_t& entry : t) {
      const auto a = static_cast<uint32_t>(random.Next());
      const auto b = static_cast<uint32_t>(random.Next());
      entry = a ^ (b << 16);
    }
    return t;
  }();
  return table;
}

enum Field { kGame, kGuaranteed, kKind, kRemaining, kScore, kTime, kYear, kMonth, kDay, kHour, kMinute, kSecond, kFields };

// Each lookup picks one table entry by the remainder of a weighted sum of
// fields. Every field takes part in two lookups or more with different
// divisors, and fields that share a lookup have different weights, so edits
// and swaps of values change the check value.
struct Lookup {
  bool generated;
  uint32_t divisor;
  uint32_t weight[kFields];
};

constexpr Lookup kLookups[] = {
    //             g  q  k  r  s  t  Y  M  D  h mi  s
    {true, 251, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {false, 241, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {true, 239, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
    {false, 233, {0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0}},
    {true, 229, {1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0}},
    {false, 227, {0, 0, 3, 0, 1, 0, 0, 0, 0, 0, 1, 2}},
    {true, 223, {0, 1, 0, 0, 0, 1, 0, 2, 1, 0, 0, 0}},
    {false, 211, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 2, 1}},
};

// ----------------------------------------------------------------- parsing

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool Expect(char c) {
    if (pos_ >= text_.size() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool Accept(char c) { return Expect(c); }
  bool AtEnd() const { return pos_ == text_.size(); }

  // A decimal number with an optional sign, within [low, high]. No 32-bit
  // number needs more than ten digits, which also bounds a line's length.
  bool Number(int64_t low, int64_t high, int64_t& value) {
    bool negative = false;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) negative = text_[pos_++] == '-';
    const std::size_t start = pos_;
    int64_t v = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      if (pos_ - start == 10) return false;
      v = v * 10 + (text_[pos_++] - '0');
    }
    if (pos_ == start) return false;
    if (negative) v = -v;
    if (v < low || v > high) return false;
    value = v;
    return true;
  }

  bool Int32(int32_t& value) {
    int64_t v = 0;
    if (!Number(INT32_MIN, INT32_MAX, v)) return false;
    value = static_cast<int32_t>(v);
    return true;
  }

  bool Word(uint16_t& value) {
    int64_t v = 0;
    if (!Number(0, 65535, v)) return false;
    value = static_cast<uint16_t>(v);
    return true;
  }

  // Exactly eight hexadecimal digits.
  bool Hex8(uint32_t& value) {
    if (text_.size() - pos_ < 8) return false;
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) {
      const char c = text_[pos_++];
      uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else {
        return false;
      }
      v = (v << 4) | digit;
    }
    value = v;
    return true;
  }

  char Next() { return pos_ < text_.size() ? text_[pos_++] : '\0'; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Editors may start a text file with a byte-order mark; it is no part of
// the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutMark(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
  return line;
}

bool IsHeader(std::string_view line) { return WithoutMark(line).substr(0, kLogHeader.size()) == kLogHeader; }

// Values no result can hold: the line is damaged even with a right check.
// Scores may be negative (a few games count penalties); game numbers, the
// remaining count and times may not, and the date must exist.
bool FieldsInRange(const clResult& r) {
  clFileTime ignored;
  return r.gameNumber >= 1 && r.remaining >= 0 && r.time >= 0 && ToFileTime(r.when, ignored);
}

// No result line comes near this length; longer lines are kept only this
// far, which is enough to see that they are not results.
constexpr std::size_t kLongestLine = 1024;

}  // namespace

uint32_t ResultCheckValue(const clResult& r) {
  const uint32_t field[kFields] = {
      static_cast<uint32_t>(r.gameNumber), r.guaranteed ? 1u : 0u,        static_cast<uint32_t>(r.kind),
      static_cast<uint32_t>(r.remaining),  static_cast<uint32_t>(r.score), static_cast<uint32_t>(r.time),
      r.when.year,                         r.when.month,                  r.when.day,
      r.when.hour,                         r.when.minute,                 r.when.second,
  };
  uint32_t check = 0;
  for (const Lookup& lookup : kLookups) {
    uint32_t sum = 0;
    for (int f = 0; f < kFields; ++f) sum += lookup.weight[f] * field[f];
    const uint32_t index = sum % lookup.divisor;
    check ^= lookup.generated ? GeneratedTable()[index] : kFixedTable[index];
  }
  return check ^ (r.guaranteed ? kMaskGuaranteed : kMaskRandom);
}

std::string FormatResultLine(const clResult& r) {
  const std::string number = kest::Format("%d%s", r.gameNumber, r.guaranteed ? "*" : "");
  const std::string when = kest::Format("%04d-%02d-%02d %02d:%02d:%02d", r.when.year, r.when.month, r.when.day,
                                        r.when.hour, r.when.minute, r.when.second);
  return kest::Format("%s,%c,%d,%d,%d,%s,%08X\r\n", number.c_str(), ResultKindLetter(r.kind), r.score, r.remaining,
                      r.time, when.c_str(), ResultCheckValue(r));
}

bool ParseResultLine(std::string_view line, clResult& out) {
  Cursor c(line);
  clResult r;
  if (!c.Int32(r.gameNumber)) return false;
  r.guaranteed = c.Accept('*') ? 1 : 0;
  if (!c.Expect(',')) return false;
  r.kind = ResultKindFromLetter(c.Next());
  if (r.kind == kResultNone || !c.Expect(',')) return false;
  if (!c.Int32(r.score) || !c.Expect(',') || !c.Int32(r.remaining) || !c.Expect(',') || !c.Int32(r.time) ||
      !c.Expect(','))
    return false;
  if (!c.Word(r.when.year) || !c.Expect('-') || !c.Word(r.when.month) || !c.Expect('-') || !c.Word(r.when.day) ||
      !c.Expect(' ') || !c.Word(r.when.hour) || !c.Expect(':') || !c.Word(r.when.minute) || !c.Expect(':') ||
      !c.Word(r.when.second) || !c.Expect(','))
    return false;
  uint32_t check = 0;
  if (!c.Hex8(check) || !c.AtEnd() || check != ResultCheckValue(r) || !FieldsInRange(r)) return false;
  out = r;
  return true;
}

void clLogParser::Feed(std::string_view bytes) {
  std::size_t pos = 0;
  // A carriage return ended the last piece: a line feed starting this one
  // belongs to the same line break.
  if (afterReturn_ && !bytes.empty() && bytes[0] == '\n') pos = 1;
  afterReturn_ = false;
  for (;;) {
    // Lines end in CR LF, LF or CR alone: every editor's way is read.
    const std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) break;
    std::string_view line = bytes.substr(pos, end - pos);
    if (!carry_.empty()) {
      carry_.append(line.substr(0, kLongestLine + 1 - std::min(carry_.size(), kLongestLine + 1)));
      line = carry_;
    }
    Line(line, true);
    carry_.clear();
    pos = end + 1;
    if (bytes[end] == '\r') {
      if (pos == bytes.size()) afterReturn_ = true;
      else if (bytes[pos] == '\n') ++pos;
    }
  }
  const std::string_view rest = bytes.substr(pos);
  carry_.append(rest.substr(0, kLongestLine + 1 - std::min(carry_.size(), kLongestLine + 1)));
}

void clLogParser::Finish() {
  afterReturn_ = false;
  if (carry_.empty()) return;
  Line(carry_, false);
  carry_.clear();
}

void clLogParser::Line(std::string_view text, bool terminated) {
  ++lineNumber_;
  if (!summary_.hasFirstLine) {
    summary_.hasFirstLine = true;
    summary_.headerOk = IsHeader(text);
    return;
  }
  if (!summary_.headerOk) return;
  if (summary_.climbBroken) {
    ++summary_.dropped;
    return;
  }
  clResult r;
  const bool parsed = ParseResultLine(text, r);
  if (parsed && (!climb_ || r.gameNumber == summary_.count + 1)) {
    r.climb = climb_ ? 1 : 0;
    ++summary_.count;
    sink_(r);
  } else if (!terminated && !parsed) {
    ++summary_.dropped;  // an append that never finished
  } else if (climb_) {
    summary_.climbBroken = true;
    summary_.brokenLine = lineNumber_;
    summary_.dropped += summary_.count + 1;
    summary_.count = 0;
  } else {
    ++summary_.dropped;
  }
}

bool ReadLogFile(const std::string& path, bool climb, const clResultSink& sink, clLogSummary& summary) {
  // A regular file only: a FIFO would wait and a device never end.
  std::FILE* file = kest::OpenRegularStream(path);
  if (!file) return false;
  clLogParser parser(climb, sink);
  // Pieces of a fixed size: a log of any length reads in constant memory.
  std::vector<char> buffer(1 << 16);
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) parser.Feed(std::string_view(buffer.data(), n));
  std::fclose(file);
  parser.Finish();
  summary = parser.Summary();
  return true;
}

clLogContents ParseLogText(std::string_view text, bool climb) {
  clLogContents contents;
  clLogParser parser(climb, [&contents](const clResult& r) { contents.results.push_back(r); });
  parser.Feed(text);
  parser.Finish();
  static_cast<clLogSummary&>(contents) = parser.Summary();
  if (contents.climbBroken) contents.results.clear();
  return contents;
}

namespace {

bool ReadAt(int fd, char* buffer, std::size_t n, off_t offset) {
  while (n > 0) {
    const ssize_t got = pread(fd, buffer, n, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    n -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t put = write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool IsBreak(char c) { return c == '\n' || c == '\r'; }

// How the file ends, read from its last bytes only.
struct clTail {
  off_t start = 0;        // just past the last line break (0: there is none)
  std::string text;       // the last line when it has no break (at most kLongestLine + 1 bytes)
  bool longer = false;    // ... and it is longer than that
  char lastByte = 0;
};

bool FindTail(int fd, off_t size, clTail& tail) {
  char chunk[512];
  bool found = false;
  for (off_t end = size; end > 0 && !found;) {
    const off_t start = end > off_t{sizeof chunk} ? end - off_t{sizeof chunk} : 0;
    const auto n = static_cast<std::size_t>(end - start);
    if (!ReadAt(fd, chunk, n, start)) return false;
    if (end == size) tail.lastByte = chunk[n - 1];
    for (std::size_t i = n; i > 0; --i) {
      if (IsBreak(chunk[i - 1])) {
        tail.start = start + static_cast<off_t>(i);
        found = true;
        break;
      }
    }
    end = start;
  }
  const off_t length = size - tail.start;
  tail.longer = length > static_cast<off_t>(kLongestLine);
  tail.text.resize(static_cast<std::size_t>(std::min<off_t>(length, kLongestLine + 1)));
  return tail.text.empty() || ReadAt(fd, tail.text.data(), tail.text.size(), tail.start);
}

// The first line of a file that has at least one line break.
bool FirstLine(int fd, off_t size, std::string& line) {
  line.resize(static_cast<std::size_t>(std::min<off_t>(size, kLongestLine + 1)));
  if (!ReadAt(fd, line.data(), line.size(), 0)) return false;
  const auto end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return true;
}

// A lone start of the header: what an interrupted first write leaves.
bool IsHeaderStart(std::string_view text) {
  text = WithoutMark(text);
  return !text.empty() && text.size() < kLogHeader.size() && kLogHeader.substr(0, text.size()) == text;
}

enum class clAppendPlan { kAppend, kCutThenAppend, kNewFile, kSetAside, kFail };

// What to do with an existing file before the new line goes on its end, and
// what must precede the line. Nothing the program cannot read is ever cut.
clAppendPlan PlanAppend(int fd, off_t size, std::string& prefix, off_t& cutAt) {
  const std::string breakText = "\r\n";
  if (size == 0) return clAppendPlan::kNewFile;
  clTail tail;
  if (!FindTail(fd, size, tail)) return clAppendPlan::kFail;
  if (tail.start == 0) {
    // No line break at all: a header (maybe unfinished), or nothing of ours.
    if (tail.longer) return clAppendPlan::kSetAside;
    if (IsHeader(tail.text)) {
      prefix = breakText;
      return clAppendPlan::kAppend;
    }
    return IsHeaderStart(tail.text) ? clAppendPlan::kNewFile : clAppendPlan::kSetAside;
  }
  std::string first;
  if (!FirstLine(fd, size, first)) return clAppendPlan::kFail;
  if (!IsHeader(first)) return clAppendPlan::kSetAside;
  if (tail.text.empty()) {
    // A carriage return may be the first half of CR LF; a line feed after
    // it is right either way.
    if (tail.lastByte == '\r') prefix.assign(1, '\n');
    return clAppendPlan::kAppend;
  }
  clResult r;
  if (!tail.longer && ParseResultLine(tail.text, r)) {
    prefix = breakText;  // a whole line that only lost its break
    return clAppendPlan::kAppend;
  }
  if (!tail.longer) {
    // What an append that never finished leaves: the reader drops it too.
    cutAt = tail.start;
    return clAppendPlan::kCutThenAppend;
  }
  prefix = breakText;  // longer than any line of ours: kept, on a line of its own
  return clAppendPlan::kAppend;
}

}  // namespace

clAppendResult AppendResultLine(const std::string& path, const clResult& result, std::string* setAsideAs) {
  const std::string header = std::string(kLogHeader) + "\r\n";
  const std::string line = FormatResultLine(result);
  // Without waiting on a FIFO; anything but a regular file is refused.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return clAppendResult::kFailed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return clAppendResult::kFailed;
  }
  std::string prefix;
  off_t cutAt = 0;
  const clAppendPlan plan = PlanAppend(fd, st.st_size, prefix, cutAt);
  bool ok = false;
  switch (plan) {
    case clAppendPlan::kAppend:
      ok = WriteAll(fd, prefix + line);
      break;
    case clAppendPlan::kCutThenAppend:
      ok = ftruncate(fd, cutAt) == 0 && WriteAll(fd, line);
      break;
    case clAppendPlan::kNewFile:
    case clAppendPlan::kSetAside:
    case clAppendPlan::kFail:
      break;
  }
  close(fd);
  if (plan == clAppendPlan::kAppend || plan == clAppendPlan::kCutThenAppend)
    return ok ? clAppendResult::kAppended : clAppendResult::kFailed;
  if (plan == clAppendPlan::kFail) return clAppendResult::kFailed;
  std::string aside;
  if (plan == clAppendPlan::kSetAside) {
    aside = kest::SetAside(path);
    if (aside.empty()) return clAppendResult::kFailed;
    if (setAsideAs) *setAsideAs = aside;
  }
  // A fresh file, whole or not at all.
  const std::string text = header + line;
  if (!kest::ReplaceFile(path, text.data(), text.size())) return clAppendResult::kFailed;
  return aside.empty() ? clAppendResult::kAppended : clAppendResult::kSetAsideAndStarted;
}
