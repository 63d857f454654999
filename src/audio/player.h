#pragma once
// The platform's sound player: plays one complete WAVE file held in memory,
// without waiting; a new sound cuts off the one still playing.
#include <cstddef>
#include <cstdint>
#include <memory>

class clSoundPlayer {
 public:
  virtual ~clSoundPlayer() = default;
  // The bytes must stay valid until the next Play or Stop.
  virtual void Play(const uint8_t* wave, std::size_t size) = 0;
  virtual void Stop() = 0;
};

// Plays through the default audio output; silent when the build has no sound
// support or the machine has no audio device.
std::unique_ptr<clSoundPlayer> MakeSoundPlayer();
