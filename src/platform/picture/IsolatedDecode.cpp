#include "platform/picture/IsolatedDecode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"
#include "pool/ProgramFile.h"

namespace vl::picture {

namespace {

// The decoder process is this program started anew (a fork would share every page of a large program
// copy-on-write for as long as the process lives); this variable in its environment makes it serve
// pictures on the two descriptors below instead of running its main.
constexpr char kDecoderVariable[] = "VL_PICTURE_DECODER";
constexpr int kSocketFd = 3, kMemoryFd = 4, kFolderFd = 5;

// Decoders are named by their distance from this function: the same in every run of one program file.
std::uintptr_t CodeAnchor() {
  return reinterpret_cast<std::uintptr_t>(&CodeAnchor);
}

constexpr std::uint32_t kRequestMagic = 0x564C5051;  // "VLPQ"
constexpr std::uint32_t kReplyMagic = 0x564C5052;    // "VLPR"
// Names and messages are cut to this length; a request or reply is one datagram.
constexpr std::size_t kMaxText = 4096;

// A request: this header, the type name and the name; the file's bytes lie in the memory file.
struct RequestHeader {
  std::uint32_t magic;
  std::uint32_t timeoutSeconds;
  std::uint64_t decoder;  // distance from CodeAnchor
  std::int64_t maxPixels;
  std::uint64_t byteCount;
  std::uint32_t typeNameLength;
  std::uint32_t nameLength;
};

// A reply: this header and, for a message, its text; a picture's pixels lie in the memory file.
struct ReplyHeader {
  std::uint32_t magic;
  std::int32_t status;  // 0 picture, 1 message
  std::int64_t width;
  std::int64_t height;
  std::uint32_t messageLength;
};

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  off_t offset = 0;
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

bool ReadAll(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  off_t offset = 0;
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

ssize_t Receive(int socket, std::vector<char>& buffer) {
  ssize_t n;
  do n = ::recv(socket, buffer.data(), buffer.size(), 0);
  while (n < 0 && errno == EINTR);
  return n;
}

bool Send(int socket, const std::string& message) {
  ssize_t n;
  do n = ::send(socket, message.data(), message.size(), MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(message.size());
}

template <typename T>
std::string AsBytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string Answer(const ReplyHeader& header, const std::string& message = {}) {
  return AsBytes(header) + message;
}

// The decoder process: one request after the other until the program closes its end.
[[noreturn]] void Serve(int socket, int memory) {
  std::vector<char> buffer(sizeof(RequestHeader) + 2 * kMaxText);
  for (;;) {
    const ssize_t n = Receive(socket, buffer);
    if (n <= 0) ::_exit(0);
    RequestHeader request{};
    if (static_cast<std::size_t>(n) < sizeof request) ::_exit(2);
    std::memcpy(&request, buffer.data(), sizeof request);
    if (request.magic != kRequestMagic ||
        sizeof request + std::size_t{request.typeNameLength} + request.nameLength !=
            static_cast<std::size_t>(n))
      ::_exit(2);
    const std::string typeName(buffer.data() + sizeof request, request.typeNameLength);
    const std::string name(buffer.data() + sizeof request + request.typeNameLength, request.nameLength);
    SetMaxPicturePixels(request.maxPixels);
    ::alarm(request.timeoutSeconds);  // a hanging decoder ends by SIGALRM
    ReplyHeader reply{kReplyMagic, 0, 0, 0, 0};
    std::string message;
    try {
      std::string bytes(request.byteCount, '\0');
      if (!ReadAll(memory, bytes.data(), bytes.size())) ::_exit(3);
      const auto decoder = reinterpret_cast<IsolatedDecoder>(CodeAnchor() + request.decoder);
      const Bitmap32 picture = decoder(bytes, typeName, name);
      reply.width = picture.Width();
      reply.height = picture.Height();
      const std::size_t size = static_cast<std::size_t>(picture.Width()) * picture.Height() * sizeof(Color32);
      if (::ftruncate(memory, static_cast<off_t>(size)) != 0 || !WriteAll(memory, picture.Bits(), size))
        ::_exit(3);
    } catch (const std::exception& e) {
      reply.status = 1;
      message.assign(e.what(), std::min(std::strlen(e.what()), kMaxText));
      reply.messageLength = static_cast<std::uint32_t>(message.size());
    }
    ::alarm(0);
    if (!Send(socket, Answer(reply, message))) ::_exit(0);
  }
}

class DecoderProcess {
 public:
  ~DecoderProcess() { Stop(); }

  Bitmap32 Decode(IsolatedDecoder decoder, const std::string& bytes, const std::string& typeName,
                  const std::string& name, const std::string& failure, unsigned timeoutSeconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (pid_ >= 0 && owner_ != ::getpid()) {
      // A forked copy of the program starts a process of its own and leaves its parent's alone.
      ::close(socket_);
      ::close(memory_);
      pid_ = socket_ = memory_ = -1;
    }
    RequestHeader header{kRequestMagic,
                         timeoutSeconds,
                         reinterpret_cast<std::uintptr_t>(decoder) - CodeAnchor(),
                         MaxPicturePixels(),
                         bytes.size(),
                         static_cast<std::uint32_t>(std::min(typeName.size(), kMaxText)),
                         static_cast<std::uint32_t>(std::min(name.size(), kMaxText))};
    const std::string request =
        AsBytes(header) + typeName.substr(0, header.typeNameLength) + name.substr(0, header.nameLength);
    // A process that ended while idle (killed from outside, say) is replaced once.
    bool sent = false;
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
      if (pid_ < 0 && !Start()) throw Exception(failure);
      sent = ::ftruncate(memory_, 0) == 0 && WriteAll(memory_, bytes.data(), bytes.size()) &&
             Send(socket_, request);
      if (!sent) Stop();
    }
    if (!sent) throw Exception(failure);

    std::vector<char> buffer(sizeof(ReplyHeader) + kMaxText);
    // The process stops itself at the timeout; a little later it is stopped from here.
    if (!WaitForReply(std::chrono::seconds(timeoutSeconds) + std::chrono::seconds(2))) {
      Stop();
      throw Exception(failure);
    }
    const ssize_t n = Receive(socket_, buffer);
    ReplyHeader reply{};
    if (n < static_cast<ssize_t>(sizeof reply)) {
      Stop();
      throw Exception(failure);
    }
    std::memcpy(&reply, buffer.data(), sizeof reply);
    if (reply.magic != kReplyMagic || reply.messageLength > kMaxText ||
        static_cast<std::size_t>(n) != sizeof reply + reply.messageLength) {
      Stop();
      throw Exception(failure);
    }
    if (reply.status == 1) {
      ReleaseMemory();
      throw Exception(std::string(buffer.data() + sizeof reply, reply.messageLength));
    }
    if (reply.status != 0 || reply.width < 0 || reply.height < 0 || reply.width > INT32_MAX ||
        reply.height > INT32_MAX || (reply.width > 0 && reply.height > MaxPicturePixels() / reply.width)) {
      Stop();
      throw Exception(failure);
    }
    Bitmap32 picture(static_cast<int>(reply.width), static_cast<int>(reply.height));
    const std::size_t size = static_cast<std::size_t>(picture.Width()) * picture.Height() * sizeof(Color32);
    if (size > 0 && !ReadAll(memory_, picture.Bits(), size)) {
      Stop();
      throw Exception(failure);
    }
    ReleaseMemory();
    return picture;
  }

 private:
  bool Start() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const int memory = ::memfd_create("vl-picture", MFD_CLOEXEC);
    // Copies above the low numbers, so that placing them at 3 and 4 cannot overwrite one another.
    const int socketCopy = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
    const int memoryCopy = memory < 0 ? -1 : ::fcntl(memory, F_DUPFD_CLOEXEC, 10);
    ::close(ends[1]);
    pid_t child = -1;
    if (socketCopy >= 0 && memoryCopy >= 0) child = Spawn(socketCopy, memoryCopy);
    for (int fd : {socketCopy, memoryCopy})
      if (fd >= 0) ::close(fd);
    if (child < 0) {
      ::close(ends[0]);
      if (memory >= 0) ::close(memory);
      return false;
    }
    pid_ = child;
    owner_ = ::getpid();
    socket_ = ends[0];
    memory_ = memory;
    return true;
  }

  // Starts the program file anew as a decoder process: the socket and memory file as descriptors 3
  // and 4 and no other, every signal at its default and none blocked (the program's own handlers,
  // a terminal's Ctrl+C included, must not run there).
  static pid_t Spawn(int socket, int memory) {
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&files, socket, kSocketFd);
    posix_spawn_file_actions_adddup2(&files, memory, kMemoryFd);
    // A program started through the loader (see vl::ProgramFile) is started so again, by its name; a
    // folder descriptor that name goes through is kept, as descriptor 5, and the name changed to match.
    // (Through a copy above the three: the folder's own number may be one of them.)
    std::string program;
    int folderCopy = -1;
    if (vl::StartedThroughLoader()) {
      program = vl::ProgramFile();
      static constexpr std::string_view kByFd = "/proc/self/fd/";
      const std::size_t slash = program.find('/', kByFd.size());
      if (program.rfind(kByFd, 0) == 0 && slash != std::string::npos && slash > kByFd.size() &&
          std::all_of(program.begin() + kByFd.size(), program.begin() + slash,
                      [](char c) { return c >= '0' && c <= '9'; })) {
        folderCopy = ::fcntl(std::atoi(program.c_str() + kByFd.size()), F_DUPFD_CLOEXEC, kFolderFd + 1);
        if (folderCopy >= 0) posix_spawn_file_actions_adddup2(&files, folderCopy, kFolderFd);
        program = std::string(kByFd) + std::to_string(kFolderFd) + program.substr(slash);
      }
    }
    posix_spawn_file_actions_addclosefrom_np(&files, (program.empty() ? kMemoryFd : kFolderFd) + 1);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) variables.emplace_back(*v);
    variables.push_back(std::string(kDecoderVariable) + "=1");
    std::vector<char*> environment;
    for (std::string& v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    char name[] = "vl-picture-decoder";
    char* arguments[] = {name, program.empty() ? nullptr : program.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, "/proc/self/exe", &files, &attributes, arguments, environment.data()) != 0)
      child = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (folderCopy >= 0) ::close(folderCopy);
    return child;
  }

