#include "editor/browsers/ThumbnailWorkers.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>

#include "platform/picture/DecodeBudget.h"

namespace vl::browsers {

namespace {

// How long a stop waits for the running jobs before it leaves them to end on their own.
constexpr std::chrono::seconds kStopWait{2};

}  // namespace

TThumbnailWorkers::TThumbnailWorkers(int threads) {
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  threads_.reserve(static_cast<std::size_t>(threads));
  presence_->Running = presence_->InOwner = threads;
  for (int i = 0; i < threads; ++i)
    threads_.emplace_back([this, presence = presence_, stop = budgetStop_] {
      // The thread keeps the flag its waits for decode memory look at, whatever becomes of this.
      const vl::picture::TDecodeBudget::StopScope budgetStop(*stop);
      Run(*presence);
      const std::lock_guard lock(presence->Mutex);
      --presence->Running;
      presence->Changed.notify_all();
    });
}

TThumbnailWorkers::~TThumbnailWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    slots_.clear();
  }
  wake_.notify_all();
  // A job waiting for room in the decode budget gives up rather than keep the stop waiting.
  *budgetStop_ = true;
  vl::picture::TDecodeBudget::Shared().WakeWaiters();
  // Closing a project or ending the program must not wait for good on a job that cannot end: after a
  // while the threads still in a job are let go. Those in this object's state leave it at once (they
  // only take or store an outcome, or post a ready notice), so none touches it after it is gone.
  std::unique_lock lock(presence_->Mutex);
  const bool ended = presence_->Changed.wait_for(lock, kStopWait, [this] { return presence_->Running == 0; });
  presence_->OwnerGone = true;
  presence_->Changed.wait(lock, [this] { return presence_->InOwner == 0; });
  lock.unlock();
  for (std::thread& thread : threads_) ended ? thread.join() : thread.detach();
}

std::uint64_t TThumbnailWorkers::Submit(ThumbnailRequest request) {
  std::uint64_t ticket = 0;
  {
    const std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    Slot& slot = slots_.emplace_back();
    slot.Ticket = ticket;
    slot.Request = std::move(request);
  }
  wake_.notify_one();
  return ticket;
}

int TThumbnailWorkers::Pending() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(slots_.size());
}

std::vector<std::pair<std::uint64_t, ThumbnailOutcome>> TThumbnailWorkers::TakeReady() {
  std::vector<std::pair<std::uint64_t, ThumbnailOutcome>> ready;
  const std::lock_guard lock(mutex_);
  while (!slots_.empty() && slots_.front().Done) {
    ready.emplace_back(slots_.front().Ticket, std::move(slots_.front().Outcome));
    slots_.pop_front();
  }
  return ready;
}

void TThumbnailWorkers::Cancel() {
  const std::lock_guard lock(mutex_);
  slots_.clear();
}

TThumbnailWorkers::Slot* TThumbnailWorkers::Find(std::uint64_t ticket) {
  // Tickets are given in order and slots only leave from the front or all at once.
  if (slots_.empty() || ticket < slots_.front().Ticket) return nullptr;
  const std::uint64_t offset = ticket - slots_.front().Ticket;
  return offset < slots_.size() ? &slots_[static_cast<std::size_t>(offset)] : nullptr;
}

void TThumbnailWorkers::Run(Presence& presence) {
  const auto leaveOwner = [&presence] {
    const std::lock_guard held(presence.Mutex);
    --presence.InOwner;
    presence.Changed.notify_all();
  };
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto next = [this] {
      return std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.Started; });
    };
    wake_.wait(lock, [&] { return stopping_ || next() != slots_.end(); });
    if (stopping_) {
      lock.unlock();
      leaveOwner();
      return;
    }
    Slot& slot = *next();
    slot.Started = true;
    const std::uint64_t ticket = slot.Ticket;
    // The request is copied out: a cancel may drop the slot while the job runs.
    const ThumbnailRequest request = slot.Request;
    lock.unlock();
    leaveOwner();
    ThumbnailOutcome outcome;
    try {
      outcome = RunThumbnailJob(request);
    } catch (const std::exception& e) {
      // Whatever one file does, the others still get their thumbnails.
      outcome.From = ThumbnailOutcome::Source::Made;
      outcome.Made.Failed = true;
      outcome.Made.Error = e.what();
    }
    {
      // An owner that let this thread go is gone: nothing of it may be touched.
      const std::lock_guard held(presence.Mutex);
      if (presence.OwnerGone) return;
      ++presence.InOwner;
    }
    lock.lock();
    Slot* done = Find(ticket);
    if (done == nullptr) continue;  // cancelled while it ran
    done->Done = true;
    done->Outcome = std::move(outcome);
    if (done == &slots_.front() && OnReady) {
      lock.unlock();
      OnReady();
      lock.lock();
    }
  }
}

std::unique_ptr<TThumbnailWorkers> MakeWorkersWaking(QObject* receiver, std::atomic<bool>& wakePosted,
                                                     std::function<void()> wake) {
  auto workers = std::make_unique<TThumbnailWorkers>(Thumbnails().Threads);
  workers->OnReady = [receiver, &wakePosted, wake = std::move(wake)] {
    // A worker thread: only a post to the receiver's thread, once until it has been served.
    if (wakePosted.exchange(true)) return;
    QMetaObject::invokeMethod(
        receiver,
        [&wakePosted, wake] {
          wakePosted = false;
          wake();
        },
        Qt::QueuedConnection);
  };
  return workers;
}

}  // namespace vl::browsers
