/*
 * Builds a new transformed bitmap from a source bitmap in one of two ways. Some transforms copy
 * the bitmap into a 32-bit FreeImage DIB, let FreeImage adjust or rotate it, and copy the result
 * back. The others work directly on the pixels. ToDib and FromDib swap the row order, because the
 * DIB keeps its rows bottom-up. DibPtr frees each DIB on every path, exceptions included.
 * Filtered3x3 takes a kernel whose call gives the weight of each of the nine neighbours and whose
 * Finish turns a weighted sum into a channel value.
 */
#include "platform/picture/PictureTransforms.h"

#include <FreeImage.h>

#include <algorithm>
#include <memory>

#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

struct DibDeleter {
  void operator()(FIBITMAP* dib) const {
    if (dib) FreeImage_Unload(dib);
  }
};
using DibPtr = std::unique_ptr<FIBITMAP, DibDeleter>;

// A 32-bit FreeImage copy (bottom-up rows) of the bitmap.
DibPtr ToDib(const Bitmap32& bitmap) {
  // max(1, ...) keeps the requested size positive. Adjusted and Rotated return early on an empty
  // bitmap, so neither calls this with one.
  DibPtr dib(FreeImage_Allocate(std::max(1, bitmap.Width()), std::max(1, bitmap.Height()), 32,
                                FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!dib) throw Exception("Out of memory for a picture transform.");
  // Picture row y goes to DIB row Height-1-y: for a height of 3, row 0 lands in DIB row 2.
  for (int y = 0; y < bitmap.Height(); ++y)
    std::copy_n(bitmap.ScanLine(y), bitmap.Width(),
                reinterpret_cast<Color32*>(FreeImage_GetScanLine(dib.get(), bitmap.Height() - 1 - y)));
  return dib;
}

Bitmap32 FromDib(FIBITMAP* dib) {
  // A 32-bit DIB is cloned so that this function always owns and frees a DIB of its own, while the
  // caller's DIB stays with the caller.
  DibPtr dib32(FreeImage_GetBPP(dib) == 32 ? FreeImage_Clone(dib) : FreeImage_ConvertTo32Bits(dib));
  if (!dib32) throw Exception("Out of memory for a picture transform.");
  const int width = static_cast<int>(FreeImage_GetWidth(dib32.get()));
  const int height = static_cast<int>(FreeImage_GetHeight(dib32.get()));
  Bitmap32 result(width, height);
  for (int y = 0; y < height; ++y)
    std::copy_n(reinterpret_cast<const Color32*>(FreeImage_GetScanLine(dib32.get(), height - 1 - y)), width,
                result.ScanLine(y));
  return result;
}

// Runs an in-place FreeImage adjustment on a copy; a refused adjustment leaves the copy unchanged.
template <class Adjust>
Bitmap32 Adjusted(const Bitmap32& bitmap, Adjust adjust) {
  if (bitmap.Empty()) return bitmap;
  DibPtr dib = ToDib(bitmap);
  // The FreeImage adjustments return false when they refuse. The source bitmap is then returned,
  // and the DIB is dropped.
  if (!adjust(dib.get())) return bitmap;
  return FromDib(dib.get());
}

double Clamp100(double percent) {
  return std::clamp(percent, -100.0, 100.0);
}

template <class Kernel>
Bitmap32 Filtered3x3(const Bitmap32& bitmap, Kernel kernel) {
  Bitmap32 result(bitmap);
  const int w = bitmap.Width(), h = bitmap.Height();
  for (int y = 0; y < h; ++y) {
    Color32* out = result.ScanLine(y);
    // Rows above the first and below the last are clamped to the edge, so a picture one pixel high
    // uses its only row three times.
    const Color32* rows[3] = {bitmap.ScanLine(std::max(0, y - 1)), bitmap.ScanLine(y),
                              bitmap.ScanLine(std::min(h - 1, y + 1))};
    for (int x = 0; x < w; ++x) {
      const int xs[3] = {std::max(0, x - 1), x, std::min(w - 1, x + 1)};
      int channels[3] = {0, 0, 0};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          const Color32 c = rows[j][xs[i]];
          const int weight = kernel(i, j);
          channels[0] += weight * RedOf(c);
          channels[1] += weight * GreenOf(c);
          channels[2] += weight * BlueOf(c);
        }
      // Only the colour channels are filtered; alpha is taken from the centre pixel.
      out[x] = Color32FromARGB(AlphaOf(rows[1][x]), kernel.Finish(channels[0]), kernel.Finish(channels[1]),
                               kernel.Finish(channels[2]));
    }
  }
  return result;
}

