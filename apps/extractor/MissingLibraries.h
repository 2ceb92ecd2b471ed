#pragma once
// Which libraries the replayer's loader could not find on this computer, all of them: the loader stops
// at the first, and names it through a path the person never saw.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>
#include <vector>

namespace vl::extractor {

// The libraries that the dynamic loader `loader` finds neither beside the program `program` nor on
// this computer, for the program and every library it loads, in the loader's order and each once:
// asked of the loader itself (as ldd asks it), with the open folder `folderFd` kept open
// for it, since `program` may be named through it. Empty when the loader cannot say.
std::vector<std::string> LibrariesNotFound(const std::string& loader, const std::string& program,
                                           int folderFd);

// What the person is told when the replayer lacks the libraries `missing` (not empty).
std::string MissingLibrariesReason(const std::vector<std::string>& missing);

}  // namespace vl::extractor
