#pragma once
// The worker thread of a player's preparation. It is created suspended on the GUI thread and runs
// the player's PrepareBody once when resumed. A failure of the body is kept for whoever ends the
// thread on the GUI thread: the silent abort (a cancel, or a GUI thread that stopped serving) is only
// noted, any other exception keeps its message. At its end the worker calls OnEnded (on the worker),
// which tells the GUI thread.
//
// Freeing a thread that still runs cancels it and waits for it; whoever frees it must make sure its
// pending synchronised calls are served or refused meanwhile (see TFramePlayer).

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class TVLPlayer;

class TPrepareThread {
 public:
  // Suspended until Resume.
  explicit TPrepareThread(TVLPlayer* player);
  virtual ~TPrepareThread();
  TPrepareThread(const TPrepareThread&) = delete;
  TPrepareThread& operator=(const TPrepareThread&) = delete;

  void Resume();
  // Asks the body to stop at its next step (it raises the silent abort there).
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  // Raises the silent abort on the worker when the thread was cancelled.
  void CheckCancelled() const;
  // The body has ended.
  bool Finished() const { return finished_; }
  // Waits for the worker to end; only after Finished, or after a cancel whose calls are refused.
  void WaitFor();

  TVLPlayer* Player = nullptr;
  // Runs on the worker once the body has ended (Finished already true).
  std::function<void()> OnEnded;
  // Set when the body raised something other than the silent abort: its message. Read only after
  // Finished.
  bool Failed = false;
  std::string ErrorMessage;
  bool Aborted = false;

 protected:
  // The body: the player's PrepareBody.
  virtual void Execute();

 private:
  void Body();

  std::thread thread_;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> finished_{false};
};

// How many prepare threads are alive (raised when a frame preparation starts, lowered when its
// thread is freed).
std::atomic<int>& PrepareThreadCount();
