// The Files browser on a folder of 300 camera pictures: the time from the folder change to the last
// thumbnail, through the idle pump as the editor runs it (a search, then one thumbnail per pass),
// with an empty thumbnail cache; and, as the peer, `vipsthumbnail` making 160x120 thumbnails of the
// same files. The longest idle passes are reported too: a thumbnail pass is how long the window can
// stall (the search pass serves events while it runs).
//
// The folder holds 300 names for 10 generated 12-megapixel JPEGs (hard links), so it costs little
// disk; every name is decoded on its own all the same.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/widgets/IdlePump.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 300, kDistinct = 10, kWidth = 4000, kHeight = 3000;

const fs::path& PictureFolder() {
  static const fs::path folder = [] {
    const fs::path dir = vl::bench::Folder() / "pictures";
    fs::create_directories(dir);
    for (int i = 0; i < kDistinct; ++i) {
      vl::Bitmap32 picture(kWidth, kHeight);
      for (int y = 0; y < kHeight; ++y) {
        vl::Color32* row = picture.ScanLine(y);
        for (int x = 0; x < kWidth; ++x)
          row[x] = vl::Color32FromARGB(255, (x * 255 / kWidth + ((x * y + i) & 15)) & 0xFF, y * 255 / kHeight,
                                       ((x + y) / 16 + i * 20) & 0xFF);
      }
      const fs::path first = dir / ("IMG_" + std::to_string(1000 + i) + ".jpg");
      std::FILE* out = std::fopen(first.c_str(), "wb");
      const std::string bytes = vl::picture::EncodeWithFreeImage(picture, "jpg", 90, first.string());
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
      for (int k = i + kDistinct; k < kFiles; k += kDistinct)
        fs::create_hard_link(first, dir / ("IMG_" + std::to_string(1000 + k) + ".jpg"));
    }
    return dir;
  }();
  return folder;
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
    if (view.Count() != kFiles) state.SkipWithError("not every picture was listed");
  }
  state.counters["pictures"] = kFiles;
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

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ourMs > 0 && peerMs > 0)
    std::printf("Files browser %.0f ms, vipsthumbnail %.0f ms: ratio %.2f\n", ourMs, peerMs, ourMs / peerMs);
  else if (ourMs > 0)
    std::printf("Files browser %.0f ms; no peer figure (vipsthumbnail missing)\n", ourMs);
  std::filesystem::remove_all(vl::bench::Folder());
  return 0;
}
