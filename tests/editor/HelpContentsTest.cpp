// Help > Contents hands the help's contents page in the program folder to the desktop, and says so
// when the page is missing instead of opening nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordingLauncher.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/StartUp_VL.h"
#include "editor/main/MainF_VL.h"
#include "pool/ShellLauncher.h"

namespace fs = std::filesystem;

namespace {

// The item as the user reaches it: the menu bar's menu, then the item by its caption.
QAction* MenuItem(TMainForm& form, const QString& menu, const QString& item) {
  for (QAction* top : form.menuBar()->actions()) {
    if (top->text() != menu || !top->menu()) continue;
    for (QAction* action : top->menu()->actions())
      if (action->text() == item) return action;
  }
  return nullptr;
}

class HelpContents : public ::testing::Test {
 protected:
  void SetUp() override {
    vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
    previous_ = vl::InstallLauncher(std::make_unique<vl::test::RecordingLauncher>(opened_));
  }
  void TearDown() override { vl::InstallLauncher(std::move(previous_)); }

  void ChooseHelpContents() {
    std::unique_ptr<TEditorSession> session = StartEditor();
    QAction* contents = MenuItem(session->MainForm(), "&Help", "Contents");
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
    contents->trigger();
  }

  std::vector<std::string> opened_;
  std::unique_ptr<vl::ShellLauncher> previous_;
};

TEST_F(HelpContents, OpensTheContentsPageOfTheProgramFolder) {
  const fs::path page = vl::test::AppDir() / "Help" / "index.html";
  vl::test::WriteFileBytes(page, "<!DOCTYPE html><title>Contents</title>");
  vl::test::ScopedScriptedDialogs dialogs;
  ChooseHelpContents();
  EXPECT_EQ(opened_, std::vector<std::string>{page.string()});
  EXPECT_TRUE(dialogs->Recorded().empty());
}

TEST_F(HelpContents, AMissingContentsPageIsReportedAndNothingOpens) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  ChooseHelpContents();
  EXPECT_TRUE(opened_.empty());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  const std::string expected = (vl::test::AppDir() / "Help" / "index.html").string();
  EXPECT_NE(dialogs->MessageTexts()[0].find("The help file \"" + expected + "\" is missing"),
            std::string::npos)
      << dialogs->MessageTexts()[0];
}

}  // namespace
