// Transition frames at 1920x1080, beside a memcpy of one such frame (the floor: a frame is at least
// a picture's worth of bytes on its way to the screen).
//
// - BM_Frame: the frames of a run of 36 (600 ms at 60 per second), drawn one after the other, which
//   is how the runner uses an effect.
// - BM_WholeArea: every frame changes the whole area (progress jumping between 0 and 1), the worst
//   case of one frame.
// - BM_Prepare: preparing the effect for one run (for the masked family the pixels' turns; their
//   order is sorted band by band while the frames are drawn, which BM_Frame counts).
// - BM_FirstFrame: what a whole-screen transition does before its first frame shows: the effect
//   created and prepared, and the first frame that changes the picture drawn (progress 1/36, a frame
//   interval into a run of 600 ms). Beside it, in the same iterations, a memcpy of one screen and the
//   frame interval (16.7 ms at 60 per second) it has to fit in. The counters: "first_ms" the wall
//   time; "first_cpu_ms" the processor time of the calling thread (steadier on a busy machine);
//   "all_threads_cpu_ms" that of the whole process, with the threads that build the masked family's
//   turns beside the caller; "memcpy_cpu_ms" the copy's; "per_interval" = first_cpu_ms / 16.7 ms
//   (at most 1 is the aim); "per_memcpy" = first_cpu_ms / memcpy_cpu_ms. Memory is kept between
//   transitions as the programs keep it.
// - BM_FirstFrameBusy: the same with every core busy (one spinning process per core started beside
//   the benchmark), the case of the editor's preview while its thumbnail workers run: "first_ms" is
//   the figure a person sees; "per_interval" here = first_ms / 16.7 ms. The same effect at the same
//   size each time, after one untimed run, as a show that uses its transition again.
// - BM_FirstFrameBusyNewSize: the same, but every iteration at an area size the effect has not been
//   prepared at before (one pixel narrower each time): the first use of an effect at a size.
// - BM_FirstFrameBusyAfterWarm: the first use at a new size as in the row above, but with the
//   effect's tables worked out ahead (WarmTables, as a slide's preparation does on its worker before
//   the transition starts; not in "first_ms"): the first frame a show sees after its slide was
//   prepared. "warm_ms" is the wall time of that work ahead, on one thread, every core busy.
// - BM_RunBusy: whole runs of 36 frames paced at 60 per second with every core busy, as the runner
//   draws them: "worst_frame_ms" the longest frame after the first (wall time), "late_frames" the
//   frames per run that took longer than their interval.
// Every row carries "load", the system's load average over the last minute when the row ended.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "BusyCores.h"
#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"
#include "platform/effects/TransitionMemory.h"

