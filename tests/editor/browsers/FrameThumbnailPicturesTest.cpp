// The pictures of complex slides' thumbnails: how small a picture is decoded and what it stands for,
// which pictures a slide needs, what a pass keeps, and when a kept picture is of no use.
#include "editor/browsers/FrameThumbnailPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>

#include "FifoTraps.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObject_VL.h"

namespace {

using vl::browsers::FileStamp;
using vl::browsers::TFramePicture;
using vl::browsers::TFramePictureCache;
using vl::browsers::TFramePictureKey;

const FileStamp kStamp{1000, 45000.5};

TFramePictureKey Key(const std::string& path, QSize box, FileStamp stamp = kStamp, double scale = 0.1) {
  return {path, stamp, box, scale};
}

TFramePicture Picture(int width, int height) {
  return {{vl::Bitmap32(width, height, 0xFF112233u), {width * 10, height * 10}}, false, {}};
}

std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST(FramePictureCacheTest, APictureIsFoundOnlyForItsPathStampBoxAndScale) {
  TFramePictureCache cache;
  cache.Keep(Key("/p/a.jpg", QSize(400, 300)), Picture(40, 30));
  struct Case {
    TFramePictureKey key;
    bool found;
  };
  const Case cases[] = {
      {Key("/p/a.jpg", QSize(400, 300)), true},
      {Key("/p/b.jpg", QSize(400, 300)), false},
      {Key("/p/a.jpg", QSize(800, 600)), false},
      {Key("/p/a.jpg", QSize(400, 300), kStamp, 0.2), false},
  };
  for (const Case& c : cases) EXPECT_EQ(cache.Find(c.key) != nullptr, c.found) << c.key.Path;
  // A file changed since is decoded again; its old picture goes.
  EXPECT_EQ(cache.Find(Key("/p/a.jpg", QSize(400, 300), FileStamp{1001, 45000.5})), nullptr);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(FramePictureCacheTest, OverTheBoundTheLeastRecentlyUsedGo) {
  // Room for two 10 x 10 pictures.
  TFramePictureCache cache(2 * 10 * 10 * 4);
  const QSize box(100, 100);
  cache.Keep(Key("a", box), Picture(10, 10));
  cache.Keep(Key("b", box), Picture(10, 10));
  ASSERT_NE(cache.Find(Key("a", box)), nullptr);  // a is now the more recent
  cache.Keep(Key("c", box), Picture(10, 10));
  EXPECT_NE(cache.Find(Key("a", box)), nullptr);
  EXPECT_EQ(cache.Find(Key("b", box)), nullptr);
  EXPECT_NE(cache.Find(Key("c", box)), nullptr);
  // One picture over the bound alone is still kept: it is the one being shown.
  const TFramePicture& large = cache.Keep(Key("d", box), Picture(30, 30));
  EXPECT_EQ(large.Shown.Picture.Width(), 30);
  EXPECT_EQ(cache.Count(), 1);
}

// A picture is decoded no larger than the thumbnail shows it (within what the JPEG's DCT scales allow)
// and stands for the picture fitted to the object's box, whatever its format.
TEST(FramePictureDecodeTest, APictureIsDecodedSmallAndStandsForItsFitInTheBox) {
  const std::filesystem::path folder = vl::test::MakeTempDir("framepictures");
  const vl::Bitmap32 marked = vl::test::CornerMarkedPicture(800, 400);
  const std::string jpeg = WriteFile(folder / "wide.jpg", vl::test::RgbJpeg(marked));
  const std::string png = (folder / "wide.png").string();
  ASSERT_TRUE(marked.ToQImage().save(QString::fromStdString(png)));
  struct Case {
    std::string path;
    QSize box;
    double scale;
    vl::Point standsFor;
    int maxWidth;  // the most the decode may keep
  };
  const Case cases[] = {
      {jpeg, QSize(400, 400), 0.25, {400, 200}, 2 * 100},  // JPEG: DCT 1/4 gives 200 x 100 for 100 x 50
      {png, QSize(400, 400), 0.25, {400, 200}, 100},       // any other: shrunk to what is shown
      {jpeg, QSize(1600, 1600), 0.1, {800, 400}, 2 * 80},  // not enlarged: it stands for itself
  };
  for (const Case& c : cases) {
    const TFramePicture made =
        vl::browsers::DecodeFramePicture(vl::browsers::FramePictureKey(c.path, c.box, c.scale));
    ASSERT_FALSE(made.Failed) << c.path << ": " << made.Error;
    EXPECT_EQ(made.Shown.LayoutSize, c.standsFor) << c.path;
    const int shownWidth = static_cast<int>(c.standsFor.X * c.scale);
    EXPECT_GE(made.Shown.Picture.Width(), shownWidth) << c.path;
    EXPECT_LE(made.Shown.Picture.Width(), c.maxWidth) << c.path;
    EXPECT_EQ(made.Shown.Picture.Width() * 2, made.Shown.Picture.Height() * 4) << c.path;
  }
}

TEST(FramePictureDecodeTest, AFileThatCannotBeReadFailsWithTheReason) {
  const std::filesystem::path folder = vl::test::MakeTempDir("framepictures");
  const std::string cases[] = {(folder / "missing.jpg").string(),
                               WriteFile(folder / "damaged.jpg", "\xFF\xD8\xFF not a picture"),
                               WriteFile(folder / "empty.png", "")};
  for (const std::string& path : cases) {
    const TFramePicture made =
        vl::browsers::DecodeFramePicture(vl::browsers::FramePictureKey(path, {400, 300}, 0.1));
    EXPECT_TRUE(made.Failed) << path;
    EXPECT_FALSE(made.Error.empty()) << path;
    EXPECT_TRUE(made.Shown.Picture.Empty()) << path;
  }
}

// A complex slide's picture that is a FIFO (or a device) named like a JPEG: its thumbnail fails at once
// and says why, naming the file, instead of holding the strip's worker for good.
TEST(FramePictureDecodeTest, AFifoOrADeviceUnderAPicturesNameFailsAtOnceNamingIt) {
  const std::filesystem::path folder = vl::test::MakeTempDir("framepictures");
  vl::test::MakeFifo(folder / "pipe.jpg");
  std::filesystem::create_symlink("/dev/zero", folder / "zero.jpg");
  for (const char* name : {"pipe.jpg", "zero.jpg"}) {
    SCOPED_TRACE(name);
    TFramePicture made;
    EXPECT_TRUE(vl::test::ReturnsPromptly(
        [&] {
          made = vl::browsers::DecodeFramePicture(
              vl::browsers::FramePictureKey((folder / name).string(), {400, 300}, 0.1));
        },
        {folder / "pipe.jpg"}));
    EXPECT_TRUE(made.Failed);
    EXPECT_EQ(made.Error, std::string("The file \"") + name + "\" is not a regular file");
  }
}

// The pictures a slide needs beforehand are those its objects show shrunk to fit, each box once.
TEST(FramePictureKeysTest, OnlyPicturesShrunkToFitEachOnce) {
  TPrjDataSaved project;
  project.SetFrameWidth(800);
  project.SetFrameHeight(600);
  TFrameNodeData frame(project.Settings.get(), true);
  frame.SetFrameWidth(800);
  frame.SetFrameHeight(600);
  frame.Layout();
  vl::Control* border = frame.GetObject(1);
  auto add = [&](const std::string& file, int width, bool shrink, bool tile) {
    auto* image = dynamic_cast<TVLImageObject*>(frame.AddObject(TVLObject::TypeImage, border));
    image->SetNormPict_FileName(file);
    image->SetWidth(width);
    image->SetHeight(100);
    image->SetShrinkToFit(shrink);
    image->SetTile(tile);
  };
  add("/p/a.jpg", 200, true, false);
  add("/p/a.jpg", 200, true, false);   // the same picture in the same box
  add("/p/a.jpg", 300, true, false);   // another box
  add("/p/b.jpg", 200, false, false);  // shown at its own size
  add("/p/c.jpg", 200, true, true);    // tiled
  add("", 200, true, false);           // no file
  const std::vector<TFramePictureKey> keys = vl::browsers::FramePictureKeys(frame, 0.2);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].Path, "/p/a.jpg");
  EXPECT_EQ(keys[0].Box, QSize(200, 100));
  EXPECT_EQ(keys[1].Box, QSize(300, 100));
  EXPECT_DOUBLE_EQ(keys[1].Scale, 0.2);
}

}  // namespace
