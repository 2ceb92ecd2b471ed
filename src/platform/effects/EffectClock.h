#pragma once
// The clock a transition runner reads. The real one is the steady clock; tests drive a virtual one.

#include <chrono>

namespace vl {

class EffectClock {
 public:
  virtual ~EffectClock() = default;
  // A monotonic time; only differences matter.
  virtual std::chrono::microseconds Now() = 0;
};

class SteadyEffectClock : public EffectClock {
 public:
  std::chrono::microseconds Now() override;
};

// Stands still until told to move.
class VirtualEffectClock : public EffectClock {
 public:
  std::chrono::microseconds Now() override { return now_; }
  // Moves the clock forward; a negative step is ignored (the clock never runs backwards).
  void Advance(std::chrono::microseconds step);

 private:
  std::chrono::microseconds now_{0};
};

}  // namespace vl
