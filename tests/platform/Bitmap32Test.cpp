/*
 * Tests Bitmap32 and the free functions around it: colour conversion, sizing, checked pixel
 * access, copies and moves, FillRect, CopyRect, DrawKeyed, BlendRect, QImage conversion and shared
 * views, and resampling with every ResampleFilter. The blit tests share one table, kBlitCases, and
 * one reference model, Expected, so that a keyed draw with an unused key and a blend at full
 * strength are each held to the exact clipping of CopyRect. Numbered gives every pixel its own
 * opaque value, so a pixel copied to the wrong place cannot pass unseen. The resampling tests
 * compare Resized with Resample into clipped or single-row destinations, which must reproduce the
 * matching part of the whole result exactly.
 */
#include "platform/Bitmap32.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QPainter>

#include "pool/Exceptions.h"

using vl::Bitmap32;
using vl::Color32;
using vl::Color32FromARGB;
using vl::Rect;
using vl::ResampleFilter;

namespace {

// Only the alpha byte is set; ORing it into each Numbered pixel makes every one opaque and keeps
// it apart from the zero and alpha-0 backgrounds the tests fill with.
constexpr Color32 kOpaqueMask = 0xFF000000u;

// A bitmap whose every pixel is distinct and opaque: 0xFF00YYXX + 1 style, so a misplaced copy shows.
Bitmap32 Numbered(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, kOpaqueMask | static_cast<Color32>((y + 1) << 8 | (x + 1)));
  return b;
}

// Lists each of the five filters, so a loop over it covers them all; FilterName labels the
// failures.
const ResampleFilter kAllFilters[] = {ResampleFilter::Nearest, ResampleFilter::Linear, ResampleFilter::Box,
                                      ResampleFilter::Cubic, ResampleFilter::Lanczos};

std::string FilterName(ResampleFilter f) {
  switch (f) {
    case ResampleFilter::Nearest:
      return "Nearest";
    case ResampleFilter::Linear:
      return "Linear";
    case ResampleFilter::Box:
      return "Box";
    case ResampleFilter::Cubic:
      return "Cubic";
    case ResampleFilter::Lanczos:
      return "Lanczos";
  }
  // Reached only for a value outside the five enumerators.
  return "?";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Colours and the bitmap itself

TEST(Bitmap32Colour, SystemColourConversionSwapsRedAndBlue) {
  // tcolor keeps red in the low byte and blue in the third, as the rows show: 0x000000FF is red.
  // Converting swaps the two and adds opaque alpha; converting back drops the alpha again.
  struct Case {
    int tcolor;
    Color32 argb;
  } cases[] = {
      {0x000000FF, 0xFFFF0000u},  // red
      {0x0000FF00, 0xFF00FF00u},  // green
      {0x00FF0000, 0xFF0000FFu},  // blue
      {0x00123456, 0xFF563412u}, {0x00FFFFFF, 0xFFFFFFFFu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vl::Color32FromTColor(c.tcolor), c.argb) << std::hex << c.tcolor;
    EXPECT_EQ(vl::TColorFromColor32(c.argb), c.tcolor) << std::hex << c.argb;
  }
  EXPECT_EQ(vl::TColorFromColor32(0x00563412u), 0x00123456) << "alpha is dropped";
  // Checked at compile time: Color32FromARGB takes alpha, red, green and blue in that order, and
  // each getter reads its own byte back.
  constexpr Color32 c = Color32FromARGB(1, 2, 3, 4);
  static_assert(vl::AlphaOf(c) == 1 && vl::RedOf(c) == 2 && vl::GreenOf(c) == 3 && vl::BlueOf(c) == 4);
}

TEST(Bitmap32, NewAndResizedBitmapsAreZeroed) {
  // The fill colour reaches every pixel, but SetSize does not keep it: after the resize, all eight
  // pixels must read 0.
  Bitmap32 b(3, 2, 0xFF112233u);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.BoundsRect(), (Rect{0, 0, 3, 2}));
  EXPECT_EQ(b.Pixel(2, 1), 0xFF112233u);
  b.SetSize(2, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(b.Pixel(x, y), 0u);
  // A zero-area bitmap counts as empty and holds no buffer at all, so Bits is null.
  EXPECT_TRUE(Bitmap32().Empty());
  EXPECT_TRUE(Bitmap32(0, 5).Empty());
  EXPECT_EQ(Bitmap32(0, 5).Bits(), nullptr);
}

TEST(Bitmap32, BadSizesRaiseAndLeaveTheBitmapAlone) {
  Bitmap32 b(2, 2, 0xFFABCDEFu);
  // Negative sizes fail as assertions. Sizes that are too large fail as plain Exception: 2^15 by
  // 2^14 is 2^29 pixels, 0x7FFFFFFF squared would overflow int, and 100000 squared is 10^10.
  EXPECT_THROW(b.SetSize(-1, 4), EAssertionFailed);
  EXPECT_THROW(b.SetSize(4, -1), EAssertionFailed);
  EXPECT_THROW(b.SetSize(1 << 15, 1 << 14), Exception);  // 2^29 pixels
  EXPECT_THROW(b.SetSize(0x7FFFFFFF, 0x7FFFFFFF), Exception);
  EXPECT_THROW(Bitmap32(100000, 100000), Exception);
  // A failed SetSize must leave both the size and the pixels as they were.
  EXPECT_EQ(b, Bitmap32(2, 2, 0xFFABCDEFu));
}

TEST(Bitmap32, PixelAccessIsCheckedAndPixelOrFallsBack) {
  Bitmap32 b = Numbered(3, 2);
  // One step past each of the four edges, plus a far-off point whose coordinates have opposite
  // signs.
  const vl::Point outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-100000, 100000}};
  for (const auto& p : outside) {
    const int x = p.X, y = p.Y;
    EXPECT_THROW(b.Pixel(x, y), EAssertionFailed) << x << "," << y;
    EXPECT_THROW(b.SetPixel(x, y, 0), EAssertionFailed) << x << "," << y;
    // PixelOr returns the caller's fallback instead of raising, for any point outside.
    EXPECT_EQ(b.PixelOr(x, y, 0x12345678u), 0x12345678u) << x << "," << y;
  }
  EXPECT_EQ(b.PixelOr(2, 1, 0), b.Pixel(2, 1));
  // Row 2 is one past the last row of a height-2 bitmap.
  EXPECT_THROW(b.ScanLine(2), EAssertionFailed);
  EXPECT_THROW(b.ScanLine(-1), EAssertionFailed);
  EXPECT_THROW(Bitmap32().Pixel(0, 0), EAssertionFailed);
  // Rows are top-down with stride == width.
  EXPECT_EQ(b.ScanLine(1), b.Bits() + 3);
  // Row 1 starts exactly 3 pixels (one width) after row 0, with no padding between rows.
  EXPECT_EQ(b.ScanLine(1)[2], b.Pixel(2, 1));
}

