#include "platform/effects/MaskedEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"

namespace vl {

std::uint32_t MaskedEffect::Quantize(double t, std::uint32_t levels) {
  if (!(t > 0.0)) return 0;
  if (t >= 1.0) return levels - 1;
  const auto level = static_cast<std::uint32_t>(t * levels);
  return std::min(level, levels - 1);
}

std::uint32_t MaskedEffect::Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

void MaskedEffect::OnPrepare() {
  shown_ = 0;
  levels_ = 1;
  count_ = 0;
  turns_.reset();
  sorted_.reset();
  starts_.assign(2, 0);
  boxes_.clear();
  const Rect& area = Area();
  if (area.IsEmpty()) return;
  const int w = area.Width();
  const int h = area.Height();

  count_ = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  turns_.reset(new std::uint32_t[count_]);
  std::fill_n(turns_.get(), count_, 0u);
  levels_ = std::clamp<std::uint32_t>(BuildTurns(w, h, {turns_.get(), count_}), 1, kMaxLevels);

  // Counting sort of the pixels by turn, with each level's bounding box.
  starts_.assign(levels_ + 1, 0);
  boxes_.assign(levels_, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
  std::uint32_t* turns = turns_.get();
  for (std::size_t i = 0; i < count_; ++i) {
    turns[i] = std::min(turns[i], levels_ - 1);
    ++starts_[turns[i] + 1];
  }
  for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += starts_[l];
  std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
  sorted_.reset(new std::uint32_t[count_]);
  const int stride = CanvasRef().Width();
  std::size_t i = 0;
  for (int y = 0; y < h; ++y) {
    const auto rowBase = static_cast<std::uint32_t>((area.Top + y) * stride + area.Left);
    for (int x = 0; x < w; ++x, ++i) {
      const std::uint32_t t = turns[i];
      sorted_[next[t]++] = rowBase + static_cast<std::uint32_t>(x);
      Box& b = boxes_[t];
      b.Left = std::min(b.Left, x);
      b.Right = std::max(b.Right, x + 1);
      b.Top = std::min(b.Top, y);
      b.Bottom = std::max(b.Bottom, y + 1);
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
  count_ = 0;
  std::vector<std::uint32_t>().swap(starts_);
  std::vector<Box>().swap(boxes_);
  shown_ = levels_;
}

}  // namespace vl
