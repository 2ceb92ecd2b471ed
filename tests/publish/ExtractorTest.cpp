#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ExtractorRuns.h"
#include "PrivatePlace.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "ShowExtraction.h"
#include "TestEnvironment.h"
#include "publish/SingleFileFormat.h"
#include "publish/SingleFileOutput_Prj.h"

namespace fs = std::filesystem;
using namespace vl::test::extractor;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

TEST(Extractor, PackedShowExtractsRunsTheReplayerAndCleansUp) {
  const fs::path work = MakeTempDir("work");
  const fs::path dest = MakeTempDir("dest");
  const fs::path parent = MakeTempDir("tmp-parent");
  // A fresh, empty TMPDIR lets the final is_empty check prove that the private folder was removed.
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
  // Six lines: the resolved $0, exactly one argument (the project file), the working folder, and
  // the three extracted files.
  ASSERT_EQ(lines.size(), 6u) << ReadFileBytes(record);
  const std::string folder = lines[2];
  EXPECT_EQ(fs::path(folder).parent_path(), tmp);
  // rfind at position 0 matches only a prefix, so the folder's name must begin with this text.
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
  // The library folder is packed as files whose names contain '/', and the extractor makes the
  // folders again when it unpacks.
  fs::create_directories(work / "StartLibs" / "plugins" / "platforms");
  WriteFileBytes(work / "StartLibs" / "libQt6Core.so.6", "core");
  WriteFileBytes(work / "StartLibs" / "plugins" / "platforms" / "libqxcb.so", "xcb");
  // Only the replayer's folder travels; any other folder in the work folder stays behind.
  fs::create_directories(work / "Other");
  WriteFileBytes(work / "Other" / "note.txt", "left");
  const std::string exe = PackSingleFile(VL_EXTRACTOR_STUB, work.string(), dest.string(), "Show.exe");
  // Reading the packed image back shows which entries travelled, without having to run it.
  const vl::singlefile::ParseResult packed = vl::singlefile::ParsePayload(ReadFileBytes(exe));
  ASSERT_TRUE(packed.Ok) << packed.Error;
  std::vector<std::string> names;
  for (const auto& file : packed.Files) names.push_back(file.Name);

  const RunResult result = RunShow(exe, tmp, record);

  EXPECT_EQ(names, (std::vector<std::string>{"AUTOSHOW.VLP", "Start.exe", "StartLibs/libQt6Core.so.6",
                                             "StartLibs/plugins/platforms/libqxcb.so"}));
  // The script ends with stat, which succeeds, so 0 here means the extractor passed on the
  // replayer's success.
  EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
  // The plugin is read through a relative path, so the replayer runs inside the extracted folder;
  // "700" for both folders means they were made owner-only.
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
  // Eight lines: the three fixed ones and five listed names.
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

    // Every refusal ends with exit code 2, and its message starts with "Extractor: ".
    EXPECT_EQ(result.ExitCode, 2) << c.What;
    EXPECT_EQ(result.Stderr.rfind("Extractor: ", 0), 0u) << c.What << ": " << result.Stderr;
    EXPECT_FALSE(fs::exists(record)) << c.What << ": the replayer must not run";
    EXPECT_TRUE(fs::is_empty(tmp)) << c.What;
    // The parent still holds only tmp, so nothing was made beside TMPDIR either.
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1) << c.What;
  }
}

