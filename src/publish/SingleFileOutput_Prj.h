#pragma once
// What a published show looks like beside its folder: the CD autorun file and the single-file
// executable, which is the extractor stub followed by every file of the work folder in the layout of
// SingleFileFormat.h.

#include <string>

// The work folder of single-file mode: the private temporary folder + "VellumarkSingleFileWorkDir".
std::string SingleFileWorkFolder();

// Makes `folder` if needed and removes everything in it (symbolic links are removed, never
// followed). Raises EFCreateError naming the folder when it cannot be made or emptied: a show
// packed from a folder that still holds an earlier show's files would carry them along.
void EmptySingleFileWorkFolder(const std::string& folder);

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
