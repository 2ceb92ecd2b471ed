/*
 * Computes the strip's geometry and drag rules from plain values. Each function depends only on
 * its arguments. LayoutStrip takes one row height for every row from RowHeight and walks the views
 * left to right, wrapping either by count or by width. MoveSelection builds both the final order
 * and the single moves that reach it, so a caller can apply the moves one at a time. The remaining
 * functions are small classifiers for drops, scrolling and hints.
 */
#include "editor/browsers/StripLayout_VL.h"

#include <algorithm>

#include "model/NodeData_Prj.h"

namespace vl::strip {

// Example: total 400 gives most = 370, so a stored 390 becomes 370, while stored -1 with oneRow
// 150 stays 150. Below total 60, most stays 30, which keeps clamp's range valid.
int StripPanelHeight(int stored, int oneRow, int total) {
  const int wanted = stored == -1 ? oneRow : stored;
  const int most = std::max(kMinStripPanelHeight, total - kMinStripPanelHeight);
  return std::clamp(wanted, kMinStripPanelHeight, most);
}

// Thumbnails 80 and 100 high give 100 + 14 = 114. An empty strip gives newViewHeight + 14.
int RowHeight(const std::vector<QSize>& views, int newViewHeight) {
  int height = views.empty() ? newViewHeight : 0;
  for (const QSize& view : views) height = std::max(height, view.height());
  return height + kRowPadding;
}

StripLayoutResult LayoutStrip(const StripLayoutInput& input) {
  StripLayoutResult result;
  const int count = static_cast<int>(input.Views.size());
  const int rowHeight = RowHeight(input.Views, input.NewViewHeight);
  result.RowHeight = rowHeight;
  result.Start = QRect(0, 0, kStartWidth, rowHeight);
  // 64 bits: a long single row of large thumbnails must not overflow before it is clamped.
  const long long firstX = kStartWidth;
  long long x = firstX;
  long long rightmost = kStartWidth;
  int row = 0;
  for (int i = 0; i < count; ++i) {
    const QSize view = input.Views[static_cast<std::size_t>(i)];
    const long long left = x;
    x += view.width() + kArrowWidth;
    // This centres the thumbnail in its row, then shifts it down by half the padding. With
    // rowHeight 114 and a view 80 high in row 0: 57 - 40 + 7 = 24.
    const int top = rowHeight * row + rowHeight / 2 - view.height() / 2 + kRowPadding / 2;
    result.Views.emplace_back(static_cast<int>(left), top, view.width(), view.height());
    const long long arrowLeft = left + view.width();
    result.Arrows.emplace_back(static_cast<int>(arrowLeft), rowHeight * row, kArrowWidth, rowHeight);
    result.Rows.push_back(row);
    rightmost = std::max(rightmost, arrowLeft + kArrowWidth);
    // The last view skips the wrap test, which also keeps the lookahead to view i+1 in range.
    if (i == count - 1) break;
    bool wrap;
    if (input.SlidesPerRow > 0) {
      wrap = (i + 1) % input.SlidesPerRow == 0;
    } else {
      const int next = input.Views[static_cast<std::size_t>(i) + 1].width();
      // Example: with ClientWidth 300 and 120-wide views, x is 178 after the first view, and
      // 178+120+1+25 = 324 > 300 wraps. A view wider than the client still gets a row of its own.
      wrap = input.ClientWidth < x + next + 1 + kArrowWidth;
    }
    if (wrap) {
      x = firstX;
      ++row;
    }
  }
  result.RowCount = row + 1;
  // The cap at 2^30 keeps the cast to int in range.
  result.ContentWidth = static_cast<int>(std::min<long long>(rightmost, 1 << 30));
  result.ContentHeight = result.RowCount * rowHeight;
  return result;
}

SelectionMove MoveSelection(int count, const std::vector<int>& selected, int target) {
  SelectionMove result;
  // Order starts as the identity. An empty cleaned selection returns it with no moves and no
  // Select.
  for (int i = 0; i < count; ++i) result.Order.push_back(i);
  std::vector<int> list = selected;
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  list.erase(std::remove_if(list.begin(), list.end(), [count](int i) { return i < 0 || i >= count; }),
             list.end());
  if (list.empty()) return result;
  target = std::clamp(target, 0, count);
  // The drop mark stands after the unselected slides before it: the block goes after exactly those.
  const int unselectedBefore =
      target - static_cast<int>(std::lower_bound(list.begin(), list.end(), target) - list.begin());
  auto isSelected = [&list](int item) { return std::binary_search(list.begin(), list.end(), item); };
  // Only the selected slides move, each in turn: the first behind the last unselected slide that stays
  // before the block, every other one behind the one moved before it.
  for (std::size_t k = 0; k < list.size(); ++k) {
    const int item = list[k];
    const int from =
        static_cast<int>(std::find(result.Order.begin(), result.Order.end(), item) - result.Order.begin());
    result.Order.erase(result.Order.begin() + from);
    int to = 0;
    if (k == 0) {
      // Walks Order past unselectedBefore unselected slides. In the example, 1 is removed giving
      // [0,2,3,4], and to stops at 2, so Order becomes [0,2,1,3,4] with move (1,2).
      for (int seen = 0; seen < unselectedBefore; ++to)
        if (!isSelected(result.Order[static_cast<std::size_t>(to)])) ++seen;
    } else {
      // In the example, 3 is taken out of slot 3 and put back behind 1 at slot 3. Since from
      // equals to, no move is recorded.
      to = static_cast<int>(std::find(result.Order.begin(), result.Order.end(), list[k - 1]) -
                            result.Order.begin()) +
           1;
    }
    result.Order.insert(result.Order.begin() + to, item);
    if (from != to) result.Moves.emplace_back(from, to);
  }
  const int last = unselectedBefore + static_cast<int>(list.size()) - 1;
  // Select lists the block from its second-to-last index down to its first, then the last. The
  // example gives [2,3], and 3 becomes current.
  for (int i = last - 1; i >= unselectedBefore; --i) result.Select.push_back(i);
  result.Select.push_back(last);
  return result;
}

bool MoveDropAllowed(DropZone zone, int position, int dragged) {
  if (zone == DropZone::Thumbnail) return false;
  // Slot dragged is the arrow just before the slide and dragged+1 the arrow just after it; both
  // leave the order unchanged. For dragged 2, positions 2 and 3 are refused.
  return position != dragged && position != dragged + 1;
}

bool WantsSecondChannel(const std::string& file, int nodeKind, bool musicBefore) {
  if (nodeKind != TVLNodeData::KindAudio || !musicBefore) return false;
  // Separators are searched too, so a dot in a folder name such as "a.b/clip" is not taken for an
  // extension.
  const std::size_t dot = file.find_last_of("./\\");
  if (dot == std::string::npos || file[dot] != '.') return false;
  std::string ext = file.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".wav" || ext == ".wave";
}

int AutoScrollStep(int x, int width) {
  if (x < 20) return -1;
  // Each edge zone is 20 pixels wide. In a client narrower than 40, the left test wins where the
  // zones overlap.
  if (x > width - 20) return 1;
  return 0;
}

std::string ShellDropHint(DropZone zone, int position, int fileCount, bool empty) {
  const std::string link = fileCount == 1 ? "Add link" : "Add links";
  switch (zone) {
    case DropZone::StartArrow:
      return link + " to beginning of project";
    case DropZone::EmptyArea:
      return link + (empty ? " to beginning of project" : " to end of project");
    case DropZone::Arrow:
      // The shown number is position + 1: position 3 gives "Add link at position 4 in project".
      return link + " at position " + std::to_string(position + 1) + " in project";
    case DropZone::Thumbnail:
      break;
  }
  return "Can't drop here";
}

}  // namespace vl::strip
