#pragma once
// Calls from a worker thread that must run on the GUI thread (widgets, model objects), the worker
// waiting for each one. An exception raised by the call is carried back and raised in the worker.
//
// Shutting down cannot deadlock: the GUI thread waits for a worker only through WaitServing, which
// serves the worker's calls meanwhile; after Shutdown every waiting and every later call raises
// EAbort in its worker without running, so a worker that is still busy ends at its next call.

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace vl {

class SyncChannel : public QObject {
 public:
  // Serves calls on the thread that creates it (the GUI thread).
  explicit SyncChannel(QObject* parent = nullptr);
  ~SyncChannel() override;

  // Runs fn on the channel's thread and waits for it; fn's exception is raised here. On the channel's
  // own thread fn runs at once. Raises EAbort without running fn once the channel is shut down.
  void Call(const std::function<void()>& fn);
  // On the channel's thread: runs the calls that wait now; returns how many ran.
  int ServePending();
  // On the channel's thread: waits until done() holds, serving calls meanwhile, and also the blocking
  // queued calls that workers make through Qt (a dialog asked from a worker). Timers, input and other
  // events wait. False when the time ran out first.
  bool WaitServing(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  // Wakes WaitServing so that it tests its condition again (a worker calls it when it ends).
  void Notify();
  // Refuses every waiting and later call (EAbort in its worker).
  void Shutdown();
  bool IsShutDown() const;

 protected:
  bool event(QEvent* e) override;

 private:
  struct Job {
    std::function<void()> fn;
    std::exception_ptr error;
    bool taken = false;
    bool done = false;
  };
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool shutdown_ = false;
  unsigned wakeups_ = 0;
};

}  // namespace vl