namespace {

using vl::EffectDirection;
using vl::EffectFamily;
using vl::EffectSpec;

constexpr int kWidth = 1920, kHeight = 1080, kFramesPerRun = 36;

vl::Bitmap32 MakePicture(int seed) {
  return vl::bench::TexturedPicture(kWidth, kHeight, seed);
}

const vl::Bitmap32& OldPicture() {
  static const vl::Bitmap32 picture = MakePicture(0);
  return picture;
}
const vl::Bitmap32& NewPicture() {
  static const vl::Bitmap32 picture = MakePicture(99);
  return picture;
}

void BM_Frame(benchmark::State& state, EffectSpec spec) {
  auto effect = vl::CreateEffect(spec);
  effect->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
  int frame = 0;
  for (auto _ : state) {
    if (frame == kFramesPerRun) {
      state.PauseTiming();
      effect->DrawProgress(0.0);
      frame = 0;
      state.ResumeTiming();
    }
    ++frame;
    benchmark::DoNotOptimize(effect->DrawProgress(static_cast<double>(frame) / kFramesPerRun));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_WholeArea(benchmark::State& state, EffectSpec spec) {
  auto effect = vl::CreateEffect(spec);
  effect->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
  bool full = false;
  for (auto _ : state) {
    full = !full;
    benchmark::DoNotOptimize(effect->DrawProgress(full ? 1.0 : 0.0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Prepare(benchmark::State& state, EffectSpec spec) {
  auto effect = vl::CreateEffect(spec);
  for (auto _ : state) {
    effect->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
    benchmark::ClobberMemory();
  }
}

// The processor time of the calling thread: unlike the wall clock, it leaves out the time the thread
// waits for a processor on a busy machine.
double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double ThreadCpuSeconds() {
  return CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void BM_FirstFrame(benchmark::State& state, EffectSpec spec) {
  using Clock = std::chrono::steady_clock;
  constexpr double kIntervalMs = 1000.0 / 60;
  vl::KeepTransitionMemory();
  std::vector<vl::Color32> screen(static_cast<std::size_t>(kWidth) * kHeight);
  double firstSeconds = 0, firstCpu = 0, firstWork = 0, memcpyCpu = 0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    const double beginCpu = ThreadCpuSeconds();
    const double beginWork = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    auto effect = vl::CreateEffect(spec);
    effect->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
    benchmark::DoNotOptimize(effect->DrawProgress(1.0 / kFramesPerRun));
    benchmark::ClobberMemory();
    const double shownCpu = ThreadCpuSeconds();
    firstWork += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - beginWork;
    firstSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
    firstCpu += shownCpu - beginCpu;
    std::memcpy(screen.data(), NewPicture().Bits(), screen.size() * sizeof(vl::Color32));
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
    memcpyCpu += ThreadCpuSeconds() - shownCpu;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_ms"] = 1000 * firstSeconds / n;
  state.counters["first_cpu_ms"] = 1000 * firstCpu / n;
  state.counters["all_threads_cpu_ms"] = 1000 * firstWork / n;
  state.counters["memcpy_cpu_ms"] = 1000 * memcpyCpu / n;
  state.counters["per_interval"] = 1000 * firstCpu / n / kIntervalMs;
  state.counters["per_memcpy"] = firstCpu / memcpyCpu;
  state.counters["load"] = vl::bench::LoadAverage();
}

// Where an effect's first frame finds its tables: kept from a run before at the same size, worked out
// ahead for a new size, or nowhere (a new size, worked out in the first frame).
enum class Tables { UsedBefore, WarmedAhead, NewSize };

// The wall time of preparing an effect over the area and drawing its first frame, every core busy.
void FirstFrameBusy(benchmark::State& state, EffectSpec spec, Tables tables) {
  const bool newSize = tables != Tables::UsedBefore;
  using Clock = std::chrono::steady_clock;
  constexpr double kIntervalMs = 1000.0 / 60;
  vl::KeepTransitionMemory();
  // The pictures exist before the clock runs; a show that uses its effect again has used it once.
  if (!newSize) {
    auto earlier = vl::CreateEffect(spec);
    earlier->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
    earlier->Finish();
  }
  const vl::bench::BusyCores busy;
  double firstSeconds = 0, worstSeconds = 0, warmSeconds = 0;
  int narrower = 0;
  for (auto _ : state) {
    const vl::Rect area{0, 0, kWidth - (newSize ? ++narrower % 900 : 0), kHeight};
    if (tables == Tables::WarmedAhead) {
      const Clock::time_point warm = Clock::now();
      vl::CreateEffect(spec)->WarmTables({kWidth, kHeight}, area);
      warmSeconds += std::chrono::duration<double>(Clock::now() - warm).count();
    }
    const Clock::time_point begin = Clock::now();
    auto effect = vl::CreateEffect(spec);
    effect->Prepare(OldPicture(), NewPicture(), area);
    benchmark::DoNotOptimize(effect->DrawProgress(1.0 / kFramesPerRun));
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    firstSeconds += seconds;
    worstSeconds = std::max(worstSeconds, seconds);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_ms"] = 1000 * firstSeconds / n;
  state.counters["worst_first_ms"] = 1000 * worstSeconds;
  if (tables == Tables::WarmedAhead) state.counters["warm_ms"] = 1000 * warmSeconds / n;
  state.counters["per_interval"] = 1000 * firstSeconds / n / kIntervalMs;
  state.counters["busy_processes"] = busy.Count();
  state.counters["load"] = vl::bench::LoadAverage();
}

void BM_FirstFrameBusy(benchmark::State& state, EffectSpec spec) {
  FirstFrameBusy(state, spec, Tables::UsedBefore);
}

void BM_FirstFrameBusyNewSize(benchmark::State& state, EffectSpec spec) {
  FirstFrameBusy(state, spec, Tables::NewSize);
}

void BM_FirstFrameBusyAfterWarm(benchmark::State& state, EffectSpec spec) {
  FirstFrameBusy(state, spec, Tables::WarmedAhead);
}

void BM_RunBusy(benchmark::State& state, EffectSpec spec) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::microseconds(16667);
  vl::KeepTransitionMemory();
  const vl::bench::BusyCores busy;
  double worst = 0, late = 0;
  for (auto _ : state) {
    auto effect = vl::CreateEffect(spec);
    effect->Prepare(OldPicture(), NewPicture(), OldPicture().BoundsRect());
    const Clock::time_point start = Clock::now();
    effect->DrawProgress(1.0 / kFramesPerRun);
    for (int frame = 2; frame <= kFramesPerRun; ++frame) {
      std::this_thread::sleep_until(start + interval * (frame - 1));
      const Clock::time_point begin = Clock::now();
      benchmark::DoNotOptimize(effect->DrawProgress(static_cast<double>(frame) / kFramesPerRun));
      benchmark::ClobberMemory();
      const auto took = Clock::now() - begin;
      worst = std::max(worst, std::chrono::duration<double>(took).count());
      if (took > interval) ++late;
    }
    effect->Finish();
  }
  state.counters["worst_frame_ms"] = 1000 * worst;
  state.counters["late_frames"] = late / static_cast<double>(state.iterations());
  state.counters["busy_processes"] = busy.Count();
  state.counters["load"] = vl::bench::LoadAverage();
}

void BM_MemcpyFrame(benchmark::State& state) {
  const vl::Bitmap32& src = NewPicture();
  std::vector<vl::Color32> dst(static_cast<std::size_t>(kWidth) * kHeight);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.Bits(), dst.size() * sizeof(vl::Color32));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

#define VL_EFFECT_BENCH(name, ...)                                                                \
  BENCHMARK_CAPTURE(BM_Frame, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond);      \
  BENCHMARK_CAPTURE(BM_WholeArea, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(BM_Prepare, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond);    \
  BENCHMARK_CAPTURE(BM_FirstFrame, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_FirstFrameBusy, name, EffectSpec{__VA_ARGS__})                             \
      ->Unit(benchmark::kMillisecond)                                                             \
      ->Iterations(60)                                                                            \
      ->UseRealTime();                                                                            \
  BENCHMARK_CAPTURE(BM_FirstFrameBusyNewSize, name, EffectSpec{__VA_ARGS__})                      \
      ->Unit(benchmark::kMillisecond)                                                             \
      ->Iterations(30)                                                                            \
      ->UseRealTime();                                                                            \
  BENCHMARK_CAPTURE(BM_FirstFrameBusyAfterWarm, name, EffectSpec{__VA_ARGS__})                    \
      ->Unit(benchmark::kMillisecond)                                                             \
      ->Iterations(30)                                                                            \
      ->UseRealTime();                                                                            \
  BENCHMARK_CAPTURE(BM_RunBusy, name, EffectSpec{__VA_ARGS__})                                    \
      ->Unit(benchmark::kMillisecond)                                                             \
      ->Iterations(4)                                                                             \
      ->UseRealTime()

VL_EFFECT_BENCH(None, EffectFamily::None);
VL_EFFECT_BENCH(Wipe, EffectFamily::Wipe, EffectDirection::Right, 30);
VL_EFFECT_BENCH(WipeCorner, EffectFamily::Wipe, EffectDirection::DownRight);
VL_EFFECT_BENCH(Slide, EffectFamily::Slide, EffectDirection::Right, 0, 0);
VL_EFFECT_BENCH(SlideElastic, EffectFamily::Slide, EffectDirection::Right, 1, 1);
VL_EFFECT_BENCH(SlideEnlarge, EffectFamily::Slide, EffectDirection::DownRight, 0, 1);
VL_EFFECT_BENCH(Push, EffectFamily::Push, EffectDirection::Right);
VL_EFFECT_BENCH(Fuse, EffectFamily::Fuse, EffectDirection::None, 1);
VL_EFFECT_BENCH(FuseSpiral, EffectFamily::Fuse, EffectDirection::None, 8);
VL_EFFECT_BENCH(Drip, EffectFamily::Drip, EffectDirection::Up);
VL_EFFECT_BENCH(Radial, EffectFamily::Radial, EffectDirection::None, 1, 1);
VL_EFFECT_BENCH(Diagonal, EffectFamily::Diagonal, EffectDirection::None, 1, 1);
VL_EFFECT_BENCH(Circle, EffectFamily::Circle, EffectDirection::None, 1, 1);
VL_EFFECT_BENCH(BlockMosaic, EffectFamily::Block, EffectDirection::None, 1, 1, 20, 20);
VL_EFFECT_BENCH(BlockPaintRoll, EffectFamily::Block, EffectDirection::None, 2, 1, 1, 20);
VL_EFFECT_BENCH(Blend, EffectFamily::Blend);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