TEST(Bitmap32, CopiesAreDeepAndMovesLeaveAnEmptyBitmap) {
  Bitmap32 a = Numbered(2, 2);
  // The copy constructor and Assign must both copy the pixels; the SetPixel on `a` that follows
  // must not show in either.
  Bitmap32 copy(a);
  Bitmap32 assigned;
  assigned.Assign(a);
  a.SetPixel(0, 0, 0);
  EXPECT_NE(copy, a);
  EXPECT_EQ(copy, assigned);
  EXPECT_EQ(copy.Pixel(0, 0), Numbered(2, 2).Pixel(0, 0));

  const Color32* bits = copy.Bits();
  Bitmap32 moved(std::move(copy));
  // A move hands over the same buffer without copying it, and leaves the source empty with width
  // 0.
  EXPECT_EQ(moved.Bits(), bits);
  EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): the moved-from state is part of the contract
  EXPECT_EQ(copy.Width(), 0);
}

TEST(Bitmap32, FillRectClipsToTheBitmap) {
  struct Case {
    // r runs from Left/Top inclusive to Right/Bottom exclusive; filled is how many pixels of the
    // 4x3 bitmap it covers. For example, {-5, -5, 2, 1} clips to x 0..1 on row 0, giving 2. {2, 2,
    // 2, 3} has zero width, {3, 1, 1, 2} is inverted, and the near-INT_MAX rect checks that
    // clipping does not overflow.
    Rect r;
    int filled;
  } cases[] = {
      {{1, 1, 3, 3}, 4},   {{-5, -5, 2, 1}, 2},
      {{2, 2, 99, 99}, 2}, {{0, 0, 4, 3}, 12},
      {{2, 2, 2, 3}, 0},   {{3, 1, 1, 2}, 0},
      {{4, 0, 9, 3}, 0},   {{-2147483647, -2147483647, 2147483647, 2147483647}, 12},
  };
  for (const auto& c : cases) {
    Bitmap32 b(4, 3);
    b.FillRect(c.r, 7u);
    int filled = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        // The test uses the unclipped rect, which is enough: only points inside the bitmap are
        // ever tried.
        const bool inside = x >= c.r.Left && x < c.r.Right && y >= c.r.Top && y < c.r.Bottom;
        EXPECT_EQ(b.Pixel(x, y), inside ? 7u : 0u);
        filled += inside;
      }
    EXPECT_EQ(filled, c.filled);
  }
}

// ---------------------------------------------------------------------------------------------------
// Copy and keyed draw: clipping

