/*
 * Publishes a preview of the open project, or of a folder's files, into this process's temporary
 * folder and then starts the replayer on it. RunProject and RunFolder turn away empty input and
 * stop the audio, then hand over to PreviewProject, which publishes a copy of the project with an
 * optional confirmed slide range, or PreviewFolder, which builds a new project from clones sized
 * to the screen. Both end in PublishAndStart, which runs a preview visitor under a cancellable
 * progress and starts the replayer only when publishing succeeded. The folder name carries the
 * process id, which is what lets leftover folders of ended editors be found and removed.
 */
#include "editor/project/PreviewRun_VL.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/project/ProgressReporter_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "platform/widgets/ProgramRunner.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroProgress.h"
#include "pool/Exceptions.h"
#include "pool/RunLeftovers.h"
#include "pool/kestroEssentials.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace vl {

namespace {

// The same prefix names the preview folder and is what the dead-run cleanup looks for, so the two
// stay in step.
constexpr const char* kPreviewPrefix = "DtaSdr34-";

std::string FolderHint(const std::string& caption) {
  const std::string option = "\"" + caption + "\"";
  return "You have selected the " + option + " option.\r\n\r\nUsing the " + option +
         " option will automatically show the files in the currently selected folder as a slide show. "
         "\r\n\r\nTo make a real slide show that can be edited and distributed, you create a slide show "
         "project instead, and add the thumbnails from the \"Files\" tab to the slide show project. After "
         "this you output the project. \r\nYou can do this using these steps:\r\n1. Select the menu option "
         "\"Create New Project\" from the \"File\" menu. \r\n2. Select the option \"Add All Thumbnails\" "
         "from the \"Project\" menu. \r\n3. The project can now be 'output' using the \"Output\" option "
         "from the \"Project\" menu";
}

}  // namespace

// The selection is taken by value so that sorting leaves the caller's list alone; {7, 5, 6} gives
// (5, 7), while {5, 7} or a duplicate such as {5, 5} breaks the run and gives nothing.
std::optional<std::pair<int, int>> SelectedSlideRange(std::vector<int> selected) {
  if (selected.size() < 2) return std::nullopt;
  std::sort(selected.begin(), selected.end());
  for (size_t i = 1; i < selected.size(); ++i)
    if (selected[i] != selected[i - 1] + 1) return std::nullopt;
  return std::make_pair(selected.front(), selected.back());
}

std::string TPreviewRun::PreviewFolder() {
  // One folder per editor process, so two editors previewing at once do not write over each other.
  return ksEssentials().TempDir() + kPreviewPrefix + std::to_string(::getpid());
}

// The error_code overload keeps filesystem failures from throwing; the try covers an exception
// raised while building the folder's path.
void TPreviewRun::RemovePreviewFolder() noexcept {
  try {
    std::error_code ignored;
    std::filesystem::remove_all(PreviewFolder(), ignored);
  } catch (const std::exception&) {
    // No temporary folder at all: there is no preview folder either.
  }
}

int TPreviewRun::RemoveDeadPreviewFolders(const std::string& tempDir) {
  return RemoveLeftoversOfDeadRuns(tempDir, kPreviewPrefix, '\0', LeftoverKind::Folder);
}

// The first argument is the published project file inside folder, the second the no-splash flag.
std::vector<std::string> TPreviewRun::ReplayerArguments(const std::string& folder) {
  return {folder + "/" + TPrjVisitorOutput::ProjectFileName, kNoSplashParameter};
}

bool TPreviewRun::RunProject(const TPrjDataSaved& project, const std::vector<int>& selected,
                             const std::string& caption) {
  // An empty project stops here, before the audio is stopped.
  if (project.GetCount() == 0) {
    PrjMsgViewer().Info(kNoSlidesText, true);
    return false;
  }
  if (StopAudio) StopAudio();
  return PreviewProject(project, selected, caption);
}

bool TPreviewRun::RunFolder(const std::vector<const TVLNodeData*>& items, int screenWidth, int screenHeight,
                            const std::string& caption) {
  if (items.empty()) {
    PrjMsgViewer().Info(kNoFilesText, true);
    return false;
  }
  // The hint is shown on every Run Folder, before the busy cursor, which then covers publishing
  // and the replayer's run.
  PrjMsgViewer().Info(FolderHint(caption), true);
  BusyScope busy;
  if (StopAudio) StopAudio();
  return PreviewFolder(items, screenWidth, screenHeight, caption);
}

