#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "ShowExtraction.h"
#include "TestEnvironment.h"
#include "publish/SingleFileFormat.h"
#include "publish/SingleFileOutput_Prj.h"

extern char** environ;

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

// A stand-in replayer: it records its arguments, its working folder and what lies there.
constexpr const char* kStandInReplayer =
    "#!/bin/sh\n"
    "{ printf '%s\\n' \"$0\" \"$@\"; pwd; ls; } > \"$VL_RECORD\"\n"
    "exit 7\n";

struct RunResult {
  int ExitCode = -1;
  std::string Stderr;
};

// Runs `program` without arguments, with TMPDIR and VL_RECORD set, and waits for it.
RunResult RunShow(const std::string& program, const fs::path& tmpDir, const fs::path& record) {
  const fs::path errFile = MakeTempDir("stderr") / "err.txt";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("VL_RECORD=", 0) != 0) env.push_back(entry);
  }
  env.push_back("TMPDIR=" + tmpDir.string());
  env.push_back("VL_RECORD=" + record.string());
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execve(program.c_str(), argv, envp.data());
    _exit(126);
  }
  RunResult result;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.ExitCode = WEXITSTATUS(status);
  if (fs::exists(errFile)) result.Stderr = ReadFileBytes(errFile);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string U32(std::uint32_t value) {
  std::string out;
  vl::singlefile::AppendUInt32(out, value);
  return out;
}

// The real stub followed by the given entries (names and contents taken as they are).
std::string StubWith(const std::vector<std::pair<std::string, std::string>>& files,
                     bool corruptCheck = false) {
  std::string image = ReadFileBytes(VL_EXTRACTOR_STUB);
  const auto stubSize = static_cast<std::uint32_t>(image.size());
  std::uint32_t check = 0;
  for (const auto& [name, content] : files) {
    image += U32(static_cast<std::uint32_t>(name.size())) + name +
             U32(static_cast<std::uint32_t>(content.size())) + content;
    check ^= static_cast<std::uint32_t>(name.size()) ^ static_cast<std::uint32_t>(content.size());
  }
  return image + U32(corruptCheck ? ~check : check) + U32(stubSize);
}

void MakeExecutable(const fs::path& path, const std::string& bytes) {
  WriteFileBytes(path, bytes);
  fs::permissions(path, fs::perms::owner_all);
}

TEST(Extractor, PackedShowExtractsRunsTheReplayerAndCleansUp) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path parent = MakeTempDir("tmp-parent");
  const fs::path tmp = parent / "tmp";
  fs::create_directory(tmp);
  const fs::path record = MakeTempDir("record") / "args.txt";
  WriteFileBytes(work / "Start.exe", kStandInReplayer);
  WriteFileBytes(work / "AUTOSHOW.VLP", "[Settings]\r\n");
  WriteFileBytes(work / "Slide001.JPG", std::string(3000, '\xFF'));
  const std::string exe = PackSingleFile(VL_EXTRACTOR_STUB, work.string(), dest.string(), "My_trip.exe");

  const RunResult result = RunShow(exe, tmp, record);

  EXPECT_EQ(result.ExitCode, 7) << result.Stderr;
  const std::vector<std::string> lines = Lines(ReadFileBytes(record));
  ASSERT_EQ(lines.size(), 6u) << ReadFileBytes(record);
  const std::string folder = lines[2];
  EXPECT_EQ(fs::path(folder).parent_path(), tmp);
  EXPECT_EQ(fs::path(folder).filename().string().rfind("vellumark-show-", 0), 0u) << folder;
  EXPECT_EQ(lines[0], folder + "/Start.exe");
  EXPECT_EQ(lines[1], folder + "/AUTOSHOW.VLP");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"AUTOSHOW.VLP", "Slide001.JPG", "Start.exe"}));
  EXPECT_TRUE(fs::is_empty(tmp)) << "the private folder is removed";
}

