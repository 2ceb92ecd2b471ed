#pragma once
// Runs the replayer unpacked by the single-file stub and learns why, when it could not start.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>

namespace vl::extractor {

struct ReplayerEnd {
  // The replayer's exit code, 128 + the signal number when a signal ended it, 127 when it could not
  // be started at all.
  int Code = 127;
  // The replayer could not be started (its file could not be run: `ExecError` holds why) or ended
  // before it could show anything: the loader gave up (exit 126 or 127, or a library lacks a symbol
  // version the replayer needs), or it was killed by the signal of a crash or an abort (Qt aborts
  // when it finds no display to show on).
  bool Failed = false;
  int ExecError = 0;
  // What the person is told: the last lines the replayer wrote to its error output (paths through the
  // private folder's descriptor named from inside the show), the reason its file could not be run, or
  // every library it lacks and what to do. Control characters are escaped.
  std::string Reason;
  // The reason is the stub's own words, not the replayer's (which reach the error output as they come).
  bool OwnReason = false;
};

// Runs the replayer of the private folder `folder` (open as `folderFd`) with the project as its one
// argument, from that folder as working folder, without a shell, and waits for it. The replayer is
// started through the descriptor, which it keeps (by the loader it asks for, given its name through
// the descriptor, so that its libraries are found there too), and both it and the project are named as
// "/proc/self/fd/<descriptor>/...": whoever may rename the folders on the way to the private folder
// (as the owner of a temporary folder may) can move it, but never make the replayer run or read
// anything else. What it writes to its error output is passed on to the stub's own as it comes and
// the end of it kept for `Reason`. An interrupt from the terminal reaches the replayer directly; a
// termination request to the stub is passed on to it.
ReplayerEnd RunReplayer(const std::string& folder, int folderFd);

}  // namespace vl::extractor
