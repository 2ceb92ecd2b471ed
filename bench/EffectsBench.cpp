// Transition frames at 1920x1080, beside a memcpy of one such frame (the floor: a frame is at least
// a picture's worth of bytes on its way to the screen).
//
// - BM_Frame: the frames of a run of 36 (600 ms at 60 per second), drawn one after the other, which
//   is how the runner uses an effect.
// - BM_WholeArea: every frame changes the whole area (progress jumping between 0 and 1), the worst
//   case of one frame.
// - BM_Prepare: building the effect's tables for one run.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"
#include "platform/Bitmap32.h"
#include "platform/effects/TransitionEffect.h"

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

#define VL_EFFECT_BENCH(name, ...)                                                               \
  BENCHMARK_CAPTURE(BM_Frame, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond);     \
  BENCHMARK_CAPTURE(BM_WholeArea, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_Prepare, name, EffectSpec{__VA_ARGS__})->Unit(benchmark::kMillisecond)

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
