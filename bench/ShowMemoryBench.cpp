// The replayer's memory playing a show of 30 camera pictures of 12 megapixels (4000 x 3000) on a
// 1920 x 1080 screen, beside the same show published at the screen's size (the pictures fitted to
// 1440 x 1080): the real Start program plays each show from its first slide to its end (one second a
// slide, the show's transitions between them) on an offscreen screen of 1920 x 1080, with the dummy
// audio driver, and this program samples its resident size every 20 ms.
//
// Counters: "held_mb" the mean resident size over the second half of the show (what the show keeps
// once it runs), "peak_mb" the process's high-water mark (VmHWM), "load" the load average when the
// row ended. BM_Show12MP also gives "held_ratio" and "peak_ratio" against the screen-size show of
// the same run (the aim: at most 1.3).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "BusyCores.h"
#include "OffscreenProgram.h"

namespace {

namespace fs = std::filesystem;
using vl::bench::Folder;

constexpr int kSlides = 30;

// A published show folder of kSlides picture slides, every one showing a picture of w x h.
fs::path ShowFolder(const std::string& name, int w, int h) {
  const fs::path folder = Folder() / name;
  if (fs::exists(folder / "AUTOSHOW.VLP")) return folder;
  fs::create_directories(folder);
  const fs::path first = folder / "Slide001.JPG";
  vl::bench::WriteCameraJpeg(first.string(), w, h, 7);
  std::string text = "[Nodes]\nCount=" + std::to_string(kSlides) + "\n\n";
  for (int i = 0; i < kSlides; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "Slide%03d.JPG", i + 1);
    if (i > 0) fs::copy_file(first, folder / file);
    const std::string node = "Nodes" + std::to_string(i);
    text += "[" + node + "]\nKind=10\nFilePath=\"" + file + "\"\nWasImageSlide=1\nObjectCount=1\n\n[" + node +
            " Object0]\nType=3\nWidth=1920\nHeight=1080\nVertAlign=1\nHorzAlign=1\nSolid=1\nIsBackground=1\n"
            "NormPictPathName=\"" +
            file + "\"\n\n";
  }
  text +=
      "[Settings]\nVersion=3\nLoop=0\nUseTimeOut=1\nTimeOutSecs=1\nUseClicks=1\nInheritFrameSize=0\n"
      "FrameWidth=1920\nFrameHeight=1080\nCenterSlides=1\nWaitForNarration=0\nShrinkToFit=1\nRandSeed=1\n";
  std::ofstream(folder / "AUTOSHOW.VLP", std::ios::binary) << text;
  return folder;
}

double StatusMb(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word)
    if (word == key) {
      double kb = 0;
      status >> kb;
      return kb / 1024.0;
    }
  return -1;
}

struct ShowMemory {
  double held = 0, peak = 0;
};

// Plays the show with Start and samples its memory until it ends.
ShowMemory PlayShow(const fs::path& folder) {
  const pid_t pid =
      vl::bench::SpawnOffscreen({VL_START_PROGRAM, (folder / "AUTOSHOW.VLP").string(), "38406NoSplash"});
  if (pid == 0) return {};
  std::vector<double> samples;
  ShowMemory m;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  for (;;) {
    const double rss = StatusMb(pid, "VmRSS:");
    const double hwm = StatusMb(pid, "VmHWM:");
    if (rss < 0 || ::waitpid(pid, nullptr, WNOHANG) == pid) break;
    samples.push_back(rss);
    m.peak = std::max(m.peak, hwm);
    if (std::chrono::steady_clock::now() > limit) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = samples.size() / 2; i < samples.size(); ++i, ++n) sum += samples[i];
  m.held = n > 0 ? sum / static_cast<double>(n) : 0;
  return m;
}

ShowMemory& ScreenSizeShow() {
  static ShowMemory m;
  return m;
}

void BM_ShowScreenSize(benchmark::State& state) {
  const fs::path folder = ShowFolder("screen-size", 1440, 1080);
  for (auto _ : state) ScreenSizeShow() = PlayShow(folder);
  state.counters["held_mb"] = ScreenSizeShow().held;
  state.counters["peak_mb"] = ScreenSizeShow().peak;
  state.counters["load"] = vl::bench::LoadAverage();
}

void BM_Show12MP(benchmark::State& state) {
  const fs::path folder = ShowFolder("12mp", 4000, 3000);
  ShowMemory m;
  for (auto _ : state) m = PlayShow(folder);
  state.counters["held_mb"] = m.held;
  state.counters["peak_mb"] = m.peak;
  if (ScreenSizeShow().held > 0) {
    state.counters["held_ratio"] = m.held / ScreenSizeShow().held;
    state.counters["peak_ratio"] = m.peak / ScreenSizeShow().peak;
  }
  state.counters["load"] = vl::bench::LoadAverage();
}

BENCHMARK(BM_ShowScreenSize)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Show12MP)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
