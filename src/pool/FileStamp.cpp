/*
 * Stamps a path with stat(), which follows symbolic links; an empty path or a failed call gives
 * the default stamp, with exists false.
 */
#include "pool/FileStamp.h"

#include <sys/stat.h>

namespace vl {

FileStamp StampOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
  return {true,
          static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size),
          static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

}  // namespace vl
