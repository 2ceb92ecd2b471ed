/*
 * Holds the editor's command rows and computes each command's enabled, visible, caption and hint
 * state from a TEditorState snapshot. A row pairs an id with an object name, a caption with &
 * accelerator marks, a shortcut text, a hint and two flags. Command looks a row up by id, and
 * CommandState applies the per-command rule. The action layer calls CommandState for every command
 * after a state change and keeps the row's caption and hint wherever the rule leaves them empty.
 */
#include "editor/main/Commands_VL.h"

namespace {
// clang-format off
const std::vector<TCommandDef> kTable = {
  {TCommandId::PrjNew, "PrjNewAction", "&Create New Project", "", "Create a new slide show project", false, false},
  {TCommandId::PrjNewWizard, "PrjNewWizAction", "Create New Project (Wizard)...", "Ctrl+Alt+W", "", false, false},
  {TCommandId::PrjOpen, "PrjOpenAction", "&Open...", "", "Open an existing slide show project", false, false},
  {TCommandId::PrjSave, "PrjSaveAction", "&Save", "Ctrl+S", "Save current slide show project", false, false},
  {TCommandId::PrjSaveAs, "PrjSaveAsAction", "Save &As...", "", "Save current slide show project under a new name", false, false},
  {TCommandId::PrjClose, "PrjCloseAction", "&Close", "", "Close the current slide show project", false, false},
  {TCommandId::Preferences, "PreferencesAction", "&Preferences...", "", "Show the saved settings dialog", false, false},
  {TCommandId::Exit, "ExitAction", "E&xit", "", "", false, false},
  {TCommandId::IncludeSubFolders, "IncludeSubFoldersAction", "&Include Sub Folders", "Ctrl+I", "Also view files in sub folders", true, false},
  {TCommandId::Refresh, "RefreshAction", "&Refresh", "F5", "", false, false},
  {TCommandId::ViewFolderTree, "ViewFolderTreeAction", "Folder Tree", "Shift+F1", "Toggle folder tree visiblity", true, true},
  {TCommandId::ViewToolbar, "ViewToolbarAction", "Tool Bar", "", "Toggle tool bar visiblity", true, true},
  {TCommandId::ViewStatusbar, "ViewStatusbarAction", "Status Bar", "", "Toggle status bar visiblity", true, true},
  {TCommandId::ClearImageCache, "ClearImageCacheAction", "Clear the Thumbnail Cache", "", "Get rid of old thumbnails images to perserve space", false, false},
  {TCommandId::HelpContents, "HelpContentsAction", "Contents", "F1", "Display the help contents screen", false, false},
  {TCommandId::About, "AboutAction", "About...", "", "Show program information", false, false},
  {TCommandId::Undo, "UndoAction", "UNDO", "Ctrl+Z", "", false, false},
  {TCommandId::ViewProjectWindow, "ViewProjectWindowAction", "Project", "Shift+F3", "Toggle project window visiblity", true, true},
  {TCommandId::DelSlide, "DelSlideAction", "Delete Slide", "Del", "", false, false},
  {TCommandId::AddThumbnails, "AddThumbnailsAction", "&Add Selected Thumbnails", "Ins", "Add at end of slide show", false, false},
  {TCommandId::InsertThumbnails, "InsertThumbnailsAction", "&Insert Selected Thumbnails", "", "Insert in slide show behind current selected position", false, false},
  {TCommandId::InsertMenu, "InsertMenuAction", "Insert Index Slide", "", "", false, false},
  {TCommandId::AddToRepository, "AddToRepositoryAction", "Add to Repository", "", "", false, false},
  {TCommandId::Cut, "CutAction", "Cut", "Ctrl+X", "", false, false},
  {TCommandId::Copy, "CopyAction", "Copy", "Ctrl+C", "", false, false},
  {TCommandId::Paste, "PasteAction", "Paste", "Ctrl+P", "", false, false},
  {TCommandId::DelFileInProject, "DelFileInProjectAction", "&Delete File", "", "", false, false},
  {TCommandId::RunProject, "RunPrjAction", "&Run", "Ctrl+R", "Run slide show project", false, false},
  {TCommandId::AddAllThumbs, "AddAllThumbsAction", "Add All Thumbnails", "Ctrl+Alt+A", "", false, false},
  {TCommandId::InheritTransitions, "InheritTransitionsAction", "Clear Transition Settings for all image slides", "", "", false, false},
  {TCommandId::InheritTimeOut, "InheritTimeOutAction", "Clear Auto Advance settings for all slides", "", "", false, false},
  {TCommandId::TransformToComplex, "TransformThumbnailToComplexAction", "Transform to Complex Slide", "", "", false, false},
  {TCommandId::SaveThumbnailAsImage, "SaveThumbnailAsImageAction", "Save as Image...", "", "", false, false},
  {TCommandId::SaveImageAsConverted, "SaveImageAsConvertedAction", "Save as &Converted...", "", "", false, false},
  {TCommandId::Adjust, "AdjustAction", "Adjust Picture...", "", "", false, false},
  {TCommandId::Crop, "CropAction", "Crop Picture...", "", "", false, false},
  {TCommandId::Exif, "ExifAction", "IPTC/EXIF File Information...", "", "", false, false},
  {TCommandId::RunFolder, "ViewBrowserSlideShowAction", "Run Folder as a Slide Show ", "Ctrl+V", "Run the current folder's content as a slide show", false, false},
  {TCommandId::ViewExplorerFolder, "ViewExplorerFolderAction", "Explorer Folder", "Shift+F2", "Toggle exlorer folder visiblity", true, false},
  {TCommandId::ViewPreviewWindow, "ViewPreviewWindowAction", "Preview", "Shift+F4", "Toggle preview window visiblity", true, false},
  {TCommandId::ViewThumbnail, "ViewThumbnailAction", "&View/Play", "", "View/Play Thumbnail", false, false},
  {TCommandId::ViewFullscreen, "ViewFullscreenAction", "Fullscreen", "", "", false, false},
  {TCommandId::DelFile, "DelFileAction", "&Delete", "", "Delete thumbnail and file if any.", false, false},
  {TCommandId::NewFolder, "NewFolderAction", "Create New &Folder", "", "Creates a new folder", false, false},
  {TCommandId::SetWallpaper, "SetWindowsWallpaperAction", "Change Desktop &Wallpaper", "", "", false, false},
  {TCommandId::OutputPrj, "OutputPrjAction", "&Output...", "Ctrl+O", "Output stand-alone slide show / files", false, false},
  {TCommandId::EditPrjSettings, "EditPrjSettingsAction", "Edit Settings...", "", "Edit the slide show projects settings", false, false},
  // Ctrl+E also runs from the previewer, which hands its keys to the main window's command.
  {TCommandId::EditThumbnailSettings, "EditThumbnailPropertiesAction", "Settings...", "Ctrl+E", "Edit the slide's settings", false, false},
  {TCommandId::EditGlobalDefaults, "EditGlobalDefaultsAction", "Defaults...", "", "", false, false},
  // Ctrl+C stays Copy's alone: a key with two commands would run neither.
  {TCommandId::EditContents, "EditThumbnailContentsAction", "Edit Contents...", "", "Edit the slide's contents", false, false},
  {TCommandId::InsertComplex, "InsertComplexAction", "Insert Complex Slide", "", "", false, false},
  {TCommandId::InsertTemplate, "InsertTemplateAction", "Insert Template Slide", "", "", false, false},
  {TCommandId::TransitionSelect, "TransitionSelectAction", "Preview Transitions...", "", "", false, false},
  // Ctrl+P stays Paste's: the Edit menu comes before the Tools menu.
  {TCommandId::StopPlayMidi, "StopPlayMidiAction", "&Stop Playing", "", "", false, false},
  // The thumbnail menu and its pop-ups.
  {TCommandId::GotoSubFolder, "GotoSubFolderAction", "&Goto Sub Folder", "", "Changes selection in tree to the location of current thumbnail", false, false},
  // The main window's selection and layout commands.
  {TCommandId::SelectAll, "SelectAllAction", "Select &All", "Ctrl+A", "", false, false},
  {TCommandId::ViewBrowser, "ViewBrowserAction", "Browser", "", "", true, true},
  {TCommandId::ViewPathPanel, "ViewPathPanelAction", "Path Panel", "", "Toggle path panel visiblity", true, false},
};
// clang-format on
}  // namespace

