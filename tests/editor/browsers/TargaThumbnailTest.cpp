// A Targa picture's thumbnail (also under the names .vst and .afi) has its top row at the top, whether
// the file is stored bottom-up (the format's default origin) or top-down (the top-left origin flag).
#include <QImage>
#include <QSize>
#include <string>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace {

// Top half red, bottom half blue.
std::string TargaTopRedBottomBlue(bool topLeftOrigin) {
  constexpr int kW = 8, kH = 6;
  std::string file(18, '\0');
  file[2] = 2;  // true colour, uncompressed
  file[12] = kW;
  file[14] = kH;
  file[16] = 24;
  file[17] = topLeftOrigin ? 0x20 : 0;
  for (int stored = 0; stored < kH; ++stored) {
    const int row = topLeftOrigin ? stored : kH - 1 - stored;
    for (int x = 0; x < kW; ++x)
      file += row < kH / 2 ? std::string("\0\0\xFF", 3) : std::string("\xFF\0\0", 3);
  }
  return file;
}

TEST(TargaThumbnail, TheTopRowIsAtTheTopForEitherOrigin) {
  const QSize view(160, 120);
  for (const char* ext : {".tga", ".vst", ".afi"})
    for (const bool topLeft : {false, true}) {
      const std::string name = std::string(topLeft ? "topleft" : "bottomleft") + ext;
      SCOPED_TRACE(name);
      const std::string path = (vl::test::MakeTempDir("targa") / name).string();
      vl::test::WriteFileBytes(path, TargaTopRedBottomBlue(topLeft));
      const vl::browsers::MadeThumbnail made = vl::browsers::DecodeThumbnail(path, view, view);
      ASSERT_FALSE(made.Failed) << made.Error;
      const QImage& thumb = made.Picture;
      ASSERT_GE(thumb.height(), 2);
      const QRgb top = thumb.pixel(thumb.width() / 2, 0);
      const QRgb bottom = thumb.pixel(thumb.width() / 2, thumb.height() - 1);
      EXPECT_GT(qRed(top), 200);
      EXPECT_LT(qBlue(top), 60);
      EXPECT_LT(qRed(bottom), 60);
      EXPECT_GT(qBlue(bottom), 200);
    }
}

}  // namespace
