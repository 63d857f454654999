#pragma once
// The program's eleven sound effects, each read at its first play (start-up
// does not wait for them) and then played from memory when a game event
// asks for it and the player's sound option is on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/player.h"

class clMemory;

enum class clSound : int {
  kError,     // a move or selection that is not allowed
  kShuffle,   // a game type starts; tiles are shuffled
  kTile,      // a tile is moved or placed
  kBlock,     // a tile that cannot be taken is clicked
  kSelect,    // a tile is selected
  kRemove,    // tiles are removed; a score submission succeeded
  kReplace,   // removed tiles are put back
  kVictory,   // a game is won
  kComplete,  // a game ends complete
  kLoss,      // a game is lost or resigned
  kStuck,     // no legal move is left
};

class clAudio {
 public:
  static constexpr int kSlotCount = 11;
  // The files below the installation folder, in slot order.
  static const std::array<const char*, kSlotCount> kFiles;
  static constexpr const char* kStartupFile = "tsln.wav";
  // The player's numbers: the slots, then the start-up sound.
  static constexpr int kStartupId = kSlotCount;
  // How long after start-up the platform's player starts the start-up sound.
  static constexpr int kStartupDelayMs = 150;

  // Without a player the platform's is used.
  explicit clAudio(std::unique_ptr<clSoundPlayer> player = nullptr);
  ~clAudio();
  clAudio(const clAudio&) = delete;
  clAudio& operator=(const clAudio&) = delete;

  // Takes the eleven files from `folder` (the current folder when empty),
  // each read when first played, and plays the start-up sound when
  // `soundsOption` is on. A missing file only silences its own event. The
  // option is read again at every play, so switching it takes effect at
  // once. Always true.
  bool Initialize(const bool* soundsOption, const std::string& folder = "");
  void Destroy();

  void Play(clSound sound);
  void PlayError() { Play(clSound::kError); }
  void PlayShuffle() { Play(clSound::kShuffle); }
  void PlayTile() { Play(clSound::kTile); }
  void PlayBlock() { Play(clSound::kBlock); }
  void PlaySelect() { Play(clSound::kSelect); }
  void PlayRemove() { Play(clSound::kRemove); }
  void PlayReplace() { Play(clSound::kReplace); }
  void PlayVictory() { Play(clSound::kVictory); }
  void PlayComplete() { Play(clSound::kComplete); }
  void PlayLoss() { Play(clSound::kLoss); }
  void PlayStuck() { Play(clSound::kStuck); }

  // Whether the sound is in memory, read now when it was not yet tried.
  bool IsLoaded(clSound sound);

 private:
  enum class clSlotState : uint8_t { kUnread, kReady, kMissing };
  bool Enabled() const { return option_ && *option_; }
  bool Ready(std::size_t index);
  void ReleaseStartup();
  void PlayStartup();
  // The player, the platform's made at the first need.
  clSoundPlayer& Player();

  std::unique_ptr<clSoundPlayer> player_;
  // Lets a deferred start-up sound know that this object is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::array<std::unique_ptr<clMemory>, kSlotCount> slots_;
  std::array<clSlotState, kSlotCount> states_{};
  std::string folder_;
  bool initialized_ = false;
  // The start-up sound lives only while it may still be playing.
  std::unique_ptr<clMemory> startup_;
  const bool* option_ = nullptr;
};
