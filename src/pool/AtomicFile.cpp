#include "pool/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "pool/Exceptions.h"
#include "pool/RunLeftovers.h"

namespace vl {
namespace {

[[noreturn]] void Fail(const std::string& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
}

// Follows a chain of symbolic links to the file that should really be replaced; gives up after a
// bounded number of steps (a loop of links) and then lets the rename replace the link itself.
std::filesystem::path FinalTarget(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(current, ec)) return current;
    std::filesystem::path next = std::filesystem::read_symlink(current, ec);
    if (ec) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return path;
}

// What every temporary name of the target starts with; the writer's process id follows it.
std::string TempPrefixFor(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp";
}

// A temporary name beside the target that no other writer picks: process id, a counter and a random
// part. The leading dot keeps it out of ordinary folder listings for the moment it exists.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = TempPrefixFor(target) + std::to_string(::getpid()) + "_" +
                     std::to_string(counter.fetch_add(1)) + "_" + std::to_string(random() % 1000000u);
  return target.parent_path() / name;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

void ReplaceFileAtomically(const std::string& fileName, std::string_view bytes) {
  if (fileName.empty()) Fail(fileName, ENOENT);
  const std::filesystem::path target = FinalTarget(std::filesystem::path(fileName));

  // The mode the new file takes: the old file's, or the process default (0666 less the umask, which
  // open applies by itself).
  struct stat old {};
  const bool hadFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempNameFor(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) Fail(fileName, errno);
  }
  if (fd < 0) Fail(fileName, EEXIST);

  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  if (error == 0 && hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  if (error == 0 && ::fdatasync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    Fail(fileName, error);
  }
}

void RemoveDeadTemporariesOf(const std::string& fileName) {
  if (fileName.empty()) return;
  const std::filesystem::path target = FinalTarget(std::filesystem::path(fileName));
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  RemoveLeftoversOfDeadRuns(folder.string(), TempPrefixFor(target), '_', LeftoverKind::File);
}

}  // namespace vl
