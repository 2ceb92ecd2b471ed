#include <set>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/Exceptions.h"
#include "pool/Random.h"

namespace {

class WipeChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TWipeGroups::ResetNextCursors();
    TWipeUtils::WipeRandSeed = 0;
    TWipeUtils::SlowMotion = false;
    TWipeUtils::AbortOnUserInput = false;
    TWipeUtils::ScreenSize = {800, 600};
  }
  void TearDown() override {
    TWipeUtils::SlowMotion = false;
    TWipeUtils::AbortOnUserInput = false;
    TWipeUtils::ScreenSize = {0, 0};
  }

  static std::vector<int> Draw(int group, int index, bool forBackground, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(TWipeUtils::ChooseWipeId(group, index, forBackground));
    return ids;
  }
};

TEST_F(WipeChoiceTest, FixedEntriesGiveTheirTransition) {
  struct Case {
    int group, index;
    bool forBackground;
    int id;
  };
  const Case cases[] = {
      {0, 2, true, 0},
      {0, 2, false, 0},
      {0, 3, true, 8},
      {0, 3, false, 8},
      {12, 5, false, 11},
      {44, 0, false, 1595},
      {35, 5, true, 1100},
      // A fixed choice is taken even where its usage does not suit the target.
      {17, 2, false, 200},
      {12, 2, true, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TWipeUtils::ChooseWipeId(c.group, c.index, c.forBackground), c.id) << c.group << "/" << c.index;
    EXPECT_EQ(TWipeUtils::LastWipeId, c.id);
  }
}

// What a slide's preparation may know ahead: every entry that leads to a transition without a draw
// gives the transition the choice will give; a random or stepping entry, or a link to one, gives -1;
// and asking draws nothing, so the show's later choices stay as they were.
TEST_F(WipeChoiceTest, AFixedChoiceIsKnownAheadWithoutDrawing) {
  const auto cursors = [] {
    std::vector<int> all;
    for (int g = 0; g < TWipeGroups::GetGroupCount(); ++g) all.push_back(TWipeGroups::GetNextCursor(g));
    return all;
  };
  int fixed = 0, drawn = 0;
  for (int group = 0; group < TWipeGroups::GetGroupCount(); ++group)
    for (int index = 0; index < TWipeGroups::GetEntryCount(group); ++index)
      for (bool forBackground : {true, false}) {
        SCOPED_TRACE(std::to_string(group) + "/" + std::to_string(index));
        TWipeGroups::ResetNextCursors();
        TWipeGroups::SetNextCursor(group, 1);
        TWipeUtils::WipeRandSeed = 1234;
        const std::vector<int> before = cursors();
        const int known = TWipeUtils::FixedWipeId(group, index, forBackground);
        EXPECT_EQ(TWipeUtils::WipeRandSeed, 1234u);
        EXPECT_EQ(cursors(), before);
        const int chosen = TWipeUtils::ChooseWipeId(group, index, forBackground);
        if (known >= 0) {
          EXPECT_EQ(known, chosen);
          ++fixed;
        } else {
          ++drawn;
        }
      }
  EXPECT_GT(fixed, 0);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(TWipeUtils::FixedWipeId(12, 0, true), -1);  // at random
  EXPECT_EQ(TWipeUtils::FixedWipeId(12, 1, true), -1);  // the next one
}

TEST_F(WipeChoiceTest, PairsThatNameNoEntryFallBackToNoTransition) {
  const std::pair<int, int> pairs[] = {{-1, 0}, {45, 0}, {255, 3}, {13, 6}, {13, -1}, {0, 214}, {44, 6}};
  for (const auto& [group, index] : pairs) {
    TWipeUtils::LastWipeId = 99;
    EXPECT_EQ(TWipeUtils::ChooseWipeId(group, index, true), 0) << group << "/" << index;
    EXPECT_EQ(TWipeUtils::LastWipeId, 0);
    EXPECT_EQ(TWipeUtils::CreateTransitionFor(group, index, 64, 48, false).Effect->Description(),
              TWipeUtils::CreateTransition(0, 64, 48).Effect->Description());
  }
}

