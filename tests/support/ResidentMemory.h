// The memory a test process holds, for the checks that a decode stays within what it reserved.
#pragma once

namespace vl::test {

// The process's resident size now, in KB (0 where /proc cannot tell).
long ResidentKb();

}  // namespace vl::test
