/*
 * Counts live guards in one atomic shared by all threads; TransitionRunning is true while any
 * exist.
 */
#include "platform/effects/TransitionGuard.h"

#include <atomic>

namespace vl {

namespace {
std::atomic<int> running{0};
}

TransitionGuard::TransitionGuard() {
  running.fetch_add(1);
}
TransitionGuard::~TransitionGuard() {
  running.fetch_sub(1);
}

bool TransitionRunning() {
  return running.load() > 0;
}

}  // namespace vl
