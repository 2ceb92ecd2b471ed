/*
 * Provides the width bookkeeping for showing and hiding the explorer folder, a free name for a new
 * folder, and a list view over a writable QFileSystemModel rooted at the chosen folder. NewFolder
 * creates the folder on disk, then opens its entry for renaming in place.
 */
#include "editor/browsers/ExplorerFolder_VL.h"

#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <filesystem>
#include <system_error>

TExplorerToggle ToggleExplorerFolder(bool shown, int storedWidth, int listWidth, int splitterWidth,
                                     int treePanelWidth) {
  const bool show = !shown;
  // List 200, splitter 4, panel 300, hidden: show stores 204 and gives a panel of 504. Hide keeps
  // 204 and gives 504-204 = 300.
  if (storedWidth == 0 || show) storedWidth = listWidth + splitterWidth;
  return {show, storedWidth, show ? treePanelWidth + storedWidth : treePanelWidth - storedWidth};
}

std::string FreeNewFolderName(const std::string& parent) {
  const std::filesystem::path base(parent);
  std::error_code error;
  std::string name = "New Folder";
  // An error from exists counts as free and ends the loop on that name; the second candidate is
  // "New Folder (2)".
  for (int k = 2; std::filesystem::exists(base / name, error); ++k)
    name = "New Folder (" + std::to_string(k) + ")";
  return (base / name).string();
}

TExplorerFolder::TExplorerFolder(QWidget* parent) : QListView(parent), model_(new QFileSystemModel(this)) {
  setObjectName("ShellList");
  // Not read-only, so a name edited in place renames the entry on disk.
  model_->setReadOnly(false);
  model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void TExplorerFolder::SetFolder(const std::string& folder) {
  folder_ = folder;
  setRootIndex(model_->setRootPath(QString::fromStdString(folder)));
}

std::string TExplorerFolder::NewFolder() {
  if (folder_.empty()) return {};
  const std::string path = FreeNewFolderName(folder_);
  std::error_code error;
  // False also when the path already exists, so the caller gets an empty path.
  if (!std::filesystem::create_directory(path, error)) return {};
  const QModelIndex index = model_->index(QString::fromStdString(path));
  // The model loads the folder asynchronously, so the new entry may not have an index yet; then no
  // editing starts, but the path is still returned.
  if (isVisible() && index.isValid()) {
    setCurrentIndex(index);
    edit(index);
  }
  return path;
}

void TExplorerFolder::InvertSelection() {
  const QModelIndex root = rootIndex();
  // Covers the rows the model has loaded so far; Toggle flips each row's state.
  for (int row = 0; row < model_->rowCount(root); ++row)
    selectionModel()->select(model_->index(row, 0, root), QItemSelectionModel::Toggle);
}
