// Publishing a show of the generated camera pictures (40 distinct JPEGs of 2 to 24 megapixels, with
// their EXIF, some turned by their orientation) for the screen: every picture shrunk to fit 1024 x 768
// and written as JPEG into the show folder, with the run's picture workers (one per core) and with one
// worker. Beside it the same resize of the same files by ImageMagick's mogrify and by vipsthumbnail
// (each given all files, which it works through one after another), run as child processes in the same
// run. At the end the ratios of the real times are printed. What a run writes goes to its own folder
// in the temporary folder, removed when the run ends. BM_PublishIndex publishes 20 of the pictures
// behind an index slide beside the same pictures alone, and prints the ratio with the load average.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "PeakMemory.h"
#include "model/PrjDataSaved_Prj.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;

namespace {

struct Workspace {
  Workspace() : root(vl::bench::Folder()) {
    for (const vl::bench::CameraPicture& p : vl::bench::CameraPictures()) files.emplace_back(p.path);
  }
  fs::path FreshOutput(const char* name) const {
    const fs::path out = root / name;
    fs::remove_all(out);
    fs::create_directories(out);
    return out;
  }

  fs::path root;
  std::vector<fs::path> files;
};

Workspace& Files() {
  static Workspace workspace;
  return workspace;
}

// The 1-minute load average when the last run ended.
double& LoadAverage() {
  static double load = -1;
  return load;
}

int PictureCount() {
  return static_cast<int>(Files().files.size());
}

// A project named `name` beside the camera pictures, its frame and largest picture 1024 x 768.
void SetUpBenchProject(TPrjDataSaved& project, const char* name) {
  project.FileName = (fs::path(vl::bench::CameraPicturesFolder()) / name).string();
  project.SetFrameWidth(1024);
  project.SetFrameHeight(768);
  project.SetUseMaxSize(true);
  project.SetMaxWidth(1024);
  project.SetMaxHeight(768);
}

void AddPictureSlide(TPrjDataSaved& project, const fs::path& file) {
  auto node = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), &project);
  node->SetMediaFilePath(file.filename().string());
  project.AddNode(std::move(node));
}

// Publishes the project as a show folder into out with `workers` picture workers (0: one per core).
bool Publish(TPrjDataSaved& project, const fs::path& out, int workers) {
  std::unique_ptr<TPrjVisitorOutput> visitor = ProduceVisitor(TPrjVisitorOutput::PurposeDisk);
  TPublishSettings settings;
  settings.Purpose = TPrjVisitorOutput::PurposeDisk;
  settings.DestFolder = out.string();
  settings.Pictures = TPrjVisitorOutput::PictureSettingsOf(project);
  visitor->Setup(&project, settings);
  visitor->PictureWorkers = workers;
  return visitor->Run(false);
}

// Publish, with the benchmark told when the run fails.
bool PublishInto(benchmark::State& state, TPrjDataSaved& project, const fs::path& out, int workers) {
  if (Publish(project, out, workers)) return true;
  state.SkipWithError("publishing failed");
  return false;
}

// The argument: the number of picture workers, 0 for one per core.
void BM_PublishShow(benchmark::State& state) {
  Workspace& w = Files();
  TPrjDataSaved project;
  SetUpBenchProject(project, "Bench.VLP");
  for (const fs::path& file : w.files) AddPictureSlide(project, file);
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = w.FreshOutput("published");
    state.ResumeTiming();
    if (!PublishInto(state, project, out, static_cast<int>(state.range(0)))) break;
    state.PauseTiming();
    char last[32];
    std::snprintf(last, sizeof last, "Slide%03d.JPG", PictureCount());
    const QSize size = QImage(QString::fromStdString((out / last).string())).size();
    const bool fitted =
        size.width() <= 1024 && size.height() <= 768 && (size.width() == 1024 || size.height() == 768);
    if (!fitted) {
      const std::string message = std::string(last) + " is " + std::to_string(size.width()) + " x " +
                                  std::to_string(size.height()) + ", which does not fit 1024 x 768";
      state.SkipWithError(message.c_str());
      break;
    }
    state.ResumeTiming();
  }
  state.counters["pictures"] = PictureCount();
}

