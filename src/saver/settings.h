#pragma once
// The screen saver's settings: its own registry key, the game's installation
// folder and the tile sets found there. No widgets here, so the rules are
// tested without a display.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/image.h"

// Background kinds of the screen saver (its own numbering, not the game's).
enum class SaverBackground : uint32_t { kSolid = 0, kFaded = 1, kStretched = 2, kTiled = 3 };

struct clSaverTileSet {
  std::string file;         // "name.tiles", or "folder/name.tiles"
  std::string description;  // DESC text, else the path
};

struct clSaverSettings {
  static constexpr char kKey[] = "software\\Vantrel\\TSLN\\ScreenSaver";
  static constexpr char kOptionsKey[] = "software\\Vantrel\\TSLN\\2.0\\options";
  static constexpr char kOldOptionsKey[] = "software\\Vantrel\\TSLN\\1.0\\options";
  static constexpr char kDefaultImage[] = "tessel.jpg";
  static constexpr char kDefaultTileSet[] = "tsln.tiles";
  static constexpr char kSecondTileSet[] = "tilesets/tessel.tiles";
  // What earlier versions stored as "web", a host that never existed: read
  // as no address of the saver's own.
  static constexpr char kRetiredWebAddress[] = "https://tessellan.example/";

  std::string path;
  uint32_t background = 0;
  clColour color = MakeColour(0, 0, 0);
  std::string image = kDefaultImage;
  std::string tileset = kDefaultTileSet;
  bool reset = false;
  uint32_t minutes = 15;
  // The address shown in the corner and opened by the setup's web button:
  // the saver's own "web", else the game's product address ("website" of its
  // options); empty shows nothing.
  std::string web;
  std::vector<clSaverTileSet> tileSets;

  // Defaults, then the game's "path", then every value of the saver's key;
  // enters the data folder and lists the tile sets there.
  void Load();
  // Writes the saver's key (the tile set list is not stored).
  bool Save() const;
  // Just the registry part of Load (no folder change, no listing).
  void ReadValues();
  void ReadWebAddress();

  SaverBackground Kind() const { return static_cast<SaverBackground>(background <= 3 ? background : 0); }
  // The description of the listed file (ignoring case), or the last entry's
  // description when it is not listed; empty for an empty list.
  std::string DescriptionOf(const std::string& file) const;
};

// The game's "path": the 2.0 options key, or the 1.0 key when the 2.0 key
// does not exist. `key20` says whether the 2.0 key was there.
std::string GameFolder(const char* key, bool* exists = nullptr);

// Tile set files in the current folder, the game folder and its "tilesets"
// sub-folder, and the older game's folder; folders that are empty or begin
// with '*' are skipped. One entry per description, at most one per file.
std::vector<clSaverTileSet> BuildSaverTileSetList(const std::string& gameFolder, const std::string& olderFolder);

// The description a listed set shows: the file's DESC text or its path,
// without the mark the game adds to sets of the old kind.
std::string SaverDescription(const std::string& gameDescription);
