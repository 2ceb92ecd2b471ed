// A folder another user owns and has opened to everyone (0777, or sticky): that user's link there,
// named like a file the publishing tool or the picture tool writes, is not followed, although it is the
// folder owner's. The tool refuses, naming the link, and the publisher's own file it points at stays
// as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ForeignLinks.h"
#include "PublishShow.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using vl::test::kOtherUser;

namespace {

constexpr const char* kVictimBytes = "the publisher's own file";

struct ToolCase {
  const char* name;
  const char* program;
  // The tool's arguments, writing into `folder` from the show in `source`.
  std::vector<std::string> (*arguments)(const fs::path& source, const fs::path& folder);
  // The output file the folder's owner planted a link under.
  const char* output;
  mode_t folderMode;
};

void PrintTo(const ToolCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<std::string> Publish(const char* purpose, const fs::path& source, const fs::path& folder) {
  return {(source / "My show.VLP").string(), "--purpose", purpose, "--to", folder.string()};
}

class OpenFolderToolLinksTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(OpenFolderToolLinksTest, TheFolderOwnersLinkUnderAnOutputNameIsRefusedNamed) {
  const ToolCase& c = GetParam();
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  vl::test::PublishShow show;
  show.Picture("beach.jpg", 40, 30, 0x3366CC, "JPG");
  show.AddImage("beach.jpg");
  show.Save();
  const fs::path victim = vl::test::MakeTempDir("mine") / "notes.txt";
  vl::test::WriteFileBytes(victim, kVictimBytes);
  const fs::path folder = vl::test::MakeTempDir("theirs") / "open";
  fs::create_directory(folder);
  vl::test::GiveTo(folder, kOtherUser);
  ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
  const fs::path link = folder / c.output;
  vl::test::PlantForeignLink(victim, link);

  const vl::test::ToolRun run = vl::test::RunTool(c.program, c.arguments(show.dir, folder));

  EXPECT_EQ(run.ExitCode, 1) << run.Said;
  EXPECT_NE(run.Said.find("\"" + link.string() + "\" is a symbolic link owned by another user"),
            std::string::npos)
      << run.Said;
  EXPECT_EQ(vl::test::ReadFileBytes(victim), kVictimBytes);
  EXPECT_TRUE(fs::is_symlink(link));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, OpenFolderToolLinksTest,
    ::testing::Values(
        ToolCase{"ThePreviewsProjectFileInAnOpenFolder", VL_PUBLISH_PROGRAM,
                 [](const fs::path& source, const fs::path& folder) { return Publish("4", source, folder); },
                 "AUTOSHOW.VLP", 0777},
        ToolCase{"ASlidesPictureInAStickyFolder", VL_PUBLISH_PROGRAM,
                 [](const fs::path& source, const fs::path& folder) { return Publish("3", source, folder); },
                 "Slide001.JPG", 01777},
        ToolCase{"ASavedPictureInAnOpenFolder", VL_GFX_PROGRAM,
                 [](const fs::path& source, const fs::path& folder) {
                   return std::vector<std::string>{"convert", (source / "beach.jpg").string(),
                                                   (folder / "saved.bmp").string()};
                 },
                 "saved.bmp", 0777},
        ToolCase{"ASavedPictureInAStickyFolder", VL_GFX_PROGRAM,
                 [](const fs::path& source, const fs::path& folder) {
                   return std::vector<std::string>{"convert", (source / "beach.jpg").string(),
                                                   (folder / "saved.jpg").string()};
                 },
                 "saved.jpg", 01777}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
