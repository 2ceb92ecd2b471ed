/*
 * Tests for TPrjVisitor's walk over a project's nodes and for TPrjIsDirtyVisitor. RecordingVisitor
 * logs BeginVisit, each node visit by class, and EndVisit, so each test compares the log with the
 * expected order. Execute(true) runs range mode, which keeps only RangeFirst..RangeLast and
 * renumbers object references. The dirty visitor reports IsDirty in test mode and resets the
 * nodes' modified marks in clear mode.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PrjVisitor_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Exceptions.h"

namespace {

// Records every step as text; can abort after a node or fail in a visit.
class RecordingVisitor : public TPrjVisitor {
 public:
  void BeginVisit() override { log.push_back("begin"); }
  void EndVisit() override { log.push_back("end"); }
  void AfterNode() override {
    // Setting Aborted after the node at abortAfter stops the walk, yet EndVisit still runs, as the
    // abort test shows.
    if (CurrentIndex == abortAfter) Aborted = true;
  }
  void VisitImageNode(TImageNodeData& node) override { Visit("image", node); }
  void VisitMenuNode(TMenuNodeData& node) override { Visit("menu", node); }
  void VisitFrameNode(TFrameNodeData& node) override { Visit("frame", node); }
  void VisitAudioNode(TAudioNode& node) override { Visit("audio", node); }

  std::vector<std::string> log;
  // -1 never equals a node index, so by default nothing aborts or fails.
  int abortAfter = -1;
  int failAt = -1;

 private:
  // Checks that CurrentNode is the node passed in. It throws at failAt before logging, so the
  // failing node never appears; otherwise it logs the kind name and signature.
  void Visit(const std::string& what, TVLNodeData& node) {
    EXPECT_EQ(CurrentNode(), &node);
    if (CurrentIndex == failAt) throw std::runtime_error("visit failed");
    log.push_back(what + " " + node.GetSignature());
  }
};

// A project of count picture nodes with signatures "n0", "n1", ...
void AddPictures(TPrjDataSaved& project, int count) {
  for (int i = 0; i < count; ++i) {
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), &project);
    // Signatures number from the project's current count, so a later call continues the series; in
    // the range test the pictures after frame n3 become n4..n6.
    node->SetSignature("n" + std::to_string(project.GetCount()));
    project.AddNode(std::move(node));
  }
}

TEST(PrjVisitorTest, EmptyProjectRunsBeginAndEndOnly) {
  TPrjDataSaved project;
  RecordingVisitor visitor;
  visitor.Project = &project;
  EXPECT_TRUE(visitor.Execute(false));
  EXPECT_TRUE(visitor.Finished);
  EXPECT_EQ(visitor.log, (std::vector<std::string>{"begin", "end"}));
}

TEST(PrjVisitorTest, EachNodeClassGetsItsVisit) {
  TPrjDataSaved project;
  for (int kind : {TVLNodeData::KindImage, TVLNodeData::KindFrame, TVLNodeData::KindSlide,
                   TVLNodeData::KindMenu, TVLNodeData::KindAudio}) {
    auto node = TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project);
    node->SetSignature(std::to_string(kind));
    project.AddNode(std::move(node));
  }
  RecordingVisitor visitor;
  visitor.Project = &project;
  EXPECT_TRUE(visitor.Execute(false));
  // The slide (kind 5) goes through VisitFrameNode. The signatures show the kind numbers 6, 10, 5,
  // 4 and 13.
  EXPECT_EQ(visitor.log, (std::vector<std::string>{"begin", "image 6", "frame 10", "frame 5", "menu 4",
                                                   "audio 13", "end"}));
}

TEST(PrjVisitorTest, RangeModeKeepsAndVisitsOnlyTheRange) {
  TPrjDataSaved project;
  AddPictures(project, 3);
  auto frame = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
  frame->SetSignature("n3");
  frame->AddObject(TVLObject::TypeText, frame->GetObject(1));
  TFrameNodeData* kept = frame.get();
  project.AddNode(std::move(frame));
  AddPictures(project, 3);
  // The frame's objects refer to node 5 (deleted by the range) and node 4 (kept).
  static_cast<TVLMediaObject*>(kept->GetObject(0))->SetNodeRefIdx(5);
  static_cast<TVLMediaObject*>(kept->GetObject(2))->SetNodeRefIdx(4);
  RecordingVisitor visitor;
  visitor.Project = &project;
  visitor.RangeFirst = 2;
  visitor.RangeLast = 4;
  EXPECT_TRUE(visitor.Execute(true));
  EXPECT_EQ(visitor.log, (std::vector<std::string>{"begin", "image n2", "frame n3", "image n4", "end"}));
  ASSERT_EQ(project.GetCount(), 3);
  EXPECT_EQ(project.GetItem(0)->GetSignature(), "n2");
  EXPECT_EQ(project.GetItem(2)->GetSignature(), "n4");
  EXPECT_EQ(project.GetItem(1), kept);
  // After nodes 2..4 become 0..2, the reference to 4 becomes 2 and the reference to deleted node 5
  // becomes -1.
  EXPECT_EQ(static_cast<TVLMediaObject*>(kept->GetObject(0))->GetNodeRefIdx(), -1);
  EXPECT_EQ(static_cast<TVLMediaObject*>(kept->GetObject(2))->GetNodeRefIdx(), 2);
}

TEST(PrjVisitorTest, RangeOutsideTheProjectIsRefusedBeforeDeleting) {
  TPrjDataSaved project;
  AddPictures(project, 3);
  // Each case breaks one rule: first below 0, first after last, and last past the final index 2.
  const struct { int first, last; } cases[] = {{-1, 1}, {2, 1}, {1, 3}};
  for (const auto& c : cases) {
    RecordingVisitor visitor;
    visitor.Project = &project;
    visitor.RangeFirst = c.first;
    visitor.RangeLast = c.last;
    EXPECT_THROW(visitor.Execute(true), EAssertionFailed) << c.first << ".." << c.last;
    // When the range is refused, EndVisit still runs and no node is deleted.
    EXPECT_EQ(visitor.log.back(), "end");
    EXPECT_EQ(project.GetCount(), 3);
  }
}

TEST(PrjVisitorTest, AbortAfterANodeEndsTheWalkThere) {
  TPrjDataSaved project;
  AddPictures(project, 6);
  RecordingVisitor visitor;
  visitor.Project = &project;
  visitor.abortAfter = 3;
  // Execute returns true and Finished is set even after an abort; nodes after index 3 are not
  // visited.
  EXPECT_TRUE(visitor.Execute(false));
  EXPECT_TRUE(visitor.Finished);
  EXPECT_EQ(visitor.log,
            (std::vector<std::string>{"begin", "image n0", "image n1", "image n2", "image n3", "end"}));
}

TEST(PrjVisitorTest, AFailingVisitStillEndsTheWalkAndPropagates) {
  TPrjDataSaved project;
  AddPictures(project, 4);
  RecordingVisitor visitor;
  visitor.Project = &project;
  visitor.failAt = 2;
  // The exception leaves Finished false, and EndVisit has run before it propagates.
  EXPECT_THROW(visitor.Execute(false), std::runtime_error);
  EXPECT_FALSE(visitor.Finished);
  EXPECT_EQ(visitor.log, (std::vector<std::string>{"begin", "image n0", "image n1", "end"}));
}

TEST(PrjIsDirtyVisitorTest, TestsAndClearsTheNodes) {
  TPrjDataSaved project;
  AddPictures(project, 3);
  project.SetModified(false);

  // Runs a fresh test-mode visitor and returns whether any node was dirty.
  const auto dirty = [&] {
    TPrjIsDirtyVisitor visitor;
    visitor.Project = &project;
    visitor.Mode = TPrjIsDirtyVisitor::ModeTest;
    EXPECT_TRUE(visitor.Execute(false));
    return visitor.IsDirty;
  };
  EXPECT_FALSE(dirty());
  project.GetItem(2)->SetSignature("changed");
  EXPECT_TRUE(dirty());

  TPrjIsDirtyVisitor clear;
  clear.Project = &project;
  clear.Mode = TPrjIsDirtyVisitor::ModeClear;
  // Clear mode resets each node's mark, so the next test finds nothing dirty.
  EXPECT_TRUE(clear.Execute(false));
  EXPECT_FALSE(project.GetItem(2)->IsModified());
  EXPECT_FALSE(dirty());
}

TEST(PrjIsDirtyVisitorTest, OneChangedObjectMakesTheProjectDirty) {
  TPrjDataSaved project;
  AddPictures(project, 1);
  project.AddNode(std::make_unique<TFrameNodeData>(project.Settings.get(), true));
  TPrjIsDirtyVisitor clear;
  clear.Project = &project;
  clear.Mode = TPrjIsDirtyVisitor::ModeClear;
  clear.Execute(false);

  // Moving one object alone makes the project dirty; the test visitor here runs with its default
  // Mode.
  static_cast<TFrameNodeData*>(project.GetItem(1))->GetObject(1)->SetLeft(7);
  TPrjIsDirtyVisitor test;
  test.Project = &project;
  EXPECT_TRUE(test.Execute(false));
  EXPECT_TRUE(test.IsDirty);
}

TEST(PrjIsDirtyVisitorTest, UnknownModeIsAnAssertion) {
  TPrjDataSaved project;
  AddPictures(project, 1);
  TPrjIsDirtyVisitor visitor;
  visitor.Project = &project;
  // 2 is neither ModeTest nor ModeClear, so Execute raises EAssertionFailed and leaves Finished
  // unset.
  visitor.Mode = 2;
  EXPECT_THROW(visitor.Execute(false), EAssertionFailed);
  EXPECT_FALSE(visitor.Finished);
}

}  // namespace
