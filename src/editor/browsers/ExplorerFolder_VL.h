#pragma once
// The explorer folder: a plain file list of the folder the tree shows, beside the tree, hidden until
// the user asks for it. It lists every file and sub-folder (not only pictures), and is where a new
// folder is made and named in place.

#include <QListView>
#include <string>

class QFileSystemModel;

// How showing or hiding the explorer folder changes the tree panel: the list's width (with its
// splitter) is remembered when it is about to show or was never measured, and the tree panel grows by
// it on show and shrinks by it on hide, so the tree itself keeps its width.
struct TExplorerToggle {
  bool Shown;
  int StoredWidth;
  int TreePanelWidth;
};
TExplorerToggle ToggleExplorerFolder(bool shown, int storedWidth, int listWidth, int splitterWidth,
                                     int treePanelWidth);

// The name for a new folder in parent: "New Folder", else "New Folder (2)", "(3)", ... the first that
// is not taken.
std::string FreeNewFolderName(const std::string& parent);

class TExplorerFolder : public QListView {
 public:
  explicit TExplorerFolder(QWidget* parent = nullptr);

  void SetFolder(const std::string& folder);
  std::string Folder() const { return folder_; }
  // Makes a new folder in the shown folder and, when the list is visible, starts editing its name.
  // Returns its path; empty when it could not be made.
  std::string NewFolder();
  // Flips the selection of every item.
  void InvertSelection();

 private:
  QFileSystemModel* model_;
  std::string folder_;
};
