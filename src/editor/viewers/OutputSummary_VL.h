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
// The state without the replayer that publishing lays beside a show in folder: "Start.exe", its
// "qt.conf" and everything below "StartLibs". What is left are the show's own files.
FolderState WithoutReplayer(FolderState state, const std::string& folder);

// The project's slides: its nodes apart from the sound-only ones.
int SlideCount(const TPrjData& project);

// How a show carries its replayer: not at all, as files beside the show's own, or packed with them into
// the single file.
enum class TCarriedReplayer { None, Beside, Packed };

// "2 slides published, 5 files written to <destination>." For a show whose replayer lies beside it,
// files counts the show's own files, "besides the replayer and its libraries"; for a show that carries
// its replayer either way, the summary ends with what the computer it is given to needs to play it.
std::string PublishedSummary(int slides, int files, const std::string& destination,
                             TCarriedReplayer replayer = TCarriedReplayer::None);

}  // namespace vl::output
