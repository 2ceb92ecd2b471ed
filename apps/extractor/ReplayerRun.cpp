#include "ReplayerRun.h"

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "MissingLibraries.h"
#include "UniqueFd.h"
#include "publish/SingleFileFormat.h"

namespace vl::extractor {
namespace {

using singlefile::PrintableText;

// How much of the replayer's error output is kept, and how many of its last lines the person reads.
constexpr std::size_t kKeptBytes = 8192;
constexpr std::size_t kReasonLines = 12;

// The child of RunReplayer; the signals the stub forwards go to it.
volatile sig_atomic_t g_child = 0;

void ForwardSignal(int signal) {
  if (g_child > 0) ::kill(static_cast<pid_t>(g_child), signal);
}

// Signals that end a program which could not go on, as opposed to a request to stop.
bool IsFailureSignal(int signal) {
  return signal == SIGABRT || signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE ||
         signal == SIGSYS || signal == SIGTRAP;
}

void PassOn(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // Nobody reads the stub's error output: the show goes on regardless.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

enum class ReadState { More, Empty, End };

// Reads what is there on `fd` into the stub's error output and the end of `kept`; `cut` is set once
// the start of the output was dropped.
ReadState Drain(int fd, std::string& kept, bool& cut) {
  char buffer[4096];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR ? ReadState::More : errno == EAGAIN ? ReadState::Empty : ReadState::End;
  if (got == 0) return ReadState::End;
  const std::string_view bytes(buffer, static_cast<std::size_t>(got));
  PassOn(bytes);
  kept.append(bytes);
  if (kept.size() > kKeptBytes) {
    kept.erase(0, kept.size() - kKeptBytes);
    cut = true;
  }
  return ReadState::More;
}

// The last lines of `said`, each made printable; a line cut off at the front is left out.
std::string LastLines(const std::string& said, bool cut) {
  std::string_view text = said;
  if (cut) {
    const std::size_t newline = text.find('\n');
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  std::size_t start = text.size();
  for (std::size_t lines = 0; start > 0 && lines < kReasonLines; --start)
    if (text[start - 1] == '\n' && ++lines == kReasonLines) break;
  text.remove_prefix(start);
  std::string out;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!out.empty()) out += '\n';
    out += PrintableText(line);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  }
  return out;
}

// `text` with every path through the private folder's descriptor ("/proc/self/fd/3/Start.exe") named
// as the person knows it, from inside the show ("Start.exe").
std::string AsInTheShow(std::string text, const std::string& byFd) {
  for (std::size_t at = text.find(byFd); at != std::string::npos; at = text.find(byFd, at))
    text.erase(at, byFd.size());
  return text;
}

// Whether the dynamic loader refused the replayer because a library lacks a symbol version it needs
// ("...: version `GLIBC_2.34' not found (required by ...)"); the loader then ends it with 1.
bool LoaderRefused(const std::string& said) {
  const std::size_t version = said.find(": version `");
  return version != std::string::npos && said.find("' not found (required by ", version) != std::string::npos;
}

// The dynamic loader the program `name` in the folder `folderFd` asks for (its ELF interpreter), or ""
// when it asks for none or is not a 64-bit ELF program this stub can read.
std::string LoaderOf(int folderFd, const char* name) {
  const UniqueFd file(::openat(folderFd, name, O_RDONLY | O_CLOEXEC));
  if (!file.IsOpen()) return {};
  Elf64_Ehdr header{};
  if (::pread(file.Get(), &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_phentsize != sizeof(Elf64_Phdr))
    return {};
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr entry{};
    if (::pread(file.Get(), &entry, sizeof entry, static_cast<off_t>(header.e_phoff + i * sizeof entry)) !=
        static_cast<ssize_t>(sizeof entry))
      return {};
    if (entry.p_type != PT_INTERP) continue;
    if (entry.p_filesz < 2 || entry.p_filesz > PATH_MAX) return {};
    std::string loader(entry.p_filesz, '\0');
    if (::pread(file.Get(), loader.data(), loader.size(), static_cast<off_t>(entry.p_offset)) !=
        static_cast<ssize_t>(loader.size()))
      return {};
    if (loader.back() != '\0' || loader.front() != '/') return {};
    loader.pop_back();
    return loader.find('\0') == std::string::npos ? loader : std::string();
  }
  return {};
}

// The signals the stub handles while the replayer runs, restored when it ends.
class SignalsWhileRunning {
 public:
  SignalsWhileRunning() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction forward {};
    forward.sa_handler = ForwardSignal;
    // While the replayer runs, an interrupt from the terminal reaches it directly; the stub outlives
    // it to clean up. Termination requests to the stub are passed on for the same reason. A closed
    // error output of the stub's own must not end it either.
    ::sigaction(SIGINT, &ignore, &old_[0]);
    ::sigaction(SIGQUIT, &ignore, &old_[1]);
    ::sigaction(SIGPIPE, &ignore, &old_[2]);
    ::sigaction(SIGTERM, &forward, &old_[3]);
    ::sigaction(SIGHUP, &forward, &old_[4]);
  }
  ~SignalsWhileRunning() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
  }
  SignalsWhileRunning(const SignalsWhileRunning&) = delete;
  SignalsWhileRunning& operator=(const SignalsWhileRunning&) = delete;

