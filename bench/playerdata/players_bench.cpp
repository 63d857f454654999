// Listing the players: the names of every sub-key of the players key, as the
// game list's player box is filled at every start. With n players each
// holding their values, linear in n (listing by index once sorted all the
// keys again for every player).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <QSettings>
#include <QString>

#include "kestlib/registry.h"
#include "playerdata/settings.h"

namespace {

// A private configuration holding n players, written in one go.
void MakePlayers(int n) {
  const auto home = std::filesystem::temp_directory_path() /
                    ("tsln-bench-players-" + std::to_string(getpid()) + "-" + std::to_string(n));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  QSettings settings(QString::fromStdString(clRegistryKey::FilePath()), QSettings::IniFormat);
  for (int p = 0; p < n; ++p) {
    const QString player = QStringLiteral("software/Vantrel/TSLN/2.0/players/Player %1/").arg(p, 5, 10, QLatin1Char('0'));
    for (int v = 0; v < 20; ++v) settings.setValue(player + QStringLiteral("value%1").arg(v), v);
  }
  settings.sync();
}

void BM_ListPlayers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MakePlayers(n);
  // Reading the file once is the start's cost (bench_startup), not the listing's.
  clSettings::ListPlayers();
  for (auto _ : state) {
    const std::vector<std::string> names = clSettings::ListPlayers();
    if (static_cast<int>(names.size()) != n) state.SkipWithError("players missing");
    benchmark::DoNotOptimize(names.data());
  }
  std::filesystem::remove_all(std::filesystem::path(clRegistryKey::FilePath()).parent_path().parent_path());
  state.SetComplexityN(n);
}
BENCHMARK(BM_ListPlayers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
