#include "platform/picture/IsolatedDecode.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>

#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

// What the child writes at the start of the memory file; the pixels or the message follow.
struct Reply {
  std::uint32_t magic;
  std::int32_t status;  // 0 picture, 1 message
  std::int64_t width;
  std::int64_t height;
  std::int64_t messageLength;
};
constexpr std::uint32_t kMagic = 0x564C5043;  // "VLPC"

bool WriteAll(int fd, const void* data, std::size_t size, off_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, offset);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size, off_t offset) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, offset);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

[[noreturn]] void ChildMain(int fd, const std::function<Bitmap32()>& decode, unsigned timeoutSeconds) {
  ::alarm(timeoutSeconds);  // a hanging decoder is killed by SIGALRM
  Reply reply{kMagic, 0, 0, 0, 0};
  try {
    const Bitmap32 picture = decode();
    reply.width = picture.Width();
    reply.height = picture.Height();
    const std::size_t bytes = static_cast<std::size_t>(picture.Width()) * picture.Height() * sizeof(Color32);
    if (bytes > 0 && !WriteAll(fd, picture.Bits(), bytes, sizeof reply)) ::_exit(3);
  } catch (const std::exception& e) {
    reply.status = 1;
    reply.messageLength = static_cast<std::int64_t>(std::strlen(e.what()));
    if (!WriteAll(fd, e.what(), static_cast<std::size_t>(reply.messageLength), sizeof reply)) ::_exit(3);
  }
  if (!WriteAll(fd, &reply, sizeof reply, 0)) ::_exit(3);
  ::_exit(0);
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Bitmap32 DecodeIsolated(const std::function<Bitmap32()>& decode, const std::string& failure,
                        unsigned timeoutSeconds) {
  Fd file{::memfd_create("vl-picture", MFD_CLOEXEC)};
  if (file.fd < 0) throw Exception(failure);
  const pid_t child = ::fork();
  if (child < 0) throw Exception(failure);
  if (child == 0) ChildMain(file.fd, decode, timeoutSeconds);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) throw Exception(failure);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Exception(failure);

  Reply reply{};
  if (!ReadAll(file.fd, &reply, sizeof reply, 0) || reply.magic != kMagic) throw Exception(failure);
  if (reply.status == 1) {
    if (reply.messageLength < 0 || reply.messageLength > 4096) throw Exception(failure);
    std::string message(static_cast<std::size_t>(reply.messageLength), '\0');
    if (!ReadAll(file.fd, message.data(), message.size(), sizeof reply)) throw Exception(failure);
    throw Exception(message);
  }
  if (reply.width < 0 || reply.height < 0 ||
      (reply.width > 0 && reply.height > MaxPicturePixels() / reply.width) || reply.width > INT32_MAX ||
      reply.height > INT32_MAX)
    throw Exception(failure);
  Bitmap32 picture(static_cast<int>(reply.width), static_cast<int>(reply.height));
  const std::size_t bytes = static_cast<std::size_t>(picture.Width()) * picture.Height() * sizeof(Color32);
  if (bytes > 0 && !ReadAll(file.fd, picture.Bits(), bytes, sizeof reply)) throw Exception(failure);
  return picture;
}

}  // namespace vl::picture
