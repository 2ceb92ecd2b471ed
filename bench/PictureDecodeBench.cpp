// Small pictures through the image machine beside Qt's own in-process decoding of the same files, in
// a process that holds about 1 GB resident (as the editor does with a large show open): a 160x120
// PNG and BMP, which the machine decodes in-process, and a GIF, which goes to its reused decoder
// process. The closing lines print each ratio machine / Qt.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr std::size_t kResidentBytes = std::size_t{1} << 30;

std::string WriteWithQt(const char* format) {
  const std::string path = (vl::bench::Folder() / (std::string("small.") + format)).string();
  QImageWriter writer(QString::fromStdString(path), format);
  if (!writer.write(
          vl::bench::TexturedPicture(kWidth, kHeight, 1).ToQImage().convertToFormat(QImage::Format_RGB32)))
    std::fprintf(stderr, "could not write %s\n", path.c_str());
  return path;
}

const std::string& Png() {
  static const std::string path = WriteWithQt("png");
  return path;
}

// Qt reads GIF but does not write it.
const std::string& Gif() {
  static const std::string path = [] {
    const std::string p = (vl::bench::Folder() / "small.gif").string();
    std::ofstream(p, std::ios::binary)
        << vl::picture::EncodeWithFreeImage(vl::bench::TexturedPicture(kWidth, kHeight, 1), "gif", 0, p);
    return p;
  }();
  return path;
}

const std::string& Bmp() {
  static const std::string path = [] {
    const std::string p = (vl::bench::Folder() / "small.bmp").string();
    std::ofstream(p, std::ios::binary)
        << vl::picture::EncodeBmp32(vl::bench::TexturedPicture(kWidth, kHeight, 1));
    return p;
  }();
  return path;
}

void Machine(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    GfxMachine().LoadFromFile(file);
    if (GfxMachine().LoadFailed) {
      state.SkipWithError(GfxMachine().LoadError.c_str());
      break;
    }
    benchmark::DoNotOptimize(GfxMachine().Current->Bits());
  }
}

void Qt(benchmark::State& state, const std::string& file) {
  const QString name = QString::fromStdString(file);
  for (auto _ : state) {
    QImage image(name);
    if (image.isNull()) {
      state.SkipWithError("Qt cannot read the file");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_Png_Machine(benchmark::State& state) {
  Machine(state, Png());
}
void BM_Png_Qt(benchmark::State& state) {
  Qt(state, Png());
}
void BM_Bmp_Machine(benchmark::State& state) {
  Machine(state, Bmp());
}
void BM_Bmp_Qt(benchmark::State& state) {
  Qt(state, Bmp());
}
void BM_Gif_Machine(benchmark::State& state) {
  Machine(state, Gif());
}
void BM_Gif_Qt(benchmark::State& state) {
  Qt(state, Gif());
}

BENCHMARK(BM_Png_Machine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Png_Qt)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Bmp_Machine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Bmp_Qt)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Gif_Machine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Gif_Qt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The console output plus one line per format with the ratio of the machine's real time to Qt's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* format : {"Png", "Bmp", "Gif"}) {
      const auto machine = times_.find(std::string("BM_") + format + "_Machine");
      const auto qt = times_.find(std::string("BM_") + format + "_Qt");
      if (machine == times_.end() || qt == times_.end() || qt->second <= 0) continue;
      std::printf("%s %dx%d with %zu MB resident: machine / Qt = %.2fx\n", format, kWidth, kHeight,
                  kResidentBytes >> 20, machine->second / qt->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // A picture the machine cannot read becomes its error picture, drawn with a font.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vl::bench::KeepQtRuntimeInScratch();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Touched page by page, so that it is resident and a fork would have to copy its page tables.
  const std::unique_ptr<char[]> resident(new char[kResidentBytes]);
  for (std::size_t i = 0; i < kResidentBytes; i += 4096) resident[i] = static_cast<char>(i >> 12);
  benchmark::DoNotOptimize(resident.get());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
