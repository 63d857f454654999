/*
 * Turns the bytes of a layout file into a name and a list of tile positions. ImportAny reads the
 * file once into memory and hands the same bytes to one parser after another until one accepts
 * them, then lets Check collect warnings about the result. The parsers defined here write to their
 * output only after the whole input has been accepted, so a failed attempt leaves nothing behind
 * for the next one. ReadKyodai and ReadNumTiles run a single parser on a file through ReadText.
 */
#include "matching/layoutimport.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "kestlib/file.h"
#include "kestlib/text.h"
#include "matching/gnomemap.h"
#include "matching/kdelayout.h"
#include "matching/layoutfile.h"

namespace layoutimport {
namespace {

constexpr int kKyodaiLevels = 5, kKyodaiRows = 20, kKyodaiColumns = 34;
// 5 x 20 x 34 = 3400 digits, the least that must follow the name line.
constexpr std::size_t kKyodaiGrid = kKyodaiLevels * kKyodaiRows * kKyodaiColumns;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// Line ends count as blank here, so a loop skipping blanks also skips empty lines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

template <typename Reader>
bool ReadText(const std::string& path, Reader reader) {
  clFile file;
  if (!file.Open(path)) return false;
  std::unique_ptr<clMemory> memory = file.ReadAll(kMaxImportBytes);
  if (!memory) return false;
  // The last byte of the block is not counted as text, hence the size less one.
  return reader(reinterpret_cast<const char*>(memory->Data()), static_cast<std::size_t>(memory->Size() - 1));
}

// A hexadecimal number of at most eight digits, the whole text.
bool ParseHex(std::string_view text, uint32_t& value) {
  // Eight digits fill 32 bits exactly, so the sum below cannot overflow. A rejected empty or
  // overlong text leaves value untouched.
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                              : -1;
    if (d < 0) return false;
    // "1F" gives 1, then 1 * 16 + 15 = 31.
    value = value * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool ParseKyodai(const char* text, std::size_t size, clImportedLayout& out) {
  const std::string_view all(text, size);
  // On a text shorter than six characters substr returns what there is, and the comparison fails
  // without reading past the end.
  if (all.substr(0, 6) != "Kyodai") return false;
  // The rest of the first line is ignored. Skipping blanks then passes the line end and any
  // indentation before the name.
  std::size_t p = 6;
  while (p < size && !IsLineEnd(text[p])) ++p;
  while (p < size && IsBlank(text[p])) ++p;
  const std::size_t nameStart = p;
  while (p < size && !IsLineEnd(text[p])) ++p;
  std::string name(all.substr(nameStart, p - nameStart));
  // The first " by " counts: "Tower by the lake by night" becomes "Tower".
  if (const std::size_t by = name.find(" by "); by != std::string::npos) name.resize(by);
  while (p < size && IsBlank(text[p])) ++p;
  // p never passes size, so the subtraction cannot wrap. Text after the grid is ignored, but the
  // grid itself must be one unbroken run of digits.
  if (size - p < kKyodaiGrid) return false;
  std::vector<clPlacePosition> places;
  for (std::size_t k = 0; k < kKyodaiGrid; ++k) {
    const char c = text[p + k];
    if (c != '0' && c != '1') return false;
    if (c == '0') continue;
    // Tested before adding, so exactly 576 places are accepted and the next '1' rejects the text.
    if (places.size() == static_cast<std::size_t>(layoutfile::kMaxPlaces)) return false;
    // Columns run fastest, then rows, then levels. For k = 715: column 715 % 34 = 1, row 715 / 34
    // % 20 = 21 % 20 = 1, level 715 / 680 = 1, which gives the position (0.5, 0.5, 1).
    const auto column = static_cast<int>(k % kKyodaiColumns);
    const auto row = static_cast<int>(k / kKyodaiColumns % kKyodaiRows);
    const auto level = static_cast<int>(k / (kKyodaiColumns * kKyodaiRows));
    places.push_back({column * 0.5, row * 0.5, static_cast<double>(level)});
  }
  out.name = kest::Truncate(name, layoutfile::kNameCapacity);
  out.places = std::move(places);
  return true;
}

bool ReadKyodai(const std::string& path, clImportedLayout& out) {
  return ReadText(path, [&](const char* t, std::size_t n) { return ParseKyodai(t, n, out); });
}

bool ParseNumTiles(const char* text, std::size_t size, const std::string& name, clImportedLayout& out) {
  // Full size from the start, because place lines may come before the count line. Places no line
  // mentions keep the default position.
  std::vector<clPlacePosition> places(layoutfile::kMaxPlaces);
  long count = -1;
  std::size_t p = 0;
  while (p < size) {
    std::size_t end = p;
    while (end < size && !IsLineEnd(text[end])) ++end;
    std::string_view line(text + p, end - p);
    // Steps over one line-end character. With "\r\n" the second one yields an empty line, which is
    // skipped; after a last line without an end, p passes size and the loop stops.
    p = end + 1;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == ';') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (kest::EqualsNoCase(key, "NumTiles")) {
      // At most four digits keep the count below 10000, so it cannot overflow before it is
      // compared with the limit. If the key occurs again, the later count replaces the earlier
      // one.
      if (value.empty() || value.size() > 4) return false;
      count = 0;
      for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        count = count * 10 + (c - '0');
      }
      if (count > layoutfile::kMaxPlaces) return false;
      continue;
    }
    uint32_t index = 0, v = 0;
    // Lines with other keys are skipped, but a place line whose value is not hexadecimal rejects
    // the whole text.
    if (key.size() != 2 || !ParseHex(key, index)) continue;
    if (index >= static_cast<uint32_t>(layoutfile::kMaxPlaces) || !ParseHex(value, v)) return false;
    // The value 00050302 gives x = 5 / 2 = 2.5, y = 3 / 2 = 1.5 and level 2.
    places[index] = {(v >> 16) * 0.5, ((v >> 8) & 255) * 0.5, static_cast<double>(v & 255)};
  }
  // Without a count this is not a pattern file (and another reader may
  // still take it).
  if (count <= 0) return false;
  // Only shrinks, as count is at most 576: places numbered at or above the count are dropped.
  places.resize(static_cast<std::size_t>(count));
  out.name = kest::Truncate(name, layoutfile::kNameCapacity);
  out.places = std::move(places);
  return true;
}

bool ReadNumTiles(const std::string& path, clImportedLayout& out) {
  return ReadText(path, [&](const char* t, std::size_t n) { return ParseNumTiles(t, n, path, out); });
}

namespace {

bool ParseLayoutFile(const std::string& bytes, clImportedLayout& out) {
  clLayoutData data;
  if (!layoutfile::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data)) return false;
  out.name = data.name;
  out.places.clear();
  // Only the positions are taken over; the cover and support lists of the records stay behind.
  for (const clLayoutRecord& r : data.records) out.places.push_back({r.x, r.y, r.z});
  return true;
}

std::string LowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "sets.old/tower" has no extension. The
  // returned text includes the dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The whole file, bounded; false with the reason for the player.
bool ReadWhole(const std::string& path, std::string& bytes, std::string& error) {
  clFile file;
  if (!file.Open(path)) {
    error = "The file cannot be opened.";
    return false;
  }
  // Tested before reading, so that the player learns the size is the reason and not a failed read.
  if (file.Size() > kMaxImportBytes) {
    error = "The file is too large to be a layout.";
    return false;
  }
  std::unique_ptr<clMemory> memory = file.ReadAll(kMaxImportBytes);
  if (!memory) {
    error = "The file cannot be read.";
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(memory->Data()), static_cast<std::size_t>(memory->Size() - 1));
  return true;
}

constexpr double kEpsilon = 1e-6;

// Coordinates are floating point, so positions closer than kEpsilon on all three axes count as
// one.
bool SamePosition(const clPlacePosition& a, const clPlacePosition& b) {
  return std::fabs(a.x - b.x) < kEpsilon && std::fabs(a.y - b.y) < kEpsilon && std::fabs(a.z - b.z) < kEpsilon;
}

// Something lies under the place: a place overlapping it from at most one
// level lower.
bool RestsOnSomething(const std::vector<clPlacePosition>& places, const clPlacePosition& p) {
  for (const clPlacePosition& q : places) {
    // Tiles overlap when they are less than one unit apart in both x and y; at exactly one they
    // only touch. A place at (1, 1, 1) rests on (0.5, 1, 0) but not on (0, 1, 0). The tolerance
    // keeps rounding from turning touching into overlapping.
    if (q.z < p.z - kEpsilon && p.z - q.z <= 1 + kEpsilon && std::fabs(q.x - p.x) < 1 - kEpsilon &&
        std::fabs(q.y - p.y) < 1 - kEpsilon) {
      return true;
    }
  }
  return false;
}

std::string Where(const clPlacePosition& p) { return kest::Format("x %g, y %g, level %g", p.x, p.y, p.z); }

}  // namespace

