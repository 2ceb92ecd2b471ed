// The command table: enabling rules as a table, one action per command, one action per shortcut.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <set>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/FormFactory_Prj.h"
#include "editor/base/StatusBar_Prj.h"
#include "editor/browsers/BrowserFileDrops_VL.h"
#include "editor/browsers/ExplorerFolder_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/browsers/Templates_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Artwork_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/main/ToolBarPictures_VL.h"
#include "editor/main/WindowCommands_VL.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/tools/AdjustF_VL.h"
#include "editor/tools/CropF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace {

// Tests the editor's command layer in two ways. Most tests are table-driven: CommandState takes a
// command id and a TEditorState snapshot and returns Enabled, Visible, Caption and Hint, and
// TEditorActions builds one QAction per entry of CommandTable and copies those results into the
// actions through UpdateActions. The PictureWindow fixture starts a whole editor on a folder
// holding one picture, makes that picture the Files view's current item, triggers actions, and
// waits on the event loop with ServeUntil until the window has caught up. Forms that commands open
// are caught through the form factory, noted in one shared static list and closed as soon as they
// show. The tool bar picture tests change the process-wide icon theme and set it back at the end.
TEST(Commands, EnablingRules) {
  // Each row names a command and the only two state flags that row sets; every other TEditorState
  // field keeps its default. For example, ClearImageCache with FilesReady false is disabled but
  // still visible, whether HasProject is true or false.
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
    // A new default state for each row, so flags set by one row cannot carry into the next.
    TEditorState state;
    state.HasProject = c.hasProject;
    state.FilesReady = c.filesReady;
    const TCommandState s = CommandState(c.id, state);
    // The rows have no text label, so the command's Name is streamed to show which row failed.
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name;
    EXPECT_EQ(s.Visible, c.visible) << Command(c.id).Name;
  }
}

TEST(Commands, ProjectCommandRules) {
  // none is a default state with no project. open adds HasProject, and undoable is copied from
  // open, so undoable differs from open only in its two undo fields.
  TEditorState none;
  TEditorState open;
  open.HasProject = true;
  TEditorState undoable = open;
  undoable.CanUndo = true;
  // The quotes belong to the description itself: the caption check below shows it is appended
  // after "&Undo " exactly as given.
  undoable.UndoDescription = "'Project -> Add Selected Thumbnails'";
  const struct {
    TCommandId id;
    // The rows refer to the three local states, so a row changes nothing. The references stay
    // valid because the array and the states live in the same test scope.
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
      {TCommandId::RunProject, none, false},
      {TCommandId::RunProject, open, true},
      {TCommandId::RunFolder, none, true},
      {TCommandId::OutputPrj, none, false},
      {TCommandId::OutputPrj, open, true},
      {TCommandId::EditPrjSettings, none, false},
      {TCommandId::EditPrjSettings, open, true},
      {TCommandId::InsertComplex, none, false},
      {TCommandId::InsertComplex, open, true},
      {TCommandId::EditGlobalDefaults, none, true},
      {TCommandId::TransitionSelect, none, true},
      {TCommandId::Undo, none, false},
      {TCommandId::Undo, open, false},
      {TCommandId::Undo, undoable, true},
  };
  for (const auto& c : cases) {
    const TCommandState s = CommandState(c.id, c.state);
    // HasProject is printed to tell the none rows from the open rows when a command appears twice.
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name << " " << c.state.HasProject;
    EXPECT_TRUE(s.Visible) << Command(c.id).Name;
  }
  // A state-dependent caption is built from UndoDescription: "&Undo " plus the text set above. A
  // command whose caption does not vary, such as PrjSave, gives an empty Caption here.
  EXPECT_EQ(CommandState(TCommandId::Undo, undoable).Caption, "&Undo 'Project -> Add Selected Thumbnails'");
  EXPECT_EQ(CommandState(TCommandId::PrjSave, open).Caption, "");

  // UpdateActions writes the derived caption into the QAction's text. The shortcut comes from the
  // table, and the caption update leaves it in place.
  TEditorActions actions;
  actions.UpdateActions(undoable);
  EXPECT_EQ(actions.Action(TCommandId::Undo)->text(), "&Undo 'Project -> Add Selected Thumbnails'");
  EXPECT_EQ(actions.Action(TCommandId::Undo)->shortcut().toString(), "Ctrl+Z");
}

TEST(Commands, SlideCommandRules) {
  // A picture item of the Files tab, current and focused, while a project is open.
  TEditorState base;
  // base enables both Add commands, and each browser row changes exactly one thing. FilesReady and
  // MediaTabActive are not set here, so base depends on their defaults being true: only the rows
  // that set them false expect the commands to be off.
  base.HasProject = true;
  base.BrowserActive = true;
  base.HasCurrent = true;
  base.CurrentKind = 6;
  const struct {
    const char* change;
    // A plain function pointer, because each captureless lambda converts to one; every change
    // edits only the row's own copy of base.
    void (*apply)(TEditorState&);
    // The numbers in the browser rows are CurrentKind values, named by each row's change text; the
    // non-media kinds and each missing condition turn both commands off.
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
    // Copying base for each row keeps every case to a single change.
    TEditorState state = base;
    c.apply(state);
    EXPECT_EQ(CommandState(TCommandId::AddThumbnails, state).Enabled, c.add) << c.change;
    EXPECT_EQ(CommandState(TCommandId::InsertThumbnails, state).Enabled, c.add) << c.change;
  }

  // In these rows, DelSlide is visible whenever the strip has focus, but is enabled only when
  // there is also a current slide. InsertMenu follows HasProject alone. AddToRepository follows
  // HasCurrent alone, even when the strip does not have focus.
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
    // The second row has a current item while the strip does not have focus, and still expects
    // AddToRepository to be on.
    EXPECT_EQ(CommandState(TCommandId::AddToRepository, state).Enabled, c.hasCurrent);
  }
}

TEST(Commands, EditingCommandRules) {
  using C = TCommandId;
  // Every row starts from a default state, so apply must set everything the row depends on. Rows
  // that repeat a label ("browser item", "picture", "frame slide") test different commands against
  // the same state.
  const struct {
    const char* what;
    // Some apply lambdas use chained assignment, so both named flags become true.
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
      {"nothing plays", [](TEditorState& s) { s.HasProject = s.HasCurrent = true; }, C::StopPlayMidi, false,
       true},
      {"a sound plays", [](TEditorState& s) { s.AudioPlaying = true; }, C::StopPlayMidi, true, true},
  };
  for (const auto& c : cases) {
    TEditorState state;
    // After apply, CommandState sees only the flags that row set, plus the defaults.
    c.apply(state);
    const TCommandState s = CommandState(c.id, state);
    EXPECT_EQ(s.Enabled, c.enabled) << Command(c.id).Name << ": " << c.what;
    EXPECT_EQ(s.Visible, c.visible) << Command(c.id).Name << ": " << c.what;
  }
}

TEST(Commands, ViewAndBrowserDeleteRules) {
  using C = TCommandId;
  // The rows show these rules: View/Play and Fullscreen need a current item and turn off for kind
  // 4. The browser's Delete is shown only while the browser has focus, and is enabled only when
  // there is also a current item and the files are ready.
  const struct {
    const char* what;
    bool hasCurrent;
    int kind;
    bool browserActive, filesReady;
    // view holds one expectation for both viewing commands, and both are expected to be visible in
    // every row.
    bool view;                   // View/Play and Fullscreen enabled
    bool deleteOn, deleteShown;  // the browser's "&Delete"
  } cases[] = {
      {"nothing current", false, -1, true, true, false, false, true},
      {"picture in the browser", true, 6, true, true, true, true, true},
      {"picture while the browser rebuilds", true, 6, true, false, true, false, true},
      {"slide in the strip", true, 5, false, true, true, false, false},
      {"index slide", true, 4, false, true, false, false, false},
      {"sound", true, 8, true, true, true, true, true},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.HasCurrent = c.hasCurrent;
    state.CurrentKind = c.kind;
    state.BrowserActive = c.browserActive;
    // ProjectActive is always the opposite of BrowserActive here, so each row has exactly one
    // focused area.
    state.ProjectActive = !c.browserActive;
    state.FilesReady = c.filesReady;
    // Both view commands share one rule, so one loop checks them against the same expectation.
    for (C id : {C::ViewThumbnail, C::ViewFullscreen}) {
      EXPECT_EQ(CommandState(id, state).Enabled, c.view) << Command(id).Name << ": " << c.what;
      EXPECT_TRUE(CommandState(id, state).Visible) << Command(id).Name << ": " << c.what;
    }
    // In the strip rows DelFile is both off and hidden, while in the browser rows it stays shown
    // even when it is off.
    EXPECT_EQ(CommandState(C::DelFile, state).Enabled, c.deleteOn) << c.what;
    EXPECT_EQ(CommandState(C::DelFile, state).Visible, c.deleteShown) << c.what;
  }
}

