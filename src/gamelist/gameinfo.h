#pragma once
// The registry of game types: the static table of non-matching games, the
// list entries built from it and the layout index with each player's
// per-game summary, and the pure rules of the game list (marks, filters,
// sort orders, status texts, start-by-name lookup). No widgets.
#include <cstdint>
#include <string>
#include <vector>

class clRandom;

struct clGameInfo {
  const char* name;      // display name and per-game key name
  const char* category;  // "FreeCell type" ...
  int family;            // also the list image
  int variant;           // within the family
  int standard;          // 1 for the base game of a family
  const char* key;       // file key of the statistics files
  int help;              // help context of the rules
};

namespace gameinfo {
constexpr const char* kTileMatching = "Tile Matching";
constexpr const char* kEditorCategory = "Editor type";
constexpr int kMatchHelp = 1001;
constexpr int kListHelp = 1000;
constexpr int kFilterCount = 7;
constexpr int kColumnCount = 11;
}  // namespace gameinfo

// The table rows in order, without the terminating empty row.
const std::vector<clGameInfo>& GameTable();

// One row of the game list.
struct clListEntry {
  std::string name;
  std::string file;  // layout file name (tile matching only)
  std::string category;
  int image = 0;
  int variant = 0;  // the layout index for tile matching, else the table row
  bool matching = false;
  bool standard = false;
  bool favorite = false;
  bool mostPlayed = false;
  bool mostRecent = false;
  int32_t games = 0, wins = 0, best = 0, mean = 0;
  uint64_t lastPlayed = 0;  // FILETIME
  int32_t climbScore = 0, level = 0, climbTime = 0;
  int help = 0;
  bool IsEditor() const { return category == gameinfo::kEditorCategory; }
};

// Entries of every layout of the index, then every table row, with the
// current player's favourites and summaries (a standard game without a key
// gets one holding "Favorite" = 1).
std::vector<clListEntry> BuildEntries();
// Marks the most played and the most recent entries; `today` is the local
// date as year * 10000 + month * 100 + day.
void MarkMostPlayed(std::vector<clListEntry>& entries, int32_t count);
// When the entry was last played; 0 (never) while it has no games played:
// rebuilding a new player's statistics stamps every game with that moment.
uint64_t LastPlayed(const clListEntry& entry);
void MarkMostRecent(std::vector<clListEntry>& entries, int32_t count, int32_t today);
void MarkEntries(std::vector<clListEntry>& entries, int32_t played, int32_t recent);
bool PassesFilter(const clListEntry& entry, int filter);
// Order of two entries for a signed sort code (negative: reversed).
int CompareEntries(const clListEntry& a, const clListEntry& b, int code);
// The code after a click on column (0..10) when `current` is the code.
int ClickedSortCode(int column, int current);
// The texts of columns 1..10 for a row ("" where the column stays empty).
std::vector<std::string> ColumnTexts(const clListEntry& entry);
// The status line for a selected entry, or for `rows` rows without one.
std::string SelectionStatus(const clListEntry& entry, bool climbMode);
std::string CountStatus(int rows);
// Seeds the generator with `seed` and draws a row in 0..rows-1; -1 for none.
int PickRandomRow(clRandom& random, int32_t seed, int rows);

// What a name given to the game registry means.
struct clGameTarget {
  enum Kind { kNone, kTable, kLayout } kind = kNone;
  int index = -1;  // table row or layout index
};
// Table names and keys first, then layout names, file names and file names
// without ".layout" (ignoring case).
clGameTarget FindGame(const std::string& name);
// The date of a FILETIME as year * 10000 + month * 100 + day; 0 when unset.
int32_t DateOf(uint64_t fileTime);
int32_t Today();
