/*
 * Mixes old and new row by row across the whole area on every frame, so the whole area is always
 * reported as changed.
 */
#include "platform/effects/BlendEffect.h"

#include <cmath>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"

namespace vl {

Rect BlendEffect::OnDrawProgress(double progress) {
  const Rect& r = Area();
  // Example: progress 0.5 gives alpha 128, an even mix.
  const auto alpha = static_cast<std::uint32_t>(std::lround(progress * 256));
  Bitmap32& canvas = CanvasRef();
  for (int y = r.Top; y < r.Bottom; ++y)
    BlendRow(canvas.ScanLine(y) + r.Left, OldPicture().ScanLine(y) + r.Left,
             NewPicture().ScanLine(y) + r.Left, alpha, r.Width());
  return r;
}

}  // namespace vl