TEST(Commands, ContentsAndSettingsRules) {
  using C = TCommandId;
  // Only HasProject is set, which shows that InsertTemplate is off and hidden even with a project
  // open.
  TEditorState open;
  open.HasProject = true;
  // Template slides are never inserted from the menu.
  EXPECT_FALSE(CommandState(C::InsertTemplate, open).Enabled);
  EXPECT_FALSE(CommandState(C::InsertTemplate, open).Visible);

  // EditContents is on for every current kind listed except 4, and it is never hidden.
  const struct {
    const char* what;
    bool hasCurrent;
    int kind;
    bool contents;
  } cases[] = {
      {"nothing current", false, -1, false}, {"index slide", true, 4, false},
      {"template slide", true, 5, true},     {"picture", true, 6, true},
      {"complex slide", true, 10, true},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.HasCurrent = c.hasCurrent;
    state.CurrentKind = c.kind;
    EXPECT_EQ(CommandState(C::EditContents, state).Enabled, c.contents) << c.what;
    EXPECT_TRUE(CommandState(C::EditContents, state).Visible) << c.what;
  }

  // "Settings..." follows what the settings command itself decides, and says why it is off.
  TEditorState refused;
  // CanEditSettings is not set here. The hint explains why the settings command is off.
  refused.HasCurrent = true;
  refused.CurrentKind = 5;
  refused.SettingsHint = "A template slide has no settings of its own";
  TEditorActions actions;
  // The same actions object is updated twice, which shows that UpdateActions replaces the earlier
  // tip instead of keeping it.
  actions.UpdateActions(refused);
  // The pointer is read once and checked after both updates, so UpdateActions changes the action
  // in place instead of replacing it.
  QAction* settings = actions.Action(C::EditThumbnailSettings);
  EXPECT_FALSE(settings->isEnabled());
  EXPECT_EQ(settings->statusTip(), "A template slide has no settings of its own");
  TEditorState allowed = refused;
  allowed.CanEditSettings = true;
  // With the hint cleared, the status tip goes back to the table's own hint text, checked below.
  allowed.SettingsHint.clear();
  actions.UpdateActions(allowed);
  EXPECT_TRUE(settings->isEnabled());
  EXPECT_EQ(settings->statusTip(), "Edit the slide's settings");
  EXPECT_EQ(settings->shortcut().toString(), "Ctrl+E");
  // OutputPrj's shortcut is checked here as well, next to Ctrl+E, so the two settings-related keys
  // are pinned.
  EXPECT_EQ(actions.Action(C::OutputPrj)->shortcut().toString(), "Ctrl+O");
}

TEST(Commands, PictureToolRules) {
  using C = TCommandId;
  // Adjust and Crop are on and shown only for kind 6, including a picture reached through a node
  // file. Exif also needs kind 6, but it is off and hidden when CurrentShortCut is set.
  const struct {
    const char* what;
    bool hasCurrent;
    int kind;
    bool shortCut;
    bool tools;  // Adjust and Crop, enabled and shown
    bool exif;
  } cases[] = {
      {"nothing current", false, -1, false, false, false},
      {"picture", true, 6, false, true, true},
      {"picture from a node file", true, 6, true, true, false},
      {"frame slide", true, 10, false, false, false},
      {"menu", true, 4, false, false, false},
      {"sound", true, 8, false, false, false},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.HasCurrent = c.hasCurrent;
    state.CurrentKind = c.kind;
    // CurrentShortCut is the only thing that separates the second and third rows, and only Exif
    // changes between them.
    state.CurrentShortCut = c.shortCut;
    for (C id : {C::Adjust, C::Crop}) {
      EXPECT_EQ(CommandState(id, state).Enabled, c.tools) << Command(id).Name << ": " << c.what;
      EXPECT_EQ(CommandState(id, state).Visible, c.tools) << Command(id).Name << ": " << c.what;
    }
    EXPECT_EQ(CommandState(C::Exif, state).Enabled, c.exif) << c.what;
    EXPECT_EQ(CommandState(C::Exif, state).Visible, c.exif) << c.what;
    // SetWallpaper is checked in every row, including when nothing is current: the state never
    // turns it off.
    EXPECT_TRUE(CommandState(C::SetWallpaper, state).Visible) << c.what;
    EXPECT_TRUE(CommandState(C::SetWallpaper, state).Enabled) << c.what;
    // The wizard has no menu item; only its keys reach it.
    EXPECT_FALSE(CommandState(C::PrjNewWizard, state).Visible) << c.what;
  }
}

TEST(Commands, SelectionAndLayoutCommandRules) {
  using C = TCommandId;
  // GotoSubFolder is visible exactly when IncludeSubFolders is on. It is enabled exactly when the
  // current item lies in a sub folder, even after the search is switched off, which is the last
  // row: enabled but hidden.
  const struct {
    const char* what;
    bool hasCurrent, inSubfolder, includeSubFolders;
    bool gotoOn, gotoShown;
  } cases[] = {
      {"nothing current", false, false, true, false, true},
      {"item of the shown folder", true, false, true, false, true},
      {"item of a sub folder", true, true, true, true, true},
      {"sub folders not searched", true, false, false, false, false},
      {"sub folder item, search since switched off", true, true, false, true, false},
  };
  for (const auto& c : cases) {
    TEditorState state;
    state.HasCurrent = c.hasCurrent;
    state.CurrentKind = 6;
    state.CurrentInSubfolder = c.inSubfolder;
    state.IncludeSubFolders = c.includeSubFolders;
    // Every row uses the same folder, so the hint check compares against one literal.
    state.CurrentFileFolder = "/pictures/Trip";
    // The state also sets CurrentKind 6 in every row, so only the four booleans differ between
    // rows.
    const TCommandState s = CommandState(C::GotoSubFolder, state);
    EXPECT_EQ(s.Enabled, c.gotoOn) << c.what;
    EXPECT_EQ(s.Visible, c.gotoShown) << c.what;
    // The hint says where the command goes; off, the table's hint stays.
    EXPECT_EQ(s.Hint, c.gotoOn ? "/pictures/Trip" : "") << c.what;
    // Select All and the two panel switches work in every state.
    for (C id : {C::SelectAll, C::ViewBrowser, C::ViewPathPanel}) {
      // Three commands are checked together because none of them depends on any field the rows
      // change.
      EXPECT_TRUE(CommandState(id, state).Enabled) << Command(id).Name << ": " << c.what;
      EXPECT_TRUE(CommandState(id, state).Visible) << Command(id).Name << ": " << c.what;
    }
  }
  // A new TEditorActions with no UpdateActions call: the check marks come from construction, with
  // the browser panel ticked and the path panel not.
  TEditorActions actions;
  EXPECT_EQ(actions.Action(C::SelectAll)->shortcut().toString(), "Ctrl+A");
  EXPECT_TRUE(actions.Action(C::ViewBrowser)->isChecked());
  EXPECT_FALSE(actions.Action(C::ViewPathPanel)->isChecked());
}

