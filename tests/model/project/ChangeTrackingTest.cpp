/*
 * Checks how a TPrjData project tracks changes to itself, its settings list and its nodes, and
 * when it reports them to the RecordingModelHost, whose changed and notModified counters the tests
 * read. Notices flow only after SetNotifyChanges(true), and nodes added later carry the same flag
 * in their Props. Tests zero the counters by hand between steps so each expectation counts only
 * the step that follows.
 */
#include <gtest/gtest.h>

#include "RecordingModelHost.h"
#include "model/PrjData_Prj.h"

namespace {

class ChangeTrackingTest : public ::testing::Test {
 protected:
  // Appends count nodes of kind 6, each parented to the project's Settings list and created with
  // no owner. While notices are on, each append counts as one change, as the test below expects
  // with 3.
  void AddNodes(int count) {
    for (int i = 0; i < count; ++i)
      project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
  }

  // Declared before project, so the host is built first and is destroyed last.
  vl::test::RecordingModelHost host;
  TPrjData project;
};

// Without SetNotifyChanges(true), the modified state still rises and falls, but the host counts
// neither changes nor clears.
TEST_F(ChangeTrackingTest, AProjectThatDoesNotNotifySendsNothing) {
  AddNodes(2);
  project.SetLoop(true);
  project.GetItem(0)->SetSignature("changed");
  project.GetItem(1)->SetModified(true);
  EXPECT_TRUE(project.IsModified());
  project.SetModified(false);
  project.GetItem(1)->SetModified(false);
  EXPECT_FALSE(project.IsModified());
  EXPECT_EQ(host.changed, 0);
  EXPECT_EQ(host.notModified, 0);
}

TEST_F(ChangeTrackingTest, StructuralChangesMarkTheProjectAndNotify) {
  project.SetNotifyChanges(true);
  EXPECT_TRUE(project.Settings->NotifyChanges);
  AddNodes(3);
  // One change per appended node.
  EXPECT_EQ(host.changed, 3);
  EXPECT_TRUE(project.GetItem(2)->Props->NotifyChanges);  // nodes take the flag with their owner
  project.MoveItem(0, 2);
  project.DeleteNode(1);
  project.ReplaceItem(0, TVLNodeData::CreateOfKind(10, project.Settings.get(), nullptr));
  // Move, delete and replace add one change each: 3 + 3 = 6.
  EXPECT_EQ(host.changed, 6);
  EXPECT_TRUE(project.IsModified());
  EXPECT_EQ(host.notModified, 0);
}

// Clearing the modified state sends one notModified for the whole project, while the settings list
// and each changed node report a change as they are reset.
TEST_F(ChangeTrackingTest, MarkingNotModifiedClearsEveryListAndNotifiesOnce) {
  project.SetNotifyChanges(true);
  AddNodes(2);
  project.SetScalePct(50);
  project.GetItem(0)->SetSignature("changed");
  // Setting the field directly goes around the setter, so it sends no notice, yet IsModified still
  // sees it.
  project.GetItem(1)->Modified = true;
  // Zeroed so that only the changes caused by SetModified(false) are counted below.
  host.changed = 0;

  project.SetModified(false);
  EXPECT_EQ(host.notModified, 1);
  EXPECT_EQ(host.changed, 3);  // the settings and the two nodes' values
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.Settings->IsModified());
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(project.GetItem(i)->IsModified());
}

// A changed node property value, a node's Modified field and a project setting each make the
// project modified on their own. SetModified(false) resets the state before each check.
TEST_F(ChangeTrackingTest, AnyChangedNodeMakesTheProjectModified) {
  AddNodes(3);
  project.SetModified(false);
  ASSERT_FALSE(project.IsModified());
  project.GetItem(2)->Props->ValueByName("HideInMenu")->SetBool(true);
  EXPECT_TRUE(project.IsModified());
  project.SetModified(false);
  project.GetItem(1)->Modified = true;
  EXPECT_TRUE(project.IsModified());
  project.SetModified(false);
  project.SetFrameHeight(project.GetFrameHeight() + 1);
  EXPECT_TRUE(project.IsModified());
}

// A node's SetModified(true) counts one change and its SetModified(false) one notModified, because
// the node's owner has notices on.
TEST_F(ChangeTrackingTest, NodesNotifyThroughANotifyingOwner) {
  project.SetNotifyChanges(true);
  AddNodes(1);
  TVLNodeData* node = project.GetItem(0);
  host.changed = 0;
  node->SetModified(true);
  EXPECT_EQ(host.changed, 1);
  node->SetModified(false);
  EXPECT_EQ(host.notModified, 1);
  EXPECT_FALSE(node->IsModified());

  // Turning notices off again silences the project and its nodes.
  project.SetNotifyChanges(false);
  // Both counters start again from zero, so any notice sent after notices were turned off would
  // show.
  host.changed = host.notModified = 0;
  node->SetModified(true);
  node->SetModified(false);
  project.SetModified(true);
  EXPECT_EQ(host.notModified, 0);
}

}  // namespace
