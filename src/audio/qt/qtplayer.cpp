// The sound support as a module of its own, loaded beside the program at
// the first sound: the audio output and the libraries behind it cost the
// program's start nothing.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/player.h"
#include "audio/wave.h"

namespace {

constexpr uint32_t kRate = 44100;

// The samples the audio output pulls: the sound that plays, then silence.
// Switching the sound is all it takes to cut the previous one off.
class clSoundStream : public QIODevice {
 public:
  void Start(const std::vector<int16_t>* sound) {
    std::lock_guard<std::mutex> lock(mutex_);
    sound_ = sound;
    position_ = 0;
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return (1 << 16) + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 size) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto wanted = static_cast<std::size_t>(size) / sizeof(int16_t);
    std::size_t copied = 0;
    if (sound_ && position_ < sound_->size()) {
      copied = std::min(wanted, sound_->size() - position_);
      std::memcpy(data, sound_->data() + position_, copied * sizeof(int16_t));
      position_ += copied;
    }
    std::memset(data + copied * sizeof(int16_t), 0, (wanted - copied) * sizeof(int16_t));
    return static_cast<qint64>(wanted * sizeof(int16_t));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::mutex mutex_;
  const std::vector<int16_t>* sound_ = nullptr;
  std::size_t position_ = 0;
};

// Every sound is turned into one format when it is loaded; one output stream,
// opened at the first sound, then runs until the player goes. A stream that
// keeps running starts each sound at once, where a new stream per sound
// would first wait for the audio server to fill its buffer.
class clQtPlayer : public clSoundPlayer {
 public:
  explicit clQtPlayer(const QAudioDevice& device) : device_(device) {
    format_.setSampleRate(static_cast<int>(kRate));
    format_.setChannelCount(1);
    format_.setSampleFormat(QAudioFormat::Int16);
  }
  ~clQtPlayer() override {
    if (sink_) sink_->stop();
  }

  bool Load(int id, const uint8_t* bytes, std::size_t size) override {
    Unload(id);
    clWave wave;
    if (!ParseWave(bytes, size, wave)) return false;
    std::vector<int16_t> samples = ToMono16(bytes, wave, kRate);
    if (samples.empty()) return false;
    sounds_[id] = std::move(samples);
    return true;
  }

  void Unload(int id) override {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) return;
    if (playing_ == id) Stop();
    sounds_.erase(found);
  }

  void Play(int id) override {
    const auto found = sounds_.find(id);
    if (found == sounds_.end()) return;
    if (!Open()) return;
    stream_.Start(&found->second);
    playing_ = id;
  }

  void Stop() override {
    stream_.Start(nullptr);
    playing_ = -1;
  }

 private:
  static constexpr qsizetype kBufferBytes = kRate / 12 * 2;  // about 80 ms

  bool Open() {
    if (sink_) return true;
    if (!device_.isFormatSupported(format_)) return false;
    stream_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device_, format_);
    sink_->setBufferSize(kBufferBytes);
    sink_->start(&stream_);
    return true;
  }

  QAudioDevice device_;
  QAudioFormat format_;
  clSoundStream stream_;
  std::unique_ptr<QAudioSink> sink_;
  std::map<int, std::vector<int16_t>> sounds_;
  int playing_ = -1;
};

}  // namespace

// A player for the default audio output, or null without one.
extern "C" Q_DECL_EXPORT clSoundPlayer* tslnMakeSoundPlayer() {
  if (!QCoreApplication::instance()) return nullptr;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  return device.isNull() ? nullptr : new clQtPlayer(device);
}