TEST(WindowCommands, SelectAllWorksOnTheFocusedListFirst) {
  // The cases show the order of precedence: a focused browser wins over the project and the
  // explorer, and the project wins over the explorer. The explorer is chosen only when it alone
  // has focus, and None when nothing does.
  const struct {
    bool browser, project, explorer;
    TSelectAllTarget target;
  } cases[] = {
      {true, false, false, TSelectAllTarget::Browser},  {true, false, true, TSelectAllTarget::Browser},
      {false, true, false, TSelectAllTarget::Project},  {false, true, true, TSelectAllTarget::Project},
      {false, false, true, TSelectAllTarget::Explorer}, {false, false, false, TSelectAllTarget::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SelectAllTarget(c.browser, c.project, c.explorer), c.target)
        << c.browser << c.project << c.explorer;
}

TEST(WindowCommands, HidingTheBrowserGivesTheStripTheAreaAndShowingItBringsTheHeightBack) {
  // Worked cases: hiding with a 120 strip in a 400 client saves 120, gives the browser 0 and the
  // strip 400. Showing with 120 saved gives strip 120 and browser 400-120=280. With nothing saved,
  // the strip gets the minimum of 30 and the browser 370. In an 80 client the strip is clamped to
  // 80 and the browser gets 0. Without a strip, the saved value passes through untouched.
  const struct {
    const char* what;
    bool show, strip;
    int stripHeight, saved, client;
    int wantSaved, wantBrowser, wantStrip;
  } cases[] = {
      {"hide: the strip's height is kept", false, true, 120, 0, 400, 120, 0, 400},
      {"show: the kept height comes back", true, true, 400, 120, 400, 120, 280, 120},
      {"show with nothing kept: the minimum", true, true, 400, 0, 400, 0, 370, 30},
      {"show in a window grown meanwhile", true, true, 600, 120, 600, 120, 480, 120},
      {"show in a window shrunk below the height", true, true, 80, 120, 80, 120, 0, 80},
      {"hide without a strip keeps what was kept", false, false, 0, 90, 400, 90, 0, 0},
      {"show without a strip: the browser fills", true, false, 0, 90, 400, 90, 400, 0},
  };
  for (const auto& c : cases) {
    // ToggleBrowser is a pure function of its five inputs, so these cases need no window.
    const TBrowserToggle t = ToggleBrowser(c.show, c.strip, c.stripHeight, c.saved, c.client);
    EXPECT_EQ(t.SavedStripHeight, c.wantSaved) << c.what;
    EXPECT_EQ(t.BrowserHeight, c.wantBrowser) << c.what;
    EXPECT_EQ(t.StripHeight, c.wantStrip) << c.what;
  }
}

TEST(Commands, AShortcutBelongsToOneCommand) {
  std::set<std::string> seen;
  for (const TCommandDef& def : CommandTable()) {
    // Shortcut is a C string, and an empty one means the command has no key, so it is skipped
    // instead of counted as a duplicate.
    if (*def.Shortcut == 0) continue;
    // set::insert returns false in .second when the key is already present, which marks a second
    // command using the same shortcut.
    EXPECT_TRUE(seen.insert(def.Shortcut).second) << def.Shortcut;
  }
}

// The tool sets the wallpaper of whichever desktop the session runs, so its caption names no system.
TEST(Commands, TheWallpaperCommandNamesTheDesktop) {
  // The caption is read from the constructed action, so it is the table's text with its &
  // mnemonic.
  TEditorActions actions;
  EXPECT_EQ(actions.Action(TCommandId::SetWallpaper)->text(), "Change Desktop &Wallpaper");
}

TEST(Commands, OneActionPerCommandFromTheTable) {
  TEditorActions actions;
  // Collecting the action pointers in a set, then comparing its size with the table's size, proves
  // that no two table entries share one QAction.
  std::set<QAction*> distinct;
  for (const TCommandDef& def : CommandTable()) {
    QAction* action = actions.Action(def.Id);
    distinct.insert(action);
    EXPECT_EQ(action->objectName(), def.Name);
    EXPECT_EQ(action->text(), def.Caption);
    // The shortcut is compared as text, so "" in the table must match an action with no shortcut.
    EXPECT_EQ(action->shortcut().toString(), QString(def.Shortcut));
    EXPECT_EQ(action->statusTip(), QString(def.Hint));
    EXPECT_EQ(action->isCheckable(), def.Checkable);
  }
  EXPECT_EQ(distinct.size(), CommandTable().size());
  // Only FilesReady is changed from the default, so the checks below isolate the rebuilding rule
  // in the action path as well as in CommandState.
  TEditorState rebuilding;
  rebuilding.FilesReady = false;
  actions.UpdateActions(rebuilding);
  EXPECT_FALSE(actions.Action(TCommandId::ClearImageCache)->isEnabled());
  EXPECT_TRUE(actions.Action(TCommandId::About)->isEnabled());
}

TEST(MainTexts, FilesInformation) {
  // Zero gives "No", one gives the singular "thumbnail" or "slide", and the project sentence is
  // added only when the project flag is set, even with zero slides.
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
  // Each row is checked directly; a failed EXPECT_EQ prints both texts.
  for (const auto& c : cases) EXPECT_EQ(FilesInfoText(c.files, c.project, c.slides), c.text);
}

TEST(MainTexts, StartupFolder) {
  // With no folder given, the start-up folder is built under the application directory as
  // Demos/About Vellumark.
  EXPECT_EQ(StartupFolderFor("", "/opt/vm"), "/opt/vm/Demos/About Vellumark");
  // A folder that is given is returned as it is, and the application directory is ignored.
  EXPECT_EQ(StartupFolderFor("/srv/p", "/opt/vm"), "/srv/p");
}

namespace fs = std::filesystem;

// What a form opened by a command showed: its class, its title and its picture.
struct OpenedForm {
  // file holds whatever the watcher's callback returns: a file path for the Adjust form, and
  // "loaded" or "" for the Crop form.
  std::string className, title, file;
};
std::vector<OpenedForm>& Opened() {
  // A function-local static, so every watcher and every test share one list, built on first use;
  // tests clear it before they rely on it.
  static std::vector<OpenedForm> opened;
  return opened;
}

// Closes the dialog as soon as its modal loop runs, after noting what it shows.
class CloseWhenShown : public QObject {
 public:
  // Parented to the dialog, the watcher is destroyed with it. As its event filter, the watcher
  // sees the dialog's Show event.
  CloseWhenShown(QDialog& dialog, std::string className, std::function<std::string()> file)
      : QObject(&dialog), dialog_(dialog), className_(std::move(className)), file_(std::move(file)) {
    setObjectName("CloseWhenShown");
    dialog.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // Show arrives once the dialog is displayed, so the title and the loaded file are already set
    // when they are noted.
    if (event->type() == QEvent::Show) {
      Opened().push_back({className_, dialog_.windowTitle().toStdString(), file_()});
      QMetaObject::invokeMethod(&dialog_, &QDialog::reject, Qt::QueuedConnection);
    }
    // Returning false lets every event, Show included, go on to the dialog as usual.
    return false;
  }

 private:
  // A reference to the parent dialog. It stays valid because this object is the dialog's child and
  // is destroyed before the dialog is gone.
  QDialog& dialog_;
  std::string className_;
  // Called when the dialog shows, not when the watcher is built, so it reads what the command
  // loaded into the form.
  std::function<std::string()> file_;
};

// The test's classes are registered first, so the commands create them by these names.
void RegisterWatchedToolForms() {
  // The fixture calls this in every SetUp, and the flag makes the registration happen once per
  // process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  // Each factory lambda builds the form, attaches a watcher as its child, and hands ownership out
  // as a unique_ptr to QWidget.
  FormFactory().RegisterFormClass("TAdjustForm", [] {
    auto form = std::make_unique<TAdjustForm>();
    TAdjustForm& adjust = *form;
    // The reference to the form stays valid for as long as the watcher can run, because the
    // watcher is owned by that same form.
    new CloseWhenShown(adjust, "TAdjustForm", [&adjust] { return adjust.Session.FileName(); });
    return std::unique_ptr<QWidget>(form.release());
  });
  FormFactory().RegisterFormClass("TCropForm", [] {
    auto form = std::make_unique<TCropForm>();
    TCropForm& crop = *form;
    // Only success is reported, as "loaded", so the test can check that the crop form loaded a
    // picture without knowing its path.
    new CloseWhenShown(crop, "TCropForm", [&crop] { return crop.LoadFailed() ? "" : "loaded"; });
    return std::unique_ptr<QWidget>(form.release());
  });
}

// The editor on a start-up folder holding one picture, which is made the Files tab's current item.
class PictureWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before the editor registers its own forms: the first class under a name is the one made.
    RegisterWatchedToolForms();
    // The picture is placed in the folder that StartupFolderFor gives for an empty folder. The
    // wait below expects the Files view to list exactly this one file.
    const fs::path demo = vl::test::AppDir() / "Demos" / "About Vellumark";
    fs::create_directories(demo);
    picture_ = (demo / "Dunes.png").string();
    // A 40×30 dark yellow picture. The wallpaper test later checks this exact size and colour.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    ASSERT_TRUE(image.save(QString::fromStdString(picture_)));
    // The configuration file is written before StartEditor, so it is in place when the session
    // starts.
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    // session_ owns the editor for the test; it is released when the fixture is destroyed.
    session_ = StartEditor();
    TMainForm& form = Form();
    TFilesView& files = *form.FilesView;
    // The Files view fills through the event loop, so the test waits both for the one item and for
    // the finder to report that it is done.
    ASSERT_TRUE(
        vl::test::ServeUntil([&] { return files.Count() == 1 && files.FinderHandler().FilesReady(); }));
    // Focus must be in the Files view before selecting, so the selection makes the browser the
    // active area.
    form.activateWindow();
    files.setFocus();
    files.SelectItem(0, true, Qt::NoModifier, false);
    // Focus changes arrive as events, hence the wait before refreshing.
    ASSERT_TRUE(vl::test::ServeUntil([&] { return form.IsBrowserActive(); }));
    // RefreshUI recomputes the command states from the window, so the actions reflect the selected
    // picture before any test starts.
    form.RefreshUI();
  }

  TMainForm& Form() { return session_->MainForm(); }
  // Each call goes through the form's actions object, so it always returns the live action for
  // that command.
  QAction* Act(TCommandId id) { return Form().Actions->Action(id); }

  // Deletes the project's only slide as a person does: chosen in the strip, then Delete Slide.
  void DeleteTheSlide(TPrjView& view) {
    // The strip's list gets focus before the selection, so that the project, not the browser,
    // becomes the active area.
    Form().activateWindow();
    view.List().setFocus();
    view.List().SelectItem(0, true, Qt::NoModifier, false);
    // DelSlide needs the strip to have focus, so the helper waits for that and then refreshes
    // before checking that DelSlide is enabled.
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsProjectActive(); }));
    Form().RefreshUI();
    ASSERT_TRUE(Act(TCommandId::DelSlide)->isEnabled());
    Act(TCommandId::DelSlide)->trigger();
    // A fatal assertion here returns only from this helper. One caller wraps it in
    // ASSERT_NO_FATAL_FAILURE so the test stops there too.
    ASSERT_EQ(view.Count(), 0);
  }

  std::string picture_;
  std::unique_ptr<TEditorSession> session_;
};

