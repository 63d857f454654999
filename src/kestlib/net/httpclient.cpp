/*
 * Sends one scrambled HTTP POST over a plain IPv4 socket and keeps the status, header and body of
 * the answer. Post drives the steps in a fixed order: parse the address, connect, send, read the
 * header, read the body, and the first step that fails ends the call with a message in error_.
 * Connect switches the socket to non-blocking, and the later steps rely on that, pausing in Wait
 * until the socket is ready. Wait also watches cancelled_, which is how a running request is
 * stopped early.
 */
#include "kestlib/net/httpclient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "kestlib/net/scramble.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long waits are cut into slices of this length so that Cancel is seen.
constexpr int64_t kSliceMicroseconds = 20000;
// Covers the whole request, not each partial send.
constexpr int64_t kSendWaitMicroseconds = 1000000;
// The longest gap allowed before each header byte once the answer has begun.
constexpr int64_t kHeaderByteWaitMicroseconds = 100;
constexpr auto kBodyPause = std::chrono::milliseconds(20);

// Knows capitals only, so the caller must pass text that went through Upper. The colon is included
// so that a port is picked up together with the host.
bool IsHostChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The socket error codes named by the table, from the platform's errno.
int SocketErrorCode(int error) {
  // These numbers pair with the names in SocketErrorName. An errno outside the table passes
  // through unchanged, so 13 ends up as "Winsock: unknown error (13).".
  switch (error) {
    case EMFILE: return 10024;
    case EINPROGRESS: return 10036;
    case EPROTOTYPE: return 10041;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EAFNOSUPPORT: return 10047;
    case ENETDOWN: return 10050;
    case ENOBUFS: return 10055;
    default: return error;
  }
}

