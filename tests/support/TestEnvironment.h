#pragma once
// Every test runs in its own sandbox: a fresh temporary folder holds HOME, the XDG folders, TMPDIR and
// the program folder (VELLUMARK_APPDIR). gtest_discover_tests runs one test per process; a test
// program run whole gives each later test new empty folders and forgets the per-user state that
// the code under test keeps in memory (see OnFreshState), so a test sees nothing an earlier one
// left. The sandbox is removed when the process ends.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vl::test {

// The sandbox folder of the running test.
const std::filesystem::path& SandboxDir();
// Registers what a test layer does to forget in-memory state between two tests of one process (a
// singleton that caches a settings file); run before every test but the first, while the folders
// are still those of the test before.
void OnFreshState(std::function<void()> forget);
// The program folder the code under test sees (VELLUMARK_APPDIR).
std::filesystem::path AppDir();
// The folder of the checked-in fixtures (tests/data).
std::filesystem::path DataDir();

// A fresh, empty folder inside the sandbox, named after the hint.
std::filesystem::path MakeTempDir(const std::string& hint = "dir");

// Whole-file helpers for fixtures: bytes in, bytes out.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The LSAN_OPTIONS value for a program of the sanitizer build that uses the desktop's D-Bus client,
// which keeps its connection's memory to the end of the process, or plugins loaded through the dynamic
// loader started by name: that is not counted as the program's own leak. Empty in other builds.
std::string DesktopLeakOptions();

// Whether process pid has a handler of its own for signal (its SigCgt mask in /proc): a program
// that answers a stop signal itself is ready to be asked.
bool CatchesSignal(long long pid, int signal);

// A copy of the bundled sample project (the project file and its pictures, stored by bare name) in
// folder, made if missing; returns the copied project file.
std::filesystem::path CopySampleProject(const std::filesystem::path& folder);

// Serves the event loop until cond holds; false after the deadline.
bool ServeUntil(const std::function<bool()>& cond, int seconds = 30);

// The id of a process that has just ended (a child that exited at once and was reaped), for files
// named after runs that are gone.
long EndedProcessId();

// Sets an environment variable for the lifetime of the object, then puts the old state back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv();

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace vl::test
