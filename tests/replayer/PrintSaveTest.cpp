#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "FifoTraps.h"
#include "ScriptedDialogService.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "pool/Exceptions.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/ui/MainF_VLV.h"
#include "replayer/ui/PrintF_Prj.h"

namespace {

using vl::test::ServeUntil;

// One frame of 80 x 60: red background, its border, and (with picture) a green square at (10, 10)
// with the extra lines given for it.
std::string WriteFrameShow(bool withPicture, const std::string& squareExtra = {}) {
  std::string text =
      "[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\nObjectCount=" + std::string(withPicture ? "3" : "2") +
      "\n\n"
      "[Nodes0 Object0]\nType=3\nWidth=80\nHeight=60\nSolid=1\nIsBackground=1\nBkgColor=255\n\n"
      "[Nodes0 Object1]\nType=1\nWidth=80\nHeight=60\nParentIdx=0\n\n";
  if (withPicture)
    text +=
        "[Nodes0 "
        "Object2]\nType=3\nLeft=10\nTop=10\nWidth=20\nHeight=20\nParentIdx=1\nSolid=1\nBkgColor=65280\n" +
        squareExtra + "\n";
  text += "[Settings]\nVersion=3\nUseClicks=1\nInheritFrameSize=0\nFrameWidth=80\nFrameHeight=60\n";
  const auto file = vl::test::MakeTempDir("show") / "AUTOSHOW.VLP";
  vl::test::WriteFileBytes(file, text);
  return file.string();
}

// A window playing the one-frame show, on its frame.
class SlideWindow {
 public:
  explicit SlideWindow(bool withPicture, const std::string& squareExtra = {})
      : file_(WriteFrameShow(withPicture, squareExtra)), form(file_, false) {
    vl::SetReplayerProjectFile(file_);
    form.show();
    ok = ServeUntil([&] {
      return form.Controller().State == TShowController::stShowing && !form.Controller().Preloading;
    });
  }
  std::string file_;
  TMainForm form;
  bool ok = false;
};

// Answers the next modal dialog: the print form with the track bar at percent, or cancelled.
void AnswerPrintForm(int percent, bool accept) {
  QTimer::singleShot(0, [=] {
    auto* dialog = dynamic_cast<TPrintForm*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->TrackBar1->setValue(percent);
    if (accept)
      dialog->accept();
    else
      dialog->reject();
  });
}

// Answers the next Print Setup: printing to the PDF file `pdf`, accepted.
void AnswerPrintSetupWithFile(const std::string& pdf) {
  QTimer::singleShot(0, [=] {
    auto* dialog = dynamic_cast<QPrintDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* file = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(QString::fromStdString(pdf));
    dialog->accept();
  });
}

TEST(PrintPlacementTest, TheLargestShapeKeepingRectangleScaledAndCentred) {
  struct Case {
    vl::Point page, picture;
    int percent;
    vl::Rect expected;
  };
  const Case cases[] = {
      {{1000, 800}, {400, 200}, 100, {0, 150, 1000, 650}},  // wide picture: fills the width, enlarged
      {{1000, 800}, {400, 200}, 50, {250, 275, 750, 525}},  // half of that, centred
      {{1000, 800}, {400, 200}, 10, {450, 375, 550, 425}},
      {{1000, 800}, {2000, 4000}, 100, {300, 0, 700, 800}},  // tall picture: fills the height, shrunk
      {{1000, 800}, {2000, 4000}, 5, {480, 360, 520, 440}},  // below 10 counts as 10
      {{1000, 800}, {2000, 4000}, 150, {300, 0, 700, 800}},  // above 100 counts as 100
      {{10, 7}, {3, 3}, 50, {3, 1, 7, 5}},                   // 3.5 rounds to the even 4
      {{10, 7}, {0, 3}, 50, {}},                             // nothing to place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.X << "x" << c.picture.Y << " at " << c.percent);
    EXPECT_EQ(PrintPlacement(c.page, c.picture, c.percent), c.expected);
  }
}

TEST(PrintPlacementTest, ThePictureLandsOnItsPlaceOnThePage) {
  // A 40 x 20 red picture on a white 1000 x 800 page at 50%: 500 x 250 at (250, 275).
  const vl::Bitmap32 picture(40, 20, 0xFFFF0000);
  QImage page(1000, 800, QImage::Format_RGB32);
  page.fill(Qt::white);
  PrintSlidePicture(page, picture, 50);
  const QRgb red = 0xFFFF0000, white = 0xFFFFFFFF;
  struct Probe {
    int x, y;
    QRgb expected;
  };
  const Probe probes[] = {{252, 277, red},   {747, 522, red},   {500, 400, red},  {247, 400, white},
                          {752, 400, white}, {500, 272, white}, {500, 527, white}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(page.pixel(p.x, p.y), p.expected);
  }
}

TEST(PrintFormTest, AsksForTheSizeFromTenToFullSize) {
  TPrintForm form;
  EXPECT_EQ(form.windowTitle(), "Print - Specify Print Size");
  EXPECT_EQ(form.TrackBar1->minimum(), 10);
  EXPECT_EQ(form.TrackBar1->maximum(), 100);
  EXPECT_EQ(form.TrackBar1->value(), 50);
}

TEST(PrintSaveTest, PrintsTheSlideToAPdfFile) {
  SlideWindow w(/*withPicture=*/true);
  ASSERT_TRUE(w.ok);
  const std::string pdf = (vl::test::MakeTempDir("print") / "slide.pdf").string();
  QPrinter& printer = w.form.Printer();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::No);  // the background alone
  AnswerPrintForm(100, true);
  w.form.PrintMenuItemClick();
  EXPECT_FALSE(w.form.Controller().InDialog);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0],
            "The slide has texts or images on top of it. \r\nDo you want to include these?");
  const std::string bytes = vl::test::ReadFileBytes(pdf);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");

  // Cancelled: nothing is printed, nothing asked.
  std::filesystem::remove(pdf);
  AnswerPrintForm(50, false);
  w.form.PrintMenuItemClick();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_FALSE(w.form.Controller().InDialog);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST(PrintSaveTest, SavesTheSlideAsABitmapFile) {
  struct Case {
    bool withPicture;
    std::optional<vl::ModalResult> answer;  // nothing: no question
    vl::Color32 atPicture;                  // the colour at (15, 15)
  };
  const Case cases[] = {
      {true, vl::ModalResult::Yes, 0xFF00FF00},  // the whole frame
      {true, vl::ModalResult::No, 0xFFFF0000},   // the background alone
      {false, std::nullopt, 0xFFFF0000},         // background and border only: not asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.withPicture);
    SlideWindow w(c.withPicture);
    ASSERT_TRUE(w.ok);
    vl::test::ScopedScriptedDialogs dialogs;
    const std::string chosen = (vl::test::MakeTempDir("save") / "slide").string();
    dialogs->AnswerFile({true, {chosen}, 1});
    if (c.answer) dialogs->AnswerMessage(*c.answer);
    w.form.SaveSlideImageAsMenuItemClick();
    EXPECT_FALSE(w.form.Controller().InDialog);
    EXPECT_EQ(dialogs->PendingAnswers(), 0u);
    ASSERT_EQ(dialogs->Recorded()[0].what, "save");
    EXPECT_EQ(dialogs->Recorded()[0].file.defaultExt, "bmp");
    const std::string bytes = vl::test::ReadFileBytes(chosen + ".bmp");
    ASSERT_EQ(bytes.substr(0, 2), "BM");
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()), "BMP"));
    EXPECT_EQ(image.size(), QSize(80, 60));
    EXPECT_EQ(image.pixel(15, 15), c.atPicture);
    EXPECT_EQ(image.pixel(70, 50), 0xFFFF0000);
  }
}

