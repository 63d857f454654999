// Arbitrary bytes as a statistics log and as a climb file: parsing, folding
// into the sets, the list texts, and appending one more result, which must
// keep every result the file held and add exactly the new one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "playerdata/logfile.h"
#include "playerdata/statistics.h"
#include "playerdata/statisticstext.h"

namespace {

bool Same(const clResult& a, const clResult& b) {
  return a.gameNumber == b.gameNumber && a.guaranteed == b.guaranteed && a.kind == b.kind &&
         a.remaining == b.remaining && a.score == b.score && a.time == b.time && a.when.year == b.when.year &&
         a.when.month == b.when.month && a.when.day == b.when.day && a.when.hour == b.when.hour &&
         a.when.minute == b.when.minute && a.when.second == b.when.second;
}

// The appended file lives in memory where there is a memory file system:
// the disk's flush on truncation would slow every run down.
std::string g_scratch;

void RemoveScratch() { std::remove(g_scratch.c_str()); }

std::string ScratchFile(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    g_scratch = "/dev/shm/tsln-fuzz-statistics-" + std::to_string(getpid());
    if (std::FILE* probe = std::fopen(g_scratch.c_str(), "wb")) {
      std::fclose(probe);
      std::atexit(RemoveScratch);
      return g_scratch;
    }
    return FuzzFile(nullptr, 0, ".log");
  }();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void Exercise(std::string_view text, bool climb, const uint8_t* data, size_t size) {
  const clLogContents before = ParseLogText(text, climb);
  for (const clResult& r : before.results) {
    // Every line read back is one the writer would write the same way.
    clResult again;
    std::string line = FormatResultLine(r);
    line.resize(line.size() - 2);
    Check(ParseResultLine(line, again) && Same(again, r));
  }
  clStatistics statistics;
  for (const clResult& r : before.results) statistics.AddLoaded(r);
  for (int set = 0; set < kSetCount; ++set) {
    SummaryRows(statistics, set, climb);
    ResultListRows(statistics.Set(set), set == kSetAll);
  }

  clResult next;
  next.gameNumber = climb ? static_cast<int32_t>(before.results.size()) + 1 : 77;
  next.kind = kResultWin;
  next.score = 5;
  next.time = 1234;
  next.when.year = 2024;
  next.when.month = next.when.day = 1;
  const std::string path = ScratchFile(data, size);
  if (AppendResultLine(path, next) != clAppendResult::kAppended) return;
  const clLogContents after = ParseLogText(ReadWhole(path), climb);
  // A last line without break longer than any result line is no unfinished
  // append: it is kept on a line of its own, and in a climb file breaks the
  // climb from then on.
  const std::size_t lastBreak = text.find_last_of("\r\n");
  const std::size_t tail = text.size() - (lastBreak == std::string_view::npos ? 0 : lastBreak + 1);
  if (climb && lastBreak != std::string_view::npos && tail > 1024) return;
  if (!before.hasFirstLine || (before.headerOk && !before.climbBroken)) {
    Check(after.headerOk && !after.climbBroken);
    Check(after.results.size() == before.results.size() + 1);
    for (std::size_t i = 0; i < before.results.size(); ++i) Check(Same(after.results[i], before.results[i]));
    Check(Same(after.results.back(), next));
  }
}

}  // namespace

// A log by its path: read as the statistics read it, then a result
// appended as a finished game appends it.
int FuzzPath(const std::string& path) {
  for (bool climb : {false, true}) {
    clLogSummary summary;
    ReadLogFile(path, climb, [](const clResult&) {}, summary);
  }
  clResult r;
  r.gameNumber = 1;
  r.kind = kResultWin;
  r.when.year = 2024;
  r.when.month = r.when.day = 1;
  AppendResultLine(path, r);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Exercise(text, false, data, size);
  Exercise(text, true, data, size);
  return 0;
}
