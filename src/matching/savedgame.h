#pragma once
// The saved game file of the matching game: the layout name, the deal (game
// number and whether it was dealt winnable), the clock, and the history of
// removed pairs and shuffles with its redo region, then optional chunks (the
// snapshot). Little-endian throughout. The board checks the pairs when it
// replays them; this layer only refuses files that cannot be a history.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/gamefile.h"

namespace savedgame {
constexpr std::size_t kNameSize = 64;
constexpr std::size_t kHeaderSize = 84;
constexpr std::size_t kRecordSize = 8;
constexpr int32_t kChunkSnapshot = 1;
// No history comes near this: a board has at most 288 pairs, and a file this
// size holds over 60,000 records per history. Larger files are not read.
constexpr std::size_t kMaxFileSize = 1 << 20;
}  // namespace savedgame

// A removed pair (two tile ids), or a shuffle mark (-1, -1).
struct clSavedRecord {
  int32_t a = -1, b = -1;
  static clSavedRecord Pair(int32_t a, int32_t b) { return {a, b}; }
  static clSavedRecord Shuffle() { return {-1, -1}; }
  bool IsShuffle() const { return a < 0 && b < 0; }
  bool IsPair() const { return a >= 0 && b >= 0; }
  bool operator==(const clSavedRecord&) const = default;
};

struct clSavedHistory {
  std::vector<clSavedRecord> records;  // the whole history, redo region included
  int32_t position = 0;                // records applied
  bool operator==(const clSavedHistory&) const = default;
};

struct clSavedGame {
  std::string name;  // the layout (game type) name, at most 63 bytes
  int32_t gameNumber = 0;
  uint8_t guaranteed = 0;
  int32_t elapsed = 0;  // tenths of a second
  clSavedHistory history;
  bool hasSnapshot = false;
  clSavedHistory snapshot;
};

namespace savedgame {

// The game layer's view of the same file and back.
clSavedGame FromFile(const clGameFile& file);
clGameFile ToFile(const clSavedGame& game);

// Refuses a short header, a game number below 1, N or P out of range, a
// history longer than the file, a record that is neither a pair nor a
// shuffle mark, and a snapshot chunk that does not fit. Unknown chunks are
// skipped by their length; a negative length ends the chunks.
bool Parse(const uint8_t* bytes, std::size_t size, clSavedGame& game);
// The snapshot chunk is written only when there is one and N > 0.
std::vector<uint8_t> Serialize(const clSavedGame& game);

// In the player's data folder unless the path names a folder. Read refuses
// anything but a regular file of at most kMaxFileSize bytes. Write replaces
// the file only when the whole new one reached the disk: false (disk full,
// no permission, a folder in the way ...) leaves the previous file as it was.
bool Read(const std::string& path, const std::string& player, clSavedGame& game);
bool Write(const std::string& path, const std::string& player, const clSavedGame& game);

}  // namespace savedgame
