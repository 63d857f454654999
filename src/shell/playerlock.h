#pragma once
// One running game program per player. A lock on a file in the player's
// data folder marks the player as taken; the system drops it however the
// program ends, so a crash never leaves a player locked out.
#include <string>

#include "playerdata/settings.h"

class clPlayerLock {
 public:
  enum class clClaim {
    kHeld,           // this program holds the player now
    kHeldElsewhere,  // another running program holds the player
    kNoFolder,       // the player's folder cannot be made: nothing to lock
  };
  static constexpr const char* kFileName = "tsln.lock";

  clPlayerLock() = default;
  ~clPlayerLock() { Release(); }
  clPlayerLock(const clPlayerLock&) = delete;
  clPlayerLock& operator=(const clPlayerLock&) = delete;

  // Takes the player; the player held before is let go only once the new
  // one is held (or has no folder to lock). Holding the same player again
  // changes nothing.
  clClaim Claim(const std::string& player);
  void Release();
  const std::string& Player() const { return player_; }

 private:
  int fd_ = -1;
  std::string player_;
};

// The program's one lock.
clPlayerLock& PlayerLock();

enum class clStartClaim {
  kGoOn,
  kGoOnAsNewPlayer,  // a player made just now: its statistics summaries are to be built
  kClose,            // the player asked to close this copy
};

// At start, after the player was chosen: claims that player, or the /P
// player of the command line when it names one. When another program holds
// it, says so and offers to choose another player (`askName`, as at a first
// start) or to close; a chosen player is switched to and the /P switch
// leaves the command line.
clStartClaim ClaimPlayerAtStart(clSettings& settings, const clSettings::clAskName& askName, std::string& commandLine);

// From now on every switch of player (the player box, the /P switch) first
// claims the new player; one held by another program is refused with a
// message and the player stays.
void GuardPlayerSwitches(clSettings& settings);
