#include "audio/audio.h"

#include <QCoreApplication>
#include <QTimer>

#include "kestlib/file.h"

const std::array<const char*, clAudio::kSlotCount> clAudio::kFiles = {
    "sounds/error.wav",  "sounds/shuffle.wav", "sounds/tile.wav",    "sounds/block.wav",
    "sounds/select.wav", "sounds/remove.wav",  "sounds/replace.wav", "sounds/victory.wav",
    "sounds/complete.wav", "sounds/loss.wav",  "sounds/stuck.wav"};

namespace {

std::string InFolder(const std::string& folder, const char* file) {
  if (folder.empty()) return file;
  return folder.back() == kest::kSeparator ? folder + file : folder + kest::kSeparator + file;
}

// No sound effect comes near this; a larger file is not held in memory.
constexpr int32_t kMaxSoundBytes = 16 << 20;

// The whole file, or nothing when it is missing, unreadable or too large.
std::unique_ptr<clMemory> ReadSound(const std::string& path) {
  clFile file;
  if (!file.Open(path)) return nullptr;
  const int32_t size = file.Size();
  if (size <= 0 || size > kMaxSoundBytes) return nullptr;
  auto block = std::make_unique<clMemory>();
  if (!block->TryAllocate(size) || !file.Read(block->Data(), size)) return nullptr;
  return block;
}

}  // namespace

clAudio::clAudio(std::unique_ptr<clSoundPlayer> player) : player_(std::move(player)) {}

clAudio::~clAudio() { Destroy(); }

bool clAudio::Initialize(const bool* soundsOption, const std::string& folder) {
  option_ = soundsOption;
  folder_ = folder;
  states_.fill(clSlotState::kUnread);
  initialized_ = true;
  // The platform's player loads the sound module, which takes a while: with
  // an application running, that and the start-up sound wait until the
  // window has shown and painted its first screen.
  if (!player_ && QCoreApplication::instance()) {
    const std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kStartupDelayMs, [this, alive] {
      if (alive.lock() && initialized_) PlayStartup();
    });
    return true;
  }
  PlayStartup();
  return true;
}

clSoundPlayer& clAudio::Player() {
  if (!player_) player_ = MakeSoundPlayer();
  return *player_;
}

void clAudio::PlayStartup() {
  if (!Enabled()) return;
  startup_ = ReadSound(InFolder(folder_, kStartupFile));
  if (startup_ && Player().Load(kStartupId, startup_->Data(), static_cast<std::size_t>(startup_->Size()))) {
    Player().Play(kStartupId);
  }
}

void clAudio::Destroy() {
  initialized_ = false;
  if (!player_) return;
  player_->Stop();
  for (int i = 0; i < kSlotCount; ++i) {
    if (slots_[static_cast<std::size_t>(i)]) player_->Unload(i);
    slots_[static_cast<std::size_t>(i)].reset();
  }
  ReleaseStartup();
}

// An effect is tens of kilobytes, read and handed over at its first play; a
// missing one is noted once, not looked for at every play.
bool clAudio::Ready(std::size_t index) {
  if (index >= slots_.size() || !initialized_) return false;
  if (states_[index] == clSlotState::kUnread) {
    auto& slot = slots_[index];
    slot = ReadSound(InFolder(folder_, kFiles[index]));
    if (slot) Player().Load(static_cast<int>(index), slot->Data(), static_cast<std::size_t>(slot->Size()));
    states_[index] = slot ? clSlotState::kReady : clSlotState::kMissing;
  }
  return states_[index] == clSlotState::kReady;
}

void clAudio::ReleaseStartup() {
  if (!startup_) return;
  player_->Unload(kStartupId);
  startup_.reset();
}

void clAudio::Play(clSound sound) {
  const auto index = static_cast<std::size_t>(sound);
  if (!Enabled() || !Ready(index)) return;
  Player().Play(static_cast<int>(index));
  // The new sound has cut the start-up sound off: it is not needed again.
  ReleaseStartup();
}

bool clAudio::IsLoaded(clSound sound) { return Ready(static_cast<std::size_t>(sound)); }
