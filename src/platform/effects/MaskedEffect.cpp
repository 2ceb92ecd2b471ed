#include "platform/effects/MaskedEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <future>
#include <thread>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"

namespace vl {

namespace {

constexpr int kStripeRows = 8;                   // rows per stripe of the turns' ranges
constexpr std::size_t kBands = 16;               // the order is sorted in about this many bands of levels
constexpr int kMaxWorkers = 4;                   // threads that build and sort the turns of one area
constexpr std::size_t kPixelsPerWorker = 32768;  // fewer pixels per thread are not worth one

// How many bands of rows the turns of an area are built and sorted in, one per thread.
int WorkersFor(std::size_t pixels) {
  const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  return static_cast<int>(std::clamp<std::size_t>(std::min(pixels / kPixelsPerWorker, cores), 1,
                                                  static_cast<std::size_t>(kMaxWorkers)));
}

}  // namespace

template <typename Job>
void MaskedEffect::ForEachBand(const Job& job) {
  std::vector<std::future<void>> others;
  others.reserve(bands_.size());
  for (std::size_t b = 1; b < bands_.size(); ++b)
    others.push_back(std::async(std::launch::async, [&job, b] { job(b); }));
  job(std::size_t{0});
  for (std::future<void>& f : others) f.get();  // passes on what a thread threw
}

void MaskedEffect::OnPrepare() {
  shown_ = 0;
  levels_ = 1;
  sortedLevels_ = 0;
  count_ = 0;
  starts_.assign(2, 0);
  boxes_.clear();
  stripes_.clear();
  bands_.clear();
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
  stripes_.assign(static_cast<std::size_t>((h + kStripeRows - 1) / kStripeRows), TurnRange{UINT32_MAX, 0});

  // Bands of whole stripes, so that no two threads share a stripe's range.
  const int workers = WorkersFor(count_);
  const int stripesPerBand = (static_cast<int>(stripes_.size()) + workers - 1) / workers;
  const int bandRows = stripesPerBand * kStripeRows;
  for (int top = 0; top < h; top += bandRows) bands_.push_back({top, std::min(h, top + bandRows), {}});
  ForEachBand([this](std::size_t b) { BuildRows(bands_[b]); });

  starts_.assign(levels_ + 1, 0);
  for (const RowBand& band : bands_)
    for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += band.Counts[l];
  for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += starts_[l];
  boxes_.assign(levels_, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
}

void MaskedEffect::BuildRows(RowBand& band) {
  const auto w = static_cast<std::size_t>(Area().Width());
  band.Counts.assign(levels_, 0u);
  std::uint32_t* counts = band.Counts.data();
  std::uint32_t* turns = turns_.get() + static_cast<std::size_t>(band.Top) * w;
  BuildTurns(static_cast<int>(w), Area().Height(), band.Top, band.Bottom,
             {turns, static_cast<std::size_t>(band.Bottom - band.Top) * w});
  const std::uint32_t last = levels_ - 1;
  for (int y = band.Top; y < band.Bottom; ++y, turns += w) {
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

  // Each band of rows puts its pixels after those of the bands above it, level by level, so the
  // order is the one a single pass from the top would give.
  const std::uint32_t span = end - first;
  std::vector<std::vector<std::uint32_t>> next(bands_.size());
  std::vector<std::vector<Box>> boxes(bands_.size());
  std::vector<std::uint32_t> place(starts_.begin() + first, starts_.begin() + end);
  for (std::size_t b = 0; b < bands_.size(); ++b) {
    next[b] = place;
    boxes[b].assign(span, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
    for (std::uint32_t l = 0; l < span; ++l) place[l] += bands_[b].Counts[first + l];
  }
  ForEachBand([&](std::size_t b) { SortBand(bands_[b], first, next[b], boxes[b]); });
  for (const std::vector<Box>& band : boxes)
    for (std::uint32_t l = 0; l < span; ++l) {
      Box& to = boxes_[first + l];
      const Box& from = band[l];
      to.Left = std::min(to.Left, from.Left);
      to.Top = std::min(to.Top, from.Top);
      to.Right = std::max(to.Right, from.Right);
      to.Bottom = std::max(to.Bottom, from.Bottom);
    }
  sortedLevels_ = end;
}

void MaskedEffect::SortBand(const RowBand& band, std::uint32_t first, std::vector<std::uint32_t>& next,
                            std::vector<Box>& boxes) {
  const Rect& area = Area();
  const int w = area.Width();
  const int stride = CanvasRef().Width();
  const auto span = static_cast<std::uint32_t>(next.size());
  const std::uint32_t end = first + span;
  const std::uint32_t* turns = turns_.get();
  std::uint32_t* sorted = sorted_.get();
  for (int top = band.Top; top < band.Bottom; top += kStripeRows) {
    const TurnRange& stripe = stripes_[static_cast<std::size_t>(top / kStripeRows)];
    if (stripe.High < first || stripe.Low >= end) continue;
    const int bottom = std::min(band.Bottom, top + kStripeRows);
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = turns + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      const auto rowBase = static_cast<std::uint32_t>((area.Top + y) * stride + area.Left);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t t = row[x] - first;
        if (t >= span) continue;
        sorted[next[t]++] = rowBase + static_cast<std::uint32_t>(x);
        Box& b = boxes[t];
        b.Left = std::min(b.Left, x);
        b.Right = std::max(b.Right, x + 1);
        b.Top = std::min(b.Top, y);
        b.Bottom = std::max(b.Bottom, y + 1);
      }
    }
  }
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
  std::vector<RowBand>().swap(bands_);
  sortedLevels_ = 0;
  shown_ = levels_;
}

}  // namespace vl
