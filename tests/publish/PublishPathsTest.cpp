// Media stored with a folder part ("media/x.bmp", or "media\x.bmp" from Windows) lie in the project's
// folder, wherever the publishing run is started from.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "LinkedFolderShow.h"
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

// The published project names the files copied beside it by bare name, so the folder plays wherever it
// is copied; the preview's project, written into a folder of its own, names the pictures it did not
// write where they lie, in full. Either way every stored name finds its file.
TEST(PublishPaths, ThePublishedProjectNamesItsCopiesByBareNameAndThePreviewTheOriginalsInFull) {
  for (const std::uint8_t purpose : {TPrjVisitorOutput::PurposeDisk, TPrjVisitorOutput::PurposePreview}) {
    SCOPED_TRACE(static_cast<int>(purpose));
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    fs::create_directories(show.dir / "media");
    show.Picture("green.bmp", 40, 30, 0x00FF00, "BMP");
    show.Picture("media/red.bmp", 40, 30, 0xFF0000, "BMP");
    show.Sound("tone.wav");
    show.AddImage("green.bmp");
    show.AddFrame("media\\red.bmp");
    show.AddAudio("tone.wav");
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(purpose, dest);
    ASSERT_TRUE(visitor->Run(false));

    const std::string text = vl::test::ReadFileBytes(dest / TPrjVisitorOutput::ProjectFileName);
    int names = 0;
    for (const char* key : {"\nFilePath=\"", "\nNormPictPathName=\""}) {
      for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t begin = at + std::string(key).size();
        const std::string stored = text.substr(begin, text.find('"', begin) - begin);
        ++names;
        const bool bare = stored.find_first_of("/\\") == std::string::npos;
        if (purpose == TPrjVisitorOutput::PurposeDisk)
          EXPECT_TRUE(bare) << stored;
        else
          EXPECT_TRUE(bare || stored.front() == '/') << stored;
        EXPECT_TRUE(fs::is_regular_file(bare ? dest / stored : fs::path(stored))) << stored;
      }
    }
    EXPECT_GE(names, 3);
  }
}

// The publishing tool reads the names it is given as the system does: a project and a destination named
// through a linked folder and ".." are those the link leads to, and the slides' own pictures are
// processed.
TEST(PublishPaths, ThePublishingToolTakesADotDotAfterALinkedFolderWhereTheLinkLeads) {
  const vl::test::LinkedFolderShow show = vl::test::MakeLinkedFolderShow(MakeTempDir("linked"));
  const fs::path project = show.Link / ".." / "proj" / "Show.VLP";  // real/deep/proj/Show.VLP
  const fs::path dest = show.Link / ".." / "out";                   // real/deep/out
  const vl::test::ToolRun run =
      vl::test::RunTool(VL_PUBLISH_PROGRAM, {project.string(), "--purpose", "3", "--to", dest.string()});
  EXPECT_EQ(run.ExitCode, 0) << run.Said;
  const fs::path written = show.RealFolder.parent_path() / "out";
  ASSERT_TRUE(fs::is_directory(written)) << run.Said;
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(written)) {
    const QImage picture(QString::fromStdString(entry.path().string()));
    if (picture.isNull()) continue;
    ++pictures;
    // Written as JPEG: near the colour, far from the picture beside the link.
    const QColor seen(picture.pixel(picture.width() / 2, picture.height() / 2));
    const QColor shown(QRgb{vl::test::LinkedFolderShow::kShownColor});
    EXPECT_LE(std::abs(seen.red() - shown.red()) + std::abs(seen.green() - shown.green()) +
                  std::abs(seen.blue() - shown.blue()),
              24)
        << entry.path() << " " << seen.name().toStdString();
  }
  EXPECT_GE(pictures, 1);
}

}  // namespace
