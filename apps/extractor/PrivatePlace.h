#pragma once
// Where the single-file stub unpacks its show: a fresh folder of the user's own, in a place where no
// other user can rename anything on the way to it, and where programs may run.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>
#include <vector>

#include "UniqueFd.h"

namespace vl::extractor {

// One place a show may be unpacked in, and the setting that named it.
struct Place {
  std::string Base;
  std::string Origin;
  // The cache folder is made (mode 0700) when the user has none yet.
  bool MakeIfMissing = false;
};

// The places in the order they are tried: the temporary folder ($TMPDIR when it is an absolute path,
// else /tmp), $XDG_RUNTIME_DIR when absolute, and the user's cache folder ($XDG_CACHE_HOME when
// absolute, else $HOME/.cache).
std::vector<Place> CandidatePlaces();

// Opens `place` for unpacking, and sets `realPath` to its path with every link resolved. Every
// folder on that path must belong to the user or to root, and one that others may write must have
// the sticky bit: otherwise another user could rename the folder the replayer is started from and
// put their own in its place. Programs must be allowed to run there (no noexec mount). An open
// descriptor of the place, or none with `why` set.
UniqueFd OpenPlace(const Place& place, std::string& realPath, std::string& why);

// A fresh folder of the user's own: its full path, and a descriptor of it through which it is filled.
struct PrivateFolder {
  std::string Path;
  UniqueFd Fd;
};

// Makes a fresh folder "vellumark-show-XXXXXX" with mode 0700 in the open place `base`, whose real
// path is `basePath`. False with `why` set when it cannot be made.
bool MakePrivateFolder(int base, const std::string& basePath, PrivateFolder& folder, std::string& why);

}  // namespace vl::extractor
