/*
 * Reads a layout drawn as a text grid into tile places. Parse checks the first line, collects the
 * grid size if the version carries one, then gathers rows into a Level and hands each full level
 * to TakeLevel, which finds the tiles and appends their places. Lines and rows are views into the
 * caller's text, so that text must stay in place during the call. `out` is written only after the
 * last level has been accepted.
 */
#include "matching/kdelayout.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "kestlib/text.h"
#include "matching/layoutfile.h"

namespace kdelayout {
namespace {

constexpr std::string_view kMagic10 = "kmahjongg-layout-v1.0";
constexpr std::string_view kMagic11 = "kmahjongg-layout-v1.1";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// Lines end at '\n', '\r\n' or a lone '\r'.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (text[p] != '\n' && text[p] != '\r') continue;
    lines.push_back(text.substr(start, p - start));
    // Steps over the second half of "\r\n"; otherwise every such line end would add an empty line,
    // which inside the grid counts as a row.
    if (text[p] == '\r' && p + 1 < text.size() && text[p + 1] == '\n') ++p;
    start = p + 1;
  }
  // Keeps a last line that has no line end; a text that does end with one gets no extra empty
  // line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A whole positive decimal number no larger than `limit`.
bool ParseSize(std::string_view text, int limit, int& value) {
  text = TrimLeft(text);
  // Six digits reach 999999 at most, so the sum below cannot overflow an int. Leading zeros count
  // as digits: "0000032" is refused.
  if (text.empty() || text.size() > 6) return false;
  // On failure this may be left holding a partial number; Parse gives up at once in that case.
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= limit;
}

// The defaults are the v1.0 size; for v1.1 Parse replaces all three together.
struct Grid {
  int width = kClassicWidth, height = kClassicHeight, depth = kClassicDepth;
};

// One level's rows as read (trailing blanks gone) and their line numbers.
struct Level {
  std::vector<std::string_view> rows;
  std::vector<int> lineNumbers;
  // Any cell outside the rows read is '.', so short rows and rows missing at the end of the text
  // act as empty, and TakeLevel can look at neighbours without bounds checks.
  char At(int column, int row) const {
    if (row < 0 || row >= static_cast<int>(rows.size())) return '.';
    const std::string_view s = rows[static_cast<std::size_t>(row)];
    return column >= 0 && column < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(column)] : '.';
  }
};

// Turns the level's tiles into places; false with the error on a tile
// missing a mark or a mark without its tile.
bool TakeLevel(const Level& level, int z, std::vector<clPlacePosition>& places, std::string& error) {
  const int rows = static_cast<int>(level.rows.size());
  // One flag for each character read, set when a tile claims that cell.
  std::vector<std::vector<bool>> used(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r)
    used[static_cast<std::size_t>(r)].assign(level.rows[static_cast<std::size_t>(r)].size(), false);
  auto use = [&](int c, int r) {
    if (r < rows && c < static_cast<int>(used[static_cast<std::size_t>(r)].size())) {
      used[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
    }
  };
  for (int r = 0; r < rows; ++r) {
    const int line = level.lineNumbers[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(level.rows[static_cast<std::size_t>(r)].size()); ++c) {
      if (level.At(c, r) != '1') continue;
      // A '1' at column 4, row 2 needs '2' at (5, 2), '4' at (4, 3) and '3' at (5, 3), and becomes
      // the place (2, 1). Each mark fixes where its '1' must be, so two tiles can never share a
      // cell.
      if (level.At(c + 1, r) != '2' || level.At(c, r + 1) != '4' || level.At(c + 1, r + 1) != '3') {
        error = kest::Format("Line %d, column %d: the tile starting there is not complete (\"12\" over \"43\").", line,
                             c + 1);
        return false;
      }
      // `places` gathers all levels, so the limit holds for the whole layout and not for one
      // level.
      if (places.size() == static_cast<std::size_t>(layoutfile::kMaxPlaces)) {
        error = kest::Format("The layout holds more than %d tiles.", layoutfile::kMaxPlaces);
        return false;
      }
      use(c, r);
      use(c + 1, r);
      use(c, r + 1);
      use(c + 1, r + 1);
      places.push_back({c * 0.5, r * 0.5, static_cast<double>(z)});
    }
  }
  // With every tile's cells flagged, a '2', '3' or '4' without a flag is a stray. A '1' needs no
  // test here, since the first pass either made it a tile or failed.
  for (int r = 0; r < rows; ++r) {
    const std::string_view s = level.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < static_cast<int>(s.size()); ++c) {
      const char m = s[static_cast<std::size_t>(c)];
      if (m >= '2' && m <= '4' && !used[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) {
        error = kest::Format("Line %d, column %d: a \"%c\" that belongs to no tile.",
                             level.lineNumbers[static_cast<std::size_t>(r)], c + 1, m);
        return false;
      }
    }
  }
  return true;
}

// The space is the only blank allowed inside a row; a tab passes only at the end of a line, where
// trimming has removed it.
bool IsCell(char c) { return c == '.' || c == ' ' || (c >= '1' && c <= '4'); }

}  // namespace