namespace {

// One shared clipping case, used by CopyRect, DrawKeyed and BlendRect alike.
struct BlitCase {
  int dx, dy;
  Rect srcRect;
  // Counted against the 4x3 destination only; parts of srcRect that fall outside the source add
  // nothing.
  int changed;  // how many destination pixels receive a source pixel
};

// Source and destination 4x3. A destination pixel (x, y) receives source pixel
// (x - dx + srcRect.Left, y - dy + srcRect.Top) when that point lies in srcRect and in the source.
const BlitCase kBlitCases[] = {
    {0, 0, {0, 0, 4, 3}, 12},          // whole
    {1, 1, {0, 0, 4, 3}, 6},           // partial overlap, bottom right
    {-2, -1, {0, 0, 4, 3}, 4},         // negative offsets
    {0, 0, {-2, -1, 2, 2}, 4},         // srcRect sticks out of the source at top left
    {1, 0, {2, 1, 9, 9}, 4},           // srcRect sticks out bottom right
    {3, 2, {1, 1, 3, 3}, 1},           // one pixel lands in the corner
    {4, 0, {0, 0, 4, 3}, 0},           // entirely right of dst
    {0, -3, {0, 0, 4, 3}, 0},          // entirely above dst
    {0, 0, {2, 2, 2, 3}, 0},           // empty srcRect
    {0, 0, {3, 2, 1, 1}, 0},           // inverted srcRect
    {0, 0, {5, 5, 9, 9}, 0},           // srcRect outside the source
    {2147483600, 0, {0, 0, 4, 3}, 0},  // far-off offset does not overflow
    {-2147483600, -2147483600, {2147483600, 2147483600, 2147483647, 2147483647}, 0},
};

Color32 Expected(const BlitCase& c, const Bitmap32& src, int x, int y, Color32 background) {
  // long long keeps the sum from overflowing when dx is near INT_MAX. For the case {1, 1, whole},
  // destination (1, 1) reads source (0, 0) and (3, 2) reads (2, 1): six pixels in all.
  const long long sx = static_cast<long long>(x) - c.dx + c.srcRect.Left;
  const long long sy = static_cast<long long>(y) - c.dy + c.srcRect.Top;
  const bool inRect =
      sx >= c.srcRect.Left && sx < c.srcRect.Right && sy >= c.srcRect.Top && sy < c.srcRect.Bottom;
  // Outside srcRect or outside the source, the destination keeps its background.
  if (!inRect || sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) return background;
  return src.Pixel(static_cast<int>(sx), static_cast<int>(sy));
}

}  // namespace

TEST(Bitmap32Blit, CopyRectClipsToBothBitmaps) {
  const Bitmap32 src = Numbered(4, 3);
  for (const auto& c : kBlitCases) {
    SCOPED_TRACE(testing::Message() << "dx=" << c.dx << " dy=" << c.dy << " src=" << c.srcRect.Left << ","
                                    << c.srcRect.Top << "," << c.srcRect.Right << "," << c.srcRect.Bottom);
    // The background has alpha 0 and every Numbered pixel is opaque, so a pixel differs from the
    // background exactly when it received a copy.
    Bitmap32 dst(4, 3, 0x00ABCDEFu);
    vl::CopyRect(dst, c.dx, c.dy, src, c.srcRect);
    int changed = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst.Pixel(x, y), Expected(c, src, x, y, 0x00ABCDEFu)) << x << "," << y;
        changed += dst.Pixel(x, y) != 0x00ABCDEFu;
      }
    EXPECT_EQ(changed, c.changed);
  }
}

TEST(Bitmap32Blit, CopyRectCopiesAlphaAndHandlesOverlapWithinOneBitmap) {
  Bitmap32 dst(2, 1, 0xFFFFFFFFu);
  const Bitmap32 src(1, 1, 0x10203040u);
  // CopyRect writes the source's alpha as it is, with no blending, so the translucent pixel
  // replaces the opaque white outright.
  vl::CopyRect(dst, 1, 0, src, src.BoundsRect());
  EXPECT_EQ(dst.Pixel(1, 0), 0x10203040u);

  Bitmap32 b = Numbered(5, 1);
  const Bitmap32 before = b;
  // Shifting right by one within the same bitmap: each pixel must come out as its left neighbour
  // was before. Copying forward without care would instead spread pixel 0 along the whole row.
  vl::CopyRect(b, 1, 0, b, Rect{0, 0, 4, 1});
  for (int x = 1; x < 5; ++x) EXPECT_EQ(b.Pixel(x, 0), before.Pixel(x - 1, 0));
}

TEST(Bitmap32Blit, DrawKeyedClipsLikeCopyRect) {
  const Bitmap32 src = Numbered(4, 3);
  for (const auto& c : kBlitCases) {
    Bitmap32 viaCopy(4, 3, 0x00ABCDEFu);
    Bitmap32 viaKey(4, 3, 0x00ABCDEFu);
    vl::CopyRect(viaCopy, c.dx, c.dy, src, c.srcRect);
    // With a key that never matches, DrawKeyed has to reproduce CopyRect pixel for pixel, clipping
    // included.
    vl::DrawKeyed(viaKey, c.dx, c.dy, src, c.srcRect, 0x00000000u);  // a key no pixel of src has
    EXPECT_EQ(viaKey, viaCopy) << "dx=" << c.dx << " dy=" << c.dy;
  }
}

