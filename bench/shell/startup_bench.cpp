// Start-up speed: the time from starting the program to the first paint of
// its main window, which shows the game list, and to the moment that window
// shows (before the list is built into it). The program runs on a data
// folder of its own with 40 layouts (the shipped ones and renamed copies)
// and a player who exists already, so no dialog waits; TSLN_FIRST_PAINT_EXIT
// makes it say so at that point and end at once. One start per iteration.
//
// Offscreen by default; with QT_QPA_PLATFORM and DISPLAY set (Xvfb) the
// program uses that platform instead.
//
// Figures (Release, the shared 2-core machine; medians; compare runs made
// side by side only):
//   Earlier, at a load of 3.5 to 7:
//     start to first paint       254 ms (339 ms in a busier run), then
//                                194 ms (165 ms in another run)
//     the same with 100 players  1275 ms (2017 ms), then 914 ms (985 ms)
//   That step: the display makes tiles and background only when a board or
//   a reader first needs them, and an unchanged data path is not written.
//
//   Then, at a load of 0.5 to 1 (the step before / after, alternating):
//     start to first paint       115 / 118 ms, 131 / 103 ms in a second pair
//     start to window shown      - / 65 to 76 ms
//     the same with 100 players  611 / 613 ms, 597 / 609 ms
//   That step: the splash picture is decoded and made on worker threads
//   while the toolkit starts; the window shows as soon as its bars exist and
//   the game list is built into it at its final size; the display draws no
//   background under the game list; resource pictures are read by our own
//   PNG reader; the sound module loads after the first paint. The first
//   paint costs as much work as before; the window shows about 40 ms
//   earlier.
//   On an X server (Xvfb, a session bus of its own), launch to the window
//   shown: about 140 ms before, 100 ms after (traced starts).
//   The side-by-side probe (launch to the window found by its title, rounds
//   of 5 alternating with the other game, 3 rounds, load 0.4 to 1.3):
//   before 360 ms against the other game's 249 ms (1.44 times as long);
//   after 272 to 276 ms against 248 to 252 ms (1.08 to 1.11 times), single
//   rounds ranging from 0.78 to 1.2 times. Resident memory 44 MB, the other
//   game 122 MB.
//
//   Then, at a load of 0.8 to 1.2: the font configuration, the settings
//   file, the window icon and the tool bar strip load on workers while the
//   toolkit starts; the menu bar's overflow arrow is drawn by the
//   application style (no icon theme or picture-format modules on the
//   way); the window icon goes to the window manager at 32, 64 and 128
//   pixels instead of 256; the interface pictures decode in half the time
//   (Up filter); values of an open settings key are read from memory.
//     start to first paint       101 ms (mean 100 ms)
//     start to window shown      70 ms
//     the same with 100 players  594 to 617 ms before, 610 to 658 ms after
//                                (medians of runs alternating with the
//                                build before; runs spread by 60 ms)
//   The side-by-side probe, 4 rounds of 5: 274 ms against the other game's
//   254 ms (1.08 times; rounds from 1.01 to 1.19 times). Under a load of
//   about 2 (other builds running): 356 to 361 ms against 427 to 435 ms
//   (0.83 times). A minimal toolkit program (one window with a menu bar)
//   takes 233 to 263 ms in the same probe, the other game 248 to 255 ms:
//   in the probe the toolkit's own start takes 100 to 130 ms, because the
//   probe's polling keeps the display server busy, and it is the same
//   toolkit code for every program measured.
//
//   Measured again on a 15-core machine (load 0.5 to 2.4), same code:
//     start to first paint       28 ms
//     start to window shown      16 ms
//     the same with 100 players  279 ms
//   The probe's figures above for the other game are not its main window.
//   The title pattern used for it also matches, without regard to case,
//   the hidden selection window the toolkit makes as it starts, named after
//   the program file, so they timed the other game's toolkit start. Polling
//   the window list every few milliseconds shows, for one start each:
//     the other game: selection window 58 ms, main window made hidden
//                     142 ms, titled with its layout 212 ms, shown 225 ms
//     Tessellan:      selection window 32 ms, splash shown 41 ms, main
//                     window shown with the player's name 47 ms
//   With a pattern that matches only the other game's main window (its
//   title, the layout's name) and a template holding its own settings, so
//   neither program starts for the first time, rounds of 5 alternating:
//     all 15 cores    Tessellan 42 to 62 ms, the other game 175 to 196 ms
//     pinned to 2     Tessellan 52 to 62 ms, the other game 166 to 195 ms
//   (about 0.3 times as long). Against the hidden selection window, as
//   before: 42 to 45 ms against 50 to 53 ms on all cores, 55 to 66 ms
//   against 44 to 56 ms on two. Resident memory 49 MB, the other game
//   125 MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QSettings>
#include <QString>

#include "kestlib/placement.h"
#include "kestlib/registry.h"
#include "matching/layoutfile.h"
#include "playerdata/settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kLayouts = 40;
constexpr const char* kPlayer = "Bench";
constexpr int kTimeoutMs = 30000;

fs::path g_root;

fs::path MakeFolder(const fs::path& path) {
  fs::create_directories(path);
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  return path;
}

