#include "platform/effects/BlendEffect.h"

#include <cmath>

#include "platform/Bitmap32.h"

namespace vl {

Rect BlendEffect::OnDrawProgress(double progress) {
  const Rect& r = Area();
  const std::uint32_t a = static_cast<std::uint32_t>(std::lround(progress * 256));
  const std::uint32_t na = 256 - a;
  const Bitmap32& oldPicture = OldPicture();
  const Bitmap32& newPicture = NewPicture();
  Bitmap32& canvas = CanvasRef();
  for (int y = r.Top; y < r.Bottom; ++y) {
    const Color32* o = oldPicture.ScanLine(y) + r.Left;
    const Color32* n = newPicture.ScanLine(y) + r.Left;
    Color32* out = canvas.ScanLine(y) + r.Left;
    for (int x = 0, w = r.Width(); x < w; ++x) {
      // Two channels at a time in 16-bit lanes: 255 * 256 fits, so the lanes never overflow.
      const std::uint32_t rb = (((o[x] & 0x00FF00FFu) * na + (n[x] & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
      const std::uint32_t ag =
          ((((o[x] >> 8) & 0x00FF00FFu) * na + ((n[x] >> 8) & 0x00FF00FFu) * a)) & 0xFF00FF00u;
      out[x] = rb | ag;
    }
  }
  return r;
}

}  // namespace vl