TEST(Bitmap32Blit, DrawKeyedSkipsPixelsWhoseColourMatchesTheKeyWhateverTheAlpha) {
  Bitmap32 src(4, 1);
  src.SetPixel(0, 0, 0xFF00FF00u);  // the key, opaque
  src.SetPixel(1, 0, 0x0000FF00u);  // the key's colour, transparent
  src.SetPixel(2, 0, 0xFF00FF01u);  // one off in blue
  src.SetPixel(3, 0, 0x8011FF00u);  // one off in red
  Bitmap32 dst(4, 1, 0xFF777777u);
  // Only red, green and blue are compared with the key: its alpha 0x12 still makes both the opaque
  // and the transparent green skip. A pixel one step off in red or blue is drawn, keeping its own
  // alpha.
  vl::DrawKeyed(dst, 0, 0, src, src.BoundsRect(), 0x1200FF00u);
  EXPECT_EQ(dst.Pixel(0, 0), 0xFF777777u);
  EXPECT_EQ(dst.Pixel(1, 0), 0xFF777777u);
  EXPECT_EQ(dst.Pixel(2, 0), 0xFF00FF01u);
  EXPECT_EQ(dst.Pixel(3, 0), 0x8011FF00u);
}

// ---------------------------------------------------------------------------------------------------
// Blend

TEST(Bitmap32Blend, MasterAndPixelAlphaTable) {
  // Source channels 200/0/255, destination 100/255/0; destination opaque.
  struct Case {
    // master weighs the source from 0 to 256; with usePixelAlpha, the source alpha over 255 is
    // multiplied in. For {128, true, 128} the weight is about 0.25: red = 100 + 100 * 0.25 = 125,
    // green = 255 * 0.75 ≈ 191, blue ≈ 64.
    int master;
    bool usePixelAlpha;
    int srcAlpha;
    int r, g, b;
  } cases[] = {
      {0, false, 255, 100, 255, 0},   {128, false, 255, 150, 128, 128}, {256, false, 255, 200, 0, 255},
      {256, false, 0, 200, 0, 255},  // pixel alpha ignored when not asked for
      {0, true, 255, 100, 255, 0},    {128, true, 255, 150, 128, 128},  {256, true, 255, 200, 0, 255},
      {256, true, 0, 100, 255, 0},    {256, true, 128, 150, 127, 128},  {128, true, 128, 125, 191, 64},
      {-50, false, 255, 100, 255, 0},  // clamped to 0
      {999, false, 255, 200, 0, 255},  // clamped to 256
  };
  for (const auto& c : cases) {
    // Two pixels wide with the blit at x = 1, so pixel 0 can show any write outside the blit.
    Bitmap32 dst(2, 1, Color32FromARGB(255, 100, 255, 0));
    const Bitmap32 src(1, 1, Color32FromARGB(c.srcAlpha, 200, 0, 255));
    vl::BlendRect(dst, 1, 0, src, src.BoundsRect(), c.master, c.usePixelAlpha);
    const Color32 p = dst.Pixel(1, 0);
    SCOPED_TRACE(testing::Message() << "master=" << c.master << " pixelAlpha=" << c.usePixelAlpha
                                    << " srcAlpha=" << c.srcAlpha);
    // Over an opaque destination the result stays opaque, whatever the weight.
    EXPECT_EQ(vl::AlphaOf(p), 255);
    EXPECT_EQ(vl::RedOf(p), c.r);
    EXPECT_EQ(vl::GreenOf(p), c.g);
    EXPECT_EQ(vl::BlueOf(p), c.b);
    EXPECT_EQ(dst.Pixel(0, 0), Color32FromARGB(255, 100, 255, 0)) << "outside the blit";
  }
}

TEST(Bitmap32Blend, AlphaBlendsWhereTheDestinationIsNotOpaque) {
  Bitmap32 dst(1, 1, Color32FromARGB(0, 0, 0, 0));
  const Bitmap32 src(1, 1, Color32FromARGB(255, 255, 255, 255));
  vl::BlendRect(dst, 0, 0, src, src.BoundsRect(), 128, false);
  // Half strength over a fully transparent black pixel brings all four channels, alpha included,
  // halfway to 255.
  EXPECT_EQ(dst.Pixel(0, 0), Color32FromARGB(128, 128, 128, 128));
}

