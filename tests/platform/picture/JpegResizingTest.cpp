// Decoding a JPEG and resizing it while it decodes gives, pixel for pixel, what decoding it and then
// resizing the picture gives, and fails the same way.
#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <memory>
#include <string>

#include "DamagedPictures.h"
#include "JpegFixtures.h"
#include "platform/Bitmap32.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegResizing.h"

namespace vl::picture {
namespace {

// A picture whose every pixel differs from its neighbours, so a row or column out of place shows.
Bitmap32 Noise(int width, int height) {
  // Each pixel starts from a hash of y times a prime plus x, multiplied by an odd constant, so
  // neighbouring pixels get unrelated values.
  Bitmap32 b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t h = (static_cast<std::uint32_t>(y) * 7919u + static_cast<std::uint32_t>(x)) * 2654435761u;
      // The low bits of a product depend only on the low bits of its inputs, so xoring the high
      // bits down lets the low six bits used below vary too.
      h ^= h >> 13;
      // Smooth gradients under the noise, as photos have.
      const std::uint32_t r = (x * 255 / width + (h & 0x3F)) & 0xFF,
                          g = (y * 255 / height + (h >> 8 & 0x3F)) & 0xFF;
      b.SetPixel(
          x, y,
          Color32FromARGB(255, static_cast<int>(r), static_cast<int>(g), static_cast<int>(h >> 16 & 0xFF)));
    }
  return b;
}

// Deleter that lets unique_ptr hand the TurboJPEG compressor back with tjDestroy on every way out
// of Encode.
struct TjFree {
  void operator()(void* p) const { tjDestroy(p); }
};

// Compresses at quality 90 with the given TJSAMP subsampling, reading BGRA rows width times 4
// bytes apart; a failed compress is only recorded by EXPECT_EQ.
std::string Encode(const Bitmap32& picture, int subsampling, bool progressive) {
  std::unique_ptr<void, TjFree> handle(tjInitCompress());
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
  EXPECT_EQ(
      tjCompress2(handle.get(), reinterpret_cast<const unsigned char*>(picture.Bits()), picture.Width(),
                  picture.Width() * 4, picture.Height(), TJPF_BGRA, &out, &size, subsampling, 90, flags),
      0);
  // The output buffer belongs to TurboJPEG, so it is copied into the string before tjFree releases
  // it.
  std::string bytes(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  return bytes;
}

// Five ninths, not a half, so the resample ratio is not a whole number; 203 wide at a divisor of 2
// decodes to 102, which becomes 56.
std::pair<int, int> Half(int w, int h) {
  return {std::max(1, w * 5 / 9), std::max(1, h * 5 / 9)};
}

struct Case {
  int width, height, subsampling;
  bool progressive;
  int divisor;
};

class JpegResizing : public ::testing::TestWithParam<Case> {};

// The expected picture is the scaled decode resized afterwards; the lambda records the size the
// resizing decoder asks about, which must be that decode's size.
TEST_P(JpegResizing, GivesThePixelsOfTheDecodeResized) {
  const Case& c = GetParam();
  const std::string jpeg = Encode(Noise(c.width, c.height), c.subsampling, c.progressive);
  const Bitmap32 decoded = DecodeJpegScaled(jpeg, c.divisor, false, "p.jpg");
  const auto [w, h] = Half(decoded.Width(), decoded.Height());
  const Bitmap32 expected = Resized(decoded, w, h, ResampleFilter::Linear);
  int askedW = 0, askedH = 0;
  const std::optional<Bitmap32> got = DecodeJpegScaledResized(
      jpeg, c.divisor,
      [&](int dw, int dh) {
        askedW = dw;
        askedH = dh;
        return Half(dw, dh);
      },
      ResampleFilter::Linear, "p.jpg");
  // Stops here so got is never dereferenced when empty.
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(askedW, decoded.Width());
  EXPECT_EQ(askedH, decoded.Height());
  EXPECT_TRUE(*got == expected);
}

// Odd sizes leave partial blocks at the edges, TJSAMP_GRAY has one component, and 33 wide at an
// eighth decodes to only 5 columns.
const Case kCases[] = {
    {203, 157, TJSAMP_420, false, 2},
    {203, 157, TJSAMP_444, false, 4},
    {203, 157, TJSAMP_422, false, 8},
    {97, 301, TJSAMP_GRAY, false, 2},
    {640, 480, TJSAMP_420, true, 2},
    {33, 17, TJSAMP_420, false, 8},
    // Large enough that the resample splits its rows between threads, each following the decoder.
    {3001, 2203, TJSAMP_420, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Pictures, JpegResizing, ::testing::ValuesIn(kCases));

// The upright file is taken, so the two refusals come from the orientation tag and the inks, not
// from the picture.
TEST(JpegResizingLeavesOut, PicturesToTurnUprightAndInks) {
  const auto half = [](int w, int h) { return Half(w, h); };
  const std::string upright = test::RgbJpeg(test::CornerMarkedPicture());
  EXPECT_TRUE(DecodeJpegScaledResized(upright, 2, half, ResampleFilter::Linear, "o.jpg"));
  EXPECT_FALSE(DecodeJpegScaledResized(test::WithExifOrientation(upright, 6), 2, half, ResampleFilter::Linear,
                                       "o.jpg"));
  EXPECT_FALSE(DecodeJpegScaledResized(test::InkJpeg({0, 0, 0, 0}, {255, 0, 0, 0}, test::InkForm::Plain), 2,
                                       half, ResampleFilter::Linear, "i.jpg"));
}

// A cut file throws EJpegDamaged from both decodes, and bytes that are no picture throw instead of
// returning no picture.
TEST(JpegResizingFails, AsTheDecodeDoes) {
  const auto half = [](int w, int h) { return Half(w, h); };
  const std::string cut = test::CutShort(Encode(Noise(320, 240), TJSAMP_420, false));
  EXPECT_THROW(DecodeJpegScaled(cut, 2, false, "c.jpg"), EJpegDamaged);
  EXPECT_THROW(DecodeJpegScaledResized(cut, 2, half, ResampleFilter::Linear, "c.jpg"), EJpegDamaged);
  EXPECT_THROW(DecodeJpegScaledResized(std::string("\xFF\xD8\xFF\xDB not a picture"), 2, half,
                                       ResampleFilter::Linear, "n.jpg"),
               Exception);
}

}  // namespace
}  // namespace vl::picture
