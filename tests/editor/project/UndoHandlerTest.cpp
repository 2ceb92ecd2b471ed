#include "editor/project/UndoHandler_VL.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ElementStyles_Prj.h"
#include "model/NodeData_Prj.h"

namespace {

// Stands in for the open project view: keeps what Undo hands back.
class FakeTarget : public TUndoTarget {
 public:
  void ReplaceProject(std::unique_ptr<TPrjDataSaved> project) override { Project = std::move(project); }
  void SelectCurrent(int index) override { Selected = index; }
  std::unique_ptr<TPrjDataSaved> Project;
  int Selected = -2;
};

void AddImages(TPrjDataSaved& project, int count) {
  for (int i = 0; i < count; ++i)
    project.AddNode(TVLNodeData::CreateOfKind(6, project.Settings.get(), nullptr));
}

TEST(UndoHandlerTest, RecordDropAndUndoMoveThroughTheStates) {
  TPrjDataSaved project;
  TUndoHandler handler;
  FakeTarget target;
  // Each step: the operation, then whether a step is offered and which description it shows.
  struct Step {
    const char* operation;
    bool canUndo;
    const char* description;
  };
  const Step steps[] = {
      {"", false, ""},           {"record A", true, "'A'"},
      {"record B", true, "'B'"}, {"record C", true, "'C'"},  // the oldest (A) is forgotten
      {"drop", true, "'B'"},     {"drop", false, ""},
      {"drop", false, ""},       {"record D", true, "'D'"},
      {"record E", true, "'E'"}, {"undo", false, ""},  // the earlier step goes with the undone one
      {"record F", true, "'F'"}, {"clear", false, ""},
  };
  for (const Step& step : steps) {
    const std::string op = step.operation;
    if (op.rfind("record ", 0) == 0) handler.Record(op.substr(7), project, -1);
    if (op == "drop") handler.DropLast();
    if (op == "undo") handler.Undo(target);
    if (op == "clear") handler.Clear();
    EXPECT_EQ(handler.CanUndo(), step.canUndo) << "after " << op;
    EXPECT_EQ(handler.GetUndoDescription(), step.description) << "after " << op;
  }
}

TEST(UndoHandlerTest, ACancelledCommandDropsItsStepAndLeavesTheEarlierOne) {
  TPrjDataSaved project;
  AddImages(project, 1);
  TUndoHandler handler;
  handler.RecordProject("&Add Selected Thumbnails", project, 0);
  AddImages(project, 1);
  // The settings dialog records before it opens and drops its step when it is cancelled.
  handler.RecordProject("&Settings...", project, 1);
  handler.DropLast();

  FakeTarget target;
  handler.Undo(target);
  ASSERT_TRUE(target.Project);
  EXPECT_EQ(target.Project->GetCount(), 1);
  EXPECT_EQ(target.Selected, 0);
}

TEST(UndoHandlerTest, DescriptionsArePlainCaptionsWithTheirPrefix) {
  TPrjDataSaved project;
  TUndoHandler handler;
  handler.RecordProject("&Add Selected Thumbnails", project, -1);
  EXPECT_EQ(handler.UndoActionCaption(), "&Undo 'Project -> Add Selected Thumbnails'");
  handler.RecordThumbnail("Transform to &Complex Slide...", project, -1);
  EXPECT_EQ(handler.UndoActionCaption(), "&Undo 'Thumbnail -> Transform to Complex Slide'");
  handler.Record("Drag-move within project", project, -1);
  EXPECT_EQ(handler.UndoActionCaption(), "&Undo 'Drag-move within project'");
}

TEST(UndoHandlerTest, UndoBringsBackNodesSettingsStylesIndexAndModified) {
  TPrjDataSaved project;
  project.FileName = "/shows/Trip.VLP";
  AddImages(project, 3);
  project.SetLoop(true);
  auto headline = std::make_unique<TElementStyle>();
  headline->ElementKind = 1;
  headline->FontName = "Liberation Serif";
  headline->FontSize = 44;
  project.Styles->SetStyle(1, std::move(headline));
  project.SetModified(false);

  TUndoHandler handler;
  handler.RecordThumbnail("Delete Slide", project, 2);
  // The command then changes all of it, and the user saves.
  project.DeleteNode(2);
  project.SetLoop(false);
  project.Styles->SetStyle(1, nullptr);
  project.SetModified(false);

  FakeTarget target;
  handler.Undo(target);
  ASSERT_TRUE(target.Project);
  const TPrjDataSaved& restored = *target.Project;
  EXPECT_EQ(restored.GetCount(), 3);
  EXPECT_TRUE(restored.GetLoop());
  EXPECT_EQ(restored.FileName, "/shows/Trip.VLP");
  const TElementStyle* style = restored.Styles->FindOwnStyle(1);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->FontName, "Liberation Serif");
  EXPECT_EQ(style->FontSize, 44);
  EXPECT_EQ(target.Selected, 2);
  // What comes back differs from the saved file, so closing must ask.
  EXPECT_TRUE(restored.IsModified());
  EXPECT_FALSE(restored.GetNotifyChanges());
  // The snapshot is a copy: the live project's nodes are not shared.
  EXPECT_EQ(project.GetCount(), 2);
}

TEST(UndoHandlerTest, UndoingAnEmptyProjectStillComesBackModified) {
  // An empty project copies no nodes, so nothing in the copy marks it changed by itself.
  TPrjDataSaved project;
  TUndoHandler handler;
  handler.RecordProject("Add All Thumbnails", project, -1);
  FakeTarget target;
  handler.Undo(target);
  ASSERT_TRUE(target.Project);
  EXPECT_TRUE(target.Project->IsModified());
  EXPECT_EQ(target.Selected, -1);
}

}  // namespace
