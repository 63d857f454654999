/*
 * Builds the service's HTML as strings and reads product pages from disk. ParsePageName turns a
 * page name into a game key and a category, and GamePage turns such a request and its standings
 * into a page by way of Head, Table and Cell. The links are written with the same CategorySuffix
 * that ParsePageName strips, so names and links change together. Cell inserts its text as markup,
 * so player text has to go through HtmlEscape before it gets there. The functions share no
 * changing state.
 */
#include "scored/pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace scored {
namespace {

constexpr std::size_t kMaxProductFile = 1 << 20;

constexpr const char* kStyle = R"(<style>
body { font-family: "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 14px; color: #2e2236;
       background-color: #fffbf0; margin: 24px; }
h1 { font-family: "DejaVu Serif", serif; color: #5c1a78; font-size: 26px; margin-bottom: 4px; }
h2 { color: #5c1a78; font-size: 18px; margin-top: 22px; margin-bottom: 6px; }
h3 { color: #6b5a74; font-size: 14px; margin: 10px 0 4px 0; }
a { color: #1c40a0; }
table { border-collapse: collapse; margin-bottom: 8px; }
th { text-align: left; color: #fffbf0; background-color: #5c1a78; padding: 4px 10px; }
td { padding: 3px 10px; border-bottom: 1px solid #e4d8c0; }
td.n, th.n { text-align: right; }
tr:nth-child(even) td { background-color: #fbf3e0; }
.nav { font-size: 13px; color: #6b5a74; margin-bottom: 14px; }
.note { color: #6b5a74; }
</style>)";

const char* CategoryTitle(int32_t c) {
  switch (c) {
    case 0: return "Solitaire";
    case 1: return "Guaranteed";
    case 2: return "Matching";
    case 3: return "Climb Mode";
    default: return "";
  }
}

// Category 3 has no suffix, so a climb mode link leads to the page with all categories, and
// ParsePageName does not yield 3.
const char* CategorySuffix(int32_t c) {
  switch (c) {
    case 0: return "_all_stats";
    case 1: return "_fixed_stats";
    case 2: return "_random_stats";
    default: return "";
  }
}

std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
         "</title>" + kStyle + "</head><body>\n";
}

std::string Date(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // Dates are in UTC, whatever the time zone of the server.
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

// The text is not escaped here because some callers pass markup: RankCell gives an entity and the
// listing gives links.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}

// Real ranks start at 1, so 0 means that there is no rank and shows as a dash.
std::string RankCell(int64_t rank) { return rank > 0 ? std::to_string(rank) : "&ndash;"; }

std::string Table(int32_t category, const std::vector<clStanding>& rows) {
  if (rows.empty()) return "<p class=\"note\">No scores have been submitted in this category yet.</p>\n";
  // One row that differs from the first is enough to need headings; with a single hash the table
  // stands without one.
  const bool groups = std::any_of(rows.begin(), rows.end(), [&](const clStanding& r) { return r.hash != rows[0].hash; });
  std::string html;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A new table starts wherever the hash differs from the row before, so rows of one hash must
    // be neighbours. Hashes A, A, B give two tables, but A, B, A would give three.
    if (i == 0 || rows[i].hash != rows[i - 1].hash) {
      if (i > 0) html += "</table>\n";
      if (groups) {
        char title[64];
        std::snprintf(title, sizeof title, "<h3>Game file %08X</h3>\n", rows[i].hash);
        html += title;
      }
      html += "<table><tr><th class=\"n\">Rank</th><th>Player</th><th>Location</th><th class=\"n\">Wins</th>"
              "<th class=\"n\">Losses</th><th class=\"n\">";
      html += category == 3 ? "Climb score" : "Average score";
      html += "</th><th class=\"n\">Average time</th><th class=\"n\">Best game</th><th class=\"n\">Best score</th>"
              "<th class=\"n\">Best time</th><th class=\"n\">Best game rank</th></tr>\n";
    }
    // The average time stays blank without a win, and so does the best game at 0. The best time is
    // printed even at 0, as 00:00.0.
    const clStanding& r = rows[i];
    html += "<tr>" + Cell(RankCell(r.rank), true) + Cell(HtmlEscape(r.name)) + Cell(HtmlEscape(r.location)) +
            Cell(std::to_string(r.wins), true) + Cell(std::to_string(r.losses), true) +
            Cell(std::to_string(r.score), true) + Cell(r.wins > 0 ? PlayTime(r.time) : "", true) +
            Cell(r.bestGame > 0 ? std::string("#").append(std::to_string(r.bestGame)) : std::string(), true) +
            Cell(std::to_string(r.bestScore), true) + Cell(PlayTime(r.bestTime), true) +
            Cell(RankCell(r.bestRank), true) + "</tr>\n";
  }
  // The early return for no rows means that a table is open here, and this closes the last one.
  return html + "</table>\n";
}

}  // namespace

// Both kinds of quotes are replaced, so the result also fits inside a quoted attribute. Escape a
// text just once: a second pass would turn "&amp;" into "&amp;amp;".
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string PlayTime(int32_t tenths) {
  if (tenths < 0) tenths = 0;
  char text[32];
  // A minute has 600 tenths: 754 gives 1 minute, 75 % 60 = 15 seconds and 4 tenths, so "01:15.4".
  // Minutes do not roll over into hours, so 36000 gives "60:00.0".
  std::snprintf(text, sizeof text, "%02d:%02d.%1d", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return text;
}

std::optional<clPageRequest> ParsePageName(std::string_view name) {
  clPageRequest r;
  for (int32_t c : {0, 1, 2}) {
    const std::string_view suffix = CategorySuffix(c);
    // The strict comparison leaves at least one character for the key. A bare "_all_stats"
    // therefore keeps its underscores and is refused by the character check below.
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      r.category = c;
      name.remove_suffix(suffix.size());
      break;
    }
  }
  if (name.empty() || name.size() > 255) return std::nullopt;
  // This runs after a known suffix is off, so "solo_fixed_stats" passes as "solo" with category 1,
  // while an unknown suffix fails on its underscore.
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
  }
  r.game = std::string(name);
  return r;
}

std::string ListingPage(const std::vector<clGameSummary>& games) {
  std::string html = Head("Tessellan High Scores");
  html += "<h1>Tessellan High Scores</h1>\n<p class=\"nav\"><a href=\"/app/index.html\">Tessellan on the Web</a></p>\n";
  if (games.empty()) {
    html += "<p class=\"note\">No scores have been submitted yet. Win a game, then press "
            "&ldquo;Submit Statistics&rdquo; in its results.</p>\n";
  } else {
    html += "<table><tr><th>Game</th><th>Categories</th><th class=\"n\">Standings</th><th>Latest</th></tr>\n";
    for (const clGameSummary& g : games) {
      const std::string key = HtmlEscape(g.game);
      std::string categories;
      for (int32_t c : g.categories) {
        if (!categories.empty()) categories += ", ";
        categories += "<a href=\"" + key + CategorySuffix(c) + ".html\">" + CategoryTitle(c) + "</a>";
      }
      html += "<tr>" + Cell("<a href=\"" + key + ".html\">" + key + "</a>") + Cell(categories) +
              Cell(std::to_string(g.players), true) + Cell(Date(g.latest)) + "</tr>\n";
    }
    html += "</table>\n";
  }
  html += "<p class=\"note\">Ranks: higher average score first (the climb score in climb mode), then more wins, then "
          "the shorter average winning time. The best game ranks the best winning game: higher score, then shorter "
          "time.</p>\n</body></html>\n";
  return html;
}

std::string GamePage(const clPageRequest& request,
                     const std::vector<std::pair<int32_t, std::vector<clStanding>>>& tables) {
  const std::string key = HtmlEscape(request.game);
  // The title holds the game name unescaped, because Head and the heading below each escape it
  // themselves.
  std::string title = "High Scores: " + request.game;
  if (request.category >= 0) title += std::string(" (") + CategoryTitle(request.category) + ")";
  std::string html = Head(title);
  html += "<h1>" + HtmlEscape(title) + "</h1>\n<p class=\"nav\"><a href=\"listing.html\">All games</a> | <a href=\"" +
          key + ".html\">All categories</a>";
  for (int32_t c : {0, 1, 2}) {
    html += std::string(" | <a href=\"") + key + CategorySuffix(c) + ".html\">" + CategoryTitle(c) + "</a>";
  }
  html += "</p>\n";
  bool any = false;
  for (const auto& [category, rows] : tables) {
    // When all categories are asked for, empty ones are left out. A single requested category
    // keeps its heading, and Table then says that it has no scores.
    if (request.category < 0 && rows.empty()) continue;
    any = true;
    html += std::string("<h2>") + CategoryTitle(category) + "</h2>\n" + Table(category, rows);
  }
  if (!any) html += "<p class=\"note\">No scores have been submitted for this game yet.</p>\n";
  return html + "</body></html>\n";
}

std::string NotFoundPage() {
  return Head("Not found") +
         "<h1>Not found</h1>\n<p>There is no page at this address.</p>\n<p><a "
         "href=\"/topscores/scores/tsln/listing.html\">High scores</a> | <a href=\"/app/index.html\">Tessellan on "
         "the Web</a></p>\n</body></html>\n";
}

// The name is checked before a path is made from it. As a slash is not allowed, it can only mean
// an entry directly in the folder.
std::optional<std::string> ProductFile(const std::string& folder, std::string_view name) {
  if (name.empty() || name.size() > 64) return std::nullopt;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.'))
      return std::nullopt;
  }
  if (name.find("..") != std::string_view::npos || name.front() == '.') return std::nullopt;
  const std::string path = folder + "/" + std::string(name);
  // O_NOFOLLOW refuses a name that is itself a symbolic link. O_NONBLOCK keeps open from waiting
  // on a FIFO, which the S_ISREG test below then turns away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> content;
  // Type and size are asked of the open descriptor, not the path, so they belong to the file being
  // read even if the name is replaced meanwhile. An empty file gives an empty string, which is not
  // the same as none.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxProductFile) {
    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // One read may return fewer bytes than asked for. If the file has shrunk since fstat, the loop
    // ends early and resize drops the unfilled tail.
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    content = std::move(data);
  }
  ::close(fd);
  return content;
}

}  // namespace scored
