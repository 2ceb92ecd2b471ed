#pragma once
// The pool of worker threads that make the pictures of a publishing run. The walk hands out jobs in
// its order and reads their ends back in that order on its own thread; a worker owns an image machine
// and picture steps copied from the run's, and touches neither the model nor the run's machine. A
// stop lets no job start any more and keeps a job in progress from writing.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "publish/LinkedPictures_Prj.h"
#include "publish/PictureJob_Prj.h"

class TGfxMachine;
class TOutputPictures;

class TPictureWorkers {
 public:
  enum class End { None, Written, Decoded, Unread, Failed, Stopped };
  struct Outcome {
    End Kind = End::None;
    // Written: the file written.
    std::string Written;
    // Unread: why the picture could not be read (the main thread finishes the job).
    std::string LoadError;
    // Failed: what the job raised.
    std::exception_ptr Error;
    // Decoded: the picture of a linked slide's job (LinkedScale above 0).
    TLinkedPicture Linked;
  };

  // `count` workers (at least one), each with the settings, palette and logo of `run`.
  TPictureWorkers(int count, const TOutputPictures& run);
  TPictureWorkers(const TPictureWorkers&) = delete;
  TPictureWorkers& operator=(const TPictureWorkers&) = delete;
  // Stops the workers.
  ~TPictureWorkers();

  // Hands out a job and returns its number: 0, 1, 2... in the order handed out. A job handed to
  // stopped workers ends at once as stopped.
  std::size_t Submit(TPictureJob job);
  std::size_t Submitted() const;
  bool Ended(std::size_t job) const;
  // Waits at most `timeout` for the job to end; true when it has.
  bool WaitFor(std::size_t job, std::chrono::milliseconds timeout);
  // The job and its end (the job must have ended).
  const TPictureJob& Job(std::size_t job) const;
  Outcome OutcomeOf(std::size_t job) const;

  // No job starts any more and none in progress writes; returns when every worker has ended. Jobs
  // that had not ended then end as stopped.
  void Stop();
  bool Stopped() const { return stop_; }
  int Count() const { return static_cast<int>(threads_.size()); }

  // Steps like a worker's on a machine of their own, for the jobs the main thread finishes.
  TGfxMachine& MainMachine() { return *main_.Machine; }
  TOutputPictures& MainPictures() { return *main_.Pictures; }

 private:
  struct Context {
    std::unique_ptr<TGfxMachine> Machine;
    std::unique_ptr<TOutputPictures> Pictures;
  };
  struct Entry {
    TPictureJob Job;
    Outcome Result;
  };
  static Context MakeContext(const TOutputPictures& run);
  void Work(Context& context);
  Outcome Run(const TPictureJob& job, Context& context) const;

  mutable std::mutex mutex_;
  std::condition_variable queued_;
  mutable std::condition_variable ended_;
  // Jobs in the order handed out; a deque keeps each entry in place while others are added.
  std::deque<Entry> entries_;
  std::size_t next_ = 0;
  std::atomic<bool> stop_{false};
  Context main_;
  std::vector<Context> contexts_;
  std::vector<std::thread> threads_;
};
