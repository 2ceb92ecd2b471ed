// The previewer window offscreen, behind a fake main window: docking into the given panel, full
// screen and back on Esc, stepping over the kinds it does not show, its keys only in its own window,
// and deleting from it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeViewerHost.h"
#include "TestEnvironment.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewImageF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace {

using vl::test::FakeHost;
using vl::test::TestList;
using vl::viewers::PreviewMode;

// Fixture over FakeHost: actions is made in the constructor so Inform can capture this and push
// each text into informed, where tests read the messages the previewer sends.
class PreviewerWindowTest : public testing::Test {
 protected:
  PreviewerWindowTest() {
    actions = std::make_unique<TViewerActions>(host);
    actions->Inform = [this](const std::string& text) { informed.push_back(text); };
  }
  // Reset first because default destruction runs in reverse order and would free informed and list
  // while actions, which uses both, still exists.
  ~PreviewerWindowTest() override { actions.reset(); }

  // A picture node of the given kind showing a small picture file.
  TVLNodeData* PictureNode(int kind) {
    // Each call writes a new file, p0.bmp, p1.bmp and so on, in the temporary folder, so no two
    // nodes share a file.
    const std::string file = (folder / ("p" + std::to_string(files++) + ".bmp")).string();
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // EXPECT rather than ASSERT: an ASSERT can only be used in a function returning void, and this
    // one returns the node.
    EXPECT_TRUE(image.save(QString::fromStdString(file)));
    // Returned as a raw pointer; the tests hand it on to list.Add or to a unique_ptr.
    auto* node = new TImageNodeData(nullptr, true);
    node->SetKind(kind);
    node->SetMediaFilePath(file);
    return node;
  }
  // A node of the given kind with no media file, used for the kinds the previewer steps over.
  TVLNodeData* OtherNode(int kind) {
    auto* node = new TVLNodeData(nullptr, true);
    node->SetKind(kind);
    return node;
  }
  // Makes index the list's current item, the one ViewCurrentThumbnail then shows.
  void Select(int index) { list.SelectItem(index, true, Qt::NoModifier, false); }
  TViewControllerForm& Previewer() { return *actions->Previewer(); }
  QWidget* Control() { return Previewer().View()->GetDisplayControl(); }
  // Key clicks reach a window's shortcuts only once it is active, so this waits for the window
  // system to report it active and fails the test if that never happens.
  void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  FakeHost host;
  std::unique_ptr<TViewerActions> actions;
  TestList list;
  std::filesystem::path folder = vl::test::MakeTempDir("pictures");
  int files = 0;
  std::vector<std::string> informed;
};

// Viewing with true docks the view's control into the panel the host gives and reports it through
// host.Docked.
TEST_F(PreviewerWindowTest, ViewingFromAListDocksIntoThePanelTheMainWindowGives) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(true);

  EXPECT_EQ(Previewer().Mode(), PreviewMode::Docked);
  EXPECT_TRUE(Previewer().Docked());
  EXPECT_EQ(host.Docked, Control());
  EXPECT_EQ(Control()->parentWidget(), host.Panel);
  // Docked, the previewer window itself stays hidden; only its control shows, inside host.Panel.
  EXPECT_FALSE(Previewer().isVisible());
  // Docked, the previewer does not step through the list.
  EXPECT_FALSE(actions->ViewNextNodeAction->isEnabled());
}

TEST_F(PreviewerWindowTest, DoubleClickGoesFullScreenAndEscDocksAgain) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(true);
  auto* display = dynamic_cast<TNiceImageDisplay*>(Control());
  ASSERT_NE(display, nullptr);

  // A double click on the docked paint box switches to FullScreen, moves the control into the
  // previewer's own ContainerPanel and clears host.Docked.
  QTest::mouseDClick(display->PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_EQ(Control()->parentWidget(), Previewer().ContainerPanel());
  EXPECT_EQ(host.Docked, nullptr);
  EXPECT_TRUE(Previewer().isVisible());

  Activate(Previewer());
  QTest::keyClick(&Previewer(), Qt::Key_Escape);
  // Esc is handled through events, so ServeUntil serves them until the mode is Docked again; the
  // control then returns to host.Panel.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Previewer().Mode() == PreviewMode::Docked; }));
  EXPECT_EQ(Control()->parentWidget(), host.Panel);
  EXPECT_FALSE(Previewer().isVisible());
  EXPECT_FALSE(actions->FullScreenAction->isChecked());
}

