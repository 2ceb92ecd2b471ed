#pragma once
// Handing files and web addresses to the desktop, and copying, moving and deleting files.
//
// Paths use "/" between folders. Copies raise on failure (EFOpenError when the source cannot be
// read, EFCreateError when the target cannot be written; the text names both files and the system's
// reason) and replace an existing target atomically, so a failed copy leaves the old file whole.
// Deletes report success as their result.

#include <cstdint>
#include <string>

// What ShellRun returns: above 32 when the program or document was started, as callers test.
constexpr int kShellRunStarted = 42;
constexpr int kShellRunFailed = 2;

// Starts FileName with Parameters (split into arguments like a command line: blanks separate,
// double quotes group) in Folder when it is an executable file; any other file, folder or address
// is opened with the program the desktop associates with it. ShowCommand is accepted for callers'
// sake; the desktop decides how windows show.
int ShellRun(const std::string& fileName, const std::string& parameters, const std::string& folder,
             int showCommand);
// ShellRun (FileName, "", "", ...) > 32.
bool ShellOpenDocument(const std::string& fileName);
// Opens "http://" + Address; when that fails, informs the user where the information is.
void OpenWebAddress(const std::string& address);

// The size in bytes of the first entry matching FileName (the name part may hold the wildcards * and
// ?; a folder counts as 0 bytes), or -1 when nothing matches.
std::int64_t FileSizeOf(const std::string& fileName);

// Deletes the NUL-separated names in Files; a name part may hold the wildcards * and ? ("*.*" is
// everything), and matching folders go with their content. A wildcard whose folder part is empty,
// the root or the home folder is refused. With AllowUndo the items go to the trash. With Confirm the
// user is asked first. ShowProgress is accepted for callers' sake; nothing shows progress. True
// when everything named was deleted: a plain name that does not exist is a failure, a wildcard
// that matches nothing is not. Deleting stops at the first failure.
bool ShellDeleteFiles(const std::string& files, bool allowUndo, bool confirm, bool showProgress);
// ShellDeleteFiles with undo always on.
bool MoveToRecycleBin(const std::string& files, bool confirm);

// Copies Source (a file, or a folder with its content) to Destination without asking, replacing
// what is there; when Destination is an existing folder, the copy goes into it. Missing folders of
// the target are created. A file copied onto itself stays as it is.
void ShellCopy(const std::string& source, const std::string& destination);
void CopyFileTo(const std::string& source, const std::string& destination);
// CopyFileTo (Source, Folder + the file name of Source). When the copy fails, an error box says so
// and the error is raised again.
void CopyFileToFolder(const std::string& source, const std::string& folder);
// With AskOverwrite and an existing Destination, asks first; No leaves it untouched.
void CopyFileConfirm(const std::string& source, const std::string& destination, bool askOverwrite);
// Copies SourceFolder/Name to DestinationFolder/Name; a folder that is not absolute is taken from
// the program folder. Runs of separators collapse; "\" counts as a separator.
void CopyRelativeFile(const std::string& name, const std::string& destinationFolder,
                      const std::string& sourceFolder, bool askOverwrite);

// True when the folder of Path is the root folder "/".
bool IsDriveRoot(const std::string& path);
