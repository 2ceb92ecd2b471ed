/*
 * Tests the wallpaper dialog with a fake desktop and scripted message boxes. FakeDesktop writes
 * into a DesktopState owned by the fixture, so a test can inspect what was applied after clicking
 * OK. Thumbnail gives a renderer that either writes the selected slide's picture or reports none.
 * MakeHistory fills the history folder with numbered pictures whose red channel is their number,
 * so a pixel shows which picture ended where.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/tools/WallPaperF_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "pool/Exceptions.h"
#include "pool/kestroEssentials.h"

namespace fs = std::filesystem;
using vl::ModalResult;
using vl::WallpaperStyle;
using vl::test::ScopedScriptedDialogs;

namespace {

// What a fake desktop shows, kept by the test beyond the form's life.
struct DesktopState {
  // The picture the desktop shows; MakeHistory sets it to the newest history file.
  std::string file;
  WallpaperStyle style = WallpaperStyle::Centre;
  // Counts successful Apply calls only.
  int applies = 0;
  bool refuse = false;  // Apply fails, as a desktop that refuses the picture
};

class FakeDesktop : public vl::IDesktopWallpaper {
 public:
  explicit FakeDesktop(DesktopState& state) : state_(state) {}
  bool Available() const override { return true; }
  std::string CurrentFile() const override { return state_.file; }
  WallpaperStyle CurrentStyle() const override { return state_.style; }
  void Apply(const std::string& file, WallpaperStyle style) override {
    // Throws before changing anything, so a refused picture leaves the state as it was.
    if (state_.refuse) throw Exception("The desktop did not take the wallpaper.");
    state_.file = file;
    state_.style = style;
    ++state_.applies;
  }

 private:
  DesktopState& state_;
};

void WriteBmp(const fs::path& path, QRgb colour) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(colour);
  // A fatal assertion in a void helper returns from the helper only; the calling test goes on.
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "BMP"));
}

// A renderer for a selected picture slide, or for none when `colour` is 0.
WallpaperThumbnailRenderer Thumbnail(QRgb colour) {
  return [colour](const std::string& file) {
    // qRgb always sets full alpha, so even black is non-zero, and only a literal 0 means there is
    // no picture slide.
    if (colour == 0) return false;
    WriteBmp(file, colour);
    return true;
  };
}

fs::path History() {
  return TWallPaperForm::HistoryFolder();
}

class WallPaperFormTest : public ::testing::Test {
 protected:
  std::unique_ptr<TWallPaperForm> Open(QRgb thumbnail) {
    // The form takes a FakeDesktop over the fixture's state, which outlives the form.
    auto form =
        std::make_unique<TWallPaperForm>(std::make_unique<FakeDesktop>(desktop), Thumbnail(thumbnail));
    form->show();
    return form;
  }
  // History pictures 0000000.bmp ... of distinct colours; the newest is the current wallpaper.
  void MakeHistory(int count) {
    fs::create_directories(History());
    for (int i = 0; i < count; ++i)
      WriteBmp(History() / ("000000" + std::to_string(i) + ".bmp"), qRgb(i, 0, 0));
    desktop.file = (History() / ("000000" + std::to_string(count - 1) + ".bmp")).string();
  }

  ScopedScriptedDialogs dialogs;
  DesktopState desktop;
};

TEST_F(WallPaperFormTest, TheSelectedSlideBecomesTheFirstHistoryPicture) {
  auto form = Open(qRgb(10, 200, 30));
  EXPECT_EQ(form->ComboBox1->currentIndex(), TWallPaperForm::FromThumbnail);
  // A picture slide is selected, so the source is the thumbnail, and position -1 means a new
  // picture not yet in the history.
  EXPECT_EQ(form->HistoryPosition, -1);
  EXPECT_EQ(form->HistoryCaption->text(), "New");
  EXPECT_EQ(form->NewFile, TWallPaperForm::TempProducedFile());
  EXPECT_EQ(fs::path(form->NewFile).parent_path(), fs::path(ksEssentials().TempDir()).parent_path());
  // The sandbox's program folder is writable, so the history lives there.
  EXPECT_EQ(History(), vl::test::AppDir() / "Windows Wallpapers");
  // Button 1 of the style group is Tile, as the applied style below shows.
  form->RadioGroup1->button(1)->setChecked(true);

  form->OKButton->click();
  // With an empty history, the new picture is copied in as 0000000.bmp and that copy is applied;
  // it is byte for byte the produced file.
  EXPECT_EQ(desktop.file, (History() / "0000000.bmp").string());
  EXPECT_EQ(desktop.style, WallpaperStyle::Tile);
  EXPECT_EQ(vl::test::ReadFileBytes(History() / "0000000.bmp"),
            vl::test::ReadFileBytes(TWallPaperForm::TempProducedFile()));
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(WallPaperFormTest, OKOnTheCurrentWallpaperCopiesNothing) {
  MakeHistory(1);
  auto form = Open(0);
  // The one history file is the current wallpaper, so it is position 0 and there is nowhere to
  // step.
  EXPECT_EQ(form->HistoryPosition, 0);
  EXPECT_FALSE(form->ForwardButton->isEnabled());
  EXPECT_FALSE(form->RevertButton->isEnabled());
  form->RadioGroup1->button(2)->setChecked(true);

  form->OKButton->click();
  EXPECT_EQ(desktop.file, (History() / "0000000.bmp").string());
  EXPECT_EQ(desktop.style, WallpaperStyle::Stretch) << "a new style still applies";
  // The current file is applied again with the new style, and the folder still holds one file.
  EXPECT_EQ(std::distance(fs::directory_iterator(History()), fs::directory_iterator()), 1);
}

TEST_F(WallPaperFormTest, SteppingBackMovesTheHistoryPictureToTheNewestNumber) {
  MakeHistory(3);
  auto form = Open(0);
  form->RevertButton->click();
  EXPECT_EQ(form->HistoryCaption->text(), "1 step back in history");
  EXPECT_EQ(form->NewImageFileNameLabel->text().toStdString(), (History() / "0000001.bmp").string());
  form->RevertButton->click();
  EXPECT_EQ(form->NewImageFileNameLabel->text().toStdString(), (History() / "0000000.bmp").string());
  // Each step back shows the next older picture; 0000000 is the oldest, so Revert turns off there.
  EXPECT_FALSE(form->RevertButton->isEnabled()) << "the oldest picture is the end";
  form->ForwardButton->click();
  EXPECT_EQ(form->HistoryPosition, 1);

  form->OKButton->click();
  // OK at position 1 moves 0000001.bmp to the next free number, 0000003.bmp, and its old name is
  // gone. Red value 1 confirms it is the same picture.
  EXPECT_EQ(desktop.file, (History() / "0000003.bmp").string());
  EXPECT_FALSE(fs::exists(History() / "0000001.bmp"));
  EXPECT_EQ(QImage(QString::fromStdString(desktop.file)).pixel(0, 0), qRgb(1, 0, 0));
}

// A picture the desktop refused goes into no history: the history keeps what it had, the user is
// told why, and the dialog stays open.
TEST_F(WallPaperFormTest, APictureTheDesktopRefusedStaysOutOfTheHistory) {
  for (const bool stepBack : {false, true}) {
    SCOPED_TRACE(stepBack ? "a history picture" : "a new picture");
    // Clearing the folder lets both passes start from the same three pictures.
    fs::remove_all(History());
    MakeHistory(3);
    const std::string current = desktop.file;
    desktop.refuse = true;
    // A new picture from the selected slide, or one step back in the history.
    auto form = Open(stepBack ? 0 : qRgb(10, 200, 30));
    if (stepBack) form->RevertButton->click();
    ASSERT_EQ(form->HistoryPosition, stepBack ? 1 : -1);
    const std::size_t shown = dialogs->MessageTexts().size();
    // The answer is queued before OK so the error box closes by itself; exactly one message must
    // follow.
    dialogs->AnswerMessage(ModalResult::OK);
    form->OKButton->click();
    ASSERT_EQ(dialogs->MessageTexts().size(), shown + 1);
    EXPECT_NE(dialogs->MessageTexts().back().find("The desktop did not take the wallpaper"),
              std::string::npos);
    EXPECT_TRUE(form->isVisible());
    // The desktop, the file names and the colour of 0000001 are all unchanged: a refused step back
    // moved nothing, and a refused new picture was not copied in.
    EXPECT_EQ(desktop.file, current);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(History()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0000000.bmp", "0000001.bmp", "0000002.bmp"}));
    EXPECT_EQ(QImage(QString::fromStdString((History() / "0000001.bmp").string())).pixel(0, 0),
              qRgb(1, 0, 0));
    desktop.refuse = false;
  }
}

TEST_F(WallPaperFormTest, NoWallpaperSetsAnEmptyFileAndCopiesNothing) {
  MakeHistory(1);
  auto form = Open(qRgb(1, 2, 3));
  // No wallpaper hides the preview; OK then applies an empty file once and adds nothing to the
  // history.
  form->ComboBox1->setCurrentIndex(TWallPaperForm::NoWallpaper);
  EXPECT_TRUE(form->NewDisplay->isHidden());
  form->OKButton->click();
  EXPECT_EQ(desktop.file, "");
  EXPECT_EQ(desktop.applies, 1);
  EXPECT_FALSE(fs::exists(History() / "0000001.bmp"));
}

TEST_F(WallPaperFormTest, WithoutAPictureSlideTheThumbnailSourceFallsBack) {
  auto form = Open(0);
  dialogs->AnswerMessage(ModalResult::OK);
  // The renderer reports no picture, so choosing the thumbnail source shows the message and falls
  // back to no source.
  form->ComboBox1->setCurrentIndex(TWallPaperForm::FromThumbnail);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("No thumbnail containing graphics selected."), std::string::npos);
  EXPECT_EQ(form->ComboBox1->currentIndex(), TWallPaperForm::NoSource);
  EXPECT_EQ(form->HistoryPosition, 0);
}

TEST_F(WallPaperFormTest, ADesktopWithoutAWallpaperSettingGivesTheMessage) {
  // The unsupported backend throws on Apply; the form shows this as an error, keeps nothing and
  // stays open.
  TWallPaperForm form(std::make_unique<vl::UnsupportedDesktopWallpaper>(), Thumbnail(qRgb(5, 5, 5)));
  form.show();
  dialogs->AnswerMessage(ModalResult::OK);
  form.OKButton->click();
  ASSERT_EQ(dialogs->Recorded().size(), 1u);
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
  EXPECT_NE(
      dialogs->Recorded()[0].message.text.find("Setting the wallpaper is not supported on this desktop"),
      std::string::npos);
  EXPECT_TRUE(fs::is_empty(History())) << "nothing is kept for a wallpaper that was not set";
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
