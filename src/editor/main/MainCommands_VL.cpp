/*
 * Maps each command id to the function that runs it, working only through the main window's
 * context interface. Handler searches three tables that route panel toggles, dialog openings and
 * document commands to a single context call, then a switch for commands with their own steps.
 * Strip commands take a fresh TEditStrip from ProjectStrip on each run and do nothing when it is
 * null, as happens without an open project. Project insertions open a TProjectEdit scope named
 * after the command's caption around the change.
 */
#include "editor/main/MainCommands_VL.h"

#include <filesystem>

#include "editor/base/Config_VL.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/ImageSaveCommands_VL.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/project/SlideCommands_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/NodeData_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/kestroShellOps.h"

namespace {
// The View commands that show or hide one part of the window as their check mark says.
struct TPanelCommand {
  // The command whose check mark decides the panel's visibility.
  TCommandId Id;
  TMainPanel Panel;
};
// The check mark is read when the handler runs, not when the handler is made, so each toggle sees
// its current state.
constexpr TPanelCommand kPanelCommands[] = {
    {TCommandId::ViewToolbar, TMainPanel::ToolBars},
    {TCommandId::ViewStatusbar, TMainPanel::StatusBar},
    {TCommandId::ViewBrowser, TMainPanel::Browser},
    {TCommandId::ViewPathPanel, TMainPanel::PathPanel},
    {TCommandId::ViewFolderTree, TMainPanel::FolderTree},
    {TCommandId::ViewExplorerFolder, TMainPanel::ExplorerFolder},
    {TCommandId::ViewPreviewWindow, TMainPanel::PreviewPanel},
};

// The commands that only open a dialog of the window.
struct TDialogCommand {
  TCommandId Id;
  TMainDialog Dialog;
};
// Each row's handler only asks the context to open the listed dialog.
constexpr TDialogCommand kDialogCommands[] = {
    {TCommandId::Preferences, TMainDialog::Preferences},
    {TCommandId::About, TMainDialog::About},
    {TCommandId::HelpContents, TMainDialog::HelpContents},
    {TCommandId::PrjNewWizard, TMainDialog::NewProjectWizard},
    {TCommandId::OutputPrj, TMainDialog::Output},
    {TCommandId::EditPrjSettings, TMainDialog::ProjectSettings},
    {TCommandId::EditThumbnailSettings, TMainDialog::ThumbnailSettings},
    {TCommandId::EditGlobalDefaults, TMainDialog::Defaults},
    {TCommandId::EditContents, TMainDialog::Contents},
    {TCommandId::TransitionSelect, TMainDialog::TransitionsPreview},
    {TCommandId::SetWallpaper, TMainDialog::Wallpaper},
};

struct TDocumentCommandOf {
  TCommandId Id;
  TDocumentCommand Command;
};
// The project file commands, each routed to the context's document handling.
constexpr TDocumentCommandOf kDocumentCommands[] = {
    {TCommandId::PrjNew, TDocumentCommand::New},     {TCommandId::PrjOpen, TDocumentCommand::Open},
    {TCommandId::PrjSave, TDocumentCommand::Save},   {TCommandId::PrjSaveAs, TDocumentCommand::SaveAs},
    {TCommandId::PrjClose, TDocumentCommand::Close},
};
}  // namespace

