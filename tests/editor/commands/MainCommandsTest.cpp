// The main window's commands, run by their controller on a fake window: a strip over a bare document,
// a browser list, and the window services the handlers call, noted in order.
#include "editor/main/MainCommands_VL.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeEditStrip.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/NodeData_Prj.h"
#include "pool/DialogService.h"

namespace {

// Hands the handlers the one strip the test keeps.
class StripOf : public TEditStrip {
 public:
  // The wrapper keeps only a reference, so the FakeEditStrip must outlive it. Every call forwards
  // to that one strip, so each handler sees the same slides, selection and undo history.
  explicit StripOf(FakeEditStrip& strip) : strip_(strip) {}
  TProjectDocument& Document() override { return strip_.Document(); }
  std::vector<int> SelectedIndexes() const override { return strip_.SelectedIndexes(); }
  int CurrentIndex() const override { return strip_.CurrentIndex(); }
  int InsertionIndex() const override { return strip_.InsertionIndex(); }
  // Ownership of the node passes through to the fake strip; the wrapper keeps nothing itself.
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
  // An item of the active browser list.
  struct BrowserItem {
    // The node is owned here. TakeBrowserFiles sets used and nothing clears it, so UsedInBrowser
    // reports every item any command has taken so far.
    std::unique_ptr<TVLNodeData> node;
    bool selected = false;
    bool used = false;
  };

  bool ProjectActive() const override { return projectActive; }
  bool BrowserActive() const override { return browserActive; }
  bool MediaBrowserShown() const override { return mediaBrowser; }
  // The raw pointers point into browser's items; adding an item afterwards can reallocate the
  // vector and leave them dangling.
  std::vector<TVLNodeData*> SelectedBrowserNodes() const override {
    std::vector<TVLNodeData*> nodes;
    for (const BrowserItem& item : browser)
      if (item.selected) nodes.push_back(item.node.get());
    return nodes;
  }
  // With the media browser off, this returns nothing and marks nothing, whatever the items are.
  // Otherwise selectedOnly false takes every item: with x unselected and y selected it returns
  // both paths and marks both used, while true takes only y.
  std::vector<std::string> TakeBrowserFiles(bool selectedOnly) override {
    std::vector<std::string> files;
    if (!mediaBrowser) return files;
    for (BrowserItem& item : browser) {
      if (selectedOnly && !item.selected) continue;
      item.used = true;
      files.push_back(item.node->GetMediaFilePath());
    }
    return files;
  }
  // Each service the handlers call appends a fixed text to calls, and the tests compare the whole
  // vector, so both extra calls and their order show up.
  void FocusBrowser() override { calls.push_back("focus browser"); }
  void DeleteSelectedBrowserFiles() override { calls.push_back("delete browser selection"); }
  TVLNodeData* CurrentNode() const override { return current.get(); }
  // This always answers false; the new-folder test steers the explorer folder's state through the
  // checked set instead.
  bool ExplorerFolderShown() const override { return false; }
  void SelectAllIn(TSelectAllTarget target) override {
    // The target is noted by its enum number, so the text depends on the enum's order.
    calls.push_back("select all " + std::to_string(static_cast<int>(target)));
  }
  void AddToRepository(TVLNodeData& node) override { calls.push_back("repository " + node.GetSignature()); }
  std::string CurrentFolder() const override { return shownFolder; }
  void GoToFolder(const std::string& folder) override { calls.push_back("go to " + folder); }
  void ReloadFolder() override { calls.push_back("reload folder"); }
  void NewFolderInExplorer() override { calls.push_back("new folder"); }

