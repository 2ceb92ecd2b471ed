#include <gtest/gtest.h>

#include <filesystem>

#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace {

using vl::test::NearColour;
using vl::test::OrientationCase;

class GraphicMachineJpegTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) const {
    vl::test::WriteFileBytes(dir_ / name, bytes);
    return (dir_ / name).string();
  }

  std::filesystem::path dir_ = vl::test::MakeTempDir("gfxjpeg");
  TGfxMachine machine_;
};

TEST_F(GraphicMachineJpegTest, PhotosAreLoadedUprightWholeAndAsThumbnails) {
  const std::string plain = vl::test::RgbJpeg(vl::test::CornerMarkedPicture());
  for (const OrientationCase& c : vl::test::OrientationCases()) {
    const std::string file = Write("turned.jpg", vl::test::WithExifOrientation(plain, c.Orientation));
    machine_.ThumbnailMode = false;
    machine_.LoadFromFile(file);
    ASSERT_NE(machine_.Current, nullptr);
    vl::test::ExpectSeenUpright(*machine_.Current, c, 48, 32, "whole");

    machine_.ThumbnailMode = true;
    machine_.LoadFromFile(file);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_EQ(machine_.JpegWidth, c.Swapped ? 32 : 48);
    EXPECT_EQ(machine_.JpegHeight, c.Swapped ? 48 : 32);
    vl::test::ExpectSeenUpright(*machine_.Current, c, 48, 32, "thumbnail");
  }
}

TEST_F(GraphicMachineJpegTest, ThumbnailScaleFollowsTheSizeThePhotoIsSeenAt) {
  // Stored 1400 x 1000 a 160 x 120 thumbnail is below an eighth; seen 1000 x 1400 (a quarter turn)
  // it is not, so the photo is decoded at a quarter.
  const std::string stored = vl::test::RgbJpeg(vl::test::CornerMarkedPicture(1400, 1000));
  machine_.ThumbnailMode = true;
  machine_.LoadFromFile(Write("portrait.jpg", vl::test::WithExifOrientation(stored, 6)));
  ASSERT_NE(machine_.Current, nullptr);
  EXPECT_EQ(machine_.JpegWidth, 1000);
  EXPECT_EQ(machine_.JpegHeight, 1400);
  vl::test::ExpectSeenUpright(*machine_.Current, vl::test::OrientationCases()[5], 350, 250, "quarter");
}

TEST_F(GraphicMachineJpegTest, CmykAndYcckPhotosLoadInTheirColours) {
  const vl::test::Inks cyan{255, 0, 0, 0}, darkRed{0, 255, 255, 64};
  const vl::Color32 cyanSeen = vl::Color32FromARGB(255, 0, 255, 255),
                    darkRedSeen = vl::Color32FromARGB(255, 191, 0, 0);
  for (vl::test::InkForm form :
       {vl::test::InkForm::Plain, vl::test::InkForm::AdobeInverted, vl::test::InkForm::AdobeYcck}) {
    const std::string file = Write("ink.jpg", vl::test::InkJpeg(cyan, darkRed, form));
    for (bool thumbnail : {false, true}) {
      machine_.ThumbnailMode = thumbnail;
      machine_.LoadFromFile(file);
      const std::string what =
          "form " + std::to_string(static_cast<int>(form)) + (thumbnail ? " thumbnail" : "");
      ASSERT_NE(machine_.Current, nullptr) << what;
      const vl::Bitmap32& picture = *machine_.Current;
      ASSERT_EQ(picture.Width(), 32) << what;
      // Thumbnails are kept in 256 colours: a little further from the exact colour.
      const int tolerance = thumbnail ? 24 : 12;
      EXPECT_TRUE(NearColour(picture.Pixel(2, 8), cyanSeen, tolerance)) << what;
      EXPECT_TRUE(NearColour(picture.Pixel(29, 8), darkRedSeen, tolerance)) << what;
    }
  }
}

}  // namespace

namespace {

// A fitted load must look like a whole load shrunk afterwards: same size, same upright picture,
// whichever decoding scale it takes; pictures that already fit, other formats and failures keep the
// whole load's behaviour.
TEST_F(GraphicMachineJpegTest, FittedLoadsMatchAWholeLoadShrunkAfterwards) {
  struct Case {
    const char* What;
    int Orientation, StoredW, StoredH, BoxW, BoxH;
  };
  const Case cases[] = {
      {"an eighth of the size", 1, 1400, 1000, 160, 120},
      {"a half, turned a quarter", 6, 1400, 1000, 600, 700},
      {"already fits", 1, 48, 32, 160, 120},
      {"mirrored and turned", 7, 800, 600, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string file =
        Write("fit.jpg",
              vl::test::WithExifOrientation(
                  vl::test::RgbJpeg(vl::test::CornerMarkedPicture(c.StoredW, c.StoredH)), c.Orientation));
    machine_.LoadFromFile(file);
    machine_.Resize(c.BoxW, c.BoxH, true);
    const int expectW = machine_.Current->Width(), expectH = machine_.Current->Height();

    machine_.LoadFromFileFitted(file, c.BoxW, c.BoxH);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_FALSE(machine_.LoadFailed);
    EXPECT_EQ(machine_.Current->Width(), expectW);
    EXPECT_EQ(machine_.Current->Height(), expectH);
    const OrientationCase& turn = vl::test::OrientationCases()[c.Orientation - 1];
    vl::test::ExpectSeenUpright(*machine_.Current, turn, turn.Swapped ? expectH : expectW,
                                turn.Swapped ? expectW : expectH, "fitted");
  }
}

// Upright photos are resized while they decode, turned ones after: either way the pixels are those
// of the scaled decode resized by the machine.
TEST_F(GraphicMachineJpegTest, FittedLoadsGiveTheScaledDecodeResized) {
  const std::string plain = vl::test::RgbJpeg(vl::test::CornerMarkedPicture(1000, 700));
  for (int orientation : {1, 3, 6}) {
    const std::string file = Write("fit.jpg", vl::test::WithExifOrientation(plain, orientation));
    machine_.SetCurrentCopy(TGfxMachine::DecodeJpegFileScaled(file, 2));
    machine_.Resize(330, 330, true);
    const vl::Bitmap32 expected = *machine_.Current;
    machine_.LoadFromFileFitted(file, 330, 330);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_TRUE(*machine_.Current == expected) << orientation;
  }
}

TEST_F(GraphicMachineJpegTest, FittedLoadsOfOtherFilesKeepTheWholeLoadsVerdict) {
  const std::string broken = Write("broken.jpg", "no picture here");
  machine_.LoadFromFileFitted(broken, 160, 120);
  EXPECT_TRUE(machine_.LoadFailed);
  ASSERT_NE(machine_.Current, nullptr);  // the error picture, unshrunk

  machine_.LoadFromFileFitted((dir_ / "missing.jpg").string(), 160, 120);
  EXPECT_TRUE(machine_.LoadFailed);
  EXPECT_NE(machine_.LoadError.find("does not exist"), std::string::npos);
}

}  // namespace
