#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioErrors.h"
#include "platform/audio/AudioMixer.h"

using vl::AudioMixer;
using vl::MixerChannel;
using vl::test::SoundKind;
using vl::test::SoundSpec;

namespace {

constexpr int kRate = 44100;

// Renders until the channel stops (or the frame budget runs out); returns the rendered output.
std::vector<float> RenderUntilStopped(AudioMixer& mixer, MixerChannel& channel, int maxFrames) {
  std::vector<float> out;
  std::vector<float> block(1024 * 2);
  while (channel.GetState() == MixerChannel::State::Playing && static_cast<int>(out.size()) / 2 < maxFrames) {
    mixer.Render(block.data(), 1024);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

float Rms(const float* samples, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += double(samples[i]) * samples[i];
  return count ? float(std::sqrt(sum / count)) : 0.0f;
}

struct FormatCase {
  const char* name;
  SoundSpec spec;
  bool id3;
  int tolerance;  // frames; MP3 framing may pad a little
};

class MixerFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MixerFormats, PlaysToTheResampledLengthAndReportsOneEnd) {
  const FormatCase& c = GetParam();
  const auto path = vl::test::WriteSound(c.spec, std::string(c.name));
  if (c.id3) vl::test::PrependId3Tag(path);

  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  int ends = 0;
  channel->SetOnEnd([&] { ++ends; });
  channel->Open(path.string());
  channel->Play();
  const std::vector<float> out = RenderUntilStopped(mixer, *channel, kRate * 5);

  const int64_t expected = (int64_t(c.spec.frames) * kRate + c.spec.rate - 1) / c.spec.rate;
  EXPECT_NEAR(double(channel->PositionFrames()), double(expected), c.tolerance);
  EXPECT_EQ(channel->LengthFrames(), channel->PositionFrames());
  // The middle of the output carries the tone at its level (amplitude 0.5: RMS about 0.354).
  EXPECT_NEAR(Rms(out.data() + kRate / 4, kRate / 4), 0.354f, 0.03f);

  // Replay from the start in a new generation: the first end arrives once, the second once.
  ASSERT_TRUE(vl::test::WaitFor([&] { return ends == 1; }));
  channel->Stop();
  channel->Play();
  RenderUntilStopped(mixer, *channel, kRate * 5);
  ASSERT_TRUE(vl::test::WaitFor([&] { return ends >= 2; }));
  EXPECT_EQ(ends, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MixerFormats,
    ::testing::Values(FormatCase{"sine_wav.wav", {SoundKind::Wav, 22050, 1, 11025, 440, 0.5}, false, 0},
                      FormatCase{"sine_wav48.wav", {SoundKind::Wav, 48000, 2, 24000, 440, 0.5}, false, 0},
                      FormatCase{"sine_mp3.mp3", {SoundKind::Mp3, 44100, 2, 22050, 440, 0.5}, false, 2400},
                      FormatCase{"tagged_mp3.mp3", {SoundKind::Mp3, 22050, 1, 11025, 440, 0.5}, true, 2400},
                      FormatCase{"sine_ogg.ogg", {SoundKind::Ogg, 32000, 1, 16000, 440, 0.5}, false, 0},
                      FormatCase{"sine_flac.flac", {SoundKind::Flac, 44100, 1, 22050, 440, 0.5}, false, 0}),
    [](const auto& info) {
      std::string n = info.param.name;
      return n.substr(0, n.find('.'));
    });

TEST(AudioMixer, StoppedFileNeverReportsItsEnd) {
  const auto first = vl::test::WriteSound({SoundKind::Wav, kRate, 1, 4000, 440, 0.5}, "first.wav");
  const auto second = vl::test::WriteSound({SoundKind::Wav, kRate, 1, 3000, 440, 0.5}, "second.wav");
  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  std::vector<std::string> ended;
  std::string current;
  channel->SetOnEnd([&] { ended.push_back(current); });

  // The first file reaches its end inside the mixer but is stopped before the event is handled.
  current = "first";
  channel->Open(first.string());
  channel->Play();
  RenderUntilStopped(mixer, *channel, kRate);
  channel->Stop();
  // A stopped-while-playing file, then a file replaced while playing.
  channel->Play();
  std::vector<float> block(512 * 2);
  mixer.Render(block.data(), 512);
  channel->Stop();
  channel->Play();
  mixer.Render(block.data(), 512);
  current = "second";
  channel->Open(second.string());
  channel->Play();
  RenderUntilStopped(mixer, *channel, kRate);

  ASSERT_TRUE(vl::test::WaitFor([&] { return !ended.empty(); }));
  EXPECT_EQ(ended, std::vector<std::string>{"second"});
}

// The ids of the process's threads other than this one.
std::vector<std::filesystem::path> OtherThreads() {
  const std::string self = std::to_string(::syscall(SYS_gettid));
  std::vector<std::filesystem::path> tasks;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (task.path().filename() != self) tasks.push_back(task.path());
  return tasks;
}

// The times those threads (the channels' feeders among them) went to sleep: their voluntary context
// switches.
long OtherThreadsSleeps() {
  long sleeps = 0;
  for (const auto& task : OtherThreads()) {
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) sleeps += std::stol(line.substr(24));
  }
  return sleeps;
}

// Whether every other thread is asleep: one that was woken is runnable until it sleeps again.
bool OthersAsleep() {
  for (const auto& task : OtherThreads()) {
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'R') return false;
  }
  return true;
}

// While a slide stands, the device asks the mixer for sound a few dozen times a second; the show's
// channels are silent (no file, or a file played to its end). Their feeders have nothing to decode and
// must sleep through it, not wake on every call. Each call here comes once the threads woken by the
// last one are asleep again, as they are between the device's calls.
TEST(AudioMixer, SilentChannelsSleepWhileTheDeviceAsksForSound) {
  const auto path = vl::test::WriteSound({SoundKind::Wav, kRate, 1, 2000, 440, 0.5}, "short.wav");
  AudioMixer mixer(kRate, false);
  auto empty = mixer.NewChannel();
  auto played = mixer.NewChannel();
  played->Open(path.string());
  played->Play();
  std::vector<float> block(1024 * 2);
  ASSERT_TRUE(vl::test::WaitFor([&] {
    mixer.Render(block.data(), 1024);
    return played->GetState() != MixerChannel::State::Playing;
  }));
  ASSERT_TRUE(vl::test::WaitFor(OthersAsleep));
  const long before = OtherThreadsSleeps();
  constexpr int kCalls = 200;  // some 5 s of device calls
  for (int i = 0; i < kCalls; ++i) {
    mixer.Render(block.data(), 1024);
    ASSERT_TRUE(vl::test::WaitFor(OthersAsleep));
  }
  const long woken = OtherThreadsSleeps() - before;
  EXPECT_LT(woken, kCalls / 10) << "the feeders woke " << woken << " times in " << kCalls << " calls";
}

TEST(AudioMixer, PauseHoldsThePositionAndResumeContinues) {
  const auto path = vl::test::WriteSound({SoundKind::Wav, kRate, 1, kRate, 0, 0.5}, "level.wav");
  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  channel->Open(path.string());
  channel->Play();
  std::vector<float> block(1000 * 2);
  mixer.Render(block.data(), 1000);
  EXPECT_FLOAT_EQ(block[1998], 0.5f);

  channel->Pause();
  EXPECT_EQ(channel->GetState(), MixerChannel::State::Paused);
  mixer.Render(block.data(), 1000);
  EXPECT_EQ(Rms(block.data(), block.size()), 0.0f);
  EXPECT_EQ(channel->PositionFrames(), 1000);

  channel->Play();
  mixer.Render(block.data(), 1000);
  EXPECT_FLOAT_EQ(block[0], 0.5f);
  EXPECT_EQ(channel->PositionFrames(), 2000);

  channel->Stop();
  EXPECT_EQ(channel->PositionFrames(), 0);
  EXPECT_EQ(channel->GetState(), MixerChannel::State::Stopped);
}

TEST(AudioMixer, VolumeBecomesGain) {
  struct Case {
    int volume;
    float gain;
  };
  const Case cases[] = {{0, 1.0f},        {-600, 0.501f}, {-2000, 0.1f},
                        {-3000, 0.0316f}, {-10000, 0.0f}, {-12000, 0.0f}};
  const auto path = vl::test::WriteSound({SoundKind::Wav, kRate, 1, kRate, 0, 0.5}, "level.wav");
  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  channel->Open(path.string());
  channel->Play();
  std::vector<float> block(100 * 2);
  for (const Case& c : cases) {
    channel->SetVolume(c.volume);
    mixer.Render(block.data(), 100);
    EXPECT_NEAR(block[100], 0.5f * c.gain, 0.001f) << c.volume;
  }
}

TEST(AudioMixer, FadeRunsAsAnEnvelopeInTheMixer) {
  const auto path = vl::test::WriteSound({SoundKind::Wav, kRate, 1, kRate, 0, 0.5}, "level.wav");
  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  channel->Open(path.string());
  channel->Play();
  channel->FadeVolume(0, -4000, 100);  // 4410 frames
  std::vector<float> out(6000 * 2);
  mixer.Render(out.data(), 6000);
  EXPECT_NEAR(out[0], 0.5f, 0.01f);
  EXPECT_NEAR(out[2205 * 2], 0.5f * 0.1f, 0.002f);    // halfway: -2000
  EXPECT_NEAR(out[5000 * 2], 0.5f * 0.01f, 0.0005f);  // after the fade: -4000 holds
}

TEST(AudioMixer, MultipleChannelsAreSummed) {
  const auto path = vl::test::WriteSound({SoundKind::Wav, kRate, 1, kRate, 0, 0.25}, "level.wav");
  AudioMixer mixer(kRate, true);
  auto a = mixer.NewChannel();
  auto b = mixer.NewChannel();
  a->Open(path.string());
  b->Open(path.string());
  a->Play();
  b->Play();
  b->SetVolume(-600);
  std::vector<float> block(100 * 2);
  mixer.Render(block.data(), 100);
  EXPECT_NEAR(block[50], 0.25f + 0.25f * 0.501f, 0.001f);
}

TEST(AudioMixer, UnreadableFileRaisesAndLeavesTheChannelSilent) {
  const auto good = vl::test::WriteSound({SoundKind::Wav, kRate, 1, kRate, 0, 0.5}, "level.wav");
  const auto bad = vl::test::MakeTempDir("bad") / "noise.mp3";
  vl::test::WriteFileBytes(bad, "this is not sound");
  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  channel->Open(good.string());
  channel->Play();
  for (const std::filesystem::path& path : {bad, vl::test::MakeTempDir("none") / "missing.wav"}) {
    try {
      channel->Open(path.string());
      FAIL() << "opened " << path;
    } catch (const vl::EAudioFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(channel->HasFile());
    channel->Play();
    EXPECT_EQ(channel->GetState(), MixerChannel::State::Stopped);
  }
}

}  // namespace
