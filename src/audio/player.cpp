#include "audio/player.h"

#include "audio/wave.h"

#ifdef TSLN_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QMediaDevices>
#endif

namespace {

class clSilentPlayer : public clSoundPlayer {
 public:
  void Play(const uint8_t*, std::size_t) override {}
  void Stop() override {}
};

#ifdef TSLN_HAVE_MULTIMEDIA

// One audio sink per sound, pulling the samples from a buffer over the
// caller's bytes; the next sound stops and replaces it.
class clQtPlayer : public clSoundPlayer {
 public:
  explicit clQtPlayer(const QAudioDevice& device) : device_(device) {}
  ~clQtPlayer() override { Stop(); }

  void Play(const uint8_t* bytes, std::size_t size) override {
    Stop();
    clWave wave;
    if (!ParseWave(bytes, size, wave)) return;
    QAudioFormat format;
    if (!ToQtFormat(wave.format, format) || !device_.isFormatSupported(format)) return;
    samples_ = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes + wave.dataOffset),
                                       static_cast<qsizetype>(wave.dataSize));
    buffer_ = std::make_unique<QBuffer>(&samples_);
    if (!buffer_->open(QIODevice::ReadOnly)) return;
    sink_ = std::make_unique<QAudioSink>(device_, format);
    sink_->start(buffer_.get());
  }

  void Stop() override {
    if (sink_) sink_->stop();
    sink_.reset();
    buffer_.reset();
    samples_.clear();
  }

 private:
  static bool ToQtFormat(const clWaveFormat& w, QAudioFormat& f) {
    f.setSampleRate(static_cast<int>(w.sampleRate));
    f.setChannelCount(w.channels);
    if (w.encoding == kWaveFloat) {
      f.setSampleFormat(QAudioFormat::Float);
    } else if (w.bitsPerSample == 8) {
      f.setSampleFormat(QAudioFormat::UInt8);
    } else if (w.bitsPerSample == 16) {
      f.setSampleFormat(QAudioFormat::Int16);
    } else if (w.bitsPerSample == 32) {
      f.setSampleFormat(QAudioFormat::Int32);
    } else {
      return false;  // 24-bit samples have no Qt format
    }
    return f.isValid();
  }

  QAudioDevice device_;
  QByteArray samples_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QAudioSink> sink_;
};

#endif

}  // namespace

std::unique_ptr<clSoundPlayer> MakeSoundPlayer() {
#ifdef TSLN_HAVE_MULTIMEDIA
  // The audio back ends need the application object.
  if (QCoreApplication::instance()) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull()) return std::make_unique<clQtPlayer>(device);
  }
#endif
  return std::make_unique<clSilentPlayer>();
}
