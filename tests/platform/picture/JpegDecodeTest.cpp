#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "DamagedPictures.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/JpegOrientation.h"
#include "platform/picture/JpegResizing.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl::picture {
namespace {

using test::ExpectSeenUpright;
using test::NearColour;
using test::OrientationCase;

TEST(JpegOrientation, EveryOrientationTurnsTheDecodedPictureUpright) {
  const std::string plain = test::RgbJpeg(test::CornerMarkedPicture());
  for (const OrientationCase& c : test::OrientationCases())
    for (bool bigEndian : {false, true}) {
      const std::string jpeg = test::WithExifOrientation(plain, c.Orientation, bigEndian);
      const std::string what = bigEndian ? "MM" : "II";
      for (int divisor : {1, 2, 8})
        ExpectSeenUpright(DecodeJpegScaled(jpeg, divisor, divisor == 8, "o.jpg"), c, 48 / divisor,
                          32 / divisor, what + " 1/" + std::to_string(divisor));
      // Fitted into a box as wide as it is high: the seen picture's longer side fills it.
      ExpectSeenUpright(LoadJpegFitted(jpeg, 24, 24, "o.jpg"), c, 24, 16, what + " fitted");
    }
}

TEST(JpegOrientation, HeaderSizeIsTheSizeThePictureIsSeenAt) {
  const std::filesystem::path dir = test::MakeTempDir();
  const std::string plain = test::RgbJpeg(test::CornerMarkedPicture());
  for (const OrientationCase& c : test::OrientationCases()) {
    const std::string jpeg = test::WithExifOrientation(plain, c.Orientation);
    const JpegHeaderInfo info = ReadJpegHeader(jpeg);
    EXPECT_EQ(info.Orientation, c.Orientation);
    EXPECT_EQ(info.Width, 48);
    int w = 0, h = 0;
    test::WriteFileBytes(dir / "o.jpg", jpeg);
    GetJpegSize((dir / "o.jpg").string(), w, h);
    EXPECT_EQ(w, c.Swapped ? 32 : 48) << c.Orientation;
    EXPECT_EQ(h, c.Swapped ? 48 : 32) << c.Orientation;
  }
}

// The Exif payload of the fixture's segment (after the segment's length).
std::string ExifPayload(int orientation, bool bigEndian) {
  const std::string file = test::WithExifOrientation("\xFF\xD8", orientation, bigEndian);
  return file.substr(6);
}

TEST(JpegOrientation, DamagedExifBlocksReadAsUpright) {
  const auto orientationOf = [](const std::string& payload) {
    return ExifOrientation(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
  };
  const std::string good = ExifPayload(6, false);
  ASSERT_EQ(orientationOf(good), 6);
  ASSERT_EQ(orientationOf(ExifPayload(8, true)), 8);
  std::string hugeCount = good, farDirectory = good, longType = good, badOrder = good;
  hugeCount[6 + 8] = hugeCount[6 + 9] = static_cast<char>(0xFF);  // 65535 entries in 38 bytes ...
  hugeCount[6 + 22] = 0x13;                                       // ... none of them the orientation
  farDirectory[6 + 7] = static_cast<char>(0x7F);                  // directory 2 GB beyond the start
  longType[6 + 10 + 12 + 2] = 4;                                  // the orientation claims to be a long
  badOrder[6] = 'X';
  const struct {
    const char* what;
    std::string payload;
  } cases[] = {
      {"empty", ""},
      {"no Exif id", "Exig" + good.substr(4)},
      {"entry count beyond the block", hugeCount},
      {"directory beyond the block", farDirectory},
      {"orientation of another type", longType},
      {"unknown byte order", badOrder},
      {"value 0", ExifPayload(0, false)},
      {"value 9", ExifPayload(9, true)},
  };
  for (const auto& c : cases) EXPECT_EQ(orientationOf(c.payload), 1) << c.what;
  // The orientation's value ends 6 bytes before the end of the payload (padding, next directory).
  for (std::size_t cut = 0; cut + 6 < good.size(); ++cut)
    EXPECT_EQ(orientationOf(good.substr(0, cut)), 1) << cut;
  EXPECT_EQ(ExifOrientation(nullptr, 0), 1);
}

TEST(JpegOrientation, ExifSegmentCutShortLeavesTheHeaderUnread) {
  const std::string jpeg = test::WithExifOrientation(test::RgbJpeg(test::CornerMarkedPicture()), 6);
  // Cut inside the Exif segment: neither frame nor orientation, no reading past the end.
  const JpegHeaderInfo info = ReadJpegHeader(jpeg.substr(0, 20));
  EXPECT_FALSE(info.HasFrame);
  EXPECT_EQ(info.Orientation, 1);
}

TEST(JpegCutShort, OnlyFilesEndingBeforeTheirEndOfPictureAreDamaged) {
  const std::string whole = test::BusyJpeg();
  ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
  const std::string beforeEnd = whole.substr(0, whole.size() - 2);
  const struct {
    const char* what;
    std::string bytes;
    bool cutShort;
  } cases[] = {
      {"whole", whole, false},
      {"bytes after the end", whole + "trailing", false},
      {"stray bytes before the end marker", beforeEnd + "\x12\x34\xFF\xD9", false},
      {"cut in the headers", whole.substr(0, 30), true},
      {"cut in the scan", test::CutShort(whole), true},
      {"end marker missing", beforeEnd, true},
      {"end marker half there", whole.substr(0, whole.size() - 1), true},
  };
  const Bitmap32 sound = DecodeJpegScaled(whole, 1, false, "whole.jpg");
  for (const auto& c : cases)
    for (int divisor : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + " at 1/" + std::to_string(divisor));
      try {
        const Bitmap32 picture = DecodeJpegScaled(c.bytes, divisor, false, "cut.jpg");
        EXPECT_FALSE(c.cutShort) << "decoded";
        if (divisor == 1) {
          EXPECT_TRUE(picture == sound);
        }
      } catch (const EJpegDamaged& e) {
        EXPECT_TRUE(c.cutShort);
        EXPECT_NE(e.Message().find("\"cut.jpg\" is damaged"), std::string::npos) << e.Message();
      }
    }
  EXPECT_THROW(DecodeJpegScaled("not a picture", 1, false, "no.jpg"), Exception);
}

// A panorama beyond the cap (a lowered cap stands for a real machine's, so the file stays small): a
// file of one scan holds only its decoded rows, so it decodes at a scale that brings it within the cap,
// never whole; the decoder of a progressive file holds the whole picture's coefficients, so it is
// refused at every scale. A refusal names the stored size.
TEST(JpegCap, APictureBeyondTheCapDecodesOnlyScaledWithinIt) {
  const std::int64_t cap = MaxPicturePixels();
  SetMaxPicturePixels(std::int64_t{1} << 16);
  const Bitmap32 panorama(640, 480, Color32FromARGB(255, 200, 100, 40));
  const auto expectTooLarge = [](const std::function<void()>& decode, const std::string& what) {
    try {
      decode();
      ADD_FAILURE() << what << " took a picture beyond the cap";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find("is too large (640 x 480 pixels)"), std::string::npos)
          << what << e.Message();
    }
  };
  const std::string baseline = test::RgbJpeg(panorama);
  expectTooLarge([&] { DecodeJpegScaled(baseline, 1, false, "p.jpg"); }, "the whole decode");
  expectTooLarge([&] { DecodeJpegScaled(baseline, 2, false, "p.jpg"); }, "a half decode beyond the cap");
  const Bitmap32 eighth = DecodeJpegScaled(baseline, 8, false, "p.jpg");
  EXPECT_EQ(eighth.Width(), 80);
  EXPECT_TRUE(NearColour(eighth.Pixel(40, 30), Color32FromARGB(255, 200, 100, 40), 2));
  const std::optional<Bitmap32> fitted = DecodeJpegScaledResized(
      baseline, 4,
      [](int, int) {
        return std::pair{64, 48};
      },
      ResampleFilter::Linear, "p.jpg");
  ASSERT_TRUE(fitted);
  EXPECT_TRUE(NearColour(fitted->Pixel(32, 24), Color32FromARGB(255, 200, 100, 40), 2));
  EXPECT_EQ(LoadJpegFitted(baseline, 64, 64, "p.jpg").Width(), 64);

