#include "platform/effects/MaskedEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Bitmap32.h"
#include "pool/Assert.h"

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
  const Rect& area = Area();
  const int w = area.Width();
  const int h = area.Height();
  sorted_.clear();
  starts_.assign(2, 0);
  boxes_.clear();
  levels_ = 1;
  if (area.IsEmpty()) return;

  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  std::vector<std::uint32_t> turns(count, 0);
  levels_ = std::clamp<std::uint32_t>(BuildTurns(w, h, turns), 1, kMaxLevels);
  VL_ASSERT(turns.size() == count, "MaskedEffect: the turn table lost its size");

  // Counting sort of the pixels by turn, with each level's bounding box.
  starts_.assign(levels_ + 1, 0);
  boxes_.assign(levels_, Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
  for (std::uint32_t& t : turns) {
    t = std::min(t, levels_ - 1);
    ++starts_[t + 1];
  }
  for (std::uint32_t l = 0; l < levels_; ++l) starts_[l + 1] += starts_[l];
  std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
  sorted_.resize(count);
  const int stride = CanvasRef().Width();
  std::size_t i = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t rowBase = static_cast<std::uint32_t>((area.Top + y) * stride + area.Left);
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
  const auto target =
      progress >= 1.0 ? levels_ : std::min(levels_, static_cast<std::uint32_t>(progress * levels_));
  if (target == shown_ || sorted_.empty()) return {};
  const std::uint32_t lo = std::min(target, shown_);
  const std::uint32_t hi = std::max(target, shown_);
  const Bitmap32& from = target > shown_ ? NewPicture() : OldPicture();
  const Color32* src = from.Bits();
  Color32* dst = CanvasRef().Bits();
  const std::uint32_t* idx = sorted_.data();
  for (std::uint32_t k = starts_[lo], end = starts_[hi]; k < end; ++k) dst[idx[k]] = src[idx[k]];

  Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (std::uint32_t l = lo; l < hi; ++l) {
    const Box& b = boxes_[l];
    box.Left = std::min(box.Left, b.Left);
    box.Top = std::min(box.Top, b.Top);
    box.Right = std::max(box.Right, b.Right);
    box.Bottom = std::max(box.Bottom, b.Bottom);
  }
  shown_ = target;
  if (box.Right <= box.Left) return {};
  return Rect{box.Left, box.Top, box.Right, box.Bottom}.Translated(Area().Left, Area().Top);
}

void MaskedEffect::OnFinish() {
  std::vector<std::uint32_t>().swap(sorted_);
  std::vector<std::uint32_t>().swap(starts_);
  std::vector<Box>().swap(boxes_);
  shown_ = levels_;
}

}  // namespace vl
