#pragma once
// Worker threads that answer thumbnail requests side by side and hand the outcomes back in the order
// the requests were given, so the views fill in the order they were asked for however the decodes
// finish. Only plain data crosses: a request is a copy and an outcome owns its picture.
//
// The owner (on the main thread) submits, takes what is ready and cancels; OnReady is called on a
// worker thread when the outcome at the front is done, so it must only post to the main thread.
// Memory stays bounded by what the owner keeps pending: queued requests hold no pixels, and each
// worker holds one file's data at a time.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "editor/browsers/ThumbnailJob.h"

class QObject;

namespace vl::browsers {

class TThumbnailWorkers {
 public:
  // threads 0: one per core.
  explicit TThumbnailWorkers(int threads);
  // Drops the queued requests and waits a little for the running ones; a job that does not end
  // by then (a decoder stuck on a file) is left to finish on its own, and its outcome is dropped.
  ~TThumbnailWorkers();
  TThumbnailWorkers(const TThumbnailWorkers&) = delete;
  TThumbnailWorkers& operator=(const TThumbnailWorkers&) = delete;

  int Threads() const { return static_cast<int>(threads_.size()); }
  // Queues a request; the ticket names its outcome.
  std::uint64_t Submit(ThumbnailRequest request);
  // Requests submitted and not taken back yet (queued, running or done).
  int Pending() const;
  // The done outcomes at the front of the order, up to the first one still to come.
  std::vector<std::pair<std::uint64_t, ThumbnailOutcome>> TakeReady();
  // Forgets every request: queued ones are never run, running ones finish and are dropped.
  void Cancel();

  // Called on a worker thread; set before the first Submit.
  std::function<void()> OnReady;

 private:
  struct Slot {
    std::uint64_t Ticket = 0;
    ThumbnailRequest Request;
    bool Started = false;
    bool Done = false;
    ThumbnailOutcome Outcome;
  };
  // What a worker thread shares with the owner beyond the owner's life: whether the owner is gone, how
  // many threads still run and how many are in the owner's state (not in a job) now.
  struct Presence {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool OwnerGone = false;
    int Running = 0;
    int InOwner = 0;
  };
  void Run(Presence& presence);
  Slot* Find(std::uint64_t ticket);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Slot> slots_;  // in submission order
  std::uint64_t nextTicket_ = 1;
  bool stopping_ = false;
  // Set by the stop: ends the workers' waits for decode memory.
  std::shared_ptr<std::atomic<bool>> budgetStop_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Presence> presence_ = std::make_shared<Presence>();
  std::vector<std::thread> threads_;
};

// Workers whose ready notices wake the thread of receiver: wake runs there, once for any number of
// notices until it has run (wakePosted is the owner's flag for that). receiver outlives the workers.
std::unique_ptr<TThumbnailWorkers> MakeWorkersWaking(QObject* receiver, std::atomic<bool>& wakePosted,
                                                     std::function<void()> wake);

}  // namespace vl::browsers
