// Files dropped onto a browser list go into its folder by the drop-effect rules; its selected
// items' files are what a drag out carries.
#include "editor/browsers/BrowserFileDrops_VL.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <filesystem>

#include "../browsers/BrowserTestSupport.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/browsers/BrowseViewScrollBox.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "pool/kestroFileFinder.h"

namespace {

namespace fs = std::filesystem;

class BrowserFileDropsTest : public testing::Test {
 protected:
  BrowserFileDropsTest() {
    list.resize(400, 300);
    list.show();
    drops.OnHint = [this](const std::string& text) { hint = text; };
    drops.OnDropped = [this] { ++dropped; };
  }
  // Drops the files at (10, 100) with the keys held; the action the list chose.
  Qt::DropAction Drop(const std::vector<fs::path>& files, Qt::KeyboardModifiers keys,
                      Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    QMimeData data;
    QList<QUrl> urls;
    for (const fs::path& file : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data.setUrls(urls);
    const QPoint at(10, 100);
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(QPointF(at), allowed, &data, Qt::LeftButton, keys);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
  }

  vl::test::ThumbnailRig rig;
  vl::test::ScopedScriptedDialogs dialogs;
  fs::path source = vl::test::MakeTempDir("source");
  fs::path target = vl::test::MakeTempDir("target");
  TVL_BrowseViewScrollBox list;
  TBrowserFileDrops drops{list, [this] { return target.string(); }};
  std::string hint;
  int dropped = 0;
};

TEST_F(BrowserFileDropsTest, KeysChooseCopyMoveOrLink) {
  vl::test::WriteFileBytes(source / "a.jpg", "a");
  vl::test::WriteFileBytes(source / "b.jpg", "b");
  vl::test::WriteFileBytes(source / "tool.exe", "x");

  EXPECT_EQ(Drop({source / "a.jpg"}, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(vl::test::ReadFileBytes(target / "a.jpg"), "a");
  EXPECT_TRUE(fs::exists(source / "a.jpg"));
  EXPECT_EQ(hint, "1 file(s) were copied.   Files dropped at point (10,100).");

  EXPECT_EQ(Drop({source / "b.jpg"}, Qt::ShiftModifier), Qt::MoveAction);
  EXPECT_FALSE(fs::exists(source / "b.jpg"));
  EXPECT_EQ(vl::test::ReadFileBytes(target / "b.jpg"), "b");

  // A single program is linked unless a key says otherwise; the link sits beside a taken name.
  EXPECT_EQ(Drop({source / "tool.exe"}, Qt::NoModifier), Qt::LinkAction);
  EXPECT_TRUE(fs::is_symlink(target / "tool.exe"));
  EXPECT_EQ(Drop({source / "a.jpg"}, Qt::ShiftModifier | Qt::ControlModifier), Qt::LinkAction);
  EXPECT_TRUE(fs::is_symlink(target / "a(1).jpg"));
  EXPECT_EQ(dropped, 4);
  EXPECT_TRUE(dialogs->MessageTexts().empty());
}

TEST_F(BrowserFileDropsTest, FilesOfTheFolderItselfAreRefusedWithAMessage) {
  vl::test::WriteFileBytes(target / "c.jpg", "c");
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Drop({target / "c.jpg"}, Qt::NoModifier);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("same as the source"), std::string::npos);
  EXPECT_EQ(dropped, 0);
}

TEST_F(BrowserFileDropsTest, DragDataNamesTheSelectedFiles) {
  std::vector<fs::path> files;
  for (const char* name : {"p0.bmp", "p1.bmp", "p2.bmp"}) {
    files.push_back(source / name);
    vl::test::WriteBmp(files.back(), 8, 8);
    TFoundInfo found;
    found.FullPath = files.back().string();
    list.AddItem(CreateFileIconView(list.Canvas(), found));
  }
  list.SelectItem(0, true, Qt::NoModifier, false);
  list.SelectItem(2, false, Qt::NoModifier, false);
  std::unique_ptr<QMimeData> data(drops.CreateDragData());
  ASSERT_EQ(data->urls().size(), 2);
  EXPECT_EQ(data->urls()[0].toLocalFile().toStdString(), files[0].string());
  EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), files[2].string());
}

}  // namespace