// Every TCommandId appears in exactly one table or one switch case, so the empty function from the
// default branch is returned only for an id outside them all.
std::function<void()> TMainCommands::Handler(TCommandId id) {
  for (const TPanelCommand& command : kPanelCommands)
    if (command.Id == id)
      return [this, command] { context_.ShowPanel(command.Panel, context_.Checked(command.Id)); };
  for (const TDialogCommand& command : kDialogCommands)
    if (command.Id == id) return [this, command] { context_.OpenDialog(command.Dialog); };
  for (const TDocumentCommandOf& command : kDocumentCommands)
    if (command.Id == id) return [this, command] { context_.RunDocumentCommand(command.Command); };
  switch (id) {
    case TCommandId::Undo:
      return [this] { Undo(); };
    case TCommandId::DelSlide:
      return [this] { DeleteSlide(); };
    case TCommandId::DelFileInProject:
      return [this] { DeleteSlideAndFile(); };
    case TCommandId::DelFile:
      return [this] { DeleteBrowserFiles(); };
    case TCommandId::Cut:
      return [this] { Cut(); };
    case TCommandId::Copy:
      return [this] { Copy(); };
    case TCommandId::Paste:
      return [this] { Paste(); };
    case TCommandId::InsertMenu:
      // The three insert commands differ only in the new node's kind and in the caption that names
      // the undo step.
      return [this] { InsertSlide(TCommandId::InsertMenu, TVLNodeData::KindMenu); };
    case TCommandId::InsertComplex:
      return [this] { InsertSlide(TCommandId::InsertComplex, TVLNodeData::KindFrame); };
    case TCommandId::InsertTemplate:
      return [this] { InsertSlide(TCommandId::InsertTemplate, TVLNodeData::KindSlide); };
    case TCommandId::AddThumbnails:
      return [this] { AddSelectedThumbnails(TCommandId::AddThumbnails, false); };
    case TCommandId::InsertThumbnails:
      return [this] { AddSelectedThumbnails(TCommandId::InsertThumbnails, true); };
    case TCommandId::AddAllThumbs:
      return [this] { AddAllBrowserThumbnails(); };
    case TCommandId::AddToRepository:
      return [this] { AddToRepository(); };
    case TCommandId::InheritTransitions:
      // RunOnStrip takes a plain function pointer, so these free functions pass directly, while
      // the lambdas in Cut and Copy must stay captureless.
      return [this] { RunOnStrip(ClearTransitionSettings); };
    case TCommandId::InheritTimeOut:
      return [this] { RunOnStrip(ClearAutoAdvanceSettings); };
    case TCommandId::TransformToComplex:
      return [this] { RunOnStrip(TransformToComplexSlides); };
    case TCommandId::GotoSubFolder:
      return [this] { GotoSubFolder(); };
    case TCommandId::SaveThumbnailAsImage:
      return [this] { SaveThumbnailAsImage(); };
    case TCommandId::SaveImageAsConverted:
      return [this] { SaveImageAsConverted(); };
    case TCommandId::ViewProjectWindow:
      // The strip's panel shows only with a project in it.
      return [this] {
        // Even with the check mark set, the panel stays hidden without a project.
        context_.ShowPanel(TMainPanel::Strip, context_.ProjectStrip() != nullptr &&
                                                  context_.Checked(TCommandId::ViewProjectWindow));
      };
    case TCommandId::IncludeSubFolders:
    case TCommandId::Refresh:
      // Both commands reload the shown folder, so toggling Include Sub Folders takes effect at
      // once.
      return [this] { context_.ReloadFolder(); };
    case TCommandId::NewFolder:
      return [this] { NewFolder(); };
    case TCommandId::SelectAll:
      return [this] { SelectAll(); };
    case TCommandId::ClearImageCache:
      return [this] { ClearImageCache(); };
    case TCommandId::Adjust:
      return [this] { OpenPictureTool(TPictureTool::Adjust); };
    case TCommandId::Crop:
      return [this] { OpenPictureTool(TPictureTool::Crop); };
    case TCommandId::Exif:
      return [this] { OpenPictureTool(TPictureTool::Exif); };
    case TCommandId::ViewThumbnail:
      return [this] { context_.ViewCurrentThumbnail(false); };
    case TCommandId::ViewFullscreen:
      return [this] { context_.ViewCurrentThumbnail(true); };
    case TCommandId::RunProject:
      return [this] {
        // Previews from the strip's selected indexes; without a project nothing runs.
        if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip())
          context_.PreviewProject(strip->SelectedIndexes());
      };
    case TCommandId::RunFolder:
      return [this] { context_.PreviewFolder(); };
    case TCommandId::StopPlayMidi:
      return [this] { context_.StopAudio(); };
    case TCommandId::Exit:
      return [this] { context_.CloseWindow(); };
    default:
      return {};
  }
}

void TMainCommands::Undo() {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  // Returns before touching the previewer when no project is open or no step is stored.
  if (!strip || !strip->Document().CanUndo()) return;
  // The step brings back other nodes: the previewer must not keep showing the old ones.
  context_.FreePreviewer();
  strip->Document().Undo();
  // Called after Undo, so it works on the restored nodes.
  context_.ScheduleUsedMarks();
}

void TMainCommands::DeleteSlide() {
  // Called before the deletion, as in the other delete commands.
  context_.FreePreviewerUnlessDeleting();
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) DeleteSelectedSlides(*strip);
}

void TMainCommands::DeleteSlideAndFile() {
  context_.FreePreviewerUnlessDeleting();
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) DeleteSelectedSlidesAndFiles(*strip);
}

void TMainCommands::DeleteBrowserFiles() {
  // The previewer may show one of the files that go.
  context_.FreePreviewerUnlessDeleting();
  // Without the media browser shown, nothing is deleted.
  if (context_.MediaBrowserShown()) context_.DeleteSelectedBrowserFiles();
}

void TMainCommands::Cut() {
  // Cut passes true to CopySelectedSlides, while Copy passes false.
  RunOnStrip([](TEditStrip& strip) { CopySelectedSlides(strip, true); });
}

void TMainCommands::Copy() {
  // The strip takes precedence when it has the focus. Otherwise a focused browser copies its
  // selected nodes, and with neither focused nothing happens.
  if (context_.ProjectActive()) {
    RunOnStrip([](TEditStrip& strip) { CopySelectedSlides(strip, false); });
    return;
  }
  if (!context_.BrowserActive()) return;
  CopyNodesToClipboard(context_.SelectedBrowserNodes(), "");
}

void TMainCommands::Paste() {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  // strip.get() is null without a project; the unique_ptr keeps the strip alive until the call
  // returns.
  PasteFromClipboard(strip.get());
}

