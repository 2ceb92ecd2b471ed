/*
 * Runs a player's PrepareBody once on its own std::thread, sorts how it ended into Aborted, Failed
 * or done, then reports through OnEnded.
 */
#include "replayer/players/PrepareThread_VLV.h"

#include <exception>

#include "pool/Exceptions.h"
#include "replayer/players/VLPlayer_VLV.h"

std::atomic<int>& PrepareThreadCount() {
  static std::atomic<int> count{0};
  return count;
}

TPrepareThread::TPrepareThread(TVLPlayer* player) : Player(player) {}

TPrepareThread::~TPrepareThread() {
  cancelled_ = true;
  // The cancel flag is set before joining, so a body that checks it stops at its next step.
  WaitFor();
}

void TPrepareThread::Resume() {
  if (thread_.joinable() || finished_) return;
  thread_ = std::thread([this] { Body(); });
}

void TPrepareThread::CheckCancelled() const {
  if (cancelled_) throw EAbort();
}

void TPrepareThread::WaitFor() {
  // A thread cannot join itself, so a WaitFor from the worker returns at once.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TPrepareThread::Execute() {
  if (Player != nullptr) Player->PrepareBody();
}

void TPrepareThread::Body() {
  try {
    Execute();
  } catch (const EAbort&) {
    Aborted = true;
  } catch (const std::exception& e) {
    Failed = true;
    ErrorMessage = e.what();
  } catch (...) {
    Failed = true;
    ErrorMessage = "Unknown error while preparing a slide";
  }
  finished_ = true;
  if (OnEnded) OnEnded();
}
