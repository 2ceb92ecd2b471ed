#include "editor/project/UndoHandler_VL.h"

#include <utility>

#include "model/FrameObjectOwner.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/kestroUtils.h"

namespace {

// A copied value list holds an own value wherever its fresh object had one or the copy made one from
// an inherited or default value; the snapshot must write exactly what the project wrote, so every value
// without an own value in the source has none in the copy either.
void KeepUnsetValuesUnset(const TPropValueList& source, TPropValueList& copy) {
  for (int i = 0; i < source.GetCount() && i < copy.GetCount(); ++i) {
    const TPropValue* from = source.ExistingValue(i);
    TPropValue* to = copy.ExistingValue(i);
    if (from != nullptr && to != nullptr && !from->HasValue) to->HasValue = false;
  }
}

void KeepUnsetValuesUnset(const TPrjDataSaved& source, TPrjDataSaved& copy) {
  int at = 0;
  for (int i = 0; i < source.GetCount(); ++i) {
    TVLNodeData* from = source.GetItem(i);
    if (from == nullptr) continue;
    TVLNodeData* to = copy.GetItem(at++);
    if (to == nullptr) continue;
    KeepUnsetValuesUnset(*from->Props, *to->Props);
    auto* fromFrame = dynamic_cast<vl::FrameObjectOwner*>(from);
    auto* toFrame = dynamic_cast<vl::FrameObjectOwner*>(to);
    if (fromFrame == nullptr || toFrame == nullptr) continue;
    const TVLObjectList& fromObjects = fromFrame->Objects();
    const TVLObjectList& toObjects = toFrame->Objects();
    for (int j = 0; j < fromObjects.Count() && j < toObjects.Count(); ++j) {
      const TVLObject* fromObject = fromObjects.Get(j);
      TVLObject* toObject = toObjects.Get(j);
      if (fromObject != nullptr && toObject != nullptr)
        KeepUnsetValuesUnset(fromObject->Props, toObject->Props);
    }
  }
}

}  // namespace

TUndoItem::~TUndoItem() = default;

TProjectChangeUndoItem::TProjectChangeUndoItem(const TPrjDataSaved& project, int currentIndex)
    : snapshot_(std::make_unique<TPrjDataSaved>()), currentIndex_(currentIndex) {
  snapshot_->Assign(project);
  // Assign leaves the styles alone; a project's own styles are part of what a command may change.
  snapshot_->Styles->AssignFrom(*project.Styles);
  KeepUnsetValuesUnset(project, *snapshot_);
  // The restored project differs from what was last saved whenever a save came after this step,
  // so it always comes back modified: closing then asks rather than losing the saved state.
  snapshot_->Modified = true;
}

void TProjectChangeUndoItem::Apply(TUndoTarget& target) {
  if (!snapshot_) return;
  target.ReplaceProject(std::move(snapshot_));
  target.SelectCurrent(currentIndex_);
}

void TUndoHandler::Record(const std::string& caption, const TPrjDataSaved& project, int currentIndex) {
  auto item = std::make_unique<TProjectChangeUndoItem>(project, currentIndex);
  item->Description = ksUtils().PlainCaption(caption);
  older_ = std::move(newest_);
  newest_ = std::move(item);
}

void TUndoHandler::RecordProject(const std::string& caption, const TPrjDataSaved& project, int currentIndex) {
  Record("Project -> " + caption, project, currentIndex);
}

void TUndoHandler::RecordThumbnail(const std::string& caption, const TPrjDataSaved& project,
                                   int currentIndex) {
  Record("Thumbnail -> " + caption, project, currentIndex);
}

std::string TUndoHandler::GetUndoDescription() const {
  if (!newest_ || newest_->Description.empty()) return {};
  return "'" + newest_->Description + "'";
}

void TUndoHandler::DropLast() {
  newest_ = std::move(older_);
}

void TUndoHandler::Clear() {
  newest_.reset();
  older_.reset();
}

void TUndoHandler::Undo(TUndoTarget& target) {
  if (!newest_) return;
  // Both steps are forgotten before the target sees the project, so a target that records or asks
  // CanUndo while it rebuilds finds a consistent, empty handler.
  std::unique_ptr<TUndoItem> item = std::move(newest_);
  older_.reset();
  item->Apply(target);
}
