/*
 * Decides who counts as root or as an unmapped owner from this process's user namespace mapping
 * and the kernel's overflow id. Each is read once from /proc and then kept in a function static,
 * and the three public checks combine them with the owner and mode they are given.
 */
#include "pool/RootOwner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vl {
namespace {

// Makes a single read of at most 4095 bytes. A missing file, a failed read and an empty file all
// give an empty string, which callers treat as no file at all.
std::string ReadSmallFile(const char* path) {
  char buffer[4096];
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// The ids this process's user namespace maps, as ranges of ids inside it: "inside outside count" lines
// of /proc/self/uid_map. Without the file (no /proc), every id counts as mapped.
struct IdMap {
  struct Range {
    unsigned long First = 0, Count = 0;
  };
  std::vector<Range> Ranges;
  bool Known = false;

  bool Maps(unsigned long id) const {
    if (!Known) return true;
    for (const Range& range : Ranges)
      if (id >= range.First && id - range.First < range.Count) return true;
    return false;
  }
};

const IdMap& UserIds() {
  static const IdMap map = [] {
    IdMap read;
    const std::string text = ReadSmallFile("/proc/self/uid_map");
    const char* at = text.c_str();
    while (*at != '\0') {
      char* end = nullptr;
      const unsigned long inside = std::strtoul(at, &end, 10);
      if (end == at) break;
      at = end;
      // The outside id is parsed only to step past it.
      std::strtoul(at, &end, 10);
      if (end == at) break;
      at = end;
      const unsigned long count = std::strtoul(at, &end, 10);
      if (end == at) break;
      at = end;
      read.Ranges.push_back({inside, count});
      read.Known = true;
    }
    return read;
  }();
  return map;
}

uid_t OverflowId() {
  static const uid_t id = [] {
    const std::string text = ReadSmallFile("/proc/sys/kernel/overflowuid");
    // An empty read means no /proc, and 65534 is used in its place.
    return static_cast<uid_t>(text.empty() ? 65534 : std::strtoul(text.c_str(), nullptr, 10));
  }();
  return id;
}

}  // namespace

bool IsRootOwner(uid_t owner) {
  return owner == 0 && UserIds().Maps(0);
}

bool IsUnmappedOwner(uid_t owner) {
  return owner == OverflowId() && !UserIds().Maps(owner);
}

bool MayLieOnTheWay(uid_t owner, mode_t mode) {
  return owner == ::geteuid() || IsRootOwner(owner) ||
         (IsUnmappedOwner(owner) && (mode & (S_IWGRP | S_IWOTH)) == 0);
}

}  // namespace vl
