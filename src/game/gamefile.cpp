/*
 * Converts saved games between bytes and a clGameFile: Serialize writes the header, the history
 * and an optional snapshot chunk, and Parse takes them back in the same order. The record layout
 * is left to the codec, so both directions need the same one. Parse clears its result first, but a
 * refusal part way leaves what was read until then, so the result counts only when it returns
 * true.
 */
#include "game/gamefile.h"

#include <algorithm>
#include <cstring>

// The room is checked first, so a failed read changes neither the position nor the value. The
// lowest byte comes first: 2C 01 00 00 gives 44 + 256 = 300.
bool clByteReader::Int(int32_t& value) {
  if (Left() < 4) return false;
  uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[at_ + i]) << (8 * i);
  value = static_cast<int32_t>(u);
  at_ += 4;
  return true;
}

bool clByteReader::Byte(uint8_t& value) {
  if (Left() < 1) return false;
  value = bytes_[at_++];
  return true;
}

bool clByteReader::Skip(std::size_t n) {
  if (Left() < n) return false;
  at_ += n;
  return true;
}

void gamefile::PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

bool clPairCodec::ReadMove(clByteReader& in, clMoveList& list) const {
  int32_t a = 0, b = 0;
  if (!in.Int(a) || !in.Int(b)) return false;
  // Two negative numbers are a mark and two others a pair; one of each is no record and refuses
  // the file.
  if (a < 0 && b < 0) {
    list.AppendMark();
    return true;
  }
  if (a < 0 || b < 0) return false;
  list.AppendPair(a, b);
  return true;
}

void clPairCodec::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  gamefile::PutInt(out, move.isPair ? move.tileA : -1);
  gamefile::PutInt(out, move.isPair ? move.tileB : -1);
}

namespace {

// `count` records, then the position; the list holds exactly what was read.
bool ReadHistory(clByteReader& in, int32_t count, int32_t position, const clMoveCodec& codec, clMoveList& list) {
  list.Empty();
  if (count < 0 || position < 0 || position > count) return false;
  // Counting at least one byte per record keeps the division below valid. With 100 bytes left and
  // 8 per record, 12 records fit, so a count of 13 is refused before the list grows.
  const std::size_t least = std::max<std::size_t>(codec.MinRecordSize(), 1);
  if (static_cast<std::size_t>(count) > in.Left() / least) return false;
  for (int32_t i = 0; i < count; ++i) {
    // Appending at the end never meets a redo region, so every record counts.
    if (!codec.ReadMove(in, list) || list.End() != static_cast<std::size_t>(i) + 1) return false;
  }
  // A position below the count turns the records after it into the redo region.
  list.SetPosition(static_cast<std::size_t>(position));
  return true;
}

void PutHistory(std::vector<uint8_t>& out, const clMoveList& list, const clMoveCodec& codec) {
  // Runs to End rather than to the position, so undone moves are saved too.
  for (std::size_t i = 0; i < list.End(); ++i) codec.WriteMove(out, list.At(i));
}

bool ReadSnapshot(clByteReader& in, const clMoveCodec& codec, clGameFile& file) {
  int32_t end = 0, position = 0;
  if (!in.Int(end) || !in.Int(position)) return false;
  if (!ReadHistory(in, end, position, codec, file.snapshot)) return false;
  file.hasSnapshot = true;
  return true;
}

}  // namespace

std::string gamefile::NameOf(const uint8_t* bytes, std::size_t size) {
  if (!bytes || size < kNameSize) return {};
  const auto* name = reinterpret_cast<const char*>(bytes);
  return std::string(name, strnlen(name, kNameSize - 1));
}

bool gamefile::Parse(const uint8_t* bytes, std::size_t size, const clMoveCodec& codec, clGameFile& file) {
  file.name.clear();
  file.gameNumber = 0;
  file.mark = 0;
  file.elapsed = 0;
  file.history.Empty();
  file.hasSnapshot = false;
  file.snapshot.Empty();
  if (!bytes || size < kHeaderSize) return false;
  clByteReader in(bytes, size);
  file.name = NameOf(bytes, size);
  in.Skip(kNameSize);
  int32_t count = 0, position = 0;
  // These reads need no test: the size check above covers the whole header, 64 + 4 + 1 + 3 + 4 + 4
  // + 4 = 84 bytes.
  in.Int(file.gameNumber);
  in.Byte(file.mark);
  in.Skip(3);
  in.Int(file.elapsed);
  in.Int(count);
  in.Int(position);
  if (file.gameNumber < 1) return false;
  file.mark = file.mark ? 1 : 0;
  if (!ReadHistory(in, count, position, codec, file.history)) return false;
  // Chunks to the end of the file: type and length, then the body.
  while (in.Left() >= 8) {
    int32_t type = 0, length = 0;
    in.Int(type);
    in.Int(length);
    // Tested before the type, so a snapshot chunk with a negative length just ends the chunks,
    // while one with 0 to 7 refuses the file.
    if (length < 0) break;
    if (type == kChunkSnapshot) {
      if (length < 8 || !ReadSnapshot(in, codec, file)) return false;
      // The length covers only the two counts, not the records that ReadSnapshot has consumed
      // after them. Three pairs take 8 + 24 = 32 bytes, yet the chunk says 8, and nothing is left
      // to skip.
      if (!in.Skip(static_cast<std::size_t>(length) - 8)) break;
    } else if (!in.Skip(static_cast<std::size_t>(length))) {
      break;
    }
  }
  return true;
}

std::vector<uint8_t> gamefile::Serialize(const clGameFile& file, const clMoveCodec& codec) {
  std::vector<uint8_t> out(kNameSize, 0);
  // At most 63 bytes are copied, so the zero-filled field keeps a terminator.
  std::memcpy(out.data(), file.name.data(), std::min(file.name.size(), kNameSize - 1));
  PutInt(out, file.gameNumber);
  out.push_back(file.mark);
  out.insert(out.end(), 3, 0);
  PutInt(out, file.elapsed);
  PutInt(out, static_cast<int32_t>(file.history.End()));
  PutInt(out, static_cast<int32_t>(file.history.Position()));
  PutHistory(out, file.history, codec);
  if (file.hasSnapshot && file.history.End() > 0) {
    PutInt(out, kChunkSnapshot);
    PutInt(out, 8);
    PutInt(out, static_cast<int32_t>(file.snapshot.End()));
    PutInt(out, static_cast<int32_t>(file.snapshot.Position()));
    PutHistory(out, file.snapshot, codec);
  }
  return out;
}
