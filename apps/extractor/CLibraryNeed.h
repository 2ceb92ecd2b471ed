#pragma once
// Whether this computer's C library is new enough for the replayer a single-file show carries. The
// replayer is built against the C library of the computer that built it, and the dynamic loader of an
// older one refuses it with words only a terminal shows; so the stub compares the two before
// unpacking anything and says it plainly.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>
#include <string_view>

#include "publish/SingleFileFormat.h"

namespace vl::extractor {

// The reason the replayer of `payload` (parsed from `image`) cannot run on this computer's C library,
// or "" when it can or either version cannot be told. The version needed is the highest "GLIBC_x.y"
// symbol version that the replayer and the libraries in its library folder require; the version at
// hand is the release of the dynamic loader the replayer names, which comes with the C library.
std::string CLibraryShortfall(std::string_view image, const singlefile::ParseResult& payload);

}  // namespace vl::extractor
