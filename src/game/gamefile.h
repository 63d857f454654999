#pragma once
// The saved game frame every game type writes: a 64-byte game name, the game
// number, one mark byte (the deal's guaranteed or winnable mark), the clock,
// the history with its redo region, then chunks to the end of the file (the
// snapshot). Little-endian throughout. What one history record looks like is
// the family's: a clMoveCodec reads and writes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/move.h"

namespace gamefile {
constexpr std::size_t kNameSize = 64;
constexpr std::size_t kHeaderSize = 84;
constexpr int32_t kChunkSnapshot = 1;
// The byte budget of a saved game: far above any real history (over 29,000
// solitaire moves), and the most a reader takes in.
constexpr std::size_t kMaxFileSize = 1u << 20;
}  // namespace gamefile

// Reads little-endian values from a byte block; never past its end.
class clByteReader {
 public:
  clByteReader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(bytes ? size : 0) {}
  std::size_t Left() const { return size_ - at_; }
  bool Int(int32_t& value);
  bool Byte(uint8_t& value);
  bool Skip(std::size_t n);

 private:
  const uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

namespace gamefile {
void PutInt(std::vector<uint8_t>& out, int32_t value);
}  // namespace gamefile

// One family's history record format.
class clMoveCodec {
 public:
  virtual ~clMoveCodec() = default;
  // The fewest bytes a record takes: a count of records is refused before
  // anything is allocated when the file cannot hold that many.
  virtual std::size_t MinRecordSize() const = 0;
  // Reads one record and appends it to `list`; false for bytes that are no
  // record of this game (the file is then refused).
  virtual bool ReadMove(clByteReader& in, clMoveList& list) const = 0;
  virtual void WriteMove(std::vector<uint8_t>& out, const clMove& move) const = 0;
};

// A removed pair as two tile ids, a mark (the shuffle) as -1, -1: the
// record of the games that take tiles away in pairs.
class clPairCodec : public clMoveCodec {
 public:
  std::size_t MinRecordSize() const override { return 8; }
  bool ReadMove(clByteReader& in, clMoveList& list) const override;
  void WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
};

struct clGameFile {
  std::string name;  // the game type (or layout) name, at most 63 bytes
  int32_t gameNumber = 0;
  uint8_t mark = 0;     // 0 or 1
  int32_t elapsed = 0;  // tenths of a second
  clMoveList history;   // the whole history; Position() is the moves applied
  bool hasSnapshot = false;
  clMoveList snapshot;
};

namespace gamefile {
// Refuses a short header, a game number below 1, N or P out of range, more
// records than the file can hold, a record the codec refuses, and a
// snapshot chunk that does not fit. Unknown chunks are skipped by their
// length; a negative length ends the chunks.
bool Parse(const uint8_t* bytes, std::size_t size, const clMoveCodec& codec, clGameFile& file);
// The snapshot chunk is written only when there is one and N > 0.
std::vector<uint8_t> Serialize(const clGameFile& file, const clMoveCodec& codec);
// The first 64 bytes' name (empty when the block is shorter).
std::string NameOf(const uint8_t* bytes, std::size_t size);
}  // namespace gamefile
