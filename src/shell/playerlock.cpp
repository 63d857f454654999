/*
 * Keeps two running copies from playing as the same player, by an exclusive flock on a file in
 * that player's data folder. Claim locks the new file before Release lets the old one go, and fd_
 * with player_ records what is held. ClaimPlayerAtStart alternates Claim with a question to the
 * user until a player can be used or the user gives up; GuardPlayerSwitches puts the same check
 * before later switches.
 */
#include "shell/playerlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMessageBox>
#include <QPushButton>

#include "game/commandline.h"
#include "kestlib/file.h"
#include "kestlib/notice.h"
#include "kestlib/text.h"

// ------------------------------------------------------------ clPlayerLock

clPlayerLock::clClaim clPlayerLock::Claim(const std::string& player) {
  // Has to come first: opening the file a second time gives a separate lock, so flock below would
  // clash with this program's own and report kHeldElsewhere.
  if (fd_ >= 0 && player == player_) return clClaim::kHeld;
  const std::string path = kest::DataFilePath(kFileName, player);
  if (path.empty() || !kest::MakeDataFolders(player)) {
    Release();
    // The name is kept although fd_ is -1, so a later claim of the same player tries the folder
    // again.
    player_ = player;
    return clClaim::kNoFolder;
  }
  // Never waits: not on a FIFO put in its place, not on the lock itself.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
  struct stat st {};
  // O_NOFOLLOW makes open fail on a symbolic link; whatever else opens but is no regular file is
  // turned away here.
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    Release();
    player_ = player;
    return clClaim::kNoFolder;
  }
  // On failure fd_ and player_ stay as they were, so the earlier player is still held.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return clClaim::kHeldElsewhere;
  }
  Release();
  fd_ = fd;
  player_ = player;
  return clClaim::kHeld;
}

void clPlayerLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
  fd_ = -1;
  player_.clear();
}

clPlayerLock& PlayerLock() {
  static clPlayerLock lock;
  return lock;
}

// ---------------------------------------------------------------- start-up

namespace {

void TellNoFolder(const std::string& player) {
  kest::Notice(kest::Format("The data folder of %s cannot be made, so games and statistics cannot be saved.",
                            player.c_str()));
}

// Another copy runs for the player: true to choose another player.
bool AskOtherPlayer(const std::string& player) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Tessellan"),
                  QString::fromStdString(kest::Format(
                      "Tessellan is already running for %s.\n\nChoose another player, or close this copy and "
                      "go on playing in the one that is running.",
                      player.c_str())));
  box.setObjectName(QStringLiteral("playerInUse"));
  QPushButton* other = box.addButton(QStringLiteral("&Other Player..."), QMessageBox::AcceptRole);
  box.addButton(QStringLiteral("&Close"), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == other;
}

// The command line without its /P switch and the name after it.
std::string WithoutPlayerSwitch(const std::string& commandLine) {
  const std::vector<std::string> tokens = SplitCommandLine(commandLine);
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    if (t.size() > 1 && (t[0] == '/' || t[0] == '-') && (t[1] == 'p' || t[1] == 'P')) {
      // Skips the name as well: `/P Ann x` leaves `x`. A switch without a name at the end just
      // ends the loop.
      ++i;
      continue;
    }
    kept.push_back(t);
  }
  return JoinArguments(kept);
}

}  // namespace

clStartClaim ClaimPlayerAtStart(clSettings& settings, const clSettings::clAskName& askName,
                                std::string& commandLine) {
  const clCommandLine line = ParseCommandLine(commandLine);
  std::string wanted = line.hasPlayer && !line.player.empty() ? line.player : settings.playerName;
  bool chosen = false;
  for (;;) {
    const clPlayerLock::clClaim claim = PlayerLock().Claim(wanted);
    if (claim != clPlayerLock::clClaim::kHeldElsewhere) {
      if (claim == clPlayerLock::clClaim::kNoFolder) TellNoFolder(wanted);
      // The first claim went through, so settings and command line stay as they are.
      if (!chosen) return clStartClaim::kGoOn;
      // The player chosen here replaces the stored one and the /P one.
      commandLine = WithoutPlayerSwitch(commandLine);
      // Asked before SwitchPlayer, so that nothing the switch stores can affect the answer.
      const bool known = clSettings::PlayerExists(wanted);
      settings.SwitchPlayer(wanted);
      return known ? clStartClaim::kGoOn : clStartClaim::kGoOnAsNewPlayer;
    }
    if (!AskOtherPlayer(wanted)) return clStartClaim::kClose;
    const std::optional<std::string> name = askName ? askName() : std::nullopt;
    if (!name || name->empty()) return clStartClaim::kClose;
    // Cut before the next Claim, so that the lock and the settings use the same name.
    wanted = kest::Truncate(*name, clSettings::kNameCapacity);
    chosen = true;
  }
}

void GuardPlayerSwitches(clSettings& settings) {
  settings.claimPlayer = [](const std::string& player) {
    switch (PlayerLock().Claim(player)) {
      case clPlayerLock::clClaim::kHeld:
        return true;
      case clPlayerLock::clClaim::kNoFolder:
        TellNoFolder(player);
        // Play goes on without a folder; only a player held elsewhere stops the switch.
        return true;
      case clPlayerLock::clClaim::kHeldElsewhere:
        break;
    }
    kest::Notice(kest::Format("Tessellan is already running for %s in another window.", player.c_str()));
    return false;
  };
}