TEST_F(PictureWindow, AdjustAndCropOpenTheirFormsOnTheCurrentPicture) {
  // Creating each form by name and finding the watcher child proves that the test's factory
  // entries are the ones used. The created form is destroyed at the end of the statement.
  for (const char* name : {"TAdjustForm", "TCropForm"})
    ASSERT_NE(FormFactory().CreateFormByName(name)->findChild<QObject*>("CloseWhenShown"), nullptr) << name;
  // Cleared here because the list is static and creating the forms above shows nothing, but
  // earlier tests may have filled it.
  Opened().clear();
  ASSERT_TRUE(Act(TCommandId::Adjust)->isEnabled());
  ASSERT_TRUE(Act(TCommandId::Crop)->isEnabled());
  // trigger runs the dialog modally; the queued reject ends its loop, so the call returns.
  Act(TCommandId::Adjust)->trigger();
  // After the modal dialog closes, the test gives focus back to the Files view and refreshes the
  // states, so that Crop is enabled for the same picture.
  Form().activateWindow();
  Form().FilesView->setFocus();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsBrowserActive(); }));
  Form().RefreshUI();
  ASSERT_TRUE(Act(TCommandId::Crop)->isEnabled());
  Act(TCommandId::Crop)->trigger();
  // Two entries: each form showed exactly once.
  ASSERT_EQ(Opened().size(), 2u);
  EXPECT_EQ(Opened()[0].className, "TAdjustForm");
  EXPECT_EQ(Opened()[0].title, "Adjust Picture");
  // Compared as paths, not strings, so separator differences between the form's path and the
  // fixture's path do not matter.
  EXPECT_EQ(fs::path(Opened()[0].file), fs::path(picture_));
  EXPECT_EQ(Opened()[1].className, "TCropForm");
  EXPECT_EQ(Opened()[1].title, "Crop Picture");
  // The crop form reports only that its load succeeded.
  EXPECT_EQ(Opened()[1].file, "loaded");
}

// The previewer's tool bars as the user meets them in a floating window of the default size: the
// commands the main window's tool bar shows with pictures show the same pictures, and every button
// has room (none folds away behind the bar's extension arrow), also with the aspect commands.
TEST_F(PictureWindow, ThePreviewersToolBarsShowPicturesAndFitItsWindow) {
  // The test stops early if the main form has no viewer actions or no previewer.
  TViewerActions* viewer = ViewerActions();
  ASSERT_NE(viewer, nullptr);
  // Floating is turned on before a bitmap is viewed, so the previewer opens as a floating window,
  // which is checked below.
  viewer->FloatingWindowAction->setChecked(true);
  viewer->ViewBitmap(vl::Bitmap32(40, 30, 0xFF2060A0u));
  TViewControllerForm* previewer = viewer->Previewer();
  ASSERT_NE(previewer, nullptr);
  ASSERT_EQ(previewer->Mode(), vl::viewers::PreviewMode::Floating);
  // The fit check is meant for the default floating width, so that width is asserted first.
  ASSERT_EQ(previewer->width(), 571);
  // Showing the adjust bar as well puts both tool bars into the width that must fit.
  previewer->SetAdjustVisible(true);
  auto* bar = previewer->findChild<QToolBar*>("ToolBar");
  auto* adjustBar = previewer->findChild<QToolBar*>("AdjustToolBar");
  ASSERT_TRUE(bar && adjustBar);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return bar->isVisible() && adjustBar->isVisible(); }));
  // Posted layout events are delivered now, so the button geometry read below is final.
  QCoreApplication::sendPostedEvents();

  for (QToolBar* toolBar : {bar, adjustBar}) {
    for (QAction* action : toolBar->actions()) {
      if (action->isSeparator()) continue;
      // Each action that is not a separator must have a button, visible and wholly inside the
      // previewer's rectangle.
      QWidget* button = toolBar->widgetForAction(action);
      ASSERT_NE(button, nullptr) << action->text().toStdString();
      EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
      EXPECT_TRUE(previewer->rect().contains(QRect(button->mapTo(previewer, QPoint()), button->size())))
          << action->text().toStdString();
    }
    // Qt shows the tool bar's extension button only when some actions do not fit, so it must stay
    // hidden on both bars.
    for (auto* extension : toolBar->findChildren<QToolButton*>("qt_toolbar_ext_button"))
      EXPECT_FALSE(extension->isVisible());
  }
  // ToolBar3 on the main window must list the same actions, in the same order as pictured, so that
  // index i pairs each main bar entry with its viewer action.
  auto* mainBar = Form().findChild<QToolBar*>("ToolBar3");
  ASSERT_NE(mainBar, nullptr);
  const std::vector<QAction*> pictured = {viewer->ZoomInAction,     viewer->ZoomOutAction,
                                          viewer->ZoomRectAction,   viewer->ZoomRevertToNormalAction,
                                          viewer->EnhanceAction,    viewer->EnlargeToFitAction,
                                          viewer->ShrinkToFitAction};
  ASSERT_EQ(mainBar->actions().size(), static_cast<qsizetype>(pictured.size()));
  for (size_t i = 0; i < pictured.size(); ++i) {
    // Both icons are rendered at 16 pixels and compared as images, so any difference in the
    // picture itself fails the test.
    const QImage mine = mainBar->actions()[static_cast<qsizetype>(i)]->icon().pixmap(16).toImage();
    auto* button = dynamic_cast<QToolButton*>(bar->widgetForAction(pictured[i]));
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(mine.isNull());
    EXPECT_EQ(button->icon().pixmap(16).toImage(), mine) << pictured[i]->text().toStdString();
  }
  previewer->ClosePreviewer();
}

// Choosing a thumbnail while the focus stays in the Files view (as after a refresh) must update
// the commands at once: nothing else tells the window.
TEST_F(PictureWindow, ChoosingAThumbnailWithoutAFocusChangeUpdatesTheCommands) {
  TFilesView& files = *Form().FilesView;
  // Rebuild leaves the view with no current item, which is asserted below, while focus stays in
  // the Files view.
  files.Rebuild();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 1 && files.FinderHandler().FilesReady(); }));
  ASSERT_TRUE(Form().IsBrowserActive());
  Form().RefreshUI();
  // Adjust must start off, so that the enable after the selection is caused by the selection
  // alone.
  ASSERT_EQ(files.CurrentItem(), nullptr);
  ASSERT_FALSE(Act(TCommandId::Adjust)->isEnabled());
  // No focus change and no RefreshUI follow this call, so the checks below require the selection
  // itself to update the actions.
  files.SelectItem(0, true, Qt::NoModifier, false);
  EXPECT_TRUE(Act(TCommandId::Adjust)->isEnabled());
  EXPECT_TRUE(Act(TCommandId::Crop)->isVisible());
}

