// The memory a test process holds, for the checks that a decode stays within what it reserved.
#pragma once

namespace vl::test {

// The process's resident size now, in KB (0 where /proc cannot tell).
long ResidentKb();

// The most the process has held since it started or since ResetPeakResident, in KB (0 where /proc
// cannot tell).
long PeakResidentKb();
// Starts the peak afresh from the resident size now; false where the system does not allow it.
bool ResetPeakResident();

}  // namespace vl::test
