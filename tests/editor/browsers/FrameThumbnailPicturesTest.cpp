// The pictures of complex slides' thumbnails: what a pass keeps, and when a kept picture is of no use.
#include "editor/browsers/FrameThumbnailPictures.h"

#include <gtest/gtest.h>

namespace {

using vl::browsers::FileStamp;
using vl::browsers::TFramePictureCache;

const FileStamp kStamp{1000, 45000.5};

TEST(FramePictureCacheTest, APictureIsFoundOnlyForItsPathStampAndBox) {
  TFramePictureCache cache;
  cache.Keep("/p/a.jpg", kStamp, QSize(40, 30), vl::Bitmap32(40, 30, 0xFF112233u));
  struct Case {
    const char* path;
    FileStamp stamp;
    QSize box;
    bool found;
  };
  const Case cases[] = {
      {"/p/a.jpg", kStamp, QSize(40, 30), true},
      {"/p/b.jpg", kStamp, QSize(40, 30), false},
      {"/p/a.jpg", kStamp, QSize(80, 60), false},
  };
  for (const Case& c : cases) EXPECT_EQ(cache.Find(c.path, c.stamp, c.box) != nullptr, c.found) << c.path;
  // A file changed since is decoded again; its old picture goes.
  EXPECT_EQ(cache.Find("/p/a.jpg", FileStamp{1001, 45000.5}, QSize(40, 30)), nullptr);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(FramePictureCacheTest, OverTheBoundTheLeastRecentlyUsedGo) {
  // Room for two 10 x 10 pictures.
  TFramePictureCache cache(2 * 10 * 10 * 4);
  cache.Keep("a", kStamp, QSize(10, 10), vl::Bitmap32(10, 10));
  cache.Keep("b", kStamp, QSize(10, 10), vl::Bitmap32(10, 10));
  ASSERT_NE(cache.Find("a", kStamp, QSize(10, 10)), nullptr);  // a is now the more recent
  cache.Keep("c", kStamp, QSize(10, 10), vl::Bitmap32(10, 10));
  EXPECT_NE(cache.Find("a", kStamp, QSize(10, 10)), nullptr);
  EXPECT_EQ(cache.Find("b", kStamp, QSize(10, 10)), nullptr);
  EXPECT_NE(cache.Find("c", kStamp, QSize(10, 10)), nullptr);
  // One picture over the bound alone is still kept: it is the one being shown.
  const vl::Bitmap32& large = cache.Keep("d", kStamp, QSize(30, 30), vl::Bitmap32(30, 30));
  EXPECT_EQ(large.Width(), 30);
  EXPECT_EQ(cache.Count(), 1);
}

}  // namespace
