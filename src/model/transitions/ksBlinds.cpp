/*
 * Draws the blinds and mosaic effects frame by frame. OnPrepare fixes the frame count once,
 * through each class's ComputeFrameCount. Each OnDrawFrame then copies only the strips or squares
 * that its frame newly reveals, through CopyCell, and returns their union for presenting. The
 * mosaic also builds its cell order in ComputeFrameCount, drawing from the shared random
 * generator, and frees it in OnFinish.
 */
#include "model/transitions/ksBlinds.h"

#include <algorithm>

#include "pool/Assert.h"
#include "pool/Random.h"
#include "pool/kestroStrings.h"

namespace {

// The mosaic always runs this many frames, whatever the number of cells.
constexpr int kMosaicFrames = 50;

// The centre line of cell g: with c 32 and g 2 it is 80.
int CellCentre(int g, int c) {
  return g * c + c / 2;
}

}  // namespace

// --- TBlindsWipeTransition

void TBlindsWipeTransition::OnPrepare() {
  // A negative count is clamped to 0.
  frameCount_ = std::max(0, ComputeFrameCount());
}

// The clamp keeps the divisions and loop strides below from using 0.
int TBlindsWipeTransition::Cell() const {
  return std::max(1, CellSize);
}
int TBlindsWipeTransition::Pixel() const {
  return std::max(1, PixelSize);
}

void TBlindsWipeTransition::CopyCell(int left, int top, int right, int bottom, vl::Rect& changed) {
  const vl::Rect& area = Area();
  // Rectangles are moved from area-relative to canvas coordinates, and changed grows by what
  // CopyFromNew reports as copied.
  const vl::Rect copied = CopyFromNew(vl::Rect{left, top, right, bottom}.Translated(area.Left, area.Top));
  changed = vl::UnionRect(changed, copied);
}

// --- TSideBlindsWipeTransition

TSideBlindsWipeTransition::TSideBlindsWipeTransition() {
  CellSize = 16;
  PixelSize = 1;
}

int TSideBlindsWipeTransition::ComputeFrameCount() {
  // One strip of P per cell per frame: C 16 and P 1 give 16 frames. A P larger than C gives 0.
  return Cell() / Pixel();
}

vl::Rect TSideBlindsWipeTransition::OnDrawFrame(int f) {
  const int c = Cell(), p = Pixel(), n = FrameCount(), w = AreaWidth(), h = AreaHeight();
  vl::Rect changed;
  switch (Direction) {
    case TBlindsDirection::Right:
      // Frame f reveals [g*C + (f-1)*P, g*C + f*P) in every cell; DivCeil also counts a partial
      // cell at the far edge.
      for (int g = 0; g < DivCeil(w, c); ++g) CopyCell(g * c + (f - 1) * p, 0, g * c + f * p, h, changed);
      break;
    case TBlindsDirection::Left:
      for (int g = 0; g < DivCeil(w, c); ++g) {
        // Left starts at the cell's far side: frame 1 reveals the strip at (n - 1) * P, and frame
        // n the strip at 0.
        const int x = g * c + (n - f) * p;
        CopyCell(x, 0, x + p, h, changed);
      }
      break;
    case TBlindsDirection::Down:
      for (int g = 0; g < DivCeil(h, c); ++g) CopyCell(0, g * c + (f - 1) * p, w, g * c + f * p, changed);
      break;
    case TBlindsDirection::Up:
      for (int g = 0; g < DivCeil(h, c); ++g) {
        const int y = g * c + (n - f) * p;
        CopyCell(0, y, w, y + p, changed);
      }
      break;
    default:
      break;
  }
  return changed;
}

// --- TCenteredBlindsWipeTransition

TCenteredBlindsWipeTransition::TCenteredBlindsWipeTransition() {
  CellSize = 32;
  PixelSize = 1;
}

int TCenteredBlindsWipeTransition::ComputeFrameCount() {
  // Half as many frames as strips, since each frame opens one strip on each side of the centre.
  return (Cell() / Pixel()) / 2;
}

vl::Rect TCenteredBlindsWipeTransition::OnDrawFrame(int f) {
  const int c = Cell(), p = Pixel(), k = f - 1, w = AreaWidth(), h = AreaHeight();
  vl::Rect changed;
  switch (Direction) {
    case TBlindsDirection::Right:
    case TBlindsDirection::Left:
      for (int g = 0; g <= (h - 1) / c; ++g) {
        const int y = CellCentre(g, c);
        // With C 32, P 1 and frame 1, the cell at g 0 has its centre at 16 and reveals rows 15 and
        // 16; after 16 frames it covers rows 0 to 31.
        CopyCell(0, y - k * p - p, w, y - k * p, changed);
        CopyCell(0, y + k * p, w, y + k * p + p, changed);
      }
      break;
    case TBlindsDirection::Down:
    case TBlindsDirection::Up:
      for (int g = 0; g <= (w - 1) / c; ++g) {
        const int x = CellCentre(g, c);
        CopyCell(x - k * p - p, 0, x - k * p, h, changed);
        CopyCell(x + k * p, 0, x + k * p + p, h, changed);
      }
      break;
    default:
      break;
  }
  return changed;
}

