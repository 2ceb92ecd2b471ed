#include "ReasonWindow.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "UniqueFd.h"

namespace vl::extractor {
namespace {

// The full path of `name` in an absolute folder of PATH, or "" when none holds it. Relative entries
// of PATH are passed over: the stub's working folder may be anyone's.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string_view folders = path && path[0] ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t colon = folders.find(':', start);
    if (colon == std::string_view::npos) colon = folders.size();
    const std::string_view folder = folders.substr(start, colon - start);
    start = colon + 1;
    if (folder.empty() || folder.front() != '/') continue;
    const std::string candidate = std::string(folder) + "/" + name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return "";
}

// `text` (UTF-8) in Latin-1, the only text xmessage's fonts draw; other characters become "?".
std::string Latin1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size() - i) length = text.size() - i;
    if (length == 1) {
      out += static_cast<char>(lead);
    } else if (length == 2 && (lead == 0xC2 || lead == 0xC3)) {
      out += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
    } else {
      out += '?';
    }
    i += length;
  }
  return out;
}

// `text` with its lines broken at spaces to at most `width` bytes where they allow it: xmessage draws
// each line whole, and a long one runs past the window's edge.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  while (!text.empty()) {
    std::size_t newline = text.find('\n');
    if (newline == std::string_view::npos) newline = text.size();
    std::string_view line = text.substr(0, newline);
    while (line.size() > width) {
      const std::size_t space = line.rfind(' ', width);
      const std::size_t cut = space == std::string_view::npos || space == 0 ? width : space;
      out.append(line.substr(0, cut));
      out += '\n';
      line.remove_prefix(cut == space ? cut + 1 : cut);
    }
    out.append(line);
    if (newline < text.size()) out += '\n';
    text.remove_prefix(newline < text.size() ? newline + 1 : text.size());
  }
  return out;
}

// Runs `argv` with `input` on its standard input and waits for it. False when it could not be run.
bool RunAndWait(const std::vector<std::string>& argv, const std::string& input) {
  int feed[2];
  int started[2];
  if (::pipe2(feed, O_CLOEXEC) != 0) return false;
  UniqueFd feedRead(feed[0]), feedWrite(feed[1]);
  if (::pipe2(started, O_CLOEXEC) != 0) return false;
  UniqueFd startedRead(started[0]), startedWrite(started[1]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (::dup2(feedRead.Get(), STDIN_FILENO) >= 0 && (quiet < 0 || ::dup2(quiet, STDOUT_FILENO) >= 0))
      ::execv(args[0], args.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(startedWrite.Get(), &error, sizeof error);
    _exit(127);
  }
  feedRead.Reset();
  startedWrite.Reset();
  // A program that does not read its input, or could not be started, must not end the stub.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  for (std::string_view left = input; !left.empty();) {
    const ssize_t written = ::write(feedWrite.Get(), left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    left.remove_prefix(static_cast<std::size_t>(written));
  }
  feedWrite.Reset();
  ::sigaction(SIGPIPE, &old, nullptr);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(startedRead.Get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  int status = 0;
  do {
  } while (::waitpid(child, &status, 0) < 0 && errno == EINTR);
  return got != static_cast<ssize_t>(sizeof error);
}

}  // namespace

bool ShowReasonWindow(const std::string& title, const std::string& text) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && x11[0]) && !(wayland && wayland[0])) return false;
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  const bool kde = desktop && std::string_view(desktop).find("KDE") != std::string_view::npos;
  const std::vector<std::string> order = kde ? std::vector<std::string>{"kdialog", "zenity", "xmessage"}
                                             : std::vector<std::string>{"zenity", "kdialog", "xmessage"};
  for (const std::string& name : order) {
    const std::string program = FindProgram(name);
    if (program.empty()) continue;
    bool shown = false;
    if (name == "zenity")
      // zenity's own width holds two or three words a line.
      shown = RunAndWait(
          {program, "--error", "--no-markup", "--width=480", "--title=" + title, "--text=" + text}, "");
    else if (name == "kdialog")
      shown = RunAndWait({program, "--title", title, "--error", text}, "");
    else
      shown = RunAndWait(
          {program, "-center", "-title", title, "-buttons", "OK:0", "-default", "OK", "-file", "-"},
          Latin1(Wrapped(text, 72)) + "\n");
    if (shown) return true;
  }
  return false;
}

}  // namespace vl::extractor
