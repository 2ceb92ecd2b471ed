// Shrinking a 4000x3000 picture to 800x600, the common case of showing a camera picture on screen,
// beside a plain memcpy of the same 48 MB as the floor no resampler can beat.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/Bitmap32.h"

namespace {

// The picture is built once, on first call, and shared by every benchmark, so its 12-million-pixel
// fill never falls inside a timed loop.
const vl::Bitmap32& Picture() {
  static const vl::Bitmap32 picture = [] {
    vl::Bitmap32 b(4000, 3000);
    for (int y = 0; y < b.Height(); ++y) {
      vl::Color32* row = b.ScanLine(y);
      for (int x = 0; x < b.Width(); ++x)
        row[x] = vl::Color32FromARGB(255, (x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y) >> 4 & 0xFF);
    }
    return b;
  }();
  return picture;
}

void BM_Resized(benchmark::State& state, vl::ResampleFilter filter) {
  const vl::Bitmap32& src = Picture();
  for (auto _ : state) {
    vl::Bitmap32 out = vl::Resized(src, 800, 600, filter);
    // This keeps the result observable, so the compiler cannot drop the resize as unused.
    benchmark::DoNotOptimize(out.Bits());
  }
  // Counts the source bytes, 4000 × 3000 × 4 = 48,000,000 per iteration, so the throughput
  // compares directly with the memcpy baseline.
  state.SetBytesProcessed(state.iterations() * std::int64_t{src.Width()} * src.Height() * 4);
}

void BM_MemcpyBaseline(benchmark::State& state) {
  const vl::Bitmap32& src = Picture();
  const std::size_t bytes = static_cast<std::size_t>(src.Width()) * src.Height() * 4;
  std::vector<unsigned char> dst(bytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.Bits(), bytes);
    benchmark::DoNotOptimize(dst.data());
    // This makes the copied bytes count as written memory, so repeated identical memcpy calls
    // cannot be merged or removed.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

}  // namespace

// Each capture registers the same function under its own name, one per filter.
BENCHMARK_CAPTURE(BM_Resized, Box, vl::ResampleFilter::Box)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resized, Lanczos, vl::ResampleFilter::Lanczos)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resized, Linear, vl::ResampleFilter::Linear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Resized, Nearest, vl::ResampleFilter::Nearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
