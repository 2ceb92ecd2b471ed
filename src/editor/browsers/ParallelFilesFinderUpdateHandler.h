#pragma once
// Restarts the Files browser when the folder or the subfolder option changes, and tells whether
// its thumbnails are complete: FilesReady is off from the start of a rebuild until its last
// thumbnail is in (commands that work on the browser's files wait for it).

#include <functional>
#include <string>

class TFilesView;

class TParallelFilesFinderUpdateHandler {
 public:
  explicit TParallelFilesFinderUpdateHandler(TFilesView& view) : view_(view) {}

  bool FilesReady() const { return filesReady_; }
  void SetFilesReady(bool ready);
  // Makes the Files tab the active browser page (OnActivateFilesTab) and rebuilds.
  void SetLocation(const std::string& folder);
  void RebuildFilesView();

  // Set by the main window.
  std::function<void()> OnActivateFilesTab;
  // FilesReady changed: the commands' state is refreshed.
  std::function<void()> OnFilesReadyChanged;

 private:
  TFilesView& view_;
  bool filesReady_ = true;
};
