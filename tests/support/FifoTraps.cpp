#include "FifoTraps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace vl::test {

void MakeFifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0)
    throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
}

namespace {

// A reader waiting on the FIFO sees an end of file; without a reader the open fails at once.
void WakeReaders(const std::filesystem::path& fifo) {
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool ReturnsPromptly(const std::function<void()>& call, const std::vector<std::filesystem::path>& fifos,
                     std::chrono::milliseconds limit) {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false, late = false;
  std::thread watcher([&] {
    std::unique_lock lock(mutex);
    if (changed.wait_for(lock, limit, [&] { return done; })) return;
    late = true;
    while (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
      for (const std::filesystem::path& fifo : fifos) WakeReaders(fifo);
  });
  const auto finish = [&] {
    {
      const std::lock_guard lock(mutex);
      done = true;
    }
    changed.notify_all();
    watcher.join();
  };
  try {
    call();
  } catch (...) {
    finish();
    throw;  // what the call raised, the test sees
  }
  finish();
  return !late;
}

}  // namespace vl::test