// Returns the static table itself, so the row order written here is the order callers iterate, and
// the reference stays valid for the whole run.
const std::vector<TCommandDef>& CommandTable() {
  return kTable;
}

namespace {
// The kinds a browser item can be added as: pictures and the three audio kinds.
bool IsMediaKind(int kind) {
  // Tested against CurrentKind by the AddThumbnails and InsertThumbnails rule. Any other value,
  // including -1 for no current item, gives false.
  return kind == 6 || kind == 8 || kind == 9 || kind == 13;
}
}  // namespace

const TCommandDef& Command(TCommandId id) {
  // Every TCommandId value has exactly one row in kTable, so each id the rules and handlers pass
  // is found here.
  return FindCommandRow(kTable, id);
}

// Each case returns {Enabled, Visible, Caption, Hint}. Only Undo, EditThumbnailSettings and
// GotoSubFolder can supply their own texts; every other case leaves the table's caption and hint
// in place.
TCommandState CommandState(TCommandId id, const TEditorState& state) {
  switch (id) {
    // Commands on the open project stay visible but are disabled while no project is open.
    case TCommandId::PrjSave:
    case TCommandId::PrjSaveAs:
    case TCommandId::PrjClose:
    case TCommandId::ViewProjectWindow:
      return {state.HasProject, true, {}, {}};
    // This group has the same rule as the one above, a project must be open, and it covers the
    // insert, output, settings, run and clear commands.
    case TCommandId::InsertMenu:
    case TCommandId::InsertComplex:
    case TCommandId::OutputPrj:
    case TCommandId::EditPrjSettings:
    case TCommandId::RunProject:
    case TCommandId::InheritTransitions:
    case TCommandId::InheritTimeOut:
      return {state.HasProject, true, {}, {}};
    // HasCurrent refers to whichever list has the focus, so this works from a browser list or from
    // the strip.
    case TCommandId::AddToRepository:
      return {state.HasCurrent, true, {}, {}};
    // Cut takes slides out of the strip, so the strip must also have the focus. Copy below needs
    // only a current item, in a browser or in the strip.
    case TCommandId::Cut:
      return {state.HasCurrent && state.ProjectActive, true, {}, {}};
    case TCommandId::Copy:
      return {state.HasCurrent, true, {}, {}};
    case TCommandId::Paste:
      // Pasted slides need a project to go into.
      return {state.HasProject && state.ClipboardHasPaste, true, {}, {}};
    case TCommandId::DelFileInProject:
      // Hidden rather than only disabled while the strip lacks the focus. With the focus in a
      // browser list the rule returns {false, false}.
      return {state.ProjectActive, state.ProjectActive, {}, {}};
    case TCommandId::AddAllThumbs:
      // For example, a project open, the Files tab active and 12 items gives enabled. An empty
      // folder (0 items) or another tab active disables it.
      return {state.HasProject && state.MediaTabActive && state.BrowserItems > 0, true, {}, {}};
    case TCommandId::TransformToComplex:
      // Visible only while enabled, so the menu entry appears only when every selected strip slide
      // can be transformed.
      return {state.CanTransform, state.CanTransform, {}, {}};
    case TCommandId::SaveThumbnailAsImage: {
      const bool frame = state.HasCurrent && state.CurrentKind == 10;
      // Shown and enabled together, and only when the current item's kind is 10. Any other kind,
      // or no current item, hides the command.
      return {frame, frame, {}, {}};
    }
    case TCommandId::SaveImageAsConverted: {
      // A GIF cannot be written: the command shows but stays off.
      const bool picture = state.HasCurrent && state.CurrentKind == 6;
      // For a GIF picture this returns {false, true}, and for a non-GIF picture {true, true}. An
      // item that is not a picture gives {false, false}.
      return {picture && !state.CurrentIsGif, picture, {}, {}};
    }
    case TCommandId::Adjust:
    case TCommandId::Crop: {
      // Only a plain picture node (kind 6) stands for one picture file the tools can rewrite.
      const bool picture = state.HasCurrent && state.CurrentKind == 6;
      // Hidden unless enabled, as with SaveThumbnailAsImage.
      return {picture, picture, {}, {}};
    }
    case TCommandId::Exif: {
      // A picture read from a node file is not offered: the information is read from picture files.
      const bool picture = state.HasCurrent && state.CurrentKind == 6 && !state.CurrentShortCut;
      // The same picture test as Adjust and Crop, with a node read from a node file also excluded.
      return {picture, picture, {}, {}};
    }
    case TCommandId::PrjNewWizard:
      // Enabled but never visible, so it appears in no menu or tool bar.
      return {true, false, {}, {}};
    case TCommandId::ViewThumbnail:
    case TCommandId::ViewFullscreen: {
      // An index slide has nothing of its own to show.
      const bool viewable = state.HasCurrent && state.CurrentKind != 4;
      // With kind 4 or no current item the command is disabled but stays in the menu.
      return {viewable, true, {}, {}};
    }
    case TCommandId::InsertTemplate:
      // Template slides are made elsewhere; the command stays out of sight.
      return {false, false, {}, {}};
    case TCommandId::EditContents:
      // An index slide's contents are its links, edited through its settings.
      return {state.HasCurrent && state.CurrentKind != 4, true, {}, {}};
    case TCommandId::EditThumbnailSettings:
      // The enabled flag and the hint both come from the caller's state. When SettingsHint is
      // empty the table's "Edit the slide's settings" hint shows.
      return {state.CanEditSettings, true, {}, state.SettingsHint};
    case TCommandId::DelFile:
      // Visible whenever a browser list has the focus. It is enabled only with a current item
      // there and while the Files view is not rebuilding its thumbnails.
      return {state.HasCurrent && state.BrowserActive && state.FilesReady, state.BrowserActive, {}, {}};
    case TCommandId::DelSlide:
      // Visible and enabled only with the strip focused; with focus in the strip but no current
      // slide it shows disabled.
      return {state.HasCurrent && state.ProjectActive, state.ProjectActive, {}, {}};
    case TCommandId::AddThumbnails:
    case TCommandId::InsertThumbnails:
      // All six conditions must hold. For example, a picture selected in the Files tab with a
      // project open is enabled, but the same picture during a thumbnail rebuild (FilesReady
      // false) is disabled.
      return {state.HasProject && state.BrowserActive && state.HasCurrent && IsMediaKind(state.CurrentKind) &&
                  state.FilesReady && state.MediaTabActive,
              true,
              {},
              {}};
    case TCommandId::Undo:
      // The caption is always supplied, so the table's "UNDO" text never shows once UpdateActions
      // has run. With a stored step it reads, for example, "&Undo 'Project -> Paste'".
      return {state.CanUndo, true, "&Undo " + state.UndoDescription, {}};
    case TCommandId::StopPlayMidi:
      // Enabled only while the audio preview plays.
      return {state.AudioPlaying, true, {}, {}};
    case TCommandId::GotoSubFolder: {
      // The hint names the folder the tree would go to.
      const bool enabled = state.HasCurrent && state.CurrentInSubfolder;
      // Visible whenever Include Sub Folders is checked. The hint carries the target folder only
      // when enabled; otherwise it is empty, so the table hint shows.
      return {enabled, state.IncludeSubFolders, {}, enabled ? state.CurrentFileFolder : std::string()};
    }
    case TCommandId::ClearImageCache:
      // The cache must not be emptied under a rebuild that is writing it.
      return {state.FilesReady, true, {}, {}};
    // Commands without a case, such as PrjNew, PrjOpen and the View toggles, get a default
    // TCommandState: enabled, visible, with the table's texts.
    default:
      return {};
  }
}
