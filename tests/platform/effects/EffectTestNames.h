#pragma once
// The name of a parameterised effect test: its index, then the effect's family, direction and first two
// parameters, minus signs spelled "m" (gtest names take letters, digits and "_" only).

#include <cstddef>
#include <string>

#include "platform/effects/TransitionEffect.h"

namespace vl::test {

inline std::string EffectTestName(std::size_t index, const vl::EffectSpec& s) {
  std::string n = std::to_string(index) + "_" + std::to_string(static_cast<int>(s.Family)) + "_" +
                  std::to_string(static_cast<int>(s.Direction)) + "_" + std::to_string(s.Param1) + "_" +
                  std::to_string(s.Param2);
  for (char& c : n)
    if (c == '-') c = 'm';
  return n;
}

}  // namespace vl::test
