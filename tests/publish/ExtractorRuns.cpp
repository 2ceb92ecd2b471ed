#include "ExtractorRuns.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "TestEnvironment.h"
#include "publish/SingleFileFormat.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vl::test::extractor {

// Tests read the record by position: first the resolved $0, then one line per argument, then the
// working folder, then its listing.
const char* const kStandInReplayer =
    "#!/bin/sh\n"
    "{ for name in \"$0\" \"$@\"; do readlink -f \"$name\"; done; pwd; ls; } > \"$VL_RECORD\"\n"
    "exit 7\n";

RunResult RunShow(const std::string& program, const fs::path& tmpDir, const fs::path& record,
                  EnvChanges changes, int (*inChild)(const char*), const char* childArg) {
  const fs::path errFile = MakeTempDir("stderr") / "err.txt";
  // These defaults go in front so the caller's own entries, which come later, win in the map
  // below, where a later value replaces an earlier one for the same name. A case giving
  // DISPLAY=:98 therefore replaces the nullopt set here.
  changes.insert(changes.begin(), {{"TMPDIR", tmpDir.string()},
                                   {"VL_RECORD", record.string()},
                                   {"DISPLAY", std::nullopt},
                                   {"WAYLAND_DISPLAY", std::nullopt}});
  std::map<std::string, std::optional<std::string>> changed;
  for (const auto& [name, value] : changes) changed[name] = value;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Any inherited variable named in the changes is dropped, whether it is to be replaced or left
    // out. An entry without '=' is compared whole, because find returns npos and substr then takes
    // it all.
    if (changed.count(entry.substr(0, entry.find('='))) == 0) env.push_back(entry);
  }
  // A nullopt value is never written, which is how DISPLAY and WAYLAND_DISPLAY are left out unless
  // a case sets them.
  for (const auto& [name, value] : changed)
    if (value) env.push_back(name + "=" + *value);
  std::vector<char*> envp;
  // envp points into the strings of env, so env must not change before execve.
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    // This is opened after fork, so only the child's error output goes to the file; if the open
    // fails, the child keeps the parent's.
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    if (inChild)
      if (const int code = inChild(childArg); code != 0) _exit(code);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execve(program.c_str(), argv, envp.data());
    // Reached only when execve fails.
    _exit(126);
  }
  RunResult result;
  int status = 0;
  // A child killed by a signal, or a failed fork or wait, leaves ExitCode at -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.ExitCode = WEXITSTATUS(status);
  if (fs::exists(errFile)) result.Stderr = ReadFileBytes(errFile);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A last piece with no newline after it is not returned: "a\nb" gives {"a"}.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string U32(std::uint32_t value) {
  std::string out;
  vl::singlefile::AppendUInt32(out, value);
  return out;
}

std::string StubWith(const std::vector<std::pair<std::string, std::string>>& files, bool corruptCheck) {
  std::string image = ReadFileBytes(VL_EXTRACTOR_STUB);
  const auto stubSize = static_cast<std::uint32_t>(image.size());
  std::uint32_t check = 0;
  for (const auto& [name, content] : files) {
    image += U32(static_cast<std::uint32_t>(name.size())) + name +
             U32(static_cast<std::uint32_t>(content.size())) + content;
    // The check word is the XOR of every name length and content length; complementing it below
    // flips every bit, so it can never match.
    check ^= static_cast<std::uint32_t>(name.size()) ^ static_cast<std::uint32_t>(content.size());
  }
  // The trailer holds the check word and then the stub's own size, which marks where the packed
  // entries begin.
  return image + U32(corruptCheck ? ~check : check) + U32(stubSize);
}

void MakeExecutable(const fs::path& path, const std::string& bytes) {
  WriteFileBytes(path, bytes);
  fs::permissions(path, fs::perms::owner_all);
}

}  // namespace vl::test::extractor
