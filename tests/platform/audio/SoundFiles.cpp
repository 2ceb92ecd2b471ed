#include "SoundFiles.h"

#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "TestEnvironment.h"

namespace vl::test {

std::filesystem::path WriteSound(const SoundSpec& spec, const std::string& name) {
  const std::filesystem::path path = MakeTempDir("sound") / name;
  SF_INFO info{};
  info.samplerate = spec.rate;
  info.channels = spec.channels;
  switch (spec.kind) {
    case SoundKind::Wav:
      info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
      break;
    case SoundKind::Mp3:
      info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
      break;
    case SoundKind::Ogg:
      info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
      break;
    case SoundKind::Flac:
      info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
      break;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(std::string("cannot write test sound: ") + sf_strerror(nullptr));
  std::vector<float> samples(static_cast<size_t>(spec.frames) * spec.channels);
  for (int i = 0; i < spec.frames; ++i) {
    const double v = spec.frequency == 0
                         ? spec.amplitude
                         : spec.amplitude * std::sin(2 * std::numbers::pi * spec.frequency * i / spec.rate);
    for (int c = 0; c < spec.channels; ++c) samples[static_cast<size_t>(i) * spec.channels + c] = float(v);
  }
  sf_writef_float(file, samples.data(), spec.frames);
  sf_close(file);
  return path;
}

void PrependId3Tag(const std::filesystem::path& path) {
  // ID3v2.3 header with one TIT2 frame; the size is stored in 7-bit bytes.
  const std::string frame = std::string("TIT2") + std::string("\0\0\0\x06\0\0\0", 7) + "Tone!";
  std::string tag = std::string("ID3\x03\0\0\0\0\0", 9) + char(frame.size());
  tag += frame;
  WriteFileBytes(path, tag + ReadFileBytes(path));
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace vl::test
