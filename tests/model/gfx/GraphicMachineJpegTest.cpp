/*
 * Tests how the image machine reads JPEG files: EXIF orientation on whole loads and thumbnails,
 * CMYK and YCCK colours, fitted loads that must equal a whole load shrunk afterwards, one verdict
 * for hostile files across every decoding path, and the memory a scaled decode of a huge panorama
 * takes. The fixture writes each test's files into its own temporary folder and keeps one
 * TGfxMachine, whose Current picture, JpegWidth, JpegHeight, LoadFailed and LoadError are read
 * after each load.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "HostileJpegs.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "platform/picture/PictureLimits.h"

namespace {

using vl::test::NearColour;
using vl::test::OrientationCase;

class GraphicMachineJpegTest : public ::testing::Test {
 protected:
  // Writes the bytes under the test's folder and returns the full path for the machine to load.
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
    // The same file is loaded whole and then as a thumbnail; both must show the 48 by 32 marked
    // picture upright.
    vl::test::ExpectSeenUpright(*machine_.Current, c, 48, 32, "whole");

    machine_.ThumbnailMode = true;
    machine_.LoadFromFile(file);
    ASSERT_NE(machine_.Current, nullptr);
    // JpegWidth and JpegHeight give the size as seen: a quarter turn makes the stored 48 by 32
    // read 32 by 48.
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
  // OrientationCases() is indexed by orientation minus 1, so [5] is orientation 6; 350 by 250 is
  // the stored 1400 by 1000 at a quarter.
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
    // The expectation is built the slow way: a whole load, then Resize into the box with the third
    // argument true.
    machine_.Resize(c.BoxW, c.BoxH, true);
    const int expectW = machine_.Current->Width(), expectH = machine_.Current->Height();

    machine_.LoadFromFileFitted(file, c.BoxW, c.BoxH);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_FALSE(machine_.LoadFailed);
    EXPECT_EQ(machine_.Current->Width(), expectW);
    EXPECT_EQ(machine_.Current->Height(), expectH);
    const OrientationCase& turn = vl::test::OrientationCases()[c.Orientation - 1];
    // ExpectSeenUpright takes the size as stored, so for a quarter turn the fitted width and
    // height are passed swapped.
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
    // A decode at scale 2, for this 1000 by 700 photo half size, resized into 330 by 330 gives the
    // exact pixels the fitted load must match for upright, half-turned and quarter-turned files.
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
  // A missing file fails with an error saying it does not exist.
  EXPECT_NE(machine_.LoadError.find("does not exist"), std::string::npos);
}

// Every way the image machine reads a JPEG gives a hostile file one verdict: the whole load (the
// editor's display, vl-gfx, publishing), the Files tab's thumbnails, the fitted load (decoded and
// resized at once), the scaled decode (publishing's pictures) and the strip's fitted pictures.
TEST_F(GraphicMachineJpegTest, HostileFilesGetOneVerdictOnEveryPath) {
  // The picture, or nothing and why.
  using Load = std::function<std::optional<vl::Bitmap32>(const std::string& file, std::string& error)>;
  // Turns the machine's state after a load into the paths' common form: the picture, or nothing
  // with LoadError when LoadFailed is set; a null Current also gives nothing.
  const auto ofMachine = [this](std::string& error) -> std::optional<vl::Bitmap32> {
    error = machine_.LoadFailed ? machine_.LoadError : "";
    if (machine_.LoadFailed || machine_.Current == nullptr) return std::nullopt;
    return vl::Bitmap32(*machine_.Current);
  };
  const struct {
    const char* What;
    Load Read;
  } paths[] = {
      {"whole load",
       [&](const std::string& file, std::string& error) {
         machine_.ThumbnailMode = false;
         machine_.LoadFromFile(file);
         return ofMachine(error);
       }},
      {"thumbnail",
       [&](const std::string& file, std::string& error) {
         machine_.ThumbnailMode = true;
         machine_.LoadFromFile(file);
         return ofMachine(error);
       }},
      {"fitted load",
       [&](const std::string& file, std::string& error) {
         machine_.ThumbnailMode = false;
         machine_.LoadFromFileFitted(file, 20, 20);
         return ofMachine(error);
       }},
      {"scaled decode",
       [](const std::string& file, std::string& error) -> std::optional<vl::Bitmap32> {
         try {
           // The scaled decode throws on failure, so its message becomes the error.
           return TGfxMachine::DecodeJpegFileScaled(file, 2);
         } catch (const std::exception& e) {
           error = e.what();
           return std::nullopt;
         }
       }},
      {"strip",
       [](const std::string& file, std::string& error) -> std::optional<vl::Bitmap32> {
         // The strip reports failure through a non-empty error instead of an exception.
         vl::Bitmap32 picture = vl::DecodePictureFitted(file, 20, 20, error);
         if (!error.empty()) return std::nullopt;
         return picture;
       }},
  };
  // The reference file: a hostile file whose verdict is SamePicture must read exactly as this one
  // does on the same path.
  const std::string sound = Write("sound.jpg", vl::test::SoundJpeg());
  for (const vl::test::HostileJpeg& c : vl::test::HostileJpegs()) {
    const std::string file = Write(c.Name, c.Bytes);
    for (const auto& path : paths) {
      SCOPED_TRACE(c.Name + ", " + path.What);
      std::string error, soundError;
      const std::optional<vl::Bitmap32> picture = path.Read(file, error);
      switch (c.Verdict) {
        case vl::test::JpegVerdict::SamePicture: {
          ASSERT_TRUE(picture.has_value()) << error;
          const std::optional<vl::Bitmap32> expected = path.Read(sound, soundError);
          ASSERT_TRUE(expected.has_value()) << soundError;
          EXPECT_TRUE(*picture == *expected);
          break;
        }
        case vl::test::JpegVerdict::Damaged:
          EXPECT_FALSE(picture.has_value());
          // Damaged files must fail with the quoted path followed by is damaged; refused ones need
          // only some error.
          EXPECT_NE(error.find("\"" + file + "\" is damaged"), std::string::npos) << error;
          break;
        case vl::test::JpegVerdict::Refused:
          EXPECT_FALSE(picture.has_value());
          EXPECT_FALSE(error.empty());
          break;
      }
    }
  }
}

// Publishing decodes a JPEG panorama beyond the cap at a DCT scale from the file as it is read: the
// process grows by the scaled picture (2000 x 1500, 11.4 MB), not by the file (some 5 MB) as well.
// The decode runs in a child process, whose peak resident size is its own.
TEST(MachineJpeg, APanoramaBeyondTheCapIsDecodedScaledWithoutHoldingItsFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory and quarantine count in the resident size";
#endif
  const auto folder = vl::test::MakeTempDir("panorama");
  const auto jpeg = folder / "panorama.jpg";
  vl::test::WriteFileBytes(jpeg,
                           vl::test::OneColourJpeg(16000, 12000, vl::Color32FromARGB(255, 200, 60, 30)));
  // 16000 by 12000 is over the picture cap, so this file takes the scaled path being measured.
  ASSERT_GT(16000LL * 12000, vl::picture::MaxPicturePixels());
  // 2000 * 1500 * 4 / 1024 = 11718 KB for the 1/8 picture at four bytes a pixel; the limit below
  // allows 3 MB on top.
  const long pictureKb = 2000L * 1500 * 4 / 1024;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    // A decode that hangs is ended after 60 seconds; the parent then reads no full report and
    // fails.
    alarm(60);
    long report[2] = {-1, 0};
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
      std::fclose(f);
    }
    // Resident pages, the second field of /proc/self/statm, times the page size in KB: growth is
    // measured from this start.
    const long start = resident * (sysconf(_SC_PAGESIZE) / 1024);
    try {
      const vl::Bitmap32 picture = TGfxMachine::DecodeJpegFileScaled(jpeg.string(), 8);
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      // ru_maxrss is the child's peak in KB on Linux, so report[0] is the peak growth; an
      // exception leaves it at -1.
      report[0] = usage.ru_maxrss - start;
      report[1] = picture.Width() == 2000 && picture.Height() == 1500 &&
                  NearColour(picture.Pixel(1000, 750), vl::Color32FromARGB(255, 200, 60, 30), 6);
    } catch (...) {
    }
    const bool written = write(fds[1], report, sizeof report) == static_cast<ssize_t>(sizeof report);
    // _exit skips the atexit handlers and static destructors the forked copy of the test program
    // would otherwise run.
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  long report[2] = {-1, 0};
  const bool read = ::read(fds[0], report, sizeof report) == static_cast<ssize_t>(sizeof report);
  close(fds[0]);
  // Collects the finished child before the asserts so it does not linger as a zombie.
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(read);
  ASSERT_GE(report[0], 0) << "the decode failed";
  EXPECT_TRUE(report[1]) << "the picture is not the panorama at 1/8";
  EXPECT_LT(report[0], pictureKb + 3 * 1024) << "the decode took " << report[0] / 1024 << " MB";
}

}  // namespace
