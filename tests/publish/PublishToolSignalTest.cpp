// The publishing tool asked to stop (SIGTERM from `timeout` or `kill`, Ctrl+C) cancels its run as the
// editor's Cancel button does: it ends with status 1 and says why, and leaves no temporary file in
// the show folder nor anything in the temporary folder, and no project file that would have the
// replayer play the unfinished show.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <string>

#include "PublishShow.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::WriteFileBytes;

namespace {

// Slides enough that the run is still busy with them when the signal comes.
constexpr int kSlides = 200;

struct StopCase {
  const char* name;
  int signal;
  bool singleFile;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

// A show of kSlides large pictures, "My show.VLP" in the show's folder.
void MakeLargeShow(vl::test::PublishShow& show) {
  WriteFileBytes(vl::test::AppDir() / "Elements" / "Extractor.exe", "STUB");
  for (int i = 0; i < kSlides; ++i) {
    const std::string name = "picture" + std::to_string(i) + ".jpg";
    show.Picture(name, 1600, 1200, 0x102030u * static_cast<unsigned>(i + 1), "JPG");
    show.AddImage(name);
  }
  show.Save();
}

struct Stopped {
  bool Ended = false;
  QProcess::ExitStatus Status = QProcess::CrashExit;
  int ExitCode = -1;
  std::string Errors;
};

// Runs the tool with `arguments` in `environment` and sends it `signal` while the slides are being
// made: once the progress has named the second one.
Stopped StopMidRun(const QStringList& arguments, const QProcessEnvironment& environment, int signal) {
  Stopped stopped;
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(VL_PUBLISH_PROGRAM, arguments);
  EXPECT_TRUE(tool.waitForStarted(10000));
  const auto busyBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (stopped.Errors.find("Slide 2") == std::string::npos && tool.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < busyBy) {
    tool.waitForReadyRead(100);
    stopped.Errors += tool.readAllStandardError().toStdString();
  }
  const bool busy = stopped.Errors.find("Slide 2") != std::string::npos && tool.state() == QProcess::Running;
  EXPECT_TRUE(busy) << "the run was not stopped while busy with the slides: " << stopped.Errors;
  if (busy) {
    EXPECT_EQ(::kill(static_cast<pid_t>(tool.processId()), signal), 0);
  }
  // A bound for a hang, not a speed figure.
  stopped.Ended = tool.waitForFinished(60000);
  if (!stopped.Ended) {
    tool.kill();
    tool.waitForFinished(10000);
  }
  stopped.Errors += tool.readAllStandardError().toStdString();
  stopped.Status = tool.exitStatus();
  stopped.ExitCode = tool.exitCode();
  return stopped;
}

class PublishToolSignalTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(PublishToolSignalTest, AStopSignalCancelsTheRunWhichSaysSoAndLeavesNothingBehind) {
  const StopCase& c = GetParam();
  vl::test::PublishShow show;
  MakeLargeShow(show);
  const fs::path dest = MakeTempDir("dest");
  const fs::path tmp = MakeTempDir("tmp");
  const fs::path runtime = MakeTempDir("runtime");
  const QProcessEnvironment environment = vl::test::ToolEnvironment(tmp, runtime);
  QStringList arguments{QString::fromStdString((show.dir / "My show.VLP").string()), "--purpose", "0", "--to",
                        QString::fromStdString(dest.string())};
  if (c.singleFile)
    arguments << "--single-file"
              << "Trip";

  const Stopped stopped = StopMidRun(arguments, environment, c.signal);
  ASSERT_TRUE(stopped.Ended) << "the tool did not end after the signal";
  const std::string& errors = stopped.Errors;

  EXPECT_EQ(stopped.Status, QProcess::NormalExit) << errors;
  EXPECT_EQ(stopped.ExitCode, 1) << errors;
  EXPECT_NE(errors.find(std::string("stopped by ") + c.name), std::string::npos) << errors;
  // The show folder holds no project file that would play what was made of the show.
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  std::string left;
  for (const auto& entry : fs::recursive_directory_iterator(dest))
    if (entry.path().filename().string().rfind(".~", 0) == 0) left += entry.path().string() + "\n";
  for (const fs::path& folder : {tmp, runtime})
    for (const auto& entry : fs::recursive_directory_iterator(folder)) left += entry.path().string() + "\n";
  EXPECT_EQ(left, "");
}

// The replayer plays whatever project file lies beside it. A run stopped midway leaves none: neither
// one of its own for the slides it made nor one of an earlier run for slides it has written over.
TEST(PublishToolStop, AStoppedRunLeavesNoProjectFileThatWouldPlayAnUnfinishedShow) {
  vl::test::PublishShow show;
  MakeLargeShow(show);
  const fs::path dest = MakeTempDir("dest");
  WriteFileBytes(dest / "AUTOSHOW.VLP", "[an earlier run's show]\n");
  const QProcessEnvironment environment =
      vl::test::ToolEnvironment(MakeTempDir("tmp"), MakeTempDir("runtime"));

  const Stopped stopped = StopMidRun({QString::fromStdString((show.dir / "My show.VLP").string()),
                                      "--purpose", "0", "--to", QString::fromStdString(dest.string())},
                                     environment, SIGTERM);

  ASSERT_TRUE(stopped.Ended) << "the tool did not end after the signal";
  EXPECT_EQ(stopped.ExitCode, 1) << stopped.Errors;
  EXPECT_TRUE(fs::is_regular_file(dest / "Start.exe")) << stopped.Errors;
  EXPECT_TRUE(fs::is_regular_file(dest / "Slide001.JPG")) << "the run was stopped before any slide";
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP")) << stopped.Errors;
}

INSTANTIATE_TEST_SUITE_P(Signals, PublishToolSignalTest,
                         ::testing::Values(StopCase{"SIGTERM", SIGTERM, false},
                                           StopCase{"SIGINT", SIGINT, false},
                                           StopCase{"SIGTERM", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name) +
                                  (info.param.singleFile ? "SingleFile" : "Folder");
                         });

}  // namespace
