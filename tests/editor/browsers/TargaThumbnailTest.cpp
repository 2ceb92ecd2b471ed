// A Targa picture's thumbnail (also under the names .vst and .afi) has its top row at the top, whether
// the file is stored bottom-up (the format's default origin) or top-down (the top-left origin flag).
#include <QImage>
#include <QSize>
#include <string>

#include <gtest/gtest.h>

#include "TargaPictures.h"
#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace {

TEST(TargaThumbnail, TheTopRowIsAtTheTopForEitherOrigin) {
  const QSize view(160, 120);
  for (const char* ext : {".tga", ".vst", ".afi"})
    for (const bool topLeft : {false, true}) {
      const std::string name = std::string(topLeft ? "topleft" : "bottomleft") + ext;
      SCOPED_TRACE(name);
      const std::string path = (vl::test::MakeTempDir("targa") / name).string();
      vl::test::WriteFileBytes(path, vl::test::TargaTopRedBottomBlue(topLeft));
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