  const std::string progressive = test::RgbJpeg(panorama, true);
  expectTooLarge([&] { DecodeJpegScaled(progressive, 8, false, "p.jpg"); }, "a progressive decode");
  SetMaxPicturePixels(cap);
}

// Beyond the cap the fitted decode resamples a band of rows at a time instead of the whole scaled
// decode; the pixels are the same as those of a picture within it.
TEST(JpegCap, APictureBeyondTheCapFitsToTheSamePixels) {
  const Bitmap32 ramp = [] {
    Bitmap32 picture(640, 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        picture.SetPixel(x, y, Color32FromARGB(255, x * 255 / 639, y * 255 / 479, 90));
    return picture;
  }();
  const std::string file = test::RgbJpeg(ramp);
  const auto fit = [&] {
    return DecodeJpegScaledResized(
        file, 2,
        [](int, int) {
          return std::pair{111, 83};
        },
        ResampleFilter::Linear, "p.jpg");
  };
  const std::optional<Bitmap32> within = fit();
  const std::int64_t cap = MaxPicturePixels();
  SetMaxPicturePixels(std::int64_t{1} << 17);
  const std::optional<Bitmap32> beyond = fit();
  SetMaxPicturePixels(cap);
  ASSERT_TRUE(within && beyond);
  ASSERT_EQ(beyond->Width(), 111);
  ASSERT_EQ(beyond->Height(), 83);
  for (int y = 0; y < 83; ++y)
    for (int x = 0; x < 111; ++x) ASSERT_EQ(beyond->Pixel(x, y), within->Pixel(x, y)) << x << ", " << y;
}

// Beyond the cap a JPEG is read from its file as it decodes; it is judged as the bytes are: a cut file
// is damaged, a progressive one too large, and what is no regular file is refused without waiting.
TEST(JpegCap, AFileBeyondTheCapIsJudgedAsItIsRead) {
  const std::filesystem::path dir = test::MakeTempDir("beyond");
  const Bitmap32 panorama(640, 480, Color32FromARGB(255, 200, 100, 40));
  const std::string baseline = test::RgbJpeg(panorama);
  test::WriteFileBytes(dir / "whole.jpg", baseline);
  test::WriteFileBytes(dir / "cut.jpg", baseline.substr(0, baseline.size() / 2));
  test::WriteFileBytes(dir / "progressive.jpg", test::RgbJpeg(panorama, true));
  ASSERT_EQ(mkfifo((dir / "fifo.jpg").c_str(), 0600), 0);
  const auto fit = [&](const char* name) {
    return DecodeJpegFileResized((dir / name).string(), 4,
                                 [](int, int) {
                                   return std::pair{64, 48};
                                 },
                                 ResampleFilter::Linear);
  };
  const std::int64_t cap = MaxPicturePixels();
  SetMaxPicturePixels(std::int64_t{1} << 16);
  const std::optional<Bitmap32> whole = fit("whole.jpg");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Width(), 64);
  EXPECT_TRUE(NearColour(whole->Pixel(32, 24), Color32FromARGB(255, 200, 100, 40), 2));
  EXPECT_THROW(fit("cut.jpg"), EJpegDamaged);
  try {
    fit("progressive.jpg");
    ADD_FAILURE() << "a progressive file beyond the cap was decoded";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("is too large (640 x 480 pixels)"), std::string::npos) << e.Message();
  }
  try {
    fit("fifo.jpg");
    ADD_FAILURE() << "a FIFO was read";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("not a regular file"), std::string::npos) << e.Message();
  }
  SetMaxPicturePixels(cap);
}

