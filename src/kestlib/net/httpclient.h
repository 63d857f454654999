#pragma once
// clHttpClient: one HTTP/1.0 POST of a scrambled body (scramble.h) over a
// TCP connection, reading the status line, the header block and one piece
// of the answer body. No redirects, keep-alive, chunked bodies or TLS.
//
// Post blocks its thread, so the program runs it off the window's thread;
// Cancel, from any thread, makes a running Post give up within a few
// hundredths of a second (a host name look-up excepted). Every wait is
// bounded: connecting by the time-out, sending by one second, the whole
// answer by the time-out again; the header is read up to kHeaderLimit bytes
// and the body with one receive of at most kBodyCapacity bytes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// The parts of an "http://host:port/path" address.
struct clHttpAddress {
  std::string host;  // upper case
  int port = 80;
  std::string path;  // case kept, query included; "/" when empty
};

// False for another scheme than http, a port that is not 1..65535, and an
// address holding blanks or control characters (they would break the
// request's framing).
bool ParseHttpAddress(const std::string& url, clHttpAddress& address);

// The name of a socket error code of the table the client reports with
// ("WSAEMFILE" ...; "Winsock: unknown error (%d)." otherwise).
std::string SocketErrorName(int code);

class clHttpClient {
 public:
  static constexpr std::size_t kBodyCapacity = 65536;
  static constexpr std::size_t kHeaderLimit = 16384;
  static constexpr std::size_t kUserAgentCapacity = 127;

  clHttpClient();
  ~clHttpClient();
  clHttpClient(const clHttpClient&) = delete;
  clHttpClient& operator=(const clHttpClient&) = delete;

  // True when the answer's status is 200 or 204. A null userAgent keeps the
  // current one. Afterwards Status, Header and Body describe the answer as
  // far as it was read.
  bool Post(const std::string& url, const std::string& body, const char* userAgent);

  // Safe from any thread while Post runs; the post then fails.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

  uint32_t timeout = 15;  // seconds

  int32_t Status() const { return status_; }
  const std::string& Header() const { return header_; }
  // Zero-terminated; empty when nothing was read.
  const char* Body() const { return body_ ? body_ : ""; }
  int32_t BodyLength() const { return bodyLength_; }
  const std::string& UserAgent() const { return userAgent_; }
  // Why the last Post failed, in words; empty after a success.
  const std::string& LastError() const { return error_; }

 private:
  bool Fail(const std::string& why);
  bool Connect(int socket, const clHttpAddress& address);
  bool Send(int socket, const std::string& bytes);
  bool ReadHeader(int socket);
  bool ReadBody(int socket);
  // Waits until the socket is readable (or writable) for at most
  // `microseconds`, in short slices so that Cancel is seen; 1 ready, 0 time
  // out or cancelled, -1 error.
  int Wait(int socket, bool write, int64_t microseconds);

  char* body_ = nullptr;
  int32_t bodyLength_ = 0;
  int32_t status_ = 0;
  std::string header_;
  std::string userAgent_ = "Kestlib 1.61";
  std::string error_;
  std::atomic<bool> cancelled_{false};
};
