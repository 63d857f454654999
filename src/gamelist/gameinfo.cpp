/*
 * Turns the layout index and a fixed table of games into list entries and holds the rules applied
 * to them. BuildEntries reads each game's summary from the settings; the Mark functions then set
 * flags on those entries, which PassesFilter tests. Sorting, column texts and status lines work on
 * finished entries and change nothing. FindGame goes the other way, from a typed name to a table
 * row or layout index.
 */
#include "gamelist/gameinfo.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "kestlib/random.h"
#include "kestlib/registry.h"
#include "matching/layoutfile.h"
#include "matching/layoutindex.h"
#include "playerdata/datetime.h"
#include "playerdata/settings.h"
#include "playerdata/statisticstext.h"

namespace {

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

std::string BaseName(const std::string& path) {
  // Both separators count, so "a\b/c.layout" gives "c.layout". A path without one is returned
  // whole.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& file) {
  const std::string ext = ".layout";
  // The size test is strict, so a file called just ".layout" keeps its name instead of becoming
  // empty.
  if (file.size() > ext.size() && SameText(file.substr(file.size() - ext.size()), ext))
    return file.substr(0, file.size() - ext.size());
  return file;
}

// The favourite mark and the nine summary numbers of the game's key.
void ReadSummary(clListEntry& entry) {
  clSettings& s = Settings();
  clRegistryKey key;
  // Without a key this value stands, so a standard game starts out as a favourite.
  entry.favorite = entry.standard;
  if (s.OpenGameKey(entry.name, key)) {
    key.ReadBool("Favorite", entry.favorite);
    key.ReadDword("GamesPlayed", entry.games);
    key.ReadDword("GamesWon", entry.wins);
    key.ReadDword("BestTime", entry.best);
    key.ReadDword("AverageTime", entry.mean);
    uint32_t low = 0, high = 0;
    key.ReadDword("LastTimeLow", low);
    key.ReadDword("LastTimeHigh", high);
    // Joins the two stored halves: high 1 and low 2 give 4294967298.
    entry.lastPlayed = (static_cast<uint64_t>(high) << 32) | low;
    key.ReadDword("ClimbScore", entry.climbScore);
    // The level shown in the list is the stored "ClimbGames" number.
    key.ReadDword("ClimbGames", entry.level);
    key.ReadDword("ClimbTime", entry.climbTime);
    return;
  }
  // Written once: the next build finds the key and reads the mark from it instead of falling back
  // on the standard flag.
  if (entry.favorite) {
    clRegistryKey created;
    if (s.CreateGameKey(entry.name, created)) created.WriteBool("Favorite", true);
  }
}

int ImageOfLayoutKind(int32_t kind) {
  // The table's families use the images 1 to 7 and 10 to 13, which leaves 8, 9 and 0 for layouts.
  if (kind == layoutfile::kKindPlayer) return 8;
  if (kind == layoutfile::kKindLarge) return 9;
  return 0;
}

// Stable order by a key, largest first.
template <typename Key>
std::vector<std::size_t> OrderByDescending(const std::vector<clListEntry>& entries, Key key) {
  // Sorts indices and leaves the entries in place, since their positions are what the list rows
  // refer to. Keys 3, 7, 3 give the order 1, 0, 2: equal keys keep their build order.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return key(entries[a]) > key(entries[b]); });
  return order;
}

std::size_t Limit(int32_t count, std::size_t size) {
  // A count below 1 means no limit: with 50 entries, 0 and 80 both give 50, while 10 gives 10.
  return count < 1 || static_cast<std::size_t>(count) > size ? size : static_cast<std::size_t>(count);
}

// Sign of a - b, largest first.
template <typename T>
int Descending(T a, T b) {
  // Compares instead of subtracting, so large values cannot overflow and the unsigned 64-bit times
  // work too.
  return a > b ? -1 : (a < b ? 1 : 0);
}

// Code n sorts by column n - 1. Texts run from A to Z but numbers run largest first, so a positive
// code puts the highest number on top. An unknown code makes all entries equal.
int CompareAscending(const clListEntry& a, const clListEntry& b, int code) {
  switch (code) {
    // Clamped to -1..1, so the result has the same range as the other cases and can be negated.
    case 1: return std::clamp(strcasecmp(a.name.c_str(), b.name.c_str()), -1, 1);
    case 2: return std::clamp(strcasecmp(a.category.c_str(), b.category.c_str()), -1, 1);
    case 3: return Descending(a.games, b.games);
    // Two entries without a win would tie, so the games played decide between them. Best and mean
    // times below fall back in the same way.
    case 4: return a.wins == 0 && b.wins == 0 ? Descending(a.games, b.games) : Descending(a.wins, b.wins);
    case 5: {
      // An unplayed game rates -1, which places it after a game that was played but never won (0).
      auto rate = [](const clListEntry& e) { return e.games > 0 ? e.wins * 100.0 / e.games : -1.0; };
      return Descending(rate(a), rate(b));
    }
    case 6: return a.best == 0 && b.best == 0 ? Descending(a.games, b.games) : Descending(a.best, b.best);
    case 7: return a.mean == 0 && b.mean == 0 ? Descending(a.games, b.games) : Descending(a.mean, b.mean);
    case 8: return Descending(LastPlayed(a), LastPlayed(b));
    case 9:
      // With equal scores the sign is turned, so the shorter climb time comes first.
      return a.climbScore != b.climbScore ? Descending(a.climbScore, b.climbScore)
                                          : -Descending(a.climbTime, b.climbTime);
    case 10: return Descending(a.level, b.level);
    case 11:
      return a.climbTime == 0 && b.climbTime == 0 ? Descending(a.climbScore, b.climbScore)
                                                  : Descending(a.climbTime, b.climbTime);
    default: return 0;
  }
}

std::string Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The width of 5 pads short numbers: 3 wins in 8 games give " 37.5%". Without games the rate is
// 0.0, never a division by zero.
std::string Rate(const clListEntry& e) { return Printf("%5.1f%%", e.games > 0 ? e.wins * 100.0 / e.games : 0.0); }

}  // namespace

