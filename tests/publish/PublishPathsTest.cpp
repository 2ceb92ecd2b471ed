// Media stored with a folder part ("media/x.bmp", or "media\x.bmp" from Windows) lie in the project's
// folder, wherever the publishing run is started from.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;

namespace {

// Runs in another working folder and comes back.
struct WorkingFolder {
  explicit WorkingFolder(const fs::path& folder) : old(fs::current_path()) { fs::current_path(folder); }
  ~WorkingFolder() { fs::current_path(old); }
  fs::path old;
};

TEST(PublishPaths, MediaInASubFolderOfTheProjectArePublishedFromAnyWorkingFolder) {
  for (const std::uint8_t purpose : {TPrjVisitorOutput::PurposeDisk, TPrjVisitorOutput::PurposeGraphics,
                                     TPrjVisitorOutput::PurposePreview}) {
    SCOPED_TRACE(static_cast<int>(purpose));
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    fs::create_directories(show.dir / "media");
    show.Picture("media/green.bmp", 40, 30, 0x00FF00, "BMP");
    show.Picture("media/red.bmp", 40, 30, 0xFF0000, "BMP");
    show.AddImage("media/green.bmp");
    show.AddFrame("media\\red.bmp");
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    const WorkingFolder elsewhere(MakeTempDir("elsewhere"));

    auto visitor = show.Visitor(purpose, dest);
    ASSERT_TRUE(visitor->Run(false));

    EXPECT_TRUE(visitor->UnreadPictures.Entries().empty());
    EXPECT_TRUE(dialogs->MessageTexts().empty());
  }
}

}  // namespace
