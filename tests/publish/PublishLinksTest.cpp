// A show folder that other users may write to as well (sticky and writable by everyone, like /tmp):
// a link one of them planted under a name the run writes must not have the run overwrite the file it
// points at. The run follows such a link only where the system would follow it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ForeignLinks.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

constexpr const char* kVictimBytes = "the victim's own file";

struct PlantedLink {
  const char* name;
  // The name in the show folder the link is planted under; "" for the name of the temporary file
  // the replayer's copy is made in.
  std::string entry;
  bool ofOtherUser;
  bool refused;
};

void PrintTo(const PlantedLink& c, std::ostream* out) {
  *out << c.name;
}

class PublishLinksTest : public ::testing::TestWithParam<PlantedLink> {};

TEST_P(PublishLinksTest, ARunNeverWritesThroughAnotherUsersLinkInASharedShowFolder) {
  const PlantedLink& c = GetParam();
  if (c.ofOtherUser) {
    const std::string skip = vl::test::ForeignLinksSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
  }
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  PublishShow show;
  show.Picture("beach.bmp", 80, 60, 0x3366CC, "BMP");
  show.AddImage("beach.bmp");
  show.Save();
  const fs::path victim = MakeTempDir("victim") / "notes.txt";
  WriteFileBytes(victim, kVictimBytes);
  const fs::path dest = MakeTempDir("shared") / "show";
  vl::test::MakeSharedFolder(dest);
  const std::string entry = c.entry.empty() ? ".~Start.exe." + std::to_string(::getpid()) : c.entry;
  const fs::path link = dest / entry;
  fs::create_symlink(victim, link);
  if (c.ofOtherUser) vl::test::GiveTo(link, vl::test::kOtherUser);
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);

  if (c.refused) {
    EXPECT_THROW(visitor->Run(false), EAbort);
    EXPECT_NE(
        visitor->FailureMessage.find("\"" + link.string() + "\" is a symbolic link owned by another user"),
        std::string::npos)
        << visitor->FailureMessage;
  } else {
    EXPECT_TRUE(visitor->Run(false)) << visitor->FailureMessage;
  }
  if (c.ofOtherUser) {
    EXPECT_EQ(ReadFileBytes(victim), kVictimBytes);
    EXPECT_TRUE(fs::is_symlink(link));
  } else {
    // The user's own link is followed, as the system follows it.
    EXPECT_NE(ReadFileBytes(victim), kVictimBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, PublishLinksTest,
    ::testing::Values(PlantedLink{"TheProjectFile", "AUTOSHOW.VLP", true, true},
                      PlantedLink{"AProcessedPicture", "Slide001.JPG", true, true},
                      PlantedLink{"TheReplayer", "Start.exe", true, true},
                      PlantedLink{"TheReplayersTemporaryFile", "", true, false},
                      PlantedLink{"TheUsersOwnLinkToTheProjectFile", "AUTOSHOW.VLP", false, false}),
    [](const ::testing::TestParamInfo<PlantedLink>& info) { return std::string(info.param.name); });

}  // namespace