TEST(Extractor, HostileShowsAreRefusedNamingTheFileBeforeAnythingIsWritten) {
  const std::string replayer = kStandInReplayer;
  // A hundred thousand files a hundred folders deep, the last of them the deepest folder itself.
  std::vector<std::pair<std::string, std::string>> deep = {{"Start.exe", replayer}, {"AUTOSHOW.VLP", ""}};
  std::string folder = "d";
  for (int i = 1; i < 100; ++i) folder += "/d";
  for (int i = 0; i < 100000; ++i) deep.emplace_back(folder + "/" + std::to_string(i), "");
  // The last entry names the deepest folder as a file, which clashes with the entries inside it.
  // The expected refusal is at entry 3, the first deep name, so the names are checked before
  // anything is made from them.
  deep.emplace_back(folder, "");
  struct Case {
    const char* What;
    std::string Image;
    std::string Said;
  };
  // The C1 names are split literals because a hex escape would otherwise swallow the digit 2 that
  // follows it. The expected text shows each such byte escaped, for example \x9B.
  const Case cases[] = {
      {"deep and many", StubWith(deep),
       "packed file 3 \"" + folder + "/0\" is refused: file name more than 8"},
      {"a terminal's control sequence as a raw C1 byte",
       StubWith({{"Start.exe", replayer},
                 {"AUTOSHOW.VLP", ""},
                 {"\x9B"
                  "2J",
                  "a"}}),
       "packed file 3 \"\\x9B2J\" is refused: file name with a control character"},
      {"a terminal's control sequence as a C1 control in UTF-8",
       StubWith({{"Start.exe", replayer},
                 {"AUTOSHOW.VLP", ""},
                 {"\xC2\x9B"
                  "2J",
                  "a"}}),
       "packed file 3 \"\\xC2\\x9B2J\" is refused: file name with a control character"},
  };
  for (const Case& c : cases) {
    const fs::path tmp = MakeTempDir("tmp");
    const fs::path record = MakeTempDir("record") / "args.txt";
    const fs::path exe = MakeTempDir("show") / "Show.exe";
    MakeExecutable(exe, c.Image);

    const RunResult result = RunShow(exe.string(), tmp, record);

    EXPECT_EQ(result.ExitCode, 2) << c.What;
    EXPECT_NE(result.Stderr.find(c.Said), std::string::npos) << c.What << ": " << result.Stderr;
    for (const char ch : result.Stderr) {
      const auto byte = static_cast<unsigned char>(ch);
      // Printed bytes may only be newlines, printable ASCII, or bytes from 0xA0 up; no raw C0 or
      // C1 control byte, nor 0x7F, may reach the terminal.
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F)))
          << c.What << ": byte " << int{byte} << " printed raw";
    }
    EXPECT_FALSE(fs::exists(record)) << c.What << ": the replayer must not run";
    EXPECT_TRUE(fs::is_empty(tmp)) << c.What << ": nothing is written";
  }
}

TEST(Extractor, ReplayerThatCannotStartIsReportedAndCleanedUp) {
  const fs::path parent = MakeTempDir("tmp-parent");
  const fs::path tmp = parent / "tmp";
  fs::create_directory(tmp);
  const fs::path record = MakeTempDir("record") / "args.txt";
  const fs::path exe = MakeTempDir("show") / "Show.exe";
  // Content without a #! line cannot be run by execve, so the start fails. The extractor reports
  // 127 and still removes the folder.
  MakeExecutable(exe, StubWith({{"Start.exe", "not a program"}, {"AUTOSHOW.VLP", ""}}));

  const RunResult result = RunShow(exe.string(), tmp, record);

  EXPECT_EQ(result.ExitCode, 127);
  EXPECT_NE(result.Stderr.find("Extractor: cannot start"), std::string::npos) << result.Stderr;
  EXPECT_TRUE(fs::is_empty(tmp));
}

// WriteFiles is called directly on a folder that already holds links under the packed names, so
// the test can tell whether the links are written through or replaced.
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
  const vl::extractor::UniqueFd open(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(open.IsOpen());
  // The failure with "cannot create", the unchanged target and the absent created.txt together
  // show that neither link was followed nor replaced.
  EXPECT_FALSE(vl::extractor::WriteFiles(open.Get(), folder.string(), image, payload, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(outside / "target.txt"), "untouched");
  EXPECT_FALSE(fs::exists(outside / "created.txt"));

  const vl::extractor::UniqueFd base(
      ::open(folder.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // RemoveFolder takes the parent's descriptor, the folder's descriptor and its path. The target
  // file survives, so the links themselves were removed, not what they point to.
  vl::extractor::RemoveFolder(base.Get(), open.Get(), folder.string());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadFileBytes(outside / "target.txt"), "untouched");
}

TEST(Extractor, PrivateFolderIsFreshAndOwnerOnly) {
  const fs::path base = MakeTempDir("base");
  std::string real, why;
  // OpenPlace returns the place's real path in real, or an explanation in why.
  const vl::extractor::UniqueFd place = vl::extractor::OpenPlace({base.string() + "/", "test"}, real, why);
  ASSERT_TRUE(place.IsOpen()) << why;
  vl::extractor::PrivateFolder first, second;
  ASSERT_TRUE(vl::extractor::MakePrivateFolder(place.Get(), real, first, why)) << why;
  // A trailing slash on the place is accepted, and each call makes a new folder directly inside
  // the canonical base.
  ASSERT_TRUE(vl::extractor::MakePrivateFolder(place.Get(), real + "/", second, why)) << why;
  EXPECT_NE(first.Path, second.Path);
  EXPECT_EQ(fs::path(first.Path).parent_path(), fs::canonical(base));
  EXPECT_EQ(fs::path(second.Path).parent_path(), fs::canonical(base));
  // Only the owner's permission bits may be set on the new folder.
  EXPECT_EQ(fs::status(first.Path).permissions() & fs::perms::all, fs::perms::owner_all);
  // A place that does not exist gives no descriptor and fills in why.
  EXPECT_FALSE(vl::extractor::OpenPlace({(base / "missing").string(), "test"}, real, why).IsOpen());
  EXPECT_FALSE(why.empty());
}

}  // namespace
