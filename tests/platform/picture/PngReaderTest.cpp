// The PNG reader decodes straight into the bitmap: its pixels must stay those of decoding through a
// QImage and converting it, for every kind of PNG, and the row-by-row shrinking decode must give what
// shrinking the whole picture gives.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "PngFixtures.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PngReader.h"
#include "pool/Exceptions.h"

namespace vl::picture {
namespace {

// Every channel varies, alpha included, so a lost channel, row or byte order shows.
QImage Busy(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y,
                     qRgba((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y + 3) >> 2 & 0xFF, (x + 3 * y) & 0xFF));
  return image;
}

std::string Png(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  EXPECT_TRUE(writer.write(image));
  return data.toStdString();
}

// What the reader made before it decoded into the bitmap: Qt's image, converted whole.
Bitmap32 ThroughQImage(const std::string& bytes) {
  QByteArray data = QByteArray::fromStdString(bytes);
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAllocationLimit(0);
  const QImage image = reader.read();
  return Bitmap32::FromQImage(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                      : image.convertToFormat(QImage::Format_RGB32));
}

struct Kind {
  const char* name;
  QImage image;
};

std::vector<Kind> Kinds(int w, int h) {
  const QImage argb = Busy(w, h);
  QImage indexedAlpha = argb.convertToFormat(QImage::Format_Indexed8);
  QImage grey16 = argb.convertToFormat(QImage::Format_Grayscale16);
  return {
      {"argb", argb},
      {"rgb", argb.convertToFormat(QImage::Format_RGB32)},
      {"rgb888", argb.convertToFormat(QImage::Format_RGB888)},
      {"indexed", argb.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)},
      {"indexed with alpha", indexedAlpha},
      {"mono", argb.convertToFormat(QImage::Format_Mono)},
      {"grey", argb.convertToFormat(QImage::Format_Grayscale8)},
      {"grey16", grey16},
      {"rgba64", argb.convertToFormat(QImage::Format_RGBA64)},
      {"rgbx64", argb.convertToFormat(QImage::Format_RGBX64)},
  };
}

TEST(PngReader, DecodesEveryKindToThePixelsOfTheWholeImageConversion) {
  // 1500 x 800 spans several conversion bands for the kinds Qt does not decode as 32-bit pixels.
  for (const auto& [w, h] : {std::pair{37, 23}, std::pair{1500, 800}}) {
    for (const Kind& k : Kinds(w, h)) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(w));
      const std::string bytes = Png(k.image);
      const Bitmap32 decoded = DecodePng(bytes, "a.png");
      EXPECT_EQ(decoded, ThroughQImage(bytes));
      EXPECT_EQ(decoded.Width(), w);
    }
  }
}

TEST(PngReader, ResizedDecodeGivesThePixelsOfResizingTheWholePicture) {
  struct Size {
    int srcW, srcH, w, h;
  } sizes[] = {
      {400, 300, 160, 120}, {401, 299, 7, 5}, {250, 1000, 1, 3}, {300, 200, 299, 199}, {90, 60, 200, 150}};
  for (const Size& s : sizes) {
    for (const Kind& k : Kinds(s.srcW, s.srcH)) {
      SCOPED_TRACE(std::string(k.name) + " to " + std::to_string(s.w) + "x" + std::to_string(s.h));
      const std::string bytes = Png(k.image);
      const std::optional<Bitmap32> resized = DecodePngResized(bytes, s.w, s.h);
      ASSERT_TRUE(resized);
      EXPECT_EQ(*resized, Resized(DecodePng(bytes, "a.png"), s.w, s.h, ResampleFilter::Linear));
    }
  }
}

// The largest difference of any channel of any pixel; the sizes must agree.
int MostDifferent(const Bitmap32& a, const Bitmap32& b) {
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 256;
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Color32 p = a.ScanLine(y)[x], q = b.ScanLine(y)[x];
      for (const int shift : {0, 8, 16, 24})
        most = std::max(most, std::abs(int(p >> shift & 0xFF) - int(q >> shift & 0xFF)));
    }
  return most;
}