TEST(Extractor, TheReplayersLibraryFolderIsPackedAndExtractedOwnerOnly) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path tmp = MakeTempDir("tmp");
  const fs::path record = MakeTempDir("record") / "args.txt";
  // The replayer reads a plugin where Qt looks for it and records the folders' modes.
  WriteFileBytes(work / "Start.exe",
                 "#!/bin/sh\n"
                 "{ cat StartLibs/plugins/platforms/libqxcb.so; echo; cat StartLibs/libQt6Core.so.6; echo;"
                 " stat -c %a StartLibs StartLibs/plugins/platforms; } > \"$VL_RECORD\"\n");
  WriteFileBytes(work / "AUTOSHOW.VLP", "[Settings]\r\n");
  fs::create_directories(work / "StartLibs" / "plugins" / "platforms");
  WriteFileBytes(work / "StartLibs" / "libQt6Core.so.6", "core");
  WriteFileBytes(work / "StartLibs" / "plugins" / "platforms" / "libqxcb.so", "xcb");
  // Only the replayer's folder travels; any other folder in the work folder stays behind.
  fs::create_directories(work / "Other");
  WriteFileBytes(work / "Other" / "note.txt", "left");
  const std::string exe = PackSingleFile(VL_EXTRACTOR_STUB, work.string(), dest.string(), "Show.exe");
  const vl::singlefile::ParseResult packed = vl::singlefile::ParsePayload(ReadFileBytes(exe));
  ASSERT_TRUE(packed.Ok) << packed.Error;
  std::vector<std::string> names;
  for (const auto& file : packed.Files) names.push_back(file.Name);

  const RunResult result = RunShow(exe, tmp, record);

  EXPECT_EQ(names, (std::vector<std::string>{"AUTOSHOW.VLP", "Start.exe", "StartLibs/libQt6Core.so.6",
                                             "StartLibs/plugins/platforms/libqxcb.so"}));
  EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
  EXPECT_EQ(Lines(ReadFileBytes(record)), (std::vector<std::string>{"xcb", "core", "700", "700"}));
  EXPECT_TRUE(fs::is_empty(tmp)) << "the private folder is removed with its folders";
}

TEST(Extractor, ShowPublishedAsOneFileExtractsAndStartsItsReplayer) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  MakeExecutable(vl::test::AppDir() / "Elements" / "Start.exe", kStandInReplayer);
  fs::copy_file(VL_EXTRACTOR_STUB, vl::test::AppDir() / "Elements" / "Extractor.exe");
  show.Picture("beach.jpg", 40, 30, 0x3366CC, "JPG");
  show.AddImage("beach.jpg");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeCD, dest, true, true, true);
  ASSERT_TRUE(visitor->Run(false));
  const std::string exe = (dest / "My_show.exe").string();
  EXPECT_EQ(visitor->RunProgram, exe);
  EXPECT_EQ(ReadFileBytes(dest / "AUTORUN.INF"), "[Autorun]\r\nOpen=\"My_show.exe\"\r\n");
  const fs::path tmp = MakeTempDir("show-tmp");
  const fs::path record = MakeTempDir("record") / "args.txt";

  const RunResult result = RunShow(exe, tmp, record);

  EXPECT_EQ(result.ExitCode, 7) << result.Stderr;
  const std::vector<std::string> lines = Lines(ReadFileBytes(record));
  ASSERT_EQ(lines.size(), 8u) << ReadFileBytes(record);
  const std::string folder = lines[2];
  EXPECT_EQ(lines[0], folder + "/Start.exe");
  EXPECT_EQ(lines[1], folder + "/AUTOSHOW.VLP");
  // The replayer's Qt settings and its library folder came with it.
  std::set<std::string> listed(lines.begin() + 3, lines.end());
  EXPECT_EQ(listed,
            (std::set<std::string>{"AUTOSHOW.VLP", "Slide001.JPG", "Start.exe", "StartLibs", "qt.conf"}));
  EXPECT_TRUE(fs::is_empty(tmp)) << "the private folder is removed";
}

