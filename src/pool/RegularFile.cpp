/*
 * Opens a path for reading only if it names a regular file, and reports any refusal through a
 * Problem and the saved errno. Contents are read at explicit offsets with pread, so reads never
 * move the descriptor's file position. The object owns its descriptor, which moves between objects
 * and is closed by Close or the destructor. ReadWhole chains Open and ReadAll and turns each
 * failure into EFOpenError. OpenStream and InputBuffer serve stdio and stream readers from a
 * descriptor.
 */
#include "pool/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "pool/Exceptions.h"

namespace vl {

namespace {

RegularFile::Problem ProblemOfErrno(int error) {
  // ENOENT and ENOTDIR mean nothing is at the path; any other errno, such as EACCES, counts as
  // unreadable.
  return error == ENOENT || error == ENOTDIR ? RegularFile::Problem::Missing
                                             : RegularFile::Problem::Unreadable;
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path) {
  RegularFile file;
  struct stat info {};
  // Looked at first, so a device or FIFO is never opened at all.
  if (::stat(path.c_str(), &info) != 0) {
    file.error_ = errno;
    file.problem_ = ProblemOfErrno(file.error_);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    // error_ is left untouched for NotRegular, and Refusal prints no errno for it.
    file.problem_ = Problem::NotRegular;
    return file;
  }
  // Without O_NONBLOCK a FIFO put there since would hold this call until a writer comes.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    file.error_ = errno;
    file.problem_ = ProblemOfErrno(file.error_);
    return file;
  }
  // Checked again on the descriptor, since another file may have been put at the path between stat
  // and open.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    file.problem_ = Problem::NotRegular;
    return file;
  }
  // Reads from a regular file do not block anyway; the descriptor is handed on in its usual mode.
  const int flags = ::fcntl(fd, F_GETFL);
  // If F_GETFL fails, the descriptor is handed on still non-blocking.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file.fd_ = fd;
  file.problem_ = Problem::None;
  return file;
}

RegularFile::~RegularFile() {
  Close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), problem_(other.problem_), error_(other.error_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    problem_ = other.problem_;
    error_ = other.error_;
  }
  return *this;
}

void RegularFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

RegularFile::ReadResult RegularFile::ReadAll(std::string& bytes, std::int64_t limit) {
  bytes.clear();
  struct stat info {};
  if (fd_ < 0) return ReadResult::Failed;
  if (::fstat(fd_, &info) != 0) {
    error_ = errno;
    return ReadResult::Failed;
  }
  // The size is taken once: a file larger than limit is refused unread, and bytes added after
  // fstat are not read.
  if (info.st_size > limit) return ReadResult::TooLarge;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      bytes.clear();
      return ReadResult::Failed;
    }
    if (got == 0) break;  // the file shrank meanwhile: what is there is read
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return ReadResult::Ok;
}

RegularFile::ReadResult RegularFile::ReadHead(std::string& bytes, std::size_t count) {
  bytes.clear();
  if (fd_ < 0) return ReadResult::Failed;
  // Reads count bytes from offset 0, or fewer if the file is shorter; with count 0 the result is
  // empty and Ok.
  bytes.resize(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      bytes.clear();
      return ReadResult::Failed;
    }
    if (got == 0) break;  // a shorter file
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return ReadResult::Ok;
}

std::string RegularFile::Refusal(const std::string& name) const {
  switch (problem_) {
    // Problem::None gives an empty text.
    case Problem::None:
      break;
    case Problem::Missing:
      return "File \"" + name + "\" does not exist";
    case Problem::NotRegular:
      return "The file \"" + name + "\" is not a regular file";
    case Problem::Unreadable:
      return "Cannot open file \"" + name + "\". " + std::strerror(error_);
  }
  return {};
}

std::string RegularFile::ReadWhole(const std::string& path, std::int64_t limit, const std::string& name) {
  RegularFile file = Open(path);
  if (!file.IsOpen()) throw EFOpenError(file.Refusal(name));
  std::string bytes;
  switch (file.ReadAll(bytes, limit)) {
    case ReadResult::Ok:
      return bytes;
    case ReadResult::TooLarge:
      throw EFOpenError("The file \"" + name + "\" is too large.");
    case ReadResult::Failed:
      break;
  }
  // Reached only for ReadResult::Failed, with the errno that ReadAll saved.
  throw EFOpenError("Cannot read file \"" + name + "\". " + std::strerror(file.Error()));
}

void RegularFile::StreamCloser::operator()(std::FILE* stream) const {
  std::fclose(stream);
}

RegularFile::Stream RegularFile::OpenStream() const {
  if (fd_ < 0) return nullptr;
  // A descriptor of its own, so the stream's close leaves this object's open; it shares the file's
  // position, which only the stream moves (this object reads at explicit offsets).
  const int copy = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  // Rewound so each stream starts at the beginning, even if an earlier stream moved the shared
  // position.
  if (::lseek(copy, 0, SEEK_SET) != 0) {
    ::close(copy);
    return nullptr;
  }
  std::FILE* stream = ::fdopen(copy, "rb");
  // On failure the copy is closed and a null Stream is returned.
  if (!stream) ::close(copy);
  return Stream(stream);
}

RegularFile::InputBuffer::int_type RegularFile::InputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0) return traits_type::eof();
  ssize_t got;
  // Each refill reads the next chunk at offset_, so the descriptor's position is never touched; a
  // read error ends the input the same way end of file does.
  do got = ::pread(fd_, buffer_, sizeof buffer_, static_cast<off_t>(offset_));
  while (got < 0 && errno == EINTR);
  if (got <= 0) return traits_type::eof();
  offset_ += got;
  setg(buffer_, buffer_, buffer_ + got);
  return traits_type::to_int_type(*gptr());
}

}  // namespace vl