void TMainCommands::InsertSlide(TCommandId id, int kind) {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  if (!strip) return;
  // The edit scope lasts to the end of the function, so the inserted slide falls inside it.
  const TProjectEdit edit = strip->Document().Edit(ProjectCaption(Command(id).Caption));
  context_.InsertNewSlide(kind);
}

void TMainCommands::AddSelectedThumbnails(TCommandId id, bool atInsertionPoint) {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  if (!strip) return;
  const TProjectEdit edit = strip->Document().Edit(ProjectCaption(Command(id).Caption));
  if (!context_.MediaBrowserShown()) return;
  // InsertThumbnails uses the strip's insertion index, while AddThumbnails appends at GetCount().
  // For example, the position is 7 in a seven-slide strip, which is the end.
  const int position = atInsertionPoint ? strip->InsertionIndex() : strip->Project().GetCount();
  context_.AddFilesToProject(context_.TakeBrowserFiles(true), position);
  // Focus goes back to the browser after the files join the project.
  context_.FocusBrowser();
}

void TMainCommands::AddAllBrowserThumbnails() {
  const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip();
  if (!strip || !context_.MediaBrowserShown()) return;
  const std::vector<std::string> files = context_.TakeBrowserFiles(false);
  {
    // The busy scope ends before FocusBrowser.
    const BusyScope busy;
    ::AddAllThumbnails(*strip, files);
  }
  context_.FocusBrowser();
}

void TMainCommands::AddToRepository() {
  // The nodes are gathered first: adding to the repository's own list changes what it holds.
  std::vector<TVLNodeData*> nodes;
  if (context_.BrowserActive()) {
    nodes = context_.SelectedBrowserNodes();
  } else if (context_.ProjectActive()) {
    if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip())
      for (const int index : strip->SelectedIndexes()) nodes.push_back(strip->Project().GetItem(index));
  }
  // Null entries from either source are skipped.
  for (TVLNodeData* node : nodes)
    if (node != nullptr) context_.AddToRepository(*node);
}

void TMainCommands::GotoSubFolder() {
  if (const TVLNodeData* node = context_.CurrentNode())
    context_.GoToFolder(std::filesystem::path(node->ResolvedMediaPath()).parent_path().string());
}

void TMainCommands::SaveThumbnailAsImage() {
  // Index and template slides are complex slides in memory too, but only a complex slide of its own
  // kind is saved as a picture (as the command's rule says).
  TVLNodeData* node = context_.CurrentNode();
  if (node == nullptr || node->GetKind() != TVLNodeData::KindFrame) return;
  // The cast also guards against a KindFrame node that is not a TFrameNodeData.
  if (auto* frame = dynamic_cast<TFrameNodeData*>(node)) SaveSlideAsImage(*frame, context_.CurrentFolder());
}

void TMainCommands::SaveImageAsConverted() {
  // Only a picture slide's file is converted: the complex slides are picture nodes in memory too.
  TVLNodeData* node = context_.CurrentNode();
  if (node == nullptr || node->GetKind() != TVLNodeData::KindImage) return;
  // The cast skips a KindImage node of another class.
  if (const auto* image = dynamic_cast<const TImageNodeData*>(node))
    SavePictureAsConverted(*image, context_.CurrentFolder());
}

void TMainCommands::SelectAll() {
  // SelectAllTarget chooses from the browser focus, the strip focus and whether the Explorer
  // Folder is shown.
  context_.SelectAllIn(
      SelectAllTarget(context_.BrowserActive(), context_.ProjectActive(), context_.ExplorerFolderShown()));
}

void TMainCommands::NewFolder() {
  // The user is asked only when the Explorer Folder is not checked. Declining returns without
  // creating a folder; accepting triggers the View command before the folder is made.
  if (!context_.Checked(TCommandId::ViewExplorerFolder)) {
    if (!PrjMsgViewer().Confirm(
            "In order to create a new folder, Vellumark must display the \"Explorer Folder\" "
            "(You can do this manually next time in the View Menu)\n\nContinue?",
            true))
      return;
    context_.Trigger(TCommandId::ViewExplorerFolder);
  }
  context_.NewFolderInExplorer();
}

void TMainCommands::ClearImageCache() {
  bool deleted = false;
  {
    const BusyScope busy;
    // Removes the .VLT files in the thumbnail folder. The busy scope ends before any message box
    // shows.
    deleted = ShellDeleteFiles(PrjConfig().ThumbnailFolder() + "/*.VLT", false, false, false);
  }
  // A failure is reported as information only; nothing else changes.
  if (!deleted) PrjMsgViewer().Info("Unable to delete all old thumbnail images");
}

void TMainCommands::OpenPictureTool(TPictureTool tool) {
  // Nothing opens without a current node.
  if (const TVLNodeData* node = context_.CurrentNode())
    context_.OpenPictureTool(tool, node->ResolvedMediaPath());
}

void TMainCommands::RunOnStrip(void (*command)(TEditStrip&)) {
  // The shared path for commands whose work is a free function on the strip; without a project the
  // function is not called.
  if (const std::unique_ptr<TEditStrip> strip = context_.ProjectStrip()) command(*strip);
}
