/*
 * Moves the program options and a player's settings between one in-memory record and the registry:
 * an options key, a key per player and, below that, a key per game. Four tables pair stored value
 * names with fields, and resetting, reading and writing a player all loop over them, so a further
 * player value of these types needs a field and one table entry. LoadOptions brings in the current
 * player's name; the operations on games, column widths and saving then build their key from it
 * and do nothing useful while it is empty. The remaining code keeps the two tile set slots in step
 * with their list positions and picks the data folder.
 */
#include "playerdata/settings.h"

#include <cstring>

#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"

const char* const clSettings::kOptionsKey = "software\\Vantrel\\TSLN\\2.0\\options";
const char* const clSettings::kPlayersKey = "software\\Vantrel\\TSLN\\2.0\\players";

namespace {

// Sixteen entries of four bytes each make up the 64-byte "colors" value, so this table,
// customColours and the buffers in LoadOptions and SaveOptions must keep the same size.
constexpr std::array<uint32_t, 16> kStandardColours = {
    Rgb(0, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 128, 0),     Rgb(0, 128, 128),
    Rgb(128, 0, 0),   Rgb(128, 0, 128),   Rgb(128, 128, 0),   Rgb(128, 128, 128),
    Rgb(192, 192, 192), Rgb(0, 0, 255),   Rgb(0, 255, 0),     Rgb(0, 255, 255),
    Rgb(255, 0, 0),   Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255)};

// Addresses of ours; a distribution may name others in the options key.
// The product pages and the scores default to a tsln-scored on this
// machine (its default address), so a fresh installation works end to end.
constexpr const char* kWebAddress = "http://127.0.0.1:8642";
constexpr const char* kSupportAddress = "support@tessellan.example";
constexpr const char* kScoreHost = "http://127.0.0.1:8642";

// The player values, by type. Reading, writing and creating a player all
// walk these tables, so the three can never disagree.
template <typename T>
struct Value {
  const char* name;
  // A pointer to member names the field without an object, so one table serves both the live
  // record and a temporary one holding defaults. Fields inherited from clDisplayOptions fit as
  // well, because a pointer to a base member converts to one of the derived class.
  T clSettings::*field;
};
using FlagValue = Value<bool>;
using DwordValue = Value<uint32_t>;
using IntValue = Value<int32_t>;
using TextValue = Value<std::string>;

// The texts are the names under which the values are stored. Renaming one orphans what players
// have already saved, and the field falls back to its default at the next load.
constexpr FlagValue kFlagValues[] = {
    {"sounds", &clSettings::sounds},
    {"toolbar", &clSettings::toolbar},
    {"statusbar", &clSettings::statusbar},
    {"showtimer", &clSettings::showTimer},
    {"datetime", &clSettings::dateTime},
    {"autoscroll", &clSettings::autoScroll},
    {"taskbaricon", &clSettings::taskbarIcon},
    {"listlabels", &clSettings::listLabels},
    {"gamelabels", &clSettings::gameLabels},
    {"autosave", &clSettings::autoSave},
    {"prompt", &clSettings::prompt},
    {"blockdrag", &clSettings::blockDrag},
    {"animation", &clSettings::animation},
    {"climbmode", &clSettings::climbMode},
    {"forcevirtual", &clSettings::forceVirtual},
    {"online", &clSettings::online},
    {"guaranteed", &clSettings::guaranteed},
    {"Shading", &clSettings::shading},
    {"DynamicShading", &clSettings::dynamicShading},
    {"BlockShading", &clSettings::blockShading},
    {"FreeShading", &clSettings::freeShading},
    {"Highlighting", &clSettings::highlighting},
    {"SmartHint", &clSettings::smartHint},
};

constexpr DwordValue kDwordValues[] = {
    {"virtualwidth", &clSettings::virtualWidth},
    {"virtualheight", &clSettings::virtualHeight},
    {"color", &clSettings::globalColour},
    {"timeout", &clSettings::timeout},
    {"ShadeColor", &clSettings::shadeColour},
    {"BlockColor", &clSettings::blockColour},
    {"FreeColor", &clSettings::freeColour},
    {"HighlightColor", &clSettings::highlightColour},
};

