#pragma once
// A one-connection HTTP server on a free loopback port, for client tests:
// it reads one request (header and the declared body) and then lets the
// test's script answer on the socket, however badly.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

class FakeHttpServer {
 public:
  using Script = std::function<void(int socket)>;

  explicit FakeHttpServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener_, 4);
    socklen_t size = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeHttpServer() {
    Finish();
    ::close(listener_);
  }

  int Port() const { return port_; }
  // What the client sent; read after the client's call returned.
  std::string Request() {
    Finish();
    return request_;
  }
  int Connections() {
    Finish();
    return connections_;
  }
  // The header part and the body part of the request.
  std::string RequestHeader() {
    const std::string r = Request();
    return r.substr(0, r.find("\r\n\r\n") + 4);
  }
  std::string RequestBody() {
    const std::string r = Request();
    const std::size_t end = r.find("\r\n\r\n");
    return end == std::string::npos ? "" : r.substr(end + 4);
  }

  // Sends all of `text`; false once the client is gone.
  static bool SendAll(int socket, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  void Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  void Run() {
    pollfd p{listener_, POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!stop_ && std::chrono::steady_clock::now() < end) {
      if (::poll(&p, 1, 20) <= 0) continue;
      const int s = ::accept(listener_, nullptr, nullptr);
      if (s < 0) continue;
      ++connections_;
      ReadRequest(s);
      script_(s);
      ::close(s);
      return;
    }
  }

  void ReadRequest(int s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::size_t want = std::string::npos;
    char buffer[4096];
    pollfd p{s, POLLIN, 0};
    while (std::chrono::steady_clock::now() < end) {
      if (want != std::string::npos && request_.size() >= want) return;
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request_.append(buffer, static_cast<std::size_t>(n));
      const std::size_t head = request_.find("\r\n\r\n");
      if (head != std::string::npos && want == std::string::npos) {
        const std::size_t at = request_.find("Content-Length: ");
        want = head + 4 + (at == std::string::npos ? 0 : std::stoul(request_.substr(at + 16)));
      }
    }
  }

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::string request_;
  int connections_ = 0;
};

}  // namespace testing_support

namespace testing_support {
// Keeps the connection open until the client closes it or `ms` pass.
inline void HoldOpen(int s, int ms) {
  pollfd p{s, POLLIN, 0};
  char c;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (::poll(&p, 1, 10) > 0 && ::recv(s, &c, 1, 0) <= 0) return;
  }
}
}  // namespace testing_support
