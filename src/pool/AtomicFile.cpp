#include "pool/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/FittedName.h"
#include "pool/RunLeftovers.h"
#include "pool/SharedFolderLinks.h"
#include "pool/WriteRefusal.h"

namespace vl {
namespace {

// `judged`: the path whose refusal is explained (the file put in place; the name itself by default).
[[noreturn]] void Fail(const std::string& fileName, int error, const std::string& judged = {}) {
  throw EFCreateError("Cannot create file \"" + fileName + "\". " +
                      WriteRefusalReason(judged.empty() ? fileName : judged, error));
}

// What every temporary name of the target starts with; the writer's process id follows it. A target
// whose name leaves no room for the rest within the folder's limit is named by a fitted form of its
// name, which is the same for every writer, so dead writers' temporaries are still found.
std::string TempPrefixFor(const std::filesystem::path& target) {
  const std::size_t limit = FileNameLimit(target.parent_path());
  const std::string name = target.filename().string();
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "." + std::string in optimised builds.
  std::string prefix = ".";
  prefix += limit > kAtomicTempNameExtra ? FittedName(name, limit - kAtomicTempNameExtra) : name;
  prefix += ".tmp";
  return prefix;
}

// The room the temporary name takes beyond the target's name: the dot, ".tmp", the process id (an int),
// "_", the counter (an unsigned int), "_" and the random part (below 1000000).
static_assert(kAtomicTempNameExtra == 1 + 4 + 10 + 1 + 10 + 1 + 6);

// A temporary name beside the target that no other writer picks: process id, a counter and a random
// part. The leading dot keeps it out of ordinary folder listings for the moment it exists.
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = TempPrefixFor(target) + std::to_string(::getpid()) + "_" +
                     std::to_string(counter.fetch_add(1)) + "_" + std::to_string(random() % 1000000u);
  return target.parent_path() / name;
}

// A device, FIFO or folder under the name stays what it is: renamed over, a device would become a
// plain file and every program using it would fail. Judged without opening it, which could block.
void RefuseNotReplaceable(const std::string& fileName, const std::string& target) {
  if (const std::string reason = NotReplaceableReason(target); !reason.empty())
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + reason);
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

constexpr std::size_t kBufferSize = 64 * 1024;

AtomicFileWriter::AtomicFileWriter(const std::string& fileName) : fileName_(fileName) {
  if (fileName.empty()) Fail(ENOENT);
  // The file a link points at is replaced, not the link, where the system would follow the link.
  std::string refused;
  const std::filesystem::path target = FollowLinksAsSystem(fileName, refused);
  if (!refused.empty())
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + RefusedLinkReason(refused));
  target_ = target.string();

  RefuseNotReplaceable(fileName, target_);

  // The mode the new file takes: the old file's, or the process default (0666 less the umask, which
  // open applies by itself).
  struct stat old {};
  hadFile_ = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  oldMode_ = old.st_mode & 07777;

  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = TempNameFor(target).string();
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) Fail(errno);
  }
  if (fd_ < 0) Fail(EEXIST);
  buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

void AtomicFileWriter::Fail(int error) {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
  }
  vl::Fail(fileName_, error, target_);
}

void AtomicFileWriter::Flush() {
  if (!buffer_.empty() && !WriteAll(fd_, buffer_)) Fail(errno);
  buffer_.clear();
}

void AtomicFileWriter::Write(std::string_view bytes) {
  VL_ASSERT(fd_ >= 0, "The atomic file writer is closed");
  if (buffer_.size() + bytes.size() > kBufferSize) Flush();
  if (bytes.size() >= kBufferSize) {
    if (!WriteAll(fd_, bytes)) Fail(errno);
  } else {
    buffer_.append(bytes);
  }
}

void AtomicFileWriter::Commit() {
  VL_ASSERT(fd_ >= 0, "The atomic file writer is closed");
  Flush();
  if (hadFile_ && ::fchmod(fd_, oldMode_) != 0) Fail(errno);
  if (::fdatasync(fd_) != 0) Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  int error = ::close(fd) != 0 ? errno : 0;
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp_.c_str());
    vl::Fail(fileName_, error, target_);
  }
}

void ReplaceFileAtomically(const std::string& fileName, std::string_view bytes) {
  AtomicFileWriter writer(fileName);
  writer.Write(bytes);
  writer.Commit();
}

void ReplaceFileAtomically(const std::string& fileName, const std::function<void(const ByteSink&)>& produce) {
  AtomicFileWriter writer(fileName);
  produce([&writer](std::string_view bytes) { writer.Write(bytes); });
  writer.Commit();
}

void RemoveDeadTemporariesOf(const std::string& fileName) {
  if (fileName.empty()) return;
  std::string refused;
  const std::filesystem::path target = FollowLinksAsSystem(fileName, refused);
  if (!refused.empty()) return;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  RemoveLeftoversOfDeadRuns(folder.string(), TempPrefixFor(target), '_', LeftoverKind::File);
}

}  // namespace vl