// With EmbedWhenClosed off, Esc from full screen hides the previewer and drops its view instead of
// docking again.
TEST_F(PreviewerWindowTest, EscClosesWhenDockingBackIsOff) {
  host.Prefs.EmbedWhenClosed = false;
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(true);
  actions->FullScreenAction->trigger();
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);

  Activate(Previewer());
  QTest::keyClick(&Previewer(), Qt::Key_Escape);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Previewer().Mode() == PreviewMode::Hidden; }));
  EXPECT_FALSE(Previewer().isVisible());
  EXPECT_FALSE(actions->HasView());
  EXPECT_EQ(host.Docked, nullptr);
}

// Floating and full screen exclude each other: triggering one unchecks the other, and viewing with
// true afterwards docks whatever mode came before.
TEST_F(PreviewerWindowTest, FromFloatingFullScreenIsSetUpAndDockingDocks) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->FloatingWindowAction->setChecked(true);
  actions->ViewCurrentThumbnail(false);
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Floating);
  EXPECT_FALSE(Previewer().windowState() & Qt::WindowFullScreen);

  actions->FullScreenAction->trigger();
  EXPECT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(Previewer().windowState() & Qt::WindowFullScreen);
  // FullScreenAction's trigger unchecked FloatingWindowAction; only one of the two is checked at a
  // time.
  EXPECT_FALSE(actions->FloatingWindowAction->isChecked());

  actions->FloatingWindowAction->trigger();
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Floating);
  actions->FullScreenAction->setChecked(false);
  actions->ViewCurrentThumbnail(true);
  EXPECT_EQ(Previewer().Mode(), PreviewMode::Docked);
  EXPECT_EQ(Control()->parentWidget(), host.Panel);
}

