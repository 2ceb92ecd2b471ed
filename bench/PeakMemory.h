#pragma once
// Peak memory for the benchmarks that set a piece of work beside a program doing the same: the work
// in a child process of this one, as its peak resident memory less what it held when it began.

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace vl::bench {

// A "Vm...:" field of /proc/self/status in KB, 0 when absent.
inline long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return 0;
}

// Runs work in a forked child and gives its peak resident memory less what it held before (the peak
// is first reset to that), in KB; -1 when work fails or the child cannot report.
inline long ChildPeakGrowthKb(const std::function<bool()>& work) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    long result = work() ? StatusKb("VmHWM:") - before : -1;
    if (::write(pipeFds[1], &result, sizeof result) != sizeof result) _exit(1);
    _exit(0);
  }
  ::close(pipeFds[1]);
  long result = -1;
  if (pid < 0 || ::read(pipeFds[0], &result, sizeof result) != sizeof result) result = -1;
  ::close(pipeFds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return result;
}

}  // namespace vl::bench
