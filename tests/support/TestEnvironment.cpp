#include "TestEnvironment.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace vl::test {
namespace {

// The folders of one test: HOME, the XDG folders, TMPDIR and the program folder, all empty.
void UseFreshFolders(const fs::path& root) {
  const fs::path dirs[] = {root / "home", root / "config", root / "data",   root / "cache",
                           root / "tmp",  root / "app",    root / "runtime"};
  for (const auto& d : dirs) fs::create_directories(d);
  fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
  setenv("TMPDIR", (root / "tmp").c_str(), 1);
  setenv("VELLUMARK_APPDIR", (root / "app").c_str(), 1);
}

std::vector<std::function<void()>>& FreshStateHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

struct Sandbox {
  fs::path root;     // removed when the process ends
  fs::path current;  // the folders of the test that runs now
  int tests = 0;
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "vl-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test sandbox");
    root = pattern;
    current = root;
    UseFreshFolders(current);
    // Tests never play to a real sound device or open a window on a display.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  ~Sandbox() {
    std::error_code ec;
    if (!std::getenv("VL_KEEP_SANDBOX")) fs::remove_all(root, ec);
  }
  // Every test after the first of a process (a test program run whole) starts on empty folders of
  // its own and on forgotten per-user state, as the first one does.
  void StartTest() {
    if (tests++ == 0) return;
    // What the state writes as it goes still lands in the folders of the test that made it.
    for (const auto& hook : FreshStateHooks()) hook();
    current = root / ("test-" + std::to_string(tests));
    UseFreshFolders(current);
  }
};

Sandbox& TheSandbox();

class FreshFoldersPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { TheSandbox().StartTest(); }
};

Sandbox& TheSandbox() {
  static Sandbox* sandbox = [] {
    static Sandbox made;
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersPerTest);
    return &made;
  }();
  return *sandbox;
}

}  // namespace

const fs::path& SandboxDir() {
  return TheSandbox().current;
}

void OnFreshState(std::function<void()> forget) {
  FreshStateHooks().push_back(std::move(forget));
}

fs::path AppDir() {
  return SandboxDir() / "app";
}

fs::path DataDir() {
  const char* dir = std::getenv("VL_TEST_DATA");
  return dir ? fs::path(dir) : fs::path(VL_TEST_DATA_DIR);
}

fs::path MakeTempDir(const std::string& hint) {
  static int counter = 0;
  fs::path dir = SandboxDir() / "work" / (hint + "-" + std::to_string(++counter));
  fs::create_directories(dir);
  return dir;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string DesktopLeakOptions() {
#if defined(__SANITIZE_ADDRESS__)
  const fs::path suppressions = MakeTempDir("lsan") / "dbus.supp";
  // The dynamic loader's list of what a plugin needs, held until the plugin is unloaded, which Qt never
  // does: started through the loader (as a single file starts the replayer), the sanitizer does not
  // see the loader's own data that holds it.
  WriteFileBytes(suppressions, "leak:libdbus-1.so\nleak:_dl_map_object_deps\n");
  return "suppressions=" + suppressions.string();
#else
  return {};
#endif
}

bool ServeUntil(const std::function<bool()>& cond, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

long EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0) throw std::runtime_error("cannot start a child process");
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_, old_->c_str(), 1);
  else
    unsetenv(name_);
}

fs::path CopySampleProject(const fs::path& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(fs::path(VL_SAMPLES_DIR) / "Sample"))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  return folder / "Sample.VLP";
}

bool CatchesSignal(long long pid, int signal) {
  std::istringstream lines(ReadFileBytes("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  }
  return false;
}

}  // namespace vl::test

// FreeImage 3.18 leaks a small buffer in its PSD writer on every save; the leak is the library's. It
// ships without symbols, so the sanitizer build can only tell its leaks apart by the module. Every
// test program links this, whichever of them saves a PSD.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfreeimage.so\n";
}
