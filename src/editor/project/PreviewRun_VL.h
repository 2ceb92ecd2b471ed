#pragma once
// Previewing a show: the open project (or a range of its slides), or every file of the Files
// browser's folder, is published for preview into the editor's own temporary folder and the replayer
// is started on the result without its splash and outro. The editor waits until the replayer ends
// (the program runner keeps the windows painted but takes no input). The preview folder is kept and
// written over by the next run of the same editor; it is removed when the editor ends, and the next
// editor to start removes those of editors that ended without doing so.
//
// The replayer is started through Runner, so tests can record the program and its arguments
// without starting anything.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TksProgress;
class TPrjDataSaved;
class TPrjVisitorOutput;
class TVLNodeData;

namespace vl {

// The first and last index of a selection that is one unbroken run of at least two slides (in any
// order); nothing for no selection, a single slide or a selection with gaps.
std::optional<std::pair<int, int>> SelectedSlideRange(std::vector<int> selected);

class TPreviewRun {
 public:
  static constexpr const char* kNoSplashParameter = "38406NoSplash";
  static constexpr const char* kNoSlidesText = "There are no slides in the project";
  static constexpr const char* kNoFilesText = "There are no slides to view";
  static constexpr const char* kRangeQuestion =
      "You have selected a range of slides. Do you want to only use those slides?";
  static constexpr const char* kRangeHint =
      "You can preview smaller fragments of the slide show by selecting a range of slides you want to "
      "include in the preview before previewing";

  // The replayer's path (the program folder's "Elements/Start.exe" in the editor).
  std::string Program;
  // Starts the program with the arguments and waits until it ends; false when it could not start.
  // Unset: vl::ProgramRunner, which reports the failure itself.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> Runner;
  // Stops the audio preview before a run; may stay unset.
  std::function<void()> StopAudio;
  // Repaints the main window once a folder has been published; may stay unset.
  std::function<void()> Repaint;
  // Called with the visitor once it is set up, before it runs; may stay unset.
  std::function<void(TPrjVisitorOutput&)> OnSetUp;

  // The run's own folder: the temporary folder + "DtaSdr34-<process id>".
  static std::string PreviewFolder();
  // Removes this process's preview folder with its content; failures are ignored (the next start
  // of an editor removes what is left).
  static void RemovePreviewFolder() noexcept;
  // Removes the preview folders in tempDir of editors whose process no longer exists (folders of
  // running editors stay); returns how many.
  static int RemoveDeadPreviewFolders(const std::string& tempDir);
  // The replayer's arguments for a show published into folder.
  static std::vector<std::string> ReplayerArguments(const std::string& folder);

  // The Run command: stops with a notice when the project has no slides, else stops the audio and
  // previews. selected: the project list's selected indexes. True when the replayer ran.
  bool RunProject(const TPrjDataSaved& project, const std::vector<int>& selected, const std::string& caption);
  // The Run Folder command over the Files view's nodes in view order; screen: its size in pixels.
  bool RunFolder(const std::vector<const TVLNodeData*>& items, int screenWidth, int screenHeight,
                 const std::string& caption);

  // Publishes a copy of the project (only the selected range when the user agrees) and starts the
  // replayer on it. False when publishing failed or was cancelled (nothing starts) or the replayer
  // could not start. caption: the command's plain caption, shown in the progress title.
  bool PreviewProject(const TPrjDataSaved& project, const std::vector<int>& selected,
                      const std::string& caption);
  // Publishes a new project holding a copy of every item, sized to the screen, and starts the
  // replayer on it.
  bool PreviewFolder(const std::vector<const TVLNodeData*>& items, int screenWidth, int screenHeight,
                     const std::string& caption);

 private:
  // Sets the visitor up with the preview settings and runs it under a progress with Cancel; then
  // starts the replayer when publishing succeeded.
  bool PublishAndStart(TPrjDataSaved& project, bool folderShow, std::optional<std::pair<int, int>> range,
                       const std::string& caption);
  bool StartReplayer(const std::string& folder);
};

}  // namespace vl