TEST(Extractor, HostileShowsAreRefusedWithNothingWritten) {
  const std::string replayer = kStandInReplayer;
  struct Case {
    const char* What;
    std::string Image;
  };
  std::string sizePastEnd = StubWith({{"Start.exe", replayer}});
  // Claim a longer replayer than the file holds.
  const std::size_t sizeAt = ReadFileBytes(VL_EXTRACTOR_STUB).size() + 4 + 9;
  sizePastEnd.replace(sizeAt, 4, U32(1u << 30));
  const Case cases[] = {
      {"parent folder", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"..", "x"}})},
      {"escape", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"../evil", "x"}})},
      {"absolute name", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"/tmp/evil", "x"}})},
      {"empty folder part", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"sub//evil", "x"}})},
      {"escape from a folder",
       StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"sub/../../evil", "x"}})},
      {"backslash", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"sub\\evil", "x"}})},
      {"file where a folder goes",
       StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"sub", "x"}, {"sub/evil", "x"}})},
      {"duplicate", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}, {"Start.exe", "#!/bin/sh\n"}})},
      {"bad check word", StubWith({{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}}, true)},
      {"length past end", sizePastEnd},
      {"no replayer", StubWith({{"AUTOSHOW.VLP", ""}})},
  };
  for (const Case& c : cases) {
    const fs::path parent = MakeTempDir("tmp-parent");
    const fs::path tmp = parent / "tmp";
    fs::create_directory(tmp);
    const fs::path record = MakeTempDir("record") / "args.txt";
    const fs::path exe = MakeTempDir("show") / "Show.exe";
    MakeExecutable(exe, c.Image);

    const RunResult result = RunShow(exe.string(), tmp, record);

    EXPECT_EQ(result.ExitCode, 2) << c.What;
    EXPECT_EQ(result.Stderr.rfind("Extractor: ", 0), 0u) << c.What << ": " << result.Stderr;
    EXPECT_FALSE(fs::exists(record)) << c.What << ": the replayer must not run";
    EXPECT_TRUE(fs::is_empty(tmp)) << c.What;
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1) << c.What;
  }
}

TEST(Extractor, ReplayerThatCannotStartIsReportedAndCleanedUp) {
  const fs::path parent = MakeTempDir("tmp-parent");
  const fs::path tmp = parent / "tmp";
  fs::create_directory(tmp);
  const fs::path record = MakeTempDir("record") / "args.txt";
  const fs::path exe = MakeTempDir("show") / "Show.exe";
  MakeExecutable(exe, StubWith({{"Start.exe", "not a program"}, {"AUTOSHOW.VLP", ""}}));

  const RunResult result = RunShow(exe.string(), tmp, record);

  EXPECT_EQ(result.ExitCode, 127);
  EXPECT_NE(result.Stderr.find("Extractor: cannot start"), std::string::npos) << result.Stderr;
  EXPECT_TRUE(fs::is_empty(tmp));
}

TEST(Extractor, PlantedLinksAreNeitherFollowedNorReplaced) {
  const fs::path folder = MakeTempDir("private");
  const fs::path outside = MakeTempDir("outside");
  WriteFileBytes(outside / "target.txt", "untouched");
  fs::create_symlink(outside / "target.txt", folder / "AUTOSHOW.VLP");
  fs::create_symlink(outside / "created.txt", folder / "Start.exe");
  const std::string image = StubWith({{"Start.exe", "#!/bin/sh\n"}, {"AUTOSHOW.VLP", "[Settings]\r\n"}});
  const auto payload = vl::singlefile::ParsePayload(image);
  ASSERT_TRUE(payload.Ok) << payload.Error;

  std::string error;
  EXPECT_FALSE(vl::extractor::WriteFiles(folder.string(), image, payload, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(outside / "target.txt"), "untouched");
  EXPECT_FALSE(fs::exists(outside / "created.txt"));

  vl::extractor::RemoveFolder(folder.string());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadFileBytes(outside / "target.txt"), "untouched");
}

TEST(Extractor, PrivateFolderIsFreshAndOwnerOnly) {
  const fs::path base = MakeTempDir("base");
  std::string first, second, error;
  ASSERT_TRUE(vl::extractor::MakePrivateFolder(base.string() + "/", first, error)) << error;
  ASSERT_TRUE(vl::extractor::MakePrivateFolder(base.string(), second, error)) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(fs::path(first).parent_path(), base);
  EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(vl::extractor::MakePrivateFolder((base / "missing").string(), first, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