  // In the replayer's process, before it is started: everything as the stub found it.
  void RestoreInChild() const {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
  }

 private:
  static constexpr std::array<int, 5> kSignals{SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP};
  struct sigaction old_[kSignals.size()]{};
};

// Waits for `child` to end while passing on its error output from `output`; its wait status.
int WaitPassingOn(pid_t child, int output, std::string& kept, bool& cut) {
  // A descriptor of the child becomes readable when it ends; on kernels without them the wait polls.
  // (Called directly: the C library's header of this call lacks C linkage on Debian 12.)
  const UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  bool outputOpen = true;
  int status = 0;
  for (;;) {
    pollfd watched[2] = {{outputOpen ? output : -1, POLLIN, 0}, {process.Get(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, process.IsOpen() ? -1 : 250);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
      outputOpen = Drain(output, kept, cut) != ReadState::End;
    const pid_t waited = ::waitpid(child, &status, WNOHANG);
    if (waited == child) {
      // What the replayer wrote just before it ended; a process it left behind may hold the output
      // open, so only what is already there is read.
      ::fcntl(output, F_SETFL, O_NONBLOCK);
      while (outputOpen && Drain(output, kept, cut) == ReadState::More) {
      }
      return status;
    }
    if (waited < 0 && errno != EINTR) break;
  }
  do {
  } while (::waitpid(child, &status, 0) < 0 && errno == EINTR);
  return status;
}

}  // namespace

ReplayerEnd RunReplayer(const std::string& folder, int folderFd) {
  ReplayerEnd end;
  const std::string program = folder + "/" + singlefile::kReplayerName;
  // The names the replayer is given lead through the descriptor it inherits; the folder's own path
  // only where /proc is not there to make them (the replayer could not tell its own folder then
  // either). The program itself is started through the descriptor in any case.
  const std::string byFd = "/proc/self/fd/" + std::to_string(folderFd);
  const bool procShown =
      ::faccessat(AT_FDCWD, (byFd + "/" + singlefile::kReplayerName).c_str(), F_OK, 0) == 0;
  const std::string given = (procShown ? byFd : folder) + "/";
  const std::string programGiven = given + singlefile::kReplayerName;
  const std::string project = given + singlefile::kProjectName;
  // The loader takes the program's libraries from its run path ($ORIGIN/StartLibs), and $ORIGIN is
  // the folder of the name the program was started by: where /proc/self/exe leads, which follows the
  // folder wherever it is renamed, unless the loader is started itself and given the program's name
  // through the descriptor. The replayer is started so, and takes its plugins and the files beside
  // it through the same name (vl::ProgramFile).
  const std::string loader = procShown ? LoaderOf(folderFd, singlefile::kReplayerName) : std::string();
  auto cannotStart = [&](const std::string& why) {
    end.Failed = true;
    end.OwnReason = true;
    end.Code = 127;
    end.Reason = "cannot start " + PrintableText(program) + ": " + why;
    return end;
  };

  // The replayer's error output, and a pipe that carries the error of a failed start (it closes
  // unread when the replayer's program replaces the child).
  int output[2];
  int started[2];
  if (::pipe2(output, O_CLOEXEC) != 0) return cannotStart(std::strerror(errno));
  UniqueFd outputRead(output[0]), outputWrite(output[1]);
  if (::pipe2(started, O_CLOEXEC) != 0) return cannotStart(std::strerror(errno));
  UniqueFd startedRead(started[0]), startedWrite(started[1]);

  SignalsWhileRunning signals;
  const pid_t child = ::fork();
  if (child < 0) return cannotStart(std::strerror(errno));
  if (child == 0) {
    signals.RestoreInChild();
    int error = 0;
    // The folder's descriptor stays open in the replayer: the names it is given lead through it.
    if (::dup2(outputWrite.Get(), STDERR_FILENO) < 0 || ::fchdir(folderFd) != 0 ||
        ::fcntl(folderFd, F_SETFD, 0) != 0) {
      error = errno;
    } else {
      char* const argv[] = {const_cast<char*>(programGiven.c_str()), const_cast<char*>(project.c_str()),
                            nullptr};
      if (!loader.empty()) {
        // The loader maps a program it is given without asking whether programs may run from its
        // folder: the system's own refusal, where it would refuse, is given instead.
        struct statvfs mounted {};
        char* const loaderArgv[] = {const_cast<char*>(loader.c_str()), argv[0], argv[1], nullptr};
        if (::fstatvfs(folderFd, &mounted) == 0 && (mounted.f_flag & ST_NOEXEC) != 0)
          errno = EACCES;
        else if (::faccessat(folderFd, singlefile::kReplayerName, X_OK, AT_EACCESS) == 0)
          ::execv(loader.c_str(), loaderArgv);
      } else {
        ::execveat(folderFd, singlefile::kReplayerName, argv, environ, 0);
        // Kernels before 3.19 lack the call; the name through /proc leads to the same file.
        if (errno == ENOSYS && procShown) ::execv(programGiven.c_str(), argv);
      }
      error = errno;
    }
    [[maybe_unused]] const ssize_t ignored = ::write(startedWrite.Get(), &error, sizeof error);
    _exit(127);
  }
  g_child = child;
  outputWrite.Reset();
  startedWrite.Reset();

  int execError = 0;
  ssize_t got;
  do {
    got = ::read(startedRead.Get(), &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  std::string kept;
  bool cut = false;
  int status = 0;
  if (got == static_cast<ssize_t>(sizeof execError)) {
    do {
    } while (::waitpid(child, &status, 0) < 0 && errno == EINTR);
    g_child = 0;
    end.ExecError = execError;
    return cannotStart(std::strerror(execError));
  }
  status = WaitPassingOn(child, outputRead.Get(), kept, cut);
  g_child = 0;

  const std::string said = AsInTheShow(LastLines(kept, cut), byFd + "/");
  if (WIFSIGNALED(status)) {
    end.Code = 128 + WTERMSIG(status);
    end.Failed = IsFailureSignal(WTERMSIG(status));
    end.Reason =
        said.empty() ? std::string("it ended with the signal ") + ::strsignal(WTERMSIG(status)) : said;
  } else {
    end.Code = WEXITSTATUS(status);
    end.Failed = end.Code == 126 || end.Code == 127 || LoaderRefused(kept);
    end.Reason = said.empty() ? "it ended with the exit code " + std::to_string(end.Code) : said;
    // The loader names only the first library it misses; it is asked for all of them.
    if (end.Code == 127 && !loader.empty() &&
        kept.find("error while loading shared libraries") != std::string::npos) {
      if (const std::vector<std::string> missing = LibrariesNotFound(loader, programGiven, folderFd);
          !missing.empty()) {
        end.Reason = MissingLibrariesReason(missing);
        end.OwnReason = true;
      }
    }
  }
  return end;
}

}  // namespace vl::extractor
