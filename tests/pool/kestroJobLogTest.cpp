/*
 * Checks the file output of TksJobLog: Action, ProcEntry and ProcExit each write a blank line, a
 * prefixed line and a time line, Log writes its text alone, and every line ends in CR LF and is on
 * disk at once. The other tests cover a disabled log and a file name that cannot be created.
 */
#include "pool/kestroJobLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "TestEnvironment.h"

namespace {

// Splits on CR LF and fails the test if trailing bytes lack one.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(JobLog, WritesPrefixedLinesWithTheTime) {
  auto dir = vl::test::MakeTempDir("log");
  auto file = dir / "JobLog.txt";
  // The earlier content must be gone afterwards: ten lines in all means the file was started anew.
  vl::test::WriteFileBytes(file, "old content of an earlier run\r\n");
  {
    TksJobLog log;
    log.FileName = file.string();
    log.Action("Program started");
    log.ProcEntry("TMainForm", "FormShow");
    log.ProcExit("TMainForm", "FormShow");
    log.Log(3, "plain");
    // Every line is on disk at once, before the log is closed.
    EXPECT_EQ(Lines(vl::test::ReadFileBytes(file)).size(), 10u);
  }
  auto lines = Lines(vl::test::ReadFileBytes(file));
  ASSERT_EQ(lines.size(), 10u);
  const std::regex time("Current time is: [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
  // expected holds pairs of blank line and prefixed line; the third line of each three-line group
  // is matched against the time pattern.
  const std::string expected[] = {"", "Action: Program started",      "", "Proc entry: TMainForm.FormShow",
                                  "", "Proc exit: TMainForm.FormShow"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i * 3], expected[i * 2]);
    EXPECT_EQ(lines[i * 3 + 1], expected[i * 2 + 1]);
    EXPECT_TRUE(std::regex_match(lines[i * 3 + 2], time)) << lines[i * 3 + 2];
  }
  EXPECT_EQ(lines[9], "plain");
}

TEST(JobLog, DisabledLogWritesNothing) {
  auto file = vl::test::MakeTempDir("log") / "JobLog.txt";
  TksJobLog log;
  log.FileName = file.string();
  log.Enabled = false;
  log.Action("x");
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(JobLog, FileThatCannotBeCreatedSilencesTheLog) {
  auto dir = vl::test::MakeTempDir("log");
  TksJobLog log;
  log.FileName = (dir / "missing-folder" / "JobLog.txt").string();
  EXPECT_NO_THROW(log.Action("x"));
  // The failed creation leaves FileName empty.
  EXPECT_EQ(log.FileName, "");
  // Creating the folder later does not revive the log within this run.
  std::filesystem::create_directories(dir / "missing-folder");
  log.Action("y");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder" / "JobLog.txt"));
}

}  // namespace
