#include "platform/effects/MaskedEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <future>
#include <thread>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"

namespace vl {

std::uint32_t MaskedEffect::Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

namespace {

constexpr int kStripeRows = 8;                   // rows per stripe of the turns' ranges
constexpr std::size_t kBands = 16;               // the order is sorted in about this many bands of levels
constexpr int kMaxWorkers = 4;                   // threads that build the turns of one area
constexpr std::size_t kPixelsPerWorker = 32768;  // fewer pixels per thread are not worth one

// How many bands of rows the turns of an area are built in, one per thread.
int WorkersFor(std::size_t pixels) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::clamp<std::size_t>(std::min(pixels / kPixelsPerWorker, cores), 1,
                                                  static_cast<std::size_t>(kMaxWorkers)));
}

}  // namespace

void MaskedEffect::OnPrepare() {
  shown_ = 0;
  levels_ = 1;
  sortedLevels_ = 0;
  count_ = 0;
  starts_.assign(2, 0);
  boxes_.clear();
  stripes_.clear();
  const Rect& area = Area();
  if (area.IsEmpty()) return;
  const int w = area.Width();
  const int h = area.Height();

  count_ = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (capacity_ < count_) {
    // Every entry is written before it is read: BuildTurns fills all turns, sorting all places.
    turns_.reset();
    sorted_.reset();
    turns_.reset(new std::uint32_t[count_]);
    sorted_.reset(new std::uint32_t[count_]);
    capacity_ = count_;
  }
  // The level count, which every band of rows gives alike, from the first stripe.
  levels_ = std::clamp<std::uint32_t>(
      BuildTurns(w, h, 0, std::min(h, kStripeRows), {turns_.get(), static_cast<std::size_t>(w)}), 1,
      kMaxLevels);
  starts_.assign(levels_ + 1, 0);
  stripes_.assign(static_cast<std::size_t>((h + kStripeRows - 1) / kStripeRows), TurnRange{UINT32_MAX, 0});

  // Bands of whole stripes, the first on this thread and the others on their own.
  const int workers = WorkersFor(count_);
  const int stripesPerBand = (static_cast<int>(stripes_.size()) + workers - 1) / workers;
  const int bandRows = stripesPerBand * kStripeRows;
  std::vector<std::vector<std::uint32_t>> counts;
  counts.reserve(static_cast<std::size_t>(workers));  // the threads hold on to their elements
  std::vector<std::future<void>> others;
  for (int top = bandRows; top < h; top += bandRows) {
    std::vector<std::uint32_t>& c = counts.emplace_back(levels_, 0u);
    const int bottom = std::min(h, top + bandRows);
    others.push_back(
        std::async(std::launch::async, [this, top, bottom, &c] { BuildRows(top, bottom, c.data()); }));
  }
  BuildRows(0, std::min(h, bandRows), starts_.data() + 1);
  for (std::future<void>& f : others) f.get();  // passes on what a thread threw
  for (const std::vector<std::uint32_t>& c : counts)
    for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += c[l];
  for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += starts_[l];
  boxes_.assign(levels_, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
}

void MaskedEffect::BuildRows(int top, int bottom, std::uint32_t* counts) {
  const auto w = static_cast<std::size_t>(Area().Width());
  std::uint32_t* turns = turns_.get() + static_cast<std::size_t>(top) * w;
  BuildTurns(static_cast<int>(w), Area().Height(), top, bottom,
             {turns, static_cast<std::size_t>(bottom - top) * w});
  const std::uint32_t last = levels_ - 1;
  for (int y = top; y < bottom; ++y, turns += w) {
    std::uint32_t low = UINT32_MAX, high = 0;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint32_t t = std::min(turns[x], last);
      turns[x] = t;
      ++counts[t];
      low = std::min(low, t);
      high = std::max(high, t);
    }
    TurnRange& stripe = stripes_[static_cast<std::size_t>(y / kStripeRows)];
    stripe.Low = std::min(stripe.Low, low);
    stripe.High = std::max(stripe.High, high);
  }
}