// The Files tab's used mark follows the project: a deleted slide takes it away, a pasted one brings
// it back, and a Files tab built while the project is open (as after a restart) shows it.
TEST_F(PictureWindow, TheUsedMarkFollowsDeletePasteAndARebuild) {
  // Scripted dialogs answer message boxes in place of a person until this object goes out of
  // scope.
  vl::test::ScopedScriptedDialogs dialogs;
  TFilesView& files = *Form().FilesView;
  Act(TCommandId::PrjNew)->trigger();
  TPrjView* view = Form().ProjectView();
  ASSERT_NE(view, nullptr);
  // The item is marked once its file is used by a slide. The count check guards the Items(0) call
  // while the view rebuilds.
  const auto marked = [&] { return files.Count() == 1 && files.Items(0)->UsedInProject(); };
  files.SelectItem(0, true, Qt::NoModifier, false);
  Form().activateWindow();
  files.setFocus();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsBrowserActive(); }));
  Form().RefreshUI();
  // AddThumbnails adds the current picture as the new project's one slide.
  Act(TCommandId::AddThumbnails)->trigger();
  ASSERT_EQ(view->Count(), 1);
  ASSERT_TRUE(marked());

  // The slide is copied to the clipboard before it is deleted, so Paste can bring it back below.
  CopyNodesToClipboard({view->Project().GetItem(0)}, "");
  ASSERT_NO_FATAL_FAILURE(DeleteTheSlide(*view));
  // The mark is cleared through the event loop, hence the wait instead of a direct check.
  EXPECT_TRUE(vl::test::ServeUntil([&] { return !marked(); }));

  Form().RefreshUI();
  ASSERT_TRUE(Act(TCommandId::Paste)->isEnabled());
  // Paste is enabled because a project is open and the clipboard holds the slide.
  Act(TCommandId::Paste)->trigger();
  ASSERT_EQ(view->Count(), 1);
  EXPECT_TRUE(vl::test::ServeUntil(marked));

  // A QPointer becomes null when its widget is destroyed, so the wait below proves the rebuild
  // replaced the old item instead of reusing it.
  const QPointer<TVLNodeIconView> before = files.Items(0);
  files.Rebuild();
  ASSERT_TRUE(vl::test::ServeUntil(
      [&] { return before.isNull() && files.Count() == 1 && files.FinderHandler().FilesReady(); }));
  // The new item must be marked as soon as the rebuild ends, with no further wait.
  EXPECT_TRUE(marked());
}

// A project stores the pictures beside it by their bare names: opened, it marks them all the same.
TEST_F(PictureWindow, AProjectsBareNamesMarkThePicturesBesideIt) {
  vl::test::ScopedScriptedDialogs dialogs;
  // The project file is saved in the same folder as the picture, so a bare file name stored in it
  // refers to that picture.
  const fs::path file = fs::path(picture_).parent_path() / "Beside.VLP";
  {
    // The inner scope destroys the project object after saving; only the file on disk is used from
    // here on.
    TPrjDataSaved project;
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), &project);
    // Only the file name is stored, without a folder.
    node->SetMediaFilePath(fs::path(picture_).filename().string());
    project.AddNode(std::move(node));
    project.SaveToIniFile(file.string());
  }
  TFilesView& files = *Form().FilesView;
  ASSERT_FALSE(files.Items(0)->UsedInProject());
  // Opening goes through the documents object, not the Open command, so no file dialog is
  // involved.
  ASSERT_TRUE(session_->MainDM().Documents().OpenFile(file.string()));
  EXPECT_TRUE(vl::test::ServeUntil([&] { return files.Items(0)->UsedInProject(); }));
}

// The Repository tab marks its items whose file a slide uses as the Files tab does: when a project
// opens while it is shown, when a slide goes or comes back, and when the tab is shown again.
TEST_F(PictureWindow, TheRepositoryMarksItsItemsThatTheProjectUses) {
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path file = fs::path(picture_).parent_path() / "Uses.VLP";
  {
    TPrjDataSaved project;
    auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), &project);
    // Here the full path is stored, unlike the bare-name test above.
    node->SetMediaFilePath(picture_);
    project.AddNode(std::move(node));
    project.SaveToIniFile(file.string());
    // The same picture stored in the repository, as Add to Repository stores a slide.
    Form().Repository->AddToRepository(*project.GetItem(0));
  }
  TRepository& repository = *Form().Repository;
  ASSERT_EQ(repository.Count(), 1);
  const auto marked = [&] { return repository.Count() == 1 && repository.Items(0)->UsedInProject(); };
  // Switching tabs must also switch ActiveBrowserList. A failed assertion returns only from this
  // lambda.
  const auto show = [&](QWidget* tab) {
    Form().BrowsersPageControl->setCurrentWidget(tab);
    // The repository is cast to the common browser list type, so the conditional's two branches
    // have one type to compare.
    ASSERT_EQ(Form().ActiveBrowserList(), tab == Form().RepositoryTabSheet
                                              ? static_cast<TVL_BrowseViewScrollBox*>(&repository)
                                              : Form().FilesView);
  };
  show(Form().RepositoryTabSheet);
  ASSERT_FALSE(marked());
  ASSERT_TRUE(session_->MainDM().Documents().OpenFile(file.string()));
  EXPECT_TRUE(vl::test::ServeUntil(marked)) << "opened";

  TPrjView* view = Form().ProjectView();
  ASSERT_NE(view, nullptr);
  // Undo brings the deleted slide back; the helper checks that Undo is enabled and that the strip
  // has one slide again.
  const auto undo = [&] {
    Form().RefreshUI();
    ASSERT_TRUE(Act(TCommandId::Undo)->isEnabled());
    Act(TCommandId::Undo)->trigger();
    ASSERT_EQ(view->Count(), 1);
  };
  DeleteTheSlide(*view);
  // The repository shows the mark as the Files tab does, so its removal is also awaited.
  EXPECT_TRUE(vl::test::ServeUntil([&] { return !marked(); })) << "deleted";
  undo();
  EXPECT_TRUE(vl::test::ServeUntil(marked)) << "back by Undo";

  // Deleted while the Files tab is shown: the Repository tab shown again has no mark left.
  show(Form().FilesTabSheet);
  DeleteTheSlide(*view);
  show(Form().RepositoryTabSheet);
  // There is no wait here: the mark must already be gone when the tab becomes visible again.
  EXPECT_FALSE(marked()) << "shown again after the slide went";
  undo();
  EXPECT_TRUE(vl::test::ServeUntil(marked)) << "back by Undo";
}

TEST_F(PictureWindow, ExifSaysWhyAPngHasNoInformation) {
  vl::test::ScopedScriptedDialogs dialogs;
  // One OK answer is queued for the message box that Exif shows.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  ASSERT_TRUE(Act(TCommandId::Exif)->isEnabled());
  Act(TCommandId::Exif)->trigger();
  // Exactly one message must have appeared. The check below finds the feature name anywhere in its
  // text.
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("\"IPTC/EXIF File Information\" feature"), std::string::npos)
      << dialogs->MessageTexts()[0];
}

TEST_F(PictureWindow, TheWallpaperPictureIsTheCurrentThumbnails) {
  // A fresh temporary folder keeps the output apart from the fixture's picture folder.
  const fs::path out = vl::test::MakeTempDir("wallpaper") / "Produced.bmp";
  // The current thumbnail is rendered at the picture's own 40×30 size, with its pixels unchanged.
  ASSERT_TRUE(Form().RenderCurrentThumbnail(out.string()));
  const QImage written(QString::fromStdString(out.string()));
  EXPECT_EQ(written.size(), QSize(40, 30));
  // A pixel well inside the picture must keep the fixture's fill colour.
  EXPECT_EQ(QColor(written.pixel(5, 5)).rgb(), QColor(Qt::darkYellow).rgb());

  // Moving focus to the folder tree leaves the browser inactive. Rendering then fails and no file
  // is written.
  Form().FolderTree->setFocus();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return !Form().IsBrowserActive(); }));
  EXPECT_FALSE(Form().RenderCurrentThumbnail((out.parent_path() / "None.bmp").string()));
  EXPECT_FALSE(fs::exists(out.parent_path() / "None.bmp"));
}

