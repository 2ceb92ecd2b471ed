#pragma once
// A menu as the user sees it open, for comparing with what a test expects.

#include <QMenu>
#include <string>
#include <vector>

namespace vl::test {

// The menu's visible items by object name, "-" for a separator between two of them (runs of separators
// and separators at the ends are left out, as the menu does not draw them). With `markGreyed`, a
// disabled item's name stands in brackets.
std::vector<std::string> ShownMenuItems(const QMenu& menu, bool markGreyed);

}  // namespace vl::test
