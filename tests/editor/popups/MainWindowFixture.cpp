/*
 * Starts the whole editor for the main-window tests and drives it as a person would. SetUp writes
 * the settings, refills the start-up folder with three one-colour pictures and a tone, starts the
 * session and waits until the Files list has read all four and the window is active. Click and
 * DoubleClick act on widgets directly, while Press and PressMenuKey go to whatever holds the
 * keyboard focus, so a test must give a widget the focus, usually by a click, before it sends
 * keys. StripOfAllFiles, PreviewInMode and AcceptPreferences are built from these steps, in the
 * order a person would take them.
 */
#include "MainWindowFixture.h"

#include "ShownMenuItems.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <stdexcept>

#include "SoundFiles.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"

namespace fs = std::filesystem;

void MainWindowTest::SetUp() {
  // Written before StartEditor, so the settings are already in place when the session starts.
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  // The folder the editor opens on at start-up.
  const fs::path dir = vl::test::AppDir() / "Demos" / "About Vellumark";
  // The folder is emptied first, so files left over from an earlier run cannot change the count of
  // four checked below.
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    QImage picture(64, 48, QImage::Format_RGB32);
    // Each picture gets its own colour from PictureColour, so a test can tell the pictures apart
    // by their pixels.
    picture.fill(PictureColour(name));
    ASSERT_TRUE(picture.save(QString::fromStdString((dir / name).string()), "BMP"));
  }
  // The sound is written by WriteSound and then copied in under the name the tests look for.
  fs::copy_file(vl::test::WriteSound({vl::test::SoundKind::Wav, 22050, 1, 44100, 440, 0.5}, "tone.wav"),
                dir / "tone.wav");
  session = StartEditor();
  TFilesView& files = *Form().FilesView;
  // Four items means the three pictures and the tone; waiting until no idle work is active as well
  // lets tests start on a settled list.
  ASSERT_TRUE(vl::test::ServeUntil(
      [&] { return files.Folder() == dir.string() && files.Count() == 4 && !files.IdleWorkActive(); }));
  // Keyboard input and focus only reach the widgets while the window is active.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
}

QRgb MainWindowTest::PictureColour(const std::string& name) {
  // a.bmp is green and b.bmp is blue; c.bmp, and any other name, is red.
  if (name == "a.bmp") return qRgb(0, 128, 0);
  if (name == "b.bmp") return qRgb(0, 0, 128);
  return qRgb(128, 0, 0);
}

void MainWindowTest::TearDown() {
  // Closes the topmost pop-up a test left open, so it does not carry over into the next test.
  if (QWidget* open = QApplication::activePopupWidget()) open->close();
}

QAction* MainWindowTest::Act(TCommandId id) {
  return Form().Actions->Action(id);
}

TVLNodeIconView& MainWindowTest::ItemOf(const TVL_ListViewScrollBox& list, const std::string& name) {
  // Matches on the file name alone, not its folder; the first match wins, and if none matches it
  // throws, so the test fails naming the file rather than crashing on a null.
  for (int i = 0; i < list.Count(); ++i)
    if (fs::path(list.Items(i)->GetMediaFilePath()).filename() == name) return *list.Items(i);
  throw std::runtime_error("no item " + name);
}

TVLNodeIconView& MainWindowTest::FilesItem(const std::string& name) {
  return ItemOf(*Form().FilesView, name);
}

TPrjListView& MainWindowTest::StripOfAllFiles() {
  // A new project, then a.bmp is clicked to focus Files, Ctrl+A selects every item and Insert adds
  // them; the count comparison shows that each item became a slide.
  Act(TCommandId::PrjNew)->trigger();
  TPrjView* view = Form().ProjectView();
  if (view == nullptr) throw std::runtime_error("no project opened");
  Click(FilesItem("a.bmp"));
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_Insert);
  TPrjListView& strip = view->List();
  if (strip.Count() != Form().FilesView->Count()) throw std::runtime_error("the files did not become slides");
  return strip;
}

