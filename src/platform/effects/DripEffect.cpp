/*
 * Builds each pixel's turn as its distance from the starting side plus its lane's lag, so every
 * lane advances at the same rate but starts at its own time.
 */
#include "platform/effects/DripEffect.h"

#include <algorithm>

namespace vl {

// Any direction other than Left, Right or Down falls back to Up.
DripEffect::DripEffect(EffectDirection direction)
    : from_(direction == EffectDirection::Left || direction == EffectDirection::Right ||
                    direction == EffectDirection::Down
                ? direction
                : EffectDirection::Up) {}

std::uint32_t DripEffect::BuildTurns(int width, int height, int top, int bottom,
                                     std::span<std::uint32_t> turns) {
  const bool vertical = from_ == EffectDirection::Up || from_ == EffectDirection::Down;
  const int length = vertical ? height : width;  // the way each drop runs
  const int lanes = vertical ? width : height;
  // The largest lag is half the run length, but at least 1.
  const int maxLag = std::max(1, length / 2);
  // The lag of each lane: neighbouring drops of similar length, in runs of a few pixels.
  std::vector<int> lag(static_cast<std::size_t>(lanes));
  for (int l = 0; l < lanes; ++l) {
    // Lanes in groups of four share a coarse hash, weighted three times the per-lane fine one, so
    // neighbouring lanes get close lags.
    const std::uint32_t coarse = Hash(static_cast<std::uint32_t>(l / 4), 0, 3) % 1024;
    const std::uint32_t fine = Hash(static_cast<std::uint32_t>(l), 0, 4) % 256;
    // With maxLag 100, coarse 512 and fine 128 give (1536 + 128) * 100 / 3328 = 50.
    lag[static_cast<std::size_t>(l)] =
        static_cast<int>((coarse * 3 + fine) * static_cast<std::uint64_t>(maxLag) / (1024 * 3 + 256));
  }
  const std::int64_t span = static_cast<std::int64_t>(length) + maxLag;
  const auto levels = static_cast<std::uint32_t>(std::min<std::int64_t>(span, kMaxLevels));
  // When length plus lag exceeds kMaxLevels, turns are scaled down so the latest pixel still fits
  // the level count.
  const double scale = static_cast<double>(levels) / static_cast<double>(span);
  std::size_t i = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x, ++i) {
      int d = 0;
      switch (from_) {
        case EffectDirection::Up:
          d = y;
          break;
        case EffectDirection::Down:
          d = height - 1 - y;
          break;
        case EffectDirection::Left:
          d = x;
          break;
        default:
          d = width - 1 - x;
          break;
      }
      const int lane = vertical ? x : y;
      turns[i] = static_cast<std::uint32_t>((d + lag[static_cast<std::size_t>(lane)]) * scale);
    }
  return levels;
}

}  // namespace vl
