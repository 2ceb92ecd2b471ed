/*
 * Checks that TPrjData keeps node-to-node references on the same nodes as the list is changed.
 * RefNode, a TFrameNodeData, holds its references as plain indices. When the project calls
 * RemapNodeRefs with an old-to-new index table, it translates them through MapNodeRef. The fixture
 * puts one RefNode in slot 0, referring to -1 and to each of the five indices, and records the
 * node pointers so that Positions can find where each node ended up. The NodeList tests cover
 * which slides are listed and how media files are looked up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "pool/kestroError.h"

namespace {

// A frame node whose objects refer to other nodes by index.
class RefNode : public TFrameNodeData {
 public:
  RefNode(TPropValueList* parent, std::vector<int> refs)
      : TFrameNodeData(parent, true), Refs(std::move(refs)) {}
  // Each stored index is replaced through MapNodeRef. In the expectations below this gives -1 for
  // a deleted node, for -1 itself, and for an index the table does not hold.
  void RemapNodeRefs(const std::vector<int>& oldToNew) override {
    for (int& ref : Refs) ref = MapNodeRef(oldToNew, ref);
  }
  std::vector<int> Refs;
};

// Five nodes; node 0 refers to every index and to nothing.
class NodeRefsTest : public ::testing::Test {
 protected:
  NodeRefsTest() {
    auto first = std::make_unique<RefNode>(project.Settings.get(), std::vector<int>{});
    // Points into the node, which the project owns after AddNode. The vector stays valid as long
    // as that node is in the project.
    refs = &first->Refs;
    project.AddNode(std::move(first));
    for (int i = 1; i < 5; ++i)
      project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
    *refs = {-1, 0, 1, 2, 3, 4};
    nodes.clear();
    for (int i = 0; i < 5; ++i) nodes.push_back(project.GetItem(i));
  }

  // Where each original node is now (-1: gone).
  std::vector<int> Positions() const {
    // For each recorded node, the index where it sits now, or -1 if it is gone.
    std::vector<int> result;
    for (const TVLNodeData* node : nodes) {
      int found = -1;
      for (int i = 0; i < project.GetCount(); ++i)
        if (project.GetItem(i) == node) found = i;
      result.push_back(found);
    }
    return result;
  }

  TPrjData project;
  std::vector<int>* refs = nullptr;
  std::vector<TVLNodeData*> nodes;
};

TEST_F(NodeRefsTest, DeletingANodeDropsItsReferences) {
  project.DeleteNode(2);
  // After deleting index 2, references to 0 and 1 stay the same, 2 becomes -1, and 3 and 4 move
  // down to 2 and 3.
  EXPECT_EQ(*refs, (std::vector<int>{-1, 0, 1, -1, 2, 3}));
}

TEST_F(NodeRefsTest, InsertAtTheFrontShiftsEveryReference) {
  project.InsertNode(0, TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  // Every valid index goes up by one, and -1 stays -1.
  EXPECT_EQ(*refs, (std::vector<int>{-1, 1, 2, 3, 4, 5}));
}

TEST_F(NodeRefsTest, MovesKeepReferencesOnTheSameNodes) {
  // The moves run one after another on the same project, so each expectation is built from
  // Positions after the move rather than from fixed numbers. The move {2, 2} changes nothing.
  const struct { int from, to; } moves[] = {{0, 4}, {4, 0}, {1, 3}, {3, 1}, {2, 2}};
  for (const auto& move : moves) {
    SCOPED_TRACE(std::to_string(move.from) + " -> " + std::to_string(move.to));
    project.MoveItem(move.from, move.to);
    const std::vector<int> positions = Positions();
    std::vector<int> expected = {-1};
    // The leading -1 stands for node 0's own reference to nothing.
    expected.insert(expected.end(), positions.begin(), positions.end());
    EXPECT_EQ(*refs, expected);
  }
}

TEST_F(NodeRefsTest, MovingTheFirstNodeToTheEnd) {
  project.MoveItem(0, 4);
  // Moving node 0 to slot 4 pulls nodes 1 to 4 down by one, so {0, 1, 2, 3, 4} becomes {4, 0, 1,
  // 2, 3}.
  EXPECT_EQ(*refs, (std::vector<int>{-1, 4, 0, 1, 2, 3}));
}

TEST_F(NodeRefsTest, ReferencesToNodesNotYetInTheListMatchNoNode) {
  TPrjData empty;
  auto first = std::make_unique<RefNode>(empty.Settings.get(), std::vector<int>{0, 1});
  std::vector<int>* firstRefs = &first->Refs;
  empty.AddNode(std::move(first));
  // In an empty project, the only index after the append is the new node's own, and no earlier
  // reference can mean it, so both references become -1.
  EXPECT_EQ(*firstRefs, (std::vector<int>{-1, -1}));
}

TEST_F(NodeRefsTest, ReferencesBeyondTheListMatchNoNode) {
  auto stray = std::make_unique<RefNode>(project.Settings.get(), std::vector<int>{5, 7, -3});
  std::vector<int>* strayRefs = &stray->Refs;
  project.AddNode(std::move(stray));  // the new node is index 5, but it was not in the list before
  EXPECT_EQ(*strayRefs, (std::vector<int>{-1, -1, -1}));
}

TEST_F(NodeRefsTest, ReplacingKeepsTheIndexAndLoadingSkipsRemapping) {
  // ReplaceItem keeps every index and gives the new node this project as its owner.
  project.ReplaceItem(3, TVLNodeData::CreateOfKind(10, project.Settings.get(), nullptr));
  EXPECT_EQ(*refs, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(project.GetItem(3)->GetOwner(), &project);
  // While Loading is set, DeleteNode removes node 4 without remapping, so the reference to 4 is
  // left as it was.
  project.Loading = true;
  project.DeleteNode(4);
  project.Loading = false;
  EXPECT_EQ(*refs, (std::vector<int>{-1, 0, 1, 2, 3, 4}));
}

TEST_F(NodeRefsTest, IndexChecks) {
  EXPECT_THROW(project.GetItem(10000), EAssertionFailed);
  EXPECT_THROW(project.GetItem(5), EAssertionFailed);
  EXPECT_THROW(project.GetItem(-1), EAssertionFailed);
  EXPECT_THROW(project.InsertNode(7, TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr)),
               EAssertionFailed);
  EXPECT_THROW(project.ReplaceItem(5, TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr)),
               EAssertionFailed);
  EXPECT_THROW(project.DeleteNode(5), EAssertionFailed);
  EXPECT_THROW(project.MoveItem(0, 5), EAssertionFailed);
  // None of the refused calls changed the list.
  EXPECT_EQ(project.GetCount(), 5);

  TImageNodeData outsider(project.Settings.get(), true);
  try {
    // A node that is not in the list raises an EProgError whose message names the method.
    project.GetItemIndex(&outsider);
    ADD_FAILURE() << "no error";
  } catch (const EProgError& e) {
    EXPECT_NE(e.Message().find("Can't find item"), std::string::npos);
    EXPECT_NE(e.Message().find("TPrjData.GetItemIndex"), std::string::npos);
  }
  EXPECT_EQ(project.GetItemIndex(nodes[3]), 3);
}

// PutItem fails an assertion on a node owned by another project. It takes a node with no owner and
// gives it this project, and it accepts nullptr as an empty slot.
TEST_F(NodeRefsTest, PutItemTakesOnlyNodesOfThisProject) {
  TPrjData other;
  EXPECT_THROW(project.PutItem(1, TVLNodeData::CreateOfKind(6, other.Settings.get(), &other)),
               EAssertionFailed);
  project.PutItem(1, TVLNodeData::CreateOfKind(5, project.Settings.get(), nullptr));
  EXPECT_EQ(project.GetItem(1)->GetOwner(), &project);
  project.PutItem(2, nullptr);  // an empty slot
  EXPECT_EQ(project.GetItem(2), nullptr);
  // From slot 1, the empty slot 2 is passed over, so the next listed slide is 3.
  EXPECT_EQ(project.NextListedSlide(1), 3);
  // Deletion and the media lookup both cope with the empty slot still in the list.
  project.DeleteNode(0);
  EXPECT_FALSE(project.ContainsMediaFile("x"));
}

TEST(NodeListTest, NextListedSlideStopsAtTheNextIndexSlide) {
  TPrjData project;
  TPropValueList* parent = project.Settings.get();
  project.AddNode(TVLNodeData::CreateOfKind(6, parent, nullptr));
  project.AddNode(TVLNodeData::CreateOfKind(6, parent, nullptr));
  project.GetItem(1)->Props->ValueByName("HideInMenu")->SetBool(true);
  project.AddNode(TVLNodeData::CreateOfKind(13, parent, nullptr));
  project.AddNode(TVLNodeData::CreateOfKind(10, parent, nullptr));
  project.AddNode(TVLNodeData::CreateOfKind(4, parent, nullptr));
  project.AddNode(TVLNodeData::CreateOfKind(6, parent, nullptr));
  // From -1 the search starts at 0. From 0 it skips the hidden node 1 and the kind-13 node 2 and
  // reaches 3. From 3 it gives -1 because node 4, of kind 4, stops the search. From 4 it reaches
  // 5, and past the last node it gives -1.
  EXPECT_EQ(project.NextListedSlide(-1), 0);
  EXPECT_EQ(project.NextListedSlide(0), 3);
  EXPECT_EQ(project.NextListedSlide(3), -1);
  EXPECT_EQ(project.NextListedSlide(4), 5);
  EXPECT_EQ(project.NextListedSlide(5), -1);
}

TEST(NodeListTest, ContainsMediaFileIgnoresLetterCase) {
  TPrjData project;
  project.AddNode(TVLNodeData::ProduceNodeData("/Pictures/Photo.JPG", project.Settings.get(), nullptr));
  // Letter case is ignored, but the rest of the path must match in full: ".jpeg" does not match
  // ".JPG".
  EXPECT_TRUE(project.ContainsMediaFile("/pictures/photo.jpg"));
  EXPECT_FALSE(project.ContainsMediaFile("/pictures/photo.jpeg"));
}

}  // namespace