clImportResult Parse(const char* text, std::size_t size, const std::string& name, clImportedLayout& out,
                     std::string& error) {
  std::string_view all(text, size);
  // Drops a UTF-8 byte order mark, which would keep the first line from matching.
  if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(all);
  if (lines.empty()) return clImportResult::kNotThisFormat;
  const std::string_view magic = TrimRight(lines[0]);
  if (magic != kMagic10 && magic != kMagic11) return clImportResult::kNotThisFormat;
  const bool sized = magic == kMagic11;

  auto broken = [&](std::string text) {
    error = std::move(text);
    return clImportResult::kBroken;
  };
  Grid grid;
  // 0 stands for "not given yet", which works because ParseSize accepts nothing below 1.
  int given[3] = {0, 0, 0};  // w, h, d as read (v1.1)
  // v1.0's grid starts on the second line, v1.1's once its size is
  // known; from there on a blank line is a row of empty cells.
  bool inGrid = !sized;
  int row = 0;  // rows of the grid read so far
  Level level;
  std::vector<clPlacePosition> places;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i) + 1;
    const std::string_view line = TrimRight(lines[i]);
    // Comments are dropped before rows are counted, so one inside the grid does not use up a row.
    // They still count in the line numbers of messages.
    if (!TrimLeft(line).empty() && TrimLeft(line).front() == '#') continue;
    if (!inGrid) {
      if (line.empty()) continue;
      // The position of the letter in "whd" is also its index in given and limits.
      const std::size_t key = std::string_view("whd").find(line.front());
      if (key != std::string_view::npos) {
        const int limits[3] = {kMaxWidth, kMaxHeight, kMaxDepth};
        if (given[key] != 0) {
          return broken(kest::Format("Line %d: the grid size \"%c\" is given twice.", lineNumber, line.front()));
        }
        if (!ParseSize(line.substr(1), limits[key], given[key])) {
          return broken(kest::Format("Line %d: \"%.*s\" is not a grid size (1 to %d).", lineNumber,
                                     static_cast<int>(std::min<std::size_t>(line.size(), 40)), line.data(),
                                     limits[key]));
        }
        // The sizes may come in any order; the line after the one that completes them is row 0,
        // unless it is a comment.
        if (given[0] != 0 && given[1] != 0 && given[2] != 0) {
          grid = {given[0], given[1], given[2]};
          inGrid = true;
        }
        continue;
      }
      return broken(kest::Format("Line %d: the grid starts before its size (w, h and d) is given.", lineNumber));
    }
    // With a height of 16, rows 0 to 15 are level 0 and row 16 begins level 1.
    const int z = row / grid.height;
    if (z >= grid.depth) {
      // Blank lines below the last level are allowed and are not counted as rows.
      if (line.empty()) continue;
      return broken(kest::Format("Line %d: the grid has more levels than its depth (%d).", lineNumber, grid.depth));
    }
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (!IsCell(line[c])) {
        const unsigned char ch = static_cast<unsigned char>(line[c]);
        return broken(ch >= 0x21 && ch < 0x7F
                          ? kest::Format("Line %d, column %d: \"%c\" is not part of a layout grid.", lineNumber,
                                         static_cast<int>(c) + 1, ch)
                          : kest::Format("Line %d, column %d: a character that is not part of a layout grid.",
                                         lineNumber, static_cast<int>(c) + 1));
      }
    }
    // The line was trimmed on the right, so only a mark, a '.' or a blank before one of them can
    // make it too wide.
    if (static_cast<int>(line.size()) > grid.width) {
      return broken(kest::Format("Line %d is wider than the grid (%d columns).", lineNumber, grid.width));
    }
    level.rows.push_back(line);
    level.lineNumbers.push_back(lineNumber);
    ++row;
    if (row % grid.height == 0) {
      if (!TakeLevel(level, z, places, error)) return clImportResult::kBroken;
      // TakeLevel counts rows from the top of the level, so each level has to start with an empty
      // list.
      level = {};
    }
  }
  // The text may end partway through a level. After 20 rows of height 16, row / grid.height is 1,
  // the level still open.
  if (!level.rows.empty() && !TakeLevel(level, row / grid.height, places, error)) return clImportResult::kBroken;
  if (places.empty()) return broken("The layout holds no tiles.");
  out.name = kest::Truncate(name, layoutfile::kNameCapacity);
  out.places = std::move(places);
  out.warnings.clear();
  return clImportResult::kRead;
}

}  // namespace kdelayout
