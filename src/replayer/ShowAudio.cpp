/*
 * Drives the show's two IAudioChannel objects through one shared path: a Side bundles references
 * to one channel's members, so Queue, Play and Stop serve either channel with the same code. Nodes
 * feed Queue, which plays at once or holds files until StartAudioWithFrame or a channel's end
 * event takes the next one. Volumes run from kSilent (-10000) up to 0, full volume. The
 * constructor wires the channels' end events to MainChannelEnded and SecondChannelEnded, and Play,
 * the ramp and the outro all adjust the main channel's volume.
 */
#include "replayer/ShowAudio.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <thread>

#include "platform/audio/AudioErrors.h"
#include "platform/audio/MidiPlayer_VL.h"
#include "pool/DialogService.h"

namespace {

// A fade longer than this blocks the show for no good reason; longer settings are cut to it.
constexpr int kMaxFadeSecs = 60;
// The outro fade: 2 s from full volume down to -4975, then silence.
constexpr int kOutroFadeMs = 2000;
constexpr int kOutroFadeTo = -4975;
constexpr int kSilent = -10000;

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Replaces each "%s" of the pattern by the next argument.
std::string FormatText(const std::string& pattern, std::initializer_list<std::string> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && arg != args.end()) {
      out += *arg++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

// Holds references into this object, so a Side is only valid while the TShowAudio that built it
// lives; one is built for each call and passed by value.
struct TShowAudio::Side {
  IAudioChannel& channel;
  std::deque<std::string>& queue;
  bool& idle;
  bool& pending;
  bool& starting;
  bool second;
};

TShowAudio::Side TShowAudio::MainSide() {
  return Side{MainChannel, MainQueue, MainIdle, MainPending, MainStarting, false};
}

TShowAudio::Side TShowAudio::SecondSide() {
  return Side{SecondChannel, SecondQueue, SecondIdle, SecondPending, SecondStarting, true};
}

TShowAudio::Services TShowAudio::SystemServices() {
  Services s;
  s.Now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  s.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  s.ShowError = [](const std::string& text) { vl::ShowMessage(vl::MsgKind::Error, text, vl::mbOK); };
  return s;
}

TShowAudio::TShowAudio(TDSAudioPlayer& owner, IAudioChannel& main, IAudioChannel& second,
                       TShowAudioSettings settings, Services services)
    : Owner(owner),
      MainChannel(main),
      SecondChannel(second),
      Settings(settings),
      services_(std::move(services)) {
  // Each callback captures this; the destructor clears both, so an end event after destruction
  // calls nothing.
  MainChannel.SetOnEnd([this] { MainChannelEnded(); });
  SecondChannel.SetOnEnd([this] { SecondChannelEnded(); });
}

TShowAudio::~TShowAudio() {
  MainChannel.SetOnEnd(nullptr);
  SecondChannel.SetOnEnd(nullptr);
}

void TShowAudio::InitAudio(const std::string& applicationTitle) {
  try {
    Owner.Init();
  } catch (const vl::EAudioDeviceError& e) {
    services_.ShowError(
        FormatText("The %s was unable to start playing audio. Possible the audio device is not available or "
                   "functioning. The slide show will continue, but without audio.\r\n(%s)",
                   {applicationTitle, e.Message()}));
    // The flags are set so that NodeFinished sees idle channels and a show waiting on audio goes
    // on. Disabled also keeps ReportPlayError from showing a second box.
    Owner.Disabled = true;
    MainIdle = true;
    MainStarting = false;
    SecondIdle = true;
    SecondStarting = false;
  }
}

int TShowAudio::LowerPercent() const {
  return std::clamp(Settings.LowerMainChannelVolumePercent, 0, 100);
}

// ---- nodes ----

void TShowAudio::RunNode(const IAudioNodeSettings& node, const std::string& resolvedPath, bool deferred) {
  const bool second = node.SecondChannelSelected();
  bool replace = true;
  // The first node on a channel after a frame replaces what plays there. A later node before the
  // next frame appends to the queue, except in an audio-only show, where it replaces too.
  if (second ? SecondRanSinceFrame : MainRanSinceFrame) replace = AudioOnly;
  if (second)
    QueueSecond(resolvedPath, node.Volume(), deferred, replace);
  else
    QueueMain(resolvedPath, node.Volume(), deferred, replace);
  (second ? SecondRanSinceFrame : MainRanSinceFrame) = true;
}

bool TShowAudio::NodeFinished(const IAudioNodeSettings& node, bool commandPending) const {
  // With frames the node is finished at once. In an audio-only show it is finished on a pending
  // command, or once its channel is idle with no file deferred.
  bool r = !AudioOnly || commandPending;
  if (node.SecondChannelSelected() ? SecondIdle : MainIdle)
    r = r || !(node.SecondChannelSelected() ? SecondPending : MainPending);
  return r;
}

void TShowAudio::FrameRan() {
  MainRanSinceFrame = false;
  SecondRanSinceFrame = false;
}

// ---- queues ----

void TShowAudio::QueueMain(const std::string& file, int volume, bool deferred, bool replace) {
  Queue(MainSide(), file, volume, deferred, replace);
}

void TShowAudio::QueueSecond(const std::string& file, int volume, bool deferred, bool replace) {
  Queue(SecondSide(), file, volume, deferred, replace);
}

void TShowAudio::Queue(Side side, const std::string& file, int volume, bool deferred, bool replace) {
  if (replace) {
    side.queue.clear();
    Stop(side);
  }
  // A busy channel or a deferred file goes to the back of the queue; otherwise it plays now.
  if (!side.idle || deferred)
    side.queue.push_back(file);
  else
    Play(side, file);
  // Overwrites any earlier pending mark, so the channel's latest node decides whether its queue
  // waits for a frame.
  side.pending = deferred;
}

void TShowAudio::StartAudioWithFrame(IAudioStartTarget* framePlayer) {
  // When both channels start with this frame, the tick mark is taken once, before the main
  // channel. The first Play then only clears BothPending, and the second adds the time both starts
  // took to the frame player.
  BothPending = MainPending && !MainQueue.empty() && SecondPending && !SecondQueue.empty();
  if (MainPending && !MainQueue.empty()) {
    AudioTickMark = services_.Now();
    AudioStartPlayer = framePlayer;
    PlayNextMain();
  }
  if (SecondPending && !SecondQueue.empty()) {
    if (!BothPending) {
      AudioTickMark = services_.Now();
      AudioStartPlayer = framePlayer;
    }
    PlayNextSecond();
  }
}

void TShowAudio::PlayNextMain() {
  if (MainQueue.empty()) return;
  // Copied before pop_front, which would leave a reference to the front dangling.
  const std::string file = MainQueue.front();
  MainQueue.pop_front();
  PlayMain(file, -1);
}

void TShowAudio::PlayNextSecond() {
  if (SecondQueue.empty()) return;
  const std::string file = SecondQueue.front();
  SecondQueue.pop_front();
  PlaySecond(file, -1);
}

// ---- playing ----

void TShowAudio::PlayMain(const std::string& file, int /*volume*/) {
  Play(MainSide(), file);
}

void TShowAudio::PlaySecond(const std::string& file, int /*volume*/) {
  SecondChannelUsed = true;
  Play(SecondSide(), file);
}

void TShowAudio::Play(Side side, const std::string& file) {
  // Stopping first fades the old file out and blocks for FadeOutPreviousDurationSecs.
  if (!side.idle) Stop(side);
  if (AudioMenuChecked) {
    try {
      side.idle = false;
      side.channel.SetFile(file);
      side.starting = true;
      if (side.second && MainChannel.IsPlaying()) {
        if (Settings.PauseMainChanneOn) {
          MainChannel.Pause();
        } else if (const int p = LowerPercent(); p > 0) {
          // For 30 percent: 70 * 10000 / 100 - 10000 = -3000; for 100 percent the main channel is
          // silent at -10000. It is only ever lowered, never raised.
          const int target = (100 - p) * 10000 / 100 - 10000;
          // A ramp still bringing the music back from an earlier narration must not undo this.
          RampActive = false;
          if (MainChannel.GetVolume() > target) MainChannel.SetVolume(target);
        }
      }
      // The new file always starts at full volume; the node's volume is not applied.
      side.channel.SetVolume(0);
      side.channel.Play();
      if (Owner.Disabled) side.idle = true;  // nothing plays: the channel stays idle
      if (side.starting) {
        side.starting = false;
        if (BothPending) {
          BothPending = false;
        } else {
          // Null when the file did not start with a frame, so nothing is added then. The player is
          // dropped after one use.
          if (AudioStartPlayer) {
            const int64_t took = services_.Now() - AudioTickMark;
            AudioStartPlayer->AddToStartTick(took);
            if (!side.second && services_.Trace)
              services_.Trace("Subtracting " + std::to_string(took) + " millisecs to start audio");
          }
          AudioStartPlayer = nullptr;
        }
      }
    } catch (const vl::EAudioFileError& e) {
      ReportPlayError(file, e.Message(), false);
      side.idle = true;
      side.starting = false;
    } catch (const vl::EAudioDeviceError& e) {
      ReportPlayError(file, e.Message(), false);
      side.idle = true;
      side.starting = false;
    } catch (const EMCIDeviceError& e) {
      ReportPlayError(file, e.Message(), true);
      side.idle = true;
      side.starting = false;
    }
  }
  // Cleared even when the audio menu is unchecked and nothing played.
  side.pending = false;
}

void TShowAudio::ReportPlayError(const std::string& file, const std::string& message, bool mediaDevice) {
  if (!Owner.Disabled) {
    const char* pattern =
        mediaDevice ? "The replayer was unable to play the audio file \"%s\". \r\n(%s)"
                    : "The replayer was unable to play audio or play the audio file \"%s\". \r\n(%s)";
    services_.ShowError(FormatText(pattern, {BaseName(file), message}));
  }
  Owner.Disabled = true;
}

// ---- stopping and fading ----

void TShowAudio::StopMain() {
  Stop(MainSide());
}

void TShowAudio::StopSecond() {
  Stop(SecondSide());
}

void TShowAudio::Stop(Side side) {
  // Stopping the main channel ends any ramp, so the ramp cannot raise the next file's volume.
  if (!side.second) RampActive = false;
  // A paused channel is stopped too, so it cannot come back by surprise later.
  const bool playing = side.channel.IsPlaying();
  if (playing || side.channel.IsPaused()) {
    if (playing) FadeOutChannel(side.channel);
    side.channel.Stop();
  }
  side.idle = true;
}

void TShowAudio::FadeOutChannel(IAudioChannel& channel) {
  const int ms = std::clamp(Settings.FadeOutPreviousDurationSecs, 0, kMaxFadeSecs) * 1000;
  if (ms == 0) return;
  // For 3 s: 30 steps, dv 166, so the fade goes to at most -4980 over 3000 ms. A whole-second
  // setting gives at least 10 steps, so dv never divides by zero.
  const int steps = ms / 100;
  const int dv = 5000 / steps;
  // From where the channel is (a lowered channel does not jump up first) to about -5000.
  const int from = std::min(channel.GetVolume(), 0);
  const int to = std::min(from, -dv * steps);
  channel.FadeVolume(from, to, steps * 100);
  services_.Sleep(steps * 100);
}

// ---- end events and the ramp ----

void TShowAudio::MainChannelEnded() {
  RampActive = false;
  MainIdle = true;
  // A pending queue waits for its frame instead of playing on.
  if (!MainQueue.empty() && !MainPending) PlayNextMain();
  if (OnChannelEnded) OnChannelEnded();
}

void TShowAudio::SecondChannelEnded() {
  SecondIdle = true;
  // The main channel is only brought back once no further narration is queued.
  if (SecondQueue.empty()) {
    if (Settings.PauseMainChanneOn) {
      if (MainChannel.IsPaused()) MainChannel.Resume();
    } else if (LowerPercent() > 0 && MainChannel.IsPlaying() && MainChannel.GetVolume() < 0) {
      RampActive = true;
      // At least 10 per step, so that a slightly lowered channel still reaches full volume.
      RampStep = std::max(10, (MainChannel.GetVolume() * 100 / -10000) * 10);
      RampTick = services_.Now();
    }
  }
  if (!SecondQueue.empty() && !SecondPending) PlayNextSecond();
  if (OnChannelEnded) OnChannelEnded();
}

void TShowAudio::RampStepIdle() {
  if (!RampActive) return;
  const int64_t now = services_.Now();
  // One step only after more than 50 ms; a clock that went back (now before RampTick) steps at
  // once.
  if (RampTick + 50 >= now && now >= RampTick) return;
  const int v = MainChannel.GetVolume() + RampStep;
  // The last step goes to exactly 0 rather than past it.
  if (v < 0) {
    MainChannel.SetVolume(v);
    RampTick = now;
  } else {
    RampActive = false;
    MainChannel.SetVolume(0);
  }
}

// ---- menu and outro ----

void TShowAudio::AudioMenuItemClick(bool checked) {
  AudioMenuChecked = checked;
  // The queues are kept. Rechecking the menu plays nothing until the next file is queued or a
  // channel ends.
  if (!checked) {
    StopMain();
    StopSecond();
  }
}

void TShowAudio::ShowOutro() {
  MainQueue.clear();
  SecondQueue.clear();
  RampActive = false;
  // Both channels fade at the same time during the one sleep, and are then set silent, so nothing
  // is heard until BackFromOutro restores 0.
  if (MainChannel.IsPlaying() || SecondChannel.IsPlaying()) {
    // Each channel fades from where it is: a lowered channel does not jump up first.
    for (IAudioChannel* channel : {&MainChannel, &SecondChannel}) {
      const int from = std::min(channel->GetVolume(), 0);
      channel->FadeVolume(from, std::min(from, kOutroFadeTo), kOutroFadeMs);
    }
    services_.Sleep(kOutroFadeMs);
    MainChannel.SetVolume(kSilent);
    SecondChannel.SetVolume(kSilent);
  }
}

void TShowAudio::BackFromOutro() {
  MainChannel.SetVolume(0);
  SecondChannel.SetVolume(0);
}
