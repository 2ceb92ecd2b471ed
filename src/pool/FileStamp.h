#pragma once
// What a file on disk is at one moment: which file it is (device and inode, so a file replaced by a
// rename is another one), its size and the time it was last written, to the nanosecond. Two stamps
// of one path that differ mean that someone wrote or replaced the file in between.

#include <cstdint>
#include <string>

namespace vl {

struct FileStamp {
  // False when the path named no file (missing, or not reachable) when it was stamped.
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at path now (a symbolic link is followed, as opening the path would).
FileStamp StampOf(const std::string& path);

}  // namespace vl
