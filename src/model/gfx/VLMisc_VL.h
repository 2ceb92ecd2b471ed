#pragma once
// Small picture helpers shared by the image machine's writer and the logo preview.

#include <cstdint>

#include "platform/Bitmap32.h"

class TVLMisc {
 public:
  TVLMisc() = delete;

  // Draws the logo onto the target at its own size, inside the target inset by the four margins:
  // place is the vertical alignment (0 top, 1 middle, 2 bottom), alignment the horizontal one (0 left,
  // 1 centre, 2 right). The logo is blended with transparency (percent see-through, 0 opaque, 100
  // invisible; clamped) and, when a mask is given, weighted per pixel by the intensity of the mask
  // stretched to the logo's size. Nothing happens without a logo; whatever lies outside the target
  // is cut off.
  static void StampLogo(vl::Bitmap32& target, const vl::Bitmap32* logo, const vl::Bitmap32* mask,
                        int transparency, int place, int alignment, int topMargin, int bottomMargin,
                        int leftMargin, int rightMargin);
};
