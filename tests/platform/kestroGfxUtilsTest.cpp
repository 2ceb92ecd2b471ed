/*
 * Tests the graphics helpers. These cover colour channel extraction, display depth checks,
 * proportional fitting, picture rectangles with limits and centring, opaque fills, and tiling.
 * They also cover reading a JPEG's size from its frame header and reading big-endian words. Rects
 * are given as left, top, right, bottom, with right and bottom exclusive, which both the fill and
 * the centring cases bear out. The JPEG cases are built byte by byte with small segment helpers
 * and written to a temporary file.
 */
#include "platform/kestroGfxUtils.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageWriter>
#include <filesystem>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace fs = std::filesystem;
using vl::Rect;
using vl::test::MakeTempDir;
using vl::test::WriteFileBytes;

namespace {

TEST(GfxColorTest, ChannelsAndDisplayDepths) {
  // Red sits in the low byte, so 0x00332211 splits into R 0x11, G 0x22, B 0x33.
  EXPECT_EQ(ColorRed(0x00332211), 0x11);
  EXPECT_EQ(ColorGreen(0x00332211), 0x22);
  EXPECT_EQ(ColorBlue(0x00332211), 0x33);
  const struct {
    int bits;
    bool atLeast256, palette;
  } cases[] = {{4, false, false}, {8, true, true}, {16, true, false}, {32, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsAtLeast256Colors(c.bits), c.atLeast256) << c.bits;
    EXPECT_EQ(IsPaletteDisplay(c.bits), c.palette) << c.bits;
  }
  // The no-argument forms use the current display, which the test expects to have more than 256
  // colours and no palette.
  EXPECT_TRUE(IsAtLeast256Colors());
  EXPECT_FALSE(IsPaletteDisplay());
}

// The picture is scaled until it touches the box. For 800x600 in 400x400 the factor is 0.5, giving
// 400x300, and for 100x50 it is 4, giving 400x200. Halves round to even: 5x10 in 10x5 gives 2.5 →
// 2, and 7x14 in 100x7 gives 3.5 → 4. A zero side yields 0x0.
TEST(FitProportionalTest, TouchesTheBoxKeepingTheAspectTiesToEven) {
  const struct {
    int maxW, maxH, w, h, outW, outH;
  } cases[] = {
      {400, 400, 800, 600, 400, 300},                        // shrinks
      {400, 400, 100, 50, 400, 200},                         // enlarges
      {400, 400, 0, 50, 0, 0},                               // no picture
      {400, 400, 50, 0, 0, 0},        {10, 5, 5, 10, 2, 5},  // 2.5 rounds to 2
      {100, 7, 7, 14, 4, 7},                                 // 3.5 rounds to 4
  };
  for (const auto& c : cases) {
    int w = -1, h = -1;
    FitProportional(w, h, c.maxW, c.maxH, c.w, c.h);
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    w = h = -1;
    ScaleToFit(w, h, c.maxW, c.maxH, c.w, c.h);
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
  }
}

// 4000x3000 with no limits, centred in 800x600, stays its size at left (800 − 4000) / 2 = −1600.
// 400x100 below an 800x600 minimum doubles to 800x200, centred at top 200. 400x700 is left alone
// although narrower than 800. Without proportion, each side clamps alone: 1000 → 800 and 100 →
// 200. A 3x3 picture in 10x10 is offset by 3.5, which comes out as 4.
TEST(CalcPictureRectTest, LimitsAndCentring) {
  const struct {
    const char* what;
    int w, h, maxW, maxH, minW, minH;
    bool useMax, useMin, proportional, center;
    Rect expected;
  } cases[] = {
      {"no limits, centred",
       4000,
       3000,
       800,
       600,
       800,
       600,
       false,
       false,
       true,
       true,
       {-1600, -1200, 2400, 1800}},
      {"larger than max", 4000, 3000, 800, 600, 0, 0, true, false, true, false, {0, 0, 800, 600}},
      {"inside max", 640, 480, 800, 600, 0, 0, true, false, true, false, {0, 0, 640, 480}},
      {"inside max, below min", 400, 100, 1000, 1000, 800, 600, true, true, true, false, {0, 0, 800, 200}},
      {"below min, centred", 400, 100, 0, 0, 800, 600, false, true, true, true, {0, 200, 800, 400}},
      {"below min in width only", 400, 700, 0, 0, 800, 600, false, true, true, false, {0, 0, 400, 700}},
      {"sides clamped alone", 1000, 100, 800, 600, 200, 200, true, true, false, false, {0, 0, 800, 200}},
      {"centred odd", 3, 3, 0, 0, 10, 10, false, false, true, true, {4, 4, 7, 7}},
  };
  for (const auto& c : cases) {
    Rect r{-1, -1, -1, -1};
    CalcPictureRect(c.w, c.h, c.maxW, c.maxH, c.minW, c.minH, c.useMax, c.useMin, c.proportional, c.center,
                    r);
    EXPECT_EQ(r, c.expected) << c.what;
  }
}

// The fill writes opaque ARGB, so red 0x0000FF becomes 0xFFFF0000. The rect {2,−5,9,1} is clipped
// to the bitmap, leaving only column 2 of row 0.
TEST(FillTest, FillsOpaqueColourClipped) {
  vl::Bitmap32 bmp(3, 2, 0);
  FillRectColor(bmp, {2, -5, 9, 1}, 0x0000FF);
  EXPECT_EQ(bmp.Pixel(2, 0), 0xFFFF0000u);
  EXPECT_EQ(bmp.Pixel(1, 0), 0u);
  EXPECT_EQ(bmp.Pixel(2, 1), 0u);
  FillBitmap(bmp, 0x00FF00);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(bmp.Pixel(x, y), 0xFF00FF00u);
}

// The two half-transparent pixels come out with full alpha and unchanged channels, and the third
// column of each 3-wide tile is opaque black. Pixel x takes tile column (x − offset) mod 3 with a
// non-negative remainder. For offset 4, x 0 gives 2 (black), and for offset −1 it gives 1 (OB). A
// tile height of 1 makes both rows equal.
TEST(TileGraphicTest, RepeatsFromTheRemainderOfTheOffset) {
  constexpr vl::Color32 A = 0x80AA0000, B = 0x8000BB00, OA = 0xFFAA0000, OB = 0xFF00BB00, K = 0xFF000000;
  const struct {
    int x;
    std::vector<vl::Color32> row;
  } cases[] = {
      {-1, {OB, K, OA, OB, K, OA}},
      {4, {K, OA, OB, K, OA, OB}},
      {0, {OA, OB, K, OA, OB, K}},
  };
  for (const auto& c : cases) {
    vl::Bitmap32 graphic(2, 1);
    graphic.SetPixel(0, 0, A);
    graphic.SetPixel(1, 0, B);
    TileGraphic(graphic, c.x, 7, 3, 1, 6, 2);
    ASSERT_EQ(graphic.Width(), 6);
    ASSERT_EQ(graphic.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 6; ++x) EXPECT_EQ(graphic.Pixel(x, y), c.row[x]) << "offset " << c.x << " at " << x;
  }
}

// A zero tile width raises EAssertionFailed before the graphic is touched.
TEST(TileGraphicTest, BadTileSizeLeavesTheGraphic) {
  vl::Bitmap32 graphic(2, 2, 0xFF123456);
  const vl::Bitmap32 before = graphic;
  EXPECT_THROW(TileGraphic(graphic, 0, 0, 0, 2, 10, 10), EAssertionFailed);
  EXPECT_TRUE(graphic == before);
}

// ---- JPEG header ----

std::string Segment(int marker, const std::string& payload) {
  // The big-endian length counts the payload plus its own two bytes. For example, the 14-byte APP0
  // payload gives length 16, written as 0x00 0x10.
  const size_t len = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(len >> 8),
                     static_cast<char>(len & 0xFF)} +
         payload;
}
// A frame header payload: precision 8, height, width, one component.
std::string Frame(int w, int h) {
  // Height comes before width, so Frame(640, 480) writes 0x01E0 and then 0x0280.
  return std::string{8,
                     static_cast<char>(h >> 8),
                     static_cast<char>(h & 0xFF),
                     static_cast<char>(w >> 8),
                     static_cast<char>(w & 0xFF),
                     1,
                     1,
                     0x11,
                     0};
}
const std::string kSoi = "\xFF\xD8";
// The explicit length keeps the embedded zero bytes in the 14-byte payload.
const std::string kApp0 = Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));