// Signed fields have a table of their own because they are cast to uint32_t for writing; a
// negative number is stored as its 32-bit pattern, -1 as 4294967295.
constexpr IntValue kIntValues[] = {
    {"background", &clSettings::globalBackground},
    {"mintilewidth", &clSettings::minTileWidth},
    {"maxtilewidth", &clSettings::maxTileWidth},
    {"mintileheight", &clSettings::minTileHeight},
    {"maxtileheight", &clSettings::maxTileHeight},
    {"view", &clSettings::view},
    {"filter", &clSettings::filter},
    {"sort", &clSettings::sort},
    {"played", &clSettings::played},
    {"recent", &clSettings::recent},
    {"gridsize", &clSettings::gridSize},
};

constexpr TextValue kTextValues[] = {
    {"tiles", &clSettings::tileSetFile},
    {"normal", &clSettings::solitaireTileSet},
    {"abstract", &clSettings::matchingTileSet},
    {"image", &clSettings::globalImage},
    {"name", &clSettings::onlineName},
    {"location", &clSettings::onlineLocation},
    {"email", &clSettings::onlineEmail},
};

// Brings a text to the length its reader accepts: kNameCapacity counts the terminator, so 63
// characters remain. It is applied to stored texts and to key names alike.
std::string Name(const std::string& text) { return kest::Truncate(text, clSettings::kNameCapacity); }