void MaskedEffect::SortUpTo(std::uint32_t levels) {
  if (levels <= sortedLevels_) return;
  // One band: at least the levels asked for, and more up to about a sixteenth of the area, so the
  // passes over the turns stay few.
  const std::uint32_t first = sortedLevels_;
  const std::size_t least = starts_[first] + std::max<std::size_t>(count_ / kBands, 1);
  std::uint32_t end = levels;
  while (end < levels_ && starts_[end] < least) ++end;

  std::vector<std::uint32_t> next(starts_.begin() + first, starts_.begin() + end);
  const Rect& area = Area();
  const int w = area.Width();
  const int h = area.Height();
  const int stride = CanvasRef().Width();
  const std::uint32_t span = end - first;
  const std::uint32_t* turns = turns_.get();
  std::uint32_t* sorted = sorted_.get();
  for (std::size_t s = 0; s < stripes_.size(); ++s) {
    if (stripes_[s].High < first || stripes_[s].Low >= end) continue;
    const int top = static_cast<int>(s) * kStripeRows;
    const int bottom = std::min(h, top + kStripeRows);
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = turns + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      const auto rowBase = static_cast<std::uint32_t>((area.Top + y) * stride + area.Left);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t t = row[x];
        if (t - first >= span) continue;
        sorted[next[t - first]++] = rowBase + static_cast<std::uint32_t>(x);
        Box& b = boxes_[t];
        b.Left = std::min(b.Left, x);
        b.Right = std::max(b.Right, x + 1);
        b.Top = std::min(b.Top, y);
        b.Bottom = std::max(b.Bottom, y + 1);
      }
    }
  }
  sortedLevels_ = end;
}

Rect MaskedEffect::OnDrawProgress(double progress) {
  if (count_ == 0) return {};
  const std::uint32_t target =
      progress >= 1.0 ? levels_ : std::min(levels_, static_cast<std::uint32_t>(progress * levels_));
  if (target == shown_) return {};
  const std::uint32_t lo = std::min(target, shown_);
  const std::uint32_t hi = std::max(target, shown_);
  SortUpTo(hi);

  Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::uint32_t l = lo; l < hi; ++l) {
    const Box& b = boxes_[l];
    box.Left = std::min(box.Left, b.Left);
    box.Top = std::min(box.Top, b.Top);
    box.Right = std::max(box.Right, b.Right);
    box.Bottom = std::max(box.Bottom, b.Bottom);
  }
  if (box.Right <= box.Left) {  // the levels in between hold no pixel
    shown_ = target;
    return {};
  }
  const Rect changed = Rect{box.Left, box.Top, box.Right, box.Bottom}.Translated(Area().Left, Area().Top);
  const std::uint32_t pixels = starts_[hi] - starts_[lo];
  const std::int64_t boxArea = std::int64_t{changed.Width()} * changed.Height();
  if (std::int64_t{pixels} * 4 >= boxArea) {
    // Much of the box changes: one straight pass beats jumping from pixel to pixel.
    shown_ = target;
    return DrawByRows(changed, target);
  }
  const Bitmap32& from = target > shown_ ? NewPicture() : OldPicture();
  const Color32* src = from.Bits();
  Color32* dst = CanvasRef().Bits();
  const std::uint32_t* idx = sorted_.get();
  for (std::uint32_t k = starts_[lo], end = starts_[hi]; k < end; ++k) dst[idx[k]] = src[idx[k]];
  shown_ = target;
  return changed;
}

Rect MaskedEffect::DrawByRows(const Rect& rows, std::uint32_t target) {
  const Rect& area = Area();
  const std::size_t w = static_cast<std::size_t>(area.Width());
  Bitmap32& canvas = CanvasRef();
  for (int y = rows.Top; y < rows.Bottom; ++y) {
    const std::uint32_t* turns = turns_.get() + static_cast<std::size_t>(y - area.Top) * w +
                                 static_cast<std::size_t>(rows.Left - area.Left);
    SelectRow(canvas.ScanLine(y) + rows.Left, OldPicture().ScanLine(y) + rows.Left,
              NewPicture().ScanLine(y) + rows.Left, turns, target, rows.Width());
  }
  return rows;
}

void MaskedEffect::OnFinish() {
  turns_.reset();
  sorted_.reset();
  capacity_ = 0;
  count_ = 0;
  std::vector<std::uint32_t>().swap(starts_);
  std::vector<Box>().swap(boxes_);
  std::vector<TurnRange>().swap(stripes_);
  sortedLevels_ = 0;
  shown_ = levels_;
}

}  // namespace vl