TEST_F(PictureWindow, RunFolderPublishesTheFolderAndStartsTheReplayerOnIt) {
  vl::test::ScopedScriptedDialogs dialogs;
  // One OK answer is queued for the message shown while the folder is being run.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  std::vector<std::string> started;
  // PreviewRunner is replaced, so no program is started. started receives the program, then its
  // arguments, in one flat list.
  Form().PreviewRunner = [&](const std::string& program, const std::vector<std::string>& arguments) {
    started.push_back(program);
    started.insert(started.end(), arguments.begin(), arguments.end());
    return true;
  };
  ASSERT_TRUE(Act(TCommandId::RunFolder)->isEnabled());
  Act(TCommandId::RunFolder)->trigger();
  // Three entries: the program and two arguments. On failure, the message texts are printed to
  // show what went wrong.
  ASSERT_EQ(started.size(), 3u) << ::testing::PrintToString(dialogs->MessageTexts());
  EXPECT_EQ(fs::path(started[0]).filename(), "Start.exe");
  EXPECT_EQ(started[2], "38406NoSplash");
  // The first argument must be a path that exists once the command returns, so the folder is
  // published before the runner is called.
  EXPECT_TRUE(fs::exists(started[1])) << started[1];
  // No answer is left over, so exactly the one expected message box appeared.
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST_F(PictureWindow, TheTemplatesAreMadeOnAHiddenTab) {
  TMainForm& form = Form();
  // The templates browser is filled with three items even though its tab is never shown.
  EXPECT_EQ(form.Templates->Count(), 3);
  const int tab = form.BrowsersPageControl->indexOf(form.TemplatesTabSheet);
  ASSERT_GE(tab, 0);
  // The tab exists in the page control but is hidden, and the Files tab remains the current page.
  EXPECT_FALSE(form.BrowsersPageControl->isTabVisible(tab));
  EXPECT_EQ(form.BrowsersPageControl->currentWidget(), form.FilesTabSheet);
}

}  // namespace

namespace {

// The explorer folder shows the tree's folder beside the tree, which keeps its width; a new folder
// is made in the shown folder under the first free name.
TEST_F(PictureWindow, TheExplorerFolderShowsBesideTheTreeAndMakesNewFolders) {
  TMainForm& form = Form();
  ASSERT_FALSE(form.ShellList->isVisible());
  // The tree's width is noted before the explorer folder appears, so the tree keeping its width
  // can be checked within 4 pixels.
  const int treeWidth = form.FolderTree->width();
  // ViewExplorerFolder is a toggle: the first trigger shows the list and ticks the action, and the
  // second hides it again.
  Act(TCommandId::ViewExplorerFolder)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.ShellList->isVisible(); }));
  EXPECT_TRUE(Act(TCommandId::ViewExplorerFolder)->isChecked());
  EXPECT_EQ(form.ShellList->Folder(), form.CurrentFolder());
  // The 4-pixel tolerance allows for the splitter's rounding when the new panel is laid out.
  EXPECT_NEAR(form.FolderTree->width(), treeWidth, 4);

  // The first free name in the current folder is "New Folder" when none exists yet.
  Act(TCommandId::NewFolder)->trigger();
  EXPECT_TRUE(fs::is_directory(fs::path(form.CurrentFolder()) / "New Folder"));

  // Hiding the panel again leaves the window as the next test expects to find it.
  Act(TCommandId::ViewExplorerFolder)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return !form.ShellList->isVisible(); }));
}

}  // namespace

namespace {

// Files a test adds beside the fixture's picture, removed when it ends: the next test's window
// starts on the same folder.
struct ExtraFiles {
  // Paths to remove when the test ends. Each may be a file or a whole folder.
  std::vector<fs::path> paths;
  ~ExtraFiles() {
    // With the error_code overload, a path that cannot be removed reports through error instead of
    // throwing out of the destructor.
    std::error_code error;
    for (const fs::path& path : paths) fs::remove_all(path, error);
  }
};

// Select All in the focused Files view selects each of its items.
TEST_F(PictureWindow, SelectAllSelectsEveryItemOfTheFocusedFilesView) {
  TFilesView& files = *Form().FilesView;
  ExtraFiles extra;
  // Two more pictures next to the fixture's one, so Select All has three items to select.
  for (const char* name : {"Beach.png", "Cliffs.png"}) {
    extra.paths.push_back(fs::path(picture_).parent_path() / name);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(extra.paths.back().string())));
  }
  files.Rebuild();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 3 && files.FinderHandler().FilesReady(); }));
  files.setFocus();
  // A single item is selected first, so there is a current item, and the focus check passes,
  // before Select All runs.
  files.SelectItem(1, true, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsBrowserActive(); }));
  Act(TCommandId::SelectAll)->trigger();
  // Every index must be selected, not just the current one.
  for (int i = 0; i < files.Count(); ++i) EXPECT_TRUE(files.IsSelected(i)) << i;
}

// An item found in a sub folder takes the tree there; its folder is the command's hint.
TEST_F(PictureWindow, GotoSubFolderTakesTheTreeToTheItemsFolder) {
  const fs::path sub = fs::path(picture_).parent_path() / "Trip";
  // The sub folder is listed for removal before it is created, so it is removed even if a later
  // assertion stops the test.
  ExtraFiles extra{{sub}};
  fs::create_directories(sub);
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString((sub / "Harbour.png").string())));
  QAction* gotoSub = Act(TCommandId::GotoSubFolder);
  // Sub folders are not searched yet, so GotoSubFolder starts hidden.
  EXPECT_FALSE(gotoSub->isVisible());
  // Turning IncludeSubFolders on rebuilds the view, which then lists the fixture picture and the
  // one in Trip.
  Act(TCommandId::IncludeSubFolders)->trigger();
  TFilesView& files = *Form().FilesView;
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 2 && files.FinderHandler().FilesReady(); }));
  // The item order is not assumed; the loop finds which index came from the sub folder.
  int inSub = -1;
  for (int i = 0; i < files.Count(); ++i)
    if (files.Items(i)->InSubfolder()) inSub = i;
  ASSERT_GE(inSub, 0);
  files.setFocus();
  // With exactly two items, 1 - inSub is the other one: the item of the shown folder.
  files.SelectItem(1 - inSub, true, Qt::NoModifier, false);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Form().IsBrowserActive(); }));
  EXPECT_TRUE(gotoSub->isVisible());
  // Visible because sub folders are searched, but disabled because the current item lies in the
  // shown folder.
  EXPECT_FALSE(gotoSub->isEnabled());
  files.SelectItem(inSub, true, Qt::NoModifier, false);
  ASSERT_TRUE(gotoSub->isEnabled());
  // When enabled, the status tip is the item's folder, as the rules test expects of Hint.
  EXPECT_EQ(fs::path(gotoSub->statusTip().toStdString()), sub);
  gotoSub->trigger();
  EXPECT_EQ(fs::path(Form().CurrentFolder()), sub);
}

// Hiding the browser gives the strip the whole client area; showing it puts the strip back at the
// bottom with its old height.
TEST_F(PictureWindow, TheBrowserHidesAndComesBackAboveTheStripAtItsHeight) {
  TMainForm& form = Form();
  // The strip exists only with a project, so a new project is started first.
  Act(TCommandId::PrjNew)->trigger();
  ASSERT_NE(form.ProjectView(), nullptr);
  QWidget& strip = *form.SlideShowPanel;
  ASSERT_TRUE(vl::test::ServeUntil([&] { return strip.isVisible() && strip.height() > 0; }));
  const int height = strip.height();
  // The strip must be clearly shorter than the splitter, so its height change on hiding can be
  // seen.
  ASSERT_LT(height, form.PrjSplitter->height() - 50);
  Act(TCommandId::ViewBrowser)->trigger();
  // Hiding the browser must give the strip the splitter's whole height.
  ASSERT_TRUE(vl::test::ServeUntil([&] {
    return !form.BrowserPanel->isVisible() && strip.height() == form.PrjSplitter->height();
  })) << strip.height()
      << " of " << form.PrjSplitter->height();
  // The strip's old height is kept on the form for when the browser comes back.
  EXPECT_EQ(form.SavedStripHeight, height);
  Act(TCommandId::ViewBrowser)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] {
    return form.BrowserPanel->isVisible() && strip.height() == height;
  })) << strip.height()
      << " instead of " << height;
  // The strip comes back below the browser panel and inside the splitter.
  EXPECT_LT(strip.y(), form.PrjSplitter->height());
  EXPECT_GT(strip.y(), form.BrowserPanel->y());
}

