#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "platform/audio/AudioErrors.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MidiFile.h"
#include "platform/audio/MidiSource.h"

using vl::AudioMixer;
using vl::MidiSource;
using vl::MixerChannel;

namespace {

constexpr int kRate = 44100;

std::string InstalledSoundFont() {
  const std::string font = vl::FindSoundFont(vl::GeneralMidiSoundFonts());
  EXPECT_FALSE(font.empty()) << "no General MIDI sound font: scripts/setup.sh installs timgm6mb-soundfont";
  return font;
}

std::string Le32(uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  return out;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const vl::EAudioFileError& e) {
    return e.Message();
  }
  return "(no error)";
}

TEST(MidiFile, LengthFollowsTheTempoChangesOfEveryTrack) {
  const auto dir = vl::test::MakeTempDir("midi");
  // Two quarter notes at 120 beats a minute (1 s), then a change to 60 and one more (1 s).
  const std::string tempoTrack = vl::test::MidiTrack(vl::test::MidiTempo(960, 1000000));
  const std::string noteTrack = vl::test::MidiTrack(vl::test::MidiNotes({60, 62, 64}, 480));
  const std::string format1 = vl::test::MidiHeader(1, 2) + tempoTrack + noteTrack;
  const std::string plain = vl::test::MidiSong({60, 62, 64, 65}, 240);  // 4 eighths: 1 s
  // An RMID file wraps the same bytes in RIFF chunks, after an odd-sized chunk that needs a pad byte.
  const std::string rmidBody = "RMID" + std::string("INFO") + Le32(1) + "x" + '\0' + "data" +
                               Le32(static_cast<uint32_t>(plain.size())) + plain;
  const std::string rmid = "RIFF" + Le32(static_cast<uint32_t>(rmidBody.size())) + rmidBody;
  struct Case {
    const char* name;
    std::string bytes;
    std::string smf;
    double seconds;
  };
  const Case cases[] = {
      {"format0.mid", plain, plain, 1.0},
      {"tempo.mid", format1, format1, 2.0},
      {"wrapped.rmi", rmid, plain, 1.0},
  };
  for (const Case& c : cases) {
    vl::test::WriteFileBytes(dir / c.name, c.bytes);
    const vl::MidiSong song = vl::ReadMidiFile((dir / c.name).string());
    EXPECT_NEAR(song.seconds, c.seconds, 1e-9) << c.name;
    EXPECT_EQ(song.smf, c.smf) << c.name;
  }
}

TEST(MidiSource, RendersTheSongIntoTheMixerEndsAndPlaysAgainAfterStop) {
  const std::string font = InstalledSoundFont();
  ASSERT_FALSE(font.empty());
  const auto path = vl::test::MakeTempDir("midi") / "tune.mid";
  vl::test::WriteFileBytes(path, vl::test::MidiSong({60, 64, 67, 72}, 120));  // 0.5 s

  AudioMixer mixer(kRate, true);
  auto channel = mixer.NewChannel();
  int ends = 0;
  channel->SetOnEnd([&] { ++ends; });
  // By name a channel only decodes sound files: that is how the replayer opens its audio, and it
  // plays no MIDI.
  EXPECT_THROW(channel->Open(path.string()), vl::EAudioFileError);
  channel->Open(std::make_unique<MidiSource>(path.string(), font, kRate));
  EXPECT_EQ(channel->LengthFrames(), kRate / 2);

  for (int round = 0; round < 2; ++round) {
    channel->Play();
    std::vector<float> out;
    std::vector<float> block(1024 * 2);
    while (channel->GetState() == MixerChannel::State::Playing && out.size() < size_t{kRate} * 2 * 10) {
      mixer.Render(block.data(), 1024);
      out.insert(out.end(), block.begin(), block.end());
    }
    ASSERT_EQ(channel->GetState(), MixerChannel::State::Stopped) << "round " << round;
    // The song, then its last notes dying away for a moment (at most a few seconds).
    const int64_t played = channel->PositionFrames();
    EXPECT_GE(played, kRate / 2);
    EXPECT_LE(played, kRate / 2 + 3 * kRate + 1024);
    double sum = 0;
    for (size_t i = 0; i < size_t{kRate}; ++i) sum += double(out[i]) * out[i];  // the song's half second
    EXPECT_GT(std::sqrt(sum / kRate), 0.005) << "round " << round;
    ASSERT_TRUE(vl::test::WaitFor([&] { return ends == round + 1; }));
    channel->Stop();
  }
}