// A row's position is its identity: entries keep it as their variant and FindGame returns it. The
// table is built on the first call and the reference stays valid afterwards. Within each family
// the row with variant 0 is the standard one.
const std::vector<clGameInfo>& GameTable() {
  static const std::vector<clGameInfo> table = {
      {"Layout Editor", "Editor type", 7, 0, 1, "editor", 901},
      {"MahJongg FreeCell", "FreeCell type", 1, 0, 1, "freecell", 1010},
      {"Long FreeCell", "FreeCell type", 1, 1, 0, "longfreecell", 1011},
      {"Sea Towers", "FreeCell type", 1, 2, 0, "seatowers", 1012},
      {"Sea Breeze", "FreeCell type", 1, 3, 0, "seabreeze", 1013},
      {"Sea Winds", "FreeCell type", 1, 4, 0, "seawinds", 1014},
      {"Sea Level", "FreeCell type", 1, 5, 0, "sealevel", 1015},
      {"Sea Cell", "FreeCell type", 1, 6, 0, "seacell", 1016},
      {"Crazy Quilt", "Crazy Quilt type", 2, 0, 1, "crazyquilt", 1030},
      {"Indian Carpet", "Crazy Quilt type", 2, 1, 0, "indiancarpet", 1031},
      {"Japanese Rug", "Crazy Quilt type", 2, 2, 0, "japaneserug", 1032},
      {"Car Park", "Crazy Quilt type", 2, 3, 0, "carpark", 1033},
      {"MahJongg Klondike", "Klondike type", 3, 0, 1, "klondike", 1020},
      {"Strict Klondike", "Klondike type", 3, 1, 0, "strictklondike", 1021},
      {"Klondike Deal Three", "Klondike type", 3, 2, 0, "klondikedealthree", 1022},
      {"Klondike Gold Rush", "Klondike type", 3, 3, 0, "klondikegoldrush", 1023},
      {"Long Klondike", "Klondike type", 3, 4, 0, "longklondike", 1024},
      {"Loose Klondike", "Klondike type", 3, 5, 0, "looseklondike", 1025},
      {"Free Klondike", "Klondike type", 3, 6, 0, "freeklondike", 1026},
      {"MahJongg Spider", "Spider type", 4, 0, 1, "spider", 1040},
      {"Short Spider", "Spider type", 4, 1, 0, "shortspider", 1041},
      {"Long Spider", "Spider type", 4, 2, 0, "longspider", 1042},
      {"MahJongg Gaps", "Gaps type", 5, 0, 1, "gaps", 1050},
      {"MahJongg Montana", "Gaps type", 5, 1, 0, "montana", 1051},
      {"Simple Gaps", "Gaps type", 5, 2, 0, "simplegaps", 1052},
      {"Valet Parking", "Gaps type", 5, 3, 0, "valetparking", 1053},
      {"Free Parking", "Gaps type", 5, 4, 0, "freeparking", 1054},
      {"Slide Gaps", "Gaps type", 5, 5, 0, "slidegaps", 1055},
      {"Compulsive Gaps", "Gaps type", 5, 6, 0, "compulsivegaps", 1056},
      {"Pyramid of Wild Dragons", "Pyramid type", 6, 0, 1, "pyramid", 1060},
      {"Pyramid Complete", "Pyramid type", 6, 1, 0, "pyramidcomplete", 1061},
      {"Continuous Pyramid", "Pyramid type", 6, 2, 0, "continuouspyramid", 1062},
      {"Easy Pyramid", "Pyramid type", 6, 3, 0, "easypyramid", 1063},
      {"Great Wall", "Wall type", 10, 0, 1, "greatwall", 2010},
      {"Hard Wall", "Wall type", 10, 1, 0, "hardwall", 2011},
      {"Easy Wall", "Wall type", 10, 2, 0, "easywall", 2012},
      {"Waterfall", "Wall type", 10, 3, 0, "waterfall", 2013},
      {"Cumberland", "Wall type", 10, 4, 0, "cumberland", 2014},
      {"Wall Pairs", "Wall type", 10, 5, 0, "wallpairs", 2015},
      {"Pelmanism", "Memory type", 11, 0, 1, "pelmanism", 2020},
      {"Big Pelmanism", "Memory type", 11, 1, 0, "bigpelmanism", 2021},
      {"Small Pelmanism", "Memory type", 11, 2, 0, "smallpelmanism", 2022},
      {"Pelmanism Pairs", "Memory type", 11, 3, 0, "pelmanismpairs", 2023},
      {"Four Rivers", "Four Rivers type", 12, 0, 1, "fourrivers", 2030},
      {"Shisen-Sho", "Four Rivers type", 12, 1, 0, "shisensho", 2031},
      {"Two Rivers", "Four Rivers type", 12, 2, 0, "tworivers", 2032},
      {"Four Square", "Four Rivers type", 12, 3, 0, "foursquare", 2033},
      {"River Deep", "Four Rivers type", 12, 4, 0, "riverdeep", 2034},
      {"Three Deep", "Four Rivers type", 12, 5, 0, "threedeep", 2035},
      {"Four Deep", "Four Rivers type", 12, 6, 0, "fourdeep", 2036},
      {"MahJongg Stones", "Stones type", 13, 0, 1, "stones", 2040},
      {"Loose Stones", "Stones type", 13, 1, 0, "loosestones", 2041},
      {"Free Stones", "Stones type", 13, 2, 0, "freestones", 2042},
      {"Throwing Stones", "Stones type", 13, 3, 0, "throwingstones", 2043},
      {"Small Stones", "Stones type", 13, 4, 0, "smallstones", 2044},
      {"Tiny Pebbles", "Stones type", 13, 5, 0, "tinypebbles", 2045},
  };
  return table;
}

