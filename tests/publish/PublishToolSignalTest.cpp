// The publishing tool asked to stop (SIGTERM from `timeout` or `kill`, Ctrl+C) cancels its run as the
// editor's Cancel button does: it ends with status 1 and says why, and leaves no temporary file in
// the show folder nor anything in the temporary folder.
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
constexpr int kSlides = 40;

struct StopCase {
  const char* name;
  int signal;
  bool singleFile;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

class PublishToolSignalTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(PublishToolSignalTest, AStopSignalCancelsTheRunWhichSaysSoAndLeavesNothingBehind) {
  const StopCase& c = GetParam();
  vl::test::PublishShow show;
  WriteFileBytes(vl::test::AppDir() / "Elements" / "Extractor.exe", "STUB");
  for (int i = 0; i < kSlides; ++i) {
    const std::string name = "picture" + std::to_string(i) + ".jpg";
    show.Picture(name, 1600, 1200, 0x102030u * static_cast<unsigned>(i + 1), "JPG");
    show.AddImage(name);
  }
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  const fs::path tmp = MakeTempDir("tmp");
  const fs::path runtime = MakeTempDir("runtime");
  const QProcessEnvironment environment = vl::test::ToolEnvironment(tmp, runtime);
  QStringList arguments{QString::fromStdString((show.dir / "My show.VLP").string()), "--purpose", "0", "--to",
                        QString::fromStdString(dest.string())};
  if (c.singleFile)
    arguments << "--single-file"
              << "Trip";

  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(VL_PUBLISH_PROGRAM, arguments);
  ASSERT_TRUE(tool.waitForStarted(10000));
  // The signal comes while the slides are being made: the progress has named the second one.
  std::string errors;
  const auto busyBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (errors.find("Slide 2") == std::string::npos && tool.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < busyBy) {
    tool.waitForReadyRead(100);
    errors += tool.readAllStandardError().toStdString();
  }
  ASSERT_NE(errors.find("Slide 2"), std::string::npos) << errors;
  ASSERT_EQ(tool.state(), QProcess::Running) << "the run ended before the signal could come";
  ASSERT_EQ(::kill(static_cast<pid_t>(tool.processId()), c.signal), 0);
  // A bound for a hang, not a speed figure.
  const bool ended = tool.waitForFinished(60000);
  if (!ended) tool.kill();
  ASSERT_TRUE(ended) << "the tool did not end after the signal";
  errors += tool.readAllStandardError().toStdString();

  EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << errors;
  EXPECT_EQ(tool.exitCode(), 1) << errors;
  EXPECT_NE(errors.find(std::string("stopped by ") + c.name), std::string::npos) << errors;
  std::string left;
  for (const auto& entry : fs::recursive_directory_iterator(dest))
    if (entry.path().filename().string().rfind(".~", 0) == 0) left += entry.path().string() + "\n";
  for (const fs::path& folder : {tmp, runtime})
    for (const auto& entry : fs::recursive_directory_iterator(folder)) left += entry.path().string() + "\n";
  EXPECT_EQ(left, "");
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
