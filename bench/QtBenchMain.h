#pragma once
// The run of a benchmark program whose benchmarks need a QApplication: offscreen unless a platform is
// set, and Qt's runtime folder inside the run's own folder (see KeepQtRuntimeInScratch).

#include <QApplication>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "BenchPictures.h"

namespace vl::bench {

inline void RunQtBenchmarks(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  KeepQtRuntimeInScratch();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace vl::bench
