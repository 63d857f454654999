// Submissions a second held by the score service with 8 clients at once on
// loopback, each posting as a score request does (HTTP/1.0, one request per
// connection). After the runs every accepted submission must be in the
// database. Read the median of "submissions/s".
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kestlib/net/scramble.h"
#include "scored/server.h"
#include "scored/store.h"

namespace {

constexpr int kClients = 8;
// Each client checks this limit only before it starts a post, so a run lasts two seconds plus
// whatever the last posts still need.
constexpr auto kRunTime = std::chrono::seconds(2);

// The address joins client and n, and n comes from one shared counter, so no two requests of a run
// carry the same address. The two varying figures stay in range: n = 350 gives 100 + 0 = 100 and
// 900 + 50 = 950.
std::string Request(int client, int64_t n) {
  const std::string text = "TSLN 2.8,Bench " + std::to_string(client) + ",Loopback,c" + std::to_string(client) + "-" +
                           std::to_string(n) + "@bench.example,Player,,\r\n" +
                           "standard,1,3,2," + std::to_string(100 + n % 50) + ",1234,77,144," +
                           std::to_string(900 + n % 300) + ",12345\r\n";
  const std::string body = kest::ScrambleBody(text);
  // The length is that of the scrambled body, the bytes really sent, not of the plain text.
  return "POST /topscores/tsln/submit.php HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: TSLN 2.8\r\n"
         "Content-Length: " + std::to_string(body.size()) + "\r\nContent-Type: binary\r\n\r\n" + body;
}

// One exchange; true when the service answered 200.
bool Post(int port, const std::string& request) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = false;
  // MSG_NOSIGNAL turns a connection closed early into a failed send; otherwise SIGPIPE could end
  // the whole benchmark. A short send counts as refused.
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::send(s, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
    std::string answer;
    char buffer[2048];
    ssize_t n;
    // Reads until the other side closes, since one answer may arrive in several pieces; the size
    // check stops an endless one.
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0 && answer.size() < 65536)
      answer.append(buffer, static_cast<std::size_t>(n));
    ok = answer.compare(0, 12, "HTTP/1.1 200") == 0 || answer.compare(0, 12, "HTTP/1.0 200") == 0;
  }
  ::close(s);
  return ok;
}

void BM_SubmitEightClients(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tsln-bench-scored";
  // Standings left by an earlier repetition would upset the final count against accepted.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  scored::clScoreStore store;
  std::string error;
  if (!store.Open((folder / "scores.db").string(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Port 0 lets the system choose a free port, which clients ask for through Port().
  scored::clScoreServer server(store, {"127.0.0.1", 0, folder.string()});
  // Bound before the thread exists, so a failure can return with nothing to join.
  if (!server.Bind(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::thread serving([&server] { server.Run(); });
  std::atomic<int64_t> accepted{0}, refused{0};
  int64_t sequence = 0;
  double rate = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + kRunTime;
    std::vector<std::thread> clients;
    const int64_t base = sequence;
    std::atomic<int64_t> next{base};
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        while (std::chrono::steady_clock::now() < end) {
          if (Post(server.Port(), Request(c, next++))) {
            ++accepted;
          } else {
            ++refused;
          }
        }
      });
    }
    for (std::thread& t : clients) t.join();
    sequence = next;
    // Taken after the joins, so late posts count in both total and time: 5000 accepted in 2.5 s
    // gives 2000 a second.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rate = static_cast<double>(accepted.load()) / seconds;
    state.SetIterationTime(seconds);
  }
  // Run has to return before join can, and the totals are compared only after that.
  server.Stop();
  serving.join();
  state.counters["submissions/s"] = rate;
  state.counters["refused"] = static_cast<double>(refused.load());
  // Nothing lost: every accepted submission is one standing.
  if (store.StandingCount() != accepted.load()) state.SkipWithError("accepted submissions missing from the database");
  store.Close();
  std::filesystem::remove_all(folder);
}

// One iteration only: accepted keeps adding up while seconds covers a single pass, so a second
// would inflate the rate.
BENCHMARK(BM_SubmitEightClients)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kSecond);

}  // namespace
