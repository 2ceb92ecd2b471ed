#pragma once
// TRepository: the Repository browser, node files the user keeps for reuse. They live in the folder
// "Repository" of the program's writable data folder, numbered through "Counter.dat"
// (RepositoryCounter_VL.h). The browser lists the folder the first time it is needed (its tab opened
// or a node added) and adds each stored node at once.
//
// How the main window drives it:
//   - construct it as the Repository tab's page: new TRepository(tabPage);
//   - when the Repository tab becomes the active page: repository->EnsureFilled();
//   - "Add to Repository" and a drop of items on the browser: AddToRepository(*item->NodeData())
//     for every item (errors pass to the caller, whose message loop reports them);
//   - "Delete File" on the active Repository list: ConfirmDeleteSelected (BrowserDelete_VL.h);
//   - ItemPopupMenu / ListPopupMenu (inherited) := the pop-up menus; OnItemDoubleClick / OnThumbnailChanged
//     (inherited) are the main window's item handlers.

#include <string>

#include "editor/browsers/BrowseViewScrollBox.h"

class TRepository : public TVL_BrowseViewScrollBox {
 public:
  // Creates the folder (and any missing parents) when it does not exist.
  explicit TRepository(QWidget* parent = nullptr);
  // The repository folder: WritableRoot() + "/Repository".
  static std::string DefaultFolder();
  // A repository over another folder (tests).
  TRepository(const std::string& folder, QWidget* parent);

  const std::string& Folder() const { return folder_; }
  bool Filled() const { return filled_; }

  // Lists the folder's files (all supported types, subfolders included, by number) as items with
  // their thumbnails. A file that cannot be read as a node is left out; one error message names
  // every such file. Marks the browser filled.
  void FillRepository();
  // FillRepository unless it has run.
  void EnsureFilled();
  // Stores a copy of the node (on the global defaults, its media file as the project resolves it)
  // as the next numbered node file and adds its item. Returns the file's path.
  std::string AddToRepository(const TVLNodeData& node);
  // The next free number (NextRepositoryNumber on the folder).
  int NextNumber();

 private:
  // The item for a stored node file, with its thumbnail; raises when the file is no node.
  TVLNodeIconView* AddNodeFile(const std::string& path);

  std::string folder_;
  bool filled_ = false;
};