TEST(Bitmap32Blend, ClipsLikeCopyRectAtFullStrength) {
  const Bitmap32 src = Numbered(4, 3);
  for (const auto& c : kBlitCases) {
    Bitmap32 viaCopy(4, 3, 0xFFABCDEFu);
    Bitmap32 viaBlend(4, 3, 0xFFABCDEFu);
    vl::CopyRect(viaCopy, c.dx, c.dy, src, c.srcRect);
    // At 256 with pixel alpha on an all-opaque source, the blend has to equal an exact copy,
    // including which pixels it clips.
    vl::BlendRect(viaBlend, c.dx, c.dy, src, c.srcRect, 256, true);
    EXPECT_EQ(viaBlend, viaCopy) << "dx=" << c.dx << " dy=" << c.dy;
  }
}

// ---------------------------------------------------------------------------------------------------
// QImage

TEST(Bitmap32Image, QImageRoundTripKeepsEveryPixel) {
  Bitmap32 b = Numbered(5, 3);
  b.SetPixel(1, 1, 0x00000000u);
  b.SetPixel(2, 1, 0x7F102030u);
  // ToQImage must use Format_ARGB32, with the same 0xAARRGGBB values. That keeps the round trip
  // exact, even for the transparent and the half-alpha pixel.
  const QImage image = b.ToQImage();
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  EXPECT_EQ(image.pixel(2, 1), 0x7F102030u);
  EXPECT_EQ(Bitmap32::FromQImage(image), b);
  // An empty bitmap and a null QImage convert into each other.
  EXPECT_TRUE(Bitmap32::FromQImage(QImage()).Empty());
  EXPECT_TRUE(Bitmap32().ToQImage().isNull());
}

TEST(Bitmap32Image, FromQImageConvertsOtherFormats) {
  // Formats without alpha are converted, and their pixels come out opaque.
  QImage rgb(3, 2, QImage::Format_RGB888);
  rgb.fill(QColor(10, 20, 30));
  rgb.setPixelColor(2, 1, QColor(200, 100, 50));
  const Bitmap32 b = Bitmap32::FromQImage(rgb);
  EXPECT_EQ(b.Pixel(0, 0), Color32FromARGB(255, 10, 20, 30));
  EXPECT_EQ(b.Pixel(2, 1), Color32FromARGB(255, 200, 100, 50));

  QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
  premultiplied.fill(QColor(200, 100, 0, 128));
  const Color32 p = Bitmap32::FromQImage(premultiplied).Pixel(0, 0);
  EXPECT_EQ(vl::AlphaOf(p), 128);
  // Premultiplied input is turned back into straight alpha; premultiplying 200 by 128/255 loses
  // precision, hence the tolerance of 2.
  EXPECT_NEAR(vl::RedOf(p), 200, 2) << "stored without premultiplication";
}

TEST(Bitmap32Image, ViewSharesTheBuffer) {
  Bitmap32 b(6, 4, Color32FromARGB(255, 0, 0, 0));
  // View wraps the bitmap's own buffer: the same address, no copy.
  QImage view = b.View();
  ASSERT_EQ(view.constBits(), reinterpret_cast<const uchar*>(b.Bits()));
  {
    QPainter painter(&view);
    // QRect(1, 2, 2, 1) covers x 1 and 2 on row 2, so x 3 stays black.
    painter.fillRect(QRect(1, 2, 2, 1), QColor(255, 0, 0));
  }
  EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(b.Bits())) << "painting must not detach";
  EXPECT_EQ(b.Pixel(1, 2), 0xFFFF0000u);
  EXPECT_EQ(b.Pixel(2, 2), 0xFFFF0000u);
  EXPECT_EQ(b.Pixel(3, 2), 0xFF000000u);
  // Writes go both ways: a change made through the bitmap shows in the view.
  b.SetPixel(5, 3, 0xFF00FF00u);
  EXPECT_EQ(view.pixel(5, 3), 0xFF00FF00u);

  EXPECT_EQ(b.View(QImage::Format_RGB32).format(), QImage::Format_RGB32);
  // Only a 32-bit format can share the buffer; RGB888 raises.
  EXPECT_THROW(b.View(QImage::Format_RGB888), EAssertionFailed);
  EXPECT_TRUE(Bitmap32().View().isNull());
}

// ---------------------------------------------------------------------------------------------------
// Resampling

TEST(Bitmap32Resample, ConstantColourStaysConstantForEveryFilterAndSize) {
  struct Size {
    int w, h;
  };
  const Size sources[] = {{1, 1}, {1, 7}, {7, 1}, {5, 4}, {40, 30}};
  const Size targets[] = {{1, 1}, {3, 1}, {1, 3}, {2, 2}, {13, 11}, {80, 60}};
  // Covers opaque, fully transparent, half transparent, and transparent with non-zero colour. The
  // colour must survive exactly in every case, so each filter's weights must keep a flat input
  // flat, even for a 1x1 source.
  const Color32 colours[] = {0xFF336699u, 0x00000000u, 0x80FF0000u, 0x0012AB34u};
  for (ResampleFilter f : kAllFilters)
    for (const auto& s : sources)
      for (const auto& t : targets)
        for (Color32 colour : colours) {
          const Bitmap32 out = vl::Resized(Bitmap32(s.w, s.h, colour), t.w, t.h, f);
          ASSERT_EQ(out, Bitmap32(t.w, t.h, colour)) << FilterName(f) << " " << s.w << "x" << s.h << " -> "
                                                     << t.w << "x" << t.h << " colour " << std::hex << colour;
        }
}

