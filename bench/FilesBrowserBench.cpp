// The Files browser on the folder of generated camera pictures (40 distinct JPEGs of 2 to 24
// megapixels with a camera's EXIF, some turned by their orientation): the time from the folder change
// to the last thumbnail, through the idle pump as the editor runs it (a search, then one thumbnail per
// pass), with an empty thumbnail cache; and, as the peer, `vipsthumbnail` making 160x120 thumbnails of
// the same files. The longest idle passes are reported too: a thumbnail pass is how long the window
// can stall (the search pass serves events while it runs). The cache and the peer's thumbnails go to
// the run's own folder in the temporary folder, removed when the run ends.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "EveryCore.h"
#include "QtBenchMain.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "platform/widgets/IdlePump.h"

namespace {

namespace fs = std::filesystem;

const fs::path& PictureFolder() {
  static const fs::path folder = [] {
    vl::bench::CameraPictures();
    return fs::path(vl::bench::CameraPicturesFolder());
  }();
  return folder;
}

int PictureCount() {
  return static_cast<int>(vl::bench::CameraPictures().size());
}

double ourMs = 0, peerMs = 0;

void BM_FilesBrowserToLastThumbnail(benchmark::State& state) {
  const fs::path& folder = PictureFolder();
  double longestSearchMs = 0, longestThumbnailMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path cache = vl::bench::Folder() / "cache";
    fs::remove_all(cache);
    vl::browsers::Thumbnails().CacheFolder = cache.string();
    TFilesView view;
    view.resize(800, 600);
    view.show();
    vl::IdlePump pump;
    QElapsedTimer pass;
    pump.SetHandler([&] {
      // The search pass serves events while it runs; a thumbnail pass does not.
      double& longest = view.Step() == 0 ? longestSearchMs : longestThumbnailMs;
      pass.start();
      view.IdleStep();
      longest = std::max(longest, pass.nsecsElapsed() / 1e6);
    });
    view.OnIdleWorkPending = [&pump] { pump.Kick(); };
    QElapsedTimer clock;
    state.ResumeTiming();
    clock.start();
    view.SetFolder(folder.string(), false);
    while (view.IdleWorkActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ourMs = clock.nsecsElapsed() / 1e6;
    if (view.Count() != PictureCount()) state.SkipWithError("not every picture was listed");
  }
  state.counters["pictures"] = PictureCount();
  state.counters["longest_search_pass_ms"] = longestSearchMs;
  state.counters["longest_thumbnail_pass_ms"] = longestThumbnailMs;
}

void BM_VipsThumbnailPeer(benchmark::State& state) {
  const QString vips = QStandardPaths::findExecutable("vipsthumbnail");
  if (vips.isEmpty()) {
    std::printf("The peer vipsthumbnail is missing (Debian package libvips-tools).\n");
    state.SkipWithError("vipsthumbnail is missing");
    return;
  }
  const fs::path& folder = PictureFolder();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = vl::bench::Folder() / "vips";
    fs::remove_all(out);
    fs::create_directories(out);
    QStringList arguments{"-s", "160x120", "-o", QString::fromStdString((out / "%s.jpg").string())};
    for (const auto& entry : fs::directory_iterator(folder))
      arguments << QString::fromStdString(entry.path().string());
    QElapsedTimer clock;
    state.ResumeTiming();
    clock.start();
    if (QProcess::execute(vips, arguments) != 0) state.SkipWithError("vipsthumbnail failed");
    peerMs = clock.nsecsElapsed() / 1e6;
  }
}

