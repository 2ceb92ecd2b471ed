#pragma once
// The preferences' rules that need no screen: the three thumbnail sizes of the size choice, the
// reading of a stored size, and the slides per row of the strip layout.

#include <string>

struct TThumbSize {
  int Width = 160;
  int Height = 120;
  friend bool operator==(const TThumbSize&, const TThumbSize&) = default;
};

// Small, Medium and Large (0, 1, 2) are 80 x 60, 160 x 120 and 320 x 240; any other index gives
// Medium.
TThumbSize ThumbSizeForChoice(int index);
// The choice that gives exactly this size, or -1 when none does.
int ChoiceForThumbSize(const TThumbSize& size);

// A thumbnail size as stored (the two labels' texts, outside input). Text that is not a whole
// number, or a size of 0 x 0 (never chosen), gives 160 x 120; otherwise each side is held within
// 16..1024, so a damaged store can neither make invisible thumbnails nor huge allocations.
TThumbSize ReadStoredThumbSize(const std::string& width, const std::string& height);

// The Max Rows list: "150", "100", "50", "25", "10", "7", "5", "Fit to width".
inline constexpr int kMaxRowsItems = 8;
// Slides per row for a chosen item: 0 (fit to the window's width) for "Fit to width" and for no
// choice, else the item's number.
int MaxRowsForIndex(int index);
