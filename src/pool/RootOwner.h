#pragma once
// Who counts as root when judging who owns a file. Plain POSIX and the standard library only: the
// single-file stub, which links nothing else, uses it too.

#include <sys/types.h>

namespace vl {

// Whether `owner` is root as this process sees it: uid 0, which a user namespace (a sandbox) shows only
// where it maps root.
bool IsRootOwner(uid_t owner);

// Whether `owner` is the overflow id under which a user namespace shows every owner it does not map.
// Whose such a file is cannot be told: root's and another user's look the same. Never so outside a
// user namespace, nor for an id the namespace maps (a sandbox's own user may be that id).
bool IsUnmappedOwner(uid_t owner);

// Whether a folder of `owner` with `mode` may lie on the way to a folder whose contents must stay as
// the user leaves them: the user's own, root's, or one whose owner the namespace does not map and
// that neither its group nor others may write, as the system's own folders (/, /home, /run) look in a
// sandbox. An unmapped owner's folder counts as another user's otherwise, and always where the
// contents themselves lie.
bool MayLieOnTheWay(uid_t owner, mode_t mode);

}  // namespace vl
