/*
 * Implements the main window's side of the command controller's context. Each method turns a
 * controller call into work on the window's lists, the open project's view, the document handler,
 * the action table, the panels or the dialogs. The object holds only a reference to the window, so
 * it must not outlive it, and every query reads the widgets' current state rather than a cached
 * copy. Methods that touch the media browser go through ActiveBrowserList and do nothing, or
 * return an empty result, when no browser list is shown. Methods that touch the project check
 * ProjectView for null in the same way.
 */
#include "editor/main/MainFormCommandContext_VL.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QToolBar>

#include "editor/base/AudioPreview_VL.h"
#include "editor/base/StatusBar_Prj.h"
#include "editor/browsers/BrowserDelete_VL.h"
#include "editor/browsers/ExplorerFolder_VL.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/Repository_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/DialogCommands_VL.h"
#include "editor/main/MainFormHost_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/main/StripEditing_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "pool/kestroEditorDocHandler.h"

bool TMainForm::CommandContext::ProjectActive() const {
  return form_.IsProjectActive();
}

bool TMainForm::CommandContext::BrowserActive() const {
  return form_.IsBrowserActive();
}

bool TMainForm::CommandContext::MediaBrowserShown() const {
  return form_.ActiveBrowserList() != nullptr;
}

// Walks the active browser's items by index and keeps the node data of the selected ones. A
// selected item without node data is skipped, so the result can be shorter than the selection:
// with items 1 and 3 selected and item 3 lacking node data, one pointer comes back.
std::vector<TVLNodeData*> TMainForm::CommandContext::SelectedBrowserNodes() const {
  std::vector<TVLNodeData*> nodes;
  TVL_BrowseViewScrollBox* browser = form_.ActiveBrowserList();
  if (!browser) return nodes;
  for (int i = 0; i < browser->Count(); ++i)
    if (browser->IsSelected(i) && browser->Items(i)->NodeData())
      nodes.push_back(browser->Items(i)->NodeData());
  return nodes;
}

// Collects the media file paths of all items, or only the selected ones, in list order. Unlike
// SelectedBrowserNodes, it does not check for node data. It also marks each taken item as used in
// the project, so the marks are set here, before the caller does anything with the paths.
std::vector<std::string> TMainForm::CommandContext::TakeBrowserFiles(bool selectedOnly) {
  std::vector<std::string> files;
  TVL_BrowseViewScrollBox* browser = form_.ActiveBrowserList();
  if (!browser) return files;
  for (int i = 0; i < browser->Count(); ++i) {
    if (selectedOnly && !browser->IsSelected(i)) continue;
    TVLNodeIconView* item = browser->Items(i);
    item->SetUsedInProject(true);
    // update() schedules a repaint so the new used-in-project mark shows without waiting for
    // another change.
    item->update();
    files.push_back(item->GetMediaFilePath());
  }
  return files;
}

void TMainForm::CommandContext::FocusBrowser() {
  if (TVL_BrowseViewScrollBox* browser = form_.ActiveBrowserList()) browser->setFocus(Qt::OtherFocusReason);
}

void TMainForm::CommandContext::DeleteSelectedBrowserFiles() {
  if (TVL_BrowseViewScrollBox* browser = form_.ActiveBrowserList()) ConfirmDeleteSelected(*browser);
}

TVLNodeData* TMainForm::CommandContext::CurrentNode() const {
  return form_.CurrentNode();
}

bool TMainForm::CommandContext::ExplorerFolderShown() const {
  // isVisible is also false while an ancestor of ShellList is hidden, so this reports whether the
  // list is actually on screen.
  return form_.ShellList->isVisible();
}

// The Browser and Project targets do nothing when their list is absent, while None beeps. Explorer
// calls selectAll on ShellList even when it is hidden.
void TMainForm::CommandContext::SelectAllIn(TSelectAllTarget target) {
  switch (target) {
    case TSelectAllTarget::Browser:
      if (TVL_BrowseViewScrollBox* browser = form_.ActiveBrowserList()) browser->SelectAll();
      break;
    case TSelectAllTarget::Project:
      if (TPrjView* view = form_.ProjectView()) view->List().SelectAll();
      break;
    case TSelectAllTarget::Explorer:
      form_.ShellList->selectAll();
      break;
    case TSelectAllTarget::None:
      QApplication::beep();
      break;
  }
}

void TMainForm::CommandContext::AddToRepository(TVLNodeData& node) {
  form_.Repository->AddToRepository(node);
}

std::string TMainForm::CommandContext::CurrentFolder() const {
  return form_.CurrentFolder();
}

void TMainForm::CommandContext::GoToFolder(const std::string& folder) {
  form_.GoToFolder(folder);
}

void TMainForm::CommandContext::ReloadFolder() {
  form_.FolderChanged();
}

void TMainForm::CommandContext::NewFolderInExplorer() {
  form_.ShellList->NewFolder();
}

// Returns a new strip that the caller owns, built over the current project view, or nullptr when
// no project view exists.
std::unique_ptr<TEditStrip> TMainForm::CommandContext::ProjectStrip() {
  TPrjView* view = form_.ProjectView();
  return view ? std::make_unique<TPrjViewEditStrip>(*view) : nullptr;
}

void TMainForm::CommandContext::InsertNewSlide(int kind) {
  if (TPrjView* view = form_.ProjectView()) view->InsertNewNode(kind);
}

