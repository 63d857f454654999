// The HTTP client against a scripted loopback server: the request it
// frames, the answers it accepts, and hostile answers that must fail
// cleanly and in time.
#include "kestlib/net/httpclient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kestlib/net/fake_server.h"
#include "kestlib/net/scramble.h"

using testing_support::FakeHttpServer;
using testing_support::HoldOpen;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string Address(const FakeHttpServer& s, const std::string& path = "/x") {
  return "http://127.0.0.1:" + std::to_string(s.Port()) + path;
}

// A missing scheme means http, a missing port 80 and a missing path "/". The host comes back in
// capitals while the path keeps its case, and a query straight after the host stays without a
// slash: "?q=1". Ports run from 1 to 65535. Spaces and line breaks are refused, as the path goes
// into the request line.
TEST(HttpAddress, Parts) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* path;
  } cases[] = {
      {"scores.example:8080/path?a=1", true, "SCORES.EXAMPLE", 8080, "/path?a=1"},
      {"http://Example.org", true, "EXAMPLE.ORG", 80, "/"},
      {"HTTP://a-b.c/Mixed/Case.html", true, "A-B.C", 80, "/Mixed/Case.html"},
      {"http://h?q=1", true, "H", 80, "?q=1"},
      {"https://example.org/", false, "", 0, ""},
      {"ftp://example.org/", false, "", 0, ""},
      {"h:0/", false, "", 0, ""},
      {"h:65536/", false, "", 0, ""},
      {"h:/", false, "", 0, ""},
      {"h:80:90/", false, "", 0, ""},
      {"http://h/a b", false, "", 0, ""},
      {"http://h/a\r\nX: y", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    clHttpAddress a;
    ASSERT_EQ(ParseHttpAddress(c.url, a), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.path, c.path);
  }
}

TEST(HttpAddress, SocketErrorNames) {
  EXPECT_EQ(SocketErrorName(10024), "WSAEMFILE");
  EXPECT_EQ(SocketErrorName(10093), "WSANOTINITIALISED");
  EXPECT_EQ(SocketErrorName(4), "Winsock: unknown error (4).");
}

// A scrambled message is the text and its closing zero, XORed with the table, then four hash bytes
// as they are, so the length grows by 5.
TEST(Scramble, RoundTripAndTampering) {
  // An empty text: one scrambled zero byte and the hash 0.
  const std::string empty = kest::ScrambleBody("");
  ASSERT_EQ(empty.size(), 5u);
  // Zero XORed with a table byte gives the table byte itself.
  EXPECT_EQ(static_cast<uint8_t>(empty[0]), kest::kScrambleTable[0]);
  EXPECT_EQ(empty.substr(1), std::string(4, '\0'));

  // Longer than the table: the table repeats.
  std::string text;
  for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('a' + i % 26));
  const std::string sent = kest::ScrambleBody(text);
  ASSERT_EQ(sent.size(), text.size() + 5);
  // Byte 70 meets entry 6, so a whole number of table lengths fits into 70 - 6 = 64 bytes.
  EXPECT_EQ(static_cast<uint8_t>(sent[70]), static_cast<uint8_t>(text[70]) ^ kest::kScrambleTable[6]);
  std::string back;
  ASSERT_TRUE(kest::UnscrambleBody(sent, back));
  EXPECT_EQ(back, text);
  // The hash over the plain bytes, zero included, most significant first.
  const uint32_t h = kest::BodyHash(reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1);
  EXPECT_EQ(static_cast<uint8_t>(sent[sent.size() - 4]), h >> 24);
  EXPECT_EQ(static_cast<uint8_t>(sent.back()), h & 0xFF);

  // One flipped bit in the first letter, inside the text, in the closing zero (index 200) or in
  // the last hash byte (index 204) must be noticed.
  for (std::size_t at : {std::size_t{0}, std::size_t{100}, text.size(), sent.size() - 1}) {
    std::string bad = sent;
    bad[at] = static_cast<char>(bad[at] ^ 0x01);
    EXPECT_FALSE(kest::UnscrambleBody(bad, back)) << at;
  }
  EXPECT_FALSE(kest::UnscrambleBody(sent.substr(0, 4), back));
  // The 204 bytes left are long enough for a message, but the letters have slipped by one against
  // the table, so the hash has to catch it.
  EXPECT_FALSE(kest::UnscrambleBody(sent.substr(1), back));
}

