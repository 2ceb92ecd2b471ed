#pragma once
// The main window: the folder tree on the left, the browsers in the middle (the Files tab), the open
// project's slide strip below them, a tool bar, the menus built from the command table and the
// status bar. It finishes start-up when it is first shown (the saved layout, the start-up folder,
// the last project or a new one), refreshes the commands' states after every change of focus or
// content, and saves layout and preferences when it closes; a modified project is offered for
// saving first, and a refused or failed save keeps the window open.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/main/Commands_VL.h"
#include "editor/project/ProjectDocument_VL.h"

class QFileSystemModel;
class QListWidget;
class QScrollArea;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeView;
class TAudioPreview;
namespace vl {
class Bitmap32;
}
class TDialogCommands;
class TMainCommands;
class TEditorActions;
class TExplorerFolder;
class TFilesView;
class TMainFormHost;
class TMainPopups;
class TPrjView;
class TVLNodeIconView;
class TPreviewDock;
class TMainViewerHost;
class TViewerActions;
class TRepository;
class TTemplates;
class TThumbnailOrdering;
class TVL_BrowseViewScrollBox;
class TVL_ListViewScrollBox;
class TVLNodeData;
class TVLStatusBar;
class TksFormViewController;

// Panel 2's text: the Files tab's count, and the project's when one is open.
std::string FilesInfoText(int files, bool hasProject, int slides);
// The folder the tree shows at start-up: the stored one, else the program folder's demo folder.
std::string StartupFolderFor(const std::string& stored, const std::string& appDir);

class TMainForm : public QMainWindow {
 public:
  // Posted at start-up: open the last project / create a new one.
  static constexpr int kOpenLastProjectMessage = 4;
  static constexpr int kNewProjectMessage = 5;
  // The tree moved to another folder: rebuild the Files browser.
  static constexpr int kFolderChangedMessage = 12;
  // A thumbnail was double-clicked: show it full screen / in the previewer.
  static constexpr int kViewFullscreenMessage = 1;
  static constexpr int kViewThumbnailMessage = 2;
  // Posted at start-up after the project messages: offer the recovery copies of an earlier run.
  static constexpr int kOfferRecoveryMessage = 13;

