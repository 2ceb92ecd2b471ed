// The Files browser rebuild: a search, then one thumbnail per idle pass, cancelled by a new folder.
#include "editor/browsers/FilesView.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <filesystem>

#include "BrowserTestSupport.h"
#include "TestEnvironment.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/browsers/NodeIconView.h"
#include "platform/widgets/IdlePump.h"

namespace {

namespace fs = std::filesystem;

// 20 pictures, a truncated JPEG and a wave file.
fs::path MixedFolder(const std::string& hint) {
  const fs::path dir = vl::test::MakeTempDir(hint);
  for (int i = 0; i < 20; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%02d.jpg", i);
    vl::test::WriteJpeg(dir / name, 320, 240, 0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0B0C));
  }
  vl::test::WriteJpeg(dir / "q-truncated.jpg", 320, 240);
  const std::string bytes = vl::test::ReadFileBytes(dir / "q-truncated.jpg");
  vl::test::WriteFileBytes(dir / "q-truncated.jpg", bytes.substr(0, bytes.size() / 3));
  vl::test::WriteFileBytes(dir / "r-sound.wav", "RIFF\x24\0\0\0WAVEfmt ");
  vl::test::WriteFileBytes(dir / "notes.txt", "not shown");
  return dir;
}

class FilesViewTest : public testing::Test {
 protected:
  FilesViewTest() {
    view.resize(200, 300);
    view.show();
    pump.SetHandler([this] { view.IdleStep(); });
  }
  // Runs idle passes until the work ends; each pass may decode at most one picture.
  int RunToEnd() {
    int passes = 0;
    while (view.IdleWorkActive() && passes < 1000) {
      const int before = rig.Decodes;
      EXPECT_TRUE(pump.RunPass());
      EXPECT_LE(rig.Decodes - before, 1) << "pass " << passes;
      ++passes;
    }
    return passes;
  }

  vl::test::ThumbnailRig rig;
  TFilesView view;
  vl::IdlePump pump;
};

TEST_F(FilesViewTest, OneDecodePerIdlePassAndFilesReadyComesBack) {
  const fs::path dir = MixedFolder("mixed");
  int readyChanges = 0;
  view.FinderHandler().OnFilesReadyChanged = [&] { ++readyChanges; };
  EXPECT_TRUE(view.FinderHandler().FilesReady());
  view.SetFolder(dir.string(), false);
  ASSERT_TRUE(view.IdleWorkActive());

  pump.RunPass();  // step 0: the search, no decoding
  EXPECT_EQ(rig.Decodes, 0);
  ASSERT_EQ(view.Count(), 22);  // the text file is not a supported type
  EXPECT_FALSE(view.FinderHandler().FilesReady());

  RunToEnd();
  EXPECT_TRUE(view.FinderHandler().FilesReady());
  EXPECT_EQ(readyChanges, 2);
  EXPECT_EQ(rig.Decodes, 21);  // the wave file has no picture to decode
  for (int i = 0; i < 21; ++i) EXPECT_FALSE(view.Items(i)->Thumbnail().isNull()) << i;
  EXPECT_TRUE(view.Items(21)->Thumbnail().isNull());
}

TEST_F(FilesViewTest, AFolderChangeCancelsTheRunningWork) {
  const fs::path first = MixedFolder("first");
  const fs::path second = vl::test::MakeTempDir("second");
  vl::test::WriteJpeg(second / "a.jpg", 320, 240);
  vl::test::WriteJpeg(second / "b.jpg", 320, 240);
  view.SetFolder(first.string(), false);
  for (int i = 0; i < 4; ++i) pump.RunPass();  // the search and three thumbnails
  EXPECT_EQ(rig.Decodes, 3);

  view.SetFolder(second.string(), false);
  RunToEnd();
  EXPECT_EQ(rig.Decodes, 5);
  ASSERT_EQ(view.Count(), 2);
  EXPECT_EQ(fs::path(view.Items(0)->GetMediaFilePath()).parent_path(), second);
  EXPECT_TRUE(view.FinderHandler().FilesReady());
}

