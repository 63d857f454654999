#pragma once
// The platform's sound player: sounds are handed over once as complete WAVE
// files in memory and then played by number, without waiting; a new sound
// cuts off the one still playing.
#include <cstddef>
#include <cstdint>
#include <memory>

class clSoundPlayer {
 public:
  virtual ~clSoundPlayer() = default;
  // Makes the file ready to play as sound `id`; false when it cannot be.
  virtual bool Load(int id, const uint8_t* wave, std::size_t size) = 0;
  virtual void Unload(int id) = 0;
  virtual void Play(int id) = 0;
  virtual void Stop() = 0;
};

// Plays through the default audio output, with the sound module found beside
// the program's data (loaded here, at the first call); silent when the build
// has no sound module, there is no application object yet, or the machine has
// no audio device.
std::unique_ptr<clSoundPlayer> MakeSoundPlayer();
// The sound module's name, without the platform's file extension.
extern const char* const kSoundModule;
