#pragma once
// Which file this program runs from, named as the dynamic loader named it when it took the program's
// libraries from beside it.

#include <string>

namespace vl {

// Whether the program was started by naming its file to the dynamic loader (the loader is then the
// file the system started, and /proc/self/exe leads to the loader). The single file's stub starts its
// replayer so, as "/proc/self/fd/<folder>/Start.exe", so that the replayer's libraries are found
// through the folder's descriptor rather than through a folder name another user may rename.
bool StartedThroughLoader();

// The program's file: the name it was given to the loader by when it was started so (its libraries
// and plugins are then to be taken from beside that name, never from where /proc/self/exe leads; a
// relative name is taken against the folder the program started in), else where /proc/self/exe
// leads. "" when neither is known. Ask it first at the program's start: the answer is kept.
std::string ProgramFile();

}  // namespace vl
