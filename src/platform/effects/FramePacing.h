#pragma once
// Pacing of transition frames: how long to wait after a frame, and the wait itself as a host does it
// between frames.
//
// A frame's drawing and presenting count towards the frame interval: waiting the whole interval on
// top of them would slow every transition whose frames take a noticeable part of it.

#include <chrono>

namespace vl {

// What is left of a frame interval once `spent` of it has gone: never negative, never more than the
// interval (a clock that seems to run backwards spends nothing).
std::chrono::microseconds FrameWaitLeft(std::chrono::microseconds interval, std::chrono::microseconds spent);

// The longest a host sleeps in one wait, so that input is looked at often even between slow frames.
inline constexpr std::chrono::microseconds kMaxIdleSleep{20000};

// A host's pause between frames: processes pending events, then sleeps what is left of `wait`
// (measured from the call, so the events' own time counts towards it), at most kMaxIdleSleep.
void IdleBetweenFrames(std::chrono::microseconds wait);

}  // namespace vl
