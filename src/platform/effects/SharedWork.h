#pragma once
// Work split into items that the calling thread shares with a few helper threads, which are started
// once and kept for the whole process: a transition's tables are built and sorted in bands of rows at
// its start and while its frames are drawn, and starting threads for that each time cost more than
// the work on a busy computer, where each new thread first waits for a core.
//
// The calling thread never waits for a helper to begin: it takes whatever items no helper has taken
// yet and runs them itself, and then waits only for items a helper is already running. So on a
// computer whose cores are all busy the work takes at most about as long as on the caller alone,
// and on a quiet one the helpers share it.

#include <cstddef>
#include <functional>
#include <memory>

namespace vl {

class SharedWork {
 public:
  // Offers job(0) .. job(count - 1) to the helpers. job must stay valid until Finish.
  SharedWork(std::size_t count, std::function<void(std::size_t)> job);
  // Finishes the work when Finish was not called (without passing on what an item threw).
  ~SharedWork();
  SharedWork(const SharedWork&) = delete;
  SharedWork& operator=(const SharedWork&) = delete;

  // Runs on this thread the items no helper has taken, waits for the ones helpers run, and passes on
  // the first exception an item threw (the other items still run).
  void Finish();

  struct Task;

 private:
  std::shared_ptr<Task> task_;
  bool finished_ = false;
};

// job(0) .. job(count - 1) on this thread and the kept helpers; returns when all have run.
void RunShared(std::size_t count, const std::function<void(std::size_t)>& job);

// How many helper threads share the work with a caller (0 on a single core).
int SharedWorkHelpers();

}  // namespace vl
