#include "platform/effects/WipeEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vl {

WipeEffect::WipeEffect(EffectDirection direction, int bandWidth)
    : direction_(direction == EffectDirection::None || direction > EffectDirection::Out
                     ? EffectDirection::Right
                     : direction),
      band_(std::clamp(bandWidth, 0, 4096)) {}

std::uint32_t WipeEffect::BuildTurns(int width, int height, int top, int bottom,
                                     std::span<std::uint32_t> turns) {
  // d: the distance in pixels the edge travels before it reaches the pixel; span: the whole way.
  const int w = width;
  const int h = height;
  int span = 0;
  switch (direction_) {
    case EffectDirection::Right:
    case EffectDirection::Left:
      span = w;
      break;
    case EffectDirection::Down:
    case EffectDirection::Up:
      span = h;
      break;
    case EffectDirection::In:
    case EffectDirection::Out:
      span = (std::max(w, h) + 1) / 2;
      break;
    default:
      span = w + h - 1;
      break;
  }
  // Far edges move faster than the band would allow on small areas: the band is never wider than
  // the way the edge travels.
  const int band = std::min(band_, span);
  const auto levels =
      static_cast<std::uint32_t>(std::min<std::int64_t>(span + band, MaskedEffect::kMaxLevels));
  const double scale = static_cast<double>(levels) / (span + band);
  const double halfW = w / 2.0;
  const double halfH = h / 2.0;
  std::size_t i = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < w; ++x, ++i) {
      double d = 0;
      switch (direction_) {
        case EffectDirection::Right:
          d = x;
          break;
        case EffectDirection::Left:
          d = w - 1 - x;
          break;
        case EffectDirection::Down:
          d = y;
          break;
        case EffectDirection::Up:
          d = h - 1 - y;
          break;
        case EffectDirection::DownRight:
          d = x + y;
          break;
        case EffectDirection::DownLeft:
          d = (w - 1 - x) + y;
          break;
        case EffectDirection::UpRight:
          d = x + (h - 1 - y);
          break;
        case EffectDirection::UpLeft:
          d = (w - 1 - x) + (h - 1 - y);
          break;
        case EffectDirection::In:
        case EffectDirection::Out: {
          // Rectangles of the area's shape: 0 at the centre, 1 at the border.
          const double r = std::max(std::abs(x + 0.5 - halfW) / halfW, std::abs(y + 0.5 - halfH) / halfH);
          const double fromCentre = std::min(r, 1.0) * (span - 1);
          d = direction_ == EffectDirection::Out ? fromCentre : (span - 1) - fromCentre;
          break;
        }
        default:
          break;
      }
      if (band > 0) d += (Hash(x, y, 1) & 0xFFFF) * (band / 65536.0);
      turns[i] = static_cast<std::uint32_t>(d * scale);
    }
  }
  return levels;
}

}  // namespace vl
