/*
 * Exercises TksMediaPlayer, which previews the file named by FileName with the device chosen by
 * DeviceType, reporting lengths and positions in milliseconds. Open checks and loads the file,
 * then Play, Stop, Rewind and Close drive it. Failures come out as EMCIDeviceError, whose message
 * ErrorOf returns as text. The end of a play and each abort reach OnNotify, where NotifyValue
 * gives nvSuccessful or nvAborted. From, To and Wait shape a single Play call.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "platform/audio/MidiPlayer_VL.h"

using vl::test::SoundKind;

namespace {

// Returns "(no error)" when the action completes, so a missing exception fails the caller's
// comparison rather than the test; other exception types propagate.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EMCIDeviceError& e) {
    return e.Message();
  }
  return "(no error)";
}

// Without Open, the four commands raise, while the mode and position queries still answer without
// raising.
TEST(TksMediaPlayer, CommandsWithoutAnOpenDeviceRaise) {
  TksMediaPlayer player;
  const std::vector<std::function<void()>> commands = {[&] { player.Play(); }, [&] { player.Stop(); },
                                                       [&] { player.Rewind(); }, [&] { player.GetLength(); }};
  for (const auto& command : commands) EXPECT_EQ(ErrorOf(command), "No MCI device open");
  EXPECT_EQ(player.GetMode(), mpNotReady);
  EXPECT_EQ(player.GetPosition(), 0);
  player.Close();  // harmless without a device
}

TEST(TksMediaPlayer, FilesThatCannotBePreviewedSayWhy) {
  const auto dir = vl::test::MakeTempDir("media");
  // This starts like a WAV header but holds junk, so the expected message need only name the file.
  vl::test::WriteFileBytes(dir / "broken.wav", "RIFF....WAVEjunk");
  const auto wav = vl::test::WriteSound({SoundKind::Wav, 44100, 1, 4410, 440, 0.5}, "ok.wav");
  // Damaged MIDI files, each refused with its fault before the synthesiser sees it.
  const std::string header = vl::test::MidiHeader(0, 1);
  // A one-note track: short.mid drops its last six bytes, so the track's declared length runs past
  // the end of the file.
  const std::string track = vl::test::MidiTrack(vl::test::MidiNotes({60}, 480));
  const std::pair<const char*, std::string> midis[] = {
      {"header.mid", "MThd"},
      {"short.mid", header + track.substr(0, track.size() - 6)},
      {"status.mid", header + vl::test::MidiTrack(std::string("\x00\x3C\x64", 3))},
      {"event.mid", header + "MTrk" + std::string("\0\0\0\x02\x00\x90", 6)},
      {"smpte.mid", vl::test::MidiHeader(0, 1, 0xE728) + track},
      {"tracks.mid", vl::test::MidiHeader(1, 2) + track},
  };
  for (const auto& [name, bytes] : midis) vl::test::WriteFileBytes(dir / name, bytes);
  struct Case {
    std::string file;
    TMPDeviceTypes type;
    std::string contains;
  };
  // TUNE.MID is never written, so its case shows that a missing file with an upper-case extension
  // still reaches the MIDI reader; the two ok.wav cases force a device type the file does not fit.
  const Case cases[] = {
      {(dir / "header.mid").string(), dtAutoSelect, "header.mid\" is damaged: its header is cut short"},
      {(dir / "short.mid").string(), dtAutoSelect, "track 1 runs past the end of the file"},
      {(dir / "status.mid").string(), dtAutoSelect, "track 1 has an event without a status byte"},
      {(dir / "event.mid").string(), dtAutoSelect, "track 1 ends in the middle of an event"},
      {(dir / "smpte.mid").string(), dtAutoSelect, "SMPTE"},
      {(dir / "tracks.mid").string(), dtAutoSelect, "track 2 of 2 is missing"},
      {(dir / "TUNE.MID").string(), dtAutoSelect, "Cannot open the MIDI file"},
      {wav.string(), dtSequencer, "ok.wav\" is not a MIDI file"},
      {wav.string(), dtAVIVideo, "only sound files can be previewed"},
      {(dir / "broken.wav").string(), dtAutoSelect, "broken.wav"},
      {(dir / "missing.mp3").string(), dtWaveAudio, "missing.mp3"},
  };
  for (const Case& c : cases) {
    TksMediaPlayer player;
    player.FileName = c.file;
    player.DeviceType = c.type;
    EXPECT_NE(ErrorOf([&] { player.Open(); }).find(c.contains), std::string::npos) << c.file;
    // A failed Open leaves the player closed.
    EXPECT_FALSE(player.Opened());
  }
}

// Opening a FIFO for reading would wait for a writer for good, with the editor's window frozen; a
// device or a folder holds no sound. None of them is opened.
TEST(TksMediaPlayer, OnlyRegularFilesArePreviewed) {
  const auto dir = vl::test::MakeTempDir("media");
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  // pipe.wav is also tried with dtSequencer, and it must still get the regular-file message, so
  // that check comes before any extension or forced device picks a reader.
  ASSERT_EQ(::mkfifo((dir / "pipe.mid").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.mp3");
  const std::pair<std::string, TMPDeviceTypes> cases[] = {
      {(dir / "pipe.wav").string(), dtAutoSelect},
      {(dir / "pipe.mid").string(), dtAutoSelect},
      {(dir / "pipe.wav").string(), dtSequencer},
      {(dir / "folder.mp3").string(), dtWaveAudio},
      {"/dev/null", dtAutoSelect},
      {"/dev/zero", dtWaveAudio},
  };
  for (const auto& [file, type] : cases) {
    SCOPED_TRACE(file);
    TksMediaPlayer player;
    player.FileName = file;
    player.DeviceType = type;
    // The message is the same for FIFOs, a folder and character devices, and it quotes the path as
    // given.
    EXPECT_EQ(ErrorOf([&] { player.Open(); }), "The file \"" + file + "\" is not a regular file.");
    EXPECT_FALSE(player.Opened());
  }
}

TEST(TksMediaPlayer, PlaysToTheEndNotifiesAndStartsAgainFromTheBeginning) {
  const auto wav = vl::test::WriteSound({SoundKind::Wav, 22050, 1, 2205, 440, 0.5}, "short.wav");  // 100 ms
  TksMediaPlayer player;
  std::vector<TMPNotifyValues> notes;
  player.OnNotify = [&](TksMediaPlayer& p) { notes.push_back(p.NotifyValue()); };
  player.FileName = wav.string();
  player.Open();
  EXPECT_EQ(player.GetMode(), mpStopped);
  // 2205 frames at 22050 Hz is 0.1 s, so the length reads 100.
  EXPECT_EQ(player.GetLength(), 100);
  // For this file that is a tenth of the 100 ms length.
  EXPECT_EQ(player.JumpLength(), 10);

  player.Play();
  EXPECT_EQ(player.GetMode(), mpPlaying);
  ASSERT_TRUE(vl::test::WaitFor([&] { return !notes.empty(); }));
  EXPECT_EQ(notes, std::vector<TMPNotifyValues>{nvSuccessful});
  EXPECT_EQ(player.GetMode(), mpStopped);
  EXPECT_EQ(player.GetPosition(), player.GetLength());

  // Played to its end: Play rewinds first, so the whole file plays again.
  player.Play();
  EXPECT_EQ(player.GetMode(), mpPlaying);
  // A position below 50, half the file, shows the play restarted near 0 rather than staying at
  // 100.
  EXPECT_LT(player.GetPosition(), 50);
  ASSERT_TRUE(vl::test::WaitFor([&] { return notes.size() == 2; }));
  EXPECT_EQ(notes[1], nvSuccessful);
}

TEST(TksMediaPlayer, StopAndReopenAbortTheRunningPlay) {
  const auto first = vl::test::WriteSound({SoundKind::Wav, 44100, 1, 441000, 440, 0.5}, "long.wav");  // 10 s
  const auto second = vl::test::WriteSound({SoundKind::Ogg, 44100, 1, 44100, 440, 0.5}, "other.ogg");
  TksMediaPlayer player;
  std::vector<TMPNotifyValues> notes;
  player.OnNotify = [&](TksMediaPlayer& p) { notes.push_back(p.NotifyValue()); };
  player.FileName = first.string();
  player.Open();
  player.Play();
  player.Stop();
  EXPECT_EQ(player.GetMode(), mpStopped);
  // Stop on a playing file gives exactly one nvAborted.
  EXPECT_EQ(notes, std::vector<TMPNotifyValues>{nvAborted});

  // Opening a second file while the first plays closes the first.
  player.Play();
  player.FileName = second.string();
  // Open while playing closes the first file, which notifies nvAborted, then loads the OGG: 44100
  // frames at 44100 Hz gives the 1000 ms length.
  player.Open();
  EXPECT_TRUE(player.Opened());
  EXPECT_EQ(player.GetMode(), mpStopped);
  EXPECT_EQ(player.GetPosition(), 0);
  EXPECT_EQ(player.GetLength(), 1000);
  EXPECT_EQ(notes, (std::vector<TMPNotifyValues>{nvAborted, nvAborted}));

  player.Close();
  EXPECT_FALSE(player.Opened());
  EXPECT_EQ(player.GetMode(), mpNotReady);
}

TEST(TksMediaPlayer, FromAndToPlayAPartOnce) {
  const auto wav =
      vl::test::WriteSound({SoundKind::Wav, 44100, 1, 44100, 440, 0.5}, "second.wav");  // 1000 ms
  TksMediaPlayer player;
  std::vector<TMPNotifyValues> notes;
  player.OnNotify = [&](TksMediaPlayer& p) { notes.push_back(p.NotifyValue()); };
  player.FileName = wav.string();
  player.Open();
  // This plays from 500 to 600 ms of the 1000 ms file, so it ends at 600 with nvSuccessful.
  player.From = 500;
  player.To = 600;
  player.Play();
  EXPECT_FALSE(player.From || player.To);  // one-shot
  ASSERT_TRUE(vl::test::WaitFor([&] { return !notes.empty(); }));
  EXPECT_EQ(notes, std::vector<TMPNotifyValues>{nvSuccessful});
  EXPECT_EQ(player.GetPosition(), 600);
  EXPECT_EQ(player.GetLength(), 1000);

  // Waiting play returns at the end.
  player.Wait = true;
  // The last Play cleared To, so this plays from 900 ms to the end; with Wait set, Play returns
  // only after the end, hence stopped at 1000.
  player.From = 900;
  player.Play();
  EXPECT_EQ(player.GetMode(), mpStopped);
  EXPECT_EQ(player.GetPosition(), 1000);
}

// A MIDI file previews like the other formats, rendered into the same mixer: what reaches the sound
// device (SDL's disk driver writes it to a file) is the song, the end is notified, Play after the end
// starts again and Stop aborts.
TEST(TksMediaPlayer, PreviewsAMidiFileWithSound) {
  const auto dir = vl::test::MakeTempDir("disk");
  const auto out = dir / "output.raw";
  // These are set before the player opens its device, so SDL uses the disk driver and writes the
  // raw output to output.raw.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  const auto tune = dir / "tune.mid";
  vl::test::WriteFileBytes(tune, vl::test::MidiSong({60, 64, 67, 72}, 120));  // half a second

  {
    TksMediaPlayer player;
    std::vector<TMPNotifyValues> notes;
    player.OnNotify = [&](TksMediaPlayer& p) { notes.push_back(p.NotifyValue()); };
    player.FileName = tune.string();
    player.Open();
    EXPECT_EQ(player.GetLength(), 500);
    player.Play();
    EXPECT_EQ(player.GetMode(), mpPlaying);
    ASSERT_TRUE(vl::test::WaitFor([&] { return !notes.empty(); }, 15000));
    EXPECT_EQ(notes, std::vector<TMPNotifyValues>{nvSuccessful});
    EXPECT_EQ(player.GetMode(), mpStopped);
    EXPECT_GE(player.GetPosition(), 500);
    EXPECT_EQ(player.GetPosition(), player.GetLength());  // the true length, with the dying notes

    player.Play();
    EXPECT_EQ(player.GetMode(), mpPlaying);
    // A position below 250 ms, half the song, shows this Play began again from the start; Stop
    // then adds nvAborted after the first nvSuccessful.
    EXPECT_LT(player.GetPosition(), 250);
    player.Stop();
    EXPECT_EQ(player.GetMode(), mpStopped);
    EXPECT_EQ(notes, (std::vector<TMPNotifyValues>{nvSuccessful, nvAborted}));
  }  // the device closes here, flushing the file

  const std::string bytes = vl::test::ReadFileBytes(out);
  // The bytes are read as 32-bit float samples, the format the test expects SDL to write.
  const float* samples = reinterpret_cast<const float*>(bytes.data());
  double sum = 0;
  float peak = 0;
  const size_t count = bytes.size() / sizeof(float);
  for (size_t i = 0; i < count; ++i) {
    sum += double(samples[i]) * samples[i];
    peak = std::max(peak, std::abs(samples[i]));
  }
  // 44100 floats make 22050 stereo frames, half a second at 44100 Hz; the peak and RMS above small
  // thresholds show the output holds sound rather than silence.
  ASSERT_GT(count, size_t{44100});  // at least half a second of stereo output
  EXPECT_GT(peak, 0.01f);
  EXPECT_GT(std::sqrt(sum / count), 0.001);
}

}  // namespace
