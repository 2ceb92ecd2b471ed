#pragma once
// Whole-picture transforms for the picture adjustment tool and the EXIF viewer. Each takes a bitmap
// and returns a new one; the source is left alone. FreeImage does the work where it has the
// transform; smoothing and sharpening are our own 3 x 3 filters. Alpha is kept as it was.

#include "platform/Bitmap32.h"

namespace vl::picture {

// Adds `percent` (-100..100, clamped) of the full range to every channel; 0 changes nothing.
Bitmap32 AdjustBrightness(const Bitmap32& bitmap, double percent);
// Spreads the channels away from mid-grey by `percent` (-100..100, clamped); 0 changes nothing.
Bitmap32 AdjustContrast(const Bitmap32& bitmap, double percent);
// Gamma correction; 1 changes nothing, values below or at 0 give an unchanged copy.
Bitmap32 AdjustGamma(const Bitmap32& bitmap, double gamma);
// Rotated counter-clockwise by `degrees`; quarter turns are exact, other angles grow the picture
// to hold the rotated one, with transparent black corners.
Bitmap32 Rotated(const Bitmap32& bitmap, double degrees);
Bitmap32 FlippedHorizontally(const Bitmap32& bitmap);
Bitmap32 FlippedVertically(const Bitmap32& bitmap);
// Luminance grey: red, green and blue equal in every pixel.
Bitmap32 Greyscale(const Bitmap32& bitmap);
// Every colour channel inverted.
Bitmap32 Negative(const Bitmap32& bitmap);
// 3 x 3 weighted average (1 2 1 / 2 4 2 / 1 2 1); edges repeat their outer pixels.
Bitmap32 Smoothed(const Bitmap32& bitmap);
// 3 x 3 sharpening (centre 5, edge neighbours -1), clamped; edges repeat their outer pixels.
Bitmap32 Sharpened(const Bitmap32& bitmap);

}  // namespace vl::picture
