#pragma once
// The steps of the single-file stub: a private folder, the packed files written into it without
// following or replacing anything, the replayer run from there, and the folder removed again.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>
#include <string_view>

#include "publish/SingleFileFormat.h"

namespace vl::extractor {

// The folder under which the private folder is made: $TMPDIR when it is an absolute path, else /tmp.
std::string TemporaryBase();

// Makes a fresh folder `base`/vellumark-show-XXXXXX with mode 0700 (mkdtemp). False with `error`
// set when it cannot be made.
bool MakePrivateFolder(const std::string& base, std::string& folder, std::string& error);

// Writes every packed file of `payload` (parsed from `image`) into `folder`, making the folders that
// relative names need (mode 0700, never through a link). Each file is created
// exclusively and never through a symbolic link: a name that already exists in the folder, in any
// form, fails the whole extraction. The replayer is made executable by the owner; every other file
// is readable and writable by the owner only.
bool WriteFiles(const std::string& folder, std::string_view image, const singlefile::ParseResult& payload,
                std::string& error);

// Removes `folder` and everything in it (symbolic links are removed, never followed).
void RemoveFolder(const std::string& folder);

// Runs the replayer of `folder` with the project's full path as its one argument, from `folder` as
// working folder, without a shell; waits for it. The replayer's exit code, 128 + the signal number
// when a signal ended it, or -1 with `error` set when it could not be started.
int RunReplayer(const std::string& folder, std::string& error);

}  // namespace vl::extractor
