#pragma once
// The editor's command table: every command's name, caption, shortcut and hint in one place, and
// the rules that enable and show them, as a pure function of the editor's state. Only commands
// whose work the program has join the table; the menus and tool bar are built from it, one action
// per command and one action per shortcut.

#include <string>
#include <vector>

#include "editor/base/CommandTable_VL.h"

enum class TCommandId {
  PrjNew,
  PrjOpen,
  PrjSave,
  PrjSaveAs,
  PrjClose,
  Preferences,
  Exit,
  IncludeSubFolders,
  Refresh,
  ViewFolderTree,
  ViewToolbar,
  ViewStatusbar,
  ClearImageCache,
  HelpContents,
  About,
  Undo,
  ViewProjectWindow,
  DelSlide,
  AddThumbnails,
  InsertThumbnails,
  InsertMenu,
  AddToRepository,
  Cut,
  Copy,
  Paste,
  DelFileInProject,
  AddAllThumbs,
  InheritTransitions,
  InheritTimeOut,
  TransformToComplex,
  SaveThumbnailAsImage,
  SaveImageAsConverted,
  Adjust,
  Crop,
  Exif,
  SetWallpaper,
  PrjNewWizard,
  RunProject,
  RunFolder,
  ViewExplorerFolder,
  ViewPreviewWindow,
  ViewThumbnail,
  ViewFullscreen,
  DelFile,
  NewFolder,
  OutputPrj,
  EditPrjSettings,
  EditThumbnailSettings,
  EditGlobalDefaults,
  EditContents,
  InsertComplex,
  InsertTemplate,
  TransitionSelect,
  StopPlayMidi,
  // The thumbnail menu and its pop-ups.
  GotoSubFolder,
  // The main window's selection and layout commands.
  SelectAll,
  ViewBrowser,
  ViewPathPanel,
};

using TCommandDef = TCommandRow<TCommandId>;

// The table, in menu order.
const std::vector<TCommandDef>& CommandTable();
const TCommandDef& Command(TCommandId id);

// What the enabling rules look at.
struct TEditorState {
  bool HasProject = false;
  // The Files view is not rebuilding its thumbnails.
  bool FilesReady = true;
  // An undo step is stored, and what it undoes as Undo shows it ("'Project -> Paste'", or "").
  bool CanUndo = false;
  std::string UndoDescription;
  // The keyboard focus is in the active browser list / in the project's strip.
  bool BrowserActive = false;
  bool ProjectActive = false;
  // The Files or the Repository tab is the active browser tab.
  bool MediaTabActive = true;
  // The active list's current item and its node's kind (-1 without one).
  bool HasCurrent = false;
  int CurrentKind = -1;
  // The current item's media file is a GIF picture.
  bool CurrentIsGif = false;
  // The current item's node is read from a node file rather than made for its media file.
  bool CurrentShortCut = false;
  // The items of the active browser tab.
  int BrowserItems = 0;
  // The clipboard holds slides or a picture.
  bool ClipboardHasPaste = false;
  // The strip has the focus and every selected slide may become a complex slide.
  bool CanTransform = false;
  // "Settings..." may edit the current item, and the hint that says why not when it may not.
  bool CanEditSettings = false;
  std::string SettingsHint;
  // The audio preview plays.
  bool AudioPlaying = false;
  // "Include Sub Folders" is checked; the current item lies in a sub folder of the shown folder, and
  // the folder of its media file.
  bool IncludeSubFolders = false;
  bool CurrentInSubfolder = false;
  std::string CurrentFileFolder;
};

struct TCommandState {
  bool Enabled = true;
  bool Visible = true;
  // A caption that follows the state; empty keeps the table's.
  std::string Caption;
  // A hint that follows the state; empty keeps the table's.
  std::string Hint;
};

// The rule of a command; a command without one keeps its designed state (enabled and visible).
TCommandState CommandState(TCommandId id, const TEditorState& state);
