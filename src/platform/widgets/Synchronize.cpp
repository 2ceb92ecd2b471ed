/*
 * Worker threads hand a function to Call, which queues it as a Job under mutex_, posts a serve
 * event to the channel and sleeps on cv_ until the job is done. ServePending, reached from event
 * or from WaitServing, pops the jobs, runs each one outside the lock, keeps any exception and
 * marks the job done. wakeups_ is raised by Call, Notify and Shutdown, so a WaitServing sleeper
 * notices each of them. Shutdown clears the queue, so a job that was not yet taken ends in EAbort,
 * while a job already taken runs to its end.
 */
#include "platform/widgets/Synchronize.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include "pool/Exceptions.h"

namespace vl {

namespace {
// Registered once per process, so the serve event type cannot clash with other custom event types.
const QEvent::Type kServeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
}

SyncChannel::SyncChannel(QObject* parent) : QObject(parent) {}

SyncChannel::~SyncChannel() {
  Shutdown();
}

void SyncChannel::Call(const std::function<void()>& fn) {
  // On the channel's own thread, queuing the job would leave this thread waiting for itself.
  if (QThread::currentThread() == thread()) {
    if (IsShutDown()) throw EAbort();
    fn();
    return;
  }
  auto job = std::make_shared<Job>();
  job->fn = fn;
  {
    std::unique_lock lock(mutex_);
    if (shutdown_) throw EAbort();
    queue_.push_back(job);
    ++wakeups_;
  }
  cv_.notify_all();
  // This wakes the ordinary event loop; WaitServing finds the job through cv_ instead.
  // ServePending drains the whole queue, so a later event may find it empty.
  QCoreApplication::postEvent(this, new QEvent(kServeEvent));
  std::unique_lock lock(mutex_);
  // A call that already began runs to its end: it may use the caller's objects.
  cv_.wait(lock, [&] { return job->done || (shutdown_ && !job->taken); });
  // The job was cleared by Shutdown before it was taken and never ran.
  if (!job->done) throw EAbort();
  if (job->error) std::rethrow_exception(job->error);
}

int SyncChannel::ServePending() {
  int served = 0;
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty() || shutdown_) break;
      job = queue_.front();
      queue_.pop_front();
      // The flag is set under the lock, so from here on Call waits for the job to finish even
      // after Shutdown.
      job->taken = true;
    }
    try {
      // fn runs with the lock released, so it can call Notify or IsShutDown, which both take
      // mutex_.
      job->fn();
    } catch (...) {
      job->error = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      job->done = true;
    }
    cv_.notify_all();
    ++served;
  }
  return served;
}

bool SyncChannel::WaitServing(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    ServePending();
    // Blocking queued calls that a worker made past the channel (the dialog service asks this way)
    // are served too; timers and input wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (done()) return true;
    std::unique_lock lock(mutex_);
    const unsigned seen = wakeups_;
    // The short bound re-tests conditions that change without a Notify.
    const auto until = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    cv_.wait_until(lock, until, [&] { return wakeups_ != seen || !queue_.empty(); });
    // At the deadline, one last serve and test, so a job queued just before the deadline is not
    // left waiting.
    if (std::chrono::steady_clock::now() >= deadline) {
      lock.unlock();
      ServePending();
      return done();
    }
  }
}

void SyncChannel::Notify() {
  {
    std::lock_guard lock(mutex_);
    ++wakeups_;
  }
  cv_.notify_all();
}

void SyncChannel::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    shutdown_ = true;
    queue_.clear();
    // Raising wakeups_ wakes a WaitServing sleeper.
    ++wakeups_;
  }
  cv_.notify_all();
}

bool SyncChannel::IsShutDown() const {
  std::lock_guard lock(mutex_);
  return shutdown_;
}

bool SyncChannel::event(QEvent* e) {
  if (e->type() == kServeEvent) {
    ServePending();
    return true;
  }
  return QObject::event(e);
}

}  // namespace vl
