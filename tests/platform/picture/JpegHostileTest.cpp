// Hostile JPEG files through every decode of the platform layer: the whole decoder at each scale,
// the fitted load and the resizing decoder give one verdict per file.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vl::picture
