// "Defaults...": the global defaults reach their file when the user presses OK.
#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/pages/GlobalDefaultsEdit_Prj.h"
#include "model/GlobalDefaults_Prj.h"

namespace {

namespace fs = std::filesystem;

// Picks a size in the list and presses OK, or presses Cancel.
std::function<int(TGlobalDefaultsEdit&)> Choose(int item, bool ok) {
  // Runs in place of the user's session with the dialog: it picks the item, presses OK or Cancel,
  // and returns the dialog's result code to EditGlobalDefaults.
  return [item, ok](TGlobalDefaultsEdit& dialog) {
    dialog.Table().ChooseFrameSize(item);
    if (ok)
      dialog.accept();
    else
      dialog.reject();
    return dialog.result();
  };
}

// The file starts at 640 x 480 with the switch off. Cancel after choosing item 3 must leave both
// the file's bytes and the in-memory value alone, and OK must write 1024 x 768.
TEST(GlobalDefaultsEditTest, OKWritesTheFileAtOnceAndCancelLeavesIt) {
  const fs::path folder = vl::test::MakeTempDir("app");
  const fs::path file = folder / "GlobalDefaults.dat";
  // The file's exact bytes are kept in before, so any rewrite on Cancel shows up even if the
  // values stay the same.
  vl::test::WriteFileBytes(file, "[]\r\nInheritFrameSize=0\r\nFrameWidth=640\r\nFrameHeight=480\r\n");
  const std::string before = vl::test::ReadFileBytes(file);
  TGlobalPrjProperties defaults(file.string());

  EXPECT_FALSE(EditGlobalDefaults(nullptr, "&Defaults...", defaults, file.string(), Choose(3, false)));
  EXPECT_EQ(vl::test::ReadFileBytes(file), before);
  EXPECT_EQ(defaults.ValueByName("FrameWidth")->GetInt(), 640);

  EXPECT_TRUE(EditGlobalDefaults(nullptr, "&Defaults...", defaults, file.string(), Choose(3, true)));
  const std::string written = vl::test::ReadFileBytes(file);
  EXPECT_NE(written.find("FrameWidth=1024"), std::string::npos);
  EXPECT_NE(written.find("FrameHeight=768"), std::string::npos);
  // Replaced whole: no temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  // The file reads back as the values the dialog left.
  TGlobalPrjProperties reread(file.string());
  EXPECT_EQ(reread.ValueByName("FrameWidth")->GetInt(), 1024);
  EXPECT_FALSE(reread.ValueByName("InheritFrameSize")->GetBool());
}

// The first accept stores 1024 in defaults. The 700 set afterwards survives the second accept, so
// that accept copies nothing, and the file ends up holding 700.
TEST(GlobalDefaultsEditTest, ASecondOKWritesNothingMore) {
  const fs::path file = vl::test::MakeTempDir("app") / "GlobalDefaults.dat";
  TGlobalPrjProperties defaults(file.string());
  EXPECT_TRUE(
      EditGlobalDefaults(nullptr, "&Defaults...", defaults, file.string(), [&](TGlobalDefaultsEdit& dialog) {
        dialog.Table().ChooseFrameSize(3);
        dialog.accept();
        defaults.ValueByName("FrameWidth")->SetInt(700);  // what the dialog wrote, changed meanwhile
        dialog.accept();
        return dialog.result();
      }));
  EXPECT_EQ(defaults.ValueByName("FrameWidth")->GetInt(), 700);
  EXPECT_NE(vl::test::ReadFileBytes(file).find("FrameWidth=700"), std::string::npos);
}

// The command caption "&Defaults..." loses its ampersand and trailing dots to become the window
// title.
TEST(GlobalDefaultsEditTest, TheCaptionIsTheCommandsPlainCaption) {
  const fs::path file = vl::test::MakeTempDir("app") / "GlobalDefaults.dat";
  TGlobalPrjProperties defaults(file.string());
  QString title;
  EditGlobalDefaults(nullptr, "&Defaults...", defaults, file.string(), [&](TGlobalDefaultsEdit& dialog) {
    title = dialog.windowTitle();
    // Returns Rejected without touching the table, so the only thing checked is the title.
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(title, "Defaults");
}

// The file's folder does not exist, so the write fails. EditGlobalDefaults still returns true for
// the pressed OK, no file appears, and one message reports the failure.
TEST(GlobalDefaultsEditTest, AFailedWriteSaysSoAndLeavesTheOldFile) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  const fs::path file = vl::test::MakeTempDir("app") / "missing-folder" / "GlobalDefaults.dat";
  TGlobalPrjProperties defaults(file.string());
  EXPECT_TRUE(EditGlobalDefaults(nullptr, "&Defaults...", defaults, file.string(), Choose(1, true)));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("The global defaults could not be saved"), std::string::npos);
}

}  // namespace