struct SmoothKernel {
  // The weights 1 2 1 / 2 4 2 / 1 2 1 add up to 16.
  int operator()(int i, int j) const { return (i == 1 ? 2 : 1) * (j == 1 ? 2 : 1); }
  // Adding 8 before dividing rounds to the nearest value. All weights are positive, so the largest
  // sum is 4080, and (4080 + 8) / 16 gives 255.
  int Finish(int sum) const { return (sum + 8) / 16; }
};

struct SharpenKernel {
  int operator()(int i, int j) const {
    // The weights add up to 1, so a flat area stays as it is. A centre of 100 with four edge
    // neighbours of 80 gives 500 - 320 = 180.
    if (i == 1 && j == 1) return 5;
    return (i == 1 || j == 1) ? -1 : 0;
  }
  // The negative weights can push a sum below 0 or above 255.
  int Finish(int sum) const { return std::clamp(sum, 0, 255); }
};

}  // namespace

Bitmap32 AdjustBrightness(const Bitmap32& bitmap, double percent) {
  // A zero percent returns a copy without the DIB round trip.
  if (percent == 0) return bitmap;
  return Adjusted(bitmap, [&](FIBITMAP* dib) { return FreeImage_AdjustBrightness(dib, Clamp100(percent)); });
}

Bitmap32 AdjustContrast(const Bitmap32& bitmap, double percent) {
  if (percent == 0) return bitmap;
  return Adjusted(bitmap, [&](FIBITMAP* dib) { return FreeImage_AdjustContrast(dib, Clamp100(percent)); });
}

Bitmap32 AdjustGamma(const Bitmap32& bitmap, double gamma) {
  // !(gamma > 0) also catches NaN.
  if (!(gamma > 0) || gamma == 1) return bitmap;
  return Adjusted(bitmap, [&](FIBITMAP* dib) { return FreeImage_AdjustGamma(dib, gamma); });
}

Bitmap32 Rotated(const Bitmap32& bitmap, double degrees) {
  if (bitmap.Empty()) return bitmap;
  DibPtr dib = ToDib(bitmap);
  DibPtr rotated(FreeImage_Rotate(dib.get(), degrees, nullptr));
  if (!rotated) throw Exception("Out of memory for a picture transform.");
  return FromDib(rotated.get());
}

Bitmap32 FlippedHorizontally(const Bitmap32& bitmap) {
  Bitmap32 result(bitmap);
  for (int y = 0; y < result.Height(); ++y)
    std::reverse(result.ScanLine(y), result.ScanLine(y) + result.Width());
  return result;
}

Bitmap32 FlippedVertically(const Bitmap32& bitmap) {
  // Source row y is copied to row Height-1-y of the result.
  Bitmap32 result(bitmap.Width(), bitmap.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    std::copy_n(bitmap.ScanLine(y), bitmap.Width(), result.ScanLine(bitmap.Height() - 1 - y));
  return result;
}

Bitmap32 Greyscale(const Bitmap32& bitmap) {
  Bitmap32 result(bitmap);
  Color32* p = result.Bits();
  const std::size_t count = static_cast<std::size_t>(result.Width()) * result.Height();
  for (std::size_t i = 0; i < count; ++i) {
    // ITU-R BT.601 luma weights in 1/256 steps (77 + 150 + 29 = 256).
    const int grey = (77 * RedOf(p[i]) + 150 * GreenOf(p[i]) + 29 * BlueOf(p[i]) + 128) >> 8;
    p[i] = Color32FromARGB(AlphaOf(p[i]), grey, grey, grey);
  }
  return result;
}

Bitmap32 Negative(const Bitmap32& bitmap) {
  Bitmap32 result(bitmap);
  Color32* p = result.Bits();
  const std::size_t count = static_cast<std::size_t>(result.Width()) * result.Height();
  // The XOR inverts the three colour bytes and leaves the alpha byte alone: 0xFF102030 becomes
  // 0xFFEFDFCF.
  for (std::size_t i = 0; i < count; ++i) p[i] ^= 0x00FFFFFFu;
  return result;
}

Bitmap32 Smoothed(const Bitmap32& bitmap) {
  return Filtered3x3(bitmap, SmoothKernel{});
}

Bitmap32 Sharpened(const Bitmap32& bitmap) {
  return Filtered3x3(bitmap, SharpenKernel{});
}

}  // namespace vl::picture