// The argument: 1 puts an index slide in front of the first 20 camera pictures, 0 publishes those
// pictures alone. The index's cells show the 20 slides drawn at the cells' size; its pictures are
// decoded on the workers like the slides' own.
void BM_PublishIndex(benchmark::State& state) {
  constexpr std::size_t kPhotos = 20;
  Workspace& w = Files();
  TPrjDataSaved project;
  SetUpBenchProject(project, "BenchIndex.VLP");
  if (state.range(0) == 1)
    project.AddNode(TVLNodeData::CreateOfKind(TVLNodeData::KindMenu, project.Settings.get(), &project));
  for (std::size_t i = 0; i < kPhotos && i < w.files.size(); ++i) AddPictureSlide(project, w.files[i]);
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = w.FreshOutput("published-index");
    state.ResumeTiming();
    if (!PublishInto(state, project, out, 0)) break;
  }
  double load[1] = {-1};
  ::getloadavg(load, 1);
  LoadAverage() = load[0];
  state.counters["load_avg_1min"] = load[0];
}

// The figures of the last peak-memory run, for the closing line.
struct PeakFigures {
  int pictures = 0;
  long oursKb = -1, vipsKb = -1;
  double load = -1;
};
PeakFigures& LastPeak() {
  static PeakFigures figures;
  return figures;
}

// `count` distinct camera-like 4000 x 3000 JPEGs (12 megapixels, noisy), written once into the run's
// own folder.
std::vector<fs::path> TwelveMegapixelPictures(int count) {
  const fs::path folder = vl::bench::Folder() / "camera-4000x3000";
  fs::create_directories(folder);
  std::vector<fs::path> files;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.JPG", i + 1);
    const fs::path file = folder / name;
    if (!fs::exists(file)) vl::bench::WriteCameraJpeg(file.string(), 4000, 3000, 1000 + i);
    files.push_back(file);
  }
  return files;
}

// The peak resident memory of a program run through GNU time, in KB (it starts the program from its
// own small process, so this one's peak is not charged to it); -1 when it failed or time is missing.
long ProgramPeakKb(const QString& program, const QStringList& arguments) {
  const QString report = QString::fromStdString((vl::bench::Folder() / "peak.txt").string());
  QStringList timed{"-f", "%M", "-o", report, program};
  timed << arguments;
  if (QProcess::execute("/usr/bin/time", timed) != 0) return -1;
  std::ifstream in(report.toStdString());
  long kb = -1;
  in >> kb;
  return kb;
}

// The argument: the number of distinct 12-megapixel camera pictures, each a picture slide of a
// 1440 x 1080 show with the default picture settings (no picture size of the show's own), published
// with one picture worker per core in a child process: its peak resident memory less what it held
// before. Beside it vipsthumbnail shrinking the same files to 1440 x 1080, its peak through GNU time;
// the ratio and the load average close the run.
void BM_PublishPeakMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<fs::path> files = TwelveMegapixelPictures(count);
  TPrjDataSaved project;
  project.FileName = (files.front().parent_path() / "Peak.VLP").string();
  project.SetFrameWidth(1440);
  project.SetFrameHeight(1080);
  for (const fs::path& file : files) AddPictureSlide(project, file);
  PeakFigures& figures = LastPeak();
  figures.pictures = count;
  for (auto _ : state) {
    const fs::path out = Files().FreshOutput("published-peak");
    figures.oursKb = vl::bench::ChildPeakGrowthKb([&] { return Publish(project, out, 0); });
    char last[32];
    std::snprintf(last, sizeof last, "Slide%03d.JPG", count);
    if (figures.oursKb < 0 ||
        QImage(QString::fromStdString((out / last).string())).size() != QSize(1440, 1080)) {
      state.SkipWithError("publishing failed or did not write the slides at 1440 x 1080");
      break;
    }
    const fs::path vipsOut = Files().FreshOutput("vips-peak");
    QStringList arguments{"-s", "1440x1080", "-o",
                          QString::fromStdString((vipsOut / "%s.jpg[Q=90]").string())};
    for (const fs::path& file : files) arguments << QString::fromStdString(file.string());
    figures.vipsKb = ProgramPeakKb("/usr/bin/vipsthumbnail", arguments);
  }
  double load[1] = {-1};
  ::getloadavg(load, 1);
  figures.load = load[0];
  state.counters["publish_peak_MB"] = figures.oursKb / 1024.0;
  state.counters["load_avg_1min"] = load[0];
  if (figures.vipsKb > 0) {
    state.counters["vipsthumbnail_peak_MB"] = figures.vipsKb / 1024.0;
    state.counters["publish_per_vipsthumbnail"] = double(figures.oursKb) / figures.vipsKb;
  }
}

