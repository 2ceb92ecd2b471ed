#include "editor/browsers/ParallelFilesFinderUpdateHandler.h"

#include "editor/base/JobLog_Prj.h"
#include "editor/browsers/FilesView.h"

void TParallelFilesFinderUpdateHandler::SetFilesReady(bool ready) {
  if (filesReady_ == ready) return;
  filesReady_ = ready;
  if (OnFilesReadyChanged) OnFilesReadyChanged();
}

void TParallelFilesFinderUpdateHandler::SetLocation(const std::string& /*folder*/) {
  // Folder changes are traced: a folder that hangs the browser shows up as an entry without exit.
  PrjJobLog().LogProcEntry("TParallelFilesFinderUpdateHandler", "SetLocation", 2);
  if (OnActivateFilesTab) OnActivateFilesTab();
  RebuildFilesView();
  PrjJobLog().LogProcExit("TParallelFilesFinderUpdateHandler", "SetLocation", 2);
}

void TParallelFilesFinderUpdateHandler::RebuildFilesView() {
  view_.RestartIdleWork();
}
