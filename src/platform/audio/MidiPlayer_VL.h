#pragma once
// TksMediaPlayer: a non-visual media player for previewing sound files in the editor, built on our
// audio layer. It plays what the decoder reads (WAV, MP3, OGG, FLAC) and renders MIDI files (the
// sequencer device, or any file named .mid, .midi, .rmi or .kar) through FluidSynth with a General
// MIDI sound font. There is no video output: no device uses windows, so `Display` stays empty.
//
// Times (length, position, From, To) are milliseconds.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pool/Exceptions.h"

namespace vl {
class AudioMixer;
class MixerChannel;
}  // namespace vl

class EMCIDeviceError : public Exception {
  using Exception::Exception;
};

enum TMPDeviceTypes {
  dtAutoSelect,
  dtAVIVideo,
  dtCDAudio,
  dtDAT,
  dtDigitalVideo,
  dtMMMovie,
  dtOther,
  dtOverlay,
  dtScanner,
  dtSequencer,
  dtVCR,
  dtVideodisc,
  dtWaveAudio
};

enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

// The values GetMode returns.
enum TMPModes {
  mpNotReady = 0,
  mpStopped = 1,
  mpPlaying = 2,
  mpRecording = 3,
  mpSeeking = 4,
  mpPaused = 5,
  mpOpen = 6
};

class TksMediaPlayer {
 public:
  TksMediaPlayer();
  ~TksMediaPlayer();
  TksMediaPlayer(const TksMediaPlayer&) = delete;
  TksMediaPlayer& operator=(const TksMediaPlayer&) = delete;

  bool AutoOpen = false;
  bool AutoRewind = true;
  TMPDeviceTypes DeviceType = dtAutoSelect;
  std::string FileName;
  bool Shareable = false;
  // Fired on the GUI thread when a notifying command completes or is aborted or superseded.
  std::function<void(TksMediaPlayer&)> OnNotify;

  // One-shot overrides for the next command; cleared by it.
  std::optional<bool> Wait;
  std::optional<bool> Notify;
  std::optional<int64_t> From;
  std::optional<int64_t> To;

  // Closes an open device first; raises EMCIDeviceError with the reason when the file cannot play.
  void Open();
  void Close();
  // The commands below raise EMCIDeviceError "No MCI device open" without an open device.
  void Play();
  void Stop();
  void Rewind();
  int GetMode() const;
  int64_t GetLength() const;
  int64_t GetPosition() const;
  // No device draws into a window here, so the display is always cleared.
  void SetDisplay(void* control) { Display = nullptr; }

  void* Display = nullptr;
  bool Opened() const { return opened_; }
  int Error() const { return error_; }
  TMPNotifyValues NotifyValue() const { return notifyValue_; }
  int64_t JumpLength() const { return jumpLength_; }
  bool CanPlay() const { return opened_; }
  bool CanEject() const { return false; }
  bool CanRecord() const { return false; }
  bool HasVideo() const { return false; }
  bool UsesWindows() const { return false; }

 private:
  void RequireOpen() const;
  void Notified(TMPNotifyValues value);
  void ClearOverrides();

  std::unique_ptr<vl::AudioMixer> mixer_;
  std::unique_ptr<vl::MixerChannel> channel_;
  bool opened_ = false;
  int error_ = 0;
  TMPNotifyValues notifyValue_ = nvSuccessful;
  bool notifyPending_ = false;
  int64_t jumpLength_ = 0;
};
