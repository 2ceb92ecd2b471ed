#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a fresh
// temporary file in the target's folder, are flushed to disk, and the temporary file is renamed over
// the target. Readers see either the old content or the new one, never a mix.

#include <string>
#include <string_view>

namespace vl {

// Replaces the file `fileName` with `bytes`. An existing file keeps its permission bits; a symbolic
// link is followed, so the file it points at is replaced and the link stays. On any failure the old
// file is untouched, no temporary file is left, and EFCreateError names `fileName`.
void ReplaceFileAtomically(const std::string& fileName, std::string_view bytes);

// Removes the temporary files that writes of `fileName` by processes that no longer exist left
// beside it (a write killed midway leaves one). Temporaries of other files and of running processes
// stay. Failures are ignored: a left file only costs space.
void RemoveDeadTemporariesOf(const std::string& fileName);

}  // namespace vl