  // A fresh wrapper is made on each call over the same strip; hasProject false yields nullptr, and
  // the no-project tests check that the handlers then change nothing.
  std::unique_ptr<TEditStrip> ProjectStrip() override {
    return hasProject ? std::make_unique<StripOf>(strip) : nullptr;
  }
  // CanUndo is read before the slide goes in, and std::to_string prints the bool as 0 or 1. "undo
  // step: 1" therefore shows the controller recorded its step before calling here.
  void InsertNewSlide(int kind) override {
    calls.push_back("insert " + std::to_string(kind) +
                    ", undo step: " + std::to_string(strip.document.CanUndo()));
    // The new node takes its settings from the strip's project, the same way Node builds browser
    // items.
    auto node = TVLNodeData::CreateOfKind(kind, strip.Project().Settings.get(), nullptr);
    node->SetSignature("new");
    strip.InsertNode(std::move(node), strip.InsertionIndex());
  }
  // position advances with each file, so the files keep their order. Files x and z at position 1
  // in A B C give A x z B C.
  void AddFilesToProject(const std::vector<std::string>& files, int position) override {
    for (const std::string& file : files) {
      auto node = TVLNodeData::ProduceNodeData(file, strip.Project().Settings.get(), nullptr);
      strip.InsertNode(std::move(node), position++);
    }
  }
  void ScheduleUsedMarks() override { calls.push_back("used marks"); }
  void RunDocumentCommand(TDocumentCommand command) override {
    calls.push_back("document " + std::to_string(static_cast<int>(command)));
  }

  // A command counts as checked only if the test put its id in checked; an empty set leaves every
  // toggle unchecked.
  bool Checked(TCommandId id) const override { return checked.count(id) != 0; }
  // The command's table Name is noted, for example "trigger ViewExplorerFolderAction", so the
  // tests can tell which command was triggered.
  void Trigger(TCommandId id) override { calls.push_back(std::string("trigger ") + Command(id).Name); }
  void ShowPanel(TMainPanel panel, bool show) override {
    calls.push_back("panel " + std::to_string(static_cast<int>(panel)) + (show ? " shown" : " hidden"));
  }
  void OpenDialog(TMainDialog dialog) override {
    calls.push_back("dialog " + std::to_string(static_cast<int>(dialog)));
  }
  void OpenPictureTool(TPictureTool tool, const std::string& file) override {
    calls.push_back("tool " + std::to_string(static_cast<int>(tool)) + " on " + file);
  }
  void ViewCurrentThumbnail(bool fullScreen) override {
    calls.push_back(fullScreen ? "view full screen" : "view");
  }
  void FreePreviewerUnlessDeleting() override { calls.push_back("free previewer unless deleting"); }
  void FreePreviewer() override { calls.push_back("free previewer"); }
  void PreviewProject(const std::vector<int>& selected) override {
    calls.push_back("preview project of " + std::to_string(selected.size()));
  }
  void PreviewFolder() override { calls.push_back("preview folder"); }
  void StopAudio() override { calls.push_back("stop audio"); }
  void CloseWindow() override { calls.push_back("close"); }

  // A node of the kind, signed with signature and showing file.
  std::unique_ptr<TVLNodeData> Node(int kind, const std::string& signature, const std::string& file = {}) {
    // Nodes are built against the strip's project settings, so Node needs the strip's project to
    // exist even when hasProject is false.
    auto node = TVLNodeData::CreateOfKind(kind, strip.Project().Settings.get(), nullptr);
    node->SetSignature(signature);
    // An empty file leaves the node's media path unset, so SelectInBrowser items carry no file.
    if (!file.empty()) node->SetMediaFilePath(file);
    return node;
  }
  // A browser item's picture node showing the file.
  void AddToBrowser(const std::string& signature, bool selected, const std::string& file = {}) {
    // Items start unused; only TakeBrowserFiles marks them.
    browser.push_back({Node(TVLNodeData::KindImage, signature, file), selected, false});
  }
  void SelectInBrowser(const std::string& signature) { AddToBrowser(signature, true); }
  // The browser items marked as used, by signature.
  std::string UsedInBrowser() const {
    // Signatures are joined with single spaces in browser order, for example "x z"; an empty
    // string means nothing was taken.
    std::string text;
    for (const BrowserItem& item : browser)
      if (item.used) text += (text.empty() ? "" : " ") + item.node->GetSignature();
    return text;
  }

