#include "platform/effects/SharedWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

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
  Helpers() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int count = std::clamp(cores - 1, 0, kMaxHelpers);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
  }
  ~Helpers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  int Count() const { return static_cast<int>(threads_.size()); }

  void Offer(const std::shared_ptr<SharedWork::Task>& task) {
    if (threads_.empty()) return;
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
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (stopping_) return;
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
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

Helpers& TheHelpers() {
  static Helpers helpers;
  return helpers;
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
