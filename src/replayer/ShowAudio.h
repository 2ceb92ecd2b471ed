#pragma once
// The show's two audio channels: the main channel (music or narration) and the second channel
// (narration over the music). Audio nodes queue their files; a queue marked pending starts with the
// next frame. While the second channel plays, the main channel is paused or lowered, and it ramps
// back afterwards. Channels fade out before a new group replaces them and at the end of the show.
//
// Everything runs on the GUI thread. Time comes from an injectable clock and the fades wait through
// an injectable sleep, so tests run on virtual time.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "replayer/AudioPlayer.h"

// The frame player whose start time absorbs the time the frame's audio took to start.
class IAudioStartTarget {
 public:
  virtual ~IAudioStartTarget() = default;
  virtual void AddToStartTick(int64_t ms) = 0;
};

// What an audio node tells the channels.
class IAudioNodeSettings {
 public:
  virtual ~IAudioNodeSettings() = default;
  virtual std::string MediaFileName() const = 0;
  virtual int Volume() const = 0;  // 0 to 100
  virtual bool SecondChannelSelected() const = 0;
};

// The project settings the channels use; values come from the project file and are clamped here.
struct TShowAudioSettings {
  bool PauseMainChanneOn = false;
  int LowerMainChannelVolumePercent = 30;
  int FadeOutPreviousDurationSecs = 3;
};

class TShowAudio {
 public:
  struct Services {
    std::function<int64_t()> Now;                       // milliseconds
    std::function<void(int ms)> Sleep;                  // blocks the GUI thread
    std::function<void(const std::string&)> Trace;      // may be empty
    std::function<void(const std::string&)> ShowError;  // an error box
  };
  // The real clock, sleep and error box; no trace.
  static Services SystemServices();

  TShowAudio(TDSAudioPlayer& owner, IAudioChannel& main, IAudioChannel& second, TShowAudioSettings settings,
             Services services = SystemServices());
  ~TShowAudio();
  TShowAudio(const TShowAudio&) = delete;
  TShowAudio& operator=(const TShowAudio&) = delete;

  // Opens the sound device. Without one: the message once (naming the program), then silence.
  void InitAudio(const std::string& applicationTitle);

  // An audio node runs: queue its file (already resolved to a path) on its channel.
  // `deferred`: a frame follows in the ring, and the file starts with it.
  void RunNode(const IAudioNodeSettings& node, const std::string& resolvedPath, bool deferred);
  // Whether an audio node is done: at once in a show with frames (or with a pending command when
  // the show uses clicks), otherwise when its channel is idle with nothing deferred.
  bool NodeFinished(const IAudioNodeSettings& node, bool commandPending) const;
  // A frame node ran: the next audio nodes start a new group.
  void FrameRan();

  void QueueMain(const std::string& file, int volume, bool deferred, bool replace);
  void QueueSecond(const std::string& file, int volume, bool deferred, bool replace);
  void PlayMain(const std::string& file, int volume);
  void PlaySecond(const std::string& file, int volume);
  void PlayNextMain();
  void PlayNextSecond();
  void StopMain();
  void StopSecond();
  void FadeOutChannel(IAudioChannel& channel);
  void MainChannelEnded();
  void SecondChannelEnded();
  // Called after a channel ended: the show's idle passes may have work (a ramp back, a narration
  // that was waited for, the next queued file's state).
  std::function<void()> OnChannelEnded;
  // One step of the main channel's ramp back after a narration; called once per idle pass.
  void RampStepIdle();
  // The queued audio that waits for this frame starts.
  void StartAudioWithFrame(IAudioStartTarget* framePlayer);
  // The audio menu item toggled.
  void AudioMenuItemClick(bool checked);
  // The outro: both queues cleared, both channels faded out to silence.
  void ShowOutro();
  // Back from the outro: both channels at full volume again.
  void BackFromOutro();

  TDSAudioPlayer& Owner;
  IAudioChannel& MainChannel;
  IAudioChannel& SecondChannel;
  TShowAudioSettings Settings;

  bool AudioMenuChecked = true;
  bool AudioOnly = false;
  std::deque<std::string> MainQueue;
  std::deque<std::string> SecondQueue;
  bool RampActive = false;
  int RampStep = 0;
  int64_t RampTick = 0;
  bool MainIdle = true;
  bool SecondIdle = true;
  bool BothPending = false;
  int64_t AudioTickMark = 0;
  bool MainStarting = false;
  bool SecondStarting = false;
  IAudioStartTarget* AudioStartPlayer = nullptr;
  bool SecondChannelUsed = false;
  bool MainPending = false;
  bool SecondPending = false;
  bool MainRanSinceFrame = false;
  bool SecondRanSinceFrame = false;

 private:
  struct Side;
  Side MainSide();
  Side SecondSide();
  void Queue(Side side, const std::string& file, int volume, bool deferred, bool replace);
  void Play(Side side, const std::string& file);
  void Stop(Side side);
  void ReportPlayError(const std::string& file, const std::string& message, bool mediaDevice);
  int LowerPercent() const;

  Services services_;
};
