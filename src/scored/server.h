#pragma once
// tsln-scored's HTTP side: the submit path, the score pages and the
// product's pages, over cpp-httplib.
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace scored {

class clScoreStore;

struct clServerOptions {
  std::string address = "127.0.0.1";
  int port = 8642;       // 0: any free port
  std::string pagesDir;  // the product pages ("web/app" next to the program)
};

class clScoreServer {
 public:
  clScoreServer(clScoreStore& store, clServerOptions options);
  ~clScoreServer();

  // Binds; false (and the reason) when the address cannot be had.
  bool Bind(std::string& error);
  int Port() const { return port_; }
  // Serves until Stop; returns at once when not bound.
  void Run();
  // From any thread.
  void Stop();

 private:
  void Routes();

  clScoreStore& store_;
  clServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
  int port_ = 0;
};

// Answers one submission body: the HTTP status and the answer text (ranks,
// or the reason for a refusal).
struct clAnswer {
  int status = 200;
  std::string text;
};
clAnswer AnswerSubmission(clScoreStore& store, const std::string& body, int64_t now);

}  // namespace scored
