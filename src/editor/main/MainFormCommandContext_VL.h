/*
 * Declares the window-side implementation of TMainCommandContext as a class nested in TMainForm.
 * Nesting gives its methods a member's access to the window, which its implementation uses to
 * reach fields such as host_, dialogCommands_ and audioPreview_. Every controller query and action
 * is one override here.
 */
#pragma once
// What the command controller reaches of the main window: the window's lists, open project, dialogs,
// panels and previews, behind the controller's narrow context. Only the window makes one.

#include "editor/main/MainCommands_VL.h"
#include "editor/main/MainF_VL.h"

class TMainForm::CommandContext : public TMainCommandContext {
 public:
  // Stores the reference and does nothing else, so the window must exist for as long as this
  // context does.
  explicit CommandContext(TMainForm& form) : form_(form) {}

  bool ProjectActive() const override;
  bool BrowserActive() const override;
  bool MediaBrowserShown() const override;
  std::vector<TVLNodeData*> SelectedBrowserNodes() const override;
  std::vector<std::string> TakeBrowserFiles(bool selectedOnly) override;
  void FocusBrowser() override;
  void DeleteSelectedBrowserFiles() override;
  TVLNodeData* CurrentNode() const override;
  bool ExplorerFolderShown() const override;
  void SelectAllIn(TSelectAllTarget target) override;
  void AddToRepository(TVLNodeData& node) override;
  std::string CurrentFolder() const override;
  void GoToFolder(const std::string& folder) override;
  void ReloadFolder() override;
  void NewFolderInExplorer() override;

  std::unique_ptr<TEditStrip> ProjectStrip() override;
  void InsertNewSlide(int kind) override;
  void AddFilesToProject(const std::vector<std::string>& files, int position) override;
  void ScheduleUsedMarks() override;
  void RunDocumentCommand(TDocumentCommand command) override;

  bool Checked(TCommandId id) const override;
  void Trigger(TCommandId id) override;
  void ShowPanel(TMainPanel panel, bool show) override;
  void OpenDialog(TMainDialog dialog) override;
  void OpenPictureTool(TPictureTool tool, const std::string& file) override;
  void ViewCurrentThumbnail(bool fullScreen) override;
  void FreePreviewerUnlessDeleting() override;
  void FreePreviewer() override;
  void PreviewProject(const std::vector<int>& selected) override;
  void PreviewFolder() override;
  void StopAudio() override;
  void CloseWindow() override;

 private:
  // The only state. Because it is a reference, each call reads the window as it is at that moment,
  // and the object cannot be reassigned to another window.
  TMainForm& form_;
};
