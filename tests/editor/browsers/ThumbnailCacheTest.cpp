// The thumbnail cache: its file names, what gets cached, and when a cached picture is used.
#include "editor/browsers/ThumbnailCache.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <QString>

#include "BrowserTestSupport.h"
#include "TestEnvironment.h"
#include "editor/browsers/ImageNodeView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/ThumbnailJob.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/NodeData_Prj.h"

namespace {

namespace fs = std::filesystem;
using vl::browsers::CacheFileName;
using vl::browsers::FileStamp;

TEST(ThumbnailCacheName, Table) {
  const TDateTime noon = 45000.5;  // 2023-03-15 12:00:00
  struct Case {
    std::string path;
    FileStamp stamp;
    std::string name;
  } cases[] = {
      {"/pics/a.b.jpg", {1234, noon}, "+pics+a'b'jpg12342023 03 15 12 00 00.VLT"},
      {"C:\\Pics\\a.b.jpg", {1234, noon}, "C-+Pics+a'b'jpg12342023 03 15 12 00 00.VLT"},
      {"/x/y.png", {0, 0}, "+x+y'png01899 12 30 00 00 00.VLT"},
      // A time a hair before midnight rounds to the next day, not to 24:00:00.
      {"/x/y.png", {7, 45000.9999999}, "+x+y'png72023 03 16 00 00 00.VLT"},
      // Ordinary paths keep the names they always had, so caches made before stay valid.
      {"/home/ann/Pictures/2023-03-15 beach (1).jpg",
       {1234, noon},
       "+home+ann+Pictures+2023-03-15 beach (1)'jpg12342023 03 15 12 00 00.VLT"},
      {"/fotos/caf\xC3\xA9 & co_2.png", {5, noon}, "+fotos+caf\xC3\xA9 & co_2'png52023 03 15 12 00 00.VLT"},
      // A character that stands for another one in names is written as its code.
      {"/x/a+b.png", {5, noon}, "+x+a%2Bb'png52023 03 15 12 00 00.VLT"},
  };
  for (const Case& c : cases) EXPECT_EQ(CacheFileName(c.path, c.stamp), c.name) << c.path;
}

TEST(ThumbnailCacheName, LongPathsGetAHashAndStayDistinct) {
  const std::string folder = "/" + std::string(300, 'd') + "/";
  const FileStamp stamp{99, 45000.5};
  const std::string a = CacheFileName(folder + "a.jpg", stamp);
  const std::string b = CacheFileName(folder + "b.jpg", stamp);
  EXPECT_LE(a.size(), 255u);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(0, 5), "+dddd");
  EXPECT_EQ(a.substr(a.size() - 25), "992023 03 15 12 00 00.VLT");
  // A multi-byte character is never cut in half.
  std::string accents = "/d";
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  const std::string name = CacheFileName(accents, stamp);
  EXPECT_LE(name.size(), 255u);
  EXPECT_EQ(QString::fromUtf8(name.c_str()).toUtf8().toStdString(), name);
}

// Paths that differ only where the name writes one character for another get names of their own.
TEST(ThumbnailCacheName, LookAlikePathsGetDistinctNames) {
  const FileStamp stamp{99, 45000.5};
  // A long path's name ends in a hash after "~"; a short path made of its start and that hash.
  const std::string longPath = "/" + std::string(300, 'd') + "/a.jpg";
  std::string lookAlike = CacheFileName(longPath, stamp);
  lookAlike.resize(lookAlike.size() - std::string("992023 03 15 12 00 00.VLT").size());
  lookAlike.front() = '/';
  ASSERT_NE(lookAlike.find('~'), std::string::npos);
  const std::pair<std::string, std::string> pairs[] = {
      {"/d/a+b.jpg", "/d/a/b.jpg"}, {"/d/a\\b.jpg", "/d/a/b.jpg"},  {"/d/a:b.jpg", "/d/a-b.jpg"},
      {"/d/a'b.jpg", "/d/a.b.jpg"}, {"/d/a%2Bb.jpg", "/d/a+b.jpg"}, {"C:\\d\\a+b.jpg", "C:\\d\\a\\b.jpg"},
      {lookAlike, longPath},
  };
  for (const auto& [one, other] : pairs)
    EXPECT_NE(CacheFileName(one, stamp), CacheFileName(other, stamp)) << one;
}

std::unique_ptr<TVLNodeIconView> ViewOf(const fs::path& path) {
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::ProduceNodeData(path.string(), TDefaultPrjProperties::GetInstance(), nullptr);
  return std::unique_ptr<TVLNodeIconView>(CreateNodeIconView(node.release(), nullptr, true));
}

std::string CachePathOf(const vl::test::ThumbnailRig& rig, const fs::path& source) {
  return vl::browsers::TThumbnailCache(rig.CacheFolder)
      .PathOf(source.string(), vl::browsers::ReadFileStamp(source.string()));
}

TEST(ThumbnailCache, OnlyLoadsSlowerThan30MsAreCached) {
  for (int ms : {30, 31}) {
    vl::test::ThumbnailRig rig;
    const fs::path picture = vl::test::MakeTempDir("pics") / "big.bmp";
    vl::test::WriteBmp(picture, 640, 480);
    rig.DecodeMs = ms;
    auto view = ViewOf(picture);
    EXPECT_TRUE(view->LoadThumbnail());
    EXPECT_TRUE(view->Scaled());
    // The view was not made by the file finder: it reads the file's size and time itself.
    EXPECT_EQ(fs::exists(CachePathOf(rig, picture)), ms == 31) << ms << " ms";
  }
}

