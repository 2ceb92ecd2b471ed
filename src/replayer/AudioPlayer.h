#pragma once
// The replayer's two-channel audio on our mixer: TDSAudioPlayer owns the mixer and the
// audio-off switch, TAudioChannel is one playing channel on it. The show's channel logic
// (TShowAudio) talks to channels through IAudioChannel, so tests can drive it with fakes.

#include <functional>
#include <memory>
#include <string>

namespace vl {
class AudioMixer;
class MixerChannel;
}  // namespace vl

// One channel as the show's audio logic uses it. Volumes are hundredths of a decibel (0 full,
// -10000 silent).
class IAudioChannel {
 public:
  virtual ~IAudioChannel() = default;
  virtual bool IsPlaying() const = 0;
  virtual bool IsPaused() const = 0;
  // The volume set last (the target of a fade).
  virtual int GetVolume() const = 0;
  virtual void Pause() = 0;
  virtual void Play() = 0;
  virtual void Resume() = 0;
  // Opens the file; raises vl::EAudioFileError when it cannot be played.
  virtual void SetFile(const std::string& fileName) = 0;
  // The handler runs on the GUI thread when the current file plays to its natural end.
  virtual void SetOnEnd(std::function<void()> handler) = 0;
  virtual void SetVolume(int volume) = 0;
  // Moves the volume from `from` to `to` over `ms` milliseconds of playing, in the mixer.
  virtual void FadeVolume(int from, int to, int ms) = 0;
  // Stops (playing or paused) and goes back to the start.
  virtual void Stop() = 0;
};

class TDSAudioPlayer {
 public:
  // Creates the mixer; the sound device is opened by Init.
  TDSAudioPlayer();
  ~TDSAudioPlayer();
  // Opens the sound device; raises vl::EAudioDeviceError when it cannot be used.
  void Init();

  std::unique_ptr<vl::AudioMixer> Mixer;
  // Audio is off for the rest of the run.
  bool Disabled = false;
};

class TAudioChannel : public IAudioChannel {
 public:
  explicit TAudioChannel(TDSAudioPlayer& owner);
  ~TAudioChannel() override;

  bool IsPlaying() const override;
  bool IsPaused() const override { return Paused; }
  int GetVolume() const override { return Volume; }
  void Pause() override;
  // Nothing when the owner is disabled.
  void Play() override;
  void Resume() override;
  void SetFile(const std::string& fileName) override;
  void SetOnEnd(std::function<void()> handler) override;
  void SetVolume(int volume) override;
  void FadeVolume(int from, int to, int ms) override;
  void Stop() override;

  std::unique_ptr<vl::MixerChannel> MixerChannel;
  TDSAudioPlayer& Owner;
  int Volume = 0;
  std::function<void()> OnEnd;
  std::string FileName;
  bool Paused = false;
};