// The window geometry is checked across each switch: full screen equals the screen, and floating
// returns to its default place or to the last one the user set.
TEST_F(PreviewerWindowTest, FullScreenCoversTheScreenAndFloatingGetsItsPlaceBack) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  const QRect screen = host.Main.screen()->geometry();
  // Full screen is reached only after the window system's events, so callers poll this until the
  // window equals the screen, the control fills the container and the container is as wide as the
  // screen.
  const auto coversScreen = [&] {
    return Previewer().geometry() == screen && Control()->size() == Previewer().ContainerPanel()->size() &&
           Previewer().ContainerPanel()->width() == screen.width();
  };

  // Straight from hidden; the first floating window is the default size in the screen.
  actions->ViewCurrentThumbnail(false);
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(vl::test::ServeUntil(coversScreen)) << vl::test::RectText(Previewer().geometry());
  actions->FloatingWindowAction->trigger();
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Floating);
  // The first floating window, with no place set yet, gets the default 571 x 419 inside the
  // screen.
  EXPECT_EQ(Previewer().size(), QSize(571, 419));
  EXPECT_TRUE(screen.contains(Previewer().geometry()));

  // From floating and back: the window returns to where the user left it.
  const QRect floating(40, 30, 500, 300);
  // Stands for a place the user chose; going full screen and back to floating must restore exactly
  // this rectangle.
  Previewer().setGeometry(floating);
  actions->FullScreenAction->trigger();
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(vl::test::ServeUntil(coversScreen)) << vl::test::RectText(Previewer().geometry());
  actions->FloatingWindowAction->trigger();
  EXPECT_EQ(Previewer().geometry(), floating);

  // Docked, a double click makes it full screen; docking and floating again keep the floating place.
  actions->FullScreenAction->setChecked(false);
  actions->ViewCurrentThumbnail(true);
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Docked);
  auto* display = dynamic_cast<TNiceImageDisplay*>(Control());
  ASSERT_NE(display, nullptr);
  QTest::mouseDClick(display->PaintBox(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_TRUE(vl::test::ServeUntil(coversScreen)) << vl::test::RectText(Previewer().geometry());
  actions->FloatingWindowAction->trigger();
  EXPECT_EQ(Previewer().geometry(), floating);
}

TEST_F(PreviewerWindowTest, NextAndPreviousVisitOnlySlidesPicturesAndFrames) {
  list.Add(PictureNode(TVLNodeData::KindImage));  // 0
  list.Add(OtherNode(TVLNodeData::KindMenu));     // 1
  list.Add(OtherNode(TVLNodeData::KindSound));    // 2
  list.Add(PictureNode(TVLNodeData::KindSlide));  // 3
  list.Add(OtherNode(TVLNodeData::KindMidi));     // 4
  list.Add(OtherNode(TVLNodeData::KindAudio));    // 5
  list.Add(PictureNode(TVLNodeData::KindFrame));  // 6
  list.Add(OtherNode(TVLNodeData::KindAudio));    // 7
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(false);
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  EXPECT_FALSE(actions->ViewPrevNodeAction->isEnabled());

  std::vector<int> visited;
  // Steps until Next is disabled; on each step the list's current item and the previewer's Node
  // follow the index that was visited.
  while (actions->ViewNextNodeAction->isEnabled()) {
    actions->ViewNextNodeAction->trigger();
    visited.push_back(actions->CurrentIndex());
    EXPECT_EQ(list.CurrentIndex(), actions->CurrentIndex());
    EXPECT_EQ(Previewer().Node, list.Items(actions->CurrentIndex())->NodeData());
  }
  // From 0, Next visits the slide at 3 and the frame at 6; menus, sounds, MIDI and audio are
  // skipped, and with only audio after 6, Next is disabled there.
  EXPECT_EQ(visited, (std::vector<int>{3, 6}));
  visited.clear();
  while (actions->ViewPrevNodeAction->isEnabled()) {
    actions->ViewPrevNodeAction->trigger();
    visited.push_back(actions->CurrentIndex());
  }
  // From 6, Previous visits 3 and then 0, skipping the same kinds, and the mode stays FullScreen
  // throughout.
  EXPECT_EQ(visited, (std::vector<int>{3, 0}));
  EXPECT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
}

TEST_F(PreviewerWindowTest, ItsShortcutsActOnlyInItsOwnWindow) {
  int run = 0, save = 0, settings = 0;
  // Adds to host.Main an action with the given keys that counts its triggers; Ctrl+R is also the
  // key of the previewer's ZoomRectAction, as the full-screen check below shows.
  auto mainAction = [&](QKeySequence keys, int& count) {
    auto* action = new QAction(&host.Main);
    action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, [&count] { ++count; });
    host.Main.addAction(action);
  };
  mainAction(QKeySequence(Qt::CTRL | Qt::Key_R), run);
  mainAction(QKeySequence(Qt::CTRL | Qt::Key_S), save);
  mainAction(QKeySequence(Qt::CTRL | Qt::Key_E), settings);
  int zoomRects = 0;
  QObject::connect(actions->ZoomRectAction, &QAction::triggered, [&] { ++zoomRects; });
  // Remembered so the test can show that the main window's key presses leave the switch unchanged.
  const bool shrink = actions->ShrinkToFitAction->isChecked();

  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(true);
  ASSERT_TRUE(Previewer().Docked());
  Activate(host.Main);
  // Docked, the previewer has no active window of its own: each key runs the main window's action
  // once and neither zoom nor shrink is touched.
  for (Qt::Key key : {Qt::Key_R, Qt::Key_S, Qt::Key_E}) QTest::keyClick(&host.Main, key, Qt::ControlModifier);
  EXPECT_EQ(run, 1);
  EXPECT_EQ(save, 1);
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(zoomRects, 0);
  EXPECT_EQ(actions->ShrinkToFitAction->isChecked(), shrink);

  // Shown full screen, the previewer's window takes its own keys while it is the active one.
  actions->FullScreenAction->trigger();
  Activate(Previewer());
  // With the previewer's window active, Ctrl+R triggers ZoomRectAction and the main window's
  // action with the same key does not run.
  QTest::keyClick(&Previewer(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(zoomRects, 1);
  EXPECT_EQ(run, 1);

  Activate(host.Main);
  // Once the main window is active again, Ctrl+R goes back to its own action.
  QTest::keyClick(&host.Main, Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(run, 2);
  EXPECT_EQ(zoomRects, 1);
}

TEST_F(PreviewerWindowTest, TheMainWindowsZoomAndSwitchesMenusLeaveItsKeysAlone) {
  auto* bar = new QMenuBar(&host.Main);
  QMenu* thumbnail = bar->addMenu("Thumb&nail");
  // The zoom and switches menus are built by the actions and hung under the main window's
  // Thumbnail menu; placed there, their items must not take the main window's Ctrl shortcuts.
  QMenu* zoom = actions->MakeZoomMenu(thumbnail);
  QMenu* switches = actions->MakeSwitchesMenu(thumbnail);
  thumbnail->addMenu(zoom);
  thumbnail->addMenu(switches);
  int run = 0, save = 0, settings = 0;
  for (auto [keys, count] :
       {std::pair{Qt::Key_R, &run}, std::pair{Qt::Key_S, &save}, std::pair{Qt::Key_E, &settings}}) {
    auto* action = new QAction(&host.Main);
    action->setShortcut(QKeySequence(Qt::CTRL | keys));
    QObject::connect(action, &QAction::triggered, [count] { ++*count; });
    host.Main.addAction(action);
  }
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  Select(0);
  actions->ViewCurrentThumbnail(true);
  Activate(host.Main);
  for (Qt::Key key : {Qt::Key_R, Qt::Key_S, Qt::Key_E}) QTest::keyClick(&host.Main, key, Qt::ControlModifier);
  EXPECT_EQ(run, 1);
  EXPECT_EQ(save, 1);
  EXPECT_EQ(settings, 1);

  // The items run the previewer's commands and show their states.
  ASSERT_EQ(zoom->actions().size(), 4);
  EXPECT_TRUE(zoom->actions()[0]->shortcut().isEmpty());
  // The second switches item mirrors ShrinkToFitAction: same text, and the checked state follows
  // in both directions.
  QAction* shrink = switches->actions()[1];
  EXPECT_EQ(shrink->text(), actions->ShrinkToFitAction->text());
  ASSERT_TRUE(shrink->isChecked());
  shrink->trigger();
  EXPECT_FALSE(actions->ShrinkToFitAction->isChecked());
  EXPECT_FALSE(shrink->isChecked());
  actions->ShrinkToFitAction->trigger();
  EXPECT_TRUE(shrink->isChecked());
  // Closing the previewer disables the menu item too.
  actions->ClosePreviewer();
  EXPECT_FALSE(shrink->isEnabled());
}

TEST_F(PreviewerWindowTest, DeletingSetsTheFlagOnlyWhileTheCommandRuns) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  // With a project active, the delete-slide command is enabled for the item shown.
  host.ProjectActive = true;
  Select(1);
  actions->ViewCurrentThumbnail(false);
  ASSERT_TRUE(actions->DeleteSlideInPrjAction->isEnabled());

  actions->DeleteSlideInPrjAction->trigger();
  EXPECT_EQ(host.Commands, (std::vector<std::string>{"Delete Slide"}));
  // The host records DeletingFromPreviewer while each command runs: true during the command and
  // false once it has returned.
  EXPECT_EQ(host.FlagDuringCommand, (std::vector<bool>{true}));
  EXPECT_FALSE(DeletingFromPreviewer);
  // The list's current item is shown next.
  EXPECT_EQ(actions->CurrentIndex(), 1);
  EXPECT_TRUE(actions->HasView());

  // With FailCommands the host's command throws std::runtime_error, as the EXPECT_THROW below
  // expects; the flag must still be false after the exception leaves.
  host.FailCommands = true;
  // The command's own signal: QAction::trigger would add a guard of Qt's that an exception passing
  // through Qt's frames (built without unwinding code) leaves behind.
  EXPECT_THROW(emit actions->DeleteFileAction->triggered(false), std::runtime_error);
  EXPECT_EQ(host.Commands.back(), "&Delete File");
  EXPECT_FALSE(DeletingFromPreviewer);
}

// While an editor owns a node, both delete commands are disabled, and they are enabled again when
// it lets go.
TEST_F(PreviewerWindowTest, DeleteCommandsAreOffWhileAnEditorOwnsANode) {
  list.Add(PictureNode(TVLNodeData::KindImage));
  host.List = &list;
  host.ProjectActive = true;
  Select(0);
  actions->ViewCurrentThumbnail(false);
  ASSERT_TRUE(actions->DeleteFileAction->isEnabled());

  actions->SetEditorOwnsNode(true);
  EXPECT_FALSE(actions->DeleteFileAction->isEnabled());
  EXPECT_FALSE(actions->DeleteSlideInPrjAction->isEnabled());
  actions->SetEditorOwnsNode(false);
  EXPECT_TRUE(actions->DeleteFileAction->isEnabled());
}

TEST_F(PreviewerWindowTest, ABarePictureOpensFullScreenAndClosesOnEsc) {
  actions->ViewBitmap(vl::Bitmap32(20, 10, 0xFFFF0000u));
  ASSERT_TRUE(actions->HasView());
  EXPECT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  // A bare bitmap has no file behind it, so DeleteFile is disabled.
  EXPECT_FALSE(actions->DeleteFileAction->isEnabled());
  auto* view = dynamic_cast<TViewImageForm*>(Previewer().View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPicture().Pixel(0, 0), 0xFFFF0000u);

  Activate(Previewer());
  QTest::keyClick(&Previewer(), Qt::Key_Escape);
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Previewer().Mode() == PreviewMode::Hidden; }));
  EXPECT_EQ(host.Docked, nullptr);
}