// The installed files, with the layouts copied and topped up to kLayouts
// by renamed copies, so the index reads that many headers.
void MakeDataFolder(const fs::path& data) {
  const fs::path bin = TSLN_BIN_DIR;
  MakeFolder(data);
  for (const fs::directory_entry& entry : fs::directory_iterator(bin)) {
    const std::string name = entry.path().filename().string();
    if (name == "layouts" || name == "tsln") continue;
    fs::create_symlink(entry.path(), data / name);
  }
  const fs::path layouts = MakeFolder(data / "layouts");
  std::vector<fs::path> shipped;
  for (const fs::directory_entry& entry : fs::directory_iterator(bin / "layouts")) {
    if (entry.path().extension() == ".layout") shipped.push_back(entry.path());
  }
  std::sort(shipped.begin(), shipped.end());
  for (const fs::path& file : shipped) fs::copy_file(file, layouts / file.filename());
  int count = static_cast<int>(shipped.size()) + 1;  // with "tsln.layout"
  for (std::size_t i = 0; count < kLayouts && !shipped.empty(); ++i, ++count) {
    clLayoutData layout;
    if (!layoutfile::Read(shipped[i % shipped.size()].string(), layout)) break;
    layout.name = "Copy " + std::to_string(i + 1) + " " + layout.name;
    layoutfile::Write((layouts / ("copy" + std::to_string(i + 1) + ".layout")).string(), layout);
  }
}

// A private configuration holding one player, no help center at start and
// a window placement, as after an earlier session.
void MakeConfiguration(const fs::path& home) {
  setenv("HOME", MakeFolder(home).c_str(), 1);
  setenv("XDG_CONFIG_HOME", MakeFolder(home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", MakeFolder(home / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", MakeFolder(home / "run").c_str(), 1);
  clSettings::CreatePlayer(kPlayer);
  clRegistryKey options;
  options.Create(clSettings::kOptionsKey);
  options.WriteString("player", kPlayer);
  options.WriteBool("help", false);
  clWindowPlacement placement;
  placement.length = sizeof placement;
  placement.showCommand = 1;
  placement.left = 100;
  placement.top = 80;
  placement.right = 100 + 800;
  placement.bottom = 80 + 640;
  options.WriteBinary("position", &placement, sizeof placement);
}

void Prepare() {
  g_root = fs::temp_directory_path() / ("tsln-startup-bench-" + std::to_string(getpid()));
  fs::remove_all(g_root);
  MakeDataFolder(g_root / "data");
  MakeConfiguration(g_root / "home");
  setenv("TSLN_DATA_DIR", (g_root / "data").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// One start: milliseconds until the program says `point` ("first paint" or
// "window shown"), or a negative number when it ended or hung before.
double StartOnce(const std::string& point = "first paint") {
  setenv("TSLN_FIRST_PAINT_EXIT", point == "window shown" ? "window" : "1", 1);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char program[] = TSLN_PROGRAM;
  char* argv[] = {program, nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double ms = -1;
  if (spawned == 0) {
    std::string said;
    pollfd wait{out[0], POLLIN, 0};
    char buffer[64];
    while (said.find(point) == std::string::npos && poll(&wait, 1, kTimeoutMs) > 0) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      said.append(buffer, static_cast<std::size_t>(n));
    }
    if (said.find(point) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    } else {
      kill(pid, SIGKILL);
    }
    waitpid(pid, nullptr, 0);
  }
  close(out[0]);
  return ms;
}

// Times one start per iteration until `point`; `ready` is the outcome of
// the benchmark's one warm-up start.
void TimeStarts(benchmark::State& state, bool ready, const std::string& point = "first paint") {
  const char* failed = point == "window shown" ? "the program did not show its window"
                                               : "the program did not paint its window";
  if (!ready) {
    state.SkipWithError(failed);
    return;
  }
  for (auto _ : state) {
    const double ms = StartOnce(point);
    if (ms < 0) {
      state.SkipWithError(failed);
      break;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}

void BM_StartToFirstPaint(benchmark::State& state) {
  // The first start writes the game list's first marks; later ones find them.
  static const bool warm = StartOnce() >= 0;
  TimeStarts(state, warm);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(31)->ReportAggregatesOnly(true);

// The main window on the screen (still to be filled with the game list):
// what a player, and the side-by-side probe, see first after the splash.
void BM_StartToWindowShown(benchmark::State& state) {
  static const bool warm = StartOnce("window shown") >= 0;
  TimeStarts(state, warm, "window shown");
}
BENCHMARK(BM_StartToWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(31)->ReportAggregatesOnly(true);

// Other players in the settings file, each with the summaries of every game
// type and layout the way they are kept after playing: the game list lists
// them all at every start. Written in one go; the program reads the file.
void AddPlayers(int count) {
  const QString file = QString::fromStdString(clRegistryKey::FilePath());
  QSettings settings(file, QSettings::IniFormat);
  const QString players = QStringLiteral("software/Vantrel/TSLN/2.0/players/");
  for (int p = 0; p < count; ++p) {
    const QString player = players + QStringLiteral("Player %1/").arg(p, 3, 10, QLatin1Char('0'));
    settings.setValue(player + QStringLiteral(".key"), 1);
    for (const char* value : {"sounds", "toolbar", "statusbar", "autosave", "guaranteed"}) settings.setValue(player + value, 1);
    for (int g = 0; g < 96; ++g) {
      const QString game = player + QStringLiteral("Game %1/").arg(g);
      for (const char* value : {"GamesPlayed", "GamesWon", "AverageScore", "BestTime", "AverageTime", "ClimbGames",
                                "ClimbScore", "ClimbTime", "LastTimeLow", "LastTimeHigh"})
        settings.setValue(game + value, g + p);
    }
  }
  settings.sync();
}

// The same start with 100 more players (once 6.8 s: every player's name was
// found by sorting all player keys again).
void BM_StartToFirstPaintWith100Players(benchmark::State& state) {
  static const bool added = (AddPlayers(100), StartOnce() >= 0);
  TimeStarts(state, added);
}
BENCHMARK(BM_StartToFirstPaintWith100Players)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  Prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_root);
  return 0;
}