bool TPreviewRun::PreviewProject(const TPrjDataSaved& project, const std::vector<int>& selected,
                                 const std::string& caption) {
  // Publishing works on a copy, so turning off the maximum size leaves the open project unchanged.
  auto copy = std::make_unique<TPrjDataSaved>();
  copy->Assign(project);
  copy->SetUseMaxSize(false);
  std::optional<std::pair<int, int>> range = SelectedSlideRange(selected);
  // A range the user declines is dropped and the whole project is published; with no range at all,
  // the hint on selecting one is shown instead.
  if (range) {
    if (!PrjMsgViewer().Confirm(kRangeQuestion)) range.reset();
  } else {
    PrjMsgViewer().Info(kRangeHint, true);
  }
  return PublishAndStart(*copy, false, range, caption);
}

bool TPreviewRun::PreviewFolder(const std::vector<const TVLNodeData*>& items, int screenWidth,
                                int screenHeight, const std::string& caption) {
  auto project = std::make_unique<TPrjDataSaved>();
  project->SetFrameWidth(screenWidth);
  project->SetFrameHeight(screenHeight);
  for (const TVLNodeData* item : items) {
    std::unique_ptr<TVLNodeData> node = TVLNodeData::CloneNode(*item, project->Settings.get(), project.get());
    if (auto* image = dynamic_cast<TImageNodeData*>(node.get())) {
      // The show's own auto-advance applies, not whatever each file's node carried.
      if (TPropValue* value = image->Props->ValueByName("UseTimeOut")) value->SetInherited();
      image->SetFrameWidth(screenWidth);
      image->SetFrameHeight(screenHeight);
    }
    // Every cloned item is a ShortCut, referring to its file rather than owning it.
    node->SetShortCut(true);
    project->AddNode(std::move(node));
  }
  return PublishAndStart(*project, true, std::nullopt, caption);
}

bool TPreviewRun::PublishAndStart(TPrjDataSaved& project, bool folderShow,
                                  std::optional<std::pair<int, int>> range, const std::string& caption) {
  TksProgress progress;
  progress.Options = poCancelButton | poShowImmediately;
  progress.SeperateSubJobUnits = true;
  ProgressReporter reporter(progress);

  const std::string folder = PreviewFolder();
  // The folder may already hold the previous preview of this process, which publishing writes
  // over; this overload throws when the folder cannot be created.
  std::filesystem::create_directories(folder);

  std::unique_ptr<TPrjVisitorOutput> visitor = ProduceVisitor(TPrjVisitorOutput::PurposePreview);
  TPublishSettings settings = PreviewPublishSettings(folder);
  settings.JobTitle = "Preparing \"" + caption + "\"";
  if (folderShow) {
    // Camera files become JPEG pictures without their slides' texts; a project's slides stay BMP.
    settings.Format = 2;
    settings.DropImageSlideTexts = true;
  }
  visitor->Setup(&project, settings, &reporter);
  if (range) {
    visitor->RangeFirst = range->first;
    visitor->RangeLast = range->second;
  }
  // The hook sees the visitor after Setup and after the range is set, so it can adjust either
  // before the run.
  if (OnSetUp) OnSetUp(*visitor);

  bool published = false;
  try {
    // The visitor is told whether a range limits the run, matching the RangeFirst and RangeLast
    // set above.
    published = visitor->Run(range.has_value());
  } catch (const EAbort&) {
    // The visitor has shown why publishing failed.
  }
  // The visitor is destroyed before the repaint and before the editor waits on the replayer; the
  // repaint happens even when publishing failed.
  visitor.reset();
  if (folderShow && Repaint) Repaint();
  if (!published) return false;
  return StartReplayer(folder);
}

bool TPreviewRun::StartReplayer(const std::string& folder) {
  const std::vector<std::string> arguments = ReplayerArguments(folder);
  // With Runner set nothing is started here; otherwise ProgramRunner runs the replayer with the
  // preview folder as its working folder.
  if (Runner) return Runner(Program, arguments);
  ProgramRunner runner;
  runner.Program = Program;
  runner.Arguments = arguments;
  runner.Folder = folder;
  return runner.Run();
}

}  // namespace vl
