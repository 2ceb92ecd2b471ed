#pragma once
// Who counts as root when judging who owns a file. Plain POSIX and the standard library only: the
// single-file stub, which links nothing else, uses it too.

#include <sys/types.h>

namespace vl {

// Whether `owner` is root as this process sees it. In a user namespace (a sandbox) root may be left
// unmapped, and its files then appear under the overflow id, as those of every unmapped owner do: there
// another user's folder passes as root's, so nothing may rest on this check alone where that matters (the
// single-file stub starts its replayer, and names its show, through the private folder's descriptor).
bool IsRootOwner(uid_t owner);

}  // namespace vl
