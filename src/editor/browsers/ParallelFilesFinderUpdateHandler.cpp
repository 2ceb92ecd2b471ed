#include "editor/browsers/ParallelFilesFinderUpdateHandler.h"

#include "editor/browsers/FilesView.h"

void TParallelFilesFinderUpdateHandler::SetFilesReady(bool ready) {
  if (filesReady_ == ready) return;
  filesReady_ = ready;
  if (OnFilesReadyChanged) OnFilesReadyChanged();
}

void TParallelFilesFinderUpdateHandler::SetLocation(const std::string& /*folder*/) {
  if (OnActivateFilesTab) OnActivateFilesTab();
  RebuildFilesView();
}

void TParallelFilesFinderUpdateHandler::RebuildFilesView() {
  view_.RestartIdleWork();
}
