/*
 * Reads and writes the saver's registry values and lists the tile sets it can offer. Values are
 * layered: defaults first, then the game's keys, then the saver's own key. Load reads them, enters
 * the data folder and only then builds the list, because the first search pattern is relative to
 * the current folder. Save writes the values back without the list.
 */
#include "saver/settings.h"

#include <algorithm>
#include <cctype>

#include "graphics/tileset.h"
#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"

namespace {

constexpr char kOldKindMark[] = "  [TSLN1]";

bool UsableFolder(const std::string& folder) { return !folder.empty() && folder[0] != '*'; }

void AddFiles(const std::string& pattern, std::vector<std::string>& files) {
  clFileFinder finder;
  for (bool more = finder.First(pattern); more; more = finder.Next()) {
    std::string path;
    if (!finder.IsFolder() && finder.Path(path)) files.push_back(path);
  }
}

}  // namespace

std::string SaverDescription(const std::string& gameDescription) {
  const std::string mark = kOldKindMark;
  // The size test comes first because the subtraction would wrap for a text shorter than the mark.
  // The mark has 9 characters, so "Classic  [TSLN1]" with 16 is cut to the 7 of "Classic".
  if (gameDescription.size() >= mark.size() &&
      gameDescription.compare(gameDescription.size() - mark.size(), mark.size(), mark) == 0)
    return gameDescription.substr(0, gameDescription.size() - mark.size());
  return gameDescription;
}

std::string GameFolder(const char* key, bool* exists) {
  clRegistryKey options;
  std::string folder;
  const bool open = options.Open(key);
  // Reported apart from the folder, since a key can exist without a usable path. ReadValues turns
  // to the 1.0 key only when the 2.0 key is missing.
  if (exists) *exists = open;
  if (open) options.ReadString("path", folder, kest::kPathCapacity);
  return folder;
}

std::vector<clSaverTileSet> BuildSaverTileSetList(const std::string& gameFolder, const std::string& olderFolder) {
  std::vector<std::string> files;
  // The order of the searches matters: of two files with the same description the first found is
  // listed, so the current folder comes before the game's folders and the older game's comes last.
  AddFiles("*.tiles", files);
  if (UsableFolder(gameFolder)) {
    AddFiles(gameFolder + kest::kSeparator + "*.tiles", files);
    const std::string below = gameFolder + kest::kSeparator + "tilesets";
    if (below.size() < kest::kPathCapacity) AddFiles(below + kest::kSeparator + "*.tiles", files);
  }
  if (UsableFolder(olderFolder)) AddFiles(olderFolder + kest::kSeparator + "*.tiles", files);

  std::vector<clSaverTileSet> list;
  clTileSetInfo info;
  for (const std::string& file : files) {
    if (list.size() >= files.size()) break;
    // Damaged files are left out: the saver could not show them anyway.
    if (!info.Read(file)) continue;
    const std::string description = SaverDescription(info.description);
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const clSaverTileSet& e) { return e.description == description; });
    if (!listed) list.push_back({file, description});
  }
  return list;
}

std::string clSaverSettings::DescriptionOf(const std::string& file) const {
  for (const clSaverTileSet& e : tileSets)
    if (kest::EqualsNoCase(e.file, file)) return e.description;
  // back() needs at least one entry, hence the test for an empty list.
  return tileSets.empty() ? std::string() : tileSets.back().description;
}

// Starts by replacing the whole struct, so values from an earlier read do not linger; the tile set
// list is emptied too and is filled again only by Load.
void clSaverSettings::ReadValues() {
  *this = clSaverSettings();
  bool newer = false;
  path = GameFolder(kOptionsKey, &newer);
  if (!newer) path = GameFolder(kOldOptionsKey);
  ReadWebAddress();
  clRegistryKey key;
  // Until the saver has saved once there may be no key; the defaults then stand, together with the
  // game's path and web address.
  if (!key.Open(kKey)) return;
  key.ReadString("path", path, kest::kPathCapacity);
  key.ReadDword("background", background);
  key.ReadDword("color", color);
  key.ReadString("image", image, kest::kPathCapacity);
  key.ReadString("tileset", tileset, kest::kPathCapacity);
  key.ReadBool("reset", reset);
  key.ReadDword("minutes", minutes);
  std::string own;
  // Read into a separate string so that an empty or retired entry does not displace the game's
  // address already in `web`.
  if (key.ReadString("web", own, kest::kPathCapacity) && !own.empty() && own != kRetiredWebAddress) web = own;
}

void clSaverSettings::ReadWebAddress() {
  clRegistryKey options;
  if (options.Open(kOptionsKey)) options.ReadString("website", web, kest::kPathCapacity);
}

void clSaverSettings::Load() {
  ReadValues();
  // Without an installation folder of its own the saver uses the data
  // files that lie beside the program.
  const std::string folder = UsableFolder(path) ? path : kest::DataFolder();
  // A folder that is named but cannot be entered, such as one since removed, also gives way to the
  // data folder.
  if (!kest::SetFolder(folder)) kest::SetFolder(kest::DataFolder());
  // Without the game's folder the shipped sets beside the program count.
  std::string game = GameFolder(kOptionsKey);
  if (!UsableFolder(game)) game = kest::DataFolder();
  tileSets = BuildSaverTileSetList(game, GameFolder(kOldOptionsKey));
}

bool clSaverSettings::Save() const {
  clRegistryKey key;
  if (!key.Create(kKey)) return false;
  bool ok = key.WriteString("path", path);
  // `ok` stands on the right of && so that the write is still tried after an earlier one failed;
  // the other order would skip the remaining values.
  ok = key.WriteDword("background", background) && ok;
  ok = key.WriteDword("color", color) && ok;
  ok = key.WriteString("image", image) && ok;
  ok = key.WriteString("tileset", tileset) && ok;
  ok = key.WriteBool("reset", reset) && ok;
  ok = key.WriteDword("minutes", minutes) && ok;
  // Only an address of the saver's own is stored; the game's stays the game's.
  std::string game;
  clRegistryKey options;
  if (options.Open(kOptionsKey)) options.ReadString("website", game, kest::kPathCapacity);
  // ReadValues ignores an empty entry, so a saver that uses the game's address follows it when the
  // game's changes.
  ok = key.WriteString("web", web == game ? std::string() : web) && ok;
  // The values reach the disk as the key closes; a full disk says so here.
  return key.Close() && ok;
}
