#pragma once
// The moves of the IPTC tag picker between its two lists, without a screen. The list of available
// tags keeps its items sorted by text; the list of used tags keeps the order they were added in.

#include <vector>

#include "editor/tools/ExifViewer_VL.h"

// Moves the items at `selected` (indexes into `from`) to `to`: appended, or at their sorted places
// when `toSorted`. Returns the row of `from` to select next: the first selected row, 0 when none
// was selected, the last row when that is past the end, and -1 when `from` is left empty.
int MoveSelectedTags(std::vector<TTagItem>& from, std::vector<TTagItem>& to, std::vector<int> selected,
                     bool toSorted);

// Moves every item of `from`, in order, to `to` (as above); `from` is left empty.
void MoveAllTags(std::vector<TTagItem>& from, std::vector<TTagItem>& to, bool toSorted);
