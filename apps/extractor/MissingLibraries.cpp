#include "MissingLibraries.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "UniqueFd.h"
#include "publish/SingleFileFormat.h"

extern char** environ;

namespace vl::extractor {
namespace {

// The most of the loader's list that is read (a replayer loads a few hundred libraries, each on a line
// of a hundred bytes or so), the most names kept, and how long the loader may take to list them.
constexpr std::size_t kMostListBytes = 256 * 1024;
constexpr std::size_t kMostNames = 64;
constexpr auto kMostListTime = std::chrono::seconds(20);

// What `argv` writes to its standard output, as far as kMostListBytes, within kMostListTime, with
// `setting` added to the environment; its error output is dropped. `keptFd` stays open in it.
std::string OutputOf(const std::vector<std::string>& argv, const char* setting, int keptFd) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  UniqueFd readEnd(pipe[0]), writeEnd(pipe[1]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env{const_cast<char*>(setting)};
  for (char** entry = environ; *entry != nullptr; ++entry) env.push_back(*entry);
  env.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::dup2(writeEnd.Get(), STDOUT_FILENO) >= 0 && (quiet < 0 || ::dup2(quiet, STDERR_FILENO) >= 0) &&
        ::fcntl(keptFd, F_SETFD, 0) == 0)
      ::execve(args[0], args.data(), env.data());
    _exit(127);
  }
  writeEnd.Reset();
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + kMostListTime;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched{readEnd.Get(), POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[4096];
    const ssize_t got = ::read(readEnd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
    if (output.size() >= kMostListBytes) break;
  }
  // A loader that lists more, or for longer, is not waited for.
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return output;
}

}  // namespace

std::vector<std::string> LibrariesNotFound(const std::string& loader, const std::string& program,
                                           int folderFd) {
  // The loader lists what it loads instead of starting the program, as ldd has it do; it goes on past
  // a library it misses.
  const std::string listed = OutputOf({loader, program}, "LD_TRACE_LOADED_OBJECTS=1", folderFd);
  // "\tlibpulse.so.0 => not found", one line for each library the loader looked for in vain.
  static constexpr std::string_view kNotFound = " => not found";
  std::vector<std::string> names;
  std::string_view rest = listed;
  while (!rest.empty() && names.size() < kMostNames) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if (line.size() <= kNotFound.size() || line.substr(line.size() - kNotFound.size()) != kNotFound) continue;
    line.remove_suffix(kNotFound.size());
    while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
    const std::string name = singlefile::PrintableText(line);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

std::string MissingLibrariesReason(const std::vector<std::string>& missing) {
  std::string names;
  for (std::size_t i = 0; i < missing.size(); ++i)
    names += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
  return std::string(singlefile::kReplayerName) + " needs " +
         (missing.size() == 1 ? "a library that this computer lacks: "
                              : "libraries that this computer lacks: ") +
         names + ".\n\nInstall " + (missing.size() == 1 ? "it" : "them") +
         " with this computer's package manager, or ask for the show as HTML pages, which play in a web "
         "browser.";
}

}  // namespace vl::extractor
