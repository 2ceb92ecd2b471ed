#pragma once
// Our mixer: any number of channels, each playing one sound file with its own gain, pause, stop and
// position, summed into interleaved stereo float frames at one fixed rate.
//
// Each channel has a feeder thread that decodes its file (or renders its source) ahead into a buffer, so the
// render path (the SDL audio callback) never reads a file. When a file plays to its natural end, the
// channel's end handler runs on the Qt main thread (a queued call). Every Open, Play from stopped, Stop and
// SetPosition starts a new generation; an end event of an older generation is dropped, so a stopped
// or replaced file never reports an end.
//
// Volumes are in hundredths of a decibel: 0 is full, -10000 (or lower) is silent.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"

namespace vl {

struct MixerState;
struct ChannelCore;

class MixerChannel {
 public:
  enum class State { Stopped, Playing, Paused };

  ~MixerChannel();
  MixerChannel(const MixerChannel&) = delete;
  MixerChannel& operator=(const MixerChannel&) = delete;

  // Stops what plays and opens the file at position 0; raises EAudioFileError.
  void Open(const std::string& path);
  // The same for a source made by the caller (a synthesiser, say); the channel owns it.
  void Open(std::unique_ptr<AudioSource> source);
  // Plays from the current position (resumes when paused). Nothing when no file is open.
  void Play();
  void Pause();
  // Stops and goes back to position 0.
  void Stop();
  void SetPosition(int64_t frame);
  // Plays to this frame and ends there as at the file's end; -1 plays to the end.
  void SetEndFrame(int64_t frame);

  void SetVolume(int hundredthsDb);
  // A gain envelope run by the mixer: from `from` to `to` over `ms` milliseconds of output.
  void FadeVolume(int from, int to, int ms);

  State GetState() const;
  bool HasFile() const;
  int64_t PositionFrames() const;
  int64_t LengthFrames() const;
  // The end handler, run on the Qt main thread after a natural end of the current generation.
  void SetOnEnd(std::function<void()> handler);

 private:
  friend class AudioMixer;
  explicit MixerChannel(std::shared_ptr<MixerState> mixer);
  // Drops the source and stops; Attach then starts the new source at position 0.
  void Close();
  void Attach(std::unique_ptr<AudioSource> source);
  std::shared_ptr<MixerState> mixer_;
  std::shared_ptr<ChannelCore> core_;
};

class AudioMixer {
 public:
  static constexpr int kDefaultRate = 44100;

  // blockOnUnderrun: Render waits for the feeders instead of playing silence when a channel's
  // buffer runs dry (rendering faster than real time, as tests do).
  explicit AudioMixer(int rate = kDefaultRate, bool blockOnUnderrun = false);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int Rate() const;
  std::unique_ptr<MixerChannel> NewChannel();

  // Mixes `frames` stereo frames into out (overwritten).
  void Render(float* out, int frames);

  // Opens the default SDL audio device and starts playing through it. Raises EAudioDeviceError.
  void OpenDevice();
  bool DeviceOpen() const { return device_ != 0; }
  void CloseDevice();

 private:
  std::shared_ptr<MixerState> state_;
  uint32_t device_ = 0;
};

// Hundredths of a decibel to a linear gain (0 at -10000 and below).
float VolumeToGain(double hundredthsDb);

}  // namespace vl
