/*
 * Turns a failed VL_ASSERT into an EAssertionFailed naming the source file and line.
 */
#include "pool/Assert.h"

#include <cstring>

namespace vl {

void AssertionFailed(const std::string& message, const char* file, int line) {
  const char* slash = std::strrchr(file, '/');
  std::string text = message.empty() ? std::string("Assertion failed") : message;
  text += " (" + std::string(slash ? slash + 1 : file) + ", line " + std::to_string(line) + ")";
  throw EAssertionFailed(text);
}

}  // namespace vl
