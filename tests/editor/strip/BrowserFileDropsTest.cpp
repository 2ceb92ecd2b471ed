// Files dropped onto a browser list go into its folder by the drop-effect rules; its selected
// items' files are what a drag out carries.
#include "editor/browsers/BrowserFileDrops_VL.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <filesystem>

#include "../browsers/BrowserTestSupport.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/browsers/BrowseViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "pool/kestroFileFinder.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the drop tests. It holds a shown 400x300 list, a TBrowserFileDrops whose target
// folder is `target`, the latest hint text and the number of drops reported as done. The folder is
// passed as a callable, so it is read only when a drop happens.
class BrowserFileDropsTest : public testing::Test {
 protected:
  BrowserFileDropsTest() {
    // With a size of 300, the drop point (10, 100) used by Drop falls inside the viewport.
    list.resize(400, 300);
    list.show();
    // Each hint overwrites the previous one, so the tests check only the latest message.
    drops.OnHint = [this](const std::string& text) { hint = text; };
    drops.OnDropped = [this] { ++dropped; };
  }
  // Drops the files at (10, 100) with the keys held; the action the list chose.
  Qt::DropAction Drop(const std::vector<fs::path>& files, Qt::KeyboardModifiers keys,
                      Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    // The data lives on the stack. The events only point to it, and sendEvent delivers them
    // synchronously, so the data outlives both events.
    QMimeData data;
    QList<QUrl> urls;
    for (const fs::path& file : files)
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    data.setUrls(urls);
    const QPoint at(10, 100);
    // The enter event comes first, as in a real drag, so the list can accept the drag before it
    // receives the drop.
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QDropEvent drop(QPointF(at), allowed, &data, Qt::LeftButton, keys);
    // A QEvent starts out accepted. Clearing the flag makes isAccepted report only what the list
    // decided, so a list that ignores the drop is not counted as a success.
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    // A refused drop is reported as IgnoreAction, whatever action the event still carries.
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

// Three source files: two pictures and one program. Each drop that goes through is reported once,
// so the four accepted drops below give dropped == 4.
TEST_F(BrowserFileDropsTest, KeysChooseCopyMoveOrLink) {
  vl::test::WriteFileBytes(source / "a.jpg", "a");
  vl::test::WriteFileBytes(source / "b.jpg", "b");
  vl::test::WriteFileBytes(source / "tool.exe", "x");

  // Control alone copies: the file appears in the target folder and stays in the source folder.
  EXPECT_EQ(Drop({source / "a.jpg"}, Qt::ControlModifier), Qt::CopyAction);
  EXPECT_EQ(vl::test::ReadFileBytes(target / "a.jpg"), "a");
  EXPECT_TRUE(fs::exists(source / "a.jpg"));
  // The hint gives the number of files and the point where Drop released them, (10,100).
  EXPECT_EQ(hint, "1 file(s) were copied.   Files dropped at point (10,100).");

  // Shift alone moves the file: it leaves the source folder and arrives in the target folder.
  EXPECT_EQ(Drop({source / "b.jpg"}, Qt::ShiftModifier), Qt::MoveAction);
  EXPECT_FALSE(fs::exists(source / "b.jpg"));
  EXPECT_EQ(vl::test::ReadFileBytes(target / "b.jpg"), "b");

  // A single program is linked unless a key says otherwise; the link sits beside a taken name.
  EXPECT_EQ(Drop({source / "tool.exe"}, Qt::NoModifier), Qt::LinkAction);
  EXPECT_TRUE(fs::is_symlink(target / "tool.exe"));
  // Shift with Control links even a picture. a.jpg is already in the target from the copy above,
  // so the link takes the name a(1).jpg.
  EXPECT_EQ(Drop({source / "a.jpg"}, Qt::ShiftModifier | Qt::ControlModifier), Qt::LinkAction);
  EXPECT_TRUE(fs::is_symlink(target / "a(1).jpg"));
  EXPECT_EQ(dropped, 4);
  // None of the four drops showed a message box.
  EXPECT_TRUE(dialogs->MessageTexts().empty());
}

TEST_F(BrowserFileDropsTest, FilesOfTheFolderItselfAreRefusedWithAMessage) {
  vl::test::WriteFileBytes(target / "c.jpg", "c");
  // The drop shows a message box. This queued answer closes it without waiting for a user.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Drop({target / "c.jpg"}, Qt::NoModifier);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("same as the source"), std::string::npos);
  // A refused drop does not call OnDropped.
  EXPECT_EQ(dropped, 0);
}

// Three real bitmaps are added to the list as file icon views, in order, and items 0 and 2 are
// selected. The drag data must name exactly those two files, in list order.
TEST_F(BrowserFileDropsTest, DragDataNamesTheSelectedFiles) {
  std::vector<fs::path> files;
  for (const char* name : {"p0.bmp", "p1.bmp", "p2.bmp"}) {
    files.push_back(source / name);
    // The files are real bitmaps, so CreateFileIconView has something to read.
    vl::test::WriteBmp(files.back(), 8, 8);
    TFoundInfo found;
    found.FullPath = files.back().string();
    list.AddItem(CreateFileIconView(list.Canvas(), found));
  }
  list.SelectItem(0, true, Qt::NoModifier, false);
  // After this second call item 0 is still selected, as the two URLs below show.
  list.SelectItem(2, false, Qt::NoModifier, false);
  // The caller owns the returned data, so it is kept in a unique_ptr.
  std::unique_ptr<QMimeData> data(drops.CreateDragData());
  ASSERT_EQ(data->urls().size(), 2);
  EXPECT_EQ(data->urls()[0].toLocalFile().toStdString(), files[0].string());
  EXPECT_EQ(data->urls()[1].toLocalFile().toStdString(), files[2].string());
}

// Table of cases. Running out of memory overrides any drop result. IgnoreAction without that gives
// an empty hint. TargetMoveAction is reported as a cancel with an unknown reason.
TEST(DragOutResultHint, SaysWhatTheTargetDid) {
  const struct {
    Qt::DropAction result;
    bool outOfMemory;
    const char* hint;
  } cases[] = {
      {Qt::CopyAction, false, "Copied successfully"},
      {Qt::MoveAction, false, "Moved successfully"},
      {Qt::LinkAction, false, "Linked successfully"},
      {Qt::IgnoreAction, false, ""},
      {Qt::TargetMoveAction, false, "Drop cancelled - unknown reason"},
      {Qt::IgnoreAction, true, "Drop cancelled - out of memory"},
      {Qt::CopyAction, true, "Drop cancelled - out of memory"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DragOutResultHint(c.result, c.outOfMemory), c.hint) << c.result << " " << c.outOfMemory;
}

// A drag out of the list offers copying and linking only, and its result becomes the hint.
TEST_F(BrowserFileDropsTest, ADragOutTellsItsResult) {
  // The list holds one selected file item. Dragging from that item calls RunDrag in place of a
  // real drag.
  const fs::path file = source / "p.bmp";
  vl::test::WriteBmp(file, 8, 8);
  TFoundInfo found;
  found.FullPath = file.string();
  list.AddItem(CreateFileIconView(list.Canvas(), found));
  list.SelectItem(0, true, Qt::NoModifier, false);
  QWidget& item = *list.Items(0);
  std::vector<Qt::DropActions> offered;
  std::vector<std::string> hintsDuringDrag;
  Qt::DropAction answer = Qt::LinkAction;
  // The stub records the offered actions and the hint at the moment the drag starts, then returns
  // `answer` as if a target had chosen it.
  drops.RunDrag = [&](QDrag& drag, Qt::DropActions actions) {
    offered.push_back(actions);
    EXPECT_EQ(drag.mimeData()->urls().size(), 1);
    hintsDuringDrag.push_back(hint);
    return answer;
  };
  auto dragOut = [&] {
    // The mouse moves four times the start-drag distance, which is well past the threshold, so the
    // item starts a drag.
    const QPointF from(5, 5), to(5 + 4 * QApplication::startDragDistance(), 5);
    // The press uses the left button, and the move keeps that button held in its buttons argument;
    // dragging depends on both.
    QMouseEvent press(QEvent::MouseButtonPress, from, item.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &press);
    QMouseEvent move(QEvent::MouseMove, to, item.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&item, &move);
  };
  // A hint set earlier must be cleared before the drag runs, as hintsDuringDrag[0] checks.
  hint = "Files dropped at point (1,1).";
  dragOut();
  ASSERT_EQ(offered.size(), 1u);
  // Only copy and link are offered; move is not.
  EXPECT_EQ(offered[0], Qt::CopyAction | Qt::LinkAction);
  EXPECT_EQ(hintsDuringDrag[0], "");
  EXPECT_EQ(hint, "Linked successfully");
  // A target that ignores the drag leaves an empty hint, as in the DragOutResultHint table.
  answer = Qt::IgnoreAction;
  dragOut();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(hint, "");
}

}  // namespace
