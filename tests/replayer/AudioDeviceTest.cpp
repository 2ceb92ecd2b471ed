#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "platform/audio/AudioMixer.h"
#include "replayer/ShowAudio.h"

using vl::test::SoundKind;

namespace {

// RMS levels of consecutive 20 ms windows of interleaved stereo float output at 44100 Hz.
std::vector<double> WindowLevels(const std::string& bytes) {
  const size_t samples = bytes.size() / sizeof(float);
  const float* data = reinterpret_cast<const float*>(bytes.data());
  const size_t window = 882 * 2;
  std::vector<double> levels;
  for (size_t start = 0; start + window <= samples; start += window) {
    double sum = 0;
    for (size_t i = start; i < start + window; ++i) sum += double(data[i]) * data[i];
    levels.push_back(std::sqrt(sum / window));
  }
  return levels;
}

// Music on the main channel, a narration on the second: the recorded device output drops by the
// ducking amount (30 %: -30 dB) while the narration plays and ramps back to full afterwards.
TEST(AudioDevice, NarrationDucksTheMusicAndItRampsBack) {
  const auto out = vl::test::MakeTempDir("disk") / "output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // 450 Hz: every 20 ms window holds whole periods, so a steady tone gives a steady level.
  const auto music = vl::test::WriteSound({SoundKind::Wav, 44100, 2, 44100 * 20, 450, 0.5}, "music.wav");
  // A silent narration, so the output is the lowered music alone.
  const auto narration = vl::test::WriteSound({SoundKind::Ogg, 22050, 1, 22050, 0, 0.0}, "talk.ogg");

  {
    TDSAudioPlayer owner;
    TAudioChannel main(owner);
    TAudioChannel second(owner);
    TShowAudio::Services services = TShowAudio::SystemServices();
    services.ShowError = [](const std::string& text) { ADD_FAILURE() << text; };
    TShowAudio audio(owner, main, second, {false, 30, 0}, services);
    audio.InitAudio("Start");
    ASSERT_FALSE(owner.Disabled);

    audio.PlayMain(music.string(), -1);
    ASSERT_TRUE(vl::test::WaitFor([&] { return main.MixerChannel->PositionFrames() > 44100 / 2; }));
    audio.PlaySecond(narration.string(), -1);
    EXPECT_EQ(main.Volume, -3000);
    ASSERT_TRUE(vl::test::WaitFor([&] { return audio.SecondIdle; }));
    ASSERT_TRUE(audio.RampActive);
    ASSERT_TRUE(vl::test::WaitFor([&] {
      audio.RampStepIdle();
      return !audio.RampActive;
    }));
    const int64_t rampEnd = main.MixerChannel->PositionFrames();
    ASSERT_TRUE(vl::test::WaitFor([&] { return main.MixerChannel->PositionFrames() > rampEnd + 44100 / 2; }));
    audio.StopMain();
    EXPECT_TRUE(audio.MainIdle);
  }  // the device closes here, flushing the file

  const std::vector<double> levels = WindowLevels(vl::test::ReadFileBytes(out));
  ASSERT_GT(levels.size(), 100u);
  const double full = 0.5 / std::sqrt(2.0);
  const double ducked = full * std::pow(10.0, -3000 / 2000.0);
  size_t i = 0;
  while (i < levels.size() && levels[i] < full * 0.9) ++i;  // the device may start with silence
  ASSERT_LT(i, levels.size());
  // Full level, then about one second at -30 dB, then a ramp of about half a second back to full.
  size_t fullWindows = 0;
  while (i < levels.size() && levels[i] > full * 0.9) ++i, ++fullWindows;
  EXPECT_GT(fullWindows, 20u);
  while (i < levels.size() && levels[i] > ducked * 1.2) ++i;  // the drop itself
  size_t duckedWindows = 0;
  while (i < levels.size() && std::abs(levels[i] - ducked) < ducked * 0.2) ++i, ++duckedWindows;
  EXPECT_NEAR(double(duckedWindows), 50.0, 10.0);  // one second of 20 ms windows
  size_t rampWindows = 0;
  double previous = 0;
  while (i < levels.size() && levels[i] < full * 0.98) {
    EXPECT_GE(levels[i], previous * 0.98) << "the ramp only rises";
    previous = levels[i];
    ++i, ++rampWindows;
  }
  EXPECT_GE(rampWindows, 15u);
  EXPECT_LE(rampWindows, 50u);
  size_t backWindows = 0;
  while (i < levels.size() && levels[i] > full * 0.9) ++i, ++backWindows;
  EXPECT_GT(backWindows, 15u);
}

// An audio node that names a FIFO, a device or a folder: nothing is opened (a FIFO would hold the
// show's thread until something writes to it), the file is reported as one that cannot be played,
// and the show goes on without audio.
TEST(AudioDevice, AFileThatIsNoRegularFileIsReportedAndNeverOpened) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dir = vl::test::MakeTempDir("media");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.mp3");
  for (const std::string& file :
       {(dir / "pipe.wav").string(), (dir / "folder.mp3").string(), std::string("/dev/null")}) {
    SCOPED_TRACE(file);
    TDSAudioPlayer owner;
    TAudioChannel main(owner);
    TAudioChannel second(owner);
    std::vector<std::string> errors;
    TShowAudio::Services services = TShowAudio::SystemServices();
    services.ShowError = [&errors](const std::string& text) { errors.push_back(text); };
    TShowAudio audio(owner, main, second, {false, 30, 0}, services);
    audio.InitAudio("Start");
    ASSERT_FALSE(owner.Disabled);
    audio.PlayMain(file, -1);
    const std::string name = std::filesystem::path(file).filename().string();
    EXPECT_EQ(errors,
              std::vector<std::string>{"The replayer was unable to play audio or play the audio file \"" +
                                       name + "\". \r\n(The file \"" + file + "\" is not a regular file.)"});
    EXPECT_TRUE(audio.MainIdle);
    EXPECT_TRUE(owner.Disabled);
  }
}

// Opening the sound device leaves SIGINT and SIGTERM to the program: SDL would otherwise turn them
// into a quit event that nothing reads, and the program could not be stopped.
TEST(AudioDevice, OpeningTheDeviceLeavesTheStopSignalsAlone) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TDSAudioPlayer owner;
  TAudioChannel main(owner);
  TAudioChannel second(owner);
  TShowAudio::Services services = TShowAudio::SystemServices();
  services.ShowError = [](const std::string& text) { ADD_FAILURE() << text; };
  TShowAudio audio(owner, main, second, {false, 30, 0}, services);
  audio.InitAudio("Start");
  ASSERT_FALSE(owner.Disabled);
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    struct sigaction now {};
    ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

}  // namespace
