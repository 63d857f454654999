#pragma once
// Runs the real tsln-scored on a free loopback port for a test, and fetches
// its pages with a plain HTTP/1.0 GET.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "test_support.h"

extern char** environ;

namespace testing_support {

class ScoredProcess {
 public:
  // Starts the service on `database`; Port() is 0 when it did not come up.
  explicit ScoredProcess(const std::string& database) {
    const std::string program = (DataFolder() / "tsln-scored").string();
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string db = database;
    char listen[] = "127.0.0.1:0";
    char dbSwitch[] = "--db", listenSwitch[] = "--listen";
    char* argv[] = {const_cast<char*>(program.c_str()), dbSwitch, db.data(), listenSwitch, listen, nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The first line names the port: "... listening on http://127.0.0.1:PORT/ ...".
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char c = 0;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos) {
      if (::poll(&p, 1, 50) > 0) {
        if (::read(out[0], &c, 1) != 1) break;
        line.push_back(c);
      }
    }
    ::close(out[0]);
    const std::size_t at = line.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
  }
  ~ScoredProcess() { Stop(); }

  // Ends the service as an operator would (SIGTERM); its exit status.
  int Stop() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

  int Port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  int status_ = -1;
};

// The whole answer (status line, header and body) of GET `path`.
inline std::string HttpGet(int port, const std::string& path) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
    pollfd p{s, POLLIN, 0};
    char buffer[4096];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end && answer.size() < (8u << 20)) {
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(s);
  return answer;
}

inline int StatusOf(const std::string& answer) {
  const std::size_t blank = answer.find(' ');
  return blank == std::string::npos ? 0 : std::atoi(answer.c_str() + blank + 1);
}

}  // namespace testing_support