  explicit TMainForm(TMainFormHost& host, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Recomputes the caption, the status information and the commands' states. Nothing while the
  // window is hidden.
  void RefreshUI();
  // The folder the tree shows ("" when none).
  std::string CurrentFolder() const;
  // Moves the tree to the folder; false when it is not a folder.
  bool GoToFolder(const std::string& folder);
  TEditorState State() const;
  // The open project's view, or null.
  TPrjView* ProjectView() const;
  // The list of the active browser tab (Files or Repository).
  TVL_BrowseViewScrollBox* ActiveBrowserList() const;
  // The control of this window that the commands work on: the one with the window's keyboard focus,
  // also while the window waits for its activation (a click right after start-up or after a question
  // box); a menu opened from the keyboard, which takes the focus into the menu bar, keeps the one
  // before it.
  QWidget* ActiveControl() const;
  // The active control is in the active browser list / in the project's strip.
  bool IsBrowserActive() const;
  bool IsProjectActive() const;
  // The list with the focus, browser or strip, or null.
  TVL_ListViewScrollBox* ActiveListView() const;
  // The node of the active list's current item, or null.
  TVLNodeData* CurrentNode() const;
  // The thumbnails' size or look changed in the preferences: the Files view and the project's
  // strip are made anew with it.
  void ThumbnailLookChanged();
  // Refills the "Reopen" submenu from the recent-projects list (done whenever it opens).
  void FillReopenMenu();
  bool StartupDone() const { return startupDone_; }
  // The system asked the program to stop: closes as the window's close does, but without a question
  // (nobody may be there to answer); unsaved changes go to a recovery copy, the project file stays as
  // it is. Nothing when the window has closed already.
  void CloseOnStopRequest();
  // With a control: the preview panel shows with the control filling it, and is returned. With
  // null: the docked control is taken out (its owner takes it back) and null is returned.
  QWidget* DockPreview(QWidget* control);
  // The preferences dialog, on the named page when one is given ("Slide &Previewer").
  void ShowPreferences(const std::string& page = {});
  // The previewer's commands (made with the window).
  TViewerActions& Viewer() const { return *viewerActions_; }
  // The commands that open the editor's dialogs (made with the window).
  TDialogCommands& Dialogs() const { return *dialogCommands_; }
  // The audio items' preview; "Stop Playing", a preview run and closing the window stop it.
  TAudioPreview& AudioPreview() const { return *audioPreview_; }
  // The current item's picture, without overlays, written to the file; false when it shows none
  // (no menu, picture or frame slide is current).
  bool RenderCurrentThumbnail(const std::string& file);
  // Starts the replayer of a preview and waits for its end; unset, the program runner does.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> PreviewRunner;

  TEditorActions* Actions;
  TksFormViewController* FormViewController;
  TVLStatusBar* StatusBar;
  QToolBar* ToolBar1;
  QSplitter* PrjSplitter;   // browsers above, the slide strip below
  QSplitter* TreeSplitter;  // folder tree panel | browsers
  QWidget* SlideShowPanel;  // the open project's strip; hidden while none is open
  // The browser: the tree panel and the browsers side by side, above the strip ("Browser" hides it).
  QWidget* BrowserPanel;
  // The strip's height when the browser was last hidden; 0 until then.
  int SavedStripHeight = 0;
  // The browsers' tabs and, at their right, the path panel: the found files' paths ("Path Panel").
  QWidget* BrowPanel;
  QScrollArea* FileListScrollBox;
  QListWidget* FileListBox;
  // The previewer's zoom and fit commands.
  QToolBar* ToolBar3;
  QMenu* ReopenMenu;
  QMenu* ProjectMenu;
  QMenu* ThumbnailMenu;
  // View > "Thumbnail Ordering": the Files browser's sort key.
  TThumbnailOrdering* ThumbnailOrdering;
  // The pop-up menus of the browsers' and the strip's items and empty areas.
  std::unique_ptr<TMainPopups> Popups;
  QWidget* FolderTreePanel;
  QTreeView* FolderTree;
  QSplitter* ExplorerSplitter;
  TExplorerFolder* ShellList;
  QFileSystemModel* FolderModel;
  QTabWidget* BrowsersPageControl;
  QWidget* FilesTabSheet;
  QWidget* PanelBrowser;
  TFilesView* FilesView;
  QWidget* TemplatesTabSheet;  // its tab is hidden: only code shows the page
  TTemplates* Templates;
  QWidget* RepositoryTabSheet;
  TRepository* Repository;
  // The preview panel below the tree, where the previewer docks.
  std::unique_ptr<TPreviewDock> PreviewDock;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Hands the Files browser its hint, status, idle and tab hooks.
  void ConnectFilesView();
  // The icon views' size, look and frame rendering from the preferences.
  void ApplyThumbnailSettings();
  // The list shows its newly selected item in the previewer while the preference asks for it.
  void WireAutoPreview(TVL_ListViewScrollBox& list);
  void BuildMenus();
  // The pop-up menus, handed to the browsers (the strip gets its own with each project view).
  void BuildPopups();
  // The thumbnail ordering was chosen: the Files browser sorts by it, at once unless it is None.
  void OrderingChosen(int sortKey);
  void ConnectCommands();
  void FormShow();
  void FormClose();
  void FolderChanged();
  // Shows or hides the explorer folder beside the tree, the tree keeping its width.
  void ShowExplorerFolder(bool show);
  // The tree, the explorer folder and the preview panel as their View commands say.
  void ArrangeTreePanel();
  // A project's view was made: its strip goes into the panel, which shows.
  void ProjectViewCreated(TPrjView& view);
  void ProjectClosed();
  // The Files tab's used marks anew from the open project's nodes, once after a burst of changes.
  void ScheduleUsedMarks();
  void RemarkUsedFiles();
  void ShowStrip(bool show);
  // The browser above the strip shows or hides.
  void ShowBrowser(bool show);
  // While the path panel shows, it lists the Files view's paths.
  void SyncPathPanel();
  // The preference says what a double click does: its command is the bold default item of the
  // "Thumb&nail" menu and of the thumbnail pop-ups.
  void ShowDefaultViewItem();
  // A thumbnail of a browser or the strip was double-clicked.
  void ThumbnailDoubleClicked();
  void ViewCurrentThumbnail(bool fullScreen);
  static bool OpensInSlideEditor(const TVLNodeIconView* item);
  // Plays an audio item's file; a file that cannot play is reported as the event loop reports errors.
  void PlayAudio(const TVLNodeData& node);
  // The delete and undo commands free the previewer first, unless it is the one deleting.
  void FreePreviewerUnlessDeleting();
  void ShowAbout();
  // What the picture tools' view buttons do: show their picture in the previewer.
  std::function<void(const vl::Bitmap32&)> ViewInPreviewer();
  // The picture tools on the current picture node's file.
  void AdjustPicture(const std::string& file);
  void CropPicture(const std::string& file);
  void ShowExifInformation(const std::string& file);
  void ChangeWallpaper();
  void RunNewProjectWizard();
  // Previews of the open project (or its selected range) and of the Files view's folder.
  void PreviewProject(const std::vector<int>& selected);
  void PreviewFolder();

  // What the command controller reaches of this window.
  class CommandContext;

  TMainFormHost& host_;
  std::unique_ptr<TMainViewerHost> viewerHost_;
  std::unique_ptr<TViewerActions> viewerActions_;
  std::unique_ptr<TDialogCommands> dialogCommands_;
  std::unique_ptr<CommandContext> commandContext_;
  std::unique_ptr<TMainCommands> commands_;
  std::unique_ptr<TAudioPreview> audioPreview_;
  // The open document's notices refresh the title and the commands.
  TProjectDocument::TSubscription documentNotices_;
  QMetaObject::Connection focusConnection_;
  // The last control of this window other than the menu bar that had the focus.
  QPointer<QWidget> lastControl_;
  bool shownOnce_ = false;
  bool startupDone_ = false;
  int explorerFolderWidth_ = 0;
  int shellListWidth_ = 200;
  // The strip panel's height as the user left it (-1: never moved), kept between runs.
  int stripHeight_ = -1;
  bool usedMarksPending_ = false;
  bool closed_ = false;
  // The drops' last hint, and what a drop into the Files view did, kept to be shown again when the
  // rebuild that shows the dropped files ends.
  std::string dropsHint_;
  std::string dropHint_;
};
