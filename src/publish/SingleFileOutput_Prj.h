#pragma once
// What a published show looks like beside its folder: the CD autorun file and the single-file
// executable, which is the extractor stub followed by every file of the work folder in the layout of
// SingleFileFormat.h.

#include <string>

// The work folder of one single-file run: a fresh private folder "VellumarkSingleFileWork-<process
// id>-XXXXXX" in the temporary folder, so that runs going on at the same time (two editors, the
// editor and the command-line tool) never see each other's files. It is removed with everything in
// it when the object goes, however the run ends; one left by a run that was killed is removed by
// RemoveDeadSingleFileWorkFolders.
class TSingleFileWorkFolder {
 public:
  static constexpr const char* kPrefix = "VellumarkSingleFileWork-";

  // Raises EFCreateError naming the folder when it cannot be made.
  TSingleFileWorkFolder();
  TSingleFileWorkFolder(const TSingleFileWorkFolder&) = delete;
  TSingleFileWorkFolder& operator=(const TSingleFileWorkFolder&) = delete;
  ~TSingleFileWorkFolder();

  // Without trailing "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Removes the work folders in `tempDir` of runs whose process no longer exists; returns how many.
int RemoveDeadSingleFileWorkFolders(const std::string& tempDir);

// Replaces "AUTORUN.INF" in `destFolder` by the two lines "[Autorun]" and Open="`exeName`", each
// ended by CR LF.
void WriteAutorunInf(const std::string& destFolder, const std::string& exeName);

// The stub that single-file shows start with: "Elements/Extractor.exe" in the program folder.
std::string ExtractorStubPath();

// Writes the executable `destFolder`/`exeName`: the whole file `stubPath`, then one entry per
// regular file of `workFolder` (subfolders and symbolic links are skipped; entries in byte order of
// their names), then the check word and the stub size. A file named exactly "AUTORUN.INF" is copied
// into `destFolder` instead of being packed. The executable replaces an old one only once it is
// complete, and it is executable. A missing stub raises EFOpenError; a name the stub would refuse,
// a file of 4 GiB or more or any read or write error raises an exception naming the file, and
// leaves no partial executable. Returns the executable's full path.
std::string PackSingleFile(const std::string& stubPath, const std::string& workFolder,
                           const std::string& destFolder, const std::string& exeName);