// A published slide looks as the editor showed it: an object the user made half see-through is
// blended over what lies beneath it in the replayer too (publishing keeps the setting on the object).
TEST(PrintSaveTest, ASeeThroughObjectIsBlendedAsInTheEditor) {
  SlideWindow w(/*withPicture=*/true, "Transparency=50\n");
  ASSERT_TRUE(w.ok);
  vl::test::ScopedScriptedDialogs dialogs;
  const std::string chosen = (vl::test::MakeTempDir("save") / "slide.bmp").string();
  dialogs->AnswerFile({true, {chosen}, 1});
  dialogs->AnswerMessage(vl::ModalResult::Yes);  // the whole frame
  w.form.SaveSlideImageAsMenuItemClick();
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(chosen), "BMP"));
  const QColor blended = image.pixelColor(15, 15);
  EXPECT_NEAR(blended.red(), 128, 2);
  EXPECT_NEAR(blended.green(), 128, 2);
  EXPECT_EQ(blended.blue(), 0);
  EXPECT_EQ(image.pixel(70, 50), 0xFFFF0000);
}

TEST(PrintSaveTest, AFailedSaveLeavesTheDialogStateClear) {
  SlideWindow w(/*withPicture=*/false);
  ASSERT_TRUE(w.ok);
  vl::test::ScopedScriptedDialogs dialogs;
  const std::string chosen = (vl::test::MakeTempDir("save") / "missing" / "slide.bmp").string();
  dialogs->AnswerFile({true, {chosen}, 1});
  EXPECT_THROW(w.form.SaveSlideImageAsMenuItemClick(), EFCreateError);
  EXPECT_FALSE(w.form.Controller().InDialog);
  EXPECT_FALSE(std::filesystem::exists(chosen));

  // Cancelled: nothing written.
  dialogs->AnswerFile({false, {}, 1});
  w.form.SaveSlideImageAsMenuItemClick();
  EXPECT_FALSE(w.form.Controller().InDialog);
}