TEST_F(WipeChoiceTest, RandomDrawsFromTheSeedAndStoresTheStateBack) {
  // With seed 0 the generator gives group 13 (random, next, 44-47) these draws; drawing the
  // random or next entry draws again.
  EXPECT_EQ(Draw(13, 0, true, 5), (std::vector<int>{47, 46, 44, 44, 44}));
  EXPECT_EQ(TWipeUtils::WipeRandSeed, 2039224980u);
  EXPECT_EQ(vl::RandSeed(), 2039224980u);
}

TEST_F(WipeChoiceTest, TheSameSeedRepeatsTheSameRandomChoices) {
  TWipeUtils::WipeRandSeed = 777;
  const std::vector<int> first = Draw(11, 0, true, 40);
  vl::SetRandSeed(123);  // other users of the generator in between change nothing
  TWipeUtils::WipeRandSeed = 777;
  EXPECT_EQ(Draw(11, 0, true, 40), first);
  EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 10u);
}

TEST_F(WipeChoiceTest, RandomAndNextSkipTransitionsThatDoNotSuitTheTarget) {
  // Group 12 holds blinds for objects only (ids 8, 12, 16, 20, 28, 32, 38) and for backgrounds
  // only (11, 15, 19, 23, 31, 35, 41).
  const std::set<int> objectsOnly = {8, 12, 16, 20, 28, 32, 38};
  const std::set<int> backgroundsOnly = {11, 15, 19, 23, 31, 35, 41};
  for (int index : {0, 1}) {
    for (int id : Draw(12, index, true, 60)) EXPECT_EQ(objectsOnly.count(id), 0u) << id;
    for (int id : Draw(12, index, false, 60)) EXPECT_EQ(backgroundsOnly.count(id), 0u) << id;
  }
  for (int id : Draw(17, 0, true, 20)) EXPECT_TRUE(id >= 200 && id <= 203) << id;
}

TEST_F(WipeChoiceTest, GroupsWithoutASuitableTransitionGiveNoTransition) {
  EXPECT_FALSE(TWipeGroups::HasUsableWipe(17, false));
  EXPECT_TRUE(TWipeGroups::HasUsableWipe(17, true));
  EXPECT_EQ(TWipeUtils::ChooseWipeId(17, 0, false), 0);
  EXPECT_EQ(TWipeUtils::ChooseWipeId(17, 1, false), 0);
  EXPECT_EQ(TWipeGroups::GetNextCursor(17), 0);
  // Groups 18 and 20 hold background transitions only as well.
  EXPECT_FALSE(TWipeGroups::HasUsableWipe(18, false));
  EXPECT_FALSE(TWipeGroups::HasUsableWipe(20, false));
  for (int g = 0; g < TWipeGroups::GetGroupCount(); ++g)
    EXPECT_TRUE(TWipeGroups::HasUsableWipe(g, true)) << g;
}

TEST_F(WipeChoiceTest, NextStepsThroughTheGroupAndWrapsAround) {
  // The cursor starts at 0, so the first next is entry 1 (the next entry itself, skipped).
  EXPECT_EQ(Draw(13, 1, true, 9), (std::vector<int>{44, 45, 46, 47, 44, 45, 46, 47, 44}));
  EXPECT_EQ(TWipeGroups::GetNextCursor(13), 2);
  // A cursor left beyond the group's end starts over.
  TWipeGroups::SetNextCursor(16, 40);
  EXPECT_EQ(TWipeUtils::ChooseWipeId(16, 1, true), 150);
  // The virtual group runs through the whole catalogue, passing over id 8 (objects only) for a
  // background.
  EXPECT_EQ(Draw(0, 1, true, 3), (std::vector<int>{0, 9, 10}));
  TWipeGroups::SetNextCursor(0, 0);
  EXPECT_EQ(Draw(0, 1, false, 3), (std::vector<int>{0, 8, 9}));
  // Group 17 for backgrounds: each next takes the following push transition.
  EXPECT_EQ(Draw(17, 1, true, 5), (std::vector<int>{200, 201, 202, 203, 200}));
}

