/*
 * Tests BuildRing, which turns a project's nodes into a ring of players by calling a factory once
 * per node. RecordingFactory notes each call as F or A and returns fake players. That lets each
 * case check which maker each node kind reached, in node order. The cases also check that the loop
 * setting reaches the ring and that AudioOnly reflects the node kinds. Every item must link back
 * to its node, its index and the ring. Kinds that get no player must abort the build with an
 * error.
 */
#include "replayer/div/RingBuilder.h"

#include <gtest/gtest.h>

#include "FakePlayers.h"
#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "pool/kestroError.h"

namespace {

// Ignores the node it is given and builds a fake of the matching kind with the node's index.
class RecordingFactory : public TPlayerFactory {
 public:
  std::unique_ptr<TVLPlayer> MakeFramePlayer(TVLNodeData* node, int index) override {
    made += "F";
    return std::make_unique<vl::test::FakePlayer>(TVLNodeData::KindFrame, index);
  }
  std::unique_ptr<TVLPlayer> MakeAudioPlayer(TVLNodeData* node, int index) override {
    made += "A";
    return std::make_unique<vl::test::FakePlayer>(TVLNodeData::KindAudio, index);
  }
  std::string made;
};

void AddNodes(TPrjData& project, const std::vector<int>& kinds) {
  for (int kind : kinds) project.AddNode(TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project));
}

TEST(RingBuilderTest, OnePlayerPerNodeByKind) {
  struct Case {
    std::vector<int> kinds;
    bool loop;
    const char* made;
    bool audioOnly;
  };
  // Going by the expected strings, kind 10 gets a frame player and kinds 8, 9 and 13 get audio
  // players. An empty project counts as audio only, since it has no frame.
  const Case cases[] = {
      {{10, 8, 13, 9, 10}, false, "FAAAF", false},
      {{8, 13}, true, "AA", true},
      {{}, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made);
    TPrjData project;
    project.SetLoop(c.loop);
    AddNodes(project, c.kinds);
    RecordingFactory factory;
    const auto built = BuildRing(project, factory);
    EXPECT_EQ(factory.made, c.made);
    EXPECT_EQ(built.AudioOnly, c.audioOnly);
    EXPECT_EQ(built.Ring->Loop, c.loop);
    ASSERT_EQ(built.Ring->Count(), static_cast<int>(c.kinds.size()));
    for (int i = 0; i < built.Ring->Count(); ++i) {
      EXPECT_EQ(built.Ring->Items(i)->NodeIndex, i);
      EXPECT_EQ(built.Ring->Items(i)->Node, project.GetItem(i));
      EXPECT_EQ(built.Ring->Items(i)->Ring, built.Ring.get());
    }
  }
}

// Menu and Slide nodes throw EProgError naming an illegal node type, while an Image node fails an
// assertion instead. The factory is shared across iterations, so its record is not checked here.
TEST(RingBuilderTest, NodesWithoutPlayerStopTheLoad) {
  RecordingFactory factory;
  for (int kind : {TVLNodeData::KindMenu, TVLNodeData::KindSlide}) {
    TPrjData project;
    AddNodes(project, {TVLNodeData::KindFrame, kind});
    try {
      BuildRing(project, factory);
      ADD_FAILURE() << "kind " << kind << " was accepted";
    } catch (const EProgError& e) {
      EXPECT_NE(std::string(e.what()).find("Illegal nodetype"), std::string::npos);
    }
  }
  TPrjData project;
  AddNodes(project, {TVLNodeData::KindImage});
  EXPECT_THROW(BuildRing(project, factory), EAssertionFailed);
}

}  // namespace