// The pixels of an image that stand out from the colour at (x, y): text, lines, pictures.
int PixelsUnlike(const QImage& image, QPoint background) {
  // Counts pixels whose grey level differs from the reference pixel's by more than 96 on the
  // 0..255 scale; dark text (about 0) on a light ground (about 240) differs by about 240 and
  // counts.
  const int ground = qGray(image.pixel(background));
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (std::abs(qGray(image.pixel(x, y)) - ground) > 96) ++count;
  return count;
}

// The picture is black around it; the menu and the tool bar are not: they look like the desktop's
// other bars, their words readable on their own ground, full screen and floating.
TEST_F(PreviewerWindowTest, TheBarsAreReadableOverTheBlackAroundThePicture) {
  // ShowMenu makes the menu bar appear, and the bitmap is all black, so any black on the bars
  // would come from the picture area.
  host.Prefs.ShowMenu = true;
  actions->ViewBitmap(vl::Bitmap32(200, 100, 0xFF000000u));
  for (const bool floating : {false, true}) {
    if (floating) actions->FloatingWindowAction->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Previewer().MainMenu()->isVisible(); }));
    const QColor ground = QApplication::palette().color(QPalette::Window);
    QMenuBar* menu = Previewer().MainMenu();
    const QImage menuImage = menu->grab().toImage();
    // Three pixels in from the right edge at mid height: a spot taken to lie past the menu titles,
    // where only the ground shows.
    const QPoint empty(menuImage.width() - 3, menuImage.height() / 2);
    EXPECT_EQ(QColor(menuImage.pixel(empty)), ground) << floating;
    EXPECT_GT(PixelsUnlike(menuImage, empty), 50) << floating;  // "Navigate", "Zoom", ...

    auto* bar = Previewer().findChild<QToolBar*>("ToolBar");
    ASSERT_NE(bar, nullptr);
    // The toolbar's parent holds the bars; its right edge at mid height must show the palette's
    // window colour, not black.
    QWidget* bars = bar->parentWidget();
    const QImage barsImage = bars->grab().toImage();
    EXPECT_EQ(QColor(barsImage.pixel(barsImage.width() - 3, barsImage.height() / 2)), ground) << floating;
    // An unchecked, enabled button: its words are readable too.
    QWidget* button = bar->widgetForAction(actions->ZoomRectAction);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled() && !actions->ZoomRectAction->isChecked());
    const QImage buttonImage = button->grab().toImage();
    // More than 20 pixels standing out from the button's own ground at x = 1 means its words were
    // drawn readably.
    EXPECT_GT(PixelsUnlike(buttonImage, QPoint(1, buttonImage.height() / 2)), 20) << floating;
  }
}

