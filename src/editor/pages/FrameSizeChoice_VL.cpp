/*
 * Maps the frame-size list to sizes. Item 0 is "Custom" and items 1 to 3 are the entries of
 * kNamedSizes in order, so the list texts and this table must keep the same order.
 */
#include "editor/pages/FrameSizeChoice_VL.h"

#include <array>

namespace vl::pages {
namespace {

struct NamedSize {
  int width;
  int height;
};
constexpr std::array<NamedSize, 3> kNamedSizes{{{640, 480}, {800, 600}, {1024, 768}}};

}  // namespace

const std::vector<std::string>& FrameSizeItems() {
  static const std::vector<std::string> items{"Custom", "Small (640*480)", "Medium (800*600)",
                                              "Large (1024*768)"};
  return items;
}

int FrameSizeItemOf(int width, int height) {
  for (size_t i = 0; i < kNamedSizes.size(); ++i)
    if (kNamedSizes[i].width == width && kNamedSizes[i].height == height) return static_cast<int>(i) + 1;
  return 0;
}

bool FrameSizeOfItem(int item, int& width, int& height) {
  // Out-of-range items leave width and height untouched.
  if (item < 1 || item > static_cast<int>(kNamedSizes.size())) return false;
  width = kNamedSizes[static_cast<size_t>(item) - 1].width;
  height = kNamedSizes[static_cast<size_t>(item) - 1].height;
  return true;
}

}  // namespace vl::pages
