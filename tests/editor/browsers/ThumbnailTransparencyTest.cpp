// A PNG's transparent areas in its thumbnail: shown over a grey checkerboard, as picture programs show
// them, never black; what is opaque keeps its colour.
#include <QColor>
#include <QImage>
#include <QSize>
#include <string>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace {

TEST(ThumbnailTransparency, TransparentAreasShowOverACheckerboardAtEverySize) {
  const struct {
    const char* what;
    QSize picture;
  } cases[] = {
      {"a photo-sized PNG shrunk as it decodes", {1600, 1200}},
      {"an icon shown whole", {120, 90}},
  };
  const QSize view(160, 120);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The left half is fully transparent (as editors store it: colour zero), the right half opaque red.
    QImage picture(c.picture, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = picture.width() / 2; x < picture.width(); ++x)
        picture.setPixel(x, y, qRgba(220, 0, 0, 255));
    const std::string path = (vl::test::MakeTempDir("png") / "logo.png").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));

    const vl::browsers::MadeThumbnail made = vl::browsers::DecodeThumbnail(path, view, view);
    ASSERT_FALSE(made.Failed) << made.Error;
    const QImage& thumb = made.Picture;
    ASSERT_FALSE(thumb.isNull());
    // Two neighbouring squares of the checkerboard in the transparent half: light greys, not black,
    // and not one flat colour.
    const QColor a = thumb.pixelColor(2, 2), b = thumb.pixelColor(10, 2);
    for (const QColor& ground : {a, b}) {
      EXPECT_EQ(ground.red(), ground.green());
      EXPECT_EQ(ground.green(), ground.blue());
      EXPECT_GE(ground.red(), 0x80);
      EXPECT_EQ(ground.alpha(), 255);
    }
    EXPECT_NE(a, b);
    const QColor opaque = thumb.pixelColor(thumb.width() * 3 / 4, thumb.height() / 2);
    EXPECT_EQ(opaque.red(), 220);
    EXPECT_EQ(opaque.green(), 0);
  }
}

}  // namespace
