#include "platform/effects/SharedWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace vl {

namespace {

constexpr int kMaxHelpers = 3;  // with the caller, the four threads a transition's tables use at most

}  // namespace

struct SharedWork::Task {
  std::function<void(std::size_t)> Job;
  std::size_t Count = 0;
  std::atomic<std::size_t> Next{0};  // the next item nobody has taken
  std::mutex Mutex;
  std::condition_variable AllDone;
  std::size_t Done = 0;  // items that have run (under Mutex)
  std::exception_ptr Failure;

  // Takes and runs items until none is left.
  void RunItems() {
    for (std::size_t i = Next.fetch_add(1); i < Count; i = Next.fetch_add(1)) {
      std::exception_ptr failure;
      try {
        Job(i);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(Mutex);
      if (failure && !Failure) Failure = failure;
      if (++Done == Count) AllDone.notify_all();
    }
  }
  // No more items are handed out: those not yet taken count as done without running.
  void Close() {
    const std::size_t taken = std::min(Next.exchange(Count), Count);
    std::lock_guard lock(Mutex);
    Done += Count - taken;
  }
  void WaitAllDone() {
    std::unique_lock lock(Mutex);
    AllDone.wait(lock, [this] { return Done >= Count; });
  }
};

namespace {

// The kept helper threads and the tasks offered to them, newest last.
class Helpers {
 public:
  // The helpers wait for work until the process ends; they are never joined, so a process that ends
  // (or a child forked from it, which has none of them) never waits for them.
  Helpers() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    count_ = std::clamp(cores - 1, 0, kMaxHelpers);
    for (int i = 0; i < count_; ++i) std::thread([this] { Serve(); }).detach();
  }

  int Count() const { return count_; }

  void Offer(const std::shared_ptr<SharedWork::Task>& task) {
    if (count_ == 0) return;
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(task);
    }
    wake_.notify_all();
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !tasks_.empty(); });
      std::shared_ptr<SharedWork::Task> task = tasks_.front();
      // A task whose items are all taken leaves the queue; the others stay for the other helpers.
      if (task->Next.load() >= task->Count) {
        tasks_.pop_front();
        continue;
      }
      lock.unlock();
      task->RunItems();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<SharedWork::Task>> tasks_;
  int count_ = 0;
};

// Never freed: the helpers use it as long as the process runs.
Helpers& TheHelpers() {
  static auto* helpers = new Helpers;
  return *helpers;
}

}  // namespace

SharedWork::SharedWork(std::size_t count, std::function<void(std::size_t)> job)
    : task_(std::make_shared<Task>()) {
  task_->Job = std::move(job);
  task_->Count = count;
  if (count > 0) TheHelpers().Offer(task_);
}

SharedWork::~SharedWork() {
  if (finished_) return;
  task_->Close();
  task_->WaitAllDone();
}

void SharedWork::Finish() {
  finished_ = true;
  task_->RunItems();
  task_->WaitAllDone();
  if (task_->Failure) std::rethrow_exception(task_->Failure);
}

void RunShared(std::size_t count, const std::function<void(std::size_t)>& job) {
  SharedWork work(count, job);
  work.Finish();
}

int SharedWorkHelpers() {
  return TheHelpers().Count();
}

}  // namespace vl
