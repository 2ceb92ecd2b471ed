#pragma once
// Symbolic links in shared folders. In a folder that others may write (writable by its group or by
// everyone, sticky like /tmp or not), anyone of them may plant a link under a name another user is
// about to write. A link there is therefore followed only when it belongs to the user who follows it
// or to root. The folder's owner is no exception (the system's fs.protected_symlinks rule makes one
// for sticky folders): whoever opened their folder to everyone is just another user to those who
// write into it, and their link named like an output file would have the writer overwrite their own
// files through it. Code that resolves links by itself, or that puts a file in place by renaming,
// applies this rule.

#include <string>

namespace vl {

// Follows the chain of symbolic links that starts at `path` as the system would, hop by hop, each
// link judged in the folder it lies in. Returns the path at the chain's end (`path` itself when it is
// no link; `path` again when the chain does not end, a loop). When a link on the way may not be
// followed, its path goes into `refused` and the result is "".
std::string FollowLinksAsSystem(const std::string& path, std::string& refused);

// Why a link was not followed, in words for a message: the link's path and the reason.
std::string RefusedLinkReason(const std::string& link);

}  // namespace vl
