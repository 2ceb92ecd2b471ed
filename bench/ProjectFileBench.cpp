// Loading and saving a large project file: 5,000 frame nodes with four objects each (20,000 objects).
// Beside the project layer, the INI class alone reading and writing the same file, so the figures show
// what the project layer (values, nodes, objects) adds over the text layer; and QSettings in INI format
// reading every key of the same file and writing the same keys, the reader a Qt program would use.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/FastIniFile.h"

namespace {

constexpr int kNodes = 5000;

// A private folder holding the generated project, removed when the run ends.
class BenchFolder {
 public:
  std::string File(const std::string& name) const { return (scratch_.Path() / name).string(); }

 private:
  vl::bench::ScratchFolder scratch_{"vl-bench-prjfile"};
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

// Each frame node: its background picture and border, and two text objects below the border.
std::unique_ptr<TPrjDataSaved> MakeProject() {
  auto project = std::make_unique<TPrjDataSaved>();
  for (int i = 0; i < kNodes; ++i) {
    auto node = std::make_unique<TFrameNodeData>(project->Settings.get(), true);
    node->SetSignature("Slide " + std::to_string(i));
    node->SetMediaFilePath(Folder().File("Picture" + std::to_string(i) + ".jpg"));
    for (int j = 0; j < 2; ++j) node->AddObject(TVLObject::TypeText, node->GetObject(1))->SetLeft(10 * j);
    project->AddNode(std::move(node));
  }
  return project;
}

const std::string& ProjectFile() {
  static const std::string file = [] {
    const std::string name = Folder().File("Large.VLP");
    MakeProject()->SaveToIniFile(name);
    return name;
  }();
  return file;
}

void BM_ProjectLoad(benchmark::State& state) {
  const std::string& file = ProjectFile();
  for (auto _ : state) {
    TPrjDataSaved project;
    project.LoadFromIniFile(file, true);
    benchmark::DoNotOptimize(project.GetCount());
  }
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

void BM_IniLoadSameFile(benchmark::State& state) {
  const std::string& file = ProjectFile();
  for (auto _ : state) {
    TFastMemIniFile ini(file);
    benchmark::DoNotOptimize(ini.SectionExists("Nodes"));
  }
}
BENCHMARK(BM_IniLoadSameFile)->Unit(benchmark::kMillisecond);

void BM_ProjectSave(benchmark::State& state) {
  TPrjDataSaved project;
  project.LoadFromIniFile(ProjectFile(), true);
  const std::string target = Folder().File("Saved.VLP");
  for (auto _ : state) project.SaveToIniFile(target);
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_IniSaveSameFile(benchmark::State& state) {
  const std::string target = Folder().File("SavedIni.VLP");
  TFastMemIniFile source(ProjectFile());
  TFastMemIniFile ini(target);
  ini.SetText(source.GetText());
  for (auto _ : state) ini.UpdateFile();
}
BENCHMARK(BM_IniSaveSameFile)->Unit(benchmark::kMillisecond);

void BM_QSettingsLoadSameFile(benchmark::State& state) {
  const QString file = QString::fromStdString(ProjectFile());
  for (auto _ : state) {
    QSettings settings(file, QSettings::IniFormat);
    size_t read = 0;
    for (const QString& group : settings.childGroups()) {
      settings.beginGroup(group);
      for (const QString& key : settings.childKeys()) read += settings.value(key).isValid() ? 1 : 0;
      settings.endGroup();
    }
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_QSettingsLoadSameFile)->Unit(benchmark::kMillisecond);

// Every group with its keys and values as QSettings reads them from the project file, made once, so the
// timed loop only writes.
struct TSettingsGroup {
  QString name;
  std::vector<std::pair<QString, QVariant>> values;
};

std::vector<TSettingsGroup> SettingsOfProjectFile() {
  QSettings settings(QString::fromStdString(ProjectFile()), QSettings::IniFormat);
  std::vector<TSettingsGroup> groups;
  for (const QString& group : settings.childGroups()) {
    settings.beginGroup(group);
    TSettingsGroup& added = groups.emplace_back();
    added.name = group;
    for (const QString& key : settings.childKeys()) added.values.emplace_back(key, settings.value(key));
    settings.endGroup();
  }
  return groups;
}

void BM_QSettingsSaveSameFile(benchmark::State& state) {
  const std::vector<TSettingsGroup> groups = SettingsOfProjectFile();
  const std::string target = Folder().File("SavedSettings.VLP");
  for (auto _ : state) {
    // A fresh file each time, as the project writer replaces the whole file: QSettings would otherwise
    // read the old one first to merge into it.
    std::filesystem::remove(target);
    QSettings settings(QString::fromStdString(target), QSettings::IniFormat);
    for (const TSettingsGroup& group : groups) {
      settings.beginGroup(group.name);
      for (const auto& [key, value] : group.values) settings.setValue(key, value);
      settings.endGroup();
    }
    settings.sync();
    if (settings.status() != QSettings::NoError) state.SkipWithError("QSettings could not write the file");
  }
}
BENCHMARK(BM_QSettingsSaveSameFile)->Unit(benchmark::kMillisecond);

// The console output plus closing lines with the ratio of each project figure to the INI class alone
// on the same file, measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        times_[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ratio = [this](const char* what, const char* project, const char* ini) {
      const auto p = times_.find(project), i = times_.find(ini);
      if (p == times_.end() || i == times_.end() || i->second.first <= 0 || i->second.second <= 0) return;
      std::printf("project %s of %d nodes with %d objects: %.2fx %s (processor time %.2fx)\n", what, kNodes,
                  4 * kNodes, p->second.first / i->second.first, ini, p->second.second / i->second.second);
    };
    ratio("load", "BM_ProjectLoad", "BM_IniLoadSameFile");
    ratio("save", "BM_ProjectSave", "BM_IniSaveSameFile");
    ratio("load", "BM_ProjectLoad", "BM_QSettingsLoadSameFile");
    ratio("save", "BM_ProjectSave", "BM_QSettingsSaveSameFile");
  }

 private:
  // Real and processor time per benchmark: the machine may be shared, so both are shown.
  std::map<std::string, std::pair<double, double>> times_;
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
