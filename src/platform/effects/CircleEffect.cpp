/*
 * Gives each pixel a turn from its distance to a chosen point, divided by the distance to the
 * area's farthest corner, so the edge passes every pixel by progress 1.
 */
#include "platform/effects/CircleEffect.h"

#include <algorithm>
#include <cmath>

namespace vl {

CircleEffect::CircleEffect(int style, int substyle) {
  style_ = style >= 1 && style <= 3 ? style : 1;
  const int count = style_ == 1 ? 2 : 8;
  substyle_ = substyle >= 1 && substyle <= count ? substyle : 1;
}

std::uint32_t CircleEffect::BuildTurns(int width, int height, int top, int bottom,
                                       std::span<std::uint32_t> turns) {
  const double w = width;
  const double h = height;
  double cx = w / 2, cy = h / 2;
  bool growing = true;
  if (style_ == 1) {
    // Style 1 keeps the centre: substyle 1 grows, 2 shrinks.
    growing = substyle_ == 1;
  } else {
    // Substyles 1-4 grow from places 0-3; substyles 5-8 shrink into the same places.
    const int place = (substyle_ - 1) % 4;
    growing = substyle_ <= 4;
    if (style_ == 2) {  // corners: top-left, bottom-right, bottom-left, top-right
      static constexpr double kX[4] = {0, 1, 0, 1}, kY[4] = {0, 1, 1, 0};
      cx = w * kX[place];
      cy = h * kY[place];
    } else {  // sides: left, right, top, bottom
      static constexpr double kX[4] = {0, 1, 0.5, 0.5}, kY[4] = {0.5, 0.5, 0, 1};
      cx = w * kX[place];
      cy = h * kY[place];
    }
  }
  // The radius that reaches the farthest corner of the area.
  double reach = 0;
  for (double x : {0.0, w})
    for (double y : {0.0, h}) reach = std::max(reach, std::hypot(x - cx, y - cy));
  // One level per pixel of radius: a 100x100 area seen from its centre reaches about 70.7, giving
  // 71 levels.
  const auto levels = static_cast<std::uint32_t>(std::clamp(static_cast<int>(reach) + 1, 1, 8192));
  std::size_t i = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x, ++i) {
      // Distances are measured from the pixel's centre, hence the half-pixel offset.
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double t = std::sqrt(dx * dx + dy * dy) / reach;
      turns[i] = Quantize(growing ? t : 1.0 - t, levels);
    }
  return levels;
}

}  // namespace vl
