#include "matching/savedgame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <limits>

#include "kestlib/file.h"

namespace savedgame {
namespace {

class Reader {
 public:
  Reader(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::size_t Left() const { return size_ - at_; }
  bool Int(int32_t& value) {
    if (Left() < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
    value = static_cast<int32_t>(u);
    at_ += 4;
    return true;
  }
  bool Byte(uint8_t& value) {
    if (Left() < 1) return false;
    value = bytes_[at_++];
    return true;
  }
  bool Skip(std::size_t n) {
    if (Left() < n) return false;
    at_ += n;
    return true;
  }
  const uint8_t* Here() const { return bytes_ + at_; }

 private:
  const uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// count records of 8 bytes; each a pair or a shuffle mark.
bool ReadRecords(Reader& in, int32_t count, std::vector<clSavedRecord>& records) {
  if (count < 0 || static_cast<std::size_t>(count) > in.Left() / kRecordSize) return false;
  records.resize(static_cast<std::size_t>(count));
  for (clSavedRecord& r : records) {
    if (!in.Int(r.a) || !in.Int(r.b)) return false;
    if (!r.IsPair() && !r.IsShuffle()) return false;
    if (r.IsShuffle()) r = clSavedRecord::Shuffle();
  }
  return true;
}

void PutRecords(std::vector<uint8_t>& out, const std::vector<clSavedRecord>& records) {
  for (const clSavedRecord& r : records) {
    PutInt(out, r.IsShuffle() ? -1 : r.a);
    PutInt(out, r.IsShuffle() ? -1 : r.b);
  }
}

bool ReadSnapshot(Reader& in, clSavedGame& game) {
  int32_t end = 0, position = 0;
  if (!in.Int(end) || !in.Int(position)) return false;
  if (end < 0 || position < 0 || position > end) return false;
  if (!ReadRecords(in, end, game.snapshot.records)) return false;
  game.snapshot.position = position;
  game.hasSnapshot = true;
  return true;
}

}  // namespace

bool Parse(const uint8_t* bytes, std::size_t size, clSavedGame& game) {
  game = clSavedGame{};
  if (!bytes || size < kHeaderSize) return false;
  Reader in(bytes, size);
  const auto* name = reinterpret_cast<const char*>(bytes);
  game.name.assign(name, strnlen(name, kNameSize - 1));
  in.Skip(kNameSize);
  int32_t count = 0, position = 0;
  in.Int(game.gameNumber);
  in.Byte(game.guaranteed);
  in.Skip(3);
  in.Int(game.elapsed);
  in.Int(count);
  in.Int(position);
  if (game.gameNumber < 1) return false;
  game.guaranteed = game.guaranteed ? 1 : 0;
  if (count < 0 || position < 0 || position > count) return false;
  if (!ReadRecords(in, count, game.history.records)) return false;
  game.history.position = position;
  // Chunks to the end of the file: type and length, then the body.
  while (in.Left() >= 8) {
    int32_t type = 0, length = 0;
    in.Int(type);
    in.Int(length);
    if (length < 0) break;
    if (type == kChunkSnapshot) {
      if (length < 8 || !ReadSnapshot(in, game)) return false;
      if (!in.Skip(static_cast<std::size_t>(length) - 8)) break;
    } else if (!in.Skip(static_cast<std::size_t>(length))) {
      break;
    }
  }
  return true;
}

std::vector<uint8_t> Serialize(const clSavedGame& game) {
  std::vector<uint8_t> out(kNameSize, 0);
  std::memcpy(out.data(), game.name.data(), std::min(game.name.size(), kNameSize - 1));
  PutInt(out, game.gameNumber);
  out.push_back(game.guaranteed);
  out.insert(out.end(), 3, 0);
  PutInt(out, game.elapsed);
  PutInt(out, static_cast<int32_t>(game.history.records.size()));
  PutInt(out, game.history.position);
  PutRecords(out, game.history.records);
  if (game.hasSnapshot && !game.history.records.empty()) {
    PutInt(out, kChunkSnapshot);
    PutInt(out, 8);
    PutInt(out, static_cast<int32_t>(game.snapshot.records.size()));
    PutInt(out, game.snapshot.position);
    PutRecords(out, game.snapshot.records);
  }
  return out;
}

bool Read(const std::string& path, const std::string& player, clSavedGame& game) {
  clDataFile file;
  if (!file.Open(path, player)) return false;
  const std::unique_ptr<clMemory> block = file.ReadAll(kMaxFileSize);
  file.Close();
  if (!block) return false;
  // ReadAll adds a terminating zero byte.
  return Parse(block->Data(), static_cast<std::size_t>(block->Size()) - 1, game);
}

bool Write(const std::string& path, const std::string& player, const clSavedGame& game) {
  const std::vector<uint8_t> bytes = Serialize(game);
  if (bytes.size() > kMaxFileSize) return false;
  clDataFile file;
  if (!file.Create(path, player)) return false;
  // The previous save is replaced only once the new one is whole on disk.
  if (!file.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) {
    file.Discard();
    return false;
  }
  return file.Commit();
}

}  // namespace savedgame
