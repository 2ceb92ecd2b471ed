// Help > Contents hands the help's contents page in the program folder to the desktop, and says so
// when the page is missing instead of opening nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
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

// A caption as a person reads it: without the accelerator's ampersand, on one line.
QString Readable(QString caption) {
  return caption.remove('&').simplified();
}

// Whether a menu item's caption is the one the help names; a caption may go on with what the command
// acts on ("Undo Delete Slide" for "Undo").
bool IsNamed(const QString& caption, const QString& named) {
  return caption == named || caption.startsWith(named + ' ');
}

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

// Every "Menu > Item" path the help names for one of the main window's menus leads to that item there:
// a person who follows the help finds the command where it says.
TEST_F(HelpContents, EveryMenuPathTheHelpNamesIsWhereTheMainWindowHoldsIt) {
  std::unique_ptr<TEditorSession> session = StartEditor();
  QMenuBar& bar = *session->MainForm().menuBar();
  const std::regex path(R"(<b class="ui">([^<]*?) &gt; ([^<]*?)</b>)");
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(VL_HELP_DIR)) {
    if (entry.path().extension() != ".html") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();
    for (std::sregex_iterator it(page.begin(), page.end(), path), end; it != end; ++it) {
      const QString menuName = Readable(QString::fromStdString((*it)[1].str()));
      // The first step of the path below the menu: "Add Object &gt; Text" names the sub-menu.
      const QString item = Readable(QString::fromStdString((*it)[2].str()).section(" &gt; ", 0, 0));
      QMenu* menu = nullptr;
      for (QAction* top : bar.actions())
        if (Readable(top->text()) == menuName) menu = top->menu();
      if (!menu) continue;  // a menu of another window (the frame editor's, the previewer's)
      bool found = false;
      for (QAction* action : menu->actions()) found = found || IsNamed(Readable(action->text()), item);
      EXPECT_TRUE(found) << entry.path().filename().string() << " names \"" << menuName.toStdString() << " > "
                         << item.toStdString() << "\", which the main window's menu "
                         << menuName.toStdString() << " does not hold";
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
