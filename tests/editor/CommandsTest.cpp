// The command table: enabling rules as a table, one action per command, one action per shortcut.
#include <gtest/gtest.h>

#include <QAction>
#include <set>

#include "editor/main/Actions_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/MainF_VL.h"

namespace {

TEST(Commands, EnablingRules) {
  const struct {
    TCommandId id;
    bool hasProject, filesReady;
    bool enabled, visible;
  } cases[] = {
      {TCommandId::ClearImageCache, false, true, true, true},
      {TCommandId::ClearImageCache, false, false, false, true},
      {TCommandId::ClearImageCache, true, false, false, true},
      {TCommandId::Preferences, false, false, true, true},
      {TCommandId::IncludeSubFolders, false, false, true, true},
      {TCommandId::About, true, true, true, true},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.HasProject = c.hasProject;
    state.FilesReady = c.filesReady;
    const TCommandState s = CommandState(c.id, state);
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name;
    EXPECT_EQ(s.Visible, c.visible) << Command(c.id).Name;
  }
}

TEST(Commands, ProjectCommandRules) {
  TEditorState none;
  TEditorState open;
  open.HasProject = true;
  TEditorState undoable = open;
  undoable.CanUndo = true;
  undoable.UndoDescription = "'Project -> Add Selected Thumbnails'";
  const struct {
    TCommandId id;
    const TEditorState& state;
    bool enabled;
  } cases[] = {
      {TCommandId::PrjNew, none, true},
      {TCommandId::PrjOpen, none, true},
      {TCommandId::PrjSave, none, false},
      {TCommandId::PrjSave, open, true},
      {TCommandId::PrjSaveAs, none, false},
      {TCommandId::PrjSaveAs, open, true},
      {TCommandId::PrjClose, none, false},
      {TCommandId::PrjClose, open, true},
      {TCommandId::ViewProjectWindow, none, false},
      {TCommandId::ViewProjectWindow, open, true},
      {TCommandId::Undo, none, false},
      {TCommandId::Undo, open, false},
      {TCommandId::Undo, undoable, true},
  };
  for (const auto& c : cases) {
    const TCommandState s = CommandState(c.id, c.state);
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name << " " << c.state.HasProject;
    EXPECT_TRUE(s.Visible) << Command(c.id).Name;
  }
  EXPECT_EQ(CommandState(TCommandId::Undo, undoable).Caption, "&Undo 'Project -> Add Selected Thumbnails'");
  EXPECT_EQ(CommandState(TCommandId::PrjSave, open).Caption, "");

  TEditorActions actions;
  actions.UpdateActions(undoable);
  EXPECT_EQ(actions.Action(TCommandId::Undo)->text(), "&Undo 'Project -> Add Selected Thumbnails'");
  EXPECT_EQ(actions.Action(TCommandId::Undo)->shortcut().toString(), "Ctrl+Z");
}

TEST(Commands, SlideCommandRules) {
  // A picture item of the Files tab, current and focused, while a project is open.
  TEditorState base;
  base.HasProject = true;
  base.BrowserActive = true;
  base.HasCurrent = true;
  base.CurrentKind = 6;
  const struct {
    const char* change;
    void (*apply)(TEditorState&);
    bool add;  // Add and Insert Selected Thumbnails alike
  } browserCases[] = {
      {"as is", [](TEditorState&) {}, true},
      {"wave", [](TEditorState& s) { s.CurrentKind = 8; }, true},
      {"midi", [](TEditorState& s) { s.CurrentKind = 9; }, true},
      {"audio", [](TEditorState& s) { s.CurrentKind = 13; }, true},
      {"frame", [](TEditorState& s) { s.CurrentKind = 10; }, false},
      {"menu", [](TEditorState& s) { s.CurrentKind = 4; }, false},
      {"no project", [](TEditorState& s) { s.HasProject = false; }, false},
      {"focus elsewhere", [](TEditorState& s) { s.BrowserActive = false; }, false},
      {"no current", [](TEditorState& s) { s.HasCurrent = false; }, false},
      {"rebuilding", [](TEditorState& s) { s.FilesReady = false; }, false},
      {"other tab", [](TEditorState& s) { s.MediaTabActive = false; }, false},
  };
  for (const auto& c : browserCases) {
    TEditorState state = base;
    c.apply(state);
    EXPECT_EQ(CommandState(TCommandId::AddThumbnails, state).Enabled, c.add) << c.change;
    EXPECT_EQ(CommandState(TCommandId::InsertThumbnails, state).Enabled, c.add) << c.change;
  }

  const struct {
    bool hasProject, projectActive, hasCurrent;
    bool delEnabled, delVisible, insertMenu;
  } stripCases[] = {
      {false, false, false, false, false, false},
      {true, false, true, false, false, true},
      {true, true, false, false, true, true},
      {true, true, true, true, true, true},
  };
  for (const auto& c : stripCases) {
    TEditorState state;
    state.HasProject = c.hasProject;
    state.ProjectActive = c.projectActive;
    state.HasCurrent = c.hasCurrent;
    EXPECT_EQ(CommandState(TCommandId::DelSlide, state).Enabled, c.delEnabled);
    EXPECT_EQ(CommandState(TCommandId::DelSlide, state).Visible, c.delVisible);
    EXPECT_EQ(CommandState(TCommandId::InsertMenu, state).Enabled, c.insertMenu);
    EXPECT_EQ(CommandState(TCommandId::AddToRepository, state).Enabled, c.hasCurrent);
  }
}

TEST(Commands, EditingCommandRules) {
  using C = TCommandId;
  const struct {
    const char* what;
    void (*apply)(TEditorState&);
    C id;
    bool enabled, visible;
  } cases[] = {
      {"nothing current", [](TEditorState&) {}, C::Copy, false, true},
      {"browser item", [](TEditorState& s) { s.HasCurrent = s.BrowserActive = true; }, C::Copy, true, true},
      {"browser item", [](TEditorState& s) { s.HasCurrent = s.BrowserActive = true; }, C::Cut, false, true},
      {"slide", [](TEditorState& s) { s.HasCurrent = s.ProjectActive = true; }, C::Cut, true, true},
      {"clipboard, no project", [](TEditorState& s) { s.ClipboardHasPaste = true; }, C::Paste, false, true},
      {"project, empty clipboard", [](TEditorState& s) { s.HasProject = true; }, C::Paste, false, true},
      {"project and clipboard", [](TEditorState& s) { s.HasProject = s.ClipboardHasPaste = true; }, C::Paste,
       true, true},
      {"browser focus", [](TEditorState& s) { s.HasProject = s.BrowserActive = true; }, C::DelFileInProject,
       false, false},
      {"strip focus", [](TEditorState& s) { s.HasProject = s.ProjectActive = true; }, C::DelFileInProject,
       true, true},
      {"no project", [](TEditorState& s) { s.BrowserItems = 3; }, C::AddAllThumbs, false, true},
      {"empty tab", [](TEditorState& s) { s.HasProject = true; }, C::AddAllThumbs, false, true},
      {"three items",
       [](TEditorState& s) {
         s.HasProject = true;
         s.BrowserItems = 3;
       },
       C::AddAllThumbs, true, true},
      {"other tab",
       [](TEditorState& s) {
         s.HasProject = true;
         s.BrowserItems = 3;
         s.MediaTabActive = false;
       },
       C::AddAllThumbs, false, true},
      {"no project", [](TEditorState&) {}, C::InheritTransitions, false, true},
      {"project", [](TEditorState& s) { s.HasProject = true; }, C::InheritTimeOut, true, true},
      {"not transformable", [](TEditorState& s) { s.HasProject = s.ProjectActive = true; },
       C::TransformToComplex, false, false},
      {"transformable", [](TEditorState& s) { s.CanTransform = true; }, C::TransformToComplex, true, true},
      {"frame slide",
       [](TEditorState& s) {
         s.HasCurrent = true;
         s.CurrentKind = 10;
       },
       C::SaveThumbnailAsImage, true, true},
      {"picture", [](TEditorState& s) { s.HasCurrent = true, s.CurrentKind = 6; }, C::SaveThumbnailAsImage,
       false, false},
      {"picture", [](TEditorState& s) { s.HasCurrent = true, s.CurrentKind = 6; }, C::SaveImageAsConverted,
       true, true},
      {"GIF picture",
       [](TEditorState& s) {
         s.HasCurrent = s.CurrentIsGif = true;
         s.CurrentKind = 6;
       },
       C::SaveImageAsConverted, false, true},
      {"frame slide",
       [](TEditorState& s) {
         s.HasCurrent = true;
         s.CurrentKind = 10;
       },
       C::SaveImageAsConverted, false, false},
  };
  for (const auto& c : cases) {
    TEditorState state;
    c.apply(state);
    const TCommandState s = CommandState(c.id, state);
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name << ": " << c.what;
    EXPECT_EQ(s.Visible, c.visible) << Command(c.id).Name << ": " << c.what;
  }
}

TEST(Commands, AShortcutBelongsToOneCommand) {
  std::set<std::string> seen;
  for (const TCommandDef& def : CommandTable()) {
    if (*def.Shortcut == 0) continue;
    EXPECT_TRUE(seen.insert(def.Shortcut).second) << def.Shortcut;
  }
}

TEST(Commands, OneActionPerCommandFromTheTable) {
  TEditorActions actions;
  std::set<QAction*> distinct;
  for (const TCommandDef& def : CommandTable()) {
    QAction* action = actions.Action(def.Id);
    distinct.insert(action);
    EXPECT_EQ(action->objectName(), def.Name);
    EXPECT_EQ(action->text(), def.Caption);
    EXPECT_EQ(action->shortcut().toString(), QString(def.Shortcut));
    EXPECT_EQ(action->statusTip(), QString(def.Hint));
    EXPECT_EQ(action->isCheckable(), def.Checkable);
  }
  EXPECT_EQ(distinct.size(), CommandTable().size());
  TEditorState rebuilding;
  rebuilding.FilesReady = false;
  actions.UpdateActions(rebuilding);
  EXPECT_FALSE(actions.Action(TCommandId::ClearImageCache)->isEnabled());
  EXPECT_TRUE(actions.Action(TCommandId::About)->isEnabled());
}

TEST(MainTexts, FilesInformation) {
  const struct {
    int files;
    bool project;
    int slides;
    const char* text;
  } cases[] = {
      {0, false, 0, "No thumbnails in files tab."},
      {1, false, 0, "1 thumbnail in files tab."},
      {20, false, 0, "20 thumbnails in files tab."},
      {2, true, 0, "2 thumbnails in files tab. No slides in project."},
      {0, true, 1, "No thumbnails in files tab. 1 slide in project."},
      {3, true, 4, "3 thumbnails in files tab. 4 slides in project."},
  };
  for (const auto& c : cases) EXPECT_EQ(FilesInfoText(c.files, c.project, c.slides), c.text);
}

TEST(MainTexts, StartupFolder) {
  EXPECT_EQ(StartupFolderFor("", "/opt/vm"), "/opt/vm/Demos/About Vellumark");
  EXPECT_EQ(StartupFolderFor("/srv/p", "/opt/vm"), "/srv/p");
}

}  // namespace