TEST(PngReader, ResizedDecodeOfEveryLayoutIsTheWholePictureResized) {
  using test::PngColour;
  struct Kind {
    test::PngLayout layout;
    // Qt's whole decode scrambles 16-bit RGB with a transparent colour; the pixels the file holds
    // (opaque: the transparent colour never occurs) stand in for it.
    bool againstSource = false;
  } kinds[] = {
      {{PngColour::Grey, 1}},
      {{PngColour::Grey, 4}},
      {{PngColour::Grey, 8}},
      {{PngColour::Grey, 16}},
      {{PngColour::Grey, 4, false, true}},
      {{PngColour::Grey, 8, false, true}},
      {{PngColour::Grey, 16, false, true}},
      {{PngColour::GreyAlpha, 8}},
      {{PngColour::GreyAlpha, 16}},
      {{PngColour::Rgb, 8}},
      {{PngColour::Rgb, 16}},
      {{PngColour::Rgb, 8, false, true}},
      {{PngColour::Rgb, 16, false, true}, true},
      {{PngColour::Rgba, 8}},
      {{PngColour::Rgba, 16}},
      {{PngColour::Palette, 2}},
      {{PngColour::Palette, 8}},
      {{PngColour::Palette, 8, false, true}},
  };
  struct Size {
    int srcW, srcH, w, h;
  } sizes[] = {{61, 47, 17, 13}, {300, 200, 160, 107}, {3, 2, 2, 1}, {1, 1, 1, 1}, {20, 10, 45, 23}};
  // Every channel varies; green at its top now and then, so grey's transparent colour occurs.
  const auto pixel = [](int x, int y) {
    return Color32FromARGB((x + 3 * y) * 5 & 0xFF, (x * 7 + y) & 0xFF, (x * 7 + y * 3) & 0xFF,
                           (x * y + 3) >> 1 & 0xFF);
  };
  for (Kind kind : kinds) {
    for (const bool interlaced : {false, true}) {
      kind.layout.Interlaced = interlaced;
      for (const Size& s : sizes) {
        SCOPED_TRACE(test::PngLayoutName(kind.layout) + " " + std::to_string(s.srcW) + "x" +
                     std::to_string(s.srcH) + " to " + std::to_string(s.w) + "x" + std::to_string(s.h));
        const std::string bytes = test::MakePng(s.srcW, s.srcH, kind.layout, pixel);
        const std::optional<Bitmap32> resized = DecodePngResized(bytes, s.w, s.h);
        ASSERT_TRUE(resized);
        Bitmap32 source(s.srcW, s.srcH);
        for (int y = 0; y < s.srcH; ++y)
          for (int x = 0; x < s.srcW; ++x) source.SetPixel(x, y, pixel(x, y) | 0xFF000000u);
        const Bitmap32 whole = Resized(kind.againstSource ? source : DecodePng(bytes, "a.png"), s.w, s.h,
                                       ResampleFilter::Linear);
        // Rows are summed in the order the whole resample sums them; an interlaced file's passes
        // are not, which may round a channel the other way. 16 bits round to 8 on one side only
        // where the source stands in.
        EXPECT_LE(MostDifferent(*resized, whole), (interlaced ? 1 : 0) + (kind.againstSource ? 1 : 0));
      }
    }
  }
}

TEST(PngReader, ResizedDecodeLeavesDamagedAndOversizedFilesToTheWholeDecode) {
  const std::string bytes = Png(Busy(64, 48));
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(bytes, w, h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_FALSE(PngSize(bytes.substr(0, 20), w, h));
  EXPECT_FALSE(DecodePngResized(bytes.substr(0, bytes.size() / 2), 16, 12));
  EXPECT_FALSE(DecodePngResized("not a png", 16, 12));
  std::string badCrc = bytes;
  badCrc[bytes.size() / 2] = static_cast<char>(badCrc[bytes.size() / 2] ^ 0x55);
  EXPECT_FALSE(DecodePngResized(badCrc, 16, 12));
  const std::int64_t cap = MaxPicturePixels();
  // Beyond the fitted decode's cap: no decode takes it.
  SetMaxPicturePixels((64 * 48 - 1) / 32);
  EXPECT_FALSE(DecodePngResized(bytes, 16, 12));
  EXPECT_THROW(DecodePng(bytes, "a.png"), Exception);
  SetMaxPicturePixels(cap);
}

// A stitched panorama beyond the whole decode's cap (here a lowered cap stands for the 128 megapixels
// of a real machine, so the picture stays small and quick) is refused whole with the cap's message,
// and shrunk as it decodes, in every layout.
TEST(PngReader, APictureBeyondTheCapIsRefusedWholeAndDecodedFitted) {
  const std::int64_t cap = MaxPicturePixels();
  SetMaxPicturePixels(std::int64_t{1} << 18);
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "not interlaced");
    vl::test::PngLayout layout;
    layout.Colour = vl::test::PngColour::Rgb;
    layout.Interlaced = interlaced;
    const std::string bytes =
        vl::test::MakePng(1600, 1200, layout, [](int, int) { return Color32FromARGB(255, 30, 120, 200); });
    try {
      DecodePng(bytes, "panorama.png");
      ADD_FAILURE() << "the whole decode took a picture beyond the cap";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("is too large (1600 x 1200 pixels)"), std::string::npos) << e.Message();
    }
    const std::optional<Bitmap32> fitted = DecodePngResized(bytes, 160, 120);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->Width(), 160);
    EXPECT_EQ(fitted->Height(), 120);
    EXPECT_EQ(fitted->Pixel(80, 60), Color32FromARGB(255, 30, 120, 200));
  }
  SetMaxPicturePixels(cap);
}

}  // namespace
}  // namespace vl::picture
