#include <gtest/gtest.h>

#include <vector>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "platform/audio/MidiPlayer_VL.h"

using vl::test::SoundKind;

namespace {

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EMCIDeviceError& e) {
    return e.Message();
  }
  return "(no error)";
}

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
  vl::test::WriteFileBytes(dir / "tune.mid", "MThd");
  vl::test::WriteFileBytes(dir / "broken.wav", "RIFF....WAVEjunk");
  const auto wav = vl::test::WriteSound({SoundKind::Wav, 44100, 1, 4410, 440, 0.5}, "ok.wav");
  struct Case {
    std::string file;
    TMPDeviceTypes type;
    std::string contains;
  };
  const Case cases[] = {
      {(dir / "tune.mid").string(), dtAutoSelect, "MIDI files cannot be previewed"},
      {(dir / "TUNE.MID").string(), dtAutoSelect, "MIDI files cannot be previewed"},
      {wav.string(), dtSequencer, "MIDI files cannot be previewed"},
      {wav.string(), dtAVIVideo, "only sound files can be previewed"},
      {(dir / "broken.wav").string(), dtAutoSelect, "broken.wav"},
      {(dir / "missing.mp3").string(), dtWaveAudio, "missing.mp3"},
  };
  for (const Case& c : cases) {
    TksMediaPlayer player;
    player.FileName = c.file;
    player.DeviceType = c.type;
    EXPECT_NE(ErrorOf([&] { player.Open(); }).find(c.contains), std::string::npos) << c.file;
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
  EXPECT_EQ(player.GetLength(), 100);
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
  EXPECT_EQ(notes, std::vector<TMPNotifyValues>{nvAborted});

  // Opening a second file while the first plays closes the first.
  player.Play();
  player.FileName = second.string();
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

}  // namespace

namespace {

TEST(TksMediaPlayer, FromAndToPlayAPartOnce) {
  const auto wav =
      vl::test::WriteSound({SoundKind::Wav, 44100, 1, 44100, 440, 0.5}, "second.wav");  // 1000 ms
  TksMediaPlayer player;
  std::vector<TMPNotifyValues> notes;
  player.OnNotify = [&](TksMediaPlayer& p) { notes.push_back(p.NotifyValue()); };
  player.FileName = wav.string();
  player.Open();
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
  player.From = 900;
  player.Play();
  EXPECT_EQ(player.GetMode(), mpStopped);
  EXPECT_EQ(player.GetPosition(), 1000);
}

}  // namespace