// A FIFO chosen as the file to save into stays a FIFO (renamed over, the program reading it would
// get nothing more), and the message says why nothing was written.
TEST(PrintSaveTest, SavingOntoAFifoLeavesItAndSaysWhy) {
  SlideWindow w(/*withPicture=*/false);
  ASSERT_TRUE(w.ok);
  vl::test::ScopedScriptedDialogs dialogs;
  const std::filesystem::path folder = vl::test::MakeTempDir("save");
  const std::filesystem::path chosen = folder / "slide.bmp";
  vl::test::MakeFifo(chosen);
  dialogs->AnswerFile({true, {chosen.string()}, 1});
  dialogs->AnswerMessage(vl::ModalResult::OK);
  w.form.MenuItem("SaveSlideImageAsMenuItem")->trigger();

  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("is not a regular file"), std::string::npos)
      << dialogs->MessageTexts()[0];
  EXPECT_TRUE(std::filesystem::is_fifo(chosen)) << "the FIFO was replaced";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(w.form.Controller().State, TShowController::stShowing);
}

// The scripted service that also notes whether the show counted as in a dialog while a message was up.
class InDialogProbe : public vl::test::ScriptedDialogService {
 public:
  explicit InDialogProbe(const bool& inDialog) : inDialog_(inDialog) {}
  vl::MessageAnswer MessageBox(const vl::MessageRequest& request) override {
    inDialogWhileTold = inDialog_;
    return ScriptedDialogService::MessageBox(request);
  }
  bool inDialogWhileTold = false;

 private:
  const bool& inDialog_;
};

TEST(PrintSaveTest, AFailedPrintOrSaveShowsItsMessageAndTheShowGoesOn) {
  struct Case {
    const char* name;
    const char* menuItem;
    bool print;
    const char* mentions;
  };
  const Case cases[] = {
      {"save into a folder that does not exist", "SaveSlideImageAsMenuItem", false, "Cannot create file"},
      {"print without a printer", "PrintMenuItem", true, "Check that a printer is set up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideWindow w(/*withPicture=*/false);
    ASSERT_TRUE(w.ok);
    // A printer that nothing was set up for: no printer of the system, no file to print into.
    w.form.Printer().setOutputFormat(QPrinter::PdfFormat);
    w.form.Printer().setOutputFileName(QString());
    auto owned = std::make_unique<InDialogProbe>(w.form.Controller().InDialog);
    InDialogProbe* dialogs = owned.get();
    auto previous = vl::InstallDialogService(std::move(owned));
    const std::string chosen = (vl::test::MakeTempDir("save") / "missing" / "slide.bmp").string();
    if (c.print)
      AnswerPrintForm(50, true);
    else
      dialogs->AnswerFile({true, {chosen}, 1});
    dialogs->AnswerMessage(vl::ModalResult::OK);
    w.form.MenuItem(c.menuItem)->trigger();

    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_NE(dialogs->MessageTexts()[0].find(c.mentions), std::string::npos) << dialogs->MessageTexts()[0];
    EXPECT_TRUE(dialogs->inDialogWhileTold) << "no time-out advances while the message is up";
    EXPECT_FALSE(w.form.Controller().ExceptionShown);
    EXPECT_FALSE(w.form.Controller().Terminating);
    EXPECT_FALSE(w.form.Controller().InDialog);
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(w.form.Controller().State, TShowController::stShowing);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    // The show still answers: Esc leaves it for the outro.
    w.form.Controller().KeyDown(TShowController::keyEscape);
    EXPECT_TRUE(ServeUntil([&] { return !w.form.isVisible(); }));
    vl::InstallDialogService(std::move(previous));
  }
}

// A print that failed leaves the printer free: a printer then chosen in Print Setup prints the slide.
TEST(PrintSaveTest, AfterAFailedPrintThePrinterChosenNextPrints) {
  struct Case {
    const char* name;
    // The file printed into at first: "" for none chosen.
    std::string firstFile;
  };
  const Case cases[] = {
      {"no printer chosen", ""},
      {"a file that cannot be written", (vl::test::MakeTempDir("print") / "missing" / "slide.pdf").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlideWindow w(/*withPicture=*/false);
    ASSERT_TRUE(w.ok);
    w.form.Printer().setOutputFormat(QPrinter::PdfFormat);
    w.form.Printer().setOutputFileName(QString::fromStdString(c.firstFile));
    vl::test::ScopedScriptedDialogs dialogs;
    AnswerPrintForm(50, true);
    dialogs->AnswerMessage(vl::ModalResult::OK);
    w.form.MenuItem("PrintMenuItem")->trigger();
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u) << "the first print did not fail";

    const std::string pdf = (vl::test::MakeTempDir("print") / "slide.pdf").string();
    AnswerPrintSetupWithFile(pdf);
    w.form.MenuItem("PrintSetup1")->trigger();
    AnswerPrintForm(100, true);
    w.form.MenuItem("PrintMenuItem")->trigger();

    EXPECT_EQ(dialogs->MessageTexts().size(), 1u) << dialogs->MessageTexts().back();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "nothing was printed into " << pdf;
    EXPECT_EQ(vl::test::ReadFileBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(w.form.Controller().State, TShowController::stShowing);
  }
}

}  // namespace