// Lowest byte first, whatever the byte order of the machine: 0x00FF8040 becomes 40 80 FF 00.
// GetDword is the exact inverse, and the two must change together.
void PutDword(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetDword(const uint8_t* bytes) {
  // Each byte is widened before the shift. A plain uint8_t would be promoted to int, and a top
  // byte of 0x80 or more shifted by 24 would run into the sign bit.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

clSettings::clSettings()
    : customColours(kStandardColours), webAddress(kWebAddress), supportAddress(kSupportAddress) {
  // Goes through SetScoreHost so that the three addresses derived from the host are filled in as
  // well.
  SetScoreHost(kScoreHost);
}

// The host and the three addresses built from it change together here; assigning scoreHost alone
// would leave them pointing at the previous host. The host must come without a trailing slash,
// since every appended path begins with one.
void clSettings::SetScoreHost(const std::string& host) {
  scoreHost = host;
  listingUrl = host + "/topscores/scores/tsln/listing.html";
  scoresBaseUrl = host + "/topscores/scores/tsln";
  submitUrl = host + "/topscores/tsln/submit.php";
}

// A player's values that were never stored keep the defaults, not what the
// previous player had.
void clSettings::ResetPlayerValues() {
  // A freshly constructed record supplies the defaults, so the member initialisers remain their
  // one source. Fields outside the four tables, such as playerName, the tile set list and
  // screenWidth, are left as they are.
  const clSettings defaults;
  for (const FlagValue& v : kFlagValues) this->*v.field = defaults.*v.field;
  for (const DwordValue& v : kDwordValues) this->*v.field = defaults.*v.field;
  for (const IntValue& v : kIntValues) this->*v.field = defaults.*v.field;
  for (const TextValue& v : kTextValues) this->*v.field = defaults.*v.field;
}

// ------------------------------------------------------------------ options

void clSettings::LoadOptions() {
  // Set before the key is opened, so the standard colours are there even when no options were ever
  // stored.
  customColours = kStandardColours;
  clRegistryKey key;
  if (!key.Open(kOptionsKey)) return;
  key.ReadString("source", source, kNameCapacity);
  uint8_t colours[64];
  // The buffer is filled with the present colours first, so any byte the read does not supply
  // still holds a valid colour in stored form.
  for (int i = 0; i < 16; ++i) PutDword(colours + 4 * i, customColours[static_cast<std::size_t>(i)]);
  if (key.ReadData("colors", colours, sizeof colours)) {
    for (int i = 0; i < 16; ++i) customColours[static_cast<std::size_t>(i)] = GetDword(colours + 4 * i);
  }
  uint8_t placement[sizeof(clWindowPlacement)];
  // The placement is read into a byte copy and reaches the record only when the read succeeds; a
  // failed read leaves the window placement as it was.
  std::memcpy(placement, &windowPlacement, sizeof placement);
  if (key.ReadData("position", placement, sizeof placement)) std::memcpy(&windowPlacement, placement, sizeof placement);
  key.ReadString("player", playerName, kNameCapacity);
  key.ReadBool("help", showHelpAtStart);
  key.ReadString("website", webAddress, kAddressCapacity);
  key.ReadString("support", supportAddress, kAddressCapacity);
  std::string host;
  // Forty bytes are held back for the path that SetScoreHost appends. The longest one, for the
  // listing, takes 35 characters, so a host of 199 characters gives an address of 234, within the
  // 239 that kAddressCapacity allows.
  if (key.ReadString("scores", host, kAddressCapacity - 40)) SetScoreHost(host);
}

void clSettings::SaveOptions() const {
  clRegistryKey key;
  if (!key.Create(kOptionsKey)) return;
  uint8_t colours[64];
  for (int i = 0; i < 16; ++i) PutDword(colours + 4 * i, customColours[static_cast<std::size_t>(i)]);
  key.WriteBinary("colors", colours, sizeof colours);
  key.WriteBinary("position", &windowPlacement, sizeof windowPlacement);
  // Without a current player the stored name stays, so the last player remains the one offered by
  // LoadOptions.
  if (!playerName.empty()) key.WriteString("player", Name(playerName));
  key.WriteBool("help", showHelpAtStart);
}

// ------------------------------------------------------------ player values

std::string clSettings::PlayerKeyPath(const std::string& name) {
  // The name is shortened before it becomes a key name, so lookups with the full and with the
  // shortened name reach the same key. Two names that agree in their shortened form share one key.
  return std::string(kPlayersKey) + "\\" + clRegistryKey::KeyName(Name(name));
}

std::string clSettings::GameKeyPath(const std::string& player, const std::string& game) {
  return PlayerKeyPath(player) + "\\" + clRegistryKey::KeyName(Name(game));
}

void clSettings::ReadPlayerValues(const clRegistryKey& key) {
  // The field itself is passed as the target, so a value missing from the key leaves what the
  // field held before. That is why LoadPlayer resets the fields first.
  for (const FlagValue& v : kFlagValues) key.ReadBool(v.name, this->*v.field);
  for (const DwordValue& v : kDwordValues) key.ReadDword(v.name, this->*v.field);
  for (const IntValue& v : kIntValues) key.ReadDword(v.name, this->*v.field);
  for (const TextValue& v : kTextValues) key.ReadString(v.name, this->*v.field, kNameCapacity);
}

void clSettings::WritePlayerValues(clRegistryKey& key) const {
  for (const FlagValue& v : kFlagValues) key.WriteBool(v.name, this->*v.field);
  for (const DwordValue& v : kDwordValues) key.WriteDword(v.name, this->*v.field);
  for (const IntValue& v : kIntValues) key.WriteDword(v.name, static_cast<uint32_t>(this->*v.field));
  for (const TextValue& v : kTextValues) key.WriteString(v.name, Name(this->*v.field));
}

bool clSettings::LoadPlayer(const std::string& name) {
  if (name.empty()) return false;
  clRegistryKey key;
  // Opened before anything is reset: for an unknown player the record must stay untouched. The
  // reset then has to precede the read, or it would wipe the values just loaded.
  if (!key.Open(PlayerKeyPath(name))) return false;
  ResetPlayerValues();
  ReadPlayerValues(key);
  // Labels do not fit on a narrow screen.
  if (screenWidth > 0 && screenWidth < 800) listLabels = gameLabels = false;
  return true;
}

void clSettings::SavePlayer() const {
  if (playerName.empty()) return;
  clRegistryKey key;
  if (key.Create(PlayerKeyPath(playerName))) WritePlayerValues(key);
}

// Does not look for an existing player: creating a name that already has a key writes the defaults
// over its values. PlayerExists gives the answer beforehand.
bool clSettings::CreatePlayer(const std::string& name) {
  if (name.empty()) return false;
  clRegistryKey key;
  if (!key.Create(PlayerKeyPath(name))) return false;
  const clSettings defaults;
  // Written from a separate record, so creating a player does not disturb the settings of the
  // current one.
  defaults.WritePlayerValues(key);
  return true;
}

bool clSettings::PlayerExists(const std::string& name) {
  clRegistryKey key;
  return !name.empty() && key.Open(PlayerKeyPath(name));
}

// ---------------------------------------------------------- per-game values

bool clSettings::CreateGameKey(const std::string& game, clRegistryKey& key) const {
  // The names are tested before the path is built, so an empty player or game never leads to a key
  // being created.
  return !playerName.empty() && !game.empty() && key.Create(GameKeyPath(playerName, game));
}

bool clSettings::OpenGameKey(const std::string& game, clRegistryKey& key) const {
  return !playerName.empty() && !game.empty() && key.Open(GameKeyPath(playerName, game));
}

void clSettings::ReadGameValues(const std::string& game) {
  // The resets come before the key is opened. A game without a key therefore gets number 0, no
  // favourite mark and the global background instead of the values of the game read before it.
  gameNumber = 0;
  favorite = false;
  UseGlobalBackground();
  clRegistryKey key;
  if (!OpenGameKey(game, key)) return;
  key.ReadDword("Game", gameNumber);
  key.ReadBool("Favorite", favorite);
  key.ReadDword("background", background);
  key.ReadDword("color", colour);
  key.ReadString("image", image, kNameCapacity);
}

void clSettings::WriteGameValues(const std::string& game) const {
  clRegistryKey key;
  if (!CreateGameKey(game, key)) return;
  key.WriteDword("Game", static_cast<uint32_t>(gameNumber));
  key.WriteBool("Favorite", favorite);
  key.WriteDword("background", static_cast<uint32_t>(background));
  // The colour is stored for the two kinds that draw with it and the image for the two that show
  // one; with the global kind neither is written.
  if (background == kBackgroundColour || background == kBackgroundFaded) key.WriteDword("color", colour);
  if (background == kBackgroundStretched || background == kBackgroundTiled) key.WriteString("image", Name(image));
}

std::array<int32_t, clSettings::kColumnCount> clSettings::ReadColumnWidths() const {
  // Starts from the defaults, so a player without a key, or a key lacking some of "column0" to
  // "column10", still gives a usable width for every column.
  std::array<int32_t, kColumnCount> widths = kDefaultColumnWidths;
  clRegistryKey key;
  if (playerName.empty() || !key.Open(PlayerKeyPath(playerName))) return widths;
  for (int i = 0; i < kColumnCount; ++i) key.ReadDword(kest::Format("column%d", i), widths[static_cast<std::size_t>(i)]);
  return widths;
}

void clSettings::WriteColumnWidths(const std::array<int32_t, kColumnCount>& widths) const {
  clRegistryKey key;
  if (playerName.empty() || !key.Create(PlayerKeyPath(playerName))) return;
  for (int i = 0; i < kColumnCount; ++i) {
    key.WriteDword(kest::Format("column%d", i), static_cast<uint32_t>(widths[static_cast<std::size_t>(i)]));
  }
}

// -------------------------------------------------------------- backgrounds

void clSettings::UseGlobalBackground() {
  background = kBackgroundGlobal;
  colour = globalColour;
  image = globalImage;
}

// `global` picks the pair that is written. Changing the global pair leaves the effective kind and
// colour alone until UseGlobalBackground is called.
void clSettings::SetBackgroundColour(uint32_t value, bool global) {
  (global ? globalBackground : background) = kBackgroundColour;
  (global ? globalColour : colour) = value;
}

void clSettings::SetFadedColour(uint32_t value, bool global) {
  (global ? globalBackground : background) = kBackgroundFaded;
  (global ? globalColour : colour) = value;
}

// ------------------------------------------------------------ tile set slots

bool clSettings::SelectTileSet(const std::string& description) {
  // Takes the first entry with this description and changes only the file in use. The slots and
  // their positions follow when one of the UseAs methods is called.
  for (const clTileSetEntry& entry : tileSets) {
    if (kest::EqualsNoCase(entry.description, description)) {
      tileSetFile = Name(entry.path);
      return true;
    }
  }
  return false;
}

bool clSettings::FindTileSet(const std::string& file, int32_t& position) const {
  bool found = false;
  for (std::size_t i = 0; i < tileSets.size(); ++i) {
    // The loop runs on after a hit, so a file listed at positions 2 and 5 gives 5.
    if (kest::EqualsNoCase(tileSets[i].path, file)) {
      position = static_cast<int32_t>(i);
      found = true;
    }
  }
  return found;
}

// The set in use goes into the slot and the position is looked up from it. An unlisted file leaves
// the earlier position standing, because the result of FindTileSet is not used here.
void clSettings::UseAsSolitaireTileSet() {
  solitaireTileSet = tileSetFile;
  FindTileSet(solitaireTileSet, solitaireIndex);
}

void clSettings::UseAsMatchingTileSet() {
  matchingTileSet = tileSetFile;
  FindTileSet(matchingTileSet, matchingIndex);
}

// The opposite direction: the slot becomes the set in use. The lookup is repeated because the list
// may have changed since the position was stored.
int32_t clSettings::ActivateSolitaireTileSet() {
  tileSetFile = solitaireTileSet;
  FindTileSet(tileSetFile, solitaireIndex);
  return solitaireIndex;
}

int32_t clSettings::ActivateMatchingTileSet() {
  tileSetFile = matchingTileSet;
  FindTileSet(tileSetFile, matchingIndex);
  return matchingIndex;
}

// Positions are plain indexes into tileSets, so they have to be found again whenever that list is
// rebuilt or the slot files change.
void clSettings::FindTileSetPositions() {
  FindTileSet(solitaireTileSet, solitaireIndex);
  FindTileSet(matchingTileSet, matchingIndex);
}

// ---------------------------------------------------------------- data path

void clSettings::SaveDataPath() const {
  // A folder too long to store whole is not stored at all.
  const std::string folder = kest::CurrentFolder();
  // The capacity includes the terminator, so 259 characters is the longest folder stored. A
  // shortened path would name a different folder.
  if (folder.empty() || folder.size() >= kPathCapacity) return;
  // The same folder as stored is not written again: every start would
  // otherwise rewrite (and flush) the whole settings file.
  clRegistryKey key;
  std::string stored;
  if (key.Open(kOptionsKey) && key.ReadString("path", stored, kPathCapacity) && stored == folder) return;
  if (key.Create(kOptionsKey)) key.WriteString("path", folder);
}

bool clSettings::RestoreDataPath() const {
  // The asterisk stands for "no path stored": it remains when the key or the value is missing, and
  // the test below then leaves the current folder alone.
  std::string path = "*";
  clRegistryKey key;
  if (key.Open(kOptionsKey)) key.ReadString("path", path, kPathCapacity);
  if (path.empty() || path[0] == '*') return false;
  return kest::SetFolder(path);
}

bool clSettings::ChooseDataPath(const std::function<bool()>& loadPicture) const {
  if (loadPicture()) {
    SaveDataPath();
    return true;
  }
  // The result is not needed: the second attempt at the picture decides, whether or not the folder
  // changed. A success here saves nothing, as the path came from the key.
  RestoreDataPath();
  return loadPicture();
}

clSettings& Settings() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  static clSettings settings;
  return settings;
}