TEST(JpegInks, CmykAndYcckDecodeToTheirRgbColours) {
  // Cyan ink is seen as (0, 255, 255); magenta and yellow with a quarter of black as dark red.
  const test::Inks cyan{255, 0, 0, 0}, darkRed{0, 255, 255, 64};
  const Color32 cyanSeen = Color32FromARGB(255, 0, 255, 255), darkRedSeen = Color32FromARGB(255, 191, 0, 0);
  const struct {
    const char* what;
    test::InkForm form;
  } forms[] = {{"plain CMYK", test::InkForm::Plain},
               {"Adobe inverted CMYK", test::InkForm::AdobeInverted},
               {"Adobe YCCK", test::InkForm::AdobeYcck}};
  for (const auto& f : forms) {
    const std::string jpeg = test::InkJpeg(cyan, darkRed, f.form);
    EXPECT_EQ(ReadJpegHeader(jpeg).AdobeMarker, f.form != test::InkForm::Plain) << f.what;
    for (int divisor : {1, 4}) {
      const Bitmap32 picture = DecodeJpegScaled(jpeg, divisor, false, "ink.jpg");
      ASSERT_EQ(picture.Width(), 32 / divisor) << f.what;
      const int h = picture.Height();
      EXPECT_TRUE(NearColour(picture.Pixel(0, h / 2), cyanSeen, 12)) << f.what << " 1/" << divisor;
      EXPECT_TRUE(NearColour(picture.Pixel(picture.Width() - 1, h / 2), darkRedSeen, 12))
          << f.what << " 1/" << divisor;
      EXPECT_EQ(AlphaOf(picture.Pixel(0, 0)), 255);
    }
    const Bitmap32 fitted = LoadJpegFitted(jpeg, 8, 8, "ink.jpg");
    EXPECT_EQ(fitted.Width(), 8);
    EXPECT_TRUE(NearColour(fitted.Pixel(0, 2), cyanSeen, 12)) << f.what << " fitted";
  }
}

}  // namespace
}  // namespace vl::picture