// --- TPlaitBlindsWipeTransition

TPlaitBlindsWipeTransition::TPlaitBlindsWipeTransition() {
  CellSize = 32;
  PixelSize = 1;
}

int TPlaitBlindsWipeTransition::ComputeFrameCount() {
  return (Cell() / Pixel()) / 2;
}

vl::Rect TPlaitBlindsWipeTransition::OnDrawFrame(int f) {
  vl::Rect changed;
  // Only directions 1 to 4 draw; all of them draw the same pattern.
  if (Direction == TBlindsDirection::None || static_cast<int>(Direction) > 4) return changed;
  const int c = Cell(), p = Pixel(), k = f - 1, w = AreaWidth(), h = AreaHeight();
  // Cells are counted along the longer side, so the strips of both axes span the whole area.
  for (int g = 0; g <= (std::max(w, h) - 1) / c; ++g) {
    const int m = CellCentre(g, c);
    CopyCell(0, m - k * p - p, w, m - k * p, changed);
    CopyCell(0, m + k * p, w, m + k * p + p, changed);
    CopyCell(m - k * p - p, 0, m - k * p, h, changed);
    CopyCell(m + k * p, 0, m + k * p + p, h, changed);
  }
  return changed;
}

// --- TRandomMosaicTransition

TRandomMosaicTransition::TRandomMosaicTransition() {
  CellSize = 4;
}

std::vector<int> TRandomMosaicTransition::RandomInsertionOrder(int count) {
  if (count <= 0) return {};
  const auto n = static_cast<size_t>(count);
  std::vector<int> positions(n);
  // The k-th number is inserted into a list of length k, so its position is drawn from Random(k).
  for (int k = 0; k < count; ++k) positions[static_cast<size_t>(k)] = vl::Random(k);

  // The last number inserted keeps its position; each earlier one ends up in the free slot that its
  // position counts to, once the later ones have taken theirs. A Fenwick tree over the free slots
  // finds that slot in log time, where inserting into a list would move the list every time.
  std::vector<int> tree(n + 1, 0);
  // Builds the tree with every slot free in linear time, adding each node into its parent.
  for (size_t i = 1; i <= n; ++i) {
    tree[i] += 1;
    // i & (~i + 1) is the lowest set bit of i.
    const size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree[parent] += tree[i];
  }
  // top is the largest power of two not above n, where the binary descent starts.
  size_t top = 1;
  while (top * 2 <= n) top *= 2;

  std::vector<int> order(n, 0);
  // With positions {0, 0, 1}, the insertions give {1, 2, 0}. Walking back, 2 takes the second free
  // slot (1), 1 the first (0), and 0 the one left (2).
  for (int k = count - 1; k >= 0; --k) {
    int remaining = positions[static_cast<size_t>(k)] + 1;  // the slot is the remaining-th free one
    size_t slot = 0;
    for (size_t step = top; step > 0; step /= 2) {
      if (slot + step <= n && tree[slot + step] < remaining) {
        slot += step;
        remaining -= tree[slot];
      }
    }
    // slot is 0-based now: the first index whose prefix count reaches the wanted one.
    order[slot] = k;
    // Marks the slot as taken; the tree is 1-based, hence slot + 1.
    for (size_t i = slot + 1; i <= n; i += i & (~i + 1)) tree[i] -= 1;
  }
  return order;
}

int TRandomMosaicTransition::ComputeFrameCount() {
  const int c = Cell();
  const int columns = DivCeil(AreaWidth(), c);
  const int rows = DivCeil(AreaHeight(), c);
  cells_.clear();
  if (columns > 0 && rows > 0) {
    const std::vector<int> order = RandomInsertionOrder(columns * rows);
    cells_.reserve(order.size());
    // Numbers run down the columns: with 3 rows, 7 is column 2, row 1.
    for (int number : order) cells_.push_back({number / rows, number % rows});
  }
  return kMosaicFrames;
}

vl::Rect TRandomMosaicTransition::OnDrawFrame(int f) {
  vl::Rect changed;
  const int64_t m = static_cast<int64_t>(cells_.size());
  const int64_t n = FrameCount();
  // Frame f draws cells m*(f-1)/n through f*m/n - 1: with 120 cells over 50 frames, frame 1 draws
  // 0 and 1, and frame 2 draws 2 and 3. With fewer cells than frames, some frames draw none. The
  // 64-bit product cannot overflow.
  const int64_t first = m * (f - 1) / n;
  // Covers an empty area too, where there are no cells.
  if (first >= m) return changed;
  const int64_t last = std::min(m - 1, f * m / n - 1);
  VL_ASSERT(first >= 0 && last < m, "Mosaic cell out of range");
  const int c = Cell();
  for (int64_t i = first; i <= last; ++i) {
    const TCell& cell = cells_[static_cast<size_t>(i)];
    CopyCell(cell.Column * c, cell.Row * c, cell.Column * c + c, cell.Row * c + c, changed);
  }
  return changed;
}

void TRandomMosaicTransition::OnFinish() {
  // shrink_to_fit gives the memory back, not just the elements.
  cells_.clear();
  cells_.shrink_to_fit();
}
