#include "platform/effects/FuseEffect.h"

#include <array>
#include <cmath>

namespace vl {

namespace {

constexpr int kCell = 8;

// The rank of each cell pixel on a spiral that starts at the cell's top-left corner, runs
// clockwise along the border and winds inwards.
std::array<int, kCell * kCell> SpiralRanks() {
  std::array<int, kCell * kCell> rank{};
  int left = 0, top = 0, right = kCell - 1, bottom = kCell - 1, n = 0;
  while (left <= right && top <= bottom) {
    for (int x = left; x <= right; ++x) rank[top * kCell + x] = n++;
    for (int y = top + 1; y <= bottom; ++y) rank[y * kCell + right] = n++;
    if (top < bottom)
      for (int x = right - 1; x >= left; --x) rank[bottom * kCell + x] = n++;
    if (left < right)
      for (int y = bottom - 1; y > top; --y) rank[y * kCell + left] = n++;
    ++left, ++top, --right, --bottom;
  }
  return rank;
}

}  // namespace

FuseEffect::FuseEffect(int style) : style_(style == 1 || (style >= 8 && style <= 13) ? style : 1) {}

std::uint32_t FuseEffect::BuildTurns(int width, int height, int top, int bottom,
                                     std::span<std::uint32_t> turns) {
  std::size_t i = 0;
  if (style_ == 1) {
    constexpr std::uint32_t kLevels = 4096;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x, ++i) turns[i] = Hash(x, y, 9) % kLevels;
    return kLevels;
  }
  if (style_ == 8 || style_ == 9) {
    static const std::array<int, kCell* kCell> kRank = SpiralRanks();
    constexpr int kLast = kCell * kCell - 1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < width; ++x, ++i) {
        const int r = kRank[(y % kCell) * kCell + x % kCell];
        turns[i] = static_cast<std::uint32_t>(style_ == 8 ? r : kLast - r);
      }
    return kCell * kCell;
  }
  // Diagonal bars, kCell pixels apart: each step of the bar pattern (the distance from the bar's
  // centre line) sweeps over the area from one corner to the other, so the bars grow smoothly.
  constexpr std::uint32_t kSweep = 256;
  constexpr int kSteps = kCell / 2;
  const bool backslash = style_ == 10 || style_ == 11;
  const bool widening = style_ == 11 || style_ == 13;
  const double sweepScale = static_cast<double>(kSweep) / (width + height);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x, ++i) {
      const int k = backslash ? ((x - y) % kCell + kCell) % kCell : (x + y) % kCell;
      const int fromCentre = k < kSteps ? kSteps - 1 - k : k - kSteps;  // 0 .. kSteps - 1
      const int step = widening ? fromCentre : kSteps - 1 - fromCentre;
      const int along = backslash ? x + y : x + (height - 1 - y);
      turns[i] = static_cast<std::uint32_t>(step) * kSweep + static_cast<std::uint32_t>(along * sweepScale);
    }
  return kSteps * kSweep;
}

}  // namespace vl