// Back from full screen the floating window shows the picture laid out for its own size, at once:
// a picture smaller than the window sits in its middle.
TEST_F(PreviewerWindowTest, FromFullScreenToFloatingThePictureIsPlacedForTheWindow) {
  actions->ViewBitmap(vl::Bitmap32(120, 80, 0xFFFF0000u));
  ASSERT_EQ(Previewer().Mode(), PreviewMode::FullScreen);
  auto& display = dynamic_cast<TViewImageForm&>(*Previewer().View()).Display();
  const QRect screen = host.Main.screen()->geometry();
  // Waits until the display spans the screen width, so the switch to floating starts from a
  // finished full-screen layout.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return display.width() == screen.width(); }));

  actions->FloatingWindowAction->trigger();
  ASSERT_EQ(Previewer().Mode(), PreviewMode::Floating);
  QWidget* container = Previewer().ContainerPanel();
  ASSERT_LT(container->width(), screen.width());
  EXPECT_EQ(display.size(), container->size());
  // Where the picture is painted, in the container.
  const vl::Rect& dest = display.Layout().Dest;
  // Dest is in paint box coordinates; mapTo turns it into container coordinates. A centred 120 x
  // 80 picture in a 571-wide container starts at x = (571 - 120) / 2 = 225.
  const QPoint at = display.PaintBox()->mapTo(container, QPoint(dest.Left, dest.Top));
  EXPECT_EQ(at.x(), (container->width() - 120) / 2) << vl::test::RectText(container->geometry());
  EXPECT_EQ(at.y(), (container->height() - 80) / 2) << vl::test::RectText(container->geometry());
  const QImage shown = container->grab().toImage();
  // The container's centre is red, so the picture is painted where the layout places it.
  EXPECT_EQ(QColor(shown.pixel(container->width() / 2, container->height() / 2)), QColor(Qt::red));
}

