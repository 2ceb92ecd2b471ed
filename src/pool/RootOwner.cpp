#include "pool/RootOwner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vl {
namespace {

std::string ReadSmallFile(const char* path) {
  char buffer[4096];
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
  ::close(fd);
  return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

}  // namespace

bool IsRootOwner(uid_t owner) {
  static const uid_t unmapped = [] {
    unsigned long inside = 0, outside = 0, count = 0;
    const std::string map = ReadSmallFile("/proc/self/uid_map");
    // The first namespace maps every id to itself in one line.
    if (map.empty() ||
        (std::sscanf(map.c_str(), "%lu %lu %lu", &inside, &outside, &count) == 3 && inside == 0 &&
         outside == 0 && count == 4294967295UL && map.find('\n') + 1 == map.size()))
      return static_cast<uid_t>(0);
    const std::string overflow = ReadSmallFile("/proc/sys/kernel/overflowuid");
    return static_cast<uid_t>(overflow.empty() ? 65534 : std::strtoul(overflow.c_str(), nullptr, 10));
  }();
  return owner == 0 || owner == unmapped;
}

}  // namespace vl
