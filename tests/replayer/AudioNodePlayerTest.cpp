/*
 * Tests an audio-node player set into a ring of fake players: its preparation, where Run sends the
 * resolved file, the caption an audio-only show gets, and when IsFinished reports the node done.
 * Build makes a fresh TAudioNode, ring and TAudioPlayer for each case. It wires the player to that
 * ring and to the controller and audio rig shared through VirtualShowRig. Because that rig
 * outlives each case, the table-driven tests reset its queues and flags between cases.
 */
#include "replayer/players/AudioPlayer_VLV.h"

#include <gtest/gtest.h>

#include <memory>

#include "FakePlayers.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "model/SlideNodes_Prj.h"
#include "replayer/StartUp_VLV.h"

namespace {

using namespace vl::test;

// A ring of fake players from a layout ("F" frame, "A" audio) whose audio slot at audioIndex holds a
// real audio player over its own node.
class AudioNodes : public ::testing::Test, protected VirtualShowRig {
 protected:
  void SetUp() override {
    folder = MakeTempDir("audio");
    // The project file sits in the temp folder, which is how "song.wav" resolves to
    // folder/song.wav in the expectations below.
    vl::SetReplayerProjectFile((folder / "AUTOSHOW.VLP").string());
    // Captures whatever caption the player sets, so a test can also check that none was set.
    context.SetCaption = [this](const std::string& text) { caption = text; };
  }
  TAudioPlayer& Build(const std::string& layout, int audioIndex, bool secondChannel = false) {
    node = std::make_unique<TAudioNode>(nullptr, true);
    node->SetMediaFilePath("song.wav");
    node->SetSecondChannelSelected(secondChannel);
    // Replacing ring destroys the previous ring and the player it owned, so a reference returned
    // by an earlier Build must not be used after the next one.
    ring = MakeRing(layout, false);
    auto player = std::make_unique<TAudioPlayer>(node.get(), audioIndex, context);
    TAudioPlayer* raw = player.get();
    // The ring owns the player from here; raw stays valid only while this ring lives.
    ring->Players[audioIndex] = std::move(player);
    raw->Ring = ring.get();
    raw->Host = &controller;
    return *raw;
  }

  std::filesystem::path folder;
  std::unique_ptr<TAudioNode> node;
  std::unique_ptr<TRingList> ring;
  std::string caption;
};

TEST_F(AudioNodes, PreparingIsDoneAtOnce) {
  TAudioPlayer& player = Build("AF", 0);
  controller.Preloading = true;
  player.StartPrepare();
  EXPECT_TRUE(player.Prepared);
  EXPECT_FALSE(player.Preparing);
  EXPECT_FALSE(controller.Preloading);
}

TEST_F(AudioNodes, AFileWaitsForTheNextFrameOrPlaysAtOnce) {
  struct Case {
    const char* name;
    std::string layout;
    int index;
    bool second;
    bool deferred;
  };
  const Case cases[] = {
      {"a frame follows", "AF", 0, false, true},
      {"a frame follows later", "AAF", 1, false, true},
      {"after the last frame", "FA", 1, false, false},
      {"second channel, frame follows", "AF", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rig outlives each case, so queues, channel files and idle flags are reset before every
    // Build.
    audio->MainQueue.clear();
    audio->SecondQueue.clear();
    main.file.clear();
    second.file.clear();
    audio->MainIdle = audio->SecondIdle = true;
    TAudioPlayer& player = Build(c.layout, c.index, c.second);
    player.Run();
    SilentChannel& channel = c.second ? second : main;
    const auto& queue = c.second ? audio->SecondQueue : audio->MainQueue;
    const std::string resolved = (folder / "song.wav").string();
    // Deferred when any frame comes later in the ring: in "AAF" at index 1 the frame at 2 still
    // follows, while in "FA" the audio is last and plays at once.
    if (c.deferred) {
      ASSERT_EQ(queue.size(), 1u);
      EXPECT_EQ(queue.front(), resolved);
      EXPECT_TRUE(channel.file.empty());
    } else {
      EXPECT_TRUE(queue.empty());
      EXPECT_EQ(channel.file, resolved);
    }
    EXPECT_TRUE(c.second ? audio->SecondRanSinceFrame : audio->MainRanSinceFrame);
    EXPECT_TRUE(caption.empty());
  }
}

TEST_F(AudioNodes, AShowOfAudioOnlyNamesTheFileItPlays) {
  audio->AudioOnly = true;
  Build("AA", 0).Run();
  EXPECT_EQ(caption, "Playing \"song.wav\"");
}

TEST_F(AudioNodes, FinishedAtOnceBesideFramesOtherwiseWhenItsChannelIsDone) {
  struct Case {
    const char* name;
    bool audioOnly;
    bool second;
    bool channelIdle;
    bool channelPending;
    bool useClicks;
    uint8_t command;
    bool expected;
  };
  const Case cases[] = {
      {"beside frames", false, false, false, false, true, 0, true},
      {"audio only, still playing", true, false, false, false, true, 0, false},
      {"audio only, done", true, false, true, false, true, 0, true},
      {"audio only, idle but waiting for a frame", true, false, true, true, true, 0, false},
      {"audio only, a command", true, false, false, false, true, TShowController::cmdForward, true},
      {"audio only, a command without clicks", true, false, false, false, false, TShowController::cmdForward,
       false},
      {"second channel done while the main plays", true, true, true, false, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAudioPlayer& player = Build("AF", 0, c.second);
    audio->AudioOnly = c.audioOnly;
    // Only the selected channel gets the case's idle and pending flags and the other is held busy,
    // so the second-channel row shows that the main channel still playing does not keep it from
    // finishing.
    audio->MainIdle = c.second ? false : c.channelIdle;
    audio->MainPending = c.second ? false : c.channelPending;
    audio->SecondIdle = c.second ? c.channelIdle : false;
    audio->SecondPending = c.second ? c.channelPending : false;
    controller.UseClicks = c.useClicks;
    controller.PendingCommand = c.command;
    EXPECT_EQ(player.IsFinished(), c.expected);
  }
}

}  // namespace
