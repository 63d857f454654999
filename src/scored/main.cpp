// tsln-scored: the score service of Tessellan. Stores submitted statistics
// in one SQLite file and serves the ranks, the score pages and the
// product's web pages.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "scored/server.h"
#include "scored/store.h"

namespace {

constexpr const char* kUsage =
    "Usage: tsln-scored [--db FILE] [--listen ADDRESS:PORT] [--pages FOLDER]\n"
    "  --db FILE        the score database (default: $XDG_DATA_HOME/Vantrel/tsln-scored/scores.db)\n"
    "  --listen A:P     address and port to serve on (default 127.0.0.1:8642; port 0 picks a free one)\n"
    "  --pages FOLDER   the product pages served under /app/ (default: web/app next to the program)\n";

std::filesystem::path ProgramFolder() {
  // With the error_code, a link that cannot be read leads to the current folder instead of an
  // exception.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : self.parent_path();
}

std::string DefaultDatabase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset. Without XDG_DATA_HOME, a HOME of /home/u
  // gives /home/u/.local/share as the base.
  std::filesystem::path base = data && *data ? std::filesystem::path(data)
                               : home && *home ? std::filesystem::path(home) / ".local" / "share"
                                               : std::filesystem::current_path();
  return (base / "Vantrel" / "tsln-scored" / "scores.db").string();
}

bool ParseListen(const std::string& text, scored::clServerOptions& options) {
  // The last colon splits the text, so the address may hold colons itself: "::1:8642" gives "::1"
  // and 8642. The options are written only after the last check, so a refused text leaves them
  // unchanged.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  const std::string port = text.substr(colon + 1);
  // Five digits at most keep std::stoi within int, so it cannot throw; 70000 gets through here and
  // fails the range check below.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const int value = std::stoi(port);
  if (value > 65535) return false;
  options.address = text.substr(0, colon);
  options.port = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  scored::clServerOptions options;
  options.pagesDir = (ProgramFolder() / "web" / "app").string();
  std::string database = DefaultDatabase();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value matches no branch and ends in the usage text
    // with status 2, like an unknown argument.
    const bool hasValue = i + 1 < argc;
    if (arg == "--db" && hasValue) {
      database = argv[++i];
    } else if (arg == "--listen" && hasValue) {
      if (!ParseListen(argv[++i], options)) {
        std::fprintf(stderr, "tsln-scored: --listen wants ADDRESS:PORT\n");
        return 2;
      }
    } else if (arg == "--pages" && hasValue) {
      options.pagesDir = argv[++i];
    } else {
      std::fputs(kUsage, arg == "--help" ? stdout : stderr);
      return arg == "--help" ? 0 : 2;
    }
  }

  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(database).parent_path();
  // A bare file name has no folder to create. A failure here is not reported by itself; the result
  // of Open decides whether the start goes on.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  scored::clScoreStore store;
  std::string error;
  if (!store.Open(database, error)) {
    std::fprintf(stderr, "tsln-scored: cannot open %s: %s\n", database.c_str(), error.c_str());
    return 1;
  }

  // Termination signals are taken by this thread only, so the server
  // threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, s);
  // This must come before any thread is started, since a new thread inherits the mask of the one
  // that creates it. sigwait also needs the signals blocked, or their default action would end the
  // process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection that the other side has closed then returns an error instead of ending
  // the process.
  signal(SIGPIPE, SIG_IGN);

  scored::clScoreServer server(store, options);
  if (!server.Bind(error)) {
    std::fprintf(stderr, "tsln-scored: %s\n", error.c_str());
    return 1;
  }
  // The port is asked of the server because options.port may be 0.
  std::printf("tsln-scored: listening on http://%s:%d/ with %s\n", options.address.c_str(), server.Port(),
              database.c_str());
  // Output to a pipe or file is buffered, so without the flush a program waiting for this line
  // might not see it while the service runs.
  std::fflush(stdout);
  std::thread serving([&server] { server.Run(); });
  int received = 0;
  sigwait(&stopSignals, &received);
  // The order matters: Run is told to stop, join waits until it has returned, and only then is the
  // store closed that the server was given.
  server.Stop();
  serving.join();
  store.Close();
  return 0;
}