// The path panel lists the Files view's paths beside the browsers.
TEST_F(PictureWindow, ThePathPanelListsTheFoundFiles) {
  // The path panel starts hidden, and each ViewPathPanel trigger toggles it.
  TMainForm& form = Form();
  EXPECT_FALSE(form.FileListScrollBox->isVisible());
  Act(TCommandId::ViewPathPanel)->trigger();
  ASSERT_TRUE(form.FileListScrollBox->isVisible());
  // The panel lists one entry per file the Files view found; the fixture folder holds one picture.
  ASSERT_EQ(form.FileListBox->count(), 1);
  EXPECT_EQ(fs::path(form.FileListBox->item(0)->text().toStdString()), fs::path(picture_));
  Act(TCommandId::ViewPathPanel)->trigger();
  EXPECT_FALSE(form.FileListScrollBox->isVisible());
}

}  // namespace

namespace {

// The previewer's tool bar runs its commands and shows their check marks, but carries none of their
// keys: the main window's own keys stay its own.
TEST_F(PictureWindow, ThePreviewerToolBarFollowsItsCommandsWithoutTheirKeys) {
  // The main window's ToolBar3 items are read once; they must have no shortcuts, so keys still
  // reach the main window's own actions.
  const QList<QAction*> items = Form().ToolBar3->actions();
  QStringList captions;
  for (QAction* item : items) {
    captions.push_back(item->text());
    EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
  }
  // The captions must match exactly and in this order, which the source array below follows.
  EXPECT_EQ(captions, QStringList({"Zoom &In", "Zoom &Out", "Zoom &Rectangle", "Zoom 1:1",
                                   "Quality Enhancement", "&Enlarge to Fit", "&Shrink to Fit"}));
  // The viewer's actions are the sources that the tool bar items mirror.
  TViewerActions& viewer = Form().Viewer();
  const QAction* sources[] = {viewer.ZoomInAction,     viewer.ZoomOutAction,
                              viewer.ZoomRectAction,   viewer.ZoomRevertToNormalAction,
                              viewer.EnhanceAction,    viewer.EnlargeToFitAction,
                              viewer.ShrinkToFitAction};
  // Without a picture in the previewer the zoom commands are off, and the fit modes show as set.
  for (int i = 0; i < 7; ++i) {
    // Each item has the same enabled and checked state as the viewer action at the same index.
    EXPECT_EQ(items[i]->isEnabled(), sources[i]->isEnabled()) << i;
    EXPECT_EQ(items[i]->isChecked(), sources[i]->isChecked()) << i;
  }
  // Flipping the source's check mark must change the item at once, with no refresh call.
  viewer.ShrinkToFitAction->setChecked(!viewer.ShrinkToFitAction->isChecked());
  EXPECT_EQ(items[6]->isChecked(), viewer.ShrinkToFitAction->isChecked());
}

}  // namespace

namespace {

// What the target did with the files dragged out of the Files view shows in the status bar.
TEST_F(PictureWindow, ADragOutOfTheFilesViewTellsItsResultInTheStatusBar) {
  // The drop source is found by its object name among the Files view's children.
  auto* drops =
      dynamic_cast<TBrowserFileDrops*>(Form().FilesView->findChild<QObject*>("FilesView_DropFileSource"));
  ASSERT_NE(drops, nullptr);
  // RunDrag is replaced so no real drag loop runs; it reports that the target copied the files.
  drops->RunDrag = [](QDrag&, Qt::DropActions) { return Qt::CopyAction; };
  QWidget& item = *Form().FilesView->Items(0);
  // The move goes four times the platform's drag distance to the right, well past the threshold
  // for starting a drag.
  const QPointF from(5, 5), to(5 + 4 * QApplication::startDragDistance(), 5);
  // The press and move are sent to the item widget itself, with the left button held during the
  // move.
  QMouseEvent press(QEvent::MouseButtonPress, from, item.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&item, &press);
  QMouseEvent move(QEvent::MouseMove, to, item.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&item, &move);
  // The status bar shows the copy result that the replaced RunDrag returned.
  EXPECT_EQ(Form().StatusBar->HintPanel->text(), "Copied successfully");
}

}  // namespace

namespace {

// Without any icon theme each tool bar picture is our own, at both tool bar sizes and not blank.
TEST(ToolBarPictures, ADesktopWithoutAnIconThemeShowsOurOwn) {
  // The theme's search paths and name are saved here and set back at the end, because they are
  // process-wide.
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();
  // With no search paths and no theme name, no theme picture can be found, so only the program's
  // own pictures are left.
  QIcon::setThemeSearchPaths({});
  QIcon::setThemeName("");
  std::vector<const char*> names;
  // The main tool bar's entries are pairs; only their picture names are collected.
  for (const auto& [id, name] : MainToolBarCommands()) names.push_back(name);
  for (const char* name : PreviewerToolBarPictures()) names.push_back(name);
  std::set<std::string> distinct;
  for (const char* name : names) {
    distinct.insert(name);
    const QIcon icon = ToolBarPicture(name);
    ASSERT_FALSE(icon.isNull()) << name;
    // Each picture is rendered at both tool bar sizes and must come out at exactly that size.
    for (int size : {16, 24}) {
      const QImage image = icon.pixmap(size, size).toImage();
      EXPECT_EQ(image.size(), QSize(size, size)) << name;
      // Counts pixels whose alpha is above 128. More than a tenth must be opaque: over 25 of 256
      // at 16 pixels, and over 57 of 576 at 24.
      int opaque = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
      EXPECT_GT(opaque, size * size / 10) << name << " at " << size;
    }
  }
  // Each command has a picture of its own.
  EXPECT_EQ(distinct.size(), names.size());
  // The saved theme settings are put back so later tests see the desktop's own theme.
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setThemeName(theme);
}

TEST_F(PictureWindow, EveryToolBarCommandHasAPicture) {
  // Both the main tool bar and the previewer tool bar on the main window must have actions, and
  // each action must have an icon.
  for (QToolBar* bar : {Form().ToolBar1, Form().ToolBar3}) {
    ASSERT_FALSE(bar->actions().isEmpty());
    for (QAction* action : bar->actions())
      EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
  }
}

}  // namespace

namespace {

// Tools > Create New Folder, in its own group of the Tools menu (and nowhere in View), asks to show
// the explorer folder first; once the user ticks "Don't show this message again" it goes on without
// asking.
TEST_F(PictureWindow, CreateNewFolderStandsInToolsAndItsQuestionCanBeSilenced) {
  TMainForm& form = Form();
  // Finds a top-level menu by its exact caption, mnemonic included, and returns null when there is
  // none.
  const auto menu = [&](const QString& title) -> QMenu* {
    for (QAction* top : form.menuBar()->actions())
      if (top->text() == title && top->menu() != nullptr) return top->menu();
    return nullptr;
  };
  QMenu* tools = menu("&Tools");
  QMenu* view = menu("&View");
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(view, nullptr);
  // The Create New Folder item must sit between two separators, with Transition Select before its
  // group and Change Desktop Wallpaper after it.
  const QList<QAction*> items = tools->actions();
  const auto at = std::find_if(items.begin(), items.end(),
                               [](const QAction* a) { return a->text() == "Create New &Folder"; });
  ASSERT_NE(at, items.end());
  // The checks just after read the items on either side of the found one, so it must be neither
  // the first nor the last.
  ASSERT_TRUE(at != items.begin() && at + 1 != items.end());
  EXPECT_TRUE((*(at - 1))->isSeparator());
  EXPECT_TRUE((*(at + 1))->isSeparator());
  EXPECT_EQ((*(at - 2))->text(), Act(TCommandId::TransitionSelect)->text());
  EXPECT_EQ((*(at + 2))->text(), Act(TCommandId::SetWallpaper)->text());
  // The command must appear in Tools only; no View item may carry its caption.
  for (const QAction* item : view->actions()) EXPECT_NE(item->text(), "Create New &Folder");

  const fs::path folder = form.CurrentFolder();
  // Both folders the two triggers create are listed for removal, so the next test sees the folder
  // as it was.
  ExtraFiles extra{{folder / "New Folder", folder / "New Folder (2)"}};
  {
    vl::test::ScopedScriptedDialogs dialogs;
    // Answers the question with Yes and, through the second argument, ticks its "Don't show this
    // message again" box.
    dialogs->AnswerMessage(vl::ModalResult::Yes, true);
    (*at)->trigger();
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_TRUE(dialogs->MessageTexts()[0].starts_with("In order to create a new folder"));
    // The recorded box must have offered a check box, which is what lets the tick be given.
    EXPECT_TRUE(dialogs->Recorded()[0].message.checkBoxCaption.has_value());
  }
  // Saying Yes shows the explorer folder, and then the new folder is made.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.ShellList->isVisible(); }));
  EXPECT_TRUE(fs::is_directory(folder / "New Folder"));
  Act(TCommandId::ViewExplorerFolder)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return !form.ShellList->isVisible(); }));

  vl::test::ScopedScriptedDialogs silent;  // any box fails the test
  (*at)->trigger();
  // Nothing is recorded: the ticked box silences the question on this second trigger.
  EXPECT_TRUE(silent->Recorded().empty());
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.ShellList->isVisible(); }));
  // "New Folder" already exists, so the first free name is "New Folder (2)".
  EXPECT_TRUE(fs::is_directory(folder / "New Folder (2)"));
  Act(TCommandId::ViewExplorerFolder)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return !form.ShellList->isVisible(); }));
}

}  // namespace

