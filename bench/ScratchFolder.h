#pragma once
// A private folder in the temporary folder for what one benchmark or fuzz run writes, named
// "<prefix>-<pid>" and removed when the run ends: at a normal exit, and on SIGINT, SIGTERM or SIGHUP
// (the handler removes the folders with plain system calls, then lets the signal end the program as
// it would have). What a
// run killed outright or crashed leaves is removed by the next run with the same prefix, which sweeps
// the folders of processes that no longer exist.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace vl::bench {

namespace scratch_detail {

inline constexpr std::size_t kMaxFolders = 8;
// Paths the signal handler removes; fixed buffers, so the handler reads no heap memory.
inline std::array<std::array<char, 4096>, kMaxFolders> folders{};

// Removes the folder `name` in `parent` with everything in it, with system calls only: a signal
// handler may run it while the interrupted code holds the allocator's lock. Depth is bounded.
inline void RemoveTreeAt(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || depth > 8) return;
  const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  alignas(8) char buffer[4096];
  for (;;) {
    const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* child = entry->d_name;
      if (std::strcmp(child, ".") == 0 || std::strcmp(child, "..") == 0) continue;
      RemoveTreeAt(dir, child, depth + 1);
    }
  }
  ::close(dir);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

inline void RemoveAll() {
  for (auto& f : folders) {
    if (f[0] == '\0') continue;
    // Other threads of the run may still be writing into it: a few passes catch what they add.
    for (int pass = 0; pass < 5 && ::access(f.data(), F_OK) == 0; ++pass) RemoveTreeAt(AT_FDCWD, f.data(), 0);
    f[0] = '\0';
  }
}

inline void OnSignal(int signal) {
  RemoveAll();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Removes "<prefix>-<pid>" folders whose process is gone.
inline void SweepDead(const std::filesystem::path& temp, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(temp, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0) continue;
    const std::string digits = name.substr(prefix.size() + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) {
      std::error_code ignored;
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }
}

}  // namespace scratch_detail

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    scratch_detail::SweepDead(temp, prefix);
    path_ = temp / (prefix + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    for (std::size_t i = 0; i < scratch_detail::kMaxFolders; ++i) {
      auto& slot = scratch_detail::folders[i];
      if (slot[0] != '\0' || path_.native().size() >= slot.size()) continue;
      std::memcpy(slot.data(), path_.c_str(), path_.native().size() + 1);
      slot_ = static_cast<int>(i);
      break;
    }
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, scratch_detail::OnSignal);
  }
  ~ScratchFolder() {
    if (slot_ >= 0) scratch_detail::folders[static_cast<std::size_t>(slot_)][0] = '\0';
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int slot_ = -1;
};

}  // namespace vl::bench
