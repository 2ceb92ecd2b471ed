// The Files browser on the folder of generated camera pictures (40 distinct JPEGs of 2 to 24
// megapixels with a camera's EXIF, some turned by their orientation): the time from the folder change
// to the last thumbnail, through the idle pump as the editor runs it (a search, then one thumbnail per
// pass), with an empty thumbnail cache; and, as the peer, `vipsthumbnail` making 160x120 thumbnails of
// the same files. The longest idle passes are reported too: a thumbnail pass is how long the window
// can stall (the search pass serves events while it runs). The cache and the peer's thumbnails go to
// the run's own folder in the temporary folder, removed when the run ends.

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

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vl::bench::KeepQtRuntimeInScratch();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ourMs > 0 && peerMs > 0)
    std::printf("Files browser %.0f ms, vipsthumbnail %.0f ms: ratio %.2f\n", ourMs, peerMs, ourMs / peerMs);
  else if (ourMs > 0)
    std::printf("Files browser %.0f ms; no peer figure (vipsthumbnail missing)\n", ourMs);
  return 0;
}
