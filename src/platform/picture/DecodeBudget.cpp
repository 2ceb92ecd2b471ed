/*
 * Caps the bytes that decodes hold at once. Reserve waits until its request fits under the limit,
 * serving callers in arrival order by ticket, and returns a Reservation whose destruction gives
 * the bytes back. A thread can register a stop flag through StopScope; a waiter whose flag is set
 * leaves the queue and gets EAbort.
 */
#include "platform/picture/DecodeBudget.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

// Each thread has its own pointer, set by StopScope. Because StopScope restores the previous
// pointer, scopes nest.
thread_local const std::atomic<bool>* threadStop = nullptr;

bool StopAsked() {
  return threadStop != nullptr && threadStop->load();
}

}  // namespace

TDecodeBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

TDecodeBudget::Reservation& TDecodeBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    // Bytes this reservation already held go back before it takes over the other's.
    if (budget_) budget_->Release(bytes_);
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

TDecodeBudget::Reservation::~Reservation() {
  if (budget_) budget_->Release(bytes_);
}

TDecodeBudget::TDecodeBudget(std::int64_t limitBytes)
    : limit_(limitBytes > 0 ? limitBytes : DefaultLimit()) {}

TDecodeBudget& TDecodeBudget::Shared() {
  static TDecodeBudget budget(DefaultLimit());
  return budget;
}

std::int64_t TDecodeBudget::DefaultLimit() {
  constexpr std::int64_t kLeast = std::int64_t{256} << 20, kMost = std::int64_t{4} << 30;
  // The default is a quarter of physical memory, kept between 256 MiB and 4 GiB. For example, 8
  // GiB gives 2 GiB, 32 GiB is capped at 4 GiB, and a failing sysconf gives 256 MiB.
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return kLeast;
  return std::clamp(std::int64_t{pages} * pageSize / 4, kLeast, kMost);
}

TDecodeBudget::Reservation TDecodeBudget::Reserve(std::int64_t bytes) {
  // A zero or negative request gets an empty reservation without queueing.
  if (bytes <= 0) return {};
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  waiting_.push_back(ticket);
  // Only the front of the queue may proceed, so smaller requests behind it cannot starve a large
  // one. When nothing is held, even a request above the limit is granted: with a 1 GiB limit and
  // nothing held, 2 GiB goes through.
  const auto myTurn = [&] { return waiting_.front() == ticket && (held_ == 0 || bytes <= limit_ - held_); };
  changed_.wait(lock, [&] { return StopAsked() || myTurn(); });
  // The turn is checked again here, so when stop and turn both hold, the grant wins.
  const bool granted = myTurn();
  waiting_.erase(std::find(waiting_.begin(), waiting_.end(), ticket));
  if (!granted) {
    lock.unlock();
    // The next in line may fit now that this one left the queue.
    changed_.notify_all();
    throw EAbort();
  }
  held_ += bytes;
  highWater_ = std::max(highWater_, held_);
  lock.unlock();
  // The next ticket is now at the front and may also fit.
  changed_.notify_all();
  return Reservation(this, bytes);
}

void TDecodeBudget::Release(std::int64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    held_ -= bytes;
  }
  changed_.notify_all();
}

void TDecodeBudget::SetLimit(std::int64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    // A non-positive limit means the default. A raised limit may let waiters in, hence the notify.
    limit_ = bytes > 0 ? bytes : DefaultLimit();
  }
  changed_.notify_all();
}

std::int64_t TDecodeBudget::Limit() const {
  const std::lock_guard lock(mutex_);
  return limit_;
}

std::int64_t TDecodeBudget::Held() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

int TDecodeBudget::Waiting() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(waiting_.size());
}

std::int64_t TDecodeBudget::HighWater() const {
  const std::lock_guard lock(mutex_);
  return highWater_;
}

void TDecodeBudget::ResetHighWater() {
  const std::lock_guard lock(mutex_);
  // The high-water mark restarts from what is held now, not from zero.
  highWater_ = held_;
}

void TDecodeBudget::WakeWaiters() {
  // Taking the lock orders this after a waiter's look at its flag, so the wake is not lost.
  { const std::lock_guard lock(mutex_); }
  changed_.notify_all();
}

TDecodeBudget::StopScope::StopScope(const std::atomic<bool>& stop) : previous_(threadStop) {
  threadStop = &stop;
}

TDecodeBudget::StopScope::~StopScope() {
  threadStop = previous_;
}

}  // namespace vl::picture
