// Preparing a slide for the show beside the image machine's own load-and-fit, on the same generated
// 24-megapixel JPEG for a 1920x1080 screen: the frame player decodes and fits the background on its
// worker (nearest-neighbour pre-reduction, then linear), then renders and centres it on the GUI
// thread; the machine loads the file and resizes it to fit.

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchPictures.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/widgets/Synchronize.h"
#include "replayer/LoadGfx_VL.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/players/FramePlayer_VLV.h"

namespace {

constexpr int kWidth = vl::bench::kCameraWidth, kHeight = vl::bench::kCameraHeight;
using vl::bench::Folder;

const std::string& JpegFile() {
  return vl::bench::CameraJpeg();
}

// A published show of one full-HD frame whose background is the camera picture, fitted by shrinking;
// the show's folder holds a copy of the picture under the name the show gives it.
std::string ShowFile() {
  std::filesystem::copy_file(JpegFile(), Folder() / "camera.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string file = (Folder() / "AUTOSHOW.VLP").string();
  std::ofstream(file, std::ios::binary)
      << "[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\nObjectCount=1\n\n[Nodes0 Object0]\nType=3\nWidth=1920\n"
         "Height=1080\nVertAlign=1\nHorzAlign=1\nShrinkToFit=1\nIsBackground=1\nNormPictPathName=\"camera."
         "jpg\"\n\n"
         "[Settings]\nVersion=3\nInheritFrameSize=0\nFrameWidth=1920\nFrameHeight=1080\n";
  return file;
}

void BM_PrepareSlide24MPFor1080(benchmark::State& state) {
  JpegFile();
  const std::string show = ShowFile();
  vl::SetReplayerProjectFile(show);
  vl::ReplayerPictureSource source;
  vl::ObjectPictureSource* previous = vl::InstallPictureSource(&source);
  TPrjData project;
  project.LoadFromIniFile(show, true);
  vl::SyncChannel sync;
  TShowPlayerContext context;
  context.ScreenWidth = 1920;
  context.ScreenHeight = 1080;
  context.Sync = &sync;
  context.Project = &project;
  TFramePlayer player(project.GetItem(0), 0, context);
  for (auto _ : state) {
    player.StartPrepare();
    player.WaitUntilReady();
    if (!player.Prepared) state.SkipWithError("the slide was not prepared");
    state.PauseTiming();
    player.Cleanup();
    state.ResumeTiming();
  }
  vl::InstallPictureSource(previous);
}

void BM_MachineLoadAndFit24MPTo1080(benchmark::State& state) {
  const std::string& file = JpegFile();
  for (auto _ : state) {
    GfxMachine().LoadFromFile(file);
    GfxMachine().Resize(1920, 1080, true);
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
  }
}

BENCHMARK(BM_PrepareSlide24MPFor1080)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MachineLoadAndFit24MPTo1080)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vl::bench::KeepQtRuntimeInScratch();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
