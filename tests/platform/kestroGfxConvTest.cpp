/*
 * Covers converting pictures to 8-bit indexed images, either mapped onto a given palette or with a
 * table of their own, and the refusal of inputs that are already 8-bit or come with an empty
 * palette. Also covers loading the merged palette from a bitmap file, which happens at most once
 * per process.
 */
#include "platform/kestroGfxConv.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "pool/Exceptions.h"

namespace {

// Builds a 4x2 picture whose top row is near red and bottom row near blue.
QImage TwoColourPicture() {
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(qRgb(250, 10, 10));
  for (int x = 0; x < 4; ++x) picture.setPixel(x, 1, qRgb(10, 10, 240));
  return picture;
}

// Each pixel maps to the nearest palette entry, so (250,10,10) becomes index 1 (red) and
// (10,10,240) becomes index 2 (blue).
TEST(GfxConvTest, EightBitCopyUsesTheGivenPalette) {
  const vl::Palette palette{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};
  const QImage result = PictureTo8BitBitmap(TwoColourPicture(), &palette);
  ASSERT_EQ(result.format(), QImage::Format_Indexed8);
  EXPECT_EQ(result.size(), QSize(4, 2));
  EXPECT_EQ(result.colorTable(), palette);
  EXPECT_EQ(result.pixelIndex(0, 0), 1);
  EXPECT_EQ(result.pixelIndex(3, 1), 2);

  // With no palette, the image builds its own table of at most 256 entries, and the exact source
  // colour survives.
  const QImage own = PictureTo8BitBitmap(TwoColourPicture(), nullptr);
  ASSERT_EQ(own.format(), QImage::Format_Indexed8);
  EXPECT_LE(own.colorCount(), 256);
  EXPECT_EQ(own.pixel(1, 0), qRgb(250, 10, 10));
}

TEST(GfxConvTest, RefusesAnEightBitSourceAndAnEmptyPalette) {
  const QImage eight = PictureTo8BitBitmap(TwoColourPicture(), nullptr);
  EXPECT_THROW(BitmapTo8BitBitmap(eight, nullptr), EAssertionFailed);
  const vl::Palette empty;
  EXPECT_THROW(BitmapTo8BitWithPalette(TwoColourPicture(), &empty), EAssertionFailed);
  EXPECT_TRUE(PictureTo8BitBitmap(QImage(), nullptr).isNull());
}

// Expects that no earlier test in the process has loaded a palette. A missing file leaves none,
// and once one load succeeds, a later file with other colours is ignored.
TEST(GfxConvTest, MergedPaletteIsBuiltOnce) {
  EXPECT_EQ(MergedPalette(), nullptr);
  LoadMergedPalette((vl::test::AppDir() / "missing.bmp").string());
  EXPECT_EQ(MergedPalette(), nullptr);

  const vl::Palette palette{qRgb(1, 2, 3), qRgb(200, 100, 50)};
  QImage indexed(2, 2, QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  indexed.fill(1);
  const std::string file = (vl::test::AppDir() / "DefaultPal.bmp").string();
  ASSERT_TRUE(indexed.save(QString::fromStdString(file), "BMP"));
  LoadMergedPalette(file);
  ASSERT_NE(MergedPalette(), nullptr);
  EXPECT_EQ(*MergedPalette(), palette);

  QImage other(1, 1, QImage::Format_Indexed8);
  other.setColorTable({qRgb(9, 9, 9)});
  other.save(QString::fromStdString(file), "BMP");
  LoadMergedPalette(file);
  EXPECT_EQ(*MergedPalette(), palette);
}

}  // namespace
