// Loading through the image machine: PNG and BMP decode in the program, every BMP header version with
// its alpha, and damaged files give the error picture with the reason.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <filesystem>

#include "BmpFixtures.h"
#include "DamagedPictures.h"
#include "TestEnvironment.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/gfx/MachinePictures.h"

namespace {

using vl::Color32FromARGB;

// 3 x 2 with every alpha from clear to opaque, so a dropped or premultiplied alpha shows.
vl::Bitmap32 SeeThrough() {
  vl::Bitmap32 b(3, 2);
  b.SetPixel(0, 0, Color32FromARGB(255, 255, 0, 0));
  b.SetPixel(1, 0, Color32FromARGB(128, 0, 255, 0));
  b.SetPixel(2, 0, Color32FromARGB(0, 0, 0, 255));
  b.SetPixel(0, 1, Color32FromARGB(64, 255, 255, 255));
  b.SetPixel(1, 1, Color32FromARGB(200, 10, 20, 30));
  b.SetPixel(2, 1, Color32FromARGB(255, 0, 0, 0));
  return b;
}

vl::Bitmap32 Opaque(vl::Bitmap32 b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, b.Pixel(x, y) | 0xFF000000u);
  return b;
}

std::string PngBytes(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  EXPECT_TRUE(writer.write(image));
  return buffer.data().toStdString();
}

std::string Bmp24(const vl::Bitmap32& picture, std::uint32_t headerSize, bool topDown) {
  std::string pixels;
  for (int row = 0; row < picture.Height(); ++row) {
    const int y = topDown ? row : picture.Height() - 1 - row;
    for (int x = 0; x < picture.Width(); ++x) {
      const vl::Color32 c = picture.Pixel(x, y);
      pixels += vl::test::Bytes({vl::BlueOf(c), vl::GreenOf(c), vl::RedOf(c)});
    }
    pixels.resize((pixels.size() + 3) / 4 * 4, '\0');
  }
  return vl::test::BmpFile({headerSize, picture.Width(), topDown ? -picture.Height() : picture.Height(), 24},
                           "", pixels);
}

class GraphicMachineLoadTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) const {
    vl::test::WriteFileBytes(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  // Loads the file and returns the picture, failing the test when the machine reports a failed load.
  vl::Bitmap32 Load(const std::string& path) {
    machine_.LoadFromFile(path);
    EXPECT_FALSE(machine_.LoadFailed) << machine_.LoadError;
    EXPECT_EQ(machine_.SourceFileName, path);
    return *machine_.Current;
  }

  std::filesystem::path dir_ = vl::test::MakeTempDir("gfxload");
  TGfxMachine machine_;
};

TEST_F(GraphicMachineLoadTest, ReadsBitmapsOfTheLaterHeaderVersionsWithTheirAlpha) {
  const vl::Bitmap32 picture = SeeThrough();
  const struct {
    const char* name;
    std::string file;
    vl::Bitmap32 expected;
  } cases[] = {
      {"v5.bmp", vl::test::BmpV5WithAlpha(picture), picture},
      {"v4.bmp", Bmp24(picture, vl::test::kBmpV4, false), Opaque(picture)},
      {"v5-top-down.bmp", Bmp24(picture, vl::test::kBmpV5, true), Opaque(picture)},
      {"info.BMP", Bmp24(picture, vl::test::kBmpInfo, false), Opaque(picture)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(Write(c.name, c.file)), c.expected);
  }
}

TEST_F(GraphicMachineLoadTest, ReadsPngKindsKeepingAlphaOnlyWhereTheFileHasIt) {
  const vl::Bitmap32 picture = SeeThrough();
  // Converting to `Format_ARGB32` hands the writer straight alpha rather than premultiplied alpha,
  // so each case's file holds the same colours as `picture`.
  const QImage argb = vl::Bitmap32(picture).ToQImage().convertToFormat(QImage::Format_ARGB32);
  const struct {
    const char* name;
    QImage image;
    vl::Bitmap32 expected;
  } cases[] = {
      {"alpha.png", argb, picture},
      {"rgb.png", argb.convertToFormat(QImage::Format_RGB32), Opaque(picture)},
      {"sixteen.png", argb.convertToFormat(QImage::Format_RGBA64), picture},
      {"indexed.png", argb.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8),
       Opaque(picture)},
  };
  // The `alpha` and `sixteen` files must give back every alpha as written. The `rgb` and `indexed`
  // files must come back with alpha 255 and their colours unchanged.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(Write(c.name, PngBytes(c.image))), c.expected);
  }
}

