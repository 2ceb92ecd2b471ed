/*
 * Checks DecodeBmp against a table of 2 x 2 files built by the fixtures, one per header version
 * and pixel layout. Every case must decode to its expected picture. Every file cut by four or more
 * bytes must throw. A single damaged byte must either decode to a non-empty picture or throw
 * naming the file. A few malformed later headers must be refused.
 */
#include "platform/picture/BmpReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "BmpFixtures.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl::test {
namespace {

const Color32 kRed = Color32FromARGB(255, 255, 0, 0);
const Color32 kGreen = Color32FromARGB(255, 0, 255, 0);
const Color32 kBlue = Color32FromARGB(255, 0, 0, 255);
const Color32 kWhite = Color32FromARGB(255, 255, 255, 255);
// In pixel order these masks read the little-endian bytes as blue, green, red, alpha.
constexpr std::array<std::uint32_t, 4> kBgra{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Red, green on the top row; blue, white below; with alphas 255, 128 / 0, 64 where the file has alpha.
Bitmap32 Picture(bool withAlpha) {
  // Pixel i goes to (i % 2, i / 2): red (0,0), green (1,0), blue (0,1), white (1,1). Without
  // alpha, every pixel is opaque.
  Bitmap32 b(2, 2);
  const int alphas[] = {255, 128, 0, 64};
  const Color32 colours[] = {kRed, kGreen, kBlue, kWhite};
  for (int i = 0; i < 4; ++i)
    b.SetPixel(i % 2, i / 2,
               (colours[i] & 0x00FFFFFFu) | (withAlpha ? Color32(alphas[i]) << 24 : 0xFF000000u));
  return b;
}

// Pixel rows of the 2 x 2 picture, bottom row first.
const std::string kRows24 = Bytes({255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0});
// Bytes are blue, green, red, alpha. The bottom row is blue with alpha 0 and white with 64, then
// red with 255 and green with 128.
const std::string kRows32Alpha = Bytes({255, 0, 0, 0, 255, 255, 255, 64, 0, 0, 255, 255, 0, 255, 0, 128});
// The same pixels with the top row first, for negative heights.
const std::string kRows32TopDown = Bytes({0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 255, 255, 255, 64});
// Blue and white pixels with alpha 0, red and green with alpha 0 too: an alpha mask nobody filled.
const std::string kRows32NoAlpha = Bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0});
// 5-6-5: blue 0x001F, white 0xFFFF; red 0xF800, green 0x07E0.
const std::string kRows565 = Bytes({0x1F, 0, 0xFF, 0xFF, 0, 0xF8, 0xE0, 0x07});
// 1-5-5-5 with the top bit as alpha: blue and red opaque, white and green clear.
const std::string kRows1555 = Bytes({0x1F, 0x80, 0xFF, 0x7F, 0x00, 0xFC, 0xE0, 0x03});

struct Case {
  const char* name;
  std::string file;
  BmpAlpha alpha;
  Bitmap32 expected;
};

