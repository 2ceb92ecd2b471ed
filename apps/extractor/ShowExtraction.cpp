#include "ShowExtraction.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vl::extractor {
namespace {

std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens the folder `path` (relative, checked) below the open folder `dir`, making each part that is
// missing with mode 0700. A part that exists must be a folder, never a link; -1 with errno set when
// anything is in the way.
int OpenFolders(int dir, const std::string& path) {
  int current = ::dup(dir);
  for (std::size_t start = 0; current >= 0;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
    if (::mkdirat(current, part.c_str(), 0700) != 0 && errno != EEXIST) {
      const int error = errno;
      ::close(current);
      errno = error;
      return -1;
    }
    const int next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int error = errno;
    ::close(current);
    errno = error;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

// The child of RunReplayer; the signals the stub forwards go to it.
volatile sig_atomic_t g_child = 0;

void ForwardSignal(int signal) {
  if (g_child > 0) ::kill(static_cast<pid_t>(g_child), signal);
}

}  // namespace

std::string TemporaryBase() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && tmp[0] == '/') return tmp;
  return "/tmp";
}

bool MakePrivateFolder(const std::string& base, std::string& folder, std::string& error) {
  std::string pattern = base;
  while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
  pattern += "/vellumark-show-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    error = SystemError("cannot make a temporary folder in " + base);
    return false;
  }
  folder = buffer.data();
  return true;
}

bool WriteFiles(const std::string& folder, std::string_view image, const singlefile::ParseResult& payload,
                std::string& error) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    error = SystemError("cannot open the temporary folder " + folder);
    return false;
  }
  bool ok = true;
  for (const singlefile::PackedFile& file : payload.Files) {
    std::string why;
    if (!singlefile::IsSafeRelativeName(file.Name, &why) || file.Offset > image.size() ||
        file.Size > image.size() - file.Offset) {
      error = "refused packed file \"" + file.Name + "\"";
      ok = false;
      break;
    }
    const mode_t mode = file.Name == singlefile::kReplayerName ? 0700 : 0600;
    const std::size_t slash = file.Name.rfind('/');
    const int parent = slash == std::string::npos ? dir : OpenFolders(dir, file.Name.substr(0, slash));
    const std::string leaf = slash == std::string::npos ? file.Name : file.Name.substr(slash + 1);
    const int fd = parent < 0 ? -1
                              : ::openat(parent, leaf.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) error = SystemError("cannot create " + folder + "/" + file.Name);
    if (parent >= 0 && parent != dir) ::close(parent);
    if (fd < 0) {
      ok = false;
      break;
    }
    const bool written = WriteAll(fd, image.substr(file.Offset, file.Size));
    if (!written) error = SystemError("cannot write " + folder + "/" + file.Name);
    if (::close(fd) != 0 && written) {
      error = SystemError("cannot write " + folder + "/" + file.Name);
      ok = false;
      break;
    }
    if (!written) {
      ok = false;
      break;
    }
  }
  ::close(dir);
  return ok;
}

void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

int RunReplayer(const std::string& folder, std::string& error) {
  const std::string program = folder + "/" + singlefile::kReplayerName;
  const std::string project = folder + "/" + singlefile::kProjectName;

  // While the replayer runs, an interrupt from the terminal reaches it directly; the stub outlives
  // it to clean up. Termination requests to the stub are passed on for the same reason.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction forward {};
  forward.sa_handler = ForwardSignal;
  struct sigaction oldInt {
  }, oldQuit{}, oldTerm{}, oldHup{};
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  ::sigaction(SIGTERM, &forward, &oldTerm);
  ::sigaction(SIGHUP, &forward, &oldHup);
  auto restore = [&] {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ::sigaction(SIGTERM, &oldTerm, nullptr);
    ::sigaction(SIGHUP, &oldHup, nullptr);
  };

  const pid_t child = ::fork();
  if (child < 0) {
    error = SystemError("cannot start the replayer");
    restore();
    return -1;
  }
  if (child == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    std::string message;
    if (::chdir(folder.c_str()) == 0) {
      char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(project.c_str()), nullptr};
      ::execv(program.c_str(), argv);
    }
    message = SystemError("Extractor: cannot start " + program) + "\n";
    [[maybe_unused]] ssize_t ignoredWrite = ::write(STDERR_FILENO, message.data(), message.size());
    _exit(127);
  }
  g_child = child;
  int status = 0;
  pid_t waited;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  g_child = 0;
  restore();
  if (waited < 0) {
    error = SystemError("lost the replayer");
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace vl::extractor
