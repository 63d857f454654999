// Players: listing, adding, switching, deleting and the choice at start.
#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "playerdata/settings.h"

std::vector<std::string> clSettings::ListPlayers() {
  clRegistryKey key;
  if (!key.Open(kPlayersKey)) return {};
  return key.SubKeys();
}

// The player in use is refused. The game keys go first, then the player's own key; a failure part
// way returns false with the earlier games already gone.
bool clSettings::DeletePlayer(const std::string& name) {
  if (name.empty() || name == playerName || !PlayerExists(name)) return false;
  {
    // Lives in its own block, so this key object is destroyed before the key it names is deleted
    // below.
    clRegistryKey player;
    if (!player.Create(PlayerKeyPath(name))) return false;
    for (const std::string& game : player.SubKeys()) {
      if (!player.DeleteSubKey(game)) return false;
    }
  }
  clRegistryKey players;
  return players.Create(kPlayersKey) && players.DeleteSubKey(kest::Truncate(name, kNameCapacity));
}

bool clSettings::SwitchPlayer(const std::string& name) {
  if (name.empty()) return false;
  const std::string player = kest::Truncate(name, kNameCapacity);
  // Asked before anything is saved or changed, so a refusal leaves the current player as it was.
  if (claimPlayer && !claimPlayer(player)) return false;
  // Must come before the assignment below, while playerName still names the outgoing player and
  // loading has not replaced the values.
  SavePlayer();
  playerName = player;
  if (!LoadPlayer(playerName)) {
    CreatePlayer(playerName);
    LoadPlayer(playerName);
  }
  FindTileSetPositions();
  return true;
}

bool clSettings::AddPlayer(const std::string& name) {
  const std::string player = kest::Truncate(name, kNameCapacity);
  if (player.empty()) return false;
  // Compares the name as already cut, so two long names that become equal once cut count as the
  // same player, as do names differing only in case.
  for (const std::string& known : ListPlayers()) {
    if (kest::EqualsNoCase(known, player)) return false;
  }
  return CreatePlayer(player) && SwitchPlayer(player);
}

clStartPlayer clSettings::ChoosePlayerAtStart(const clAskName& askName) {
  LoadOptions();
  if (LoadPlayer(playerName)) return clStartPlayer::kLoaded;
  // The named player is gone (or none was named): take the first one.
  clRegistryKey players;
  std::string first;
  if (players.Open(kPlayersKey) && players.EnumerateSubKey(0, first)) {
    players.Close();
    if (LoadPlayer(first)) {
      // Set only after the load succeeded; a first key that does not load falls through to asking.
      playerName = first;
      return clStartPlayer::kLoaded;
    }
  }
  // Without a callback this ends like an empty answer: cancelled, with nothing created or saved.
  const std::optional<std::string> entered = askName ? askName() : std::nullopt;
  if (!entered || entered->empty()) return clStartPlayer::kCancelled;
  playerName = kest::Truncate(*entered, kNameCapacity);
  CreatePlayer(playerName);
  LoadPlayer(playerName);
  SavePlayer();
  SaveOptions();
  kest::MakeDataFolders(playerName);
  return clStartPlayer::kCreated;
}
