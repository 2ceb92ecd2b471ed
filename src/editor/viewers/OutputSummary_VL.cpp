/*
 * Counts what a publishing run produced by taking a snapshot of the destination before and after,
 * dropping the replayer's files, and comparing the two. SlideCount and PublishedSummary then turn
 * the numbers into the message shown. Snapshots key files by the path string the directory
 * iterator yields, so the two snapshots compare only when read with the same folder text.
 */
#include "editor/viewers/OutputSummary_VL.h"

#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "publish/ReplayerBundle.h"

namespace fs = std::filesystem;

namespace vl::output {
namespace {

// Gives "1 slide", "0 slides", "2 files".
std::string Counted(int count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

FolderState ReadFolderState(const std::string& folder) {
  FolderState state;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // A folder that cannot be opened, such as one not yet created, gives an empty state, so every
  // file found after the run counts as written.
  if (error) return state;
  for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::error_code entryError;
    if (!it->is_regular_file(entryError)) continue;
    FileState file;
    file.Size = it->file_size(entryError);
    file.Changed = it->last_write_time(entryError);
    // An entry whose size or time cannot be read is left out.
    if (!entryError) state.emplace(it->path().string(), file);
  }
  return state;
}

int FilesWritten(const FolderState& before, const FolderState& after) {
  int written = 0;
  for (const auto& [path, file] : after) {
    const auto old = before.find(path);
    // Files that were present before but are gone after are not counted.
    if (old == before.end() || !(old->second == file)) ++written;
  }
  return written;
}

FolderState WithoutReplayer(FolderState state, const std::string& folder) {
  std::string root = folder;
  // Adds a single "/" when needed, so "/out" and "/out/" both give the prefix "/out/".
  if (root.empty() || root.back() != '/') root += '/';
  const std::string libraries = root + kReplayerLibraryFolder + "/";
  state.erase(root + kReplayerFile);
  state.erase(root + kReplayerQtConf);
  std::erase_if(state, [&](const auto& entry) { return entry.first.starts_with(libraries); });
  return state;
}

int SlideCount(const TPrjData& project) {
  int slides = 0;
  for (int i = 0; i < project.GetCount(); ++i) {
    const TVLNodeData* node = project.GetItem(i);
    if (node == nullptr) continue;
    const int kind = node->GetKind();
    // Sound, MIDI and audio nodes are not counted as slides.
    if (kind != TVLNodeData::KindSound && kind != TVLNodeData::KindMidi && kind != TVLNodeData::KindAudio)
      ++slides;
  }
  return slides;
}

std::string PublishedSummary(int slides, int files, const std::string& destination,
                             TCarriedReplayer replayer) {
  std::string done =
      Counted(slides, "slide") + " published, " + Counted(files, "file") + " written to " + destination;
  if (replayer == TCarriedReplayer::Beside) done += ", besides the replayer and its libraries";
  done += ".";
  // For 1 slide, 3 files and Beside: "1 slide published, 3 files written to /out, besides the
  // replayer and its libraries." followed by ReplayerNeeds().
  return replayer == TCarriedReplayer::None ? done : done + " " + ReplayerNeeds();
}

}  // namespace vl::output
