#pragma once
// Published-style shows written by tests: frames whose background pictures are generated JPEG or
// BMP files under bare names beside the project, and the small fakes the players' tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEnvironment.h"  // ServeUntil

#include "replayer/AudioPlayer.h"
#include "replayer/ShowAudio.h"
#include "replayer/players/PlayerContext.h"
#include "replayer/ui/ShowController.h"

namespace vl::test {

// A picture file of w x h in two colours (left and right half), as JPEG or BMP by its extension.
void WritePicture(const std::filesystem::path& file, int w, int h);

struct FrameSpec {
  // The background picture's bare name (empty: none).
  std::string Picture;
  // A text on the background (empty: none).
  std::string Text;
  bool WasImageSlide = false;
  // The background object's size (0: the frame's).
  int ObjectWidth = 0;
  int ObjectHeight = 0;
};

inline FrameSpec Frame(std::string picture, std::string text = {}, bool wasImageSlide = false) {
  FrameSpec f;
  f.Picture = std::move(picture);
  f.Text = std::move(text);
  f.WasImageSlide = wasImageSlide;
  return f;
}

struct ShowSpec {
  std::vector<FrameSpec> Frames;
  int FrameWidth = 320;
  int FrameHeight = 240;
  int TimeOutSecs = 1;
  bool UseTimeOut = true;
  bool Loop = false;
  bool ShrinkToFit = false;
  bool EnlargeToFit = false;
  // Extra lines for the [Settings] section.
  std::string ExtraSettings;
};

// Writes "AUTOSHOW.VLP" into folder (the pictures must be written by the caller); returns its path.
std::string WriteShow(const std::filesystem::path& folder, const ShowSpec& spec);

// A window stand-in for the controller that records what it was asked.
class QuietView : public TShowView {
 public:
  void CreateDisplayer() override { displayer = true; }
  bool HasDisplayer() const override { return displayer; }
  void ShowOutro() override {}
  void HideOutro() override {}
  void CloseShow() override { closed = true; }
  void SetSplashTimer(bool) override {}
  void SetOutroTimer(bool) override {}
  void SetCursorTimer(bool) override {}
  void SetScreenCursor(TShowCursor) override {}
  void Beep() override {}
  void ScrollBy(int) override {}
  int PageScrollStep() const override { return 100; }
  void AudioRampStep() override {}
  void SetChannelsFullVolume() override {}
  void StopAudio() override {}
  void Trace(const std::string&) override {}
  void HideWindow() override {}
  void Terminate() override { terminated = true; }
  bool displayer = false;
  bool closed = false;
  bool terminated = false;
};

class QuietSettings : public TShowSettings {
 public:
  bool GetUseClicks() const override { return true; }
  bool GetUseTimeOut() const override { return true; }
  void SetUseTimeOut(bool) override {}
  int GetTimeOutSecs() const override { return 1; }
  void SetTimeOutSecs(int) override {}
};

// A channel that plays nothing; starting takes startMs of the shared virtual clock.
class SilentChannel : public IAudioChannel {
 public:
  explicit SilentChannel(int64_t& clock) : clock_(clock) {}
  bool IsPlaying() const override { return playing; }
  bool IsPaused() const override { return false; }
  int GetVolume() const override { return volume; }
  void Pause() override { playing = false; }
  void Play() override {
    clock_ += startMs;
    playing = true;
  }
  void Resume() override { playing = true; }
  void SetFile(const std::string& name) override { file = name; }
  void SetOnEnd(std::function<void()> handler) override { onEnd = std::move(handler); }
  void SetVolume(int v) override { volume = v; }
  void FadeVolume(int, int to, int) override { volume = to; }
  void Stop() override { playing = false; }
  // The file plays to its end.
  void End() {
    playing = false;
    if (onEnd) onEnd();
  }
  bool playing = false;
  int volume = 0;
  int startMs = 0;
  std::string file;
  std::function<void()> onEnd;

 private:
  int64_t& clock_;
};

// The controller and both audio channels on the virtual clock `now`, with a player context pointing
// at them; the channels' time (starting, fades) moves the same clock. Fixtures derive from it.
struct VirtualShowRig {
  explicit VirtualShowRig(int64_t start = 0) : now(start) {
    TShowAudio::Services services;
    services.Now = [this] { return now; };
    services.Sleep = [this](int ms) { now += ms; };
    services.ShowError = [](const std::string& text) { ADD_FAILURE() << text; };
    audio = std::make_unique<TShowAudio>(owner, main, second, TShowAudioSettings{}, services);
    context.Controller = &controller;
    context.Audio = audio.get();
  }
  int64_t now;
  QuietView view;
  QuietSettings settings;
  TShowController controller{view, settings};
  TDSAudioPlayer owner;
  SilentChannel main{now};
  SilentChannel second{now};
  std::unique_ptr<TShowAudio> audio;
  TShowPlayerContext context;
};

}  // namespace vl::test