BENCHMARK(BM_FilesBrowserToLastThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VipsThumbnailPeer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The Files tab on distinct camera-like 12-megapixel JPEGs (every file its own picture: smooth scenes
// with edges and sensor noise, about 3 MB each, made once into the benchmark program's folder), beside
// `djpeg -scale 1/8` run on every core through `xargs -P` over the same files. One row runs both, the
// peer first, so the ratio compares figures taken under the same load. Also reported: the peak
// resident memory of the run (the high-water mark is reset just before it) and the longest wait of a
// 10 ms timer on the window's thread while the thumbnails were made (how long a click could wait).

namespace {

void CameraLikePicture(QImage& picture, int seed) {
  std::uint32_t noise = 2463534242u + static_cast<std::uint32_t>(seed) * 7919u;
  const double fx = 0.0011 + 0.0003 * (seed % 7), fy = 0.0017 + 0.0002 * (seed % 5);
  const int boxX = 500 + seed * 37 % 2500, boxY = 400 + seed * 53 % 1800;
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const int grain = static_cast<int>(noise & 15) - 8;
      const bool inBox = x >= boxX && x < boxX + 900 && y >= boxY && y < boxY + 700;
      const double s = std::sin(x * fx + seed) + std::cos(y * fy - seed * 0.3) + std::sin((x + y) * 0.0007);
      const int base = static_cast<int>(128 + 40 * s);
      const int r = std::clamp(base + (inBox ? 60 : 0) + grain, 0, 255);
      const int g = std::clamp(base + static_cast<int>(30 * std::sin(y * 0.002 + seed)) + grain, 0, 255);
      const int b = std::clamp(255 - base + (inBox ? -50 : 0) + grain, 0, 255);
      row[x] = qRgb(r, g, b);
    }
  }
}

// The folder of `count` distinct pictures beside the benchmark program, made on every core once.
fs::path CameraFolder(int count) {
  const fs::path dir = fs::path(QCoreApplication::applicationDirPath().toStdString()) /
                       ("files-tab-camera-" + std::to_string(count));
  const auto name = [&dir](int i) { return dir / ("DSC_" + std::to_string(10000 + i) + ".jpg"); };
  if (fs::exists(name(count - 1))) return dir;
  fs::create_directories(dir);
  std::atomic<int> next{0};
  std::vector<std::thread> makers;
  for (int t = 0; t < vl::bench::Cores(); ++t)
    makers.emplace_back([&] {
      QImage picture(4000, 3000, QImage::Format_RGB32);
      for (int i = next++; i < count; i = next++) {
        CameraLikePicture(picture, i);
        const fs::path part = name(i).string() + ".part";
        picture.save(QString::fromStdString(part.string()), "JPG", 92);
        fs::rename(part, name(i));
      }
    });
  for (std::thread& maker : makers) maker.join();
  return dir;
}

double RunFilesTab(const fs::path& folder, int count, int threads, double& startMb, double& peakMb,
                   double& longestWaitMs) {
  const fs::path cache = vl::bench::Folder() / "tab-cache";
  fs::remove_all(cache);
  vl::browsers::Thumbnails().CacheFolder = cache.string();
  vl::browsers::Thumbnails().Threads = threads;
  TFilesView view;
  view.resize(800, 600);
  view.show();
  vl::IdlePump pump;
  pump.SetHandler([&] { view.IdleStep(); });
  view.OnIdleWorkPending = [&pump] { pump.Kick(); };
  QElapsedTimer sinceTick;
  QTimer ticker;
  ticker.setInterval(10);
  longestWaitMs = 0;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestWaitMs = std::max(longestWaitMs, sinceTick.nsecsElapsed() / 1e6 - 10);
    sinceTick.start();
  });
  QCoreApplication::processEvents();
  vl::bench::ResetPeakMemory();
  startMb = vl::bench::StatusMb("VmRSS:");
  QElapsedTimer clock;
  clock.start();
  sinceTick.start();
  ticker.start();
  view.SetFolder(folder.string(), false);
  while (view.IdleWorkActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double ms = clock.nsecsElapsed() / 1e6;
  ticker.stop();
  peakMb = vl::bench::StatusMb("VmHWM:");
  if (view.Count() != count) return -1;
  return ms;
}

void BM_FilesTabVsDjpegEveryCore(benchmark::State& state) {
  if (QStandardPaths::findExecutable("djpeg").isEmpty()) {
    state.SkipWithError("djpeg is missing (Debian package libjpeg-turbo-progs)");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  // 0: one worker per core (as the editor runs); 1: one worker, for scale.
  const int threads = static_cast<int>(state.range(1));
  const fs::path folder = CameraFolder(count);
  double ours = 0, peer = 0, startMb = 0, peakMb = 0, longestWaitMs = 0;
  for (auto _ : state) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().string());
    const double peerMs = vl::bench::DjpegEighthEveryCoreMs(files);
    double start = 0, peak = 0, wait = 0;
    const double ourMs = RunFilesTab(folder, count, threads, start, peak, wait);
    if (peerMs < 0 || ourMs < 0) {
      state.SkipWithError("djpeg failed or not every picture was listed");
      return;
    }
    state.SetIterationTime(ourMs / 1000);
    ours += ourMs;
    peer += peerMs;
    peakMb = std::max(peakMb, peak);
    startMb = std::max(startMb, start);
    longestWaitMs = std::max(longestWaitMs, wait);
  }
  state.counters["pictures"] = count;
  state.counters["workers"] = threads == 0 ? vl::bench::Cores() : threads;
  state.counters["files_tab_ms"] = ours / state.iterations();
  state.counters["djpeg_every_core_ms"] = peer / state.iterations();
  state.counters["ratio"] = ours / peer;
  state.counters["rss_at_start_mb"] = startMb;
  state.counters["peak_rss_mb"] = peakMb;
  state.counters["longest_timer_wait_ms"] = longestWaitMs;
  std::printf(
      "Files tab with %d workers on %d distinct 12 MP JPEGs: %.0f ms, djpeg -scale 1/8 on %d cores %.0f ms: "
      "ratio %.2f; RSS %.0f MB at the start, peak %.0f MB; longest wait of the window's timer %.0f ms\n",
      threads == 0 ? vl::bench::Cores() : threads, count, ours / state.iterations(), vl::bench::Cores(),
      peer / state.iterations(), ours / peer, startMb, peakMb, longestWaitMs);
}

BENCHMARK(BM_FilesTabVsDjpegEveryCore)
    ->Args({120, 0})
    ->Args({120, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
// Five hundred files take about 1.5 GB of disk, made once; --benchmark_filter=/120/ leaves them out.
BENCHMARK(BM_FilesTabVsDjpegEveryCore)
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  vl::bench::RunQtBenchmarks(argc, argv);
  if (ourMs > 0 && peerMs > 0)
    std::printf("Files browser %.0f ms, vipsthumbnail %.0f ms: ratio %.2f\n", ourMs, peerMs, ourMs / peerMs);
  else if (ourMs > 0)
    std::printf("Files browser %.0f ms; no peer figure (vipsthumbnail missing)\n", ourMs);
  return 0;
}