TEST(Bitmap32Resample, BoxHalvingAveragesEachTwoByTwoBlock) {
  Bitmap32 src(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      src.SetPixel(
          x, y, Color32FromARGB(255, (x * 37 + y * 91) % 256, (x * 113 + y * 7) % 256, (x * y * 29) % 256));
  // Halving 6x4 to 3x2: each output pixel is the mean of one 2x2 block. Comparing four times the
  // channel with the block's sum, within 2, allows for rounding.
  const Bitmap32 out = vl::Resized(src, 3, 2, ResampleFilter::Box);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const Color32 p = out.Pixel(x, y);
      EXPECT_EQ(vl::AlphaOf(p), 255);
      int (*const channels[])(Color32) = {vl::RedOf, vl::GreenOf, vl::BlueOf};
      for (auto channel : channels) {
        const int sum = channel(src.Pixel(2 * x, 2 * y)) + channel(src.Pixel(2 * x + 1, 2 * y)) +
                        channel(src.Pixel(2 * x, 2 * y + 1)) + channel(src.Pixel(2 * x + 1, 2 * y + 1));
        EXPECT_LE(std::abs(channel(p) * 4 - sum), 2)
            << x << "," << y << ": " << channel(p) << " vs " << sum / 4.0;
      }
    }
}

TEST(Bitmap32Resample, BoxShrinkByNonIntegerFactorWeighsByArea) {
  // Three pixels into two: each output pixel covers 1.5 source pixels.
  Bitmap32 src(3, 1);
  src.SetPixel(0, 0, Color32FromARGB(255, 0, 0, 0));
  src.SetPixel(1, 0, Color32FromARGB(255, 150, 0, 0));
  src.SetPixel(2, 0, Color32FromARGB(255, 255, 0, 0));
  const Bitmap32 out = vl::Resized(src, 2, 1, ResampleFilter::Box);
  // The left pixel covers source pixel 0 and half of pixel 1; the right covers the other half of
  // pixel 1 and all of pixel 2.
  EXPECT_EQ(vl::RedOf(out.Pixel(0, 0)), 50);   // (0 * 1 + 150 * 0.5) / 1.5
  EXPECT_EQ(vl::RedOf(out.Pixel(1, 0)), 220);  // (150 * 0.5 + 255 * 1) / 1.5
}

TEST(Bitmap32Resample, ShrinkingFiltersSmoothAFinePatternInsteadOfAliasing) {
  // A one-pixel checkerboard shrunk by various factors must come out near-flat grey: the kernels widen
  // with the shrink factor. (Box's 3x3 blocks hold 5 of one colour and 4 of the other: 113 or 142.)
  Bitmap32 checker(30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) checker.SetPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  for (ResampleFilter f :
       {ResampleFilter::Linear, ResampleFilter::Box, ResampleFilter::Cubic, ResampleFilter::Lanczos})
    for (int n : {15, 13, 10, 7}) {
      // Shrinking 30 pixels to 15 is an integer factor; 13 and 7 are not. The tolerance of 15
      // admits Box's 113 and 142.
      const Bitmap32 out = vl::Resized(checker, n, n, f);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
          ASSERT_NEAR(vl::RedOf(out.Pixel(x, y)), 128, 15)
              << FilterName(f) << " to " << n << " at " << x << "," << y;
    }
}

TEST(Bitmap32Resample, TransparentPixelsDoNotBleedTheirColour) {
  // Two opaque red and two transparent blue pixels averaged into one.
  Bitmap32 src(2, 2, Color32FromARGB(0, 0, 0, 255));
  src.SetPixel(0, 0, Color32FromARGB(255, 255, 0, 0));
  src.SetPixel(1, 1, Color32FromARGB(255, 255, 0, 0));
  for (ResampleFilter f : {ResampleFilter::Box, ResampleFilter::Linear, ResampleFilter::Lanczos}) {
    // Colours are weighed by their alpha: the transparent blue pixels add nothing to the colour,
    // only to the coverage. The result is half-transparent and exactly red.
    const Color32 p = vl::Resized(src, 1, 1, f).Pixel(0, 0);
    EXPECT_NEAR(vl::AlphaOf(p), 128, 1) << FilterName(f);
    EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF0000u) << FilterName(f);
  }
}