  FakeEditStrip strip;
  // By default a project is open, the strip has focus, no browser is active, and the media browser
  // is shown. Each test flips only what it needs.
  bool hasProject = true;
  bool projectActive = true;
  bool browserActive = false;
  bool mediaBrowser = true;
  std::vector<BrowserItem> browser;
  std::unique_ptr<TVLNodeData> current;
  // The folder the Files tab shows (a real one: a dialog never starts in a folder that is not there).
  std::string shownFolder = vl::test::MakeTempDir("shown").string();
  // Ids present here answer true from Checked; the view-toggle test clears and refills the set for
  // each run.
  std::set<TCommandId> checked;
  std::vector<std::string> calls;
};

// The signatures of the slides the clipboard's node text holds, pasted into a strip of their own.
std::string PastedSignatures() {
  // A separate strip takes the paste, so reading the clipboard never changes the test's own slides
  // or undo history.
  FakeEditStrip target;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A clipboard with no data or with text that does not paste as nodes both read as "(nothing)".
  if (data == nullptr || !PasteMimeData(target, *data)) return "(nothing)";
  return target.Signatures();
}

class MainCommandsTest : public ::testing::Test {
 protected:
  // Every test starts from slides A B C with nothing selected. Clearing the clipboard keeps an
  // earlier copy from showing up in PastedSignatures.
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) window.strip.AddSlide(name);
    QGuiApplication::clipboard()->clear();
  }

  // Members are built in declaration order, so window exists before commands takes a reference to
  // it, and commands is destroyed first. Swapping those two declarations would hand the controller
  // an unbuilt window.
  vl::test::ScopedScriptedDialogs dialogs;
  FakeWindow window;
  TMainCommands commands{window};
};

TEST_F(MainCommandsTest, EveryCommandOfTheTableHasItsHandler) {
  // Handler returns something that tests as true only when a handler is present, so a table entry
  // with no handler fails and its Name is printed.
  for (const TCommandDef& def : CommandTable()) EXPECT_TRUE(commands.Handler(def.Id)) << def.Name;
}

