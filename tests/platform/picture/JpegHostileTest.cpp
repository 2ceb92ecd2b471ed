// Hostile JPEG files through every decode of the platform layer: the whole decoder at each scale,
// the fitted load and the resizing decoder give one verdict per file.
#include <gtest/gtest.h>

#include <csetjmp>
#include <functional>
#include <string>

#include "DamagedPictures.h"
#include "HostileJpegs.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/JpegJumpErrors.h"
#include "platform/picture/JpegResizing.h"

namespace vl::picture {
namespace {

using test::HostileJpeg;
using test::JpegVerdict;

struct DecodePath {
  const char* What;
  std::function<Bitmap32(const std::string& bytes, const std::string& name)> Decode;
};

std::pair<int, int> Half(int w, int h) {
  return {std::max(1, w / 2), std::max(1, h / 2)};
}

const std::vector<DecodePath>& DecodePaths() {
  static const std::vector<DecodePath> paths = {
      {"whole", [](const std::string& b, const std::string& n) { return DecodeJpegScaled(b, 1, false, n); }},
      {"half", [](const std::string& b, const std::string& n) { return DecodeJpegScaled(b, 2, false, n); }},
      {"eighth, fast",
       [](const std::string& b, const std::string& n) { return DecodeJpegScaled(b, 8, true, n); }},
      {"fitted", [](const std::string& b, const std::string& n) { return LoadJpegFitted(b, 20, 20, n); }},
      {"resizing",
       [](const std::string& b, const std::string& n) {
         std::optional<Bitmap32> picture = DecodeJpegScaledResized(b, 2, Half, ResampleFilter::Linear, n);
         if (!picture) throw Exception("not taken");
         return std::move(*picture);
       }},
  };
  return paths;
}

class JpegHostile : public ::testing::TestWithParam<HostileJpeg> {};

TEST_P(JpegHostile, EveryDecodeGivesTheSameVerdict) {
  const HostileJpeg& c = GetParam();
  for (const DecodePath& path : DecodePaths()) {
    SCOPED_TRACE(path.What);
    try {
      const Bitmap32 picture = path.Decode(c.Bytes, c.Name);
      EXPECT_EQ(c.Verdict, JpegVerdict::SamePicture) << "decoded";
      EXPECT_TRUE(picture == path.Decode(test::SoundJpeg(), "sound.jpg"));
    } catch (const EJpegDamaged& e) {
      EXPECT_EQ(c.Verdict, JpegVerdict::Damaged) << e.Message();
      EXPECT_NE(e.Message().find("\"" + c.Name + "\" is damaged"), std::string::npos) << e.Message();
    } catch (const Exception& e) {
      EXPECT_EQ(c.Verdict, JpegVerdict::Refused) << e.Message();
    }
  }
}

std::string CaseName(const ::testing::TestParamInfo<HostileJpeg>& info) {
  std::string name;
  for (char ch : info.param.Name.substr(0, info.param.Name.find('.'))) name += std::isalnum(ch) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, JpegHostile, ::testing::ValuesIn(test::HostileJpegs()), CaseName);

// The size read from the header (for the scale of thumbnails and fitted loads) is found past stray
// bytes as the decoder finds the picture.
TEST(JpegHeaderRead, StrayBytesBetweenSegmentsAreSkippedAsTheDecoderSkipsThem) {
  for (int marker : {0xDB, 0xC4, 0xC0}) {
    const JpegHeaderInfo info = ReadJpegHeader(test::WithStrayBytesBefore(test::SoundJpeg(), marker));
    EXPECT_TRUE(info.HasFrame) << marker;
    EXPECT_EQ(info.Width, 64) << marker;
    EXPECT_EQ(info.Height, 48) << marker;
  }
}

TEST(JpegScans, AFewKilobytesOfEmptyScansCostLibjpegAPassEachAndAreRefusedPastTheLimit) {
  const std::string progressive = test::SoundProgressiveJpeg();
  const std::string many = test::WithEmptyScans(progressive, 3000);
  EXPECT_LT(many.size(), 48u * 1024);
  // libjpeg alone goes through all of them, warning about nothing, to the sound picture.
  const test::LibjpegRun run = test::RunLibjpeg(many);
  EXPECT_TRUE(run.Decoded);
  EXPECT_EQ(run.Scans, 3010);
  EXPECT_EQ(run.Warnings, 0);
  EXPECT_EQ(JpegScanCount(many), 3010);
  EXPECT_EQ(JpegScanCount(progressive), 10);
  EXPECT_EQ(JpegScanCount(test::SoundJpeg()), 1);
  EXPECT_EQ(JpegScanCount("not a picture"), 0);
  // Up to the limit the scans are taken; one more is refused.
  const Bitmap32 sound = DecodeJpegScaled(progressive, 1, false, "p.jpg");
  EXPECT_TRUE(DecodeJpegScaled(test::WithEmptyScans(progressive, kMaxJpegScans - 10), 1, false, "p.jpg") ==
              sound);
  EXPECT_THROW(DecodeJpegScaled(test::WithEmptyScans(progressive, kMaxJpegScans - 9), 1, false, "p.jpg"),
               EJpegDamaged);
}

// Reads the header and starts the decode, which reads every scan of a progressive file. Only plain C
// objects live in this frame, so the long jump skips no destructor.
bool StartDecode(const std::string* bytes, jpeg_decompress_struct* info, JpegJumpErrors* errors) {
  if (setjmp(errors->jump)) return false;
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes->data()),
               static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(info, TRUE);
  jpeg_start_decompress(info);
  return true;
}

// Behind the count before decoding, the decoder itself stops at the first scan past the limit, for a
// file whose scans the count would miss.
TEST(JpegScans, TheDecoderItselfStopsAtTheFirstScanPastTheLimit) {
  const std::string many = test::WithEmptyScans(test::SoundProgressiveJpeg(), 3000);
  jpeg_decompress_struct info;
  JpegJumpErrors errors;
  info.err = UseJumpErrors(errors);
  jpeg_create_decompress(&info);
  LimitScans(info, errors);
  EXPECT_FALSE(StartDecode(&many, &info, &errors));
  EXPECT_EQ(errors.stop, JpegStop::TooManyScans);
  EXPECT_EQ(info.input_scan_number, kMaxJpegScans + 1);
  jpeg_destroy_decompress(&info);
}

}  // namespace
}  // namespace vl::picture