std::vector<std::string> Check(const std::vector<clPlacePosition>& places) {
  std::vector<std::string> warnings;
  if (places.size() % 2 != 0) {
    warnings.push_back(
        kest::Format("The layout has %zu places, an odd number: one place always stays empty.", places.size()));
  }
  int floating = 0, doubled = 0;
  const clPlacePosition *firstFloating = nullptr, *firstDoubled = nullptr;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const clPlacePosition& p = places[i];
    // Places below level 1 lie on the table and need no support.
    if (p.z >= 1 - kEpsilon && !RestsOnSomething(places, p)) {
      if (floating++ == 0) firstFloating = &p;
    }
    // Compares with earlier places only and stops at the first hit, so three places at one
    // position count as two doubled ones. The first of them is not counted.
    for (std::size_t k = 0; k < i; ++k) {
      if (!SamePosition(places[k], p)) continue;
      if (doubled++ == 0) firstDoubled = &p;
      break;
    }
  }
  if (floating > 0) {
    warnings.push_back(
        kest::Format("Places resting on nothing: %d (the first at %s).", floating, Where(*firstFloating).c_str()));
  }
  if (doubled > 0) {
    warnings.push_back(kest::Format("Places lying exactly on another place: %d (the first at %s).", doubled,
                                    Where(*firstDoubled).c_str()));
  }
  return warnings;
}