TEST_F(MainCommandsTest, DeleteSlideLetsThePreviewerGoFirstAndIsOneUndoStep) {
  window.strip.AddToSelection(0);
  window.strip.AddToSelection(2);
  // With indexes 0 and 2 selected, deleting removes A and C and leaves B, and the one undo step
  // covers both.
  commands.Handler(TCommandId::DelSlide)();
  EXPECT_EQ(window.strip.Signatures(), "B");
  EXPECT_EQ(window.calls, std::vector<std::string>({"free previewer unless deleting"}));
  EXPECT_EQ(window.strip.document.UndoDescription(), "'Thumbnail -> Delete Slide'");

  // Undo lets the previewer go before the old nodes come back, and the used marks follow.
  window.calls.clear();
  // The undo asks for the plain "free previewer" rather than the deleting variant, then for the
  // used marks to be redrawn once the slides are back.
  commands.Handler(TCommandId::Undo)();
  EXPECT_EQ(window.strip.Signatures(), "A B C");
  EXPECT_EQ(window.calls, std::vector<std::string>({"free previewer", "used marks"}));
  EXPECT_FALSE(window.strip.document.CanUndo());

  // Nothing left to undo: nothing is asked of the window.
  window.calls.clear();
  // With the history empty, the second undo must not even free the previewer.
  commands.Handler(TCommandId::Undo)();
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(MainCommandsTest, WithoutAProjectTheStripCommandsChangeNothing) {
  window.hasProject = false;
  window.strip.AddToSelection(1);
  // The insert command is here too, so even a window-driven insert must not record an empty step
  // when there is no strip.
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
    // The clipboard is cleared on each pass, so the "neither" case cannot pass on by reading the
    // browser copy left by the previous case.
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
  // Index 0 is current, so the window's insert lands after A, giving A new B C.
  commands.Handler(TCommandId::InsertMenu)();
  // The step is recorded before the window inserts: its Undo takes the new slide back.
  EXPECT_EQ(window.calls, std::vector<std::string>({"insert 4, undo step: 1"}));
  EXPECT_EQ(window.strip.Signatures(), "A new B C");
  EXPECT_EQ(window.strip.document.UndoDescription(), "'Project -> Insert Index Slide'");
  // One undo removes the slide the window inserted, which proves the recorded step covers the
  // window's own insert.
  commands.Handler(TCommandId::Undo)();
  EXPECT_EQ(window.strip.Signatures(), "A B C");
}

TEST_F(MainCommandsTest, AddAndInsertSelectedThumbnailsAddTheSelectedBrowserFilesInOneStep) {
  const struct {
    TCommandId id;
    const char* slides;
    const char* step;
  } cases[] = {
      {TCommandId::AddThumbnails, "A B C x z", "'Project -> Add Selected Thumbnails'"},
      {TCommandId::InsertThumbnails, "A x z B C", "'Project -> Insert Selected Thumbnails'"},
  };
  for (const auto& c : cases) {
    // Each case gets its own window and controller, so the first command's slides, used marks and
    // undo history do not carry into the second.
    FakeWindow w;
    for (const char* name : {"A", "B", "C"}) w.strip.AddSlide(name);
    w.strip.SelectCurrent(0);
    // y stays unselected, so both commands skip it: only x and z become slides and are marked
    // used.
    w.AddToBrowser("x", true, "/pictures/x.jpg");
    w.AddToBrowser("y", false, "/pictures/y.jpg");
    w.AddToBrowser("z", true, "/pictures/z.jpg");
    TMainCommands controller(w);
    controller.Handler(c.id)();
    EXPECT_EQ(w.strip.Signatures(), c.slides) << c.step;
    EXPECT_EQ(w.UsedInBrowser(), "x z") << c.step;
    EXPECT_EQ(w.calls, std::vector<std::string>({"focus browser"})) << c.step;
    EXPECT_EQ(w.strip.document.UndoDescription(), c.step);
    controller.Handler(TCommandId::Undo)();
    EXPECT_EQ(w.strip.Signatures(), "A B C") << c.step;
    EXPECT_FALSE(w.strip.document.CanUndo()) << c.step;
  }
}

TEST_F(MainCommandsTest, AddingThumbnailsWithoutAMediaBrowserOrProjectTakesNothing) {
  window.AddToBrowser("x", true, "/pictures/x.jpg");
  const struct {
    const char* what;
    bool hasProject, mediaBrowser;
  } cases[] = {{"no project", false, true}, {"the templates page", true, false}};
  // window.AddToBrowser ran once before the loop, so in both cases the selected x is ready to be
  // taken, and no command may take it.
  for (const auto& c : cases) {
    window.hasProject = c.hasProject;
    window.mediaBrowser = c.mediaBrowser;
    for (TCommandId id : {TCommandId::AddThumbnails, TCommandId::InsertThumbnails, TCommandId::AddAllThumbs})
      commands.Handler(id)();
    EXPECT_EQ(window.strip.Signatures(), "A B C") << c.what;
    EXPECT_EQ(window.UsedInBrowser(), "") << c.what;
    EXPECT_FALSE(window.strip.document.CanUndo()) << c.what;
  }
}

TEST_F(MainCommandsTest, AddAllThumbnailsAppendsEveryBrowserFileSelected) {
  window.AddToBrowser("x", false, "/pictures/x.jpg");
  window.AddToBrowser("y", true, "/pictures/y.png");
  // This takes x even though it is unselected; the new slides land at indexes 3 and 4, and those
  // two become the strip's selection.
  commands.Handler(TCommandId::AddAllThumbs)();
  EXPECT_EQ(window.strip.Signatures(), "A B C x y");
  EXPECT_EQ(window.strip.SelectedIndexes(), (std::vector<int>{3, 4}));
  EXPECT_EQ(window.UsedInBrowser(), "x y");
  EXPECT_EQ(window.calls, std::vector<std::string>({"focus browser"}));
  EXPECT_EQ(window.strip.document.UndoDescription(), "'Project -> Add All Thumbnails'");
}

TEST_F(MainCommandsTest, AddToRepositoryStoresTheFocusedListsSelection) {
  window.SelectInBrowser("File 1");
  window.AddToBrowser("File 2", false);
  // File 2 is unselected, so the browser case stores only File 1 and File 3. The strip case stores
  // A and C from indexes 0 and 2.
  window.SelectInBrowser("File 3");
  window.strip.AddToSelection(0);
  window.strip.AddToSelection(2);
  const struct {
    const char* what;
    bool projectActive, browserActive;
    std::vector<std::string> stored;
  } cases[] = {
      {"a browser", false, true, {"repository File 1", "repository File 3"}},
      {"the strip", true, false, {"repository A", "repository C"}},
      {"neither", false, false, {}},
  };
  for (const auto& c : cases) {
    // calls is cleared per case, so "neither" expects an empty list rather than what the earlier
    // cases left.
    window.calls.clear();
    window.projectActive = c.projectActive;
    window.browserActive = c.browserActive;
    commands.Handler(TCommandId::AddToRepository)();
    EXPECT_EQ(window.calls, c.stored) << c.what;
  }
}

TEST_F(MainCommandsTest, SaveAsImageAndSaveAsConvertedActOnlyOnTheirNodeKind) {
  const struct {
    TCommandId id;
    int kind;
    const char* proposed;  // the save dialog's proposed name, or null when none is asked
  } cases[] = {
      {TCommandId::SaveThumbnailAsImage, TVLNodeData::KindFrame, "Title"},
      {TCommandId::SaveThumbnailAsImage, TVLNodeData::KindImage, nullptr},
      {TCommandId::SaveThumbnailAsImage, TVLNodeData::KindMenu, nullptr},
      {TCommandId::SaveThumbnailAsImage, TVLNodeData::KindSlide, nullptr},
      {TCommandId::SaveImageAsConverted, TVLNodeData::KindImage, "p.jpg"},
      {TCommandId::SaveImageAsConverted, TVLNodeData::KindFrame, nullptr},
      {TCommandId::SaveImageAsConverted, TVLNodeData::KindMenu, nullptr},
      {TCommandId::SaveImageAsConverted, TVLNodeData::KindSound, nullptr},
  };
  for (const auto& c : cases) {
    // A fresh scripted-dialog scope per case means Recorded holds only this case's dialogs.
    vl::test::ScopedScriptedDialogs scripted;
    // Cancelled: nothing is written.
    if (c.proposed) scripted->AnswerFile({});
    // The node is signed "Title" and shows /pictures/p.jpg. The frame case proposes the signature
    // as the name, and the picture case proposes the file's name p.jpg.
    window.current = window.Node(c.kind, "Title", "/pictures/p.jpg");
    commands.Handler(c.id)();
    const std::string what = std::string(Command(c.id).Name) + " on kind " + std::to_string(c.kind);
    // An assert, not an expect, so Recorded()[0] is never read when no dialog was recorded.
    ASSERT_EQ(scripted->Recorded().size(), c.proposed ? 1U : 0U) << what;
    if (c.proposed) {
      EXPECT_EQ(scripted->Recorded()[0].file.fileName, c.proposed) << what;
      // The save dialog opens in the folder the Files tab shows, which MakeTempDir created so it
      // exists.
      EXPECT_EQ(scripted->Recorded()[0].file.initialDir, window.shownFolder) << what;
    }
  }
  // Without a current item neither asks anything.
  vl::test::ScopedScriptedDialogs scripted;
  window.current.reset();
  for (TCommandId id : {TCommandId::SaveThumbnailAsImage, TCommandId::SaveImageAsConverted})
    commands.Handler(id)();
  EXPECT_TRUE(scripted->Recorded().empty());
}

TEST_F(MainCommandsTest, DeleteFileInABrowserLetsThePreviewerGoFirst) {
  // The browser is not active, yet DelFile still asks the window to delete its selection, after
  // letting the previewer go.
  commands.Handler(TCommandId::DelFile)();
  EXPECT_EQ(window.calls,
            std::vector<std::string>({"free previewer unless deleting", "delete browser selection"}));
  // Only a media browser has files to delete; the slides stay either way.
  window.calls.clear();
  window.mediaBrowser = false;
  // With the media browser off, the previewer is still asked to let go, but no file deletion is
  // requested.
  commands.Handler(TCommandId::DelFile)();
  EXPECT_EQ(window.calls, std::vector<std::string>({"free previewer unless deleting"}));
  EXPECT_EQ(window.strip.Signatures(), "A B C");
}

TEST_F(MainCommandsTest, TheViewTogglesShowTheirPanelAsTheirCheckMarkSays) {
  const struct {
    TCommandId id;
    TMainPanel panel;
  } cases[] = {
      {TCommandId::ViewToolbar, TMainPanel::ToolBars},
      {TCommandId::ViewStatusbar, TMainPanel::StatusBar},
      {TCommandId::ViewBrowser, TMainPanel::Browser},
      {TCommandId::ViewPathPanel, TMainPanel::PathPanel},
      {TCommandId::ViewFolderTree, TMainPanel::FolderTree},
      {TCommandId::ViewExplorerFolder, TMainPanel::ExplorerFolder},
      {TCommandId::ViewPreviewWindow, TMainPanel::PreviewPanel},
      {TCommandId::ViewProjectWindow, TMainPanel::Strip},
  };
  for (const auto& c : cases)
    for (const bool checked : {true, false}) {
      window.calls.clear();
      window.checked.clear();
      if (checked) window.checked.insert(c.id);
      commands.Handler(c.id)();
      const std::string panel = "panel " + std::to_string(static_cast<int>(c.panel));
      EXPECT_EQ(window.calls, std::vector<std::string>({panel + (checked ? " shown" : " hidden")}))
          << Command(c.id).Name;
    }
  // The strip's panel stays hidden without a project, checked or not.
  window.calls.clear();
  window.hasProject = false;
  // The check mark is set here, so only the missing project can make the strip's panel hidden.
  window.checked = {TCommandId::ViewProjectWindow};
  commands.Handler(TCommandId::ViewProjectWindow)();
  EXPECT_EQ(window.calls, std::vector<std::string>(
                              {"panel " + std::to_string(static_cast<int>(TMainPanel::Strip)) + " hidden"}));
}

TEST_F(MainCommandsTest, NewFolderShowsTheExplorerFolderFirstWhenTheUserAgrees) {
  const struct {
    const char* what;
    bool explorerShown;
    vl::ModalResult answer;  // None: no question
    std::vector<std::string> calls;
  } cases[] = {
      {"shown", true, vl::ModalResult::None, {"new folder"}},
      {"hidden, agreed", false, vl::ModalResult::Yes, {"trigger ViewExplorerFolderAction", "new folder"}},
      {"hidden, refused", false, vl::ModalResult::No, {}},
  };
  for (const auto& c : cases) {
    vl::test::ScopedScriptedDialogs scripted;
    // A scripted answer is given only where a question is expected. A PendingAnswers count of zero
    // then shows that the Yes or No was used by a question, and the refused case shows that No
    // skips both the trigger and the new folder.
    if (c.answer != vl::ModalResult::None) scripted->AnswerMessage(c.answer);
    window.calls.clear();
    window.checked.clear();
    if (c.explorerShown) window.checked.insert(TCommandId::ViewExplorerFolder);
    commands.Handler(TCommandId::NewFolder)();
    EXPECT_EQ(window.calls, c.calls) << c.what;
    EXPECT_EQ(scripted->PendingAnswers(), 0U) << c.what;
  }
}

}  // namespace
