#pragma once
// What a finished publishing run tells the user: how many slides it published and how many files it
// wrote where. The files written are those of the destination that are new or changed since the run
// began, so older files in the folder do not count.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class TPrjData;

namespace vl::output {

struct FileState {
  std::uintmax_t Size = 0;
  std::filesystem::file_time_type Changed;
  bool operator==(const FileState&) const = default;
};
// The regular files below a folder (its sub-folders too) by path; an absent folder has none.
using FolderState = std::map<std::string, FileState>;
FolderState ReadFolderState(const std::string& folder);
// The files of after that before did not have, or had with another size or time of change.
int FilesWritten(const FolderState& before, const FolderState& after);

// The project's slides: its nodes apart from the sound-only ones.
int SlideCount(const TPrjData& project);

// "2 slides published, 5 files written to <destination>.", then, for a show that carries its replayer,
// what the computer it is given to needs to play it.
std::string PublishedSummary(int slides, int files, const std::string& destination,
                             bool withReplayer = false);

}  // namespace vl::output
