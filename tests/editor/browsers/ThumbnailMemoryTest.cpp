// Thumbnails of huge pictures in small files: a PNG of any kind (16-bit, interlaced) is shrunk as it
// is decoded, so its thumbnail costs little memory whatever the picture's size, and its pixels are
// right; the thumbnail workers share one decode budget, and a stop ends a job's wait for it.
#include <algorithm>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "BrowserTestSupport.h"
#include "JpegFixtures.h"
#include "PngFixtures.h"
#include "ResidentMemory.h"
#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/browsers/ThumbnailWorkers.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/PictureLimits.h"

namespace {

using namespace std::chrono_literals;
using vl::test::PngColour;
using vl::test::PngLayout;

// What a thumbnail decode in a child process reports back.
struct ChildReport {
  bool failed = true;
  int width = 0, height = 0;
  std::uint32_t centre = 0;
  long grownKb = -1;  // the peak resident size above the one at the decode's start
};

using vl::test::ResidentKb;

// The thumbnail made in a child process of its own, whose peak resident size starts at what it
// inherited: its growth is what the decode took, whatever this process did before. A small picture of
// the same kind thumbnailed first (warm, a few pixels, so its own peak is no more than that) brings in
// the decoder's code, which every thumbnail pays once and which would otherwise count as the decode's.
ChildReport ThumbnailInChild(const std::string& path, QSize view, const std::string& warm = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(120);  // a decode that hangs ends the child
    ChildReport report;
    if (!warm.empty()) (void)vl::browsers::DecodeThumbnail(warm, view, view);
    const long start = ResidentKb();
    const vl::browsers::MadeThumbnail made = vl::browsers::DecodeThumbnail(path, view, view);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report.failed = made.Failed;
    report.width = made.Picture.width();
    report.height = made.Picture.height();
    if (!made.Picture.isNull()) report.centre = made.Picture.pixel(report.width / 2, report.height / 2);
    // The kernel counts resident pages per thread and adds them up lazily, so a decode that takes
    // next to nothing can read a few pages below where it started.
    report.grownKb = std::max(0L, usage.ru_maxrss - start);
    const bool written = write(fds[1], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  ChildReport report;
  pollfd ready{fds[0], POLLIN, 0};
  if (pid > 0 && poll(&ready, 1, 150000) == 1 && read(fds[0], &report, sizeof report) != sizeof report)
    report = {};
  close(fds[0]);
  if (pid > 0) {
    kill(pid, SIGKILL);  // already gone unless it hangs
    waitpid(pid, nullptr, 0);
  }
  return report;
}

TEST(ThumbnailMemory, HugePngsOfEveryKindBecomeThumbnailsInLittleMemory) {
  struct Case {
    int width, height;
    PngLayout layout;
  };
  // Whole, each would take 100 MB to 700 MB; the files are small, the rows barely change.
  const Case cases[] = {
      {11000, 12000, {PngColour::Grey, 8}},
      {4000, 4000, {PngColour::Rgba, 16}},
      {4000, 4000, {PngColour::Rgb, 8, true}},
      {4000, 3000, {PngColour::GreyAlpha, 16, true}},
      {4000, 4000, {PngColour::Palette, 8, true, true}},
  };
  const auto folder = vl::test::MakeTempDir("huge");
  for (const Case& c : cases) {
    SCOPED_TRACE(vl::test::PngLayoutName(c.layout) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    // A vertical ramp, opaque: the thumbnail's centre is half way up it.
    const auto path = folder / "huge.png";
    vl::test::WriteFileBytes(path, vl::test::MakePng(
                                       c.width, c.height, c.layout,
                                       [&c](int, int y) {
                                         const int v = y * 255 / (c.height - 1);
                                         return vl::Color32FromARGB(255, 255 - v, v, 0x40);
                                       },
                                       1));
    ASSERT_LT(std::filesystem::file_size(path), 4u << 20);
    const ChildReport made = ThumbnailInChild(path.string(), QSize(160, 120));
    ASSERT_FALSE(made.failed);
    EXPECT_TRUE(made.width == 160 || made.height == 120) << made.width << " x " << made.height;
    EXPECT_LE(made.width, 160);
    EXPECT_LE(made.height, 120);
    EXPECT_NEAR(made.width * c.height, made.height * c.width, c.height);
    EXPECT_GE(made.grownKb, 0);
    EXPECT_LT(made.grownKb, 40 * 1024) << "the decode took " << made.grownKb / 1024 << " MB";
    if (c.layout.Colour == PngColour::Palette) continue;  // its colours are the palette's, not the ramp's
    EXPECT_NEAR(qGreen(made.centre), 128, 4);
    if (c.layout.Colour == PngColour::Rgb || c.layout.Colour == PngColour::Rgba) {
      EXPECT_NEAR(qRed(made.centre), 127, 4);
      EXPECT_NEAR(qBlue(made.centre), 0x40, 2);
    }
  }
}

// A stitched panorama of 300 megapixels, beyond what a whole decode may hold, gets its thumbnail in the
// memory of a few rows; so does a JPEG beyond the cap, decoded at the DCT scale that brings it within
// (a lowered cap stands for the machine's there, so the file is quick to write).
TEST(ThumbnailMemory, PicturesBeyondTheCapGetTheirThumbnailsInLittleMemory) {
  const auto folder = vl::test::MakeTempDir("panorama");
  const auto png = folder / "panorama.png";
  vl::test::WriteFileBytes(png, vl::test::MakePng(20000, 15000, {PngColour::Grey, 8}, [](int, int) {
                             return vl::Color32FromARGB(255, 90, 90, 90);
                           }));
  ASSERT_LT(std::filesystem::file_size(png), 4u << 20);
  const ChildReport fromPng = ThumbnailInChild(png.string(), QSize(160, 120));
  ASSERT_FALSE(fromPng.failed);
  EXPECT_EQ(fromPng.width, 160);
  EXPECT_EQ(fromPng.height, 120);
  EXPECT_EQ(fromPng.centre, qRgb(90, 90, 90));
  EXPECT_GE(fromPng.grownKb, 0);
  EXPECT_LT(fromPng.grownKb, 40 * 1024) << "the decode took " << fromPng.grownKb / 1024 << " MB";

  const auto jpeg = folder / "panorama.jpg";
  QImage picture(4000, 3000, QImage::Format_RGB32);
  picture.fill(qRgb(200, 60, 30));
  ASSERT_TRUE(picture.save(QString::fromStdString(jpeg.string()), "JPG", 90));
  const std::int64_t cap = vl::picture::MaxPicturePixels();
  vl::picture::SetMaxPicturePixels(std::int64_t{1} << 22);
  const ChildReport fromJpeg = ThumbnailInChild(jpeg.string(), QSize(160, 120));
  vl::picture::SetMaxPicturePixels(cap);
  ASSERT_FALSE(fromJpeg.failed);
  EXPECT_EQ(fromJpeg.width, 160);
  EXPECT_EQ(fromJpeg.height, 120);
  EXPECT_NEAR(qRed(fromJpeg.centre), 200, 6);
  EXPECT_NEAR(qGreen(fromJpeg.centre), 60, 6);
  EXPECT_NEAR(qBlue(fromJpeg.centre), 30, 6);
}

// A JPEG panorama of 192 megapixels beyond the cap: its thumbnail is shrunk from the rows as they
// are read from the file and decode, so neither the file (some 5 MB) nor its 1/8 decode (12 MB) nor a
// 256-colour copy of it is ever held.
TEST(ThumbnailMemory, AJpegBeyondTheCapGetsItsThumbnailWithoutHoldingItsScaledDecode) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory and quarantine count in the resident size";
#endif
  const auto folder = vl::test::MakeTempDir("jpegpanorama");
  const auto jpeg = folder / "panorama.jpg";
  vl::test::WriteFileBytes(jpeg,
                           vl::test::OneColourJpeg(16000, 12000, vl::Color32FromARGB(255, 200, 60, 30)));
  ASSERT_GT(16000LL * 12000, vl::picture::MaxPicturePixels());
  const auto fileKb = static_cast<long>(std::filesystem::file_size(jpeg) / 1024);
  ASSERT_LT(fileKb, 8 * 1024);
  const auto small = folder / "small.jpg";
  vl::test::WriteFileBytes(small, vl::test::OneColourJpeg(32, 24, vl::Color32FromARGB(255, 20, 60, 200)));
  const ChildReport made = ThumbnailInChild(jpeg.string(), QSize(160, 120), small.string());
  ASSERT_FALSE(made.failed);
  EXPECT_EQ(made.width, 160);
  EXPECT_EQ(made.height, 120);
  EXPECT_NEAR(qRed(made.centre), 200, 6);
  EXPECT_NEAR(qGreen(made.centre), 60, 6);
  EXPECT_NEAR(qBlue(made.centre), 30, 6);
  EXPECT_GE(made.grownKb, 0);
  EXPECT_LT(made.grownKb, fileKb * 3 / 4) << "the decode took " << made.grownKb / 1024 << " MB";
}

// The shared budget's accounting, reset for the test and put back at its end.
class SharedBudget {
 public:
  explicit SharedBudget(std::int64_t limit) : limit_(Budget().Limit()) {
    Budget().SetLimit(limit);
    Budget().ResetHighWater();
  }
  ~SharedBudget() { Budget().SetLimit(limit_); }
  static vl::picture::TDecodeBudget& Budget() { return vl::picture::TDecodeBudget::Shared(); }

 private:
  std::int64_t limit_;
};

TEST(ThumbnailMemory, WorkersTogetherStayWithinTheDecodeBudget) {
  const vl::test::ThumbnailRig rig;
  const auto folder = vl::test::MakeTempDir("many");
  // Each bitmap decodes whole: 2 MB of pixels and a working copy; the budget lets two in at a time.
  const std::int64_t each = 800 * 640 * 8;
  const SharedBudget budget(2 * each + each / 2);
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    paths.push_back((folder / ("p" + std::to_string(i) + ".bmp")).string());
    vl::test::WriteBmp(paths.back(), 800, 640, 0xFF000000u + static_cast<std::uint32_t>(i) * 0x101010u);
  }
  vl::browsers::TThumbnailWorkers workers(4);
  for (const std::string& path : paths)
    workers.Submit(vl::browsers::MakeThumbnailRequest(path, {}, QSize(160, 120)));
  std::vector<std::pair<std::uint64_t, vl::browsers::ThumbnailOutcome>> done;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (done.size() < paths.size() && std::chrono::steady_clock::now() < until) {
    for (auto& ready : workers.TakeReady()) done.push_back(std::move(ready));
    std::this_thread::yield();
  }
  ASSERT_EQ(done.size(), paths.size());
  for (const auto& [ticket, outcome] : done) EXPECT_FALSE(outcome.Made.Failed) << outcome.Made.Error;
  // Every decode reserved its picture, and never more than the budget was held at once.
  EXPECT_GE(SharedBudget::Budget().HighWater(), each);
  EXPECT_LE(SharedBudget::Budget().HighWater(), 2 * each + each / 2);
  EXPECT_EQ(SharedBudget::Budget().Held(), 0);
}

TEST(ThumbnailMemory, StoppingTheWorkersEndsAJobWaitingForTheBudget) {
  const vl::test::ThumbnailRig rig;
  const auto folder = vl::test::MakeTempDir("stop");
  const auto path = folder / "p.bmp";
  vl::test::WriteBmp(path, 400, 300);
  const SharedBudget budget(1000);
  // Another decode holds the whole budget: the worker's job has to wait for it.
  auto full = SharedBudget::Budget().Reserve(1000);
  auto workers = std::make_unique<vl::browsers::TThumbnailWorkers>(1);
  workers->Submit(vl::browsers::MakeThumbnailRequest(path.string(), {}, QSize(160, 120)));
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (SharedBudget::Budget().Waiting() == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  ASSERT_EQ(SharedBudget::Budget().Waiting(), 1);
  auto stopped = std::async(std::launch::async, [&workers] { workers.reset(); });
  const bool promptly = stopped.wait_for(10s) == std::future_status::ready;
  full = {};  // lets a stop that did not end the wait finish, so the test ends either way
  stopped.wait();
  EXPECT_TRUE(promptly) << "the stop waited for the budget";
  EXPECT_EQ(SharedBudget::Budget().Waiting(), 0);
}

}  // namespace
