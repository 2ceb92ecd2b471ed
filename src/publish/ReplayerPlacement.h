#pragma once
// Puts the replayer a show carries ("Start.exe", "qt.conf", "StartLibs/") beside the show. The
// replayer runs whatever these names hold, as whoever starts the show, so in a folder that other
// users may write nothing of them is kept or written into: each is written fresh by this run. The
// library folder is made privately under a temporary name, filled, and then takes the place of the
// old one in one step; the two files are written to temporary files and renamed over their names.
// An entry under one of these names that belongs to another user (the folder itself, or anything
// in it, or a link) is never replaced, written into or followed: the run is refused, naming it.

#include <functional>
#include <string>

namespace vl {

// Puts the bundle of `elements` into `destFolder` as above. `checkTarget` is called with every path
// that is about to be replaced (it raises to stop the run). Raises EFCreateError naming the entry
// that was refused or could not be written; whatever the run made under a temporary name is gone.
void PlaceReplayer(const std::string& elements, const std::string& destFolder,
                   const std::function<void(const std::string&)>& checkTarget);

}  // namespace vl