TEST(HttpClient, FramesTheRequestAndReadsTheAnswer) {
  FakeHttpServer server([](int s) {
    FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n1,2,3,4\r\n");
  });
  clHttpClient client;
  // No scheme, a named host, a port and a path with a query.
  const std::string url = "localhost:" + std::to_string(server.Port()) + "/Path/Submit.php?a=1";
  ASSERT_TRUE(client.Post(url, "line one\r\n", "TSLN 2.8")) << client.LastError();
  EXPECT_EQ(client.Status(), 200);
  EXPECT_EQ(std::string(client.Body()), "1,2,3,4\r\n");
  EXPECT_EQ(client.BodyLength(), 9);
  EXPECT_EQ(client.Header(), "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
  // The host goes out in capitals and without its port. Content-Length counts the scrambled bytes:
  // 10 for the text plus 5 makes 15.
  EXPECT_EQ(server.RequestHeader(),
            "POST /Path/Submit.php?a=1 HTTP/1.0\r\n"
            "Host: LOCALHOST\r\n"
            "User-Agent: TSLN 2.8\r\n"
            "Content-Length: 15\r\n"
            "Content-Type: binary\r\n"
            "\r\n");
  std::string plain;
  ASSERT_TRUE(kest::UnscrambleBody(server.RequestBody(), plain));
  EXPECT_EQ(plain, "line one\r\n");
  EXPECT_EQ(client.UserAgent(), "TSLN 2.8");
}

TEST(HttpClient, PathlessAddressDefaultAgentAndEmptyBody) {
  FakeHttpServer server([](int s) { FakeHttpServer::SendAll(s, "HTTP/1.1 200 OK\r\n\r\nfine"); });
  clHttpClient client;
  // A null agent falls back to the built-in name, and an empty text still sends 5 bytes, the zero
  // and the hash.
  ASSERT_TRUE(client.Post("http://127.0.0.1:" + std::to_string(server.Port()), "", nullptr));
  const std::string header = server.RequestHeader();
  EXPECT_EQ(header.substr(0, header.find("\r\n")), "POST / HTTP/1.0");
  EXPECT_NE(header.find("User-Agent: Kestlib 1.61\r\n"), std::string::npos);
  EXPECT_NE(header.find("Content-Length: 5\r\n"), std::string::npos);
  EXPECT_EQ(server.RequestBody().size(), 5u);
}

TEST(HttpClient, HttpsFailsBeforeConnecting) {
  FakeHttpServer server([](int s) { FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\n\r\n"); });
  clHttpClient client;
  EXPECT_FALSE(client.Post("https://127.0.0.1:" + std::to_string(server.Port()) + "/x", "a", nullptr));
  // Connections() sets the stop flag, which the accept loop looks at every 20 ms, so the count
  // does not take the server's full 20 seconds.
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(client.Status(), 0);
}

TEST(HttpClient, NoContentWithoutBodyIsSuccess) {
  // The server keeps the connection open: nothing is waited for.
  FakeHttpServer server([](int s) {
    FakeHttpServer::SendAll(s, "HTTP/1.1 204 No Content\r\n\r\n");
    HoldOpen(s, 5000);
  });
  clHttpClient client;
  const auto start = Clock::now();
  ASSERT_TRUE(client.Post(Address(server), "a", nullptr)) << client.LastError();
  // A client that waited for the connection to close would sit here for the script's 5 seconds.
  EXPECT_LT(SecondsSince(start), 2.0);
  EXPECT_EQ(client.Status(), 204);
  EXPECT_EQ(client.BodyLength(), 0);
  EXPECT_STREQ(client.Body(), "");
}

TEST(HttpClient, AnswersThatFail) {
  // Status 0 means that no status could be read from the answer. With 404 and 400 the status line
  // is well formed, so the number is kept although Post() reports failure. The garbage row gives
  // its length, 14, because a string built from the bare literal would end at the leading zero
  // byte.
  struct Case {
    const char* name;
    std::string answer;
    int status;  // what the client saw
  } cases[] = {
      {"no HTTP/ in front", "HTXP/1.0 200 OK\r\n\r\nbody", 0},
      {"a bare status", "200 OK\r\n\r\nbody", 0},
      {"no status number", "HTTP/1.0 OK\r\n\r\nbody", 0},
      {"binary garbage", std::string("\0\x01\xFFgarbage\r\n\r\n", 14), 0},
      {"closed without a word", "", 0},
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\nno", 404},
      {"refused submission", "HTTP/1.1 400 Bad Request\r\n\r\nbad hash", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = c.answer;
    FakeHttpServer server([answer](int s) { FakeHttpServer::SendAll(s, answer); });
    clHttpClient client;
    EXPECT_FALSE(client.Post(Address(server), "a", nullptr));
    EXPECT_EQ(client.Status(), c.status);
    EXPECT_FALSE(client.LastError().empty());
  }
}

TEST(HttpClient, HostileServersFailInTime) {
  struct Case {
    const char* name;
    FakeHttpServer::Script script;
  } cases[] = {
      {"never answers", [](int s) { HoldOpen(s, 6000); }},
      {"endless header",
       [](int s) {
         FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\nX-Long: ");
         const std::string chunk(4096, 'a');
         // At most 64 * 4096 = 262144 bytes; a failed SendAll() ends the loop sooner, once the
         // client has hung up.
         for (int i = 0; i < 64 && FakeHttpServer::SendAll(s, chunk); ++i) {
         }
       }},
      {"header stops halfway",
       [](int s) {
         FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\nX-Slow: ");
         HoldOpen(s, 6000);
       }},
      {"header but no body",
       [](int s) {
         FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n");
         HoldOpen(s, 6000);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHttpServer server(c.script);
    clHttpClient client;
    client.timeout = 1;
    const auto start = Clock::now();
    EXPECT_FALSE(client.Post(Address(server), "a", nullptr));
    // Read before the server's destructor joins its thread, so a script still in HoldOpen() does
    // not count. The limit leaves slack over the timeout but stays below the scripts' 6 seconds.
    EXPECT_LT(SecondsSince(start), 3.5);
    EXPECT_LE(client.Header().size(), clHttpClient::kHeaderLimit);
  }
}

TEST(HttpClient, HugeBodyIsCutAtOneReceive) {
  FakeHttpServer server([](int s) {
    std::string answer = "HTTP/1.0 200 OK\r\n\r\n";
    answer += std::string(1 << 20, 'z');
    FakeHttpServer::SendAll(s, answer);
  });
  clHttpClient client;
  ASSERT_TRUE(client.Post(Address(server), "a", nullptr)) << client.LastError();
  EXPECT_GT(client.BodyLength(), 0);
  EXPECT_LE(client.BodyLength(), static_cast<int32_t>(clHttpClient::kBodyCapacity));
  // A cut body still counts as success. With a full buffer the closing zero sits at index
  // kBodyCapacity, so the buffer needs one byte more than that.
  EXPECT_EQ(client.Body()[client.BodyLength()], '\0');
}

TEST(HttpClient, CancelEndsAWaitingPost) {
  FakeHttpServer server([](int s) { HoldOpen(s, 8000); });
  clHttpClient client;
  // Far above the limit of 2 seconds below, so that a timeout cannot pass for a cancel.
  client.timeout = 15;
  std::thread canceller([&client] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client.Cancel();
  });
  const auto start = Clock::now();
  // EXPECT and not ASSERT: an early return would destroy a thread not yet joined, which ends the
  // process. The thread also refers to `client`, so it must finish first.
  EXPECT_FALSE(client.Post(Address(server), "a", nullptr));
  canceller.join();
  EXPECT_LT(SecondsSince(start), 2.0);
  EXPECT_EQ(client.LastError(), "cancelled");
}

TEST(HttpClient, NothingListeningFailsAtOnce) {
  int port = 0;
  {
    // The server lives just long enough to be given a free port. Its destructor closes the
    // listener, so the port is then known but nobody answers on it.
    FakeHttpServer server([](int) {});
    port = server.Port();
  }
  clHttpClient client;
  const auto start = Clock::now();
  EXPECT_FALSE(client.Post("http://127.0.0.1:" + std::to_string(port) + "/", "a", nullptr));
  EXPECT_LT(SecondsSince(start), 2.0);
}

}  // namespace
