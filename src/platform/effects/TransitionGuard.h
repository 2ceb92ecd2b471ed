#pragma once
// Marks the time a transition runs, process-wide: the idle pump asks TransitionRunning() and stays
// away meanwhile, since a transition lets events through between its frames and idle work must not
// change the pictures under it. Guards nest; the flag clears when the last one ends.

namespace vl {

class TransitionGuard {
 public:
  TransitionGuard();
  ~TransitionGuard();
  TransitionGuard(const TransitionGuard&) = delete;
  TransitionGuard& operator=(const TransitionGuard&) = delete;
};

bool TransitionRunning();

}  // namespace vl
