#include "editor/viewers/ViewerActions_VL.h"

#include <QAction>
#include <QMenu>

#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/NodeData_Prj.h"

bool DeletingFromPreviewer = false;

namespace {
TViewerActions* instance = nullptr;
}

TViewerActions* ViewerActions() {
  return instance;
}

namespace vl::viewers {

unsigned PreviewKinds() {
  return (1u << TVLNodeData::KindSlide) | (1u << TVLNodeData::KindImage) | (1u << TVLNodeData::KindFrame);
}

ActionStates UpdateActionStates(const ViewerState& s) {
  ActionStates a;
  const bool active = s.previewerExists && s.hasView && !s.busy;
  a.zoomIn = active && s.canZoomIn;
  a.zoomOut = active && s.canZoomOut;
  a.zoomRect = active && s.canZoomRect;
  a.adjust = active && s.canAdjust;
  a.floating = active;
  a.next = active && !s.docked && s.hasIndex && s.hasNext;
  a.previous = active && !s.docked && s.hasIndex && s.hasPrevious;
  a.deleteFile = s.previewerExists && !s.showsBitmap && !s.editorOwnsNode;
  a.deleteSlide = s.projectActive && !s.editorOwnsNode;
  return a;
}

}  // namespace vl::viewers

TViewerActions::TViewerActions(TViewerHost& host, QObject* parent) : QObject(parent), host_(host) {
  instance = this;
}

TViewerActions::~TViewerActions() {
  previewer_.reset();
  if (instance == this) instance = nullptr;
}

TViewControllerForm& TViewerActions::EnsurePreviewer() {
  if (!previewer_) previewer_ = std::make_unique<TViewControllerForm>(*this);
  return *previewer_;
}

void TViewerActions::ViewCurrentThumbnail(bool) {}
void TViewerActions::ViewFrameNode(TVLNodeData*) {}
void TViewerActions::ViewBitmap(const vl::Bitmap32&) {}
bool TViewerActions::HasView() const {
  return previewer_ && previewer_->HasView();
}
void TViewerActions::ClosePreviewer() {}
void TViewerActions::FreePreviewer() {
  previewer_.reset();
}
void TViewerActions::SetEditorOwnsNode(bool owns) {
  editorOwnsNode_ = owns;
  UpdateActionStates();
}
void TViewerActions::PreferencesChanged() {}
void TViewerActions::UpdateActionStates() {}
void TViewerActions::SetCurrentIndex(int index) {
  index_ = index;
}
