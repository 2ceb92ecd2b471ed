/*
 * Builds test inputs for the audio code. WriteSound renders a sine or a constant signal into a
 * WAV, MP3, Ogg or FLAC file through libsndfile. The Midi helpers join raw Standard MIDI File
 * chunks from big-endian fields and variable-length deltas, and MidiSong nests them as a header
 * plus one track wrapping the note events. PrependId3Tag rewrites a file with a tag in front of
 * its bytes, and WaitFor polls a condition while running the Qt event loop.
 */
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
  // The buffer is interleaved: frame i, channel c sits at i * channels + c, and every channel
  // carries the same value.
  std::vector<float> samples(static_cast<size_t>(spec.frames) * spec.channels);
  for (int i = 0; i < spec.frames; ++i) {
    // A sine always starts at 0 on frame 0, while frequency 0 gives a flat signal at the amplitude
    // instead.
    const double v = spec.frequency == 0
                         ? spec.amplitude
                         : spec.amplitude * std::sin(2 * std::numbers::pi * spec.frequency * i / spec.rate);
    for (int c = 0; c < spec.channels; ++c) samples[static_cast<size_t>(i) * spec.channels + c] = float(v);
  }
  sf_writef_float(file, samples.data(), spec.frames);
  sf_close(file);
  return path;
}

namespace {

std::string Variable(uint32_t v) {
  // Builds a MIDI variable-length number, seven bits per byte with the most significant byte first
  // and the top bit set on every byte but the last, so 200 gives 0x81 0x48.
  std::string out(1, char(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}

std::string Be(uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return out;
}

}  // namespace

std::string MidiHeader(int format, int tracks, int division) {
  return "MThd" + Be(6, 4) + Be(format, 2) + Be(tracks, 2) + Be(division, 2);
}

std::string MidiTrack(const std::string& events) {
  // The end-of-track event is appended before the size is taken, so the chunk length counts it.
  const std::string all = events + std::string("\x00\xFF\x2F\x00", 4);
  return "MTrk" + Be(static_cast<uint32_t>(all.size()), 4) + all;
}

std::string MidiTempo(int delta, int microsecondsPerQuarter) {
  return Variable(delta) + std::string("\xFF\x51\x03", 3) + Be(microsecondsPerQuarter, 3);
}

std::string MidiNotes(const std::vector<int>& keys, int ticks) {
  std::string events = std::string("\x00\xC0\x00", 3);  // program 0: piano
  for (int key : keys) {
    events += Variable(0) + char(0x90) + char(key) + char(100);
    events += Variable(ticks) + char(0x80) + char(key) + char(0);
  }
  return events;
}

std::string MidiSong(const std::vector<int>& keys, int ticks) {
  return MidiHeader(0, 1) + MidiTrack(MidiNotes(keys, ticks));
}

void PrependId3Tag(const std::filesystem::path& path) {
  // ID3v2.3 header with one TIT2 frame; the size is stored in 7-bit bytes.
  const std::string frame = std::string("TIT2") + std::string("\0\0\0\x06\0\0\0", 7) + "Tone!";
  // The last of the four size bytes holds the frame length of 16, which fits because it is under
  // 128.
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
