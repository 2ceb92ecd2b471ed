// The main window's project and clipboard commands, run by their controller on a fake window: a
// strip over a bare document, a browser selection and the window services the handlers call.
#include "editor/main/MainCommands_VL.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "FakeEditStrip.h"
#include "ScriptedDialogService.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/NodeData_Prj.h"

namespace {

// Hands the handlers the one strip the test keeps.
class StripOf : public TEditStrip {
 public:
  explicit StripOf(FakeEditStrip& strip) : strip_(strip) {}
  TProjectDocument& Document() override { return strip_.Document(); }
  std::vector<int> SelectedIndexes() const override { return strip_.SelectedIndexes(); }
  int CurrentIndex() const override { return strip_.CurrentIndex(); }
  int InsertionIndex() const override { return strip_.InsertionIndex(); }
  void InsertNode(std::unique_ptr<TVLNodeData> node, int index) override {
    strip_.InsertNode(std::move(node), index);
  }
  void ReplaceNode(int index, std::unique_ptr<TVLNodeData> node) override {
    strip_.ReplaceNode(index, std::move(node));
  }
  void DeleteSelected() override { strip_.DeleteSelected(); }
  void Layout() override { strip_.Layout(); }
  void ClearSelection() override { strip_.ClearSelection(); }
  void AddToSelection(int index) override { strip_.AddToSelection(index); }
  void SelectCurrent(int index) override { strip_.SelectCurrent(index); }

 private:
  FakeEditStrip& strip_;
};

// The main window as the handlers see it; what they asked of it is noted in order.
class FakeWindow : public TMainCommandContext {
 public:
  std::unique_ptr<TEditStrip> ProjectStrip() override {
    return hasProject ? std::make_unique<StripOf>(strip) : nullptr;
  }
  bool ProjectActive() const override { return projectActive; }
  bool BrowserActive() const override { return browserActive; }
  std::vector<TVLNodeData*> SelectedBrowserNodes() const override {
    std::vector<TVLNodeData*> nodes;
    for (const auto& node : browserSelection) nodes.push_back(node.get());
    return nodes;
  }
  void InsertNewSlide(int kind) override {
    calls.push_back("insert " + std::to_string(kind) +
                    ", undo step: " + std::to_string(strip.document.CanUndo()));
    auto node = TVLNodeData::CreateOfKind(kind, strip.Project().Settings.get(), nullptr);
    node->SetSignature("new");
    strip.InsertNode(std::move(node), strip.InsertionIndex());
  }
  void FreePreviewerUnlessDeleting() override { calls.push_back("free previewer unless deleting"); }
  void FreePreviewer() override { calls.push_back("free previewer"); }
  void ScheduleUsedMarks() override { calls.push_back("used marks"); }

  // A browser item's node showing the file.
  void SelectInBrowser(const std::string& signature) {
    browserSelection.push_back(TVLNodeData::CreateOfKind(6, strip.Project().Settings.get(), nullptr));
    browserSelection.back()->SetSignature(signature);
  }

  FakeEditStrip strip;
  bool hasProject = true;
  bool projectActive = true;
  bool browserActive = false;
  std::vector<std::unique_ptr<TVLNodeData>> browserSelection;
  std::vector<std::string> calls;
};

// The signatures of the slides the clipboard's node text holds, pasted into a strip of their own.
std::string PastedSignatures() {
  FakeEditStrip target;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !PasteMimeData(target, *data)) return "(nothing)";
  return target.Signatures();
}

class MainCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) window.strip.AddSlide(name);
    QGuiApplication::clipboard()->clear();
  }

  vl::test::ScopedScriptedDialogs dialogs;
  FakeWindow window;
  TMainCommands commands{window};
};

TEST_F(MainCommandsTest, TheControllerRunsTheProjectAndClipboardCommandsAndLeavesTheRestToTheWindow) {
  using C = TCommandId;
  for (C id :
       {C::Undo, C::DelSlide, C::DelFileInProject, C::Cut, C::Copy, C::Paste, C::InsertMenu, C::InsertComplex,
        C::InsertTemplate, C::InheritTransitions, C::InheritTimeOut, C::TransformToComplex})
    EXPECT_TRUE(commands.Handler(id)) << Command(id).Name;
  for (C id : {C::PrjNew, C::PrjSave, C::ViewToolbar, C::DelFile, C::AddThumbnails, C::SelectAll})
    EXPECT_FALSE(commands.Handler(id)) << Command(id).Name;
}

TEST_F(MainCommandsTest, DeleteSlideLetsThePreviewerGoFirstAndIsOneUndoStep) {
  window.strip.AddToSelection(0);
  window.strip.AddToSelection(2);
  commands.Handler(TCommandId::DelSlide)();
  EXPECT_EQ(window.strip.Signatures(), "B");
  EXPECT_EQ(window.calls, std::vector<std::string>({"free previewer unless deleting"}));
  EXPECT_EQ(window.strip.document.UndoDescription(), "'Thumbnail -> Delete Slide'");

  // Undo lets the previewer go before the old nodes come back, and the used marks follow.
  window.calls.clear();
  commands.Handler(TCommandId::Undo)();
  EXPECT_EQ(window.strip.Signatures(), "A B C");
  EXPECT_EQ(window.calls, std::vector<std::string>({"free previewer", "used marks"}));
  EXPECT_FALSE(window.strip.document.CanUndo());

  // Nothing left to undo: nothing is asked of the window.
  window.calls.clear();
  commands.Handler(TCommandId::Undo)();
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(MainCommandsTest, WithoutAProjectTheStripCommandsChangeNothing) {
  window.hasProject = false;
  window.strip.AddToSelection(1);
  for (TCommandId id : {TCommandId::DelSlide, TCommandId::Cut, TCommandId::Undo, TCommandId::InsertMenu})
    commands.Handler(id)();
  EXPECT_EQ(window.strip.Signatures(), "A B C");
  EXPECT_FALSE(window.strip.document.CanUndo());
}

TEST_F(MainCommandsTest, CopyTakesTheFocusedListsSelection) {
  window.SelectInBrowser("File 1");
  window.SelectInBrowser("File 2");
  window.strip.AddToSelection(1);
  const struct {
    const char* what;
    bool projectActive, browserActive;
    const char* copied;
  } cases[] = {
      {"the strip", true, false, "B"},
      {"a browser", false, true, "File 1 File 2"},
      {"neither", false, false, "(nothing)"},
  };
  for (const auto& c : cases) {
    QGuiApplication::clipboard()->clear();
    window.projectActive = c.projectActive;
    window.browserActive = c.browserActive;
    commands.Handler(TCommandId::Copy)();
    EXPECT_EQ(PastedSignatures(), c.copied) << c.what;
    // Copying changes no slide and records no step.
    EXPECT_EQ(window.strip.Signatures(), "A B C") << c.what;
    EXPECT_FALSE(window.strip.document.CanUndo()) << c.what;
  }
}

TEST_F(MainCommandsTest, InsertIndexSlideIsOneStepAroundTheWindowsInsert) {
  window.strip.SelectCurrent(0);
  commands.Handler(TCommandId::InsertMenu)();
  // The step is recorded before the window inserts: its Undo takes the new slide back.
  EXPECT_EQ(window.calls, std::vector<std::string>({"insert 4, undo step: 1"}));
  EXPECT_EQ(window.strip.Signatures(), "A new B C");
  EXPECT_EQ(window.strip.document.UndoDescription(), "'Project -> Insert Index Slide'");
  commands.Handler(TCommandId::Undo)();
  EXPECT_EQ(window.strip.Signatures(), "A B C");
}

}  // namespace
