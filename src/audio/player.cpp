/*
 * Loads the sound module at run time and takes a player from it, falling back on one that does
 * nothing, so callers get a usable object either way.
 */
#include "audio/player.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QString>

#include "kestlib/file.h"

namespace {

class clSilentPlayer : public clSoundPlayer {
 public:
  // True without looking at the bytes, so silence does not look like a failed load.
  bool Load(int, const uint8_t*, std::size_t) override { return true; }
  void Unload(int) override {}
  void Play(int) override {}
  void Stop() override {}
};

using MakePlayer = clSoundPlayer* (*)();

}  // namespace

const char* const kSoundModule = "tsln_sound";

std::unique_ptr<clSoundPlayer> MakeSoundPlayer() {
  if (QCoreApplication::instance()) {
    // The module stays loaded for the rest of the run: the player's code
    // lives in it.
    QLibrary module(QString::fromStdString(kest::DataFolder() + kest::kSeparator + kSoundModule));
    // resolve loads the library itself and gives null when the module or the function is missing.
    if (const auto make = reinterpret_cast<MakePlayer>(module.resolve("tslnMakeSoundPlayer"))) {
      if (clSoundPlayer* player = make()) return std::unique_ptr<clSoundPlayer>(player);
    }
  }
  return std::make_unique<clSilentPlayer>();
}
