#include "pool/QuitOnSignals.h"

#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Serves events until the handler has been called count times or a generous bound has passed.
bool ServeUntilCalled(const std::vector<int>& got, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.size() < count && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return got.size() >= count;
}

TEST(QuitOnSignalsTest, EachStopSignalReachesTheHandlerOnTheEventLoop) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::vector<int> got;
    vl::QuitOnSignals quit([&got](int number) { got.push_back(number); });
    ASSERT_EQ(::raise(signal), 0);
    // The handler runs from the event loop, never inside the signal handler itself.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(ServeUntilCalled(got, 1));
    EXPECT_EQ(got, std::vector<int>{signal});
  }
}

// The first request waits for an event loop that may be blocked (in a system call that the handler
// restarts) or slow; a second stop signal of any kind then ends the process at once.
TEST(QuitOnSignalsDeathTest, ASecondStopSignalEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int pairs[][2] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}, {SIGHUP, SIGTERM}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(testing::Message() << pair[0] << " then " << pair[1]);
    EXPECT_EXIT(
        {
          std::vector<int> got;
          vl::QuitOnSignals quit([&got](int number) { got.push_back(number); });
          ::raise(pair[0]);
          ::raise(pair[1]);
          std::exit(0);
        },
        testing::KilledBySignal(pair[1]), "");
  }
}

TEST(QuitOnSignalsTest, TheHandlersBeforeComeBackAfterwards) {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  {
    vl::QuitOnSignals quit([](int) {});
    struct sigaction during {};
    ::sigaction(SIGHUP, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  ::sigaction(SIGHUP, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

}  // namespace
