// The previewer's commands as the user meets them in its window: caption, keys, hint and check mark
// of each, and that its keys act in no other window.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "FakeViewerHost.h"
#include "TestEnvironment.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"

namespace {

// One row of what a previewer command must look like; the member pointer picks the QAction out of
// TViewerActions, so one loop can check every row the same way.
struct Look {
  // Applied to the actions object with .* in the loop, so a row names its command without a name
  // lookup.
  QAction* TViewerActions::*action;
  const char* caption;
  const char* shortcut;
  const char* hint;  // the tool tip and the status tip
  // checkable tells whether the command toggles; checked is the state it must have right after the
  // previewer first shows a picture.
  bool checkable, checked;
};

// Made before the previewer's window shows anything: its keys are there from the first show on.
TEST(ViewerCommandLooks, TheWindowShowsEachCommandAsDesigned) {
  vl::test::FakeHost host;
  TViewerActions actions(host);
  vl::test::TestList list;
  // A real 40 x 30 picture on disk gives the previewer something to load when it opens.
  const std::string file = (vl::test::MakeTempDir("looks") / "p.bmp").string();
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  // The list gets exactly one image node, which points at that file.
  auto* node = new TImageNodeData(nullptr, true);
  node->SetKind(TVLNodeData::KindImage);
  node->SetMediaFilePath(file);
  list.Add(node);
  host.List = &list;
  // Selecting item 0 makes it the current node, which ViewCurrentThumbnail needs in order to open
  // the previewer.
  list.SelectItem(0, true, Qt::NoModifier, false);
  // Opens the previewer window; the assert that follows stops the test before Previewer() is
  // dereferenced in the loop.
  actions.ViewCurrentThumbnail(true);
  ASSERT_NE(actions.Previewer(), nullptr);

  using A = TViewerActions;
  // Row order does not matter, because each row reaches its action through its member pointer.
  const Look looks[] = {
      {&A::ViewPrevNodeAction, "&Previous", "Left", "View Previous Thumbnail", false, false},
      {&A::ViewNextNodeAction, "&Next", "Right", "View Next Thumbnail", false, false},
      {&A::ZoomInAction, "Zoom &In", "Num++", "Zoom In", false, false},
      {&A::ZoomOutAction, "Zoom &Out", "Num+-", "Zoom Out", false, false},
      {&A::ZoomRectAction, "Zoom &Rectangle", "Ctrl+R", "Zoom in an Rectangle", true, false},
      {&A::ZoomRevertToNormalAction, "Zoom 1:1", "Ctrl+N", "Revert to normal size", false, false},
      {&A::EnhanceAction, "Quality Enhancement", "",
       "Enhance zoom- and stretch quality when resizing graphics", true, false},
      {&A::FloatingWindowAction, "Floating Window", "", "", true, false},
      {&A::EnlargeToFitAction, "&Enlarge to Fit", "Ctrl+E", "Enlarge image to fit client area", true, false},
      {&A::ShrinkToFitAction, "&Shrink to Fit", "Ctrl+S", "Shrink image to fit client area", true, true},
      {&A::CenterAction, "&Center", "", "Center the image", true, true},
      {&A::TileAction, "&Tile", "", "Tile the image", true, false},
      {&A::QuitOnClickAction, "Close When Clicked", "",
       "If on then a mouse click on the image wil close the viewer", true, true},
      {&A::PrefsAction, "&Preferences...", "", "Set settings persistent from time to time", false, false},
      {&A::ShowMenuAction, "Show Menu", "Ctrl+M", "Make the menu visible", true, true},
      {&A::CloseAction, "Close Preview", "Esc", "Close the viewer", false, false},
      {&A::FullScreenAction, "Full Screen", "", "", true, false},
      {&A::CloseDockedAction, "Close Preview Window", "", "Close the previewer window", false, false},
      {&A::DeleteFileAction, "Delete File", "", "", false, false},
      {&A::DeleteSlideInPrjAction, "Delete slide from project", "", "", false, false},
      {&A::AspectTopAction, "Aspect Cropping - Cut from bottom", "F9", "Cut from bottom", true, false},
      {&A::AspectBottomAction, "Aspect Cropping - Cut from top", "F10", "Cut from top", true, false},
      {&A::AspectLeftAction, "Aspect Cropping - Cut from right side", "F11", "Cut from right", true, false},
      {&A::AspectRightAction, "Aspect Cropping - Cut from left side", "F12", "Cut from left", true, false},
      {&A::AspectNoneAction, "AspectNoneAction", "", "Center", true, true},
  };
  // An action added to TViewerActions without a row here makes the counts differ and stops the
  // test before the loop.
  ASSERT_EQ(actions.AllActions().size(), std::size(looks));
  for (const Look& look : looks) {
    const QAction* action = actions.*look.action;
    // Kept as a string so that each later check can stream the caption as its failure label.
    const std::string caption = look.caption;
    EXPECT_EQ(action->text().toStdString(), caption);
    // A command with no keys has an empty QKeySequence, whose text is empty and so matches the
    // rows written as "".
    EXPECT_EQ(action->shortcut().toString().toStdString(), look.shortcut) << caption;
    EXPECT_EQ(action->statusTip().toStdString(), look.hint) << caption;
    // Without a hint Qt shows the caption as the tool tip.
    if (*look.hint) {
      // Checked only when the row has a hint, since Qt otherwise puts the caption in the tool tip.
      EXPECT_EQ(action->toolTip().toStdString(), look.hint) << caption;
    }
    EXPECT_EQ(action->isCheckable(), look.checkable) << caption;
    EXPECT_EQ(action->isChecked(), look.checked) << caption;
    // With WindowShortcut the keys act only while the previewer's window is active, so Left, Right
    // or Esc pressed in another window do not reach it.
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << caption;
    // Qt fires a window shortcut only for actions added to a widget in that window, so each action
    // must be on the previewer itself.
    EXPECT_TRUE(actions.Previewer()->actions().contains(action)) << caption;
  }
}

}  // namespace
