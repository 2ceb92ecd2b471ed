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

// Where the interval of a frame that began drawing at frameStart starts: one interval after the
// previous frame's, so a host that wakes a little late gets that time back on the next wait instead
// of every frame running long; but never later than frameStart (a host that woke early) and never
// more than one interval before it (after a slow frame the next is not hurried further).
std::chrono::microseconds FrameSlotStart(std::chrono::microseconds previousSlot,
                                         std::chrono::microseconds frameStart,
                                         std::chrono::microseconds interval);

// The longest a host sleeps in one wait, so that input is looked at often even between slow frames.
inline constexpr std::chrono::microseconds kMaxIdleSleep{20000};

// A host's pause between frames: processes pending events, then sleeps what is left of `wait`
// (measured from the call, so the events' own time counts towards it), at most kMaxIdleSleep.
void IdleBetweenFrames(std::chrono::microseconds wait);

}  // namespace vl