TEST_F(FilesViewTest, AFolderChangeDuringTheSearchStopsItAndTheNextPassSearchesTheNewFolder) {
  const fs::path first = MixedFolder("first");
  const fs::path second = vl::test::MakeTempDir("second");
  vl::test::WriteJpeg(second / "a.jpg", 320, 240);
  bool changed = false;
  // The search serves events; here the change arrives with the first file found.
  view.IsUsedInProject = [&](const std::string&) {
    if (!changed) view.SetFolder(second.string(), false);
    changed = true;
    return false;
  };
  view.SetFolder(first.string(), false);
  pump.RunPass();
  EXPECT_TRUE(changed);
  EXPECT_EQ(view.Step(), 0);  // the stopped search goes on to no thumbnails
  EXPECT_EQ(rig.Decodes, 0);
  RunToEnd();
  ASSERT_EQ(view.Count(), 1);
  EXPECT_EQ(fs::path(view.Items(0)->GetMediaFilePath()).parent_path(), second);
  EXPECT_EQ(rig.Decodes, 1);
}

TEST_F(FilesViewTest, DeletingSelectedItemsMovesTheirFilesToTheTrash) {
  const fs::path dir = vl::test::MakeTempDir("delete");
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) vl::test::WriteJpeg(dir / name, 40, 30);
  view.SetFolder(dir.string(), false);
  RunToEnd();
  ASSERT_EQ(view.Count(), 4);
  view.SelectItem(1, true, Qt::NoModifier, false);
  view.SelectItem(2, true, Qt::ShiftModifier, false);
  EXPECT_TRUE(view.DeleteSelected(false));
  ASSERT_EQ(view.Count(), 2);
  EXPECT_FALSE(fs::exists(dir / "b.jpg"));
  EXPECT_FALSE(fs::exists(dir / "c.jpg"));
  EXPECT_TRUE(fs::exists(dir / "a.jpg"));
  // The next unselected item after them is current.
  EXPECT_EQ(fs::path(view.CurrentItem()->GetMediaFilePath()).filename(), "d.jpg");
  EXPECT_EQ(view.Items(1)->pos(), QPoint(5, 135));  // re-arranged into the gap
}

TEST_F(FilesViewTest, TheSameFolderKeepsItsScrollPositionAnotherStartsAtTheTop) {
  const fs::path dir = MixedFolder("scroll");
  const fs::path other = MixedFolder("other");
  view.SetFolder(dir.string(), false);
  RunToEnd();
  QScrollBar* bar = view.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 400);
  bar->setValue(400);

  view.SetFolder(dir.string(), false);
  RunToEnd();
  EXPECT_EQ(bar->value(), 400);

  view.SetFolder(other.string(), false);
  RunToEnd();
  EXPECT_EQ(bar->value(), 0);
}

}  // namespace

namespace {

// A folder change is traced in the job log from level 2, so a folder that hangs the browser shows up
// as an entry without its exit.
TEST_F(FilesViewTest, AFolderChangeIsTracedInTheJobLogFromLevelTwo) {
  const fs::path logFile = vl::test::AppDir() / "JobLog.txt";
  for (const std::uint8_t level : {std::uint8_t{1}, std::uint8_t{2}}) {
    fs::remove(logFile);
    PrjJobLog().FileName = logFile.string();
    PrjJobLog().Level = level;
    view.SetFolder(vl::test::MakeTempDir("trace").string(), false);
    const std::string text = fs::exists(logFile) ? vl::test::ReadFileBytes(logFile) : "";
    const bool entry =
        text.find("Proc entry: TParallelFilesFinderUpdateHandler.SetLocation") != std::string::npos;
    const bool exit =
        text.find("Proc exit: TParallelFilesFinderUpdateHandler.SetLocation") != std::string::npos;
    EXPECT_EQ(entry, level >= 2) << int(level);
    EXPECT_EQ(exit, level >= 2) << int(level);
  }
}

}  // namespace
