/*
 * Tests vl::SyncChannel, which lets worker threads run callables on the GUI thread. A worker's
 * Call blocks until the GUI thread has run the callable, and any exception it throws comes back to
 * the worker. WaitServing on the GUI thread serves those calls, and plain Qt blocking calls, until
 * a condition holds or a timeout passes. Workers call Notify after changing the condition, and
 * Shutdown releases blocked callers with EAbort.
 */
#include "platform/widgets/Synchronize.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "pool/Exceptions.h"

namespace {

using namespace std::chrono_literals;

TEST(SynchronizeTest, WorkerCallsRunOnTheGuiThreadAndCarryExceptionsBack) {
  vl::SyncChannel channel;
  QThread* gui = QThread::currentThread();
  std::atomic<bool> finished{false};
  // These are plain variables: join orders the worker's writes before the checks read them.
  bool ranOnGui = false;
  std::string caught;
  std::thread worker([&] {
    channel.Call([&] { ranOnGui = QThread::currentThread() == gui; });
    try {
      // The exception is thrown on the GUI thread, yet Call must raise it in the worker with its
      // type and message.
      channel.Call([] { throw EConvertError("not a number"); });
    } catch (const EConvertError& e) {
      caught = e.Message();
    }
    finished = true;
    channel.Notify();
  });
  EXPECT_TRUE(channel.WaitServing([&] { return finished.load(); }, 10s));
  worker.join();
  EXPECT_TRUE(ranOnGui);
  EXPECT_EQ(caught, "not a number");
}

// Nothing calls WaitServing here and only the event loop runs, so a Call must also be delivered as
// a Qt event.
TEST(SynchronizeTest, CallsAlsoArriveThroughTheEventLoop) {
  vl::SyncChannel channel;
  std::atomic<bool> done{false};
  int value = 0;
  std::thread worker([&] {
    channel.Call([&] { value = 42; });
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  worker.join();
  EXPECT_EQ(value, 42);
}

TEST(SynchronizeTest, OnTheGuiThreadACallRunsAtOnce) {
  vl::SyncChannel channel;
  int value = 0;
  // From the GUI thread the callable runs inline before Call returns.
  channel.Call([&] { value = 7; });
  EXPECT_EQ(value, 7);
}

TEST(SynchronizeTest, ShutdownReleasesAWaitingWorkerWithoutRunningItsCall) {
  vl::SyncChannel channel;
  std::atomic<bool> aborted{false}, queued{false};
  bool ran = false;
  std::thread worker([&] {
    try {
      queued = true;
      channel.Call([&] { ran = true; });
    } catch (const EAbort&) {
      aborted = true;
    }
  });
  while (!queued) std::this_thread::yield();
  channel.Shutdown();
  worker.join();  // would hang if the worker stayed blocked
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(ran);
  // Later calls are refused at once, from any thread.
  EXPECT_THROW(channel.Call([] {}), EAbort);
  // The refused call's event may still arrive; it must find nothing to run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran);
}

TEST(SynchronizeTest, WaitServingAlsoServesQtBlockingCallsFromTheWorker) {
  // A worker that asks through Qt directly (as the dialog service does) must not hang the wait.
  vl::SyncChannel channel;
  std::atomic<bool> finished{false};
  bool ran = false;
  std::thread worker([&] {
    // This blocks the worker until the GUI thread's event loop runs the lambda, which here only
    // WaitServing's event processing can do.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::BlockingQueuedConnection);
    finished = true;
    channel.Notify();
  });
  EXPECT_TRUE(channel.WaitServing([&] { return finished.load(); }, 10s));
  worker.join();
  EXPECT_TRUE(ran);
}

TEST(SynchronizeTest, WaitServingTimesOutWhenTheConditionNeverHolds) {
  vl::SyncChannel channel;
  EXPECT_FALSE(channel.WaitServing([] { return false; }, 30ms));
}

}  // namespace
