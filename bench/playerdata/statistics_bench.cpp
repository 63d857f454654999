// Loading a statistics log of 100,000 results: the whole load (files and
// registry summary) and the reading alone (file, lines, five sets).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kestlib/file.h"
#include "playerdata/logfile.h"
#include "playerdata/statistics.h"

namespace {

constexpr int kLines = 100000;
const char kPlayer[] = "Bench";
const char kKey[] = "benchlog";

// At namespace scope because an atexit handler takes no arguments. It is constructed before the
// handler is registered, so the handler runs before its destructor.
std::filesystem::path g_home;

void RemoveHome() { std::filesystem::remove_all(g_home); }

// A private home for the data folder and the settings file, and a log in it;
// all of it goes when the program ends.
const std::string& LogPath() {
  // The static runs this once, however often the library calls the benchmarks, so repetitions
  // reuse one log.
  static const std::string path = [] {
    g_home = std::filesystem::temp_directory_path() / ("tsln-bench-statistics-" + std::to_string(getpid()));
    const auto& home = g_home;
    std::atexit(RemoveHome);
    std::filesystem::create_directories(home / "data");
    std::filesystem::create_directories(home / "config");
    // Both variables must be set before the folders are made and the log path is asked for, or
    // these could land in the user's own folders.
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    kest::MakeDataFolders(kPlayer);
    const std::string log = kest::DataFilePath(PlayerFileName(kKey, ".log"), kPlayer);
    std::string text = "#TSLN V1\r\n";
    for (int i = 0; i < kLines; ++i) {
      clResult r;
      // The unsigned product wraps at 32 bits, which scatters the numbers; the remainder plus 1
      // keeps them from 1 to 2147483646, within int32_t. For i = 1 it gives 506952116.
      r.gameNumber = 1 + static_cast<int32_t>((i * 2654435761u) % 2147483646u);
      r.guaranteed = i % 3 == 0;
      r.kind = 1 + i % 4;
      r.remaining = r.kind == kResultWin || r.kind == kResultLoss ? 0 : i % 40;
      // Scores run from -200 to 4799, so negative ones are read as well.
      r.score = (i * 37) % 5000 - 200;
      r.time = 300 + (i * 101) % 20000;
      r.when.year = static_cast<uint16_t>(2010 + i % 15);
      r.when.month = static_cast<uint16_t>(1 + i % 12);
      // Stops at 28, so the day exists in every month.
      r.when.day = static_cast<uint16_t>(1 + i % 28);
      r.when.hour = static_cast<uint16_t>(i % 24);
      r.when.minute = static_cast<uint16_t>(i % 60);
      r.when.second = static_cast<uint16_t>((i / 60) % 60);
      text += FormatResultLine(r);
    }
    clFile file;
    file.Create(log);
    file.Write(text.data(), static_cast<int32_t>(text.size()));
    return log;
  }();
  return path;
}

void BM_LoadLog100k(benchmark::State& state) {
  // Called for its effect: the log and the environment are ready before the timing starts.
  LogPath();
  for (auto _ : state) {
    clStatistics statistics;
    statistics.Load(kKey, "Bench Log", false, kPlayer);
    // A load that drops lines would look fast, so a wrong count is reported as an error.
    if (statistics.Set(kSetNormal).games != kLines) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(statistics);
  }
}
BENCHMARK(BM_LoadLog100k)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReadLog100k(benchmark::State& state) {
  const std::string& path = LogPath();
  for (auto _ : state) {
    // A new object each round, since results add up: reusing it would give 200,000 games in the
    // second round and fail the check below.
    clStatistics statistics;
    clLogSummary summary;
    ReadLogFile(path, false, [&statistics](const clResult& r) { statistics.AddLoaded(r); }, summary);
    if (statistics.Set(kSetNormal).games != kLines) state.SkipWithError("lines lost");
    benchmark::DoNotOptimize(statistics);
  }
}
BENCHMARK(BM_ReadLog100k)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