// All five frame kinds (C0, C1, C2, C3, CA) are read. Other segments are skipped by their length,
// and fill bytes and standalone markers such as D0 are passed over. A missing start marker, an
// empty file, a scan before any frame, a truncated frame header, a length running past the end, or
// a length below two all leave both outputs −1.
TEST(GetJpegSizeTest, ReadsEveryFrameKindFromTheHeader) {
  const fs::path dir = MakeTempDir();
  const struct {
    const char* what;
    std::string bytes;
    int w, h;
  } cases[] = {
      {"baseline", kSoi + kApp0 + Segment(0xDB, std::string(65, '\1')) + Segment(0xC0, Frame(640, 480)), 640,
       480},
      {"extended", kSoi + Segment(0xC1, Frame(1, 65535)), 1, 65535},
      {"progressive", kSoi + kApp0 + Segment(0xC4, "huff") + Segment(0xC2, Frame(1024, 768)), 1024, 768},
      {"lossless", kSoi + Segment(0xC3, Frame(30, 20)), 30, 20},
      {"arithmetic progressive", kSoi + Segment(0xCC, "ac") + Segment(0xCA, Frame(31, 21)), 31, 21},
      {"fill bytes and restart marker", kSoi + "\xFF\xFF\xFF\xD0\xFF" + "\x01" + Segment(0xC0, Frame(7, 9)),
       7, 9},
      {"not a JPEG", "\x89PNG\r\n\x1a\n" + Segment(0xC0, Frame(5, 5)), -1, -1},
      {"empty file", "", -1, -1},
      {"scan before any frame", kSoi + Segment(0xDA, "scan") + Segment(0xC0, Frame(5, 5)), -1, -1},
      {"cut inside the frame header", kSoi + Segment(0xC0, Frame(300, 200)).substr(0, 7), -1, -1},
      {"segment longer than the file", kSoi + "\xFF\xE1\xFF\xFF" + "abc", -1, -1},
      {"segment length below two", kSoi + "\xFF\xE1\x00\x01" + Segment(0xC0, Frame(5, 5)), -1, -1},
  };
  for (const auto& c : cases) {
    // Every case overwrites the same file.
    const fs::path file = dir / "test.jpg";
    WriteFileBytes(file, c.bytes);
    int w = -1, h = -1;
    GetJpegSize(file.string(), w, h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
  }
}

TEST(GetJpegSizeTest, RealFilesAndAMissingOne) {
  const fs::path dir = MakeTempDir();
  QImage picture(37, 23, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  for (bool progressive : {false, true}) {
    const fs::path file = dir / (progressive ? "p.jpg" : "b.jpg");
    QImageWriter writer(QString::fromStdString(file.string()), "jpeg");
    writer.setProgressiveScanWrite(progressive);
    // A build without Qt's JPEG writer cannot produce real files, so the test is skipped.
    if (!writer.write(picture)) GTEST_SKIP() << "no JPEG writer: " << writer.errorString().toStdString();
    int w = 0, h = 0;
    GetJpegSize(file.string(), w, h);
    EXPECT_EQ(w, 37) << progressive;
    EXPECT_EQ(h, 23) << progressive;
  }
  int w = 0, h = 0;
  EXPECT_THROW(GetJpegSize((dir / "missing.jpg").string(), w, h), EFOpenError);
}

// The high byte comes first, giving 0x12 0x34 → 0x1234. The lone byte left after that is too short
// for a word.
TEST(ReadBigEndianWordTest, HighByteFirstAndShortStreamsRaise) {
  std::istringstream in(std::string("\x12\x34\x56", 3));
  EXPECT_EQ(ReadBigEndianWord(in), 0x1234);
  EXPECT_THROW(ReadBigEndianWord(in), EStreamError);
}

}  // namespace
