// Appending a node moves no other node: references already held stay as they are, and only the new
// node's own references are checked against the list it joins.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"

namespace {

class RefNode : public TFrameNodeData {
 public:
  RefNode(TPropValueList* parent, std::vector<int> refs)
      : TFrameNodeData(parent, true), Refs(std::move(refs)) {}
  void RemapNodeRefs(const std::vector<int>& oldToNew) override {
    ++Remaps;
    for (int& ref : Refs) ref = MapNodeRef(oldToNew, ref);
  }
  std::vector<int> Refs;
  int Remaps = 0;
};

TEST(NodeRefsAppendTest, AppendingLeavesTheListAloneAndMapsOnlyTheNewNode) {
  TPrjData project;
  auto held = std::make_unique<RefNode>(project.Settings.get(), std::vector<int>{});
  RefNode* first = held.get();
  project.AddNode(std::move(held));
  for (int i = 1; i < 3; ++i) project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  first->Refs = {-1, 0, 2, 9};  // 9: past the end, as a damaged file may leave it
  const int remapsBefore = first->Remaps;

  auto added = std::make_unique<RefNode>(project.Settings.get(), std::vector<int>{0, 2, 3, 9, -4});
  RefNode* last = added.get();
  project.AddNode(std::move(added));

  EXPECT_EQ(first->Remaps, remapsBefore);  // an append visits no node already in the list
  EXPECT_EQ(first->Refs, (std::vector<int>{-1, 0, 2, 9}));
  // Nodes 0 to 2 were in the list; 3 is the new node itself, which no earlier reference can mean.
  EXPECT_EQ(last->Refs, (std::vector<int>{0, 2, -1, -1, -1}));

  // Inserting anywhere else still remaps every node; the reference past the end matches no node.
  project.InsertNode(0, TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  EXPECT_EQ(first->Refs, (std::vector<int>{-1, 1, 3, -1}));
  EXPECT_EQ(last->Refs, (std::vector<int>{1, 3, -1, -1, -1}));
}

}  // namespace
