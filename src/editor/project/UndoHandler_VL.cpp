#include "editor/project/UndoHandler_VL.h"

#include <utility>

#include "pool/kestroUtils.h"

TUndoItem::~TUndoItem() = default;

TProjectChangeUndoItem::TProjectChangeUndoItem(const TPrjDataSaved& project, int currentIndex)
    : snapshot_(std::make_unique<TPrjDataSaved>()), currentIndex_(currentIndex) {
  snapshot_->Assign(project);
  // Assign leaves the styles alone; a project's own styles are part of what a command may change.
  snapshot_->Styles->AssignFrom(*project.Styles);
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
