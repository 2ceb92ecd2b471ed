#include "editor/browsers/FilesView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollBar>

#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/kestroFileFinder.h"

TFilesView::TFilesView(QWidget* parent)
    : TVL_BrowseViewScrollBox(parent),
      finder_(std::make_unique<TksFileFinder>()),
      alive_(std::make_shared<bool>(true)) {
  setObjectName("FilesView");
  finder_->OnFileFound = [this](TksFileFinder&, const std::string&, const TFoundInfo& info) {
    FileFound(info);
  };
}

TFilesView::~TFilesView() {
  *alive_ = false;
  SetBusyCursor(false);
}

void TFilesView::SetFolder(const std::string& folder, bool includeSubfolders) {
  folder_ = folder;
  recurse_ = includeSubfolders;
  handler_.SetLocation(folder);
}

void TFilesView::Rebuild() {
  handler_.RebuildFilesView();
}

void TFilesView::RestartIdleWork() {
  if (finder_->Running()) {
    finder_->Stop();
    searchCancelled_ = true;
  }
  ClearSelection();
  active_ = true;
  step_ = 0;
  if (OnIdleWorkPending) OnIdleWorkPending();
}

bool TFilesView::IdleStep() {
  if (!active_) return false;
  switch (step_) {
    case 0:
      Step0();
      break;
    case 1:
      Step1();
      break;
    default:
      Step2();
      break;
  }
  // The next step should not wait for the pump's tick.
  if (active_ && OnIdleWorkPending) OnIdleWorkPending();
  return true;
}

void TFilesView::Step0() {
  keptScrollPosition_ = folder_ == lastFolder_ ? verticalScrollBar()->value() : 0;
  lastFolder_ = folder_;
  SetBusyCursor(true);
  handler_.SetFilesReady(false);
  Hint("Searching for files...");
  ClearSelection();
  ClearItems();
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  finder_->Path = path;
  finder_->Recurse = recurse_;
  TExtCollection::GetInstance().GetFileMask(finder_->Mask);
  searchCancelled_ = false;
  const std::shared_ptr<bool> alive = alive_;
  if (!path.empty()) finder_->search(static_cast<std::uint8_t>(sortKey_));
  // The search serves events: the view may be gone, or a new folder may have cancelled it.
  if (!*alive) return;
  Hint("");
  if (searchCancelled_) return;
  if (OnStatusInfo) OnStatusInfo();
  Hint("Loading thumbnail images...");
  thumbIndex_ = 0;
  step_ = 1;
}

void TFilesView::Step1() {
  if (thumbIndex_ >= Count()) {
    step_ = 2;
    return;
  }
  if (QCoreApplication::closingDown()) {
    active_ = false;
    SetBusyCursor(false);
    return;
  }
  TVLNodeIconView* view = Items(thumbIndex_++);
  try {
    view->RefreshThumbnail();
  } catch (const std::exception& e) {
    // Whatever one file does, the others still get their thumbnails.
    view->SetThumbnail(TGfxMachine::InBitmapToBitmap(*TGfxMachine::LoadErrorPicture(e.what())));
  }
}

void TFilesView::Step2() {
  handler_.SetFilesReady(true);
  Hint("");
  SetBusyCursor(false);
  active_ = false;
  if (keptScrollPosition_ != 0) verticalScrollBar()->setValue(keptScrollPosition_);
}

void TFilesView::FileFound(const TFoundInfo& info) {
  TVLNodeIconView* view = nullptr;
  try {
    view = CreateFileIconView(Canvas(), info);
  } catch (const std::exception&) {
    // A node file that cannot be read is left out of the browser.
    return;
  }
  const std::string relative = info.FullPath.substr(std::min(finder_->Path.size(), info.FullPath.size()));
  view->SetInSubfolder(relative.find('/') != std::string::npos);
  if (IsUsedInProject && IsUsedInProject(info.FullPath)) view->SetUsedInProject(true);
  AddItem(view);
}

void TFilesView::Hint(const std::string& text) {
  if (OnHint) OnHint(text);
}

void TFilesView::SetBusyCursor(bool busy) {
  if (busy == busyCursor_ || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  busyCursor_ = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}