TEST_F(WipeChoiceTest, LinksChooseWithinTheLinkedGroup) {
  // Group 3's entry 2 links to group 13 at its entry 0 (random).
  TWipeUtils::WipeRandSeed = 0;
  EXPECT_EQ(Draw(3, 2, true, 5), (std::vector<int>{47, 46, 44, 44, 44}));
  // Group 4's entry 4 links to group 17, which has nothing for objects.
  EXPECT_EQ(TWipeUtils::ChooseWipeId(4, 4, false), 0);
  // Random over a group of links always ends in a definition of a linked group.
  for (int id : Draw(6, 0, true, 30)) EXPECT_TRUE(id >= 1300 && id <= 1357) << id;
}

TEST_F(WipeChoiceTest, DurationsShrinkForSmallTargets) {
  struct Case {
    int id, width, height, screenWidth, screenHeight;
    bool slowMotion;
    int ms;
  };
  const Case cases[] = {
      {1600, 800, 600, 800, 600, false, 600},  // Speed 100, no scaling
      {1600, 80, 60, 800, 600, false, 600},    // SizeScaling 0 ignores the size
      {53, 800, 600, 800, 600, false, 594},    // Speed 99 on a full-screen target
      {150, 400, 300, 800, 600, false, 501},   // half the diagonal: 600 - Round(600 x 0.165)
      {150, 400, 300, 800, 600, true, 1503},   // slow motion triples
      {1401, 0, 0, 800, 600, false, 0},        // SizeScaling 100, nothing to show
      {1595, 1920, 1080, 1920, 1080, false, 1500},
      {0, 800, 600, 800, 600, false, 0},  // Speed 0
      {150, 400, 300, 0, 0, false, 600},  // no screen known: the full duration
  };
  for (const Case& c : cases) {
    TWipeUtils::SlowMotion = c.slowMotion;
    TWipeUtils::ScreenSize = {c.screenWidth, c.screenHeight};
    const int index = TWipeDefs::IndexOfId(c.id);
    EXPECT_EQ(TWipeUtils::DurationFor(TWipeDefs::GetWipeDef(index), c.width, c.height,
                                      {c.screenWidth, c.screenHeight}),
              c.ms)
        << c.id;
    if (c.screenWidth > 0) {
      const TWipeTransition t = TWipeUtils::CreateTransition(index, c.width, c.height);
      EXPECT_EQ(t.Duration, c.ms) << c.id;
      EXPECT_EQ(t.Passes, 1);
    }
  }
}

TEST_F(WipeChoiceTest, WithoutAGivenScreenSizeDurationsScaleAgainstThePrimaryScreen) {
  TWipeUtils::ScreenSize = {0, 0};
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const int index = TWipeDefs::IndexOfId(150);  // Speed 100, SizeScaling 33
  EXPECT_EQ(TWipeUtils::CreateTransition(index, screen->size().width(), screen->size().height()).Duration,
            600);
  EXPECT_EQ(TWipeUtils::CreateTransition(index, 0, 0).Duration, 600 - 198);
}

TEST_F(WipeChoiceTest, CreatedTransitionsCarryTheInputSettingAndTheChosenEffect) {
  TWipeTransition t = TWipeUtils::CreateTransitionFor(13, 2, 800, 600, true);
  ASSERT_NE(t.Effect, nullptr);
  EXPECT_EQ(t.Effect->Description(), "Random mosaic wipe");
  EXPECT_FALSE(t.AbortOnClick);
  EXPECT_FALSE(t.AbortOnEscape);
  EXPECT_EQ(TWipeUtils::LastWipeId, 44);

  TWipeUtils::AbortOnUserInput = true;
  t = TWipeUtils::CreateTransitionFor(12, 2, 100, 100, false);
  EXPECT_EQ(t.Effect->Description(), "Side blinds wipe");
  EXPECT_TRUE(t.AbortOnClick);
  EXPECT_TRUE(t.AbortOnEscape);
}

}  // namespace