TEST(Bitmap32Resample, NearestUpscaleReplicatesPixels) {
  const Bitmap32 src = Numbered(2, 3);
  // 2x3 to 6x6 scales x by 3 and y by 2, so out(x, y) = src(x / 3, y / 2). For example, out(4, 5)
  // reads src(1, 2).
  const Bitmap32 out = vl::Resized(src, 6, 6, ResampleFilter::Nearest);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(out.Pixel(x, y), src.Pixel(x / 3, y / 2)) << x << "," << y;
  // And shrinking by an integer factor picks one pixel of each block.
  const Bitmap32 back = vl::Resized(out, 2, 3, ResampleFilter::Nearest);
  EXPECT_EQ(back, src);
}

TEST(Bitmap32Resample, SameSizeIsIdentityForEveryFilter) {
  Bitmap32 src = Numbered(7, 5);
  // Even a half-transparent pixel must pass through a same-size resample unchanged, for every
  // filter.
  src.SetPixel(3, 2, 0x40102030u);
  for (ResampleFilter f : kAllFilters) EXPECT_EQ(vl::Resized(src, 7, 5, f), src) << FilterName(f);
}

TEST(Bitmap32Resample, UpscalingARampStaysMonotoneAndInRange) {
  // 1 x N and N x 1 ramps: interpolating filters must keep the ends and never step backwards
  // (Cubic and Lanczos may ring, but not on a straight ramp far from its ends).
  Bitmap32 row(4, 1);
  Bitmap32 column(1, 4);
  for (int i = 0; i < 4; ++i) {
    // The ramp runs 0, 80, 160, 240. Only Nearest, Linear and Box are checked here.
    row.SetPixel(i, 0, Color32FromARGB(255, i * 80, 0, 0));
    column.SetPixel(0, i, Color32FromARGB(255, i * 80, 0, 0));
  }
  for (ResampleFilter f : {ResampleFilter::Nearest, ResampleFilter::Linear, ResampleFilter::Box}) {
    const Bitmap32 wide = vl::Resized(row, 17, 1, f);
    const Bitmap32 tall = vl::Resized(column, 1, 17, f);
    // A row and a column scaled the same way must agree pixel for pixel, so both axes are treated
    // alike.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(wide.Pixel(i, 0), tall.Pixel(0, i)) << FilterName(f) << " " << i;
    EXPECT_EQ(vl::RedOf(wide.Pixel(0, 0)), 0) << FilterName(f);
    EXPECT_EQ(vl::RedOf(wide.Pixel(16, 0)), 240) << FilterName(f);
    for (int i = 1; i < 17; ++i)
      EXPECT_GE(vl::RedOf(wide.Pixel(i, 0)), vl::RedOf(wide.Pixel(i - 1, 0))) << FilterName(f);
  }
}

TEST(Bitmap32Resample, ClippedDestinationKeepsTheScaleOfTheWholeRectangle) {
  const Bitmap32 src = Numbered(9, 7);
  for (ResampleFilter f : kAllFilters) {
    const Bitmap32 whole = vl::Resized(src, 20, 16, f);
    // The same 20x16 rectangle placed at (-5, 3) in a 12x12 bitmap: only the visible part is drawn.
    Bitmap32 dst(12, 12, 0x11111111u);
    // FromSize places the left at -5 and the top at 3, with size 20x16. Bitmap column x therefore
    // shows column x + 5 of the whole result, and rows 0 to 2 keep their background.
    vl::Resample(dst, Rect::FromSize(-5, 3, 20, 16), src, src.BoundsRect(), f);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const Color32 expected = y < 3 ? 0x11111111u : whole.Pixel(x + 5, y - 3);
        ASSERT_EQ(dst.Pixel(x, y), expected) << FilterName(f) << " " << x << "," << y;
      }
  }
}

TEST(Bitmap32Resample, SourceRectangleIsClippedAndOnlyItsPixelsAreRead) {
  Bitmap32 src(6, 6, 0xFF0000FFu);
  src.FillRect(Rect{2, 2, 4, 4}, 0xFFFF0000u);
  for (ResampleFilter f : kAllFilters) {
    Bitmap32 dst(5, 5);
    // The red block is surrounded by blue. An all-red result shows that no filter tap reads past
    // srcRect, even at its edges.
    vl::Resample(dst, dst.BoundsRect(), src, Rect{2, 2, 4, 4}, f);
    EXPECT_EQ(dst, Bitmap32(5, 5, 0xFFFF0000u)) << FilterName(f) << ": read outside srcRect";
    // A source rectangle sticking out of the source is cut to it.
    Bitmap32 cut(3, 3);
    // {4, 4, 40, 40} is cut to the blue 2x2 corner at 4..6.
    vl::Resample(cut, cut.BoundsRect(), src, Rect{4, 4, 40, 40}, f);
    EXPECT_EQ(cut, Bitmap32(3, 3, 0xFF0000FFu)) << FilterName(f);
  }
}

