#pragma once
// The frame-size list shared by the project settings and the global defaults: a "Custom" first
// item for any size of its own, then the three common screen sizes. The list follows the two size fields
// and writes them only when the user picks one of the named sizes.

#include <string>
#include <vector>

namespace vl::pages {

// "Custom", "Small (640*480)", "Medium (800*600)", "Large (1024*768)".
const std::vector<std::string>& FrameSizeItems();
// The item that shows the size: 1 to 3 for a named size, 0 for any other.
int FrameSizeItemOf(int width, int height);
// The size of item 1 to 3; false for item 0 (or anything else), which names no size.
bool FrameSizeOfItem(int item, int& width, int& height);

}  // namespace vl::pages
