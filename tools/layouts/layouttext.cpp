/*
 * Turns a layout's text description into a list of tile places and then judges whether that list
 * makes a playable stack. Parse walks the text line by line; a level or stack line sets the
 * section, the shift and row 0, and the picture rows after it depend on that state. Check works on
 * the finished list alone, so it expects Parse to have succeeded first. Both report trouble as a
 * message rather than by throwing.
 */
#include "layouttext.h"

#include <cmath>
#include <sstream>

#include "matching/layoutfile.h"

namespace layouttext {
namespace {

enum class Section { kNone, kLevel, kStack };

// Leaving out both numbers is fine: the first read hits the end of the line and the shift stays 0,
// 0. Giving DX without DY fails.
bool ReadShift(std::istringstream& in, double& dx, double& dy) {
  dx = dy = 0.0;
  if (!(in >> dx)) return in.eof();
  return static_cast<bool>(in >> dy);
}

// A tile covers one unit each way. The limit sits just under 1 so that neighbours exactly 1 apart
// do not count as overlapping, while a half-tile offset of 0.5 does.
bool Overlap(const clPlacePosition& a, const clPlacePosition& b) {
  return std::fabs(a.x - b.x) < 0.999 && std::fabs(a.y - b.y) < 0.999;
}

}  // namespace

// Places are appended to out as they are read, so pass an empty one; after a failure it still
// holds what came before the bad line.
bool Parse(const std::string& text, clLayoutText& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0, row = 0;
  Section section = Section::kNone;
  double level = 0, dx = 0, dy = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Picture rows are taken before words are read, so a '#' inside a picture is a tile and not
    // the start of a comment.
    if (!line.empty() && line.front() == '|') {
      if (section == Section::kNone) return fail("a picture row outside a level or stack");
      std::string cells = line.substr(1);
      if (!cells.empty() && cells.back() == '|') cells.pop_back();
      for (std::size_t c = 0; c < cells.size(); ++c) {
        const char ch = cells[c];
        if (ch == '.' || ch == ' ') continue;
        const double x = static_cast<double>(c) + dx, y = row + dy;
        if (section == Section::kStack) {
          if (ch < '1' || ch > '9') return fail(std::string("not a height: '") + ch + "'");
          // A '3' adds places at z 0, 1 and 2.
          for (int z = 0; z < ch - '0'; ++z) out.places.push_back({x, y, static_cast<double>(z)});
          continue;
        }
        switch (ch) {
          case '#': out.places.push_back({x, y, level}); break;
          // The half tile comes on top of the section's shift: column 3 under "level 1 0.5 0"
          // gives x = 3 + 0.5 + 0.5 = 4.
          case '>': out.places.push_back({x + 0.5, y, level}); break;
          case 'v': out.places.push_back({x, y + 0.5, level}); break;
          case '+': out.places.push_back({x + 0.5, y + 0.5, level}); break;
          default: return fail(std::string("not a tile mark: '") + ch + "'");
        }
      }
      ++row;
      continue;
    }
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word.front() == '#') continue;
    if (word == "name") {
      std::getline(in >> std::ws, out.name);
    } else if (word == "level") {
      if (!(in >> level) || !ReadShift(in, dx, dy)) return fail("level Z [DX DY]");
      section = Section::kLevel;
      row = 0;
    } else if (word == "stack") {
      if (!ReadShift(in, dx, dy)) return fail("stack [DX DY]");
      section = Section::kStack;
      row = 0;
    } else {
      return fail("unknown word \"" + word + "\"");
    }
  }
  if (out.name.empty()) return fail("no name");
  return true;
}

std::string Check(const std::vector<clPlacePosition>& places) {
  const std::size_t n = places.size();
  if (n == 0 || n % 2 != 0) return "needs an even number of places, has " + std::to_string(n);
  if (n > static_cast<std::size_t>(layoutfile::kMaxPlaces)) return "more than 576 places";
  for (std::size_t i = 0; i < n; ++i) {
    const clPlacePosition& p = places[i];
    bool resting = p.z == 0;
    // Compares every pair, which is affordable with at most 576 places. One overlapping tile
    // exactly one level down is enough support, however small the shared area.
    for (std::size_t j = 0; j < n; ++j) {
      const clPlacePosition& q = places[j];
      if (j == i || !Overlap(p, q)) continue;
      if (q.z == p.z) {
        std::ostringstream s;
        s << "places overlap at " << p.x << " " << p.y << " " << p.z << " and " << q.x << " " << q.y;
        return s.str();
      }
      if (q.z == p.z - 1) resting = true;
    }
    if (!resting) {
      std::ostringstream s;
      s << "place " << p.x << " " << p.y << " " << p.z << " rests on nothing";
      return s.str();
    }
  }
  return {};
}

}  // namespace layouttext
