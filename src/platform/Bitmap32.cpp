#include "platform/Bitmap32.h"

#include "platform/ResampleRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>

#include "pool/Assert.h"
#include "pool/Exceptions.h"

namespace vl {

// View() and the QImage copies rely on QImage's ARGB32 layout: one native-endian 0xAARRGGBB word.
static_assert(sizeof(Color32) == 4);

Color32 Color32FromTColor(int color) {
  const auto c = static_cast<std::uint32_t>(color);
  return Color32FromARGB(255, static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                         static_cast<int>((c >> 16) & 0xFF));
}

int TColorFromColor32(Color32 c) {
  return RedOf(c) | (GreenOf(c) << 8) | (BlueOf(c) << 16);
}

// ---------------------------------------------------------------------------------------------------
// The bitmap

namespace {

// From this size on, pixels are asked for in huge pages (a multiple of their size, aligned to it).
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = std::size_t{32} << 20;

std::size_t HugeRounded(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// The pixels of a width x height bitmap. A negative size raises EAssertionFailed, one beyond
// Bitmap32::kMaxPixels raises Exception.
std::size_t PixelCount(int width, int height) {
  VL_ASSERT(width >= 0 && height >= 0, "Bitmap32: negative size");
  const std::int64_t count = std::int64_t{width} * height;
  if (count > Bitmap32::kMaxPixels)
    throw Exception("Bitmap too large: " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels");
  return static_cast<std::size_t>(count);
}

}  // namespace

void* AllocatePixels(std::size_t bytes) {
  if (bytes < kHugeFrom) return ::operator new(bytes);
  const std::size_t size = HugeRounded(bytes);
  void* p = std::aligned_alloc(kHugePage, size);
  if (p == nullptr) throw std::bad_alloc();
  // Only advice: where the system gives no huge pages the buffer works as any other.
  ::madvise(p, size, MADV_HUGEPAGE);
  return p;
}

void FreePixels(void* p, std::size_t bytes) noexcept {
  if (bytes < kHugeFrom)
    ::operator delete(p);
  else
    std::free(p);
}

Bitmap32::Bitmap32() = default;

Bitmap32::Bitmap32(int width, int height, Color32 fill) {
  // Filled once, with the colour asked for.
  if (const std::size_t count = PixelCount(width, height)) pixels_ = PixelVector(count, fill);
  width_ = width;
  height_ = height;
}

Bitmap32::Bitmap32(int width, int height, PixelVector pixels) {
  const std::size_t count = PixelCount(width, height);
  VL_ASSERT(pixels.size() == count, "Bitmap32: pixel count does not match the size");
  if (count > 0) pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

Bitmap32::Bitmap32(const Bitmap32& other) = default;
Bitmap32& Bitmap32::operator=(const Bitmap32& other) = default;

Bitmap32::Bitmap32(Bitmap32&& other) noexcept
    : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {
  other.width_ = 0;
  other.height_ = 0;
  other.pixels_.clear();
}

Bitmap32& Bitmap32::operator=(Bitmap32&& other) noexcept {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = std::move(other.pixels_);
    other.width_ = 0;
    other.height_ = 0;
    other.pixels_.clear();
  }
  return *this;
}

Bitmap32::~Bitmap32() = default;

void Bitmap32::SetSize(int width, int height) {
  const std::size_t count = PixelCount(width, height);
  if (count == 0) {
    // A 0 x N bitmap keeps its dimensions (callers may ask for them) but holds no pixels.
    PixelVector().swap(pixels_);
  } else {
    PixelVector fresh(count, 0);
    pixels_.swap(fresh);
  }
  width_ = width;
  height_ = height;
}

Color32* Bitmap32::ScanLine(int y) {
  VL_ASSERT(y >= 0 && y < height_ && width_ > 0, "Bitmap32::ScanLine: row out of range");
  return pixels_.data() + static_cast<std::size_t>(y) * width_;
}

const Color32* Bitmap32::ScanLine(int y) const {
  VL_ASSERT(y >= 0 && y < height_ && width_ > 0, "Bitmap32::ScanLine: row out of range");
  return pixels_.data() + static_cast<std::size_t>(y) * width_;
}

Color32 Bitmap32::Pixel(int x, int y) const {
  VL_ASSERT(x >= 0 && x < width_ && y >= 0 && y < height_, "Bitmap32::Pixel: point out of range");
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Bitmap32::SetPixel(int x, int y, Color32 c) {
  VL_ASSERT(x >= 0 && x < width_ && y >= 0 && y < height_, "Bitmap32::SetPixel: point out of range");
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

Color32 Bitmap32::PixelOr(int x, int y, Color32 outside) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return outside;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Bitmap32::Clear(Color32 c) {
  std::fill(pixels_.begin(), pixels_.end(), c);
}

void Bitmap32::FillRect(const Rect& r, Color32 c) {
  const Rect clip = r.Intersected(BoundsRect());
  for (int y = clip.Top; y < clip.Bottom; ++y) {
    Color32* row = ScanLine(y);
    std::fill(row + clip.Left, row + clip.Right, c);
  }
}

void Bitmap32::Assign(const Bitmap32& other) {
  if (this != &other) *this = other;
}

QImage Bitmap32::View(QImage::Format format) {
  VL_ASSERT(format == QImage::Format_ARGB32 || format == QImage::Format_RGB32 ||
                format == QImage::Format_ARGB32_Premultiplied,
            "Bitmap32::View: the format does not share the bitmap's pixel layout");
  if (Empty()) return QImage();
  return QImage(reinterpret_cast<uchar*>(pixels_.data()), width_, height_, static_cast<qsizetype>(width_) * 4,
                format);
}

QImage Bitmap32::ToQImage() const {
  if (Empty()) return QImage();
  QImage image(width_, height_, QImage::Format_ARGB32);
  if (image.isNull()) throw Exception("Not enough memory for a picture copy");
  for (int y = 0; y < height_; ++y) {
    std::memcpy(image.scanLine(y), ScanLine(y), static_cast<std::size_t>(width_) * 4);
  }
  return image;
}

Bitmap32 Bitmap32::FromQImage(const QImage& image) {
  Bitmap32 result;
  if (image.isNull()) return result;
  result.SetSize(image.width(), image.height());
  const QImage argb =
      image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) throw Exception("Not enough memory to convert a picture");
  for (int y = 0; y < result.height_; ++y) {
    std::memcpy(result.ScanLine(y), argb.constScanLine(y), static_cast<std::size_t>(result.width_) * 4);
  }
  return result;
}

bool Bitmap32::operator==(const Bitmap32& other) const {
  return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
}

// ---------------------------------------------------------------------------------------------------
// Copy, keyed draw, blend

namespace {

// The part of src's srcRect that lands inside dst when its top-left goes to (dx, dy). Worked in 64 bits
// so far-off offsets cannot overflow. `s` is the clipped source rectangle, (tx, ty) where it lands.
struct BlitArea {
  Rect s;
  int tx = 0;
  int ty = 0;
  bool IsEmpty() const { return s.IsEmpty(); }
};

BlitArea ClipBlit(const Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect) {
  BlitArea area;
  const Rect s = srcRect.Intersected(src.BoundsRect());
  if (s.IsEmpty()) return area;
  // Where s lands in dst (relative to the unclipped srcRect's top-left at dx, dy).
  const std::int64_t left = std::int64_t{dx} + (s.Left - std::int64_t{srcRect.Left});
  const std::int64_t top = std::int64_t{dy} + (s.Top - std::int64_t{srcRect.Top});
  const std::int64_t right = left + s.Width();
  const std::int64_t bottom = top + s.Height();
  const std::int64_t cl = std::max<std::int64_t>(left, 0);
  const std::int64_t ct = std::max<std::int64_t>(top, 0);
  const std::int64_t cr = std::min<std::int64_t>(right, dst.Width());
  const std::int64_t cb = std::min<std::int64_t>(bottom, dst.Height());
  if (cr <= cl || cb <= ct) return area;
  area.s = Rect{static_cast<int>(s.Left + (cl - left)), static_cast<int>(s.Top + (ct - top)),
                static_cast<int>(s.Left + (cr - left)), static_cast<int>(s.Top + (cb - top))};
  area.tx = static_cast<int>(cl);
  area.ty = static_cast<int>(ct);
  return area;
}

inline int BlendChannel(int d, int s, int a) {
  return (d * 256 + (s - d) * a + 128) >> 8;
}

}  // namespace

void MakeOpaque(Bitmap32& bitmap) {
  Color32* p = bitmap.Bits();
  const std::size_t count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  for (std::size_t i = 0; p != nullptr && i < count; ++i) p[i] |= 0xFF000000u;
}

void CopyRect(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect) {
  const BlitArea area = ClipBlit(dst, dx, dy, src, srcRect);
  if (area.IsEmpty()) return;
  const auto bytes = static_cast<std::size_t>(area.s.Width()) * sizeof(Color32);
  for (int y = 0; y < area.s.Height(); ++y) {
    // memmove: src and dst may be the same bitmap with overlapping rows.
    std::memmove(dst.ScanLine(area.ty + y) + area.tx, src.ScanLine(area.s.Top + y) + area.s.Left, bytes);
  }
}

void DrawKeyed(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect, Color32 key) {
  const BlitArea area = ClipBlit(dst, dx, dy, src, srcRect);
  if (area.IsEmpty()) return;
  const Color32 keyRgb = key & 0x00FFFFFFu;
  for (int y = 0; y < area.s.Height(); ++y) {
    const Color32* s = src.ScanLine(area.s.Top + y) + area.s.Left;
    Color32* d = dst.ScanLine(area.ty + y) + area.tx;
    for (int x = 0; x < area.s.Width(); ++x) {
      if ((s[x] & 0x00FFFFFFu) != keyRgb) d[x] = s[x];
    }
  }
}

void BlendRect(Bitmap32& dst, int dx, int dy, const Bitmap32& src, const Rect& srcRect, int masterAlpha256,
               bool usePixelAlpha) {
  const int master = std::clamp(masterAlpha256, 0, 256);
  if (master == 0) return;
  const BlitArea area = ClipBlit(dst, dx, dy, src, srcRect);
  if (area.IsEmpty()) return;
  for (int y = 0; y < area.s.Height(); ++y) {
    const Color32* s = src.ScanLine(area.s.Top + y) + area.s.Left;
    Color32* d = dst.ScanLine(area.ty + y) + area.tx;
    for (int x = 0; x < area.s.Width(); ++x) {
      const Color32 sp = s[x];
      const Color32 dp = d[x];
      const int a = usePixelAlpha ? (master * AlphaOf(sp) + 127) / 255 : master;
      if (a == 0) continue;
      const int da = AlphaOf(dp);
      const int ra = da == 255 ? 255 : BlendChannel(da, AlphaOf(sp), a);
      d[x] =
          Color32FromARGB(ra, BlendChannel(RedOf(dp), RedOf(sp), a),
                          BlendChannel(GreenOf(dp), GreenOf(sp), a), BlendChannel(BlueOf(dp), BlueOf(sp), a));
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Resampling
//
// Separable: a horizontal pass turns each needed source row into a row of the output width, then a
// vertical pass combines those rows. Each pass precomputes, per output column or row, the source
// span it reads and the normalised weights. Work is in float with colour weighted by alpha
// (f = alpha/255 + kAlphaFloor), so transparent pixels do not bleed their colour into opaque ones,
// while a bitmap that is transparent throughout still keeps its colours (the floor keeps the weights
// from vanishing). Alpha comes back as (sum of weighted f - kAlphaFloor) * 255.

namespace resample {

namespace {

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

double FilterRadius(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::Linear:
      return 1.0;
    case ResampleFilter::Cubic:
      return 2.0;
    case ResampleFilter::Lanczos:
      return 3.0;
    case ResampleFilter::Nearest:
    case ResampleFilter::Box:
      return 0.5;
  }
  return 1.0;
}

double Kernel(ResampleFilter filter, double x) {
  x = std::fabs(x);
  switch (filter) {
    case ResampleFilter::Linear:
      return x < 1.0 ? 1.0 - x : 0.0;
    case ResampleFilter::Cubic: {
      // Keys' cubic with a = -0.5 (Catmull-Rom): interpolating, sharp, small overshoot.
      constexpr double a = -0.5;
      if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
      if (x < 2.0) return (((x - 5.0) * x + 8.0) * x - 4.0) * a;
      return 0.0;
    }
    case ResampleFilter::Lanczos:
      return x < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
    case ResampleFilter::Nearest:
    case ResampleFilter::Box:
      return x <= 0.5 ? 1.0 : 0.0;
  }
  return 0.0;
}

}  // namespace

Contributions ComputeContributions(ResampleFilter filter, int srcStart, int srcSize, int outSize, int first,
                                   int last) {
  Contributions c;
  const int n = last - first;
  c.start.resize(n);
  c.count.resize(n);
  c.offset.resize(n);
  const double scale = static_cast<double>(srcSize) / outSize;

  for (int k = 0; k < n; ++k) {
    const int i = first + k;
    c.offset[k] = c.weights.size();
    if (filter == ResampleFilter::Nearest) {
      // Exact integer centre: floor((i + 0.5) * srcSize / outSize).
      const auto j = static_cast<int>((std::int64_t{2} * i + 1) * srcSize / (std::int64_t{2} * outSize));
      c.start[k] = srcStart + std::min(j, srcSize - 1);
      c.count[k] = 1;
      c.weights.push_back(1.0f);
      continue;
    }
    if (filter == ResampleFilter::Box) {
      // Exact area average: output pixel i covers [i * scale, (i + 1) * scale) of the source;
      // each source pixel weighs by its overlap with that interval.
      const double lo = i * scale;
      const double hi = (i + 1) * scale;
      const int j0 = std::clamp(static_cast<int>(std::floor(lo)), 0, srcSize - 1);
      const int j1 = std::clamp(static_cast<int>(std::ceil(hi)), j0 + 1, srcSize);
      double total = 0.0;
      const std::size_t base = c.weights.size();
      for (int j = j0; j < j1; ++j) {
        const double w = std::max(0.0, std::min<double>(hi, j + 1) - std::max<double>(lo, j));
        c.weights.push_back(static_cast<float>(w));
        total += w;
      }
      if (total <= 0.0) {
        c.weights.resize(base);
        c.weights.push_back(1.0f);
        c.start[k] = srcStart + j0;
        c.count[k] = 1;
        continue;
      }
      for (std::size_t q = base; q < c.weights.size(); ++q)
        c.weights[q] = static_cast<float>(c.weights[q] / total);
      c.start[k] = srcStart + j0;
      c.count[k] = j1 - j0;
      continue;
    }
    // Interpolating kernels: stretched by the scale when shrinking, so they also low-pass.
    const double stretch = std::max(scale, 1.0);
    const double support = FilterRadius(filter) * stretch;
    const double centre = (i + 0.5) * scale;
    int j0 = static_cast<int>(std::floor(centre - support));
    int j1 = static_cast<int>(std::ceil(centre + support));
    j0 = std::clamp(j0, 0, srcSize - 1);
    j1 = std::clamp(j1, j0 + 1, srcSize);
    const std::size_t base = c.weights.size();
    double total = 0.0;
    for (int j = j0; j < j1; ++j) {
      const double w = Kernel(filter, (j + 0.5 - centre) / stretch);
      c.weights.push_back(static_cast<float>(w));
      total += w;
    }
    // Trim zero weights at both ends so the inner loops do no useless work.
    std::size_t lead = 0;
    while (base + lead + 1 < c.weights.size() && c.weights[base + lead] == 0.0f) ++lead;
    std::size_t tail = c.weights.size();
    while (tail > base + lead + 1 && c.weights[tail - 1] == 0.0f) --tail;
    c.weights.resize(tail);
    c.weights.erase(c.weights.begin() + static_cast<std::ptrdiff_t>(base),
                    c.weights.begin() + static_cast<std::ptrdiff_t>(base + lead));
    j0 += static_cast<int>(lead);
    if (std::fabs(total) < 1e-12) {
      // Cannot happen for these kernels near a real centre; fall back to the nearest pixel.
      c.weights.resize(base);
      c.weights.push_back(1.0f);
      c.start[k] = srcStart + std::clamp(static_cast<int>(centre), 0, srcSize - 1);
      c.count[k] = 1;
      continue;
    }
    for (std::size_t q = base; q < c.weights.size(); ++q)
      c.weights[q] = static_cast<float>(c.weights[q] / total);
    c.start[k] = srcStart + j0;
    c.count[k] = static_cast<int>(c.weights.size() - base);
  }
  return c;
}

namespace {

inline std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 255.0f) return 255;
  // Rounds half away from zero as std::lround does, without a call per channel: below 255 the
  // fraction v - trunc(v) is exact.
  const int whole = static_cast<int>(v);
  return static_cast<std::uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

}  // namespace

void PremultiplyRow(const Color32* in, int colLo, int colHi, float* srcRow) {
  for (int x = colLo; x < colHi; ++x) Premultiply(in[x], &srcRow[static_cast<std::size_t>(x - colLo) * 4]);
}

void HorizontalSum(const float* srcRow, const Contributions& cx, int colLo, float* out) {
  const int cols = static_cast<int>(cx.start.size());
  for (int k = 0; k < cols; ++k) {
    const float* w = &cx.weights[cx.offset[k]];
    const float* p = &srcRow[static_cast<std::size_t>(cx.start[k] - colLo) * 4];
    float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    for (int t = 0; t < cx.count[k]; ++t, p += 4) {
      a0 += w[t] * p[0];
      a1 += w[t] * p[1];
      a2 += w[t] * p[2];
      a3 += w[t] * p[3];
    }
    out[k * 4 + 0] = a0;
    out[k * 4 + 1] = a1;
    out[k * 4 + 2] = a2;
    out[k * 4 + 3] = a3;
  }
}

void HorizontalRow(const Color32* in, const Contributions& cx, int colLo, int colHi, float* srcRow,
                   float* out) {
  PremultiplyRow(in, colLo, colHi, srcRow);
  HorizontalSum(srcRow, cx, colLo, out);
}

void AccumulateRow(float* acc, const float* row, float weight, std::size_t count) {
  for (std::size_t q = 0; q < count; ++q) acc[q] += weight * row[q];
}

void FinishRow(const float* acc, int cols, Color32* out) {
  for (int x = 0; x < cols; ++x) {
    const float* a = &acc[static_cast<std::size_t>(x) * 4];
    const float f = a[3];
    if (!(f > kAlphaFloor * 0.5f)) {
      // Negative lobes can cancel all weight; nothing sensible to show there.
      out[x] = 0;
      continue;
    }
    const float inv = 1.0f / f;
    out[x] = Color32FromARGB(ToByte((f - kAlphaFloor) * 255.0f), ToByte(a[0] * inv), ToByte(a[1] * inv),
                             ToByte(a[2] * inv));
  }
}

}  // namespace resample

namespace {

// The pixels a resample reads: rows top-down, stride equal to the width.
struct SourceRows {
  const Color32* Bits;
  int Width, Height;
  const Color32* ScanLine(int y) const {
    return Bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(Width);
  }
  Rect BoundsRect() const { return {0, 0, Width, Height}; }
};

// Resample's work; with rowsReady, every band on a thread of its own, each waiting for the source
// rows it reads.
void ResampleRows(Bitmap32& dst, const Rect& dstRect, const SourceRows& src, const Rect& srcRect,
                  ResampleFilter filter, const std::function<void(int)>* rowsReady) {
  const Rect s = srcRect.Intersected(src.BoundsRect());
  if (s.IsEmpty() || dstRect.IsEmpty()) return;
  const Rect d = dstRect.Intersected(dst.BoundsRect());
  if (d.IsEmpty()) return;
  // Widths of the whole destination rectangle (in 64 bits: the caller's rectangle may be huge).
  const std::int64_t outW64 = std::int64_t{dstRect.Right} - dstRect.Left;
  const std::int64_t outH64 = std::int64_t{dstRect.Bottom} - dstRect.Top;
  if (outW64 > INT32_MAX || outH64 > INT32_MAX) return;
  const int outW = static_cast<int>(outW64);
  const int outH = static_cast<int>(outH64);

  const resample::Contributions cx = resample::ComputeContributions(
      filter, s.Left, s.Width(), outW, d.Left - dstRect.Left, d.Right - dstRect.Left);
  const resample::Contributions cy = resample::ComputeContributions(
      filter, s.Top, s.Height(), outH, d.Top - dstRect.Top, d.Bottom - dstRect.Top);
  const int cols = d.Width();
  const int rows = d.Height();

  const int colLo = cx.start[0];
  const int colHi = cx.start[cols - 1] + cx.count[cols - 1];
  int window = 1;
  for (int k = 0; k < rows; ++k) window = std::max(window, cy.count[k]);

  // Output rows are made in bands, one per worker on large pictures. Each band keeps its own ring of
  // horizontally resampled source rows, so a few rows at band edges are resampled twice; every output
  // row is computed the same way whichever band makes it, so the picture does not depend on the split.
  auto band = [&](int firstRow, int endRow) {
    // Horizontally resampled source rows, kept in a ring of `window` slots: row r lives in slot
    // r % window. Any output row reads at most `window` consecutive source rows, which fall in
    // distinct slots, so memory stays at window x cols whatever the picture's height.
    std::vector<float> ring(static_cast<std::size_t>(window) * cols * 4);
    std::vector<int> slotRow(static_cast<std::size_t>(window), -1);
    std::vector<float> srcRow(static_cast<std::size_t>(colHi - colLo) * 4);
    auto horizontal = [&](int row) -> const float* {
      float* out = &ring[static_cast<std::size_t>(row % window) * cols * 4];
      int& held = slotRow[static_cast<std::size_t>(row % window)];
      if (held == row) return out;
      held = row;
      if (rowsReady) (*rowsReady)(row + 1);
      resample::HorizontalRow(src.ScanLine(row), cx, colLo, colHi, srcRow.data(), out);
      return out;
    };

    // Vertical pass: weighted sum of rows, then back to non-premultiplied bytes.
    std::vector<float> acc(static_cast<std::size_t>(cols) * 4);
    for (int k = firstRow; k < endRow; ++k) {
      std::fill(acc.begin(), acc.end(), 0.0f);
      const float* w = &cy.weights[cy.offset[k]];
      for (int t = 0; t < cy.count[k]; ++t) {
        const float* in = horizontal(cy.start[k] + t);
        resample::AccumulateRow(acc.data(), in, w[t], acc.size());
      }
      resample::FinishRow(acc.data(), cols, dst.ScanLine(d.Top + k) + d.Left);
    }
  };

  // Worth a thread only for a few megapixels of source work per band.
  const std::int64_t work = std::int64_t{colHi - colLo} * s.Height();
  const int workers = static_cast<int>(std::clamp<std::int64_t>(
      std::min<std::int64_t>(work / 2'000'000, std::thread::hardware_concurrency()), 1, std::min(rows, 4)));
  if (workers == 1 && !rowsReady) {
    band(0, rows);
    return;
  }
  // A band that throws (a source that will not be finished) hands the throw to the caller.
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
  const auto guarded = [&](int i) {
    try {
      band(rows * i / workers, rows * (i + 1) / workers);
    } catch (...) {
      failures[static_cast<std::size_t>(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (int i = rowsReady ? 0 : 1; i < workers; ++i) threads.emplace_back(guarded, i);
  if (!rowsReady) guarded(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void Resample(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect,
              ResampleFilter filter) {
  if (&dst == &src) {
    // Output rows would overwrite source rows still to be read.
    const Bitmap32 copy(src);
    Resample(dst, dstRect, copy, srcRect, filter);
    return;
  }
  ResampleRows(dst, dstRect, {src.Bits(), src.Width(), src.Height()}, srcRect, filter, nullptr);
}

void ResizeFollowingRows(Bitmap32& dst, const Color32* src, int srcWidth, int srcHeight,
                         ResampleFilter filter, const std::function<void(int)>& rowsReady) {
  VL_ASSERT(srcWidth >= 0 && srcHeight >= 0 && (src != nullptr || srcWidth == 0 || srcHeight == 0),
            "ResizeFollowingRows: no source pixels");
  ResampleRows(dst, dst.BoundsRect(), {src, srcWidth, srcHeight}, {0, 0, srcWidth, srcHeight}, filter,
               &rowsReady);
}

Bitmap32 Resized(const Bitmap32& src, int width, int height, ResampleFilter filter) {
  Bitmap32 result(width, height);
  Resample(result, result.BoundsRect(), src, src.BoundsRect(), filter);
  return result;
}

}  // namespace vl
