// How often the replayer wakes while a slide stands (no time-out, nothing playing, nobody at the
// keys), beside an idle picture viewer: a Qt program that shows the same picture full screen and
// waits. The real Start program plays a show of one slide on an offscreen screen with the dummy audio
// driver; a wake-up is a voluntary context switch of any of its threads (/proc/<pid>/task/*/status),
// counted over a few seconds once the slide stands.
//
// Counters: "wakeups_per_s" of the program, "peer_per_s" of the viewer, "ratio" of the two (the
// viewer counted as waking at least once in the span, which it often does not, so that the ratio is
// a number), and "load" the load average when the row ended. The threads' own figures go to the
// error output.
//
// Run with --viewer <picture> this program is the viewer.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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

// Long enough for the slide to be prepared and shown on a busy computer, then the span counted.
constexpr auto kSettle = std::chrono::seconds(8);
constexpr auto kCounted = std::chrono::seconds(6);

std::string& SelfProgram() {
  static std::string path;
  return path;
}

// The show folder: one slide of a 1920 x 1080 picture that stands until it is clicked.
const fs::path& ShowFolder() {
  static const fs::path folder = [] {
    const fs::path f = Folder() / "standing";
    fs::create_directories(f);
    vl::bench::WriteCameraJpeg((f / "Slide.JPG").string(), 1920, 1080, 3);
    std::ofstream(f / "AUTOSHOW.VLP", std::ios::binary)
        << "[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\nFilePath=\"Slide.JPG\"\nWasImageSlide=1\nObjectCount=1\n\n"
           "[Nodes0 Object0]\nType=3\nWidth=1920\nHeight=1080\nSolid=1\nIsBackground=1\n"
           "NormPictPathName=\"Slide.JPG\"\n\n"
           "[Settings]\nVersion=3\nLoop=0\nUseTimeOut=0\nTimeOutSecs=5\nUseClicks=1\nInheritFrameSize=0\n"
           "FrameWidth=1920\nFrameHeight=1080\nWaitForNarration=0\n";
    return f;
  }();
  return folder;
}

// Voluntary context switches per thread (by id and name) of process `pid`.
std::map<std::string, long> Switches(pid_t pid) {
  std::map<std::string, long> threads;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string name, word;
    long count = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) count = std::stol(line.substr(24));
    }
    threads[task.path().filename().string() + " " + name] = count;
  }
  return threads;
}

// Wake-ups per second of the program started with `argv` once it has settled; the threads' figures
// go to the error output under `what`.
double WakeupsPerSecond(const std::vector<std::string>& argv, const char* what) {
  const pid_t pid = vl::bench::SpawnOffscreen(argv);
  if (pid == 0) return -1;
  std::this_thread::sleep_for(kSettle);
  const auto before = Switches(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(kCounted);
  const auto after = Switches(pid);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  long total = 0;
  for (const auto& [thread, count] : after) {
    const auto was = before.find(thread);
    const long woke = count - (was == before.end() ? 0 : was->second);
    total += woke;
    if (woke > 0) std::fprintf(stderr, "%s thread %s: %.1f/s\n", what, thread.c_str(), woke / seconds);
  }
  return total / seconds;
}

double& ViewerFigure() {
  static double figure = -1;
  return figure;
}

void BM_IdleViewer(benchmark::State& state) {
  for (auto _ : state)
    ViewerFigure() =
        WakeupsPerSecond({SelfProgram(), "--viewer", (ShowFolder() / "Slide.JPG").string()}, "viewer");
  state.counters["peer_per_s"] = ViewerFigure();
  state.counters["load"] = vl::bench::LoadAverage();
}

void BM_StandingSlide(benchmark::State& state) {
  double figure = 0;
  for (auto _ : state)
    figure = WakeupsPerSecond({VL_START_PROGRAM, (ShowFolder() / "AUTOSHOW.VLP").string(), "38406NoSplash"},
                              "Start");
  state.counters["wakeups_per_s"] = figure;
  if (ViewerFigure() >= 0) {
    const double once = 1.0 / std::chrono::duration<double>(kCounted).count();
    state.counters["peer_per_s"] = ViewerFigure();
    state.counters["ratio"] = figure / std::max(ViewerFigure(), once);
  }
  state.counters["load"] = vl::bench::LoadAverage();
}

BENCHMARK(BM_IdleViewer)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_StandingSlide)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The peer: the picture full screen, and nothing else to do.
int RunViewer(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label;
  label.setPixmap(QPixmap(QString::fromLocal8Bit(argv[2])));
  label.setAlignment(Qt::AlignCenter);
  label.showFullScreen();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--viewer") == 0) return RunViewer(argc, argv);
  SelfProgram() = fs::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
