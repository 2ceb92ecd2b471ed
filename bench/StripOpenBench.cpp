// Opening a project of complex slides in the slide strip: each slide a 1920x1280 frame with a camera-like
// background photo, its border, two texts and a second picture shown small, 20 distinct JPEGs used in
// turn. Measured: the model's own load of the file; the strip's open (the document's load and its views
// made, then the strip painted), which the window waits for; and the time to the last thumbnail, made
// in idle passes as the editor runs them, beside `djpeg -scale 1/8` on every core (xargs -P) with one
// call per picture a slide shows. Also the longest idle pass (how long input can wait) and the peak
// resident size. The pictures and the project go to the run's own folder, removed when it ends (see
// ProjectFolder to keep them).

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "EveryCore.h"
#include "QtBenchMain.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/project/ProjectDocument_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObject_VL.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 20;

// The run's own folder; VL_BENCH_PROJECT_FOLDER names a folder to keep the pictures and projects in
// instead, to open them in the editor by hand.
const fs::path& ProjectFolder() {
  static const fs::path folder = [] {
    const char* kept = std::getenv("VL_BENCH_PROJECT_FOLDER");
    if (kept == nullptr || *kept == 0) return vl::bench::Folder();
    fs::create_directories(kept);
    return fs::path(kept);
  }();
  return folder;
}

std::string PicturePath(int i) {
  return (ProjectFolder() / ("DSC_" + std::to_string(1000 + i) + ".jpg")).string();
}

void MakePictures() {
  static const bool made = [] {
    std::vector<std::thread> makers;
    for (int t = 0; t < std::min(vl::bench::Cores(), 4); ++t)
      makers.emplace_back([t] {
        for (int i = t; i < kPictures; i += std::min(vl::bench::Cores(), 4))
          vl::bench::WriteCameraJpeg(PicturePath(i), 1920, 1280, i);
      });
    for (std::thread& maker : makers) maker.join();
    return true;
  }();
  (void)made;
}

// Slide i shows picture i % 20 as its background and picture (i + 7) % 20 small under its border.
std::string MakeProject(int slides, std::vector<std::string>& shown) {
  MakePictures();
  const std::string file = (ProjectFolder() / ("Complex" + std::to_string(slides) + ".VLP")).string();
  shown.clear();
  TPrjDataSaved project;
  project.SetFrameWidth(1920);
  project.SetFrameHeight(1280);
  for (int i = 0; i < slides; ++i) {
    auto node = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
    node->SetFrameWidth(1920);
    node->SetFrameHeight(1280);
    node->SetSignature("Slide " + std::to_string(i + 1));
    node->SetMediaFilePath(PicturePath(i % kPictures));
    node->Layout();
    vl::Control* border = node->GetObject(1);
    auto* small = dynamic_cast<TVLImageObject*>(node->AddObject(TVLObject::TypeImage, border));
    small->SetNormPict_FileName(PicturePath((i + 7) % kPictures));
    small->SetShrinkToFit(true);
    small->SetLeft(1300);
    small->SetTop(80);
    small->SetWidth(480);
    small->SetHeight(320);
    for (int j = 0; j < 2; ++j) {
      auto* text = dynamic_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, border));
      text->SetText(j == 0 ? "Harbour at dawn, slide " + std::to_string(i + 1) : "A second line of text");
      text->SetLeft(120);
      text->SetTop(900 + 120 * j);
      text->SetWidth(1200);
      text->SetHeight(100);
    }
    project.AddNode(std::move(node));
    shown.push_back(PicturePath(i % kPictures));
    shown.push_back(PicturePath((i + 7) % kPictures));
  }
  project.SaveToIniFile(file);
  return file;
}

double Ms(const QElapsedTimer& clock) {
  return clock.nsecsElapsed() / 1e6;
}

void BM_StripOpenComplexSlides(benchmark::State& state) {
  if (QStandardPaths::findExecutable("djpeg").isEmpty()) {
    state.SkipWithError("djpeg is missing (Debian package libjpeg-turbo-progs)");
    return;
  }
  const int slides = static_cast<int>(state.range(0));
  std::vector<std::string> shown;
  const std::string file = MakeProject(slides, shown);
  vl::browsers::ThumbnailSettings& settings = vl::browsers::Thumbnails();
  settings.RealGraphicsInFrames = true;
  settings.CacheFolder = (vl::bench::Folder() / "cache").string();
  double modelMs = 0, openMs = 0, allMs = 0, peerMs = 0, longestPassMs = 0, startMb = 0, peakMb = 0;
  for (auto _ : state) {
    {
      QElapsedTimer clock;
      clock.start();
      TPrjDataSaved project;
      project.LoadFromIniFile(file, true);
      modelMs = Ms(clock);
      if (project.GetCount() != slides) state.SkipWithError("the model did not read every slide");
    }
    peerMs = vl::bench::DjpegEighthEveryCoreMs(shown);
    QWidget panel;
    panel.resize(1400, 250);
    panel.show();
    TProjectDocument document;
    TPrjView view(document, &panel);
    QCoreApplication::processEvents();
    vl::bench::ResetPeakMemory();
    startMb = vl::bench::StatusMb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    document.LoadFromFile(file);
    panel.repaint();
    openMs = Ms(clock);
    QElapsedTimer pass;
    while (view.IdleWorkActive()) {
      pass.start();
      view.IdleStep();
      longestPassMs = std::max(longestPassMs, Ms(pass));
      if (view.IdleWorkActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    allMs = Ms(clock);
    peakMb = vl::bench::StatusMb("VmHWM:");
    for (int i = 0; i < view.Count(); ++i)
      if (view.View(i).Thumbnail().isNull()) state.SkipWithError("a slide has no thumbnail");
    state.SetIterationTime(allMs / 1000);
  }
  state.counters["slides"] = slides;
  state.counters["model_load_ms"] = modelMs;
  state.counters["open_painted_ms"] = openMs;
  state.counters["open_ratio"] = openMs / modelMs;
  state.counters["all_thumbnails_ms"] = allMs;
  state.counters["djpeg_every_core_ms"] = peerMs;
  state.counters["thumbnails_ratio"] = allMs / peerMs;
  state.counters["longest_pass_ms"] = longestPassMs;
  state.counters["start_rss_mb"] = startMb;
  state.counters["peak_rss_mb"] = peakMb;
  std::printf(
      "%d slides: model %.0f ms, strip painted %.0f ms (%.2fx); all thumbnails %.0f ms, djpeg -scale 1/8 "
      "on %d cores %.0f ms (%.2fx); longest pass %.0f ms; RSS %.0f MB at start, peak %.0f MB\n",
      slides, modelMs, openMs, openMs / modelMs, allMs, vl::bench::Cores(), peerMs, allMs / peerMs,
      longestPassMs, startMb, peakMb);
}

BENCHMARK(BM_StripOpenComplexSlides)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  vl::bench::RunQtBenchmarks(argc, argv);
  return 0;
}