// Owns the descriptor, so every return from Post closes it. A copy would close the same descriptor
// twice, hence no copying.
class clSocket {
 public:
  clSocket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~clSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  clSocket(const clSocket&) = delete;
  clSocket& operator=(const clSocket&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// A dotted IPv4 address is converted directly; other names go to the resolver, and the first
// address found is used. An empty host, which ParseHttpAddress lets through, is refused here.
bool Lookup(const std::string& host, in_addr& address) {
  if (host.empty()) return false;
  if (inet_pton(AF_INET, host.c_str(), &address) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

// Fills the address only once every check has passed, so a refused url leaves it untouched. For
// "Host:8080/Ab" the host becomes "HOST", the port 8080 and the path "/Ab".
bool ParseHttpAddress(const std::string& url, clHttpAddress& address) {
  for (char c : url) {
    // The path is copied into the request line, where a blank or a line break would end it early.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
  }
  std::string upper(url);
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
  std::size_t start = 0;
  const std::size_t scheme = upper.find("://");
  if (scheme != std::string::npos) {
    // Compares everything before "://", so "https" is refused as well. An address without a scheme
    // is accepted.
    if (upper.compare(0, scheme, "HTTP") != 0) return false;
    start = scheme + 3;
  }
  std::size_t end = start;
  while (end < upper.size() && IsHostChar(upper[end])) ++end;
  std::string host = upper.substr(start, end - start);
  int port = 80;
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos) {
    const std::string digits = host.substr(colon + 1);
    // At most five digits keeps std::stoi within range (99999 at most); the port range is checked
    // afterwards. A second colon counts as a non-digit and is refused.
    if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      return false;
    port = std::stoi(digits);
    if (port < 1 || port > 65535) return false;
    host.resize(colon);
  }
  address.host = host;
  address.port = port;
  // Cut from the original url, not from the capitals, because paths can be case-sensitive.
  address.path = url.substr(end);
  if (address.path.empty()) address.path.push_back('/');
  return true;
}

std::string SocketErrorName(int code) {
  switch (code) {
    case 10024: return "WSAEMFILE";
    case 10036: return "WSAEINPROGRESS";
    case 10041: return "WSAEPROTOTYPE";
    case 10043: return "WSAEPROTONOSUPPORT";
    case 10044: return "WSAESOCKTNOSUPPORT";
    case 10047: return "WSAEAFNOSUPPORT";
    case 10050: return "WSAENETDOWN";
    case 10055: return "WSAENOBUFS";
    case 10093: return "WSANOTINITIALISED";
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "Winsock: unknown error (%d).", code);
      return text;
    }
  }
}

clHttpClient::clHttpClient() = default;

clHttpClient::~clHttpClient() { delete[] body_; }

// Returns false so that callers can write "return Fail(...)". A cancelled Wait looks like a
// time-out to its caller, so the reason is replaced here.
bool clHttpClient::Fail(const std::string& why) {
  error_ = cancelled_ ? "cancelled" : why;
  return false;
}

// Answers 1 when the socket is ready, 0 on time-out or cancel, -1 when polling fails. A one-second
// wait runs as about 50 slices, with cancelled_ checked before each.
int clHttpClient::Wait(int socket, bool write, int64_t microseconds) {
  const auto deadline = Clock::now() + std::chrono::microseconds(microseconds);
  for (;;) {
    if (cancelled_) return 0;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    const int64_t slice = std::clamp<int64_t>(left, 0, kSliceMicroseconds);
    pollfd p{socket, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    // A slice is at most 20,000,000 nanoseconds, so the seconds field can stay 0.
    const timespec wait{0, static_cast<long>(slice * 1000)};
    const int n = ppoll(&p, 1, &wait, nullptr);
    if (n < 0 && errno != EINTR) return -1;
    // A hang-up or an error counts as ready: the next call reports it.
    if (n > 0) return 1;
    if (left <= 0) return 0;
  }
}

bool clHttpClient::Connect(int socket, const clHttpAddress& address) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(address.port));
  if (!Lookup(address.host, target.sin_addr)) return Fail("host not found: " + address.host);
  // Connecting without blocking keeps a host that never answers within the
  // time-out.
  const int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) return Fail("socket set-up failed");
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS)
    return Fail(std::string("connection failed: ") + std::strerror(errno));
  // A connection attempt that has finished makes the socket writable, whether it succeeded or not;
  // SO_ERROR below tells which.
  if (Wait(socket, true, static_cast<int64_t>(timeout) * 1000000) != 1) return Fail("connection timed out");
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
    return Fail(std::string("connection failed: ") + std::strerror(error));
  return true;
}

