#pragma once
// The process-wide pseudo-random generator. It is the classic linear congruential generator
// (state := state * 134775813 + 1 mod 2^32), so a stored seed replays the same sequence of choices:
// projects keep their seed so that random transitions repeat from one run to the next.

#include <cstdint>

namespace vl {

// Steps the generator and returns a value in 0 .. n - 1 (the high 32 bits of state * n).
// Returns 0 for n <= 0.
int Random(int n);

// The generator's current state, and setting it (seeding).
uint32_t RandSeed();
void SetRandSeed(uint32_t seed);

// Seeds the generator from the clock.
void Randomize();

}  // namespace vl