TEST(MidiSource, SaysWhichSoundFontIsMissingOrUnusable) {
  const auto dir = vl::test::MakeTempDir("fonts");
  const auto tune = dir / "tune.mid";
  vl::test::WriteFileBytes(tune, vl::test::MidiSong({60}, 480));
  vl::test::WriteFileBytes(dir / "text.sf2", "not a sound font");
  const std::string missing = (dir / "missing.sf2").string();
  const std::string text = (dir / "text.sf2").string();

  EXPECT_EQ(vl::FindSoundFont({missing, dir.string(), text}), text);
  EXPECT_EQ(vl::FindSoundFont({missing}), "");
  EXPECT_NE(
      ErrorOf([&] { MidiSource(tune.string(), "", kRate); }).find("no General MIDI sound font is installed"),
      std::string::npos);
  EXPECT_NE(ErrorOf([&] { MidiSource(tune.string(), text, kRate); }).find("text.sf2\" cannot be loaded"),
            std::string::npos);
}

// A General MIDI song of a few parts, eight bars at 120 beats a minute: piano chords, strings, a bass
// line and a drum beat, at the velocities such files use.
std::string BandSong() {
  auto on = [](int channel, int key, int velocity) {
    return std::string{char(0), char(0x90 | channel), char(key), char(velocity)};
  };
  auto off = [](int delta, int channel, int key) {
    return std::string{char(0x80 | (delta >> 7)), char(delta & 0x7F), char(0x80 | channel), char(key),
                       char(0)};
  };
  std::string events = std::string("\x00\xC0\x00\x00\xC1\x30\x00\xC2\x21", 9);  // piano, strings, bass
  for (int bar = 0; bar < 8; ++bar) {
    const int root = 48 + (bar % 4) * 2;
    for (int key : {root + 12, root + 16, root + 19}) events += on(0, key, 90);
    for (int key : {root + 24, root + 28}) events += on(1, key, 80);
    events += on(2, root - 12, 100);
    for (int beat = 0; beat < 4; ++beat) {
      const int drum = beat % 2 ? 38 : 36;  // bass drum and snare, with a closed hi-hat
      events += on(9, drum, 100) + on(9, 42, 90) + off(480, 9, 42) + off(0, 9, drum);
    }
    for (int key : {root + 12, root + 16, root + 19}) events += off(0, 0, key);
    for (int key : {root + 24, root + 28}) events += off(0, 1, key);
    events += off(0, 2, root - 12);
  }
  return vl::test::MidiHeader(0, 1) + vl::test::MidiTrack(events);
}

// A MIDI file in the preview sounds about as loud as other music, not some 30 dB below it.
TEST(MidiSource, AGeneralMidiSongPlaysAtTheLevelOfOtherMusic) {
  const std::string font = InstalledSoundFont();
  ASSERT_FALSE(font.empty());
  const auto path = vl::test::MakeTempDir("midi") / "band.mid";
  vl::test::WriteFileBytes(path, BandSong());
  MidiSource song(path.string(), font, kRate);
  std::vector<float> block(1024 * 2);
  double sum = 0;
  size_t samples = 0;
  for (size_t frames; (frames = song.Read(block.data(), 1024)) > 0 && samples < size_t{kRate} * 2 * 60;) {
    for (size_t i = 0; i < frames * 2; ++i) sum += double(block[i]) * block[i];
    samples += frames * 2;
  }
  ASSERT_GT(samples, size_t{kRate} * 2 * 15);  // the eight bars: 16 s
  const double dbfs = 20 * std::log10(std::sqrt(sum / double(samples)));
  EXPECT_GT(dbfs, -20.0);  // mastered music plays near -14 dBFS
  EXPECT_LT(dbfs, -8.0);
}

}  // namespace