bool clHttpClient::Send(int socket, const std::string& bytes) {
  const auto deadline = Clock::now() + std::chrono::microseconds(kSendWaitMicroseconds);
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0 || Wait(socket, true, left) != 1) return Fail("sending timed out");
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a SIGPIPE
    // that would end the process. A send may take only part of the bytes, so the loop continues
    // from `sent`.
    const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return Fail("sending failed");
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Takes one byte at a time so that nothing after the empty line is consumed; the body stays in the
// socket for ReadBody.
bool clHttpClient::ReadHeader(int socket) {
  header_.clear();
  if (Wait(socket, false, static_cast<int64_t>(timeout) * 1000000) != 1) return Fail("no answer within the time-out");
  const auto deadline = Clock::now() + std::chrono::seconds(timeout);
  char buffer[1024];
  std::size_t used = 0;
  bool lineHasText = false;
  for (;;) {
    if (Clock::now() > deadline) return Fail("the answer took too long");
    // Counts the bytes still in the buffer too, since header_ grows only when the buffer is
    // emptied into it.
    if (header_.size() + used >= kHeaderLimit) return Fail("the answer's header is too long");
    if (Wait(socket, false, kHeaderByteWaitMicroseconds) != 1) return Fail("the answer's header stopped");
    char c = 0;
    const ssize_t n = ::recv(socket, &c, 1, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;  // an error or the end: what came is judged below
    buffer[used++] = c;
    if (used == sizeof buffer - 1 || c == '\0') {
      header_.append(buffer, used);
      used = 0;
    }
    if (c == '\n') {
      if (!lineHasText) break;  // an empty line (CR allowed) ends the header
      lineHasText = false;
    } else if (c != '\r') {
      lineHasText = true;
    }
  }
  header_.append(buffer, used);
  if (header_.compare(0, 5, "HTTP/") != 0) return Fail("the answer is not HTTP");
  const std::size_t blank = header_.find(' ');
  if (blank == std::string::npos) return Fail("the answer has no status");
  int32_t status = 0;
  std::size_t i = blank + 1, digits = 0;
  // In "HTTP/1.0 200 OK" the digits after the first blank give 200. Stopping at nine digits keeps
  // the value below the int32_t limit.
  while (i < header_.size() && header_[i] >= '0' && header_[i] <= '9' && digits < 9) {
    status = status * 10 + (header_[i++] - '0');
    ++digits;
  }
  if (digits == 0) return Fail("the answer has no status");
  status_ = status;
  return true;
}

// Needs status_ and header_ from ReadHeader.
bool clHttpClient::ReadBody(int socket) {
  // A 204 or a declared empty body has nothing to wait for.
  std::string lower(header_);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  // Allocated before the early return, so an empty answer yields an empty string, not null. The
  // extra byte holds the terminating zero.
  body_ = new char[kBodyCapacity + 1];
  body_[0] = '\0';
  // The leading line break ties the match to the start of a line, and the trailing "\r" keeps a
  // length such as "01" from matching.
  if (status_ == 204 || lower.find("\ncontent-length: 0\r") != std::string::npos) return true;
  if (Wait(socket, false, static_cast<int64_t>(timeout) * 1000000) != 1) return Fail("no answer body within the time-out");
  std::this_thread::sleep_for(kBodyPause);
  const ssize_t n = ::recv(socket, body_, kBodyCapacity, MSG_DONTWAIT);
  if (n < 0) return Fail("receiving the answer failed");
  bodyLength_ = static_cast<int32_t>(n);
  body_[n] = '\0';
  return true;
}

// Frees the previous answer's body first, so a pointer to it must not be kept across calls. A null
// userAgent keeps the one set before.
bool clHttpClient::Post(const std::string& url, const std::string& body, const char* userAgent) {
  delete[] body_;
  body_ = nullptr;
  bodyLength_ = 0;
  status_ = 0;
  error_.clear();
  if (userAgent) {
    userAgent_.clear();
    // Line breaks would end the header line early.
    for (const char* p = userAgent; *p && userAgent_.size() < kUserAgentCapacity - 1; ++p) {
      if (static_cast<unsigned char>(*p) >= ' ') userAgent_.push_back(*p);
    }
  }
  clHttpAddress address;
  if (!ParseHttpAddress(url, address)) return Fail("not an http address: " + url);
  clSocket socket;
  // errno still comes from the socket call in the constructor; a call placed in between could
  // overwrite it.
  if (socket.Fd() < 0) return Fail(SocketErrorName(SocketErrorCode(errno)));
  if (!Connect(socket.Fd(), address)) return false;

  const std::string scrambled = kest::ScrambleBody(body);
  std::string request = "POST " + address.path + " HTTP/1.0\r\n";
  request += "Host: " + address.host + "\r\n";
  request += "User-Agent: " + userAgent_ + "\r\n";
  // The length is that of the scrambled bytes, which are what is sent.
  request += "Content-Length: " + std::to_string(scrambled.size()) + "\r\n";
  request += "Content-Type: binary\r\n\r\n";
  request += scrambled;
  if (!Send(socket.Fd(), request)) return false;
  if (!ReadHeader(socket.Fd()) || !ReadBody(socket.Fd())) return false;
  // Other statuses fail the call, but status_ and the body stay in place until the next Post.
  if (status_ != 200 && status_ != 204) return Fail("the service answered " + std::to_string(status_));
  return true;
}
