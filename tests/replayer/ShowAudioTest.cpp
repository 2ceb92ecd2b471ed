/*
 * Drives the show's audio object through two fake channels that write every request to one shared
 * log and move one virtual clock, so each test reads back the exact order of file, volume, fade,
 * play, stop and sleep calls. The fixture builds the audio object with services whose Now reads
 * that clock and whose Sleep logs and advances it. Sleeps therefore appear in the log beside the
 * channel calls, and time passes only when a test or a sleep moves it. Take empties the log
 * between phases, so each expectation covers one step of the show.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "platform/audio/AudioErrors.h"
#include "platform/audio/MidiPlayer_VL.h"
#include "replayer/ShowAudio.h"

namespace {

// A channel that records what the show asks of it, on a shared log and a virtual clock.
class FakeChannel : public IAudioChannel {
 public:
  // Keeps references to the owning player, the log and the clock, so all three must outlive the
  // channel; the fixture declares them before both channels.
  FakeChannel(std::string name, TDSAudioPlayer& owner, std::vector<std::string>& log, int64_t& clock)
      : name_(std::move(name)), owner_(owner), log_(log), clock_(clock) {}

  bool IsPlaying() const override { return playing; }
  bool IsPaused() const override { return paused; }
  int GetVolume() const override { return volume; }
  void Pause() override {
    Log("pause");
    playing = false;
    paused = true;
  }
  void Play() override {
    // A disabled owner makes Play do nothing and log nothing, which is how the error test sees
    // that the show stays silent once audio is turned off.
    if (owner_.Disabled) return;
    Log("play");
    // Each start advances the shared clock by startMs, so the show can measure how long a start
    // took; with startMs 40 the frame in the first test is moved by 40 ms.
    clock_ += startMs;
    playing = true;
    paused = false;
  }
  // Logs "resume" and then goes through Play, which logs "play" as well, so a resumed channel
  // leaves both entries, as the pausing narration case expects.
  void Resume() override {
    Log("resume");
    Play();
  }
  void SetFile(const std::string& fileName) override {
    Log("file " + fileName);
    // The file line is logged before the throw; a file in failing raises the audio-file error and
    // one in mciFailing the device error, so a test chooses which message the show composes.
    if (failing.count(fileName)) throw vl::EAudioFileError("cannot decode");
    if (mciFailing.count(fileName)) throw EMCIDeviceError("no device");
    // Loading a file leaves the channel stopped, so the show has to call Play before the channel
    // counts as playing.
    playing = false;
    paused = false;
  }
  void SetOnEnd(std::function<void()> handler) override { onEnd = std::move(handler); }
  void SetVolume(int v) override {
    Log("volume " + std::to_string(v));
    volume = v;
  }
  // Only logs the fade and jumps straight to the target volume; the wait for the fade appears
  // separately, as the sleep the show asks of its Sleep service.
  void FadeVolume(int from, int to, int ms) override {
    Log("fade " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(ms));
    volume = to;
  }
  void Stop() override {
    Log("stop");
    playing = false;
    paused = false;
  }
  // The current file plays to its end.
  void End() {
    playing = false;
    // Calls the handler unguarded, so a test may end a channel only after the show has installed
    // its end handler.
    onEnd();
  }

  bool playing = false;
  bool paused = false;
  int volume = 0;
  int startMs = 0;  // virtual time a start takes
  std::set<std::string> failing;
  std::set<std::string> mciFailing;
  std::function<void()> onEnd;

 private:
  void Log(const std::string& what) { log_.push_back(name_ + ": " + what); }
  std::string name_;
  TDSAudioPlayer& owner_;
  std::vector<std::string>& log_;
  int64_t& clock_;
};

// Records each amount the show adds to the frame's start tick, so a test can check that the start
// time was counted once and with which value.
struct StartTarget : IAudioStartTarget {
  void AddToStartTick(int64_t ms) override { added.push_back(ms); }
  std::vector<int64_t> added;
};

// A node with a fixed volume of 80; second picks the second channel instead of the main one.
struct Node : IAudioNodeSettings {
  Node(std::string f, bool s) : file(std::move(f)), second(s) {}
  std::string MediaFileName() const override { return file; }
  int Volume() const override { return 80; }
  bool SecondChannelSelected() const override { return second; }
  std::string file;
  bool second;
};

class ShowAudioTest : public ::testing::Test {
 protected:
  // The previous audio object is destroyed before the next is built, so the looping tests get a
  // fresh show per case while the channels, log and clock carry over.
  TShowAudio& Make(TShowAudioSettings settings = {}) {
    TShowAudio::Services services;
    services.Now = [this] { return clock; };
    // A fade's wait takes no real time: it is logged as "sleep N" between the fade and the stop
    // and moves the clock by N.
    services.Sleep = [this](int ms) {
      log.push_back("sleep " + std::to_string(ms));
      clock += ms;
    };
    services.Trace = [this](const std::string& text) { traces.push_back(text); };
    services.ShowError = [this](const std::string& text) { errors.push_back(text); };
    audio.reset();
    audio = std::make_unique<TShowAudio>(owner, main, second, settings, services);
    return *audio;
  }
  // The log since the last call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  int64_t clock = 1000;
  std::vector<std::string> log;
  std::vector<std::string> traces;
  std::vector<std::string> errors;
  TDSAudioPlayer owner;
  // Both channels write to the same log, so the relative order of main and second calls is
  // visible, as in the outro test.
  FakeChannel main{"main", owner, log, clock};
  FakeChannel second{"second", owner, log, clock};
  std::unique_ptr<TShowAudio> audio;
};

using Log = std::vector<std::string>;

// Nodes run with the frame-follows flag set are only queued. StartAudioWithFrame then loads and
// plays the head of the queue at volume 0 and subtracts its 40 ms start from the frame; each End
// plays the next queued file until the queue runs dry and main is idle.
TEST_F(ShowAudioTest, NodesBeforeAFrameQueueAndStartWithItOneAfterTheOther) {
  TShowAudio& a = Make();
  main.startMs = 40;
  a.RunNode(Node("a.mp3", false), "/show/a.mp3", true);
  a.RunNode(Node("b.mp3", false), "/show/b.mp3", true);
  EXPECT_EQ(a.MainQueue, (std::deque<std::string>{"/show/a.mp3", "/show/b.mp3"}));
  EXPECT_TRUE(Take().empty());

  StartTarget frame;
  a.StartAudioWithFrame(&frame);
  EXPECT_EQ(Take(), (Log{"main: file /show/a.mp3", "main: volume 0", "main: play"}));
  EXPECT_EQ(frame.added, std::vector<int64_t>{40});
  EXPECT_EQ(traces, Log{"Subtracting 40 millisecs to start audio"});
  EXPECT_EQ(a.AudioStartPlayer, nullptr);
  EXPECT_FALSE(a.MainPending);

  main.End();
  EXPECT_EQ(Take(), (Log{"main: file /show/b.mp3", "main: volume 0", "main: play"}));
  main.End();
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(a.MainIdle);
}

// Main takes 30 ms to start and second 20; the frame receives a single addition of 20 and nothing
// is traced, so the start time is not counted per channel.
TEST_F(ShowAudioTest, BothChannelsStartWithTheFrameAndTheTimeIsCountedOnce) {
  TShowAudio& a = Make();
  main.startMs = 30;
  second.startMs = 20;
  a.RunNode(Node("m", false), "m.wav", true);
  a.RunNode(Node("n", true), "n.wav", true);
  StartTarget frame;
  a.StartAudioWithFrame(&frame);
  EXPECT_EQ(frame.added, std::vector<int64_t>{20});
  EXPECT_TRUE(traces.empty());  // the second channel's start is not traced
  EXPECT_TRUE(a.SecondChannelUsed);
  EXPECT_FALSE(a.BothPending);
}

// A node with no frame after it plays at once. In a show with frames a second node for the busy
// channel waits in the queue; in an audio-only show it fades the playing file over the default
// three seconds, stops it and plays the new one.
TEST_F(ShowAudioTest, NodeNotFollowedByAFramePlaysAtOnce) {
  struct Case {
    bool audioOnly;
    Log secondNode;  // what the second node for the same channel does while the first plays
  };
  const Case cases[] = {
      {false, {}},  // queued behind the first
      {true,
       {"main: fade 0 -4980 3000", "sleep 3000", "main: stop", "main: file b", "main: volume 0",
        "main: play"}},
  };
  for (const Case& c : cases) {
    log.clear();
    TShowAudio& a = Make();
    a.AudioOnly = c.audioOnly;
    a.RunNode(Node("a", false), "a", false);
    EXPECT_EQ(Take(), (Log{"main: file a", "main: volume 0", "main: play"}));
    a.RunNode(Node("b", false), "b", false);
    EXPECT_EQ(Take(), c.secondNode) << c.audioOnly;
    EXPECT_EQ(a.MainQueue.size(), c.audioOnly ? 0u : 1u);
    // The channels outlive each Make, so they are reset by hand for the next case to find main not
    // playing.
    main.playing = false;
    main.paused = false;
  }
}

// NodeFinished says whether the show may move past an audio node: a show with frames always may,
// an audio-only show waits while the chosen channel plays or has work deferred, and a command ends
// the wait.
TEST_F(ShowAudioTest, AudioNodeIsFinished) {
  struct Case {
    bool audioOnly, idle, pending, command, finished;
  };
  const Case cases[] = {
      {false, false, false, false, true},  // a show with frames moves straight on
      {true, false, false, false, false},  // audio only: lasts while the channel plays
      {true, true, true, false, false},    // idle but something deferred
      {true, true, false, false, true},    // idle with nothing deferred
      {true, false, false, true, true},    // a command is given
  };
  TShowAudio& a = Make();
  for (const Case& c : cases) {
    a.AudioOnly = c.audioOnly;
    a.SecondIdle = c.idle;
    a.SecondPending = c.pending;
    EXPECT_EQ(a.NodeFinished(Node("n", true), c.command), c.finished)
        << c.audioOnly << c.idle << c.pending << c.command;
  }
}

// Settings are pause, percent and fade seconds. Lowering sets main to minus a hundred times the
// percent, capped at -10000 for 150, with no call at 0 percent; pausing pauses main and resumes it
// when the narration ends. Every lowering ramps back to 0 in ten steps.
TEST_F(ShowAudioTest, NarrationLowersOrPausesTheMainChannelAndItComesBack) {
  struct Case {
    bool pause;
    int percent;
    Log duck;       // what the main channel does when the narration starts
    Log back;       // when the narration ends
    int rampSteps;  // steps of the ramp back to full volume
  };
  const Case cases[] = {
      {false, 30, {"main: volume -3000"}, {}, 10},
      {false, 50, {"main: volume -5000"}, {}, 10},
      {false, 5, {"main: volume -500"}, {}, 10},
      {false, 0, {}, {}, 0},
      {false, 150, {"main: volume -10000"}, {}, 10},
      {true, 30, {"main: pause"}, {"main: resume", "main: play"}, 0},
  };
  for (const Case& c : cases) {
    log.clear();
    // The channels persist across cases while the audio object is rebuilt, so their state is
    // cleared first.
    for (FakeChannel* channel : {&main, &second}) {
      channel->playing = channel->paused = false;
      channel->volume = 0;
    }
    TShowAudio& a = Make({c.pause, c.percent, 3});
    a.PlayMain("music", -1);
    Take();
    a.PlaySecond("talk", -1);
    Log expected = {"second: file talk"};
    expected.insert(expected.end(), c.duck.begin(), c.duck.end());
    expected.insert(expected.end(), {"second: volume 0", "second: play"});
    EXPECT_EQ(Take(), expected) << c.percent;

    second.End();
    EXPECT_EQ(Take(), c.back);
    int steps = 0;
    // Each iteration first steps right after the previous step, which must change nothing, then
    // moves the clock 51 ms and steps again, so steps counts only real steps; the bound of 100
    // stops a ramp that never ends.
    for (int i = 0; i < 100 && a.RampActive; ++i) {
      a.RampStepIdle();  // within 50 ms of the last step: nothing
      clock += 51;
      a.RampStepIdle();
      ++steps;
    }
    EXPECT_EQ(steps, c.rampSteps) << c.percent;
    EXPECT_EQ(main.volume, 0);
  }
}

TEST_F(ShowAudioTest, RampStepsBackFromMinus3000In300s) {
  TShowAudio& a = Make();
  a.PlayMain("music", -1);
  a.PlaySecond("talk", -1);
  Take();
  second.End();
  // From -3000 each step is 300, so ten steps of at least 50 ms bring main back to 0, as the
  // volumes below show.
  EXPECT_EQ(a.RampStep, 300);
  for (int i = 0; i < 10; ++i) {
    clock += 60;
    a.RampStepIdle();
  }
  EXPECT_EQ(Take(), (Log{"main: volume -2700", "main: volume -2400", "main: volume -2100",
                         "main: volume -1800", "main: volume -1500", "main: volume -1200",
                         "main: volume -900", "main: volume -600", "main: volume -300", "main: volume 0"}));
  EXPECT_FALSE(a.RampActive);
}

// Queuing a replacement that stops the current file fades main over the configured seconds, sleeps
// that long and stops it; zero or negative seconds stop at once, and 100000 seconds are cut to a
// 60000 ms fade. Main is left idle with the replacement in the queue.
TEST_F(ShowAudioTest, ReplacingFadesOutFirst) {
  struct Case {
    int secs;
    Log stop;
  };
  const Case cases[] = {
      {3, {"main: fade 0 -4980 3000", "sleep 3000", "main: stop"}},
      {1, {"main: fade 0 -5000 1000", "sleep 1000", "main: stop"}},
      {0, {"main: stop"}},
      {-4, {"main: stop"}},
      {100000, {"main: fade 0 -4800 60000", "sleep 60000", "main: stop"}},
  };
  for (const Case& c : cases) {
    TShowAudio& a = Make({false, 30, c.secs});
    a.PlayMain("music", -1);
    Take();
    a.QueueMain("next", -1, true, true);
    EXPECT_EQ(Take(), c.stop) << c.secs;
    EXPECT_TRUE(a.MainIdle);
    EXPECT_EQ(a.MainQueue, std::deque<std::string>{"next"});
  }
}

// The fade starts from main's current, lowered volume of -3000, not from 0.
TEST_F(ShowAudioTest, LoweredChannelFadesFromWhereItIs) {
  TShowAudio& a = Make();
  a.PlayMain("music", -1);
  a.PlaySecond("talk", -1);
  Take();
  a.StopMain();
  EXPECT_EQ(Take(), (Log{"main: fade -3000 -4980 3000", "sleep 3000", "main: stop"}));
}

// Main is paused for the narration; once stopped, nothing resumes it when the narration ends.
TEST_F(ShowAudioTest, StoppedPausedMainChannelDoesNotResumeAfterTheNarration) {
  TShowAudio& a = Make({true, 30, 3});
  a.PlayMain("music", -1);
  a.PlaySecond("talk", -1);
  Take();
  a.StopMain();
  EXPECT_EQ(Take(), Log{"main: stop"});
  second.End();
  EXPECT_TRUE(Take().empty());
}

// A narration that starts during the ramp back ends the ramp and lowers main to -3000 again, from
// the -2700 its one step had reached.
TEST_F(ShowAudioTest, NewNarrationCancelsTheRampBack) {
  TShowAudio& a = Make();
  a.PlayMain("music", -1);
  a.PlaySecond("one", -1);
  second.End();
  clock += 60;
  a.RampStepIdle();  // -2700
  a.PlaySecond("two", -1);
  EXPECT_FALSE(a.RampActive);
  EXPECT_EQ(main.volume, -3000);
}

// The first failure shows one message whose wording depends on the exception kind, disables the
// owner and leaves main idle and not starting. The path keeps its mixed separators in the message.
TEST_F(ShowAudioTest, PlayErrorIsShownOnceThenTheShowIsSilent) {
  struct Case {
    bool mci;
    std::string text;
  };
  const Case cases[] = {
      {false,
       "The replayer was unable to play audio or play the audio file \"bad.mp3\". \r\n(cannot decode)"},
      {true, "The replayer was unable to play the audio file \"bad.mp3\". \r\n(no device)"},
  };
  for (const Case& c : cases) {
    errors.clear();
    owner.Disabled = false;
    (c.mci ? main.mciFailing : main.failing).insert("/show\\sub/bad.mp3");
    TShowAudio& a = Make();
    a.PlayMain("/show\\sub/bad.mp3", -1);
    EXPECT_EQ(errors, Log{c.text});
    EXPECT_TRUE(owner.Disabled);
    EXPECT_TRUE(a.MainIdle);
    EXPECT_FALSE(a.MainStarting);

    // Later failures on the second channel and later plays on main add no message, and main stays
    // silent.
    second.failing.insert("worse.mp3");
    a.PlaySecond("worse.mp3", -1);
    a.PlayMain("good.mp3", -1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(a.MainIdle);  // nothing plays: the channel counts as idle
    EXPECT_FALSE(main.playing);
    main.failing.clear();
    main.mciFailing.clear();
  }
}

// Turning audio off in the menu stops both channels; a later queue request plays nothing and main
// stays idle.
TEST_F(ShowAudioTest, AudioMenuOffStopsBothAndKeepsThemIdle) {
  TShowAudio& a = Make({false, 30, 0});
  a.PlayMain("music", -1);
  a.PlaySecond("talk", -1);
  Take();
  a.AudioMenuItemClick(false);
  EXPECT_EQ(Take(), (Log{"main: stop", "second: stop"}));
  a.QueueMain("more", -1, false, true);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(a.MainIdle);
}

// The outro drops both queues, fades both channels together over one shared 2000 ms sleep and then
// sets both to -10000; BackFromOutro restores both to 0.
TEST_F(ShowAudioTest, OutroFadesBothToSilenceAndBackRestoresThem) {
  TShowAudio& a = Make();
  a.PlayMain("music", -1);
  a.QueueMain("later", -1, true, false);
  a.QueueSecond("later2", -1, true, false);
  Take();
  a.ShowOutro();
  EXPECT_TRUE(a.MainQueue.empty());
  EXPECT_TRUE(a.SecondQueue.empty());
  EXPECT_EQ(Take(), (Log{"main: fade 0 -4975 2000", "second: fade 0 -4975 2000", "sleep 2000",
                         "main: volume -10000", "second: volume -10000"}));
  a.BackFromOutro();
  EXPECT_EQ(Take(), (Log{"main: volume 0", "second: volume 0"}));
}

// An audio driver SDL cannot find makes InitAudio fail; the single message begins with the fixed
// text naming the title passed in, and the reason after the bracket varies, so only the prefix is
// checked. The owner is disabled and later plays stay idle without another message.
TEST_F(ShowAudioTest, MissingDeviceIsReportedOnceAndTheShowRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TShowAudio& a = Make();
  a.InitAudio("Vellumark Start");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(
                "The Vellumark Start was unable to start playing audio. Possible the audio device is not "
                "available or functioning. The slide show will continue, but without audio.\r\n(",
                0),
            0u)
      << errors[0];
  EXPECT_TRUE(owner.Disabled);
  a.PlayMain("music", -1);
  EXPECT_TRUE(a.MainIdle);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
