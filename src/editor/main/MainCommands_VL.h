#pragma once
// The work of the main window's commands. The handlers decide what a command does (which list and
// node it works on, what goes where, in which undo step) and reach the window only through a narrow
// context (TMainCommandContext), in three parts: the lists and the current node, the open project,
// and the window's own services (dialogs, panels, previews). The window binds every action to
// Handler(); tests run the handlers on a fake context without a window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/main/Commands_VL.h"
#include "editor/main/WindowCommands_VL.h"
#include "editor/project/EditStrip_VL.h"

class TVLNodeData;

// The lists the commands work on: the active browser list (the Files or Repository tab) and the
// project's strip, which of them has the keyboard focus, and the current item.
class TCommandLists {
 public:
  virtual ~TCommandLists() = default;

  // The keyboard focus is in the project's strip / in the active browser list.
  virtual bool ProjectActive() const = 0;
  virtual bool BrowserActive() const = 0;
  // The active browser tab is the Files or the Repository tab (the Templates page has no browser
  // commands).
  virtual bool MediaBrowserShown() const = 0;
  // The nodes of the items selected in the active browser list, in its order.
  virtual std::vector<TVLNodeData*> SelectedBrowserNodes() const = 0;
  // The media files of the active browser list's items, every one or the selected ones, in its
  // order; each item taken is marked as used in the project. Nothing without a media browser.
  virtual std::vector<std::string> TakeBrowserFiles(bool selectedOnly) = 0;
  // The active browser list gets the keyboard focus back.
  virtual void FocusBrowser() = 0;
  // After the user agreed, the active browser list's selected files go to the trash.
  virtual void DeleteSelectedBrowserFiles() = 0;
  // The node of the focused list's current item, or null.
  virtual TVLNodeData* CurrentNode() const = 0;
  // The explorer folder beside the tree shows.
  virtual bool ExplorerFolderShown() const = 0;
  // Every item of the list is selected; None beeps.
  virtual void SelectAllIn(TSelectAllTarget target) = 0;
  // The repository stores a copy of the node.
  virtual void AddToRepository(TVLNodeData& node) = 0;
  // The folder the tree shows ("" when none); the tree moves to a folder (nothing when it is none);
  // the Files browser is built anew for the tree's folder, with or without its sub folders as View
  // says; a new folder is made in the explorer folder (which shows).
  virtual std::string CurrentFolder() const = 0;
  virtual void GoToFolder(const std::string& folder) = 0;
  virtual void ReloadFolder() = 0;
  virtual void NewFolderInExplorer() = 0;
};

// The project's document commands.
enum class TDocumentCommand { New, Open, Save, SaveAs, Close };

// The open project as the commands change it.
class TCommandProject {
 public:
  virtual ~TCommandProject() = default;

  // The open project's strip as the editing commands see it (with its document); null without an
  // open project.
  virtual std::unique_ptr<TEditStrip> ProjectStrip() = 0;
  // Inserts a new slide of the node kind behind the current one and opens its editor; a slide whose
  // editor does not store it goes again.
  virtual void InsertNewSlide(int kind) = 0;
  // Adds slides made from the files (the node-from-file rule, ShortCut on) at position, selected
  // without clearing the selection. Records no undo step: the caller's edit does.
  virtual void AddFilesToProject(const std::vector<std::string>& files, int position) = 0;
  // The Files tab's used marks follow the project after a change the strip did not make.
  virtual void ScheduleUsedMarks() = 0;
  // New, Open, Save, Save As and Close of the project file, with their questions.
  virtual void RunDocumentCommand(TDocumentCommand command) = 0;
};

// The window's dialogs and forms that a command opens.
enum class TMainDialog {
  Preferences,
  About,
  HelpContents,
  NewProjectWizard,
  Output,
  ProjectSettings,
  ThumbnailSettings,
  Defaults,
  Contents,
  TransitionsPreview,
  Wallpaper,
};
// The picture tools, opened on a picture file.
enum class TPictureTool { Adjust, Crop, Exif };
// The parts of the window the View commands show and hide.
enum class TMainPanel {
  ToolBars,
  StatusBar,
  Browser,
  PathPanel,
  FolderTree,
  ExplorerFolder,
  PreviewPanel,
  Strip
};

