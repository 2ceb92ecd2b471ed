/*
 * Moves tag items between two vectors: either in bulk or by selected indexes, each placed by
 * appending or at its sorted place by text.
 */
#include "editor/tools/ExifTagLists_VL.h"

#include <algorithm>

namespace {

void Put(std::vector<TTagItem>& to, TTagItem item, bool toSorted) {
  if (!toSorted) {
    to.push_back(std::move(item));
    return;
  }
  // upper_bound puts an item after any items with the same text, so equal texts keep the order
  // they arrive in.
  const auto at = std::upper_bound(to.begin(), to.end(), item,
                                   [](const TTagItem& a, const TTagItem& b) { return a.Text < b.Text; });
  to.insert(at, std::move(item));
}

}  // namespace

int MoveSelectedTags(std::vector<TTagItem>& from, std::vector<TTagItem>& to, std::vector<int> selected,
                     bool toSorted) {
  // Indexes are sorted, deduplicated and bounds-checked first: {3, 1, 1, 7} on five items becomes
  // {1, 3}, the first row is 1, two items move, and the result is min(1, 3 - 1) = 1.
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::erase_if(selected, [&](int i) { return i < 0 || i >= static_cast<int>(from.size()); });
  const int first = selected.empty() ? 0 : selected.front();
  // Appended in list order, whatever order they were picked in.
  std::vector<TTagItem> moved;
  // Erasing from the highest index down keeps the lower indexes valid, and inserting at the front
  // keeps `moved` in list order.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    moved.insert(moved.begin(), from[static_cast<std::size_t>(*it)]);
    from.erase(from.begin() + *it);
  }
  for (TTagItem& item : moved) Put(to, std::move(item), toSorted);
  if (from.empty()) return -1;
  return std::min(first, static_cast<int>(from.size()) - 1);
}

void MoveAllTags(std::vector<TTagItem>& from, std::vector<TTagItem>& to, bool toSorted) {
  for (TTagItem& item : from) Put(to, std::move(item), toSorted);
  from.clear();
}