std::vector<Case> Cases() {
  const std::string pal = BmpPalette({kRed, kGreen, kBlue, kWhite});
  // Run-length pairs of count and palette index: one blue (2), one white (3), end of line, one red
  // (0), one green (1), end of bitmap.
  const std::string rle8 = Bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1});
  // The pair 2, 0x01 repeats nibbles 0 and 1, giving red, green.
  const std::string rle4 = Bytes({0, 3, 0x23, 0x00, 0, 0, 2, 0x01, 0, 1});
  // In the 1-5-5-5 case, green and white have a clear top bit, so they decode with alpha 0 but
  // keep their colour.
  Bitmap32 clearBit = Picture(false);
  clearBit.SetPixel(1, 0, kGreen & 0x00FFFFFFu);
  clearBit.SetPixel(1, 1, kWhite & 0x00FFFFFFu);
  // Paletted rows are padded to 4 bytes, so the core 8-bit rows read 2, 3 plus padding, then 0, 1.
  // The top-down 24-bit case swaps the two 8-byte rows.
  return {
      {"core 24 bit", BmpFile({kBmpCore, 2, 2, 24}, "", kRows24), BmpAlpha::Keep, Picture(false)},
      {"core 8 bit paletted",
       BmpFile({kBmpCore, 2, 2, 8}, BmpPalette({kRed, kGreen, kBlue, kWhite}, true),
               Bytes({2, 3, 0, 0, 0, 1, 0, 0})),
       BmpAlpha::Keep, Picture(false)},
      {"v4 24 bit", BmpFile({kBmpV4, 2, 2, 24}, "", kRows24), BmpAlpha::Keep, Picture(false)},
      {"v5 24 bit top-down", BmpFile({kBmpV5, 2, -2, 24}, "", kRows24.substr(8) + kRows24.substr(0, 8)),
       BmpAlpha::Keep, Picture(false)},
      {"v5 32 bit bit fields with alpha", BmpFile({kBmpV5, 2, 2, 32, 3, kBgra}, "", kRows32Alpha),
       BmpAlpha::Keep, Picture(true)},
      {"v5 32 bit alpha dropped", BmpFile({kBmpV5, 2, 2, 32, 3, kBgra}, "", kRows32Alpha), BmpAlpha::Drop,
       Picture(false)},
      {"v5 32 bit top-down with alpha", BmpFile({kBmpV5, 2, -2, 32, 3, kBgra}, "", kRows32TopDown),
       BmpAlpha::Keep, Picture(true)},
      {"v4 32 bit plain with alpha mask", BmpFile({kBmpV4, 2, 2, 32, 0, kBgra}, "", kRows32Alpha),
       BmpAlpha::Keep, Picture(true)},
      {"v3 32 bit alpha bit fields", BmpFile({kBmpV3, 2, 2, 32, 3, kBgra}, "", kRows32Alpha), BmpAlpha::Keep,
       Picture(true)},
      {"info 32 bit alpha bit fields (6)", BmpFile({kBmpInfo, 2, 2, 32, 6, kBgra}, "", kRows32Alpha),
       BmpAlpha::Keep, Picture(true)},
      {"info 32 bit plain: fourth byte unused", BmpFile({kBmpInfo, 2, 2, 32}, "", kRows32Alpha),
       BmpAlpha::Keep, Picture(false)},
      {"v5 32 bit alpha mask, every alpha 0", BmpFile({kBmpV5, 2, 2, 32, 3, kBgra}, "", kRows32NoAlpha),
       BmpAlpha::Keep, Picture(false)},
      {"v4 16 bit 5-6-5", BmpFile({kBmpV4, 2, 2, 16, 3, {0xF800, 0x07E0, 0x001F, 0}}, "", kRows565),
       BmpAlpha::Keep, Picture(false)},
      {"info 16 bit 5-6-5", BmpFile({kBmpInfo, 2, 2, 16, 3, {0xF800, 0x07E0, 0x001F, 0}}, "", kRows565),
       BmpAlpha::Keep, Picture(false)},
      {"v5 16 bit 1-5-5-5 alpha",
       BmpFile({kBmpV5, 2, 2, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}}, "", kRows1555), BmpAlpha::Keep,
       clearBit},
      {"v5 8 bit run-length", BmpFile({kBmpV5, 2, 2, 8, 1}, pal, rle8), BmpAlpha::Keep, Picture(false)},
      {"v4 4 bit run-length", BmpFile({kBmpV4, 2, 2, 4, 2}, pal, rle4), BmpAlpha::Keep, Picture(false)},
      {"v5 4 bit paletted", BmpFile({kBmpV5, 2, 2, 4}, pal, Bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0})),
       BmpAlpha::Keep, Picture(false)},
  };
}

TEST(BmpReader, DecodesEveryHeaderVersionAndLayout) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    try {
      // A thrown Exception is turned into one failure with its message, so the remaining cases
      // still run.
      EXPECT_EQ(DecodeBmp(c.file, "case.bmp", c.alpha), c.expected);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST(BmpReader, RefusesEveryTruncation) {
  // Sizes run from empty up to four bytes short of the whole file.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Cutting four bytes or more always loses pixel bytes (the last row's padding may be missing).
    for (std::size_t size = 0; size + 4 <= c.file.size(); ++size)
      EXPECT_THROW(DecodeBmp(c.file.substr(0, size), "cut.bmp", c.alpha), Exception) << "size " << size;
  }
}

TEST(BmpReader, AnyDamagedByteDecodesOrRaises) {
  // A small cap keeps absurd claimed sizes cheap; what matters is that nothing reads out of bounds
  // (the sanitizer build checks that).
  const std::int64_t cap = picture::MaxPicturePixels();
  picture::SetMaxPicturePixels(1 << 16);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    for (std::size_t at = 0; at < c.file.size(); ++at)
      for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::string damaged = c.file;
        // Each byte is set in turn to 0x00, 0x01, 0x7F, 0x80 and 0xFF to hit sign, boundary and
        // all-ones values.
        damaged[at] = static_cast<char>(value);
        try {
          // Success must give a picture, and a refusal must name the file passed in.
          EXPECT_FALSE(DecodeBmp(damaged, "d.bmp", c.alpha).Empty());
        } catch (const Exception& e) {
          EXPECT_NE(std::string(e.what()).find("d.bmp"), std::string::npos) << e.what();
        }
      }
  }
  // The cap is put back so later tests see the machine's limit.
  picture::SetMaxPicturePixels(cap);
}

TEST(BmpReader, RefusesDamagedLaterHeaders) {
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"header larger than version 5", BmpFile({128, 2, 2, 24}, "", kRows24)},
      {"alpha bit fields at 24 bits", BmpFile({kBmpV5, 2, 2, 24, 6, kBgra}, "", kRows24)},
      {"embedded png", BmpFile({kBmpV5, 2, 2, 32, 5, kBgra}, "", kRows32Alpha)},
      {"header cut inside the masks", BmpFile({kBmpV5, 2, 2, 32, 3, kBgra}, "", "").substr(0, 14 + 48)},
  };
  // The last case keeps 14 + 48 bytes: the file header, the 40-byte info part and only the red and
  // green masks of the 124-byte header.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(DecodeBmp(c.file, "bad.bmp", BmpAlpha::Keep), Exception);
  }
}

}  // namespace
}  // namespace vl::test