TEST_F(PreviewerWindowTest, ChangingADisplaySettingTellsItLastsForThisPictureOnly) {
  actions->ViewBitmap(vl::Bitmap32(20, 10, 0xFFFF0000u));
  auto& display = dynamic_cast<TViewImageForm&>(*Previewer().View()).Display();
  ASSERT_TRUE(display.ShrinkToFit());
  actions->ZoomInAction->trigger();  // zooming turns the fit mode off first
  EXPECT_FALSE(actions->ShrinkToFitAction->isChecked());
  EXPECT_FALSE(display.ShrinkToFit());
  // Exactly one informational text, saying the change lasts only until the settings revert to the
  // defaults.
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_NE(informed[0].find("revert to the default settings"), std::string::npos);

  // The next item takes the preferences again.
  actions->ViewBitmap(vl::Bitmap32(20, 10, 0xFFFF0000u));
  // The next picture reads the preferences again, so shrink to fit is checked once more.
  EXPECT_TRUE(actions->ShrinkToFitAction->isChecked());
}

TEST_F(PreviewerWindowTest, DualViewShowsThePreviousPictureBelow) {
  host.Prefs.DualView = true;
  actions->ViewBitmap(vl::Bitmap32(20, 10, 0xFFFF0000u));
  actions->ViewBitmap(vl::Bitmap32(10, 4, 0xFF00FF00u));
  auto* view = dynamic_cast<TViewImageForm*>(Previewer().View());
  ASSERT_NE(view, nullptr);
  // The combined picture is as wide as the wider of the two (20) and 17 rows high, more than their
  // 4 + 10; the new green picture is at the top (row 0) and the previous red one at the bottom
  // (row 16).
  EXPECT_EQ(view->GetPicture().Width(), 20);
  EXPECT_EQ(view->GetPicture().Height(), 17);
  EXPECT_EQ(view->GetPicture().Pixel(10, 0), 0xFF00FF00u);
  EXPECT_EQ(view->GetPicture().Pixel(0, 16), 0xFFFF0000u);
  // The plain picture, not the combined one, is kept for the next.
  EXPECT_EQ(Previewer().PreviousPicture.Height(), 4);
}

TEST_F(PreviewerWindowTest, ChangingTheAspectSideOfAProjectSlideIsAnUndoStepOfItsOwn) {
  TProjectDocument document;
  TPrjDataSaved& project = document.Project();
  project.AddNode(std::unique_ptr<TVLNodeData>(PictureNode(TVLNodeData::KindImage)));
  auto* node = dynamic_cast<TImageNodeData*>(project.GetItem(0));
  ASSERT_NE(node, nullptr);
  list.Add(node, false);
  host.List = &list;
  host.Document = &document;
  Select(0);
  actions->ViewCurrentThumbnail(false);
  {
    // An earlier edit under its own caption closes at the brace, so the undo stack already holds a
    // step before the aspect change.
    const TProjectEdit earlier = document.Edit(ProjectCaption("Insert Index Slide"));
    project.SetTimeOutSecs(4);
  }
  const std::string before = ProjectText(project);

  // The aspect command sets the selected side to 2 and records an undo step with its own
  // description.
  actions->AspectTopAction->trigger();
  EXPECT_EQ(node->GetAspectSelectedSideY(), 2);
  EXPECT_EQ(document.UndoDescription(), "'Thumbnail -> Aspect Cropping - Cut from bottom'");
  actions.reset();  // the previewer lets go of the node before the project frees it
  document.Undo();
  // One Undo brings back the text saved before the command, so the aspect change was a step of its
  // own, apart from the earlier edit.
  EXPECT_EQ(ProjectText(document.Project()), before);
}

}  // namespace
