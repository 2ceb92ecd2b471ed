// The thumbnail workers against files that would hold a reader for good: a link that flips between a
// picture and a FIFO never blocks a worker, and closing the view never waits for good on a job that
// cannot end.
#include "editor/browsers/ThumbnailWorkers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "DamagedPictures.h"
#include "FifoTraps.h"
#include "TestEnvironment.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace fs = std::filesystem;
using vl::browsers::MadeThumbnail;
using vl::browsers::ThumbnailOutcome;
using vl::browsers::ThumbnailRequest;
using vl::browsers::TThumbnailWorkers;

namespace {

ThumbnailRequest RequestFor(const std::string& path) {
  ThumbnailRequest request;
  request.Path = path;
  request.View = {160, 120};
  request.JpegBox = {160, 120};
  request.ClockMs = [] { return std::int64_t{0}; };
  request.Make = vl::browsers::DecodeThumbnail;
  return request;
}

// Every outcome the workers hand back, taken as they come. Made before the workers, so it outlives
// their ready notices.
class Collector {
 public:
  void Attach(TThumbnailWorkers& workers) {
    workers.OnReady = [this] {
      const std::lock_guard lock(mutex_);
      ++notices_;
      changed_.notify_all();
    };
  }
  // False when not all came within the bound.
  bool TakeAll(TThumbnailWorkers& workers, std::size_t count, std::vector<ThumbnailOutcome>& outcomes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      std::uint64_t seen = 0;
      {
        const std::lock_guard lock(mutex_);
        seen = notices_;
      }
      for (auto& [ticket, outcome] : workers.TakeReady()) outcomes.push_back(std::move(outcome));
      if (outcomes.size() >= count) return true;
      std::unique_lock lock(mutex_);
      if (!changed_.wait_until(lock, deadline, [&] { return notices_ != seen; })) return false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t notices_ = 0;
};

// The Files tab shows a folder whose links point at a JPEG when looked at and at a FIFO when opened,
// back and forth: every thumbnail comes back, a picture or a refusal that names the file.
TEST(ThumbnailWorkers, LinksFlippingBetweenAPictureAndAFifoNeverHoldAWorker) {
  const fs::path dir = vl::test::MakeTempDir("flip");
  vl::test::WriteFileBytes(dir / "photo.jpg", vl::test::BusyJpeg());
  vl::test::MakeFifo(dir / "pipe.jpg");
  fs::create_symlink("photo.jpg", dir / "to-photo");
  fs::create_symlink("pipe.jpg", dir / "to-pipe");
  constexpr int kLinks = 8;
  for (int i = 0; i < kLinks; ++i)
    fs::copy_symlink(dir / "to-photo", dir / ("link" + std::to_string(i) + ".jpg"));
  constexpr std::size_t kRequests = 400;
  std::size_t pictures = 0;
  bool all = false;
  const bool prompt = vl::test::ReturnsPromptly(
      [&] {
        std::jthread flipper([&](std::stop_token stop) {
          for (int n = 0; !stop.stop_requested(); ++n) {
            const fs::path next = dir / "next";
            fs::copy_symlink(dir / (n % 2 ? "to-photo" : "to-pipe"), next);
            fs::rename(next, dir / ("link" + std::to_string(n / 2 % kLinks) + ".jpg"));
          }
        });
        Collector collector;
        TThumbnailWorkers workers(8);
        collector.Attach(workers);
        for (std::size_t i = 0; i < kRequests; ++i)
          workers.Submit(RequestFor((dir / ("link" + std::to_string(i % kLinks) + ".jpg")).string()));
        std::vector<ThumbnailOutcome> outcomes;
        all = collector.TakeAll(workers, kRequests, outcomes);
        flipper.request_stop();
        for (const ThumbnailOutcome& outcome : outcomes) {
          if (!outcome.Made.Failed) {
            ++pictures;
            EXPECT_FALSE(outcome.Made.Picture.isNull());
          } else {
            EXPECT_NE(outcome.Made.Error.find("is not a regular file"), std::string::npos)
                << outcome.Made.Error;
            EXPECT_NE(outcome.Made.Error.find("link"), std::string::npos) << outcome.Made.Error;
          }
        }
      },
      {dir / "pipe.jpg"});
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(all);
  EXPECT_GT(pictures, 0u);
}

// A job that cannot end (a decoder stuck on a file) must not hold the close of the view, the project
// or the program: the workers go within a bound and the job ends on its own later.
TEST(ThumbnailWorkers, StoppingNeverWaitsForGoodOnAJobThatCannotEnd) {
  const fs::path dir = vl::test::MakeTempDir("stuck");
  vl::test::WriteFileBytes(dir / "photo.jpg", vl::test::BusyJpeg());
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, closed = false, open = false, left = false;
  };
  const auto gate = std::make_shared<Gate>();
  ThumbnailRequest request = RequestFor((dir / "photo.jpg").string());
  request.Make = [gate](const std::string&, QSize, QSize) {
    std::unique_lock lock(gate->mutex);
    gate->entered = true;
    gate->changed.notify_all();
    gate->changed.wait(lock, [&] { return gate->open; });
    gate->left = true;
    gate->changed.notify_all();
    return MadeThumbnail{};
  };
  auto workers = std::make_unique<TThumbnailWorkers>(2);
  workers->OnReady = [] {};
  workers->Submit(request);
  {
    std::unique_lock lock(gate->mutex);
    ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->entered; }));
  }
  const auto start = std::chrono::steady_clock::now();
  std::thread closer([&] {
    workers.reset();
    const std::lock_guard lock(gate->mutex);
    gate->closed = true;
    gate->changed.notify_all();
  });
  std::unique_lock lock(gate->mutex);
  // The close must end while the job still cannot; only then is the job let go.
  const bool closed = gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->closed; });
  gate->open = true;
  gate->changed.notify_all();
  lock.unlock();
  closer.join();
  EXPECT_TRUE(closed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  lock.lock();
  // The job let go ends on its own, touching nothing of the workers that are gone.
  EXPECT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->left; }));
}

}  // namespace
