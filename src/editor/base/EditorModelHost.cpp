/*
 * Routes the show model's host calls to the editor. Notices are posted to whatever QObject
 * NoticeTarget supplies, questions go to the message viewer, and preference values come from the
 * installed providers, any of which may be empty. ProjectChanged and ProjectNotModified share
 * changedPendingFor_, which keeps changed notices to one in flight per target.
 */
#include "editor/base/EditorModelHost.h"

#include "editor/base/Config_VL.h"
#include "editor/base/MsgDlg_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/gfx/Utils_VL.h"
#include "platform/widgets/PostedMessage.h"

void TEditorModelHost::Post(int message) {
  QObject* target = NoticeTarget ? NoticeTarget() : nullptr;
  if (target) vl::PostMessage(target, message);
}

void TEditorModelHost::ProjectChanged(const TPrjData*) {
  QObject* target = NoticeTarget ? NoticeTarget() : nullptr;
  // A notice already pending for this target is not repeated; the QPointer clears itself when the
  // target is destroyed, so a new target can post again.
  if (target == nullptr || changedPendingFor_ == target) return;
  changedPendingFor_ = target;
  vl::PostMessage(target, kProjectChangedMessage);
}

void TEditorModelHost::ProjectNotModified(const TPrjData*) {
  // Cleared before posting so that the next change posts a fresh changed notice after this one.
  changedPendingFor_ = nullptr;
  Post(kProjectNotModifiedMessage);
}

bool TEditorModelHost::LocateMissingFile(std::string& fileName, const TPrjData* project,
                                         const std::string& description) {
  // With no project, an empty project file name is passed on.
  return TVLUtils::LocateMissingFile(fileName, project ? project->FileName : std::string(), description);
}

TPrjData* TEditorModelHost::CurrentProject() {
  return OpenProject ? OpenProject() : nullptr;
}

TElementStyles* TEditorModelHost::DefaultElementStyles() {
  return DefaultStyles ? DefaultStyles() : nullptr;
}

void TEditorModelHost::InformSilenceable(const std::string&, const std::string& text) {
  PrjMsgViewer().Info(text, true);
}

bool TEditorModelHost::SaveAllProps() const {
  return PrjConfig().GetSaveAllProps();
}

void TEditorModelHost::GetThumbnailSize(int& width, int& height) const {
  if (ThumbnailSize) {
    ThumbnailSize(width, height);
  } else {
    // The base class default applies while no provider is installed.
    vl::ModelHost::GetThumbnailSize(width, height);
  }
}

bool TEditorModelHost::ConfirmNoToAll(const std::string& text) {
  return PrjMsgViewer().ConfirmNoToAll(text);
}

void TEditorModelHost::ResetNoToAll() {
  PrjMsgViewer().ResetNoToAll();
}