TEST(Bitmap32Resample, EmptyOrFarOffRectanglesDoNothing) {
  const Bitmap32 src = Numbered(4, 4);
  const Bitmap32 untouched(4, 4, 0x01020304u);
  const struct {
    // In order: a zero-width source, a source off the bitmap, an empty destination, an inverted
    // destination, a destination entirely to the right, and one too large to scale into.
    Rect dstRect, srcRect;
  } cases[] = {
      {{0, 0, 4, 4}, {0, 0, 0, 4}},
      {{0, 0, 4, 4}, {9, 9, 12, 12}},
      {{0, 0, 0, 0}, {0, 0, 4, 4}},
      {{3, 3, 1, 1}, {0, 0, 4, 4}},
      {{4, 0, 8, 4}, {0, 0, 4, 4}},
      {{-2147483647, -2147483647, 2147483647, 2147483647}, {0, 0, 4, 4}},  // too large to scale into
  };
  for (const auto& c : cases) {
    Bitmap32 dst = untouched;
    vl::Resample(dst, c.dstRect, src, c.srcRect, ResampleFilter::Lanczos);
    EXPECT_EQ(dst, untouched);
  }
  // An empty source still gives the requested size, zeroed. A zero target width gives an empty
  // bitmap.
  EXPECT_TRUE(vl::Resized(Bitmap32(), 3, 3, ResampleFilter::Box) == Bitmap32(3, 3));
  EXPECT_TRUE(vl::Resized(src, 0, 3, ResampleFilter::Box).Empty());
}

TEST(Bitmap32Resample, LargeDestinationFromATinySourceStaysInBounds) {
  // Extreme factors in both directions: a 1-pixel-wide strip stretched very wide, and a wide strip
  // squeezed into one pixel.
  Bitmap32 strip(1, 3);
  strip.SetPixel(0, 0, 0xFF000000u);
  strip.SetPixel(0, 1, 0xFFFFFFFFu);
  strip.SetPixel(0, 2, 0xFF000000u);
  for (ResampleFilter f : kAllFilters) {
    // Each column of the 5000-wide output reads the same single source column, so the first and
    // last columns must match.
    const Bitmap32 wide = vl::Resized(strip, 5000, 2, f);
    EXPECT_EQ(wide.Pixel(0, 0), wide.Pixel(4999, 0)) << FilterName(f);
    const Bitmap32 dot = vl::Resized(Bitmap32(20000, 1, 0xFF808080u), 1, 1, f);
    EXPECT_EQ(dot.Pixel(0, 0), 0xFF808080u) << FilterName(f);
  }
}

TEST(Bitmap32Resample, SameBitmapAsSourceAndDestination) {
  const Bitmap32 original = Numbered(8, 8);
  for (ResampleFilter f : kAllFilters) {
    Bitmap32 expected = original;
    // The expected result reads from a separate copy. The in-place call then has to read the
    // centre 4x4 before its 8x8 output overwrites it.
    vl::Resample(expected, Rect{0, 0, 8, 8}, Bitmap32(original), Rect{2, 2, 6, 6}, f);
    Bitmap32 b = original;
    vl::Resample(b, Rect{0, 0, 8, 8}, b, Rect{2, 2, 6, 6}, f);
    EXPECT_EQ(b, expected) << FilterName(f);
  }
}

// Large pictures are resampled in bands on several threads; each output row must come out exactly as
// when it is made alone, for every filter.
TEST(Bitmap32Resample, BandsOnThreadsGiveTheSameRowsAsOneRowAtATime) {
  constexpr int kSrcW = 2400, kSrcH = 1800, kOutW = 800, kOutH = 600;
  Bitmap32 source(kSrcW, kSrcH);
  for (int y = 0; y < kSrcH; ++y)
    for (int x = 0; x < kSrcW; ++x)
      source.ScanLine(y)[x] =
          Color32FromARGB(255 - (x * y) % 97, (x * 7) & 255, (y * 5) & 255, (x ^ y) & 255);
  for (ResampleFilter filter : {ResampleFilter::Linear, ResampleFilter::Box, ResampleFilter::Lanczos}) {
    const Bitmap32 whole = vl::Resized(source, kOutW, kOutH, filter);
    // The first and last rows, and the rows on either side of a quarter, half and three quarters
    // of the height.
    for (int row : {0, 1, kOutH / 4 - 1, kOutH / 4, kOutH / 2 - 1, kOutH / 2, kOutH * 3 / 4, kOutH - 1}) {
      Bitmap32 alone(kOutW, 1);
      // The whole 800x600 destination shifted up by `row`. Only output row `row` lands on y = 0 of
      // the one-row bitmap, at the scale of the whole; for row 150 the rect spans -150 to 450.
      vl::Resample(alone, Rect{0, -row, kOutW, kOutH - row}, source, source.BoundsRect(), filter);
      for (int x = 0; x < kOutW; ++x)
        ASSERT_EQ(alone.ScanLine(0)[x], whole.ScanLine(row)[x]) << "row " << row << " column " << x;
    }
  }
}
