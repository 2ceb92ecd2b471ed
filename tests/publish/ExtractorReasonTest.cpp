// A single-file show that cannot start says why in a window, for the person who double-clicked it,
// through the dialog program the desktop has; and on the error output as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ExtractorRuns.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using namespace vl::test::extractor;
using vl::test::MakeTempDir;
using vl::test::ReadFileBytes;

namespace {

// A dialog program stand-in: it records its name, its arguments and its input, and ends as if the
// person had pressed OK. Shell built-ins only: PATH holds nothing but the stand-ins.
constexpr const char* kStandInDialog =
    "#!/bin/sh\n"
    "{ printf '%s\\n' \"${0##*/}\" \"$@\" '--- input ---';"
    " while IFS= read -r line; do printf '%s\\n' \"$line\"; done; } > \"$VL_DIALOG_RECORD\"\n";

// A replayer whose Qt finds no display: it says so and aborts, as Qt does.
constexpr const char* kNoDisplayReplayer =
    "#!/bin/sh\n"
    "printf 'qt.qpa.xcb: could not connect to display :98\\n' >&2\n"
    "kill -ABRT $$\n";

// A replayer that showed its own message about the show and ended.
constexpr const char* kReplayerWithItsOwnMessage =
    "#!/bin/sh\n"
    "printf 'The project file does not exist.\\n' >&2\n"
    "exit 1\n";

// A replayer that the dynamic loader refused: a library it was linked against is older than the one
// it was built with. The loader ends it with 1.
constexpr const char* kRefusedByTheLoader =
    "#!/bin/sh\n"
    "printf '%s: /lib/libc.so.6: version `GLIBC_2.99'\\'' not found (required by %s)\\n' \"$0\" \"$0\" >&2\n"
    "exit 1\n";

TEST(ExtractorReason, AShowThatCannotStartSaysWhyInAWindow) {
  const std::string absent = VL_ABSENT_LIBRARY_NAME;
  const std::string absentToo = VL_ABSENT_LIBRARY_TOO_NAME;
  // The loader names the first library it misses; the person is told every one, and what to do.
  const std::string lacks =
      "Start.exe needs libraries that this computer lacks: " + absent + " and " + absentToo;
  const std::string whatToDo =
      "Install them with this computer's package manager, or ask for the show as HTML pages";
  const std::string needsAbsent = ReadFileBytes(VL_NEEDS_ABSENT_LIBRARY);
  const std::vector<std::string> all = {"zenity", "kdialog", "xmessage"};
  struct Case {
    const char* What;
    std::string Replayer;
    std::vector<std::string> Dialogs;
    EnvChanges Env;
    int Code;
    // The dialog program started, "" for none, and what it was given to show.
    std::string Dialog;
    std::vector<std::string> Shown;
  };
  const Case cases[] = {
      {"a missing library, xmessage",
       needsAbsent,
       {"xmessage"},
       {{"DISPLAY", ":98"}},
       127,
       "xmessage",
       {"-file\n-\n", "The show cannot start.", lacks, whatToDo}},
      {"a missing library, zenity first",
       needsAbsent,
       all,
       {{"DISPLAY", ":98"}},
       127,
       "zenity",
       {"--no-markup", "--width=480", "--text=The show cannot start.\n\n" + lacks, whatToDo}},
      {"a missing library on KDE",
       needsAbsent,
       all,
       {{"DISPLAY", ":98"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
       127,
       "kdialog",
       {"--error\nThe show cannot start.", lacks, whatToDo}},
      {"a missing library on Wayland",
       needsAbsent,
       {"zenity"},
       {{"WAYLAND_DISPLAY", "wayland-0"}},
       127,
       "zenity",
       {lacks}},
      {"no display at all", needsAbsent, all, {}, 127, "", {}},
      {"Qt finds no display",
       kNoDisplayReplayer,
       all,
       {{"DISPLAY", ":98"}},
       134,
       "zenity",
       {"The show ended with an error.", "could not connect to display :98"}},
      {"the replayer said why itself", kReplayerWithItsOwnMessage, all, {{"DISPLAY", ":98"}}, 1, "", {}},
      {"the loader refused it",
       kRefusedByTheLoader,
       all,
       {{"DISPLAY", ":98"}},
       1,
       "zenity",
       {"--text=The show cannot start.", "libc.so.6: version `GLIBC_2.99' not found (required by"}},
  };
  for (const Case& c : cases) {
    const fs::path bin = MakeTempDir("bin");
    for (const std::string& dialog : c.Dialogs) MakeExecutable(bin / dialog, kStandInDialog);
    const fs::path shown = MakeTempDir("dialog") / "shown.txt";
    const fs::path exe = MakeTempDir("show") / "Show.exe";
    MakeExecutable(exe, StubWith({{"Start.exe", c.Replayer}, {"AUTOSHOW.VLP", "[Settings]\r\n"}}));
    EnvChanges env = c.Env;
    env.push_back({"PATH", bin.string()});
    env.push_back({"VL_DIALOG_RECORD", shown.string()});

    const RunResult result =
        RunShow(exe.string(), MakeTempDir("tmp"), MakeTempDir("record") / "args.txt", env);

    EXPECT_EQ(result.ExitCode, c.Code) << c.What << ": " << result.Stderr;
    if (c.Dialog.empty()) {
      EXPECT_FALSE(fs::exists(shown)) << c.What << ": " << ReadFileBytes(shown);
    } else {
      ASSERT_TRUE(fs::exists(shown)) << c.What << ": no window; " << result.Stderr;
      const std::string record = ReadFileBytes(shown);
      EXPECT_EQ(record.rfind(c.Dialog + "\n", 0), 0u) << c.What << ": " << record;
      // xmessage draws each line whole: it is given its lines broken to fit the window.
      if (c.Dialog == "xmessage") {
        for (const std::string& line : Lines(record.substr(record.find("--- input ---"))))
          EXPECT_LE(line.size(), 72u) << c.What << ": " << line;
      }
      std::string flat = record;
      std::replace(flat.begin(), flat.end(), '\n', ' ');
      // Paths through the private folder's descriptor mean nothing to the person.
      EXPECT_EQ(record.find("/proc/self/fd"), std::string::npos) << c.What << ": " << record;
      for (const std::string& text : c.Shown)
        EXPECT_TRUE(record.find(text) != std::string::npos || flat.find(text) != std::string::npos)
            << c.What << ": " << text << " in " << record;
    }
    // The replayer's own words still reach the error output, and so does what the person is told.
    if (c.Replayer == needsAbsent) {
      EXPECT_NE(result.Stderr.find("error while loading shared libraries: " + absent), std::string::npos)
          << c.What << ": " << result.Stderr;
      EXPECT_NE(result.Stderr.find("Extractor: " + lacks), std::string::npos)
          << c.What << ": " << result.Stderr;
    } else {
      EXPECT_NE(
          result.Stderr.find(c.Replayer == kReplayerWithItsOwnMessage ? "The project file does not exist."
                             : c.Replayer == kRefusedByTheLoader      ? "' not found (required by"
                                                                      : "could not connect"),
          std::string::npos)
          << c.What << ": " << result.Stderr;
    }
  }
}

TEST(ExtractorReason, ADamagedShowSaysWhyInAWindow) {
  const fs::path bin = MakeTempDir("bin");
  MakeExecutable(bin / "xmessage", kStandInDialog);
  const fs::path shown = MakeTempDir("dialog") / "shown.txt";
  const fs::path exe = MakeTempDir("show") / "Show.exe";
  MakeExecutable(exe, StubWith({{"Start.exe", "#!/bin/sh\n"}, {"AUTOSHOW.VLP", ""}}, true));

  const RunResult result =
      RunShow(exe.string(), MakeTempDir("tmp"), MakeTempDir("record") / "args.txt",
              {{"DISPLAY", ":98"}, {"PATH", bin.string()}, {"VL_DIALOG_RECORD", shown.string()}});

  EXPECT_EQ(result.ExitCode, 2) << result.Stderr;
  ASSERT_TRUE(fs::exists(shown)) << result.Stderr;
  const std::string record = ReadFileBytes(shown);
  EXPECT_EQ(record.rfind("xmessage\n-center\n-title\nShow.exe\n", 0), 0u) << record;
  EXPECT_NE(record.find("The show cannot start.\n\nthe show in this program is damaged: the check word"),
            std::string::npos)
      << record;
}

}  // namespace
