// Loading a large project-like INI file and writing it back with UpdateFile, beside a plain read and
// write of the same bytes in the same run (once without and once with the flush to disk that
// UpdateFile's atomic replacement includes). At the end the ratios are printed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ScratchFolder.h"
#include "pool/FastIniFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSections = 10000;

// A folder of its own for the run, removed when the run ends.
struct BenchFolder {
  vl::bench::ScratchFolder scratch{"vl-bench-ini"};
  const fs::path& dir = scratch.Path();
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Node-like sections with about ten keys each, already in the form UpdateFile writes, so both sides
// handle exactly the same bytes on every iteration.
const fs::path& InputFile() {
  static const fs::path file = [] {
    TFastMemIniFile ini("");
    for (int n = 0; n < kSections; ++n) {
      const std::string section = n % 4 == 0
                                      ? "Nodes" + std::to_string(n / 4)
                                      : "Nodes" + std::to_string(n / 4) + " Object" + std::to_string(n % 4);
      ini.WriteInteger(section, "Kind", n % 4 == 0 ? 10 : 3);
      ini.WriteString(section, "Caption", "Slide number " + std::to_string(n));
      ini.WriteString(section, "Path", "pictures/holiday/IMG_" + std::to_string(1000 + n) + ".jpg");
      ini.WriteInteger(section, "Left", n % 800);
      ini.WriteInteger(section, "Top", n % 600);
      ini.WriteInteger(section, "Width", 320);
      ini.WriteInteger(section, "Height", 240);
      ini.WriteFloat(section, "Duration", 2.5 + n % 7);
      ini.WriteBool(section, "Visible", n % 3 != 0);
      ini.WriteString(section, "Transition", "0x" + std::to_string(n % 212));
    }
    const fs::path path = Folder().dir / "input.vlp";
    std::ofstream out(path, std::ios::binary);
    out << ini.GetText();
    return path;
  }();
  return file;
}

void BM_IniLoadAndUpdateFile(benchmark::State& state) {
  const fs::path target = Folder().dir / "ini.vlp";
  fs::copy_file(InputFile(), target, fs::copy_options::overwrite_existing);
  for (auto _ : state) {
    TFastMemIniFile ini(target.string());
    ini.UpdateFile();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(target)));
}
BENCHMARK(BM_IniLoadAndUpdateFile)->Unit(benchmark::kMillisecond);

// The same bytes read in one piece and written in one piece, to a file of its own. With `sync` the
// written file is also flushed to disk, as UpdateFile does before it renames its temporary file.
void PlainReadAndWrite(benchmark::State& state, bool sync) {
  const fs::path target = Folder().dir / "plain.vlp";
  for (auto _ : state) {
    const int in = ::open(InputFile().c_str(), O_RDONLY);
    std::string bytes(static_cast<size_t>(fs::file_size(InputFile())), '\0');
    if (in < 0 || ::read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(in);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      std::abort();
    if (sync) ::fsync(out);
    ::close(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(InputFile())));
}

void BM_PlainReadAndWrite(benchmark::State& state) {
  PlainReadAndWrite(state, false);
}
BENCHMARK(BM_PlainReadAndWrite)->Unit(benchmark::kMillisecond);

void BM_PlainReadAndWriteSynced(benchmark::State& state) {
  PlainReadAndWrite(state, true);
}
BENCHMARK(BM_PlainReadAndWriteSynced)->Unit(benchmark::kMillisecond);

// The console output plus one closing line with the ratio of the two benchmarks' real times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ini = times_.find("BM_IniLoadAndUpdateFile");
    if (ini == times_.end()) return;
    for (const char* baseline : {"BM_PlainReadAndWrite", "BM_PlainReadAndWriteSynced"}) {
      const auto plain = times_.find(baseline);
      if (plain == times_.end() || plain->second <= 0) continue;
      std::printf("INI load + UpdateFile of %d sections (%ju bytes): %.2fx %s\n", kSections,
                  static_cast<uintmax_t>(fs::file_size(InputFile())), ini->second / plain->second, baseline);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