std::vector<clListEntry> BuildEntries() {
  const clLayoutIndex& index = LayoutIndex();
  const std::vector<clGameInfo>& table = GameTable();
  std::vector<clListEntry> entries;
  entries.reserve(static_cast<std::size_t>(index.Count()) + table.size());
  for (int i = 0; i < index.Count(); ++i) {
    clListEntry e;
    e.name = index.NameOf(i);
    e.file = BaseName(index.PathOf(i));
    e.category = gameinfo::kTileMatching;
    e.image = ImageOfLayoutKind(index.KindOf(i));
    // Holds the layout's index here, but the table row in the second loop. Code that uses it must
    // look at `matching` first.
    e.variant = i;
    e.matching = true;
    // Of the layouts only the first one in the index counts as standard.
    e.standard = i == 0;
    e.help = gameinfo::kMatchHelp;
    // Needs the name and the standard flag, so both are set before this call.
    ReadSummary(e);
    entries.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    clListEntry e;
    e.name = table[i].name;
    e.category = table[i].category;
    e.image = table[i].family;
    // The row in the table, not the variant number within the family that the row itself holds.
    e.variant = static_cast<int>(i);
    e.standard = table[i].standard == 1;
    e.help = table[i].help;
    ReadSummary(e);
    entries.push_back(std::move(e));
  }
  return entries;
}

