#include "platform/effects/DiagonalEffect.h"

#include <algorithm>
#include <cmath>

namespace vl {

DiagonalEffect::DiagonalEffect(int style, int substyle)
    : style_(style == 2 ? 2 : 1), substyle_(substyle >= 1 && substyle <= 4 ? substyle : 1) {}

std::uint32_t DiagonalEffect::BuildTurns(int width, int height, int top, int bottom,
                                         std::span<std::uint32_t> turns) {
  // u, v: the pixel's place across and down, 0..1. The edge is a line u + v = const (or
  // u + (1 - v) = const), which runs from corner to corner whatever the area's shape.
  const auto levels = static_cast<std::uint32_t>(std::clamp(width + height, 1, 8192));
  // Substyles 2 and 4 of the one-edge style mirror 1 and 3; the two-edge style pairs them.
  const bool rising = style_ == 1 ? substyle_ >= 3 : substyle_ % 2 == 0;  // the "/"-going line
  std::size_t i = 0;
  for (int y = top; y < bottom; ++y) {
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x, ++i) {
      const double u = (x + 0.5) / width;
      const double s = (u + (rising ? 1.0 - v : v)) / 2.0;  // 0 .. 1 from the starting corner
      double t = 0;
      if (style_ == 1) {
        // 1 from top-left, 2 from bottom-right, 3 from bottom-left, 4 from top-right.
        t = substyle_ == 1 || substyle_ == 3 ? s : 1.0 - s;
      } else {
        const double fromMiddle = std::abs(s - 0.5) * 2.0;  // 0 on the middle diagonal
        t = substyle_ <= 2 ? 1.0 - fromMiddle : fromMiddle;
      }
      turns[i] = Quantize(t, levels);
    }
  }
  return levels;
}

}  // namespace vl
