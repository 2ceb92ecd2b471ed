#pragma once
// Assertions stay on in every build and throw; they never abort the process.
// VL_ASSERT(cond, message) raises EAssertionFailed with the message, the source file and the line.

#include <string>

#include "pool/Exceptions.h"

namespace vl {
[[noreturn]] void AssertionFailed(const std::string& message, const char* file, int line);
}

#define VL_ASSERT(cond, message)                                    \
  do {                                                              \
    if (!(cond)) ::vl::AssertionFailed((message), __FILE__, __LINE__); \
  } while (0)
