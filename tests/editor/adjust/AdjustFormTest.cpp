// The adjust dialog offscreen: replace offered only for a picture read from its file, saves write the
// picture as shown (no logo), a refused save says why and the dialog stays open, the copy's suggested
// name keeps the dots of the name.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/base/FormFactory_Prj.h"
#include "editor/tools/AdjustF_VL.h"
#include "editor/viewers/NiceImageDisplay_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace {

namespace fs = std::filesystem;

// An 8 x 6 picture with a block of a second colour in one corner, so turns and mirrors change it.
vl::Bitmap32 Picture() {
  vl::Bitmap32 b(8, 6, 0xFF2040C0u);
  b.FillRect({0, 0, 4, 3}, 0xFFE0A020u);
  return b;
}

// Returns the same path so the call can be nested where a path is passed on. A failed save is
// reported through EXPECT_TRUE rather than stopping the test.
fs::path WritePng(const fs::path& path, const vl::Bitmap32& picture) {
  EXPECT_TRUE(picture.ToQImage().save(QString::fromStdString(path.string()), "PNG"));
  return path;
}

vl::Bitmap32 Reload(const fs::path& path) {
  return vl::Bitmap32::FromQImage(QImage(QString::fromStdString(path.string())));
}

// A logo the image machine would stamp on every save that does not skip overlays.
class LogoSet {
 public:
  // Puts a white 4 x 4 logo and mask on the shared graphics machine, with LogoTransp 0.
  LogoSet() {
    GfxMachine().Logo = std::make_unique<TInBitmap>(vl::Bitmap32(4, 4, 0xFFFFFFFFu));
    GfxMachine().LogoMask = std::make_unique<TInBitmap>(vl::Bitmap32(4, 4, 0xFFFFFFFFu));
    GfxMachine().LogoTransp = 0;
  }
  // Resets both logo bitmaps so later tests see no logo.
  ~LogoSet() {
    GfxMachine().Logo.reset();
    GfxMachine().LogoMask.reset();
  }
};

TEST(AdjustForm, IsMadeByNameAndOffersNoReplaceAfterAFailedLoad) {
  RegisterAdjustForm();
  // The form is built through the factory by its class name after RegisterAdjustForm, which checks
  // both the registration and the dynamic type.
  std::unique_ptr<QWidget> made = FormFactory().CreateFormByName("TAdjustForm");
  auto* form = dynamic_cast<TAdjustForm*>(made.get());
  ASSERT_NE(form, nullptr);

  const fs::path dir = vl::test::MakeTempDir("adjust");
  const fs::path broken = dir / "broken.png";
  vl::test::WriteFileBytes(broken, "not a picture");
  // A file that cannot be decoded leaves OK disabled, and clicking it anyway must leave the bytes
  // on disk untouched.
  form->SetMediaFile(broken.string());
  form->show();
  EXPECT_FALSE(form->OKButton->isEnabled());
  form->OKButton->click();
  EXPECT_EQ(vl::test::ReadFileBytes(broken), "not a picture");

  form->SetMediaFile(WritePng(dir / "good.png", Picture()).string());
  EXPECT_TRUE(form->OKButton->isEnabled());
  EXPECT_FALSE(form->UndoButton->isEnabled());
  // A transform enables one level of undo. Undoing it returns the exact loaded picture and
  // disables undo again.
  form->findChild<QPushButton*>("GrayButton")->click();
  EXPECT_TRUE(form->UndoButton->isEnabled());
  form->UndoButton->click();
  EXPECT_FALSE(form->UndoButton->isEnabled());
  EXPECT_EQ(form->Display->Picture(), Picture());
}

TEST(AdjustForm, ReplaceAsksFirstAndWritesThePictureWithoutTheLogo) {
  LogoSet logo;
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path file = WritePng(vl::test::MakeTempDir("adjust") / "slide.png", Picture());
  const std::string before = vl::test::ReadFileBytes(file);
  TAdjustForm form;
  int replaced = 0;
  form.OnOriginalReplaced = [&] { ++replaced; };
  form.SetMediaFile(file.string());
  form.show();
  form.findChild<QPushButton*>("NegativeButton")->click();
  // Taken after the negative, so the reload below is compared with what is shown, not with the
  // file as loaded.
  const vl::Bitmap32 shown = form.Display->Picture();

  // Answering No to the replace question leaves the file byte-for-byte as it was and keeps the
  // dialog open. Yes writes the file, runs OnOriginalReplaced once and accepts the dialog.
  dialogs->AnswerMessage(vl::ModalResult::No);
  form.OKButton->click();
  EXPECT_EQ(vl::test::ReadFileBytes(file), before);
  EXPECT_TRUE(form.isVisible());

  dialogs->AnswerMessage(vl::ModalResult::Yes);
  form.OKButton->click();
  // The file must equal the shown picture, so the LogoSet logo stamped in would make it differ.
  EXPECT_EQ(Reload(file), shown);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST(AdjustForm, RefusedSavesSayWhyAndTheDialogStaysOpen) {
  vl::test::ScopedScriptedDialogs dialogs;
  const fs::path dir = vl::test::MakeTempDir("adjust");
  const fs::path file = WritePng(dir / "slide.png", Picture());
  TAdjustForm form;
  form.SetMediaFile(file.string());
  form.show();
  // Two refusals: a GIF target, and a target in a folder that does not exist. Each must create no
  // file, show a message naming the file, and keep the form open.
  const struct { fs::path target; } cases[] = {{dir / "copy.gif"}, {dir / "no such folder" / "copy.png"}};
  for (const auto& c : cases) {
    // ChooseSaveFile takes the place of the file dialog. The lambda captures c by reference and is
    // set again on each pass.
    form.ChooseSaveFile = [&](const std::string&) { return c.target.string(); };
    // One OK is queued per case for the message explaining the refusal. A PendingAnswers of 0 at
    // the end shows each one was used.
    dialogs->AnswerMessage(vl::ModalResult::OK);
    form.Button1->click();
    EXPECT_FALSE(fs::exists(c.target)) << c.target;
    ASSERT_FALSE(dialogs->MessageTexts().empty());
    EXPECT_NE(dialogs->MessageTexts().back().find(c.target.filename().string()), std::string::npos)
        << dialogs->MessageTexts().back();
    EXPECT_TRUE(form.isVisible());
  }
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST(AdjustForm, SaveAsCopyStartsFromTheNameWithoutItsExtensionAndSkipsTheLogo) {
  LogoSet logo;
  vl::test::ScopedScriptedDialogs dialogs;
  // The folder name has a dot of its own, so a suggestion cut at the first dot of the full path
  // would fail.
  const fs::path dir = vl::test::MakeTempDir("my.pictures");
  const fs::path file = WritePng(dir / "holiday.v2.png", Picture());
  TAdjustForm form;
  form.SetMediaFile(file.string());
  form.show();
  std::string suggested;
  form.ChooseSaveFile = [&](const std::string& s) {
    suggested = s;
    return (dir / "holiday.v2 copy.png").string();
  };
  dialogs->AnswerMessage(vl::ModalResult::OK);  // the notice to refresh the folder's view
  // After this click the copy is expected to be 6 wide against the picture's 8, so the save must
  // write the changed picture.
  form.findChild<QPushButton*>("Button4")->click();
  form.Button1->click();
  // The suggestion is the full path with only the final .png removed.
  EXPECT_EQ(suggested, (dir / "holiday.v2").string());
  const vl::Bitmap32 copy = Reload(dir / "holiday.v2 copy.png");
  EXPECT_EQ(copy, form.Display->Picture());
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

}  // namespace