std::string NameFromPath(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  // Only the last extension goes: "a.b.lay" becomes "a.b". A name whose only dot comes first, such
  // as ".layout", stays whole.
  if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return kest::Truncate(name, layoutfile::kNameCapacity);
}

bool ImportAny(const std::string& path, clImportedLayout& out, const std::string& mapName, std::string& error) {
  // Emptied first, so a failed import leaves no earlier layout or warnings in out.
  out = {};
  std::string bytes;
  if (!ReadWhole(path, bytes, error)) return false;
  const char* text = bytes.data();
  const std::size_t size = bytes.size();
  const std::string ext = LowerExtension(path);
  clImportedLayout layout;
  // The extension only decides who tries first. If that reader refuses, the list below tries it
  // again along with the others, so a misnamed file can still be imported.
  bool read =
      (ext == ".layout" && ParseLayoutFile(bytes, layout)) || (ext == ".lay" && ParseKyodai(text, size, layout));
  read = read || ParseNumTiles(text, size, path, layout) || ParseKyodai(text, size, layout) ||
         ParseLayoutFile(bytes, layout);
  // The formats of other programs say why they fail once they know the
  // text is theirs.
  std::string why;
  if (!read) {
    const std::string name = NameFromPath(path);
    // kBroken ends the search: the text was recognised, so its reason is kept and gnomemap is not
    // asked. When both say kNotThisFormat, whatever they left in why is discarded.
    clImportResult result = kdelayout::Parse(text, size, name, layout, why);
    if (result == clImportResult::kNotThisFormat) result = gnomemap::Parse(text, size, mapName, name, layout, why);
    if (result == clImportResult::kNotThisFormat) why.clear();
    read = result == clImportResult::kRead;
  }
  if (!read) {
    // Used only when no other reader gave a reason. The file began like Kyodai, so the message can
    // be about its grid.
    if (why.empty() && bytes.compare(0, 6, "Kyodai") == 0) {
      why = "The grid of this Kyodai layout is not 3400 digits zero or one, or it holds more than 576 tiles.";
    }
    error = why.empty() ? "This file is not a layout that can be imported." : why;
    return false;
  }
  out = std::move(layout);
  out.warnings = Check(out.places);
  return true;
}

std::vector<std::string> MapNames(const std::string& path) {
  std::string bytes, error;
  // The reason is dropped: to the caller an unreadable file looks like one without maps.
  if (!ReadWhole(path, bytes, error)) return {};
  return gnomemap::Names(bytes.data(), bytes.size());
}

}  // namespace layoutimport
