#pragma once
// A folder that receives a program a person will run (the show's replayer with its libraries, or the
// single executable) must stay as its publisher left it. Whoever may rename what lies in that folder,
// or in any folder above it, can move the show's files aside after a clean publish and put their own
// in their place (another `StartLibs`), which then run as whoever starts the show. So the folder and
// every folder above it must belong to the user or to root, and one that other users may write (its
// group, when that has other members, or everyone) must be sticky like /tmp, where only an entry's
// owner may rename it. A symbolic link on the way must be the user's or root's too: its owner may
// point it elsewhere.

#include <string>

namespace vl {

// "" when programs may be written into the existing folder `folder`; otherwise why not, in words for
// a message that names the folder (or link) at fault and the reason. A path that cannot be looked at
// gives "": writing into it fails on its own and says why.
std::string ProgramFolderRefusal(const std::string& folder);

}  // namespace vl