void RunTool(benchmark::State& state, const QString& program, const QStringList& arguments) {
  const int code = QProcess::execute(program, arguments);
  if (code != 0) state.SkipWithError((program.toStdString() + " failed").c_str());
}

void BM_Mogrify(benchmark::State& state) {
  Workspace& w = Files();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = w.FreshOutput("mogrify");
    QStringList arguments{"-path", QString::fromStdString(out.string()), "-resize", "1024x768", "-quality",
                          "90"};
    for (const fs::path& file : w.files) arguments << QString::fromStdString(file.string());
    state.ResumeTiming();
    RunTool(state, "mogrify", arguments);
  }
}

void BM_VipsThumbnail(benchmark::State& state) {
  Workspace& w = Files();
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path out = w.FreshOutput("vips");
    QStringList arguments{"-s", "1024x768", "-o", QString::fromStdString((out / "%s.jpg[Q=90]").string())};
    for (const fs::path& file : w.files) arguments << QString::fromStdString(file.string());
    state.ResumeTiming();
    RunTool(state, "vipsthumbnail", arguments);
  }
}

// The console output plus closing lines with the ratio of each publishing figure to each tool's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> publishing[] = {
        {"BM_PublishShow/0/iterations:3/real_time", "one worker per core"},
        {"BM_PublishShow/1/iterations:3/real_time", "one worker"}};
    const std::pair<const char*, const char*> tools[] = {
        {"BM_VipsThumbnail/iterations:3/real_time", "vipsthumbnail"},
        {"BM_Mogrify/iterations:3/real_time", "mogrify"}};
    for (const auto& [publish, what] : publishing) {
      const auto p = times_.find(publish);
      if (p == times_.end()) continue;
      for (const auto& [tool, name] : tools) {
        const auto t = times_.find(tool);
        if (t == times_.end() || t->second <= 0) continue;
        std::printf("publishing %d camera pictures for 1024x768 (%s): %.2fx %s\n", PictureCount(), what,
                    p->second / t->second, name);
      }
    }
    const PeakFigures& peak = LastPeak();
    if (peak.oursKb > 0 && peak.vipsKb > 0)
      std::printf(
          "peak memory publishing %d 12-megapixel camera pictures for 1440x1080: %.0f MiB, %.2fx "
          "vipsthumbnail's %.0f MiB, load average %.2f\n",
          peak.pictures, peak.oursKb / 1024.0, double(peak.oursKb) / peak.vipsKb, peak.vipsKb / 1024.0,
          peak.load);
    const auto index = times_.find("BM_PublishIndex/1/iterations:3/real_time");
    const auto alone = times_.find("BM_PublishIndex/0/iterations:3/real_time");
    if (index != times_.end() && alone != times_.end() && alone->second > 0)
      std::printf(
          "an index slide over 20 camera pictures: %.2fx the pictures alone (%.0f ms beside %.0f ms), "
          "load average %.2f\n",
          index->second / alone->second, index->second, alone->second, LoadAverage());
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_PublishShow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PublishIndex)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PublishPeakMemory)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Mogrify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vl::bench::KeepQtRuntimeInScratch();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