  void Stop() {
    // A copy of this program made by fork (a test's death check, say) does not own the process.
    if (pid_ < 0 || owner_ != ::getpid()) return;
    ::close(socket_);
    ::close(memory_);
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = socket_ = memory_ = -1;
  }

  bool WaitForReply(std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return false;
      pollfd p{socket_, POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), INT_MAX)));
      if (ready > 0) return true;  // a reply, or the end of the process (the read tells which)
      if (ready < 0 && errno != EINTR) return false;
    }
  }

  // The memory file keeps its size until the next picture; an idle process holds no pixels.
  void ReleaseMemory() {
    if (::ftruncate(memory_, 0) != 0) Stop();
  }

  std::mutex mutex_;
  pid_t pid_ = -1;
  pid_t owner_ = -1;
  int socket_ = -1;
  int memory_ = -1;
};

// Before any of the program's own start-up: a decoder process serves and never returns.
__attribute__((constructor(101))) void ServeWhenStartedAsDecoder() {
  const char* value = std::getenv(kDecoderVariable);
  if (value && std::strcmp(value, "1") == 0) Serve(kSocketFd, kMemoryFd);
}

}  // namespace

Bitmap32 DecodeIsolated(IsolatedDecoder decoder, const std::string& bytes, const std::string& typeName,
                        const std::string& name, const std::string& failure, unsigned timeoutSeconds) {
  static DecoderProcess process;
  return process.Decode(decoder, bytes, typeName, name, failure, timeoutSeconds);
}

}  // namespace vl::picture
