#pragma once
// The service's HTML: the listing of every game with scores, one page per
// game and category view, the pages for unknown addresses, and the
// product's own pages read from a folder. Every text from a player is
// escaped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scored/store.h"

namespace scored {

constexpr const char* kListingPath = "/topscores/scores/tsln/listing.html";
constexpr const char* kScoresBase = "/topscores/scores/tsln";
constexpr const char* kSubmitPath = "/topscores/tsln/submit.php";

std::string HtmlEscape(std::string_view text);
// "%02d:%02d.%1d" of minutes, seconds and tenths.
std::string PlayTime(int32_t tenths);

// What a score page name asks for: a game key and a category, or every
// category (-1). "freecell", "freecell_all_stats" (0), "standard_fixed_stats"
// (1), "standard_random_stats" (2). None for anything else.
struct clPageRequest {
  std::string game;
  int32_t category = -1;
};
std::optional<clPageRequest> ParsePageName(std::string_view name);

std::string ListingPage(const std::vector<clGameSummary>& games);
// `tables` holds, for each category shown, its standings (in store order).
std::string GamePage(const clPageRequest& request, const std::vector<std::pair<int32_t, std::vector<clStanding>>>& tables);
std::string NotFoundPage();

// A product page "<folder>/<name>.html" (or the style sheet "style.css"):
// names of letters, digits, '-' and '_' only, regular files only, at most
// 1 MiB. None when there is no such page.
std::optional<std::string> ProductFile(const std::string& folder, std::string_view name);

}  // namespace scored
