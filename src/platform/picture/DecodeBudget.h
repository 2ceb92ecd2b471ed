#pragma once
// One memory budget for the pictures that worker threads decode side by side. Each decode reserves
// what its big buffers will take (reckoned from the picture's header) before it allocates them and
// gives it back when it is done; a reservation that does not fit beside the others waits for them,
// so the workers together never hold more than the budget, however many small files of huge
// pictures a folder holds. Reservations are served in the order they were asked for, so a large one
// is not passed over for ever. One larger than the whole budget is not refused: it waits until it
// is alone and then runs alone (the picture cap already refuses what no machine should decode).
//
// A waiting reservation ends with EAbort once its thread's stop flag (StopScope) is set; whoever sets
// the flag calls WakeWaiters so the waiter sees it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace vl::picture {

class TDecodeBudget {
 public:
  explicit TDecodeBudget(std::int64_t limitBytes);
  TDecodeBudget(const TDecodeBudget&) = delete;
  TDecodeBudget& operator=(const TDecodeBudget&) = delete;

  // The process's budget, sized from the machine's memory (DefaultLimit).
  static TDecodeBudget& Shared();
  // A quarter of the machine's physical memory, between 256 MB and 4 GB.
  static std::int64_t DefaultLimit();

  // Bytes held until it ends (or is moved from).
  class Reservation {
   public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&& other) noexcept;
    ~Reservation();
    std::int64_t Bytes() const { return bytes_; }

   private:
    friend class TDecodeBudget;
    Reservation(TDecodeBudget* budget, std::int64_t bytes) : budget_(budget), bytes_(bytes) {}
    TDecodeBudget* budget_ = nullptr;
    std::int64_t bytes_ = 0;
  };

  // Waits until `bytes` fit beside what is held (or, beyond the whole budget, until nothing is held)
  // and holds them. Raises EAbort when the thread's stop flag is set while it waits. Zero or fewer
  // bytes hold nothing and never wait.
  Reservation Reserve(std::int64_t bytes);

  // A new limit (0 or less: DefaultLimit); waiting reservations are looked at again.
  void SetLimit(std::int64_t bytes);
  std::int64_t Limit() const;
  std::int64_t Held() const;
  // Reservations waiting for room.
  int Waiting() const;
  // The most held at once since the last reset.
  std::int64_t HighWater() const;
  void ResetHighWater();
  // Wakes every waiting reservation, so that those whose stop flag is set end.
  void WakeWaiters();

  // While it lives, reservations asked for on this thread end with EAbort once `stop` is true.
  class StopScope {
   public:
    explicit StopScope(const std::atomic<bool>& stop);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

   private:
    const std::atomic<bool>* previous_;
  };

 private:
  void Release(std::int64_t bytes);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t limit_;
  std::int64_t held_ = 0;
  std::int64_t highWater_ = 0;
  std::uint64_t nextTicket_ = 0;
  std::deque<std::uint64_t> waiting_;  // tickets of the waiting reservations, oldest first
};

}  // namespace vl::picture
