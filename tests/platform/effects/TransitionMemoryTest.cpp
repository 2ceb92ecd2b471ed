// What the memory kept for transitions keeps: pictures of the screen's size stay in the process for
// the next transition, while a camera picture many times that size, decoded whole to be fitted to the
// screen, goes back to the system as soon as it is freed, on the thread that prepares a slide as on
// the main one. The allocator's settings hold for a whole process, so each case runs in a child.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Bitmap32.h"
#include "platform/effects/TransitionMemory.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator keeps freed memory its own way
#else
constexpr bool kOwnAllocator = false;
#endif

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmRSS:") {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
  return -1;
}

// A picture of w x h with every page written, then freed; the resident size it leaves behind (MB).
double LeftAfterFreeing(int w, int h) {
  const double before = ResidentMb();
  {
    vl::Bitmap32 picture(w, h);
    std::memset(picture.Bits(), 0x5A, static_cast<std::size_t>(w) * h * sizeof(vl::Color32));
  }
  return ResidentMb() - before;
}

// Runs the case in a child process that sets up the kept memory for a 1920 x 1080 screen; true when
// the child's check held.
template <typename Check>
bool InChild(const Check& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    vl::KeepTransitionMemory(vl::Point{1920, 1080});
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(TransitionMemory, ACameraPictureFreedAfterItsSlideWasPreparedLeavesNothingBehind) {
  if (kOwnAllocator) GTEST_SKIP() << "the C library's allocator is replaced";
  // 12 megapixels (48 MB), on the main thread and on a worker.
  EXPECT_TRUE(InChild([] { return LeftAfterFreeing(4000, 3000) < 8; }));
  EXPECT_TRUE(InChild([] {
    double left = 1e9;
    std::thread worker([&] { left = LeftAfterFreeing(4000, 3000); });
    worker.join();
    return left < 8;
  }));
}

TEST(TransitionMemory, APictureOfTheScreensSizeStaysForTheNextTransition) {
  if (kOwnAllocator) GTEST_SKIP() << "the C library's allocator is replaced";
  EXPECT_TRUE(InChild([] { return LeftAfterFreeing(1920, 1080) > 6; }));
}

}  // namespace
