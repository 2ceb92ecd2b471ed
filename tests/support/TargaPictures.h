// A small Targa picture for the tests that check which way up a Targa file is read.
#pragma once

#include <string>

namespace vl::test {

// An 8 x 6 true-colour Targa file whose top rows are red and bottom rows blue, stored bottom-up (the
// format's default origin) or top-down (the top-left origin flag).
std::string TargaTopRedBottomBlue(bool topLeftOrigin);

}  // namespace vl::test
