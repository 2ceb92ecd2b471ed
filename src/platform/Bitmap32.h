#pragma once
// The system's 32-bit ARGB bitmap: one buffer of 0xAARRGGBB pixels (not premultiplied), rows top-down,
// stride equal to the width. Pixel work is plain loops over the buffer; QImage views of the same
// memory serve the few places that draw text with QPainter.
//
// The free functions below clip every rectangle to both bitmaps, so callers may pass any offsets and
// rectangles (negative, partly or wholly outside) without reading or writing out of bounds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>

#include "pool/Geometry.h"

namespace vl {

using Color32 = std::uint32_t;  // 0xAARRGGBB, not premultiplied

// Memory for pixels. A large buffer (a big photo, a frame of thousands of pixels a side) is asked of
// the system in huge pages where the system allows it for those who ask: first touching a quarter
// gigabyte page by small page costs most of a second, which a large frame pays once per picture on its
// way to the screen, and through which a stop request would wait.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* p, std::size_t bytes) noexcept;

template <typename T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <typename U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
  template <typename U>
  friend bool operator==(const PixelAllocator&, const PixelAllocator<U>&) noexcept {
    return true;
  }
};

using PixelVector = std::vector<Color32, PixelAllocator<Color32>>;

constexpr Color32 Color32FromARGB(int a, int r, int g, int b) {
  return (static_cast<Color32>(a & 0xFF) << 24) | (static_cast<Color32>(r & 0xFF) << 16) |
         (static_cast<Color32>(g & 0xFF) << 8) | static_cast<Color32>(b & 0xFF);
}
constexpr int AlphaOf(Color32 c) {
  return static_cast<int>((c >> 24) & 0xFF);
}
constexpr int RedOf(Color32 c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int GreenOf(Color32 c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(Color32 c) {
  return static_cast<int>(c & 0xFF);
}

// The system's colour value 0x00BBGGRR to an opaque ARGB pixel; the top byte is ignored.
Color32 Color32FromTColor(int color);
// An ARGB pixel to the system's colour value 0x00BBGGRR; alpha is dropped.
int TColorFromColor32(Color32 c);

// Box is the exact area average (best for shrinking); Lanczos is Lanczos3.
enum class ResampleFilter { Nearest, Linear, Box, Cubic, Lanczos };

class Bitmap32 {
 public:
  // The largest pixel count a bitmap may hold (1 GiB of pixels); larger sizes raise Exception.
  static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

  Bitmap32();  // empty 0x0
  Bitmap32(int width, int height, Color32 fill = 0);
  // Takes width x height pixels as they are (rows top-down), without copying them. Another count of
  // pixels raises EAssertionFailed; a size beyond kMaxPixels raises Exception.
  Bitmap32(int width, int height, PixelVector pixels);
  Bitmap32(const Bitmap32& other);
  Bitmap32& operator=(const Bitmap32& other);
  Bitmap32(Bitmap32&& other) noexcept;
  Bitmap32& operator=(Bitmap32&& other) noexcept;
  ~Bitmap32();

  // Contents are zeroed (transparent black). A negative size raises EAssertionFailed; a size beyond
  // kMaxPixels raises Exception. Either way the bitmap is left as it was.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  Rect BoundsRect() const { return {0, 0, width_, height_}; }

  // Rows top-down, stride == width. Null when empty.
  Color32* Bits() { return pixels_.empty() ? nullptr : pixels_.data(); }
  const Color32* Bits() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Checked row access (VL_ASSERT on y).
  Color32* ScanLine(int y);
  const Color32* ScanLine(int y) const;

  // Checked pixel access (VL_ASSERT on the coordinates).
  Color32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // Reads a pixel, or returns `outside` when (x, y) lies outside the bitmap.
  Color32 PixelOr(int x, int y, Color32 outside) const;

  void Clear(Color32 c);
  void FillRect(const Rect& r, Color32 c);  // clipped to the bitmap
  void Assign(const Bitmap32& other);       // deep copy

  // A QImage over this buffer (no copy), for QPainter text drawing. Valid while the size is unchanged
  // and the bitmap alive; painting through the view writes straight into the bitmap (as long as the
  // QImage is not copied first, which would detach it). Format_ARGB32, Format_RGB32 (QPainter then keeps
  // alpha at 255) and Format_ARGB32_Premultiplied (the caller's pixels must then be premultiplied) share
  // our memory layout; other formats are refused with EAssertionFailed.
  QImage View(QImage::Format format = QImage::Format_ARGB32);
  // A deep copy as Format_ARGB32.
  QImage ToQImage() const;
  // Any QImage format converted to non-premultiplied ARGB.
  static Bitmap32 FromQImage(const QImage& image);

  bool operator==(const Bitmap32& other) const;  // same size and pixels

 private:
  int width_ = 0;
  int height_ = 0;
  PixelVector pixels_;
};

// Every pixel's alpha set to 255 (the colours kept).
void MakeOpaque(Bitmap32& bitmap);

// Raw copy of src's srcRect (alpha included) to dst at (dx, dy).
void CopyRect(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect);
// Like CopyRect, but skips source pixels whose RGB equals key's RGB (alpha of both ignored).
void DrawKeyed(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect, Color32 key);
// Blends src over dst: each channel d = d + (s - d) * a / 256 with a = masterAlpha256 (clamped to
// 0..256), times the source pixel's alpha / 255 when usePixelAlpha. Where dst alpha is 255 the result
// stays opaque; elsewhere the alpha channel blends like the colour channels.
void BlendRect(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect, int masterAlpha256,
               bool usePixelAlpha);
// Scales src's srcRect (clipped to src) into dstRect (clipped to dst, keeping the scale of the whole
// dstRect). Separable filter with precomputed contributions; taps never reach outside srcRect (the
// weights are cut at its edges and renormalised). Colour channels are weighted by alpha so transparent
// pixels do not bleed their colour. dst and src may be the same bitmap.
void Resample(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect,
              ResampleFilter filter);
// src scaled to width x height.
Bitmap32 Resized(const Bitmap32& src, int width, int height, ResampleFilter filter);
// Resized, for a source (srcWidth x srcHeight pixels, rows top-down, stride equal to the width,
// outside dst) whose rows are still being written from the top, into dst (already of the size
// wanted) on threads of its own: before reading source row r the work calls rowsReady(r + 1), which
// returns once rows 0 .. r are final (or throws to stop the work; the throw reaches the caller). The
// pixels are those Resized gives for the finished source.
void ResizeFollowingRows(Bitmap32& dst, const Color32* src, int srcWidth, int srcHeight,
                         ResampleFilter filter, const std::function<void(int)>& rowsReady);

}  // namespace vl