// A request without a cache folder (the strip's pictures of complex slides) reads no cache and saves
// none, however slow: the folder must not fall back to the root.
TEST(ThumbnailCache, ARequestWithoutACacheFolderUsesNone) {
  const fs::path picture = vl::test::MakeTempDir("pics") / "big.bmp";
  vl::test::WriteBmp(picture, 640, 480);
  vl::browsers::ThumbnailRequest request;
  request.Path = picture.string();
  request.Stamp = vl::browsers::ReadFileStamp(request.Path);
  std::int64_t now = 0;
  request.ClockMs = [&now] { return now += 100; };
  int made = 0;
  request.Make = [&made](const std::string&, QSize, QSize) {
    ++made;
    vl::browsers::MadeThumbnail thumbnail;
    thumbnail.Picture = QImage(16, 12, QImage::Format_RGB32);
    return thumbnail;  // scaled, and slow by the clock
  };
  const vl::browsers::ThumbnailOutcome outcome = vl::browsers::RunThumbnailJob(request);
  EXPECT_EQ(outcome.From, vl::browsers::ThumbnailOutcome::Source::Made);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(outcome.CacheError.empty());
  EXPECT_FALSE(fs::exists(vl::browsers::TThumbnailCache("").PathOf(request.Path, request.Stamp)));
}

TEST(ThumbnailCache, PicturesAtTheirOwnSizeAreNeverCached) {
  vl::test::ThumbnailRig rig;
  const fs::path picture = vl::test::MakeTempDir("pics") / "small.bmp";
  vl::test::WriteBmp(picture, 156, 116);
  rig.DecodeMs = 500;
  auto view = ViewOf(picture);
  view->LoadThumbnail();
  EXPECT_FALSE(view->Scaled());
  EXPECT_FALSE(fs::exists(CachePathOf(rig, picture)));
}

TEST(ThumbnailCache, ASameSizeSourceOlderThanTheCacheShowsTheCachedPicture) {
  vl::test::ThumbnailRig rig;
  rig.DecodeMs = 50;
  const fs::path picture = vl::test::MakeTempDir("pics") / "a.bmp";
  vl::test::WriteBmp(picture, 640, 480, 0xFFFF0000u);
  // One fixed time for both versions of the file, whatever the clock does meanwhile.
  const std::time_t past = std::time(nullptr) - 100;
  vl::test::SetMtimeAt(picture, past);
  auto first = ViewOf(picture);
  first->LoadThumbnail();
  ASSERT_TRUE(fs::exists(CachePathOf(rig, picture)));

  // Garbage of the same size with the same (older) time: the name and the stamp still match.
  const auto size = fs::file_size(picture);
  vl::test::WriteFileBytes(picture, std::string(size, 'x'));
  vl::test::SetMtimeAt(picture, past);
  auto second = ViewOf(picture);
  EXPECT_FALSE(second->LoadThumbnail());  // from the cache
  EXPECT_EQ(rig.Decodes, 1);
  EXPECT_EQ(second->Thumbnail().size(), first->Thumbnail().size());
  EXPECT_EQ(second->Thumbnail().pixelColor(10, 10), QColor(255, 0, 0));
}

TEST(ThumbnailCache, AStaleCacheFileIsRebuilt) {
  vl::test::ThumbnailRig rig;
  rig.DecodeMs = 50;
  const fs::path picture = vl::test::MakeTempDir("pics") / "a.bmp";
  vl::test::WriteBmp(picture, 640, 480, 0xFF00FF00u);
  const std::time_t past = std::time(nullptr) - 50;
  vl::test::SetMtimeAt(picture, past);
  auto first = ViewOf(picture);
  first->LoadThumbnail();
  const std::string cached = CachePathOf(rig, picture);
  ASSERT_TRUE(fs::exists(cached));
  // The cache file is older than its source (the source was replaced within the same second).
  vl::test::SetMtime(cached, -200);
  vl::test::WriteBmp(picture, 640, 480, 0xFF0000FFu);
  vl::test::SetMtimeAt(picture, past);
  auto second = ViewOf(picture);
  EXPECT_TRUE(second->LoadThumbnail());
  EXPECT_EQ(rig.Decodes, 2);
  EXPECT_EQ(second->Thumbnail().pixelColor(10, 10), QColor(0, 0, 255));
  EXPECT_GE(fs::last_write_time(cached), fs::last_write_time(picture));
}

// A picture whose path looks like another's in the cache's names, with the same size and time, shows
// its own picture, not the other's cached one.
TEST(ThumbnailCache, LookAlikePathsShowTheirOwnPictures) {
  const std::pair<std::string, std::string> pairs[] = {
      {"a+b.bmp", "a/b.bmp"}, {"a\\b.bmp", "a/b.bmp"}, {"a:b.bmp", "a-b.bmp"}, {"a'b.bmp", "a.b.bmp"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first + " then " + second);
    vl::test::ThumbnailRig rig;
    rig.DecodeMs = 50;
    const fs::path dir = vl::test::MakeTempDir("pics");
    fs::create_directories((dir / second).parent_path());
    vl::test::WriteBmp(dir / first, 640, 480, 0xFFFF0000u);
    vl::test::WriteBmp(dir / second, 640, 480, 0xFF0000FFu);
    const std::time_t past = std::time(nullptr) - 100;
    vl::test::SetMtimeAt(dir / first, past);
    vl::test::SetMtimeAt(dir / second, past);

    auto red = ViewOf(dir / first);
    EXPECT_TRUE(red->LoadThumbnail());
    ASSERT_TRUE(fs::exists(CachePathOf(rig, dir / first)));
    auto blue = ViewOf(dir / second);
    EXPECT_TRUE(blue->LoadThumbnail());  // made, not taken from the other's cache file
    EXPECT_EQ(blue->Thumbnail().pixelColor(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(red->Thumbnail().pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(rig.Decodes, 2);
  }
}

}  // namespace
