// The file finder's search of 10,000 files sorted by their numbers, beside a plain listing of the same
// folder with std::filesystem and a sort of the names, measured in the same iterations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "pool/kestroFileFinder.h"

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    // The run's own folder, removed when the run ends.
    static const vl::bench::ScratchFolder scratch("vl-bench-filefinder");
    const std::filesystem::path& path = scratch.Path();
    for (int i = 9999; i >= 0; --i) {
      std::FILE* f = std::fopen((path / ("IMG_" + std::to_string(i) + ".jpg")).c_str(), "wb");
      if (f) std::fclose(f);
    }
    return path.string() + "/";
  }();
  return dir;
}

void BM_FileFinder10000ByNumber(benchmark::State& state) {
  const std::string& dir = Folder();
  double finderMs = 0, plainMs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    TksFileFinder finder;
    finder.Path = dir;
    finder.Mask = "*.jpg";
    finder.search(TksFileFinder::skNumber);
    benchmark::DoNotOptimize(finder.FoundCount());
    finderMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().extension() == ".jpg") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    benchmark::DoNotOptimize(names.data());
    plainMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["finder_ms"] = finderMs / n;
  state.counters["plain_listing_ms"] = plainMs / n;
  state.counters["finder_per_plain"] = finderMs / plainMs;
}

}  // namespace

BENCHMARK(BM_FileFinder10000ByNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
