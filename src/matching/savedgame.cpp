/*
 * Converts saved games between the plain struct used here and the game layer's file form, and
 * moves them to and from disk. Reading goes from file bytes through the shared parser to the
 * struct; writing builds the whole byte image first and only then touches the disk. Move lists are
 * copied with their redo region, so a position may lie before the last record.
 */
#include "matching/savedgame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <limits>

#include "game/gamefile.h"
#include "kestlib/file.h"

namespace savedgame {
namespace {

clSavedHistory ToSaved(const clMoveList& list) {
  clSavedHistory saved;
  saved.position = static_cast<int32_t>(list.Position());
  saved.records.reserve(list.End());
  for (std::size_t i = 0; i < list.End(); ++i) {
    const clMove& m = list.At(i);
    saved.records.push_back(m.isPair ? clSavedRecord::Pair(m.tileA, m.tileB) : clSavedRecord::Shuffle());
  }
  return saved;
}

// Rebuilds the list from nothing and sets the position last, when all records are in. A negative
// position becomes 0, since a cast of -1 to size_t would give a huge value.
void FromSaved(const clSavedHistory& saved, clMoveList& list) {
  list.Empty();
  for (const clSavedRecord& r : saved.records) {
    if (r.IsShuffle()) {
      list.AppendMark();
    } else {
      list.AppendPair(r.a, r.b);
    }
  }
  list.SetPosition(static_cast<std::size_t>(std::max(saved.position, 0)));
}

}  // namespace

clSavedGame FromFile(const clGameFile& file) {
  clSavedGame game;
  game.name = file.name;
  game.gameNumber = file.gameNumber;
  game.guaranteed = file.mark;
  game.elapsed = file.elapsed;
  game.history = ToSaved(file.history);
  game.hasSnapshot = file.hasSnapshot;
  if (file.hasSnapshot) game.snapshot = ToSaved(file.snapshot);
  return game;
}

clGameFile ToFile(const clSavedGame& game) {
  clGameFile file;
  file.name = game.name;
  file.gameNumber = game.gameNumber;
  file.mark = game.guaranteed;
  file.elapsed = game.elapsed;
  FromSaved(game.history, file.history);
  file.hasSnapshot = game.hasSnapshot;
  if (game.hasSnapshot) FromSaved(game.snapshot, file.snapshot);
  return file;
}

bool Parse(const uint8_t* bytes, std::size_t size, clSavedGame& game) {
  clGameFile file;
  const bool parsed = gamefile::Parse(bytes, size, clPairCodec(), file);
  // A failed parse leaves no half-read history behind: the game is reset to defaults, and only the
  // name the parser got to is kept.
  game = parsed ? FromFile(file) : clSavedGame{};
  if (!parsed) game.name = file.name;
  return parsed;
}

// Writes the positions as given, also those no game could have: tests and
// tools make damaged files with it.
std::vector<uint8_t> Serialize(const clSavedGame& game) {
  std::vector<uint8_t> out = gamefile::Serialize(ToFile(game), clPairCodec());
  // Overwrites bytes in place and never grows the buffer, so the offset must lie inside what was
  // serialized.
  auto put = [&out](std::size_t at, int32_t value) {
    std::vector<uint8_t> bytes;
    gamefile::PutInt(bytes, value);
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  };
  // ToFile has already raised negative positions to 0, so the raw values are patched in
  // afterwards. The history position ends the header, at byte 80; with 3 records the snapshot
  // position is at 84 + 24 + 12 = 120. An empty history has no snapshot chunk to patch.
  put(kHeaderSize - 4, game.history.position);
  if (game.hasSnapshot && !game.history.records.empty())
    put(kHeaderSize + kRecordSize * game.history.records.size() + 12, game.snapshot.position);
  return out;
}

bool Read(const std::string& path, const std::string& player, clSavedGame& game) {
  clDataFile file;
  // A failure to open or read leaves game untouched, while a failed Parse overwrites it.
  if (!file.Open(path, player)) return false;
  const std::unique_ptr<clMemory> block = file.ReadAll(kMaxFileSize);
  file.Close();
  if (!block) return false;
  // ReadAll adds a terminating zero byte.
  return Parse(block->Data(), static_cast<std::size_t>(block->Size()) - 1, game);
}

bool Write(const std::string& path, const std::string& player, const clSavedGame& game) {
  const std::vector<uint8_t> bytes = Serialize(game);
  // The same limit as in Read, checked before Create so that an oversized game never starts a new
  // file. It also keeps the size within int32 for the cast below.
  if (bytes.size() > kMaxFileSize) return false;
  clDataFile file;
  if (!file.Create(path, player)) return false;
  // The previous save is replaced only once the new one is whole on disk.
  if (!file.Write(bytes.data(), static_cast<int32_t>(bytes.size()))) {
    file.Discard();
    return false;
  }
  // The save counts as done only when Commit succeeds, so its result is the answer.
  return file.Commit();
}

}  // namespace savedgame