uint64_t LastPlayed(const clListEntry& entry) { return entry.games > 0 ? entry.lastPlayed : 0; }

void MarkMostPlayed(std::vector<clListEntry>& entries, int32_t count) {
  // Only sets flags and never clears them, so it expects freshly built entries.
  const auto order = OrderByDescending(entries, [](const clListEntry& e) { return e.games; });
  const std::size_t n = Limit(count, order.size());
  std::size_t marked = 0;
  while (marked < n && entries[order[marked]].games > 0) entries[order[marked++]].mostPlayed = true;
  if (marked == 0) return;
  // Ties with the last marked entry are marked as well: games 9, 5, 5, 2 with a count of 2 mark
  // the 9 and both 5s. Entries without games were stopped by the loop above.
  const int32_t last = entries[order[marked - 1]].games;
  for (std::size_t i = marked; i < order.size() && entries[order[i]].games == last; ++i)
    entries[order[i]].mostPlayed = true;
}

void MarkMostRecent(std::vector<clListEntry>& entries, int32_t count, int32_t today) {
  const auto order = OrderByDescending(entries, &LastPlayed);
  const std::size_t n = Limit(count, order.size());
  std::size_t marked = 0;
  while (marked < n && LastPlayed(entries[order[marked]]) != 0) entries[order[marked++]].mostRecent = true;
  if (marked == 0) return;
  // Games played today are marked even beyond the count: with a count of 1 and three games played
  // today, all three are marked. The order is newest first, so the loop can end at the first other
  // date.
  for (std::size_t i = marked; i < order.size() && DateOf(LastPlayed(entries[order[i]])) == today; ++i)
    entries[order[i]].mostRecent = true;
}

void MarkEntries(std::vector<clListEntry>& entries, int32_t played, int32_t recent) {
  MarkMostPlayed(entries, played);
  MarkMostRecent(entries, recent, Today());
}

// Filters 3 and 4 split the list in two, with the editor on the side of the layouts. Filter 0 and
// unknown numbers let everything pass.
bool PassesFilter(const clListEntry& e, int filter) {
  switch (filter) {
    case 1: return e.standard;
    case 2: return e.favorite;
    case 3: return e.matching || e.IsEditor();
    case 4: return !e.matching && !e.IsEditor();
    case 5: return e.mostPlayed;
    case 6: return e.mostRecent;
    default: return true;
  }
}

