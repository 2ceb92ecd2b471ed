// A PNG's or GIF's transparent areas in its thumbnail: shown over a grey checkerboard, as picture
// programs show them, never black; what is opaque keeps its colour.
#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace {

// A GIF of four colours whose index 0 is transparent; the LZW codes stay three bits wide because a
// clear code follows every two pixels.
std::string TransparentGif(const QImage& picture) {
  std::string out = "GIF89a";
  const auto u16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
  };
  u16(picture.width());
  u16(picture.height());
  out += '\xF1';  // a global table of 4 colours
  out += '\0';
  out += '\0';
  out += std::string("\0\0\0\xDC\0\0\0\0\0\0\0\0", 12);  // black, red (220, 0, 0), unused
  out += std::string("\x21\xF9\x04\x01\0\0\0\0", 8);     // index 0 is transparent
  out += ',';
  u16(0);
  u16(0);
  u16(picture.width());
  u16(picture.height());
  out += '\0';
  out += '\x02';
  std::string data;
  std::uint32_t bits = 0;
  int count = 0;
  const auto code = [&](unsigned value) {
    bits |= value << count;
    count += 3;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  int run = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      if (run++ % 2 == 0) code(4);
      code(qAlpha(picture.pixel(x, y)) == 0 ? 0 : 1);
    }
  code(5);
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += '\0';
  out += ';';
  return out;
}

TEST(ThumbnailTransparency, TransparentAreasShowOverACheckerboardAtEverySize) {
  const struct {
    const char* what;
    QSize picture;
    const char* name;
  } cases[] = {
      {"a photo-sized PNG shrunk as it decodes", {1600, 1200}, "logo.png"},
      {"an icon shown whole", {120, 90}, "logo.png"},
      {"a GIF with a transparent colour, shrunk", {640, 480}, "logo.gif"},
      {"a GIF with a transparent colour, shown whole", {120, 90}, "logo.gif"},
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
    const std::string path = (vl::test::MakeTempDir("pictures") / c.name).string();
    if (std::string(c.name).ends_with(".gif"))
      vl::test::WriteFileBytes(path, TransparentGif(picture));
    else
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
