/*
 * Drives the crop dialog TCropForm with synthetic Qt mouse events and scripted dialogs, then
 * checks its crop model, its buttons and the files it writes. Each fixture test owns a
 * ScopedScriptedDialogs that hands queued answers to dialogs in the order they come up and records
 * each one, so answers are queued before the call that raises them. Open loads a PNG written by
 * WritePng, shows the form and sets its zoom before any event is sent. Numbered's colours encode
 * each pixel's position, so a written crop can be matched against the exact source region.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <string>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/tools/CropCanvas_VL.h"
#include "editor/tools/CropF_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace fs = std::filesystem;
using vl::ModalResult;
using vl::test::ScopedScriptedDialogs;

namespace {

// A picture whose every pixel tells where it came from.
QImage Numbered(int width, int height) {
  // Red holds x and green holds y; qRgb keeps only the low 8 bits of each, so colours are unique
  // only below 256, and the 30000-wide picture of the shrink test repeats them every 256 columns.
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x, y, 99));
  return image;
}

fs::path WritePng(const fs::path& folder, const std::string& name, int width = 200, int height = 100) {
  fs::create_directories(folder);
  const fs::path path = folder / name;
  EXPECT_TRUE(Numbered(width, height).save(QString::fromStdString(path.string()), "PNG"));
  return path;
}

// Left is the button that causes the event and, as Qt expects, counts as held for press and move
// but not for release; sendEvent delivers at once, so the model has already reacted when this
// returns.
void Mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, w.mapToGlobal(at), Qt::LeftButton, held, modifiers);
  QApplication::sendEvent(&w, &e);
}

// The midpoint move gives the canvas a step between press and end, such as (175, 90) on the way
// from (200, 100) to (150, 80); the modifiers go with every event, so Ctrl stays held throughout.
void Drag(CropCanvas& canvas, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Mouse(canvas, QEvent::MouseButtonPress, from, modifiers);
  Mouse(canvas, QEvent::MouseMove, (from + to) / 2, modifiers);
  Mouse(canvas, QEvent::MouseMove, to, modifiers);
  Mouse(canvas, QEvent::MouseButtonRelease, to, modifiers);
}

class CropFormTest : public ::testing::Test {
 protected:
  // Stopping the timer right after show keeps a timed step from changing the gauge value set next.
  void Open(const fs::path& file) {
    form.LoadPicture(file.string());
    form.show();
    form.Timer->stop();
    form.GaugeBar4->setValue(0);  // 1:1, so one view pixel is one picture pixel
  }

  ScopedScriptedDialogs dialogs;
  TCropForm form;
};

TEST_F(CropFormTest, TheRubberBandFollowsMouseDrags) {
  Open(WritePng(vl::test::MakeTempDir("pics"), "pic.png"));
  CropCanvas& view = *form.ImgView;
  const auto at = [&](double x, double y) { return view.ToView(QPointF(x, y)); };

  // The selection starts as the whole 200 x 100 picture, so its bottom-right handle is at (200,
  // 100).
  Drag(view, at(200, 100), at(150, 80));  // bottom-right handle
  EXPECT_EQ(form.Model.Selection(), (CropRectF{0, 0, 150, 80}));

  Drag(view, at(60, 40), at(70, 45));  // inside: a move
  EXPECT_EQ(form.Model.Selection(), (CropRectF{10, 5, 160, 85}));

  // With Ctrl the left edge mirrors the right: the right goes from 160 to 170 and the left from 10
  // to 0, so the centre stays at x 85.
  Drag(view, at(160, 45), at(170, 45), Qt::ControlModifier);  // right edge about the centre
  EXPECT_EQ(form.Model.Selection(), (CropRectF{0, 5, 170, 85}));

  Mouse(view, QEvent::MouseButtonPress, at(195, -30));  // beside the picture: nothing is selected
  Mouse(view, QEvent::MouseButtonRelease, at(195, -30));
  EXPECT_EQ(form.Model.Selected(), CropLayer::None);
  EXPECT_FALSE(form.CropButton->isEnabled());

  Drag(view, at(100, 50), at(90, 50));  // a click on the selection selects it again and moves it
  EXPECT_EQ(form.Model.Selected(), CropLayer::Selection);
  // The band may leave the picture: its left edge is now -10.
  EXPECT_EQ(form.Model.Selection(), (CropRectF{-10, 5, 160, 85}));
  EXPECT_TRUE(form.CropButton->isEnabled());
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST_F(CropFormTest, SaveAsCopyWritesTheSourceRectangleWithoutOverlays) {
  // The dot in the folder name checks that the offered save name drops only the file's extension,
  // not everything after the folder's dot.
  const fs::path folder = vl::test::MakeTempDir("holiday.pics");
  Open(WritePng(folder, "pic.png"));
  // A logo left in the image machine must not reach a cropped copy.
  GfxMachine().Logo = std::make_unique<TInBitmap>(vl::Bitmap32(40, 40, 0xFFFF0000u));
  form.Model.SetBandRect({30, 20, 90, 70});

  // Answers go out in the order the dialogs come up: Yes to cropping, then the file chooser, then
  // OK to the closing note.
  dialogs->AnswerMessage(ModalResult::Yes);  // crop now?
  vl::FileDialogAnswer answer;
  answer.accepted = true;
  answer.files = {(folder / "copy.png").string()};
  dialogs->AnswerFile(answer);
  dialogs->AnswerMessage(ModalResult::OK);  // press F5
  form.SaveAsButtonClick();
  // Reset at once so that later tests do not find the logo through GfxMachine().
  GfxMachine().Logo.reset();

  const auto& recorded = dialogs->Recorded();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[1].file.fileName, (folder / "pic").string()) << "only the extension goes";
  EXPECT_NE(recorded[2].message.text.find("press F5"), std::string::npos);
  const QImage saved(QString::fromStdString((folder / "copy.png").string()));
  // The band {30, 20, 90, 70} is 60 x 50; converting the loaded PNG to Numbered's format leaves
  // only pixel values to compare.
  ASSERT_EQ(saved.size(), QSize(60, 50));
  EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32), Numbered(200, 100).copy(30, 20, 60, 50));
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.UndoButton->isEnabled());
}

TEST_F(CropFormTest, ReplaceOriginalIsOffWhenTheLoadFailed) {
  const fs::path folder = vl::test::MakeTempDir("pics");
  const fs::path broken = folder / "broken.png";
  vl::test::WriteFileBytes(broken, "not a picture at all");
  Open(broken);
  EXPECT_TRUE(form.LoadFailed());
  EXPECT_FALSE(form.OKButton->isEnabled());
  EXPECT_GT(form.Model.Picture().Width(), 0) << "the error picture is shown";
  // Called directly past the disabled button, the replace must leave the file's bytes alone and
  // ask nothing.
  form.ReplaceOriginalClick();
  EXPECT_EQ(vl::test::ReadFileBytes(broken), "not a picture at all");
  EXPECT_EQ(dialogs->Recorded().size(), 0u);

  // A second form, never shown, on a readable file keeps OK on: the button follows each form's own
  // load.
  TCropForm good;
  good.LoadPicture(WritePng(folder, "good.png").string());
  EXPECT_FALSE(good.LoadFailed());
  EXPECT_TRUE(good.OKButton->isEnabled());
}

TEST_F(CropFormTest, ReplaceOriginalWritesTheCropAndWarnsThatJpegMetadataGoes) {
  struct Case {
    const char* name;
    bool mentionsMetadata;
  };
  // Each case has its own folder, scripted dialogs and form, so message counts and files do not
  // carry over between cases.
  for (const Case c : {Case{"pic.png", false}, Case{"pic.jpg", true}}) {
    const fs::path folder = vl::test::MakeTempDir("replace");
    const fs::path file = folder / c.name;
    ASSERT_TRUE(Numbered(200, 100).save(QString::fromStdString(file.string())));
    ScopedScriptedDialogs local;
    TCropForm f;
    bool reloaded = false;
    f.OnOriginalReplaced = [&] { reloaded = true; };
    f.LoadPicture(file.string());
    f.show();
    f.Model.SetBandRect({0, 0, 50, 40});
    // The crop asks nothing; the single message counted below is the replace warning, answered
    // with Yes.
    ASSERT_TRUE(f.CropButtonClick());
    local->AnswerMessage(ModalResult::Yes);
    f.ReplaceOriginalClick();
    ASSERT_EQ(local->MessageTexts().size(), 1u) << c.name;
    const std::string question = local->MessageTexts()[0];
    EXPECT_EQ(question.rfind("WARNING! This will override the original file.", 0), 0u);
    EXPECT_EQ(question.find("EXIF") != std::string::npos, c.mentionsMetadata) << c.name;
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(50, 40)) << c.name;
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
}

TEST_F(CropFormTest, UnwritableTargetsAreRefusedVisiblyAndTheDialogStaysOpen) {
  const fs::path folder = vl::test::MakeTempDir("pics");
  Open(WritePng(folder, "pic.png"));
  // A format that cannot be written is refused by the file chooser, which then asks again (answered
  // with Cancel); a folder that does not exist fails at the save itself.
  struct Case {
    fs::path target;
    bool askedAgain;
  };
  for (const Case& c : {Case{folder / "copy.gif", true}, Case{folder / "missing" / "copy.png", false}}) {
    vl::FileDialogAnswer answer;
    answer.accepted = true;
    answer.files = {c.target.string()};
    dialogs->AnswerFile(answer);
    dialogs->AnswerMessage(ModalResult::OK);  // the error
    if (c.askedAgain) dialogs->AnswerFile(vl::FileDialogAnswer{});
    const std::size_t before = dialogs->Recorded().size();
    form.SaveAsButtonClick();
    EXPECT_FALSE(fs::exists(c.target)) << c.target;
    bool errorShown = false;
    for (std::size_t i = before; i < dialogs->Recorded().size(); ++i)
      errorShown = errorShown || (dialogs->Recorded()[i].what == "message" &&
                                  dialogs->Recorded()[i].message.kind == vl::MsgKind::Error);
    EXPECT_TRUE(errorShown) << c.target;
    EXPECT_TRUE(form.isVisible());
    // No answer left over shows each one was asked for: the GIF target brought the chooser back,
    // the missing folder did not.
    EXPECT_EQ(dialogs->PendingAnswers(), 0u) << c.target;
  }
}

TEST_F(CropFormTest, AnEmptyCropIsRefusedWithAMessage) {
  Open(WritePng(vl::test::MakeTempDir("pics"), "pic.png"));
  // {300, 10, 350, 50} lies wholly to the right of the 200-wide picture.
  form.Model.SetBandRect({300, 10, 350, 50});
  dialogs->AnswerMessage(ModalResult::OK);
  EXPECT_FALSE(form.CropButtonClick());
  EXPECT_EQ(form.Model.Picture().Width(), 200);
  EXPECT_FALSE(form.UndoButton->isEnabled());
  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
}

TEST_F(CropFormTest, TheAutomaticShrinkStopsAtTheBarsMinimum) {
  Open(WritePng(vl::test::MakeTempDir("pics"), "wide.png", 30000, 4));
  // The ASSERT inside the loop fails the test after 100 true steps instead of letting a shrink
  // that never ends hang it.
  int steps = 0;
  while (form.ShrinkStep()) ASSERT_LE(++steps, 100);
  EXPECT_EQ(form.GaugeBar4->value(), -100);
  EXPECT_FALSE(form.Timer->isActive());
  EXPECT_FALSE(form.ShrinkStep()) << "a finished shrink stays finished";
}

// Opened as the Crop command opens it, the dialog asks the window manager for the whole screen: the
// picture is what it is about.
TEST_F(CropFormTest, OpensMaximised) {
  form.LoadPicture(WritePng(vl::test::MakeTempDir("pics"), "pic.png").string());
  bool maximised = false, windowMaximised = false;
  // The zero-delay shot runs once exec's event loop is up and the form is shown; it reads both the
  // widget's state and the native window's, which may not exist yet, then reject ends exec so the
  // test goes on.
  QTimer::singleShot(0, &form, [&] {
    maximised = form.isMaximized();
    windowMaximised = form.windowHandle() && (form.windowHandle()->windowStates() & Qt::WindowMaximized);
    form.reject();
  });
  form.exec();
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(windowMaximised);
}

}  // namespace

namespace {

// The crop tool's Selection commands as its window shows them: name, caption and keys, which work
// in the window without opening the menu.
TEST(CropFormCommands, TheWindowShowsEachCommandAsDesigned) {
  TCropForm form;
  const struct {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool windowKey;
  } looks[] = {
      {"MoveLeftAction", "Move Left", "Ctrl+Left", true},
      {"MoveRightAction", "Move Right", "Ctrl+Right", true},
      {"MoveUpAction", "Move Up", "Ctrl+Up", true},
      {"MoveDownAction", "Move Down", "Ctrl+Down", true},
      {"DecWidthAction", "Smaller Width", "Shift+Left", true},
      {"IncWidthAction", "Larger Width", "Shift+Right", true},
      {"DecHeightAction", "Smaller Height", "Shift+Up", true},
      {"IncHeightAction", "Larger Height", "Shift+Down", true},
      {"SetRubberbandSizeAction", "Set Rubberband Size...", "", false},
  };
  // The menu bar's first menu is Selection, as the last check confirms, and its actions must come
  // in this order; the count is checked first so menu[i] never reads past the list.
  const QList<QAction*> menu = form.findChild<QMenuBar*>()->actions().front()->menu()->actions();
  ASSERT_EQ(menu.size(), static_cast<qsizetype>(std::size(looks)));
  for (size_t i = 0; i < std::size(looks); ++i) {
    const auto& look = looks[i];
    const QAction* action = menu[static_cast<qsizetype>(i)];
    EXPECT_EQ(action->objectName().toStdString(), look.name);
    EXPECT_EQ(action->text().toStdString(), look.caption) << look.name;
    EXPECT_EQ(action->shortcut().toString().toStdString(), look.shortcut) << look.name;
    EXPECT_EQ(action->statusTip().toStdString(), "") << look.name;
    EXPECT_FALSE(action->isCheckable()) << look.name;
    // Only the eight nudge commands are added to the window itself; Set Rubberband Size stays in
    // the menu only.
    EXPECT_EQ(form.actions().contains(action), look.windowKey) << look.name;
  }
  EXPECT_EQ(form.findChild<QMenuBar*>()->actions().front()->text(), "Selection");
}

}  // namespace
