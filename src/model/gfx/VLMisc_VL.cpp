/*
 * Draws a logo onto a 32-bit bitmap at an aligned position inside the margins. Overall
 * transparency is applied, and an optional mask is turned into per-pixel alpha. The visible part
 * is then clipped and passed to vl::BlendRect.
 */
#include "model/gfx/VLMisc_VL.h"

#include <algorithm>

namespace {

// Offset of a part of size `part` aligned (0 start, 1 centre, 2 end) in a span [start, end).
long long AlignedStart(int alignment, long long start, long long end, int part) {
  // Example: with start 10, end 630 and part 100, centring gives 10 + (620 - 100) / 2 = 270, and
  // end alignment gives 530.
  switch (alignment) {
    case 1:
      return start + (end - start - part) / 2;
    case 2:
      return end - part;
    default:
      return start;
  }
}

int ClampToInt(long long v) {
  // Keeps the clipped 64-bit coordinates within plus or minus 2^30 before they are narrowed to
  // int.
  return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

}  // namespace

void TVLMisc::StampLogo(vl::Bitmap32& target, const vl::Bitmap32* logo, const vl::Bitmap32* mask,
                        int transparency, int place, int alignment, int topMargin, int bottomMargin,
                        int leftMargin, int rightMargin) {
  if (logo == nullptr || logo->Empty() || target.Empty()) return;
  const int lw = logo->Width(), lh = logo->Height();
  // Margins come from project files: computed in 64 bits so no value can overflow.
  const long long x =
      AlignedStart(alignment, leftMargin, static_cast<long long>(target.Width()) - rightMargin, lw);
  const long long y =
      AlignedStart(place, topMargin, static_cast<long long>(target.Height()) - bottomMargin, lh);
  // Converts percent see-through to a weight from 0 to 256: 0 gives 256, 25 gives 256 - 64 = 192,
  // and 100 gives 0.
  const int alpha = 256 - std::clamp(transparency, 0, 100) * 256 / 100;

  vl::Bitmap32 stamp(*logo);
  const bool masked = mask != nullptr && !mask->Empty();
  if (masked) {
    const vl::Bitmap32 fitted = vl::Resized(*mask, lw, lh, vl::ResampleFilter::Linear);
    for (int j = 0; j < lh; ++j) {
      vl::Color32* row = stamp.ScanLine(j);
      const vl::Color32* m = fitted.ScanLine(j);
      for (int i = 0; i < lw; ++i) {
        // The weights 61 + 174 + 21 add up to 256, so white (255, 255, 255) gives 255 and black
        // gives 0; the result replaces the pixel's top byte.
        const int intensity = (vl::RedOf(m[i]) * 61 + vl::GreenOf(m[i]) * 174 + vl::BlueOf(m[i]) * 21) >> 8;
        row[i] = (row[i] & 0x00FFFFFFu) | (static_cast<vl::Color32>(intensity) << 24);
      }
    }
  } else {
    for (int j = 0; j < lh; ++j) {
      vl::Color32* row = stamp.ScanLine(j);
      // Without a mask, every pixel is made fully opaque in its top byte.
      for (int i = 0; i < lw; ++i) row[i] |= 0xFF000000u;
    }
  }
  // Clip to the target before handing over, so far-off positions cost nothing.
  const long long left = std::max<long long>(0, -x), top = std::max<long long>(0, -y);
  const long long right = std::min<long long>(lw, static_cast<long long>(target.Width()) - x);
  const long long bottom = std::min<long long>(lh, static_cast<long long>(target.Height()) - y);
  if (left >= right || top >= bottom) return;
  vl::BlendRect(target, ClampToInt(x + left), ClampToInt(y + top), stamp,
                vl::Rect{ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)}, alpha,
                masked);
}