int CompareEntries(const clListEntry& a, const clListEntry& b, int code) {
  // Negating reverses the tie rules together with the main order.
  return code < 0 ? -CompareAscending(a, b, -code) : CompareAscending(a, b, code);
}

// Codes are one more than the column, because column 0 could not carry a sign. Column 2 gives 3, a
// second click gives -3 and a third gives 3 again.
int ClickedSortCode(int column, int current) { return current == column + 1 ? -(column + 1) : column + 1; }

std::vector<std::string> ColumnTexts(const clListEntry& e) {
  // texts[i] belongs to column i + 1, as the name in column 0 is set when the row is inserted.
  std::vector<std::string> texts(gameinfo::kColumnCount - 1);
  texts[0] = e.category;
  if (e.games > 0) {
    texts[1] = std::to_string(e.games);
    texts[2] = std::to_string(e.wins);
    texts[3] = Rate(e);
    // Best and mean stay blank without a win, though the rate is already shown.
    if (e.wins > 0) {
      texts[4] = FormatPlayTime(e.best);
      texts[5] = FormatPlayTime(e.mean);
    }
  }
  clSystemTime when;
  clFileTime ft;
  ft.low = static_cast<uint32_t>(LastPlayed(e));
  ft.high = static_cast<uint32_t>(LastPlayed(e) >> 32);
  if (LastPlayed(e) != 0 && ToSystemTime(ft, when)) texts[6] = FormatDatePlayed(when);
  if (e.level > 0) {
    texts[7] = std::to_string(e.climbScore);
    texts[8] = std::to_string(e.level);
    texts[9] = FormatPlayTime(e.climbTime);
  }
  return texts;
}

std::string SelectionStatus(const clListEntry& e, bool climbMode) {
  std::string text = " " + e.name + " [" + e.category + "]";
  if (climbMode) {
    if (e.level > 0)
      text += " - Score: " + std::to_string(e.climbScore) + " (Level: " + std::to_string(e.level) + ")";
  } else if (e.games > 0) {
    text += " - " + Rate(e) + " (Games: " + std::to_string(e.games) + ")";
  }
  return text;
}

std::string CountStatus(int rows) { return rows == 1 ? " 1 game" : " " + std::to_string(rows) + " games"; }

int PickRandomRow(clRandom& random, int32_t seed, int rows) {
  // Tested before seeding, so an empty list leaves the generator as it was.
  if (rows <= 0) return -1;
  random.Seed(seed);
  return random.Next(0, rows);
}

clGameTarget FindGame(const std::string& name) {
  const std::vector<clGameInfo>& table = GameTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (SameText(name, table[i].name) || SameText(name, table[i].key))
      return {clGameTarget::kTable, static_cast<int>(i)};
  const clLayoutIndex& index = LayoutIndex();
  for (int i = 0; i < index.Count(); ++i) {
    // Only the bare file name is compared, so a name with a folder in it does not match by file
    // here.
    const std::string file = BaseName(index.PathOf(i));
    if (SameText(name, index.NameOf(i)) || SameText(name, file) || SameText(name, WithoutExtension(file)))
      return {clGameTarget::kLayout, i};
  }
  return {};
}

int32_t DateOf(uint64_t fileTime) {
  if (fileTime == 0) return 0;
  clFileTime ft;
  ft.low = static_cast<uint32_t>(fileTime);
  ft.high = static_cast<uint32_t>(fileTime >> 32);
  clSystemTime when;
  // A time that cannot be converted counts as unset, and 0 never equals a real date.
  if (!ToSystemTime(ft, when)) return 0;
  // 5 March 2021 becomes 20210305, so later dates are also larger numbers.
  return when.year * 10000 + when.month * 100 + when.day;
}

int32_t Today() {
  const clSystemTime now = LocalTimeNow();
  return now.year * 10000 + now.month * 100 + now.day;
}
