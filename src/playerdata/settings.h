#pragma once
// The one record of program options and the current player's settings, and
// the registry keys they live in. Every part of the program reads and writes
// the fields directly; the operations here move them to and from the keys.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/displayoptions.h"

class clRegistryKey;

// One installed tile set as the settings see it: the file path the options
// name and the text menus and lists show.
struct clTileSetEntry {
  std::string path;
  std::string description;
  int32_t type = 0;
};

// What the choice of player at start ended with.
enum class clStartPlayer {
  kLoaded,     // an existing player was loaded
  kCreated,    // a new player was created: the caller rebuilds its statistics
  kCancelled,  // the name dialog was not confirmed: the start fails
};

// The display options (tile set in use, sizes, virtual screen, backgrounds,
// placement) come from clDisplayOptions.
class clSettings : public clDisplayOptions {
 public:
  // Texts are held in buffers of this many bytes, the terminator included.
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr std::size_t kPathCapacity = 260;
  static constexpr std::size_t kAddressCapacity = 240;
  static constexpr int kColumnCount = 11;
  static constexpr std::array<int32_t, kColumnCount> kDefaultColumnWidths = {200, 108, 52, 52, 56, 56,
                                                                             56,  140, 76, 52, 56};

  static const char* const kOptionsKey;  // "software\Vantrel\TSLN\2.0\options"
  static const char* const kPlayersKey;  // "software\Vantrel\TSLN\2.0\players"

  // Puts every default into the record.
  clSettings();

  // ---- Program-wide values (options key).
  std::string source;  // distribution tag appended to web addresses
  std::array<uint32_t, 16> customColours{};
  std::string playerName;  // the current player
  std::string gameName;    // the current game type, its per-game key name
  bool showHelpAtStart = true;
  // Compiled in; an options value "website", "support" or "scores" replaces
  // the address for a distribution, but nothing here ever writes them.
  std::string webAddress;      // product pages: followed by "/app/%s.html?"
  std::string supportAddress;  // named in the crash messages
  std::string scoreHost;       // "http://host" of the score service
  std::string listingUrl, scoresBaseUrl, submitUrl;

  // ---- Player values (player key), in the order of the first fourteen.
  bool sounds = true;
  bool toolbar = true;
  bool statusbar = true;
  bool showTimer = true;
  bool dateTime = true;
  bool autoScroll = true;
  bool taskbarIcon = false;
  bool listLabels = true;
  bool gameLabels = false;
  bool autoSave = true;
  bool prompt = true;
  bool blockDrag = true;
  bool animation = true;
  bool climbMode = false;

  std::string solitaireTileSet = "tsln.tiles";  // "normal": solitaire games and the game list
  std::string matchingTileSet = "tsln.tiles";   // "abstract": tile matching, puzzles, editor

  int32_t view = 0, filter = 0, sort = 0, played = 5, recent = 5;

  bool online = false;
  std::string onlineName, onlineLocation, onlineEmail;
  uint32_t timeout = 15;

  bool guaranteed = true;
  bool shading = true;
  bool blockShading = false;
  uint32_t blockColour = Rgb(0, 0, 0);
  bool freeShading = false;
  uint32_t freeColour = Rgb(255, 255, 128);
  bool highlighting = false;
  uint32_t highlightColour = Rgb(255, 0, 0);
  bool dynamicShading = true;
  int32_t gridSize = 0;
  // The matching game's smart hint: hints offer only pairs that keep the
  // game winnable. Off for a new player.
  bool smartHint = false;

  // ---- Run-time fields, never stored under these names.
  bool returnToEditor = false;
  bool usesMatchingTiles = false;
  int32_t gameNumber = 0;
  bool dealGuaranteed = true;
  bool autoPlay = true;
  bool favorite = false;
  bool gameShading = true;
  bool quick = false;

  std::vector<clTileSetEntry> tileSets;
  int32_t solitaireIndex = 0;
  int32_t matchingIndex = 0;

  std::string layoutName = "Standard";  // the current tile matching layout

  // Width of the screen in pixels, set by the program before players are
  // loaded; below 800 the label options are switched off. 0: not known.
  int screenWidth = 0;

