#pragma once
// Why the system refused to write a file, in words that say what was refused: a bare "Operation not
// permitted" or "Permission denied" names neither the file nor what about it was not allowed.

#include <string>

namespace vl {

// The reason a write of `target` failed with `error` (errno): for a file of another user in a sticky
// folder (only a file's owner may replace it there) and for a folder this user may not write, what
// was refused, followed by the system's text in parentheses; otherwise the system's text.
std::string WriteRefusalReason(const std::string& target, int error);

// Why a new file may not be renamed over the entry `target`: it is a folder, or a device, FIFO or
// socket, which the file would replace, so that every program using it failed. "" when `target` is
// missing, a regular file or a symbolic link (the rename replaces the link itself; a writer that
// follows links asks about the link's end).
std::string NotReplaceableReason(const std::string& target);

}  // namespace vl
