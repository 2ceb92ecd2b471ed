#pragma once
// The main window: the folder tree on the left, the browsers in the middle (the Files tab), a tool
// bar, the menus built from the command table and the status bar. It finishes start-up when it is
// first shown (the saved layout, the start-up folder), refreshes the commands' states after every
// change of focus or content, and saves layout and preferences when it closes.

#include <QMainWindow>
#include <string>

#include "editor/main/Commands_VL.h"

class QFileSystemModel;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeView;
class TEditorActions;
class TFilesView;
class TMainFormHost;
class TVLStatusBar;
class TksFormViewController;

// Panel 2's text: the Files tab's count, and the project's when one is open.
std::string FilesInfoText(int files, bool hasProject, int slides);
// The folder the tree shows at start-up: the stored one, else the program folder's demo folder.
std::string StartupFolderFor(const std::string& stored, const std::string& appDir);

class TMainForm : public QMainWindow {
 public:
  // The tree moved to another folder: rebuild the Files browser.
  static constexpr int kFolderChangedMessage = 12;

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
  bool StartupDone() const { return startupDone_; }

  TEditorActions* Actions;
  TksFormViewController* FormViewController;
  TVLStatusBar* StatusBar;
  QToolBar* ToolBar1;
  QSplitter* TreeSplitter;  // folder tree panel | browsers
  QWidget* FolderTreePanel;
  QTreeView* FolderTree;
  QFileSystemModel* FolderModel;
  QTabWidget* BrowsersPageControl;
  QWidget* FilesTabSheet;
  QWidget* PanelBrowser;
  TFilesView* FilesView;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Hands the Files browser its hint, status, idle and tab hooks.
  void ConnectFilesView();
  // The icon views' size, look and frame rendering from the preferences.
  void ApplyThumbnailSettings();
  void BuildMenus();
  void ConnectCommands();
  void FormShow();
  void FormClose();
  void FolderChanged();
  void ClearImageCache();
  void ShowPreferences();
  void ShowAbout();

  TMainFormHost& host_;
  QMetaObject::Connection focusConnection_;
  bool shownOnce_ = false;
  bool startupDone_ = false;
  bool closed_ = false;
};