  // ---- Options.
  void LoadOptions();
  void SaveOptions() const;

  // ---- Players.
  // Reads the player's values into the record (the player's own name is not
  // taken); false, and nothing changed, when the player has no key.
  bool LoadPlayer(const std::string& name);
  // Writes every player value for playerName; nothing without a player.
  void SavePlayer() const;
  // A new player key holding every player default.
  static bool CreatePlayer(const std::string& name);
  static bool PlayerExists(const std::string& name);
  // The player names in enumeration order.
  static std::vector<std::string> ListPlayers();
  // Removes the player's key and its game keys; the data folder stays. The
  // current player cannot be deleted (its key would come back at the next
  // save).
  bool DeletePlayer(const std::string& name);
  // Saves the outgoing player, then loads the named one, creating it with the
  // defaults when it has no key; the tile set positions are found again. The
  // caller then lets the game reload its own values and redraws. False, and
  // nothing changed, when claimPlayer refuses the name.
  bool SwitchPlayer(const std::string& name);
  // Asked before every switch of player; the program makes it take the
  // player's lock, so one player never runs in two programs. None: no check.
  std::function<bool(const std::string& name)> claimPlayer;
  // Adding from the players page: false when the name is empty or already a
  // player (names compare without case, as registry keys do); otherwise the
  // player is created and switched to.
  bool AddPlayer(const std::string& name);

  // The choice of player at start. `askName` shows the name dialog and gives
  // the entered name, or nothing when it was not confirmed. A created player
  // is loaded and saved with the options, and its data folder exists.
  using clAskName = std::function<std::optional<std::string>()>;
  clStartPlayer ChoosePlayerAtStart(const clAskName& askName);

  // ---- Per-game values (players \ playerName \ game).
  // Both fail without a current player or a game name.
  bool CreateGameKey(const std::string& game, clRegistryKey& key) const;
  bool OpenGameKey(const std::string& game, clRegistryKey& key) const;
  // "Game", "Favorite" and the game's own background. Reading first resets
  // the game number to 0, the favourite mark and the effective background to
  // the player's global one.
  void ReadGameValues(const std::string& game);
  void WriteGameValues(const std::string& game) const;
  // The game list's column widths in the details view.
  std::array<int32_t, kColumnCount> ReadColumnWidths() const;
  void WriteColumnWidths(const std::array<int32_t, kColumnCount>& widths) const;

  // ---- Backgrounds.
  // The effective background becomes the player's global one (kind 0).
  void UseGlobalBackground();
  void SetBackgroundColour(uint32_t value, bool global);
  void SetFadedColour(uint32_t value, bool global);
  // The kind to draw: a kind of 0 stands for the global kind.
  int32_t DrawnBackground() const { return background == kBackgroundGlobal ? globalBackground : background; }

  // ---- Tile set slots.
  // The entry whose description matches (without case) becomes the set in
  // use; false when there is none.
  bool SelectTileSet(const std::string& description);
  void UseAsSolitaireTileSet();
  void UseAsMatchingTileSet();
  // Copies the slot back into the set in use and returns its list position,
  // which the caller hands to the display.
  int32_t ActivateSolitaireTileSet();
  int32_t ActivateMatchingTileSet();
  void FindTileSetPositions();
  // The list position of a file (without case; the last match wins); the
  // position is left alone when the file is not listed.
  bool FindTileSet(const std::string& file, int32_t& position) const;

  // ---- Data path.
  void SaveDataPath() const;
  // Makes the stored folder current unless it starts with an asterisk.
  bool RestoreDataPath() const;
  // At start: a picture that loads from the current folder makes it the data
  // path; otherwise the stored path is made current and the picture tried
  // once more. False when both fail.
  bool ChooseDataPath(const std::function<bool()>& loadPicture) const;

 private:
  void SetScoreHost(const std::string& host);
  void ResetPlayerValues();
  void ReadPlayerValues(const clRegistryKey& key);
  void WritePlayerValues(clRegistryKey& key) const;
  static std::string PlayerKeyPath(const std::string& name);
  static std::string GameKeyPath(const std::string& player, const std::string& game);
};

// The one settings record of the program.
clSettings& Settings();
