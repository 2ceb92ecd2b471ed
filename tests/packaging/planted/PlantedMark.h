#pragma once
// What a planted plugin does the moment a program loads it: appends its name as a line to the file
// that VL_PLANTED_MARK names. Nothing else; the plugin's object is of no use to Qt.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vl::test {

struct PlantedMark {
  explicit PlantedMark(const char* name) {
    const char* file = std::getenv("VL_PLANTED_MARK");
    if (file == nullptr || *file == '\0') return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::size_t length = std::strlen(name);
    [[maybe_unused]] const ssize_t written = ::write(fd, name, length);
    [[maybe_unused]] const ssize_t end = ::write(fd, "\n", 1);
    ::close(fd);
  }
};

}  // namespace vl::test