// What only the window can do: its dialogs, panels, previewer and previews.
class TCommandWindow {
 public:
  virtual ~TCommandWindow() = default;

  // The check mark of the command's action (a trigger has flipped it before the handler runs).
  virtual bool Checked(TCommandId id) const = 0;
  // Runs the command as its menu item does (a checkable one flips its check first).
  virtual void Trigger(TCommandId id) = 0;
  // Shows or hides the part of the window. The folder tree, explorer folder and preview panel are
  // arranged together with the others' check marks; the explorer folder keeps the tree's width.
  virtual void ShowPanel(TMainPanel panel, bool show) = 0;
  // Opens the dialog, modal, and carries out what it says.
  virtual void OpenDialog(TMainDialog dialog) = 0;
  // Opens the picture tool on the file; a tool that replaces the file refreshes the current item.
  virtual void OpenPictureTool(TPictureTool tool, const std::string& file) = 0;
  // The current item in the previewer, or full screen.
  virtual void ViewCurrentThumbnail(bool fullScreen) = 0;
  // The previewer lets go of the nodes it shows: before slides or files go, unless the previewer
  // itself runs the delete (FreePreviewerUnlessDeleting), and before Undo puts other nodes in their
  // place.
  virtual void FreePreviewerUnlessDeleting() = 0;
  virtual void FreePreviewer() = 0;
  // Runs the replayer on the open project (from the given selected slides' range when any), or on
  // the Files browser's items, and waits for its end.
  virtual void PreviewProject(const std::vector<int>& selected) = 0;
  virtual void PreviewFolder() = 0;
  // The audio preview stops.
  virtual void StopAudio() = 0;
  // The window closes as its close button does (a modified project is offered for saving).
  virtual void CloseWindow() = 0;
};

// What the handlers see of the main window.
class TMainCommandContext : public TCommandLists, public TCommandProject, public TCommandWindow {};

class TMainCommands {
 public:
  // context must outlive the controller.
  explicit TMainCommands(TMainCommandContext& context) : context_(context) {}

  // The handler of the command; empty only for a command the window does not bind.
  std::function<void()> Handler(TCommandId id);

  // Undo: puts the last step back.
  void Undo();
  // Delete Slide, and Delete File (the slides with their files).
  void DeleteSlide();
  void DeleteSlideAndFile();
  // Delete File in a browser: the previewer lets go first, then the user is asked.
  void DeleteBrowserFiles();
  // Cut and Copy of the focused list's selection: the strip's slides or the browser's files.
  void Cut();
  void Copy();
  // Paste into the open project; without one the user is told.
  void Paste();
  // Insert Index Slide, Insert Complex Slide and Insert Template Slide: one step named after the
  // command, in which a new slide of the kind goes in behind the current one.
  void InsertSlide(TCommandId id, int kind);
  // Add / Insert Selected Thumbnails: one step named after the command, in which the active
  // browser's selected files become slides at the end of the strip / behind its current slide.
  void AddSelectedThumbnails(TCommandId id, bool atInsertionPoint);
  // Add All Thumbnails: every file of the active browser goes to the end of the strip.
  void AddAllBrowserThumbnails();
  // Add to Repository: the selected items of the focused list, browser or strip.
  void AddToRepository();
  // The tree goes to the folder of the current item's media file.
  void GotoSubFolder();
  // Save as Image of a complex slide / Save as Converted of a picture; other items have neither.
  void SaveThumbnailAsImage();
  void SaveImageAsConverted();
  // Select All in the focused list, else in the explorer folder when it shows.
  void SelectAll();
  // Creates a folder in the explorer folder, which is shown first when the user agrees.
  void NewFolder();
  // The thumbnail cache's files go.
  void ClearImageCache();
  // The picture tool on the current item's media file.
  void OpenPictureTool(TPictureTool tool);
  // The strip commands that work on every or on the selected slides.
  void RunOnStrip(void (*command)(TEditStrip&));

 private:
  TMainCommandContext& context_;
};