// The timer fires while trigger() is still running the dialog; each tick returns until the options
// form is the active modal widget, then applies the change, clicks OK and stops itself. If
// trigger() returns with accepted still false, the dialog never showed.
void MainWindowTest::AcceptPreferences(const std::function<void(TOptionsForm&)>& change) {
  TOptionsForm& options = session->Options();
  bool accepted = false;
  QTimer person;
  QObject::connect(&person, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &options) return;
    person.stop();
    change(options);
    options.OKButton->click();
    accepted = true;
  });
  person.start(5);
  Act(TCommandId::Preferences)->trigger();
  if (!accepted) throw std::runtime_error("the Preferences dialog did not show");
  // The window the dialog came from is the active one again, as the window manager makes it.
  Form().activateWindow();
  if (!QTest::qWaitForWindowActive(&Form())) throw std::runtime_error("the main window is not active again");
}

void MainWindowTest::Click(QWidget& widget) {
  // The click lands on the middle of the widget.
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
}

void MainWindowTest::DoubleClick(TVLNodeIconView& item) {
  // On the picture, away from the caption line (which asks for the settings).
  const QPointF at(item.width() / 2.0, 5);
  QMouseEvent click(QEvent::MouseButtonDblClick, at, item.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers the event synchronously, so the item has handled the double click before
  // this returns.
  QCoreApplication::sendEvent(&item, &click);
}

void MainWindowTest::RightClick(QWidget& widget) {
  const QPoint at = widget.rect().center();
  QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
  QApplication::sendEvent(&widget, &event);
  QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, at);
}

void MainWindowTest::Press(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  // Throws rather than sending the key into nothing, which would make a test pass or fail for the
  // wrong reason.
  if (focus == nullptr) throw std::runtime_error("no widget has the keyboard focus");
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

void MainWindowTest::PressMenuKey() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) throw std::runtime_error("no widget has the keyboard focus");
  const QPoint at = focus->rect().center();
  // Keyboard as the reason, positioned at the centre of the focused widget, as the menu key
  // produces it.
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
  QApplication::sendEvent(focus, &event);
}

QMenu* MainWindowTest::OpenedMenu() {
  // The wait's result is ignored: qobject_cast returns null when no pop-up opened, and also when
  // the pop-up is not a QMenu.
  vl::test::ServeUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

std::vector<std::string> MainWindowTest::Shown(const QMenu& menu) {
  return vl::test::ShownMenuItems(menu, true);
}

void MainWindowTest::PreviewInMode(TVLNodeIconView& slide, vl::viewers::PreviewMode mode) {
  using vl::viewers::PreviewMode;
  TViewerActions& viewer = Form().Viewer();
  // ASSERT failures here only return from this helper, so a caller that must stop should check
  // HasFailure.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  Click(slide);
  // The click must have put the focus in the strip before the View commands are used.
  ASSERT_EQ(QApplication::focusWidget(), &Form().ProjectView()->List());
  if (mode == PreviewMode::Docked) {
    Act(TCommandId::ViewThumbnail)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return viewer.HasView(); }, 5));
    // Only a previewer that opened in another mode gets Esc; one that is already docked is left as
    // it is.
    if (viewer.Previewer()->Mode() != PreviewMode::Docked) {
      // Esc docks it into the main window.
      TViewControllerForm& previewer = *viewer.Previewer();
      previewer.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&previewer));
      QTest::keyClick(&previewer, Qt::Key_Escape);
    }
  } else {
    Act(TCommandId::ViewFullscreen)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return viewer.HasView(); }, 5));
    // Floating is reached from Fullscreen through the floating switch; Fullscreen itself needs
    // nothing more.
    if (mode == PreviewMode::Floating) viewer.FloatingWindowAction->trigger();
  }
  // One last wait confirms, for each of the three modes, that the previewer really reached the one
  // asked for.
  ASSERT_TRUE(
      vl::test::ServeUntil([&] { return viewer.HasView() && viewer.Previewer()->Mode() == mode; }, 5));
}