namespace {

// Files dropped into the Files view are counted in the status bar, and the count stays there after
// the view has been rebuilt to show them.
TEST_F(PictureWindow, TheDropsCountStaysInTheStatusBarAfterTheFilesViewShowsTheFiles) {
  TFilesView& files = *Form().FilesView;
  // The source picture sits in a temporary folder; the drop copies it into the Files view's
  // folder.
  const fs::path source = vl::test::MakeTempDir("source") / "Harbour.png";
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(QString::fromStdString(source.string())));
  // The copy made by the drop is listed for removal, so the next test starts with one picture.
  ExtraFiles extra{{fs::path(Form().CurrentFolder()) / "Harbour.png"}};

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(source.string()))});
  const QPoint at(10, 10);
  // The drag-enter is sent first, so the view accepts the drag before the drop arrives.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(files.viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(files.viewport(), &drop);
  // The copy must already exist when the drop event returns.
  ASSERT_TRUE(fs::exists(extra.paths[0]));

  // The wait ends only after the view shows both files and its idle work has stopped. Any later
  // status write would have happened by then.
  ASSERT_TRUE(vl::test::ServeUntil(
      [&] { return files.Count() == 2 && files.FinderHandler().FilesReady() && !files.IdleWorkActive(); }));
  // The text reports the count of copied files and the drop point, which is the point given in the
  // events above.
  EXPECT_EQ(Form().StatusBar->HintPanel->text(), "1 file(s) were copied.   Files dropped at point (10,10).");
}

}  // namespace

namespace {

// A picture with a disc of `fill` and a ring of `ring`, the rest transparent.
QImage Disc(QColor fill, QColor ring, int size = 24) {
  // The picture starts fully transparent, so pixels outside the ring keep alpha 0.
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Coordinates are doubled so the centre falls between pixels. At size 24, x=12 gives dx=1
      // and x=0 gives dx=-23.
      const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
      // d is the squared distance at doubled scale. At size 24, the centre pixel (12,12) gives d=2
      // and the corner (0,0) gives d=1058.
      const int d = dx * dx + dy * dy;
      // At size 24, d below 18²=324 is filled, about radius 9 pixels. d below 576 is the ring, out
      // to radius 12. Pixel (0,12), with d=530, is ring; corners stay transparent.
      if (d < (size - 6) * (size - 6))
        image.setPixelColor(x, y, fill);
      else if (d < size * size)
        image.setPixelColor(x, y, ring);
    }
  // Returned in ARGB32 with alpha, so transparent pixels count as not opaque.
  return image;
}

TEST(ToolBarPictures, PaleColourlessPicturesReadAsDisabledOnTheirBar) {
  // A light and a dark bar colour, so the same pale picture can be judged on both.
  const QColor light(239, 239, 239), dark(49, 54, 59);
  // The cases show these rules: pale grey reads as disabled on a light bar but not on a dark one.
  // A small coloured mark, dark grey, or blue reads as enabled. A picture with nothing opaque
  // reads as disabled.
  const struct {
    const char* what;
    QImage picture;
    QColor bar;
    bool disabled;
  } cases[] = {
      {"pale grey on a light bar", Disc(QColor(212, 212, 212), QColor(170, 170, 170)), light, true},
      {"white page with a small blue mark", Disc(Qt::white, QColor(40, 90, 200)), light, false},
      {"dark grey on a light bar", Disc(QColor(35, 38, 41), QColor(35, 38, 41)), light, false},
      {"pale grey on a dark bar", Disc(QColor(212, 212, 212), QColor(170, 170, 170)), dark, false},
      {"blue on a light bar", Disc(QColor(60, 120, 220), QColor(30, 60, 110)), light, false},
      {"nothing opaque", Disc(Qt::transparent, Qt::transparent), light, true},
  };
  // ReadsAsDisabled judges each picture only against the bar colour it is given.
  for (const auto& c : cases) EXPECT_EQ(ReadsAsDisabled(c.picture, c.bar), c.disabled) << c.what;
}

// With an icon theme whose picture for a command is pale grey, as GNOME's Adwaita keeps for its older
// names, the tool bar shows our own picture for it; the theme's other pictures stay.
TEST(ToolBarPictures, AThemesPalePicturesGiveWayToOurOwnOnTheToolBars) {
  // The theme settings are saved here and restored at the end, since the test installs a theme of
  // its own.
  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString theme = QIcon::themeName();
  const fs::path root = vl::test::MakeTempDir("icons");
  // A minimal theme: one fixed-size 24-pixel actions folder, described by the index.theme written
  // below.
  const fs::path actions = root / "Pale" / "24x24" / "actions";
  fs::create_directories(actions);
  vl::test::WriteFileBytes(root / "Pale" / "index.theme",
                           "[Icon Theme]\nName=Pale\nDirectories=24x24/actions\n\n"
                           "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n");
  // The pale picture is made from the palette's window colour, darkened a little, so it is close
  // to the bar it stands on.
  const QColor bar = QGuiApplication::palette().color(QPalette::Window);
  // zoom-in and media-playback-start get the pale picture; zoom-out and document-new get the blue
  // one.
  const QImage pale = Disc(bar.darker(112), bar.darker(130));
  const QImage blue = Disc(QColor(60, 120, 220), QColor(30, 60, 110));
  ASSERT_TRUE(pale.save(QString::fromStdString((actions / "zoom-in.png").string())));
  ASSERT_TRUE(blue.save(QString::fromStdString((actions / "zoom-out.png").string())));
  ASSERT_TRUE(pale.save(QString::fromStdString((actions / "media-playback-start.png").string())));
  ASSERT_TRUE(blue.save(QString::fromStdString((actions / "document-new.png").string())));
  // Only the temporary theme can be found now, and hasThemeIcon confirms that it is in use.
  QIcon::setThemeSearchPaths({QString::fromStdString(root.string())});
  QIcon::setThemeName("Pale");
  ASSERT_TRUE(QIcon::hasThemeIcon("zoom-in"));

  // The configuration is written again because this test starts its own editor outside the
  // fixture.
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  {
    // The inner scope destroys the editor before the theme settings are restored.
    std::unique_ptr<TEditorSession> session = StartEditor();
    TMainForm& form = session->MainForm();
    const auto shown = [](const QAction* action) {
      // Both sides are converted to one format, so the equality check compares pixels alike.
      return action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto ours = [](const char* name) {
      return ToolPictureArtwork(name).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // The first two previewer entries are the zoom commands whose pictures were replaced in the
    // theme.
    const QList<QAction*> preview = form.ToolBar3->actions();
    ASSERT_GE(preview.size(), 2);
    // The pale theme picture gives way to the program's own artwork, while the blue one is shown
    // as the theme has it.
    EXPECT_EQ(shown(preview[0]), ours("zoom-in"));
    // The theme's blue picture is kept unchanged for zoom-out.
    EXPECT_EQ(shown(preview[1]), blue);
    EXPECT_EQ(shown(form.Actions->Action(TCommandId::RunProject)), ours("media-playback-start"));
    EXPECT_EQ(shown(form.Actions->Action(TCommandId::PrjNew)), blue);
  }
  // The desktop's theme settings are put back for any test that follows.
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setThemeName(theme);
}

}  // namespace
