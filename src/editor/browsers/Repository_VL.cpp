/*
 * TRepository shows the node files stored in its folder as a browser of icon views. The folder is
 * created on construction, but it is read only on first need: FillRepository lists the node files
 * by their number and adds one view with its thumbnail per file. AddToRepository stores a clone of
 * a node under the next free number and then shows the stored file like the others. Files that
 * cannot be read are collected and reported once, after the fill.
 */
#include "editor/browsers/Repository_VL.h"

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <vector>

#include "editor/base/DataFolders_VL.h"
#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/RepositoryCounter_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"
#include "model/NodeMediaPaths.h"
#include "model/PrjData_Prj.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "pool/kestroFileFinder.h"

TRepository::TRepository(QWidget* parent) : TRepository(DefaultFolder(), parent) {}

TRepository::TRepository(const std::string& folder, QWidget* parent)
    : TVL_BrowseViewScrollBox(parent), folder_(folder) {
  setObjectName("Repository");
  std::error_code error;
  // The error code keeps a folder that cannot be made from throwing here.
  std::filesystem::create_directories(folder_, error);
}

std::string TRepository::DefaultFolder() {
  return WritableRoot() + "/Repository";
}

TVLNodeIconView* TRepository::AddNodeFile(const std::string& path) {
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::ProduceNodeData(path, TDefaultPrjProperties::GetInstance(), nullptr);
  TVLNodeIconView* view = CreateNodeIconView(node.release(), Canvas(), true);
  // If the thumbnail fails, the view is deleted before the rethrow, so a half-made item never
  // reaches the list.
  try {
    view->RefreshThumbnail();
  } catch (...) {
    delete view;
    throw;
  }
  return AddItem(view);
}

void TRepository::FillRepository() {
  TksFileFinder finder;
  finder.Path = folder_ + "/";
  TExtCollection::GetInstance().GetFileMask(finder.Mask);
  try {
    finder.search(TksFileFinder::skNumber);
  } catch (const std::exception&) {
    // A name with a number too long to order by: the order of the names will do.
    finder.ClearFound();
    finder.search(TksFileFinder::skFullPath);
  }
  std::vector<std::string> unreadable;
  for (int i = 0; i < finder.FoundCount(); ++i) {
    const std::string& path = finder.FoundPath(i);
    try {
      AddNodeFile(path);
    } catch (const std::exception&) {
      // One damaged file must not hide the rest of the repository.
      unreadable.push_back(path);
    }
    // The window keeps painting during a long fill, but user input waits until the repository is
    // complete.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // This is set even when files were skipped, so EnsureFilled never reads the folder a second
  // time.
  filled_ = true;
  if (!unreadable.empty()) {
    std::string text = "These repository files could not be read and are not shown:";
    for (const std::string& path : unreadable) text += "\n" + path;
    PrjMsgViewer().Error(text);
  }
}

void TRepository::EnsureFilled() {
  if (!filled_) FillRepository();
}

int TRepository::NextNumber() {
  return NextRepositoryNumber(folder_);
}

std::string TRepository::AddToRepository(const TVLNodeData& node) {
  // The fill comes before the new file is written; a later fill would otherwise list that file
  // again beside the view added below.
  EnsureFilled();
  const std::string path = RepositoryNodeFileName(folder_, NextNumber());
  {
    std::unique_ptr<TVLNodeData> copy =
        TVLNodeData::CloneNode(node, TGlobalPrjProperties::GetInstance(), nullptr);
    // Bare media names belong to the project's folder, which the stored copy no longer knows.
    const TPrjData* project = node.GetOwner();
    const vl::FullMediaPaths full(*copy, project ? project->FileName : std::string());
    copy->SaveToNodeFile(path);
  }
  AddNodeFile(path);
  return path;
}
