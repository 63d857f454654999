/*
 * Turns HTTP requests into calls on the score store and sends the results back as text or HTML.
 * The constructor sets the limits and routes, Bind takes the port and Run serves until Stop, in
 * that order. A submission passes through ParseSubmission into the store and comes back as lines
 * of ranks, while the listing and game pages query the store anew for each request.
 */
#include "scored/server.h"

#include <httplib.h>

#include <ctime>

#include "scored/pages.h"
#include "scored/request.h"
#include "scored/store.h"

namespace scored {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kText = "text/plain; charset=utf-8";

void NotFound(httplib::Response& res) {
  res.status = 404;
  res.set_content(NotFoundPage(), kHtml);
}

}  // namespace

// Entries are answered one line each in the order sent, so they can be matched by position; an
// entry without ranks still takes an empty line. Rank 3 of 40 overall and 1 of 25 for the best
// game gives "3,40,1,25". The store's own error text is left out of the 500 answer.
clAnswer AnswerSubmission(clScoreStore& store, const std::string& body, int64_t now) {
  clSubmission submission;
  const std::string why = ParseSubmission(body, submission);
  if (!why.empty()) return {400, "Refused: " + why + ".\r\n"};
  std::vector<std::optional<clRanks>> ranks;
  std::string error;
  if (!store.Submit(submission, now, ranks, error)) return {500, "The scores could not be stored.\r\n"};
  std::string text;
  for (const std::optional<clRanks>& r : ranks) {
    if (r) {
      text += std::to_string(r->rank) + "," + std::to_string(r->total) + "," + std::to_string(r->bestRank) + "," +
              std::to_string(r->bestTotal);
    }
    text += "\r\n";
  }
  return {200, text};
}

clScoreServer::clScoreServer(clScoreStore& store, clServerOptions options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  // Needs http_ to exist already, and the handlers it registers keep this pointer.
  Routes();
}

// Defaulted here because httplib::Server is merely declared in the header, and unique_ptr needs
// the full type to delete it.
clScoreServer::~clScoreServer() = default;

void clScoreServer::Routes() {
  httplib::Server& http = *http_;
  http.set_payload_max_length(kMaxBody);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(20);
  // Answers go out in two writes (header, body): without this the second
  // waits for the first one's delayed acknowledgement.
  http.set_tcp_nodelay(true);

  http.Post(kSubmitPath, [this](const httplib::Request& req, httplib::Response& res) {
    const clAnswer a = AnswerSubmission(store_, req.body, static_cast<int64_t>(std::time(nullptr)));
    res.status = a.status;
    res.set_content(a.text, kText);
  });
  http.Get(kListingPath, [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(ListingPage(store_.Games()), kHtml);
  });
  http.Get(R"(/topscores/scores/tsln/([A-Za-z0-9_]{1,300})\.html)",
           [this](const httplib::Request& req, httplib::Response& res) {
             const std::optional<clPageRequest> page = ParsePageName(req.matches[1].str());
             if (!page) return NotFound(res);
             std::vector<std::pair<int32_t, std::vector<clStanding>>> tables;
             // A negative category asks for all four tables in this order. Standings locks the
             // store anew for each table, so a submission can land between two of them.
             const std::vector<int32_t> order =
                 page->category >= 0 ? std::vector<int32_t>{page->category} : std::vector<int32_t>{3, 1, 2, 0};
             for (int32_t c : order) tables.push_back({c, store_.Standings(page->game, c)});
             res.set_content(GamePage(*page, tables), kHtml);
           });
  // The name can hold no slash and just the one dot before its extension, which also picks the
  // content type.
  http.Get(R"(/app/([A-Za-z0-9_-]{1,64}\.(html|css)))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<std::string> file = ProductFile(options_.pagesDir, req.matches[1].str());
    if (!file) return NotFound(res);
    res.set_content(*file, req.matches[2].str() == "css" ? "text/css; charset=utf-8" : kHtml);
  });
  http.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/app/index.html"); });
  // Error answers that already have a text, such as the reason for a refusal, keep it; a 404
  // always gets the page.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status == 404) {
      res.set_content(NotFoundPage(), kHtml);
    } else if (res.body.empty()) {
      res.set_content(std::to_string(res.status) + "\r\n", kText);
    }
  });
}

bool clScoreServer::Bind(std::string& error) {
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.address);
  } else {
    port_ = http_->bind_to_port(options_.address, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port);
    return false;
  }
  return true;
}

void clScoreServer::Run() {
  if (port_ > 0) http_->listen_after_bind();
}

void clScoreServer::Stop() { http_->stop(); }

}  // namespace scored