// A fitted PNG is shrunk row by row as it is decoded; it must look exactly like the whole picture
// loaded and shrunk afterwards, whether the file has alpha or not and whichever side is the longer.
TEST_F(GraphicMachineLoadTest, FittedPngLoadsMatchAWholeLoadShrunkAfterwards) {
  // Every channel changes with position and alpha runs through all of 0 to 255 along each
  // diagonal. A sampling or blending difference between the two loads therefore changes some
  // pixel.
  QImage argb(300, 170, QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      argb.setPixel(x, y, qRgba(x & 0xFF, (x ^ y) & 0xFF, y, (x + y) & 0xFF));
  const struct {
    const char* name;
    QImage image;
    // The boxes cover several cases. 160 x 120 is a wide box and 120 x 160 a tall one. 299 x 1000
    // trims the width by one pixel only. 50 x 50 is a deep shrink. 300 x 170 equals the picture,
    // so nothing needs shrinking.
    int boxW, boxH;
  } cases[] = {
      {"alpha.png", argb, 160, 120},
      {"rgb.png", argb.convertToFormat(QImage::Format_RGB32), 120, 160},
      {"indexed.png", argb.convertToFormat(QImage::Format_Indexed8), 299, 1000},
      {"sixteen.png", argb.convertToFormat(QImage::Format_RGBA64), 50, 50},
      {"fits.png", argb, 300, 170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Write(c.name, PngBytes(c.image));
    // The reference is a whole load followed by `Resize` keeping the aspect. It is taken before
    // the fitted load replaces `Current` on the same machine.
    machine_.LoadFromFile(file);
    machine_.Resize(c.boxW, c.boxH, true);
    const vl::Bitmap32 expected = *machine_.Current;
    // Loading the same file fitted into the same box must give that reference pixel for pixel.
    machine_.LoadFromFileFitted(file, c.boxW, c.boxH);
    EXPECT_FALSE(machine_.LoadFailed);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_EQ(*machine_.Current, expected);
  }
}

TEST_F(GraphicMachineLoadTest, DamagedPngAndBmpGiveTheErrorPictureWithTheReason) {
  // Both sources are encodings of the six-pixel picture. Each case keeps only part of them: half
  // the PNG, its first 8 bytes, the BMP less its last 8 bytes, or the BMP's first 30 bytes.
  const std::string png = PngBytes(vl::Bitmap32(SeeThrough()).ToQImage());
  const std::string bmp = vl::test::BmpV5WithAlpha(SeeThrough());
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut.png", png.substr(0, png.size() / 2), "Could not load image"},
      {"signature.png", png.substr(0, 8), "Could not load image"},
      {"cut.bmp", bmp.substr(0, bmp.size() - 8), "is not a readable bitmap"},
      {"header.bmp", bmp.substr(0, 30), "is not a readable bitmap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine_.LoadFromFile(Write(c.name, c.bytes));
    EXPECT_TRUE(machine_.LoadFailed);
    // `rfind` starting at position 0 only matches at the start, so this checks that the error text
    // begins with that prefix.
    EXPECT_EQ(machine_.LoadError.rfind("Reader failure (3). ", 0), 0u) << machine_.LoadError;
    EXPECT_NE(machine_.LoadError.find(c.reason), std::string::npos) << machine_.LoadError;
    EXPECT_NE(machine_.LoadError.find(c.name), std::string::npos) << machine_.LoadError;
    // The machine's picture must be the error picture drawn from the very error text it reports,
    // so the reason shown and the reason stored cannot differ.
    EXPECT_EQ(*machine_.Current, *TGfxMachine::LoadErrorPicture(machine_.LoadError));
  }
}

TEST_F(GraphicMachineLoadTest, FilesCutShortAreDamagedWhateverWayTheyAreLoaded) {
  // Each of these used to load: the JPEG and PNG with their missing part grey, the bitmap handed on
  // to FreeImage as a black picture of 8000 x 8000.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut.jpg", vl::test::CutShort(vl::test::BusyJpeg()), "cut.jpg\" is damaged"},
      {"cut.png", vl::test::CutShort(vl::test::BusyPng()), "cut.png\""},
      {"cut.bmp", vl::test::CutShortBmp(), "cut.bmp\" is not a readable bitmap"},
  };
  for (const auto& c : cases) {
    const std::string file = Write(c.name, c.bytes);
    // The same checks run after each of the three ways of loading. A missing `Current` stops the
    // lambda before it dereferences the pointer.
    const auto expectDamaged = [&](const std::string& how) {
      SCOPED_TRACE(std::string(c.name) + ", " + how);
      EXPECT_TRUE(machine_.LoadFailed);
      EXPECT_NE(machine_.LoadError.find(c.reason), std::string::npos) << machine_.LoadError;
      ASSERT_NE(machine_.Current, nullptr);
      EXPECT_EQ(*machine_.Current, *TGfxMachine::LoadErrorPicture(machine_.LoadError));
    };
    machine_.LoadFromFile(file);
    expectDamaged("whole load");
    machine_.LoadFromFileFitted(file, 16, 12);
    expectDamaged("fitted load");
    // Thumbnail mode is turned on for this one load only and turned off before the checks. Later
    // iterations therefore start with a plain whole load again.
    machine_.ThumbnailMode = true;
    machine_.LoadFromFile(file);
    machine_.ThumbnailMode = false;
    expectDamaged("thumbnail load");
  }
}

TEST(MachinePictures, AnObjectsPictureCutShortIsTheErrorPicture) {
  const std::filesystem::path dir = vl::test::MakeTempDir("gfxcut");
  vl::test::WriteFileBytes(dir / "cut.jpg", vl::test::CutShort(vl::test::BusyJpeg()));
  // Fitted into a box small enough for a scaled decode, and at full size.
  for (const int box : {0, 8}) {
    SCOPED_TRACE(box);
    // The free function loads through the shared `GfxMachine()`, so its failure flag and error
    // text are read back from that machine afterwards.
    const vl::Bitmap32 picture = vl::LoadPictureWithMachine((dir / "cut.jpg").string(), box, box);
    EXPECT_TRUE(GfxMachine().LoadFailed);
    EXPECT_EQ(picture, *TGfxMachine::LoadErrorPicture(GfxMachine().LoadError));
  }
}

}  // namespace