void TMainForm::CommandContext::AddFilesToProject(const std::vector<std::string>& files, int position) {
  if (TPrjView* view = form_.ProjectView()) view->AddFiles(files, position);
}

void TMainForm::CommandContext::ScheduleUsedMarks() {
  form_.ScheduleUsedMarks();
}

// Reaches the document handler through the host's project documents, not through the window's
// widgets. Each enum value maps to exactly one handler call, and with no default case, any other
// value does nothing.
void TMainForm::CommandContext::RunDocumentCommand(TDocumentCommand command) {
  TksEditorDocHandler& documents = form_.host_.Documents().Handler();
  switch (command) {
    case TDocumentCommand::New:
      documents.New();
      break;
    case TDocumentCommand::Open:
      documents.Open();
      break;
    case TDocumentCommand::Save:
      documents.Save();
      break;
    case TDocumentCommand::SaveAs:
      documents.SaveAs();
      break;
    case TDocumentCommand::Close:
      documents.Close();
      break;
  }
}

// Looks the QAction up in the window's action table and dereferences it directly, so every id
// passed here must have an action in that table.
bool TMainForm::CommandContext::Checked(TCommandId id) const {
  return form_.Actions->Action(id)->isChecked();
}

// trigger() runs the action as a menu click would, which also flips the check state of a checkable
// action.
void TMainForm::CommandContext::Trigger(TCommandId id) {
  form_.Actions->Action(id)->trigger();
}

void TMainForm::CommandContext::ShowPanel(TMainPanel panel, bool show) {
  switch (panel) {
    case TMainPanel::ToolBars:
      // Both toolbars are shown or hidden together by one panel value.
      form_.ToolBar1->setVisible(show);
      form_.ToolBar3->setVisible(show);
      break;
    case TMainPanel::StatusBar:
      form_.StatusBar->setVisible(show);
      break;
    case TMainPanel::Browser:
      form_.ShowBrowser(show);
      break;
    case TMainPanel::PathPanel:
      form_.FileListScrollBox->setVisible(show);
      // The path panel is synced after its visibility has changed.
      form_.SyncPathPanel();
      break;
    case TMainPanel::FolderTree:
    case TMainPanel::PreviewPanel:
      // The tree panel is arranged from the View commands' check marks, which show says.
      form_.ArrangeTreePanel();
      break;
    case TMainPanel::ExplorerFolder:
      form_.ShowExplorerFolder(show);
      break;
    case TMainPanel::Strip:
      form_.ShowStrip(show);
      break;
  }
}

void TMainForm::CommandContext::OpenDialog(TMainDialog dialog) {
  // The reference is bound before the switch, so dialogCommands_ is dereferenced on every call,
  // even for dialogs that don't use it. It must therefore be non-null whenever OpenDialog runs.
  TDialogCommands& dialogs = *form_.dialogCommands_;
  switch (dialog) {
    case TMainDialog::Preferences:
      form_.ShowPreferences();
      break;
    case TMainDialog::About:
      form_.ShowAbout();
      break;
    case TMainDialog::HelpContents:
      // Help contents go through the host rather than the window.
      form_.host_.ShowHelpContents();
      break;
    case TMainDialog::NewProjectWizard:
      form_.RunNewProjectWizard();
      break;
    case TMainDialog::Output:
      dialogs.Output();
      break;
    case TMainDialog::ProjectSettings:
      dialogs.EditProjectSettings();
      break;
    case TMainDialog::ThumbnailSettings:
      dialogs.EditThumbnailSettings();
      break;
    case TMainDialog::Defaults:
      dialogs.EditDefaults();
      break;
    case TMainDialog::Contents:
      dialogs.EditContents();
      break;
    case TMainDialog::TransitionsPreview:
      dialogs.PreviewTransitions();
      break;
    case TMainDialog::Wallpaper:
      form_.ChangeWallpaper();
      break;
  }
}

// The file path is passed unchanged to the window method for the chosen tool.
void TMainForm::CommandContext::OpenPictureTool(TPictureTool tool, const std::string& file) {
  switch (tool) {
    case TPictureTool::Adjust:
      form_.AdjustPicture(file);
      break;
    case TPictureTool::Crop:
      form_.CropPicture(file);
      break;
    case TPictureTool::Exif:
      form_.ShowExifInformation(file);
      break;
  }
}

void TMainForm::CommandContext::ViewCurrentThumbnail(bool fullScreen) {
  form_.ViewCurrentThumbnail(fullScreen);
}

void TMainForm::CommandContext::FreePreviewerUnlessDeleting() {
  form_.FreePreviewerUnlessDeleting();
}

// Unlike FreePreviewerUnlessDeleting, which asks the window, this goes straight to the window's
// viewer actions.
void TMainForm::CommandContext::FreePreviewer() {
  form_.viewerActions_->FreePreviewer();
}

void TMainForm::CommandContext::PreviewProject(const std::vector<int>& selected) {
  form_.PreviewProject(selected);
}

void TMainForm::CommandContext::PreviewFolder() {
  form_.PreviewFolder();
}

void TMainForm::CommandContext::StopAudio() {
  form_.audioPreview_->Stop();
}

void TMainForm::CommandContext::CloseWindow() {
  // QWidget::close sends a close event, and the window can refuse to close by ignoring it.
  form_.close();
}
