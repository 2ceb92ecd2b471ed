/*
 * Tests two parts of the player base: resolving a stored media path against the folder of the
 * replayer's project file, and the guard that lets Run go ahead only after preparation has
 * finished. The fixture points the project file at AUTOSHOW.VLP in a fresh temporary folder. Each
 * expected relative result begins with that folder. The run test drives a fake player under a
 * scripted show clock and scripted dialog answers, so the start and stop ticks and the shown
 * messages can be checked.
 */
#include "replayer/players/VLPlayer_VLV.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "FakePlayers.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/NodeData_Prj.h"
#include "pool/Exceptions.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/div/ShowClock.h"

namespace {

namespace fs = std::filesystem;

class PlayerPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    show_ = vl::test::MakeTempDir("show");
    vl::SetReplayerProjectFile((show_ / "AUTOSHOW.VLP").string());
  }
  // Cleared so the temporary folder does not carry over as the project location into later tests.
  void TearDown() override { vl::SetReplayerProjectFile({}); }
  fs::path show_;
};

TEST_F(PlayerPaths, ResolvePathAgainstTheProjectFolder) {
  vl::test::WriteFileBytes(show_ / "slide0001.jpg", "x");
  vl::test::WriteFileBytes(show_ / "Sub" / "Music.wav", "x");
  const std::string dir = show_.string();
  struct Case {
    std::string stored;
    std::string expected;
  };
  // Empty stays empty; Unix, drive-letter and UNC paths come back unchanged. Relative paths are
  // joined to the folder, with a doubled backslash collapsing to one slash. A name differing only
  // in case is matched to the file on disk, but its folder part keeps the stored spelling. A
  // missing file is still joined.
  const Case cases[] = {
      {"", ""},
      {"/elsewhere/a.jpg", "/elsewhere/a.jpg"},
      {"C:\\Shows\\a.jpg", "C:\\Shows\\a.jpg"},
      {"\\\\server\\share\\a.jpg", "\\\\server\\share\\a.jpg"},
      {"slide0001.jpg", dir + "/slide0001.jpg"},
      {"Sub\\\\Music.wav", dir + "/Sub/Music.wav"},
      // A published folder whose names were lower-cased on the way.
      {"SLIDE0001.JPG", dir + "/slide0001.jpg"},
      {"sub/music.WAV", dir + "/sub/music.WAV"},  // only the name is looked up, not its folders
      {"missing.jpg", dir + "/missing.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(TVLPlayer::ResolvePath(c.stored), c.expected);
  }
}

TEST(PlayerTest, RunNeedsAFinishedPreparation) {
  uint32_t now = 500;
  vl::ScopedShowClock clock([&] { return now; });
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::FakePlayer player(TVLNodeData::KindFrame, 3);
  // The user declines to go on: the run stops with the reporter's text.
  dialogs->AnswerMessage(vl::ModalResult::No);
  // No preparation was started, so Run shows the node's number in a message and throws once the
  // answer is No.
  EXPECT_THROW(player.Run(), Exception);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("Not prepared node # 3"), std::string::npos);

  // With instant cleared, StartPrepare leaves the preparation unfinished, which gives the second,
  // different message.
  player.instant = false;
  player.StartPrepare();
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_THROW(player.Run(), Exception);
  EXPECT_NE(dialogs->MessageTexts()[1].find("Not finished preparing node # 3"), std::string::npos);

  // Run stamps StartTick from the show clock (500), and Stop stamps StopTick (900) and clears
  // InUse.
  player.FinishPrepare();
  EXPECT_TRUE(player.InUse);
  player.Run();
  EXPECT_EQ(player.StartTick, 500u);
  now = 900;
  player.Stop();
  EXPECT_FALSE(player.InUse);
  EXPECT_EQ(player.StopTick, 900u);
}

}  // namespace
