#include "pool/QuitOnSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "pool/Assert.h"

namespace vl {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler; -1 while no object is installed.
std::atomic<int> g_writeFd{-1};
// A stop signal has come since the object was installed.
std::atomic<bool> g_seen{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");
std::array<struct sigaction, kSignals.size()> g_previous{};

void TakeDefaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

extern "C" void WriteSignalToPipe(int signal) {
  const int saved = errno;
  // The first request is handed to the event loop, which may be blocked or slow to act on it. From
  // then on every stop signal takes its default action, and one that came meanwhile (on another
  // thread) ends the process as soon as this handler returns.
  if (g_seen.exchange(true)) {
    TakeDefaultAction(signal);
    ::raise(signal);
    errno = saved;
    return;
  }
  for (int other : kSignals) TakeDefaultAction(other);
  const int fd = g_writeFd.load();
  if (fd >= 0) {
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request to stop: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &number, 1);
  }
  errno = saved;
}

}  // namespace

QuitOnSignals::QuitOnSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  VL_ASSERT(g_writeFd.load() < 0, "Only one signal handler object may be installed");
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
    throw Exception(std::string("Cannot make the pipe for stop signals: ") + std::strerror(errno));
  readFd_ = fds[0];
  writeFd_ = fds[1];
  notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
  g_writeFd.store(writeFd_);
  g_seen.store(false);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(kSignals[i], &action, &g_previous[i]);
  }
}

QuitOnSignals::~QuitOnSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  g_writeFd.store(-1);
  notifier_.reset();
  ::close(readFd_);
  ::close(writeFd_);
}

bool QuitOnSignals::StopRequested() {
  return g_writeFd.load() >= 0 && g_seen.load();
}

void QuitOnSignals::Drain() {
  unsigned char numbers[16];
  for (;;) {
    const ssize_t got = ::read(readFd_, numbers, sizeof numbers);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (ssize_t i = 0; i < got; ++i)
      if (onSignal_) onSignal_(numbers[i]);
  }
}

}  // namespace vl
