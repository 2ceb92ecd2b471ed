// The output wizard publishes the open project with each "Go", plays the result with "Test Result"
// through an argument list, keeps the project's settings only on "Close", and stays open whatever
// becomes of a run: refused, failed or cancelled.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PublishShow.h"
#include "RecordingLauncher.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/OutputF_VL.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "platform/widgets/kestroProgressDialog.h"
#include "pool/ShellLauncher.h"
#include "pool/kestroStrings.h"
#include "publish/PrjVisitorOutput_Prj.h"
#include "publish/ReplayerBundle.h"

namespace {

namespace fs = std::filesystem;
using vl::ModalResult;

// Records one start request from "Test Result": the program, its argument list and its working
// folder.
struct Start {
  std::string program;
  std::vector<std::string> arguments;
  std::string folder;
};

// A saved show of two pictures and the wizard opened on it, recording what "Test Result" starts.
struct Wizard {
  // Message boxes are answered from a queue filled before each click. A PendingAnswers of zero
  // after a run shows every queued answer was used, no more and no fewer.
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  TOutputForm form;
  std::vector<Start> starts;

  Wizard() {
    for (int i = 0; i < 2; ++i) {
      const std::string name = "Photo" + std::to_string(i) + ".JPG";
      // Each picture is a 64 by 48 JPG of one colour: 0x336699 for Photo0 and 0x336699 + 0x111111
      // = 0x4477AA for Photo1.
      show.Picture(name, 64, 48, 0x336699u + 0x111111u * i, "JPG");
      show.AddImage(name);
    }
    // The show is saved before the wizard loads it. The destination the wizard proposes, checked
    // in a later test, lies in the saved show's folder.
    show.Save();
    // Replacing Runner means no process starts. Each request is only recorded, and returning true
    // reports a successful start.
    form.Runner = [this](const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
      starts.push_back({program, arguments, folder});
      return true;
    };
    form.LoadFromProject(*show.project);
    // The form is shown because the tests check isVisible on it and its buttons. In Qt, a child
    // reports not visible while its window is hidden.
    form.show();
  }

  std::vector<std::string> Messages() { return dialogs->MessageTexts(); }
  // Searches every message shown so far for the given part of a text.
  bool Shown(const std::string& part) {
    for (const std::string& text : Messages())
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
  // A publish into a new folder: Yes to creating it, then OK to `messages` boxes.
  bool GoInto(const fs::path& dest, int messages = 0) {
    form.DestPathEdit->setText(QString::fromStdString(dest.string()));
    // The question about creating the missing folder comes first, so its Yes is queued before any
    // OK.
    dialogs->AnswerMessage(ModalResult::Yes);
    for (int i = 0; i < messages; ++i) dialogs->AnswerMessage(ModalResult::OK);
    return form.GoButtonClick();
  }
};

void UseLogo(vl::test::PublishShow& show, const std::string& file) {
  TPropValueList& settings = *show.project->Settings;
  settings.ValueByName("UseCustomLogo")->SetBool(true);
  settings.ValueByName("LogoImageFileName")->SetString(file);
  settings.ValueByName("LogoTransp")->SetInt(0);
  settings.ValueByName("LogoPlace")->SetInt(0);
  settings.ValueByName("LogoAlignment")->SetInt(0);
}

TEST(OutputForm, TestResultPlaysTheOutputThroughAnArgumentListWithoutCuttingLongPaths) {
  Wizard w;
  // Before any output exists, there is nothing to test.
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible());
  // The path has a 120-character and a 150-character segment, giving well over 255 characters. The
  // launch must carry it unshortened.
  const fs::path dest = vl::test::SandboxDir() / std::string(120, 'a') / std::string(150, 'b') / "Show";
  ASSERT_GT(dest.string().size(), 255u);
  ASSERT_TRUE(w.GoInto(dest));
  EXPECT_TRUE(fs::exists(dest / "AUTOSHOW.VLP"));
  EXPECT_TRUE(w.form.isVisible());
  ASSERT_TRUE(w.form.RunOutputtedPrjButton->isVisible());

  // Clicking "Test Result" first shows a message about where the files are. This OK answers it
  // before the start is recorded.
  w.dialogs->AnswerMessage(ModalResult::OK);  // where the files are
  w.form.RunOutputtedPrjButton->click();
  ASSERT_EQ(w.starts.size(), 1u);
  EXPECT_EQ(w.starts[0].program, (dest / "Start.exe").string());
  // The project file is passed as the only element of an argument list, not joined into a command
  // line.
  EXPECT_EQ(w.starts[0].arguments, (std::vector<std::string>{(dest / "AUTOSHOW.VLP").string()}));
  EXPECT_EQ(w.starts[0].folder, dest.string());
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

// The end of a run is said in the progress dialog, with what was written where; it holds off
// nothing, so "Test Result" can be pressed at once.
TEST(OutputForm, TheProgressDialogSaysThatPublishingEndedAndWhatItWrote) {
  Wizard w;
  const fs::path dest = vl::test::SandboxDir() / "Done";
  ASSERT_TRUE(w.GoInto(dest));
  ASSERT_TRUE(fs::exists(dest / "StartLibs"));
  TProgressDialog* done = nullptr;
  // The progress dialog is found among the top-level widgets; the last visible one is kept.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible()) done = dialog;
  ASSERT_NE(done, nullptr);
  // The finished dialog stays visible after GoButtonClick returns.
  EXPECT_EQ(done->MainJobLabel->text().toStdString(), "Done generating Slide Show");
  // The show's own files: its project and its two pictures, the replayer and its libraries apart.
  EXPECT_EQ(done->SubJobLabel->text().toStdString(),
            "2 slides published, 3 files written to " + dest.string() +
                ", besides the replayer and its libraries. " + vl::ReplayerNeeds());
  EXPECT_TRUE(done->SubJobLabel->isVisible());
  EXPECT_EQ(done->CloseButton->text(), "&Close");
  // The wizard stays enabled while the dialog is up, so "Test Result" works at once.
  EXPECT_TRUE(w.form.isEnabled());
  EXPECT_TRUE(w.form.RunOutputtedPrjButton->isEnabled());

  done->CloseButton->click();
  EXPECT_FALSE(done->isVisible());
  // The next run starts without the notice of the last.
  ASSERT_TRUE(w.GoInto(vl::test::SandboxDir() / "Again"));
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
}

TEST(OutputForm, ASingleFileOutputIsTestedByStartingTheExecutableAlone) {
  Wizard w;
  // A stub is copied into the application's Elements folder under the name the single-file output
  // uses.
  fs::copy_file(VL_EXTRACTOR_STUB, vl::test::AppDir() / "Elements" / "Extractor.exe");
  w.form.SingleFileCheckBox->click();
  const fs::path dest = vl::test::SandboxDir() / "Packed";
  ASSERT_TRUE(w.GoInto(dest));
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP")) << "the show is inside the executable";
  w.dialogs->AnswerMessage(ModalResult::OK);
  w.form.RunOutputtedPrjButton->click();
  ASSERT_EQ(w.starts.size(), 1u);
  // For a single-file output, the program started is a file inside the destination, and it gets no
  // arguments.
  EXPECT_EQ(fs::path(w.starts[0].program).parent_path(), dest);
  EXPECT_TRUE(fs::exists(w.starts[0].program)) << w.starts[0].program;
  EXPECT_TRUE(w.starts[0].arguments.empty());
}

TEST(OutputForm, AnOutputWithoutItsReplayerIsTestedInTheEditorsReplayer) {
  Wizard w;
  w.form.IncludePlayerCheckBox->setChecked(false);
  const fs::path dest = vl::test::SandboxDir() / "NoPlayer";
  ASSERT_TRUE(w.GoInto(dest));
  // With the replayer left out, the destination holds no Start.exe.
  EXPECT_FALSE(fs::exists(dest / "Start.exe"));
  w.dialogs->AnswerMessage(ModalResult::OK);
  w.form.RunOutputtedPrjButtonClick();
  ASSERT_EQ(w.starts.size(), 1u);
  // Instead, the editor's own Elements/Start.exe is started with the published project file.
  EXPECT_EQ(w.starts[0].program, (vl::test::AppDir() / "Elements" / "Start.exe").string());
  EXPECT_EQ(w.starts[0].arguments, (std::vector<std::string>{(dest / "AUTOSHOW.VLP").string()}));
}

using vl::test::RecordingLauncher;

TEST(OutputForm, TestResultOfHTMLPagesOpensTheFirstPageInTheBrowser) {
  Wizard w;
  // The five button pictures are placed in Elements before the HTML publish, each holding only a
  // GIF header.
  for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
    vl::test::WriteFileBytes(vl::test::AppDir() / "Elements" / name, "GIF89a");
  std::vector<std::string> opened;
  // The recording launcher collects what is opened in place of a browser. Installing nullptr
  // afterwards keeps it out of later tests.
  vl::InstallLauncher(std::make_unique<RecordingLauncher>(opened));
  w.form.PurposeComboBox->setCurrentIndex(TPrjVisitorOutput::PurposeHTML);
  const fs::path dest = vl::test::SandboxDir() / "Pages";
  ASSERT_TRUE(w.GoInto(dest));
  // The start page must lie inside the destination folder.
  ASSERT_EQ(OutputStartPage().rfind(dest.string() + "/", 0), 0u) << OutputStartPage();
  w.dialogs->AnswerMessage(ModalResult::OK);
  w.form.RunOutputtedPrjButton->click();
  vl::InstallLauncher(nullptr);
  // The page is opened as a file URL, and no program is started for it.
  EXPECT_EQ(opened, (std::vector<std::string>{PathToFileUrl(OutputStartPage())}));
  EXPECT_TRUE(w.starts.empty());

  w.form.PurposeComboBox->setCurrentIndex(TPrjVisitorOutput::PurposeGraphics);
  ASSERT_TRUE(w.GoInto(vl::test::SandboxDir() / "Pictures"));
  // A graphics-only output is not played, so the button is hidden after that run.
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible()) << "pictures alone are not played";
}

TEST(OutputForm, OneGoAtATime) {
  Wizard w;
  int runs = 0;
  bool nested = true;
  // OnSetUp runs during the publish. Calling GoButtonClick from inside it must return false
  // without starting a second run.
  w.form.OnSetUp = [&](TPrjVisitorOutput&) {
    ++runs;
    nested = w.form.GoButtonClick();
  };
  ASSERT_TRUE(w.GoInto(vl::test::SandboxDir() / "Once"));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(nested);
  // The refused nested call asked nothing, so no queued answer was used.
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

TEST(OutputForm, ARunOverItsOwnSourceIsWarnedOfThenRefusedAndTheWizardStaysOpen) {
  Wizard w;
  // With file names unaltered, the output pictures would have the same names as the sources in the
  // project's own folder.
  w.form.UnAlteredFileNamesCheckBox->setChecked(true);
  const std::string original = vl::test::ReadFileBytes(w.show.dir / "Photo0.JPG");
  w.form.DestPathEdit->setText(QString::fromStdString(w.show.dir.string()));

  // Declining the warning publishes nothing.
  w.dialogs->AnswerMessage(ModalResult::No);
  // Answering No to the warning stops the run before anything is written.
  EXPECT_FALSE(w.form.GoButtonClick());
  ASSERT_EQ(w.Messages().size(), 1u);
  EXPECT_NE(w.Messages()[0].find("holds files of this project"), std::string::npos) << w.Messages()[0];
  EXPECT_FALSE(fs::exists(w.show.dir / "AUTOSHOW.VLP"));

  // Going on anyway: publishing refuses to write over the original and says so.
  w.dialogs->AnswerMessage(ModalResult::Yes);
  // Answering Yes lets the run start, and the OK closes the failure message that names the picture
  // it would overwrite.
  w.dialogs->AnswerMessage(ModalResult::OK);  // the failure
  EXPECT_FALSE(w.form.GoButtonClick());
  EXPECT_TRUE(w.Shown("Slide show output failed"));
  EXPECT_TRUE(w.Shown("Photo0.JPG"));
  // The source picture's bytes are unchanged after the refused write.
  EXPECT_EQ(vl::test::ReadFileBytes(w.show.dir / "Photo0.JPG"), original);
  EXPECT_TRUE(w.form.isVisible());
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible());
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

TEST(OutputForm, AMissingLogoFailsTheRunAndLeavesTheWizardAndTestResultAsTheyWere) {
  Wizard w;
  const fs::path first = vl::test::SandboxDir() / "First";
  // The first run succeeds, so there is an output to test later.
  ASSERT_TRUE(w.GoInto(first));
  ASSERT_TRUE(w.form.RunOutputtedPrjButton->isVisible());

  UseLogo(w.show, (w.show.dir / "gone.png").string());
  // The missing logo file fails the second run; the one OK answers the failure message.
  EXPECT_FALSE(w.GoInto(vl::test::SandboxDir() / "Second", 1));
  EXPECT_TRUE(w.Shown("Slide show output failed"));
  EXPECT_TRUE(w.Shown("gone.png"));
  EXPECT_TRUE(w.form.isVisible());
  // A failed run does not hide the earlier output's "Test Result".
  EXPECT_TRUE(w.form.RunOutputtedPrjButton->isVisible()) << "the first output can still be tested";

  w.dialogs->AnswerMessage(ModalResult::OK);
  w.form.RunOutputtedPrjButton->click();
  ASSERT_EQ(w.starts.size(), 1u);
  // The start still points at the first output's project file.
  EXPECT_EQ(w.starts[0].arguments, (std::vector<std::string>{(first / "AUTOSHOW.VLP").string()}));
}

TEST(OutputForm, ACancelledPublishStartsNothing) {
  Wizard w;
  bool clicked = false;
  // The timer fires while the publish runs and closes the visible progress dialog, which cancels
  // the run.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible()) {
        dialog->CloseButton->click();
        clicked = true;
      }
  });
  // The one OK answers the "Cancelled." message.
  EXPECT_FALSE(w.GoInto(vl::test::SandboxDir() / "Cancelled", 1));
  EXPECT_TRUE(clicked);
  EXPECT_EQ(w.Messages().back(), "Cancelled.");
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible());
  // Calling the handler directly, bypassing the hidden button, still starts nothing.
  w.form.RunOutputtedPrjButtonClick();
  EXPECT_TRUE(w.starts.empty());
  EXPECT_TRUE(w.form.isVisible());
}

// Closing the progress dialog midway leaves the folder without a project file, so the replayer plays
// no unfinished show: neither this run's nor the earlier one whose slides it began writing over.
TEST(OutputForm, ACancelledPublishLeavesNoProjectFileToPlay) {
  Wizard w;
  const fs::path dest = vl::test::SandboxDir() / "Show";
  ASSERT_TRUE(w.GoInto(dest));
  ASSERT_TRUE(fs::exists(dest / "AUTOSHOW.VLP"));
  // The first run's finished dialog is closed, so the timer below finds only the dialog of the
  // cancelled run.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible())
      dialog->CloseButton->click();

  bool clicked = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible()) {
        dialog->CloseButton->click();
        clicked = true;
      }
  });
  EXPECT_FALSE(w.GoInto(dest, 1));  // Yes to going on in the existing folder, OK to "Cancelled."
  EXPECT_TRUE(clicked);
  EXPECT_EQ(w.Messages().back(), "Cancelled.");
  // The earlier run's Start.exe is still there, but its project file is gone, so neither show can
  // be played.
  EXPECT_TRUE(fs::exists(dest / "Start.exe"));
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible());
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

// A destination below a folder that other users may write, without the sticky bit /tmp has: they could
// swap the replayer's libraries after the publish. The run is refused, naming that folder and why,
// before anything is written; the wizard stays open for another destination.
TEST(OutputForm, AFolderOthersCouldRearrangeGetsNoReplayerAndIsNamedWithTheReason) {
  Wizard w;
  const fs::path open = vl::test::SandboxDir() / "Open";
  fs::create_directory(open);
  // Mode 0777 lets every user write to the folder, and it has no sticky bit.
  ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
  const fs::path dest = open / "Show";

  // The one OK answers the failure message that names the open folder.
  EXPECT_FALSE(w.GoInto(dest, 1));
  EXPECT_TRUE(w.Shown("Slide show output failed"));
  EXPECT_TRUE(w.Shown("the folder \"" + open.string() + "\", which is not sticky"));
  // The Show folder was created after the Yes, but the refused run wrote nothing into it. is_empty
  // would throw if the folder did not exist.
  EXPECT_TRUE(fs::is_empty(dest));
  EXPECT_TRUE(w.form.isVisible());
  EXPECT_FALSE(w.form.RunOutputtedPrjButton->isVisible());
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

TEST(OutputForm, SizesThatAreNoNumbersGetTheWizardsOwnMessageOnTheirPage) {
  Wizard w;
  // A width that is not a number must be caught before any folder question.
  w.form.MaxWidthEdit->setText("wide");
  w.form.DestPathEdit->setText(QString::fromStdString((vl::test::SandboxDir() / "Sizes").string()));
  w.dialogs->AnswerMessage(ModalResult::OK);
  EXPECT_FALSE(w.form.GoButtonClick());
  // Only this message is shown; no question about creating the folder is asked.
  EXPECT_EQ(w.Messages(), (std::vector<std::string>{"Max. width must be a whole number."}));
  // The wizard moves to the page holding the bad field.
  EXPECT_EQ(w.form.PageControl->currentIndex(), vl::output::PageScaling);
  // The destination folder is never created.
  EXPECT_FALSE(fs::exists(vl::test::SandboxDir() / "Sizes"));
}

TEST(OutputForm, AnEmptyDestinationIsFilledInAndADoubledSeparatorIsMended) {
  Wizard w;
  // An empty destination is filled in from Home, here "/home/ann", plus the default show name.
  w.form.Home = "/home/ann";
  w.form.DestPathEdit->clear();
  w.dialogs->AnswerMessage(ModalResult::OK);
  EXPECT_FALSE(w.form.GoButtonClick());
  EXPECT_EQ(w.form.DestPathEdit->text().toStdString(), "/home/ann/No Name Slide Show");

  const std::string sandbox = vl::test::SandboxDir().string();
  // The doubled separator in "//New" becomes a single one before the create question is asked.
  w.form.DestPathEdit->setText(QString::fromStdString(sandbox + "//New"));
  // Answering No aborts the run, and the message quotes the mended path.
  w.dialogs->AnswerMessage(ModalResult::No);  // do not create it
  EXPECT_FALSE(w.form.GoButtonClick());
  EXPECT_EQ(w.form.DestPathEdit->text().toStdString(), sandbox + "/New");
  EXPECT_EQ(w.Messages().back(),
            "The destination path " + sandbox + "/New does not exist. Create it? No will abort.");
}

// A folder that cannot be made is named, with the system's reason.
TEST(OutputForm, ADestinationThatCannotBeMadeIsNamedWithTheReason) {
  Wizard w;
  const fs::path file = vl::test::SandboxDir() / "a file";
  // A plain file stands where a parent folder is expected, so creating "a file/Show" fails.
  std::ofstream(file) << "not a folder";
  const fs::path dest = file / "Show";
  EXPECT_FALSE(w.GoInto(dest, 1));
  // The system's reason for the failure is quoted in the message, here "Not a directory".
  EXPECT_EQ(w.Messages().back(), "The destination path " + dest.string() +
                                     " could not be created. (System message: \"Not a directory\")");
  EXPECT_TRUE(w.starts.empty());
}

TEST(OutputForm, TheWizardProposesTheProjectsFolderAndFrameSize) {
  Wizard w;
  // The wizard proposes the folder "My show" inside the saved show's folder.
  EXPECT_EQ(w.form.DestPathEdit->text().toStdString(), (w.show.dir / "My show").string());
  // The proposed maximum width is the project's frame width.
  EXPECT_EQ(w.form.MaxWidthEdit->text().toInt(), w.show.project->GetFrameWidth());
  EXPECT_TRUE(w.form.UseMaxSizeCheckBox->isChecked());
  // MinDigits starts at 3 in the wizard's table.
  EXPECT_EQ(w.form.MemTable.FieldByName("MinDigits").AsInteger(), 3);
}

TEST(OutputForm, PagesFollowTheOutputTypeAndSingleFileNeedsTheReplayer) {
  Wizard w;
  QTabWidget& pages = *w.form.PageControl;
  pages.setCurrentIndex(vl::output::PageReplayer);
  // Purpose 2 shows the Internet and Navigator pages and hides the Replayer page.
  w.form.PurposeComboBox->setCurrentIndex(2);
  EXPECT_TRUE(pages.isTabVisible(vl::output::PageInternet));
  EXPECT_TRUE(pages.isTabVisible(vl::output::PageNavigator));
  EXPECT_FALSE(pages.isTabVisible(vl::output::PageReplayer));
  // The current page moves off the hidden Replayer page to Graphics. Prev is disabled there
  // because Graphics is the first page.
  EXPECT_EQ(pages.currentIndex(), vl::output::PageGraphics) << "a hidden page is left";
  EXPECT_FALSE(w.form.PrevButton->isEnabled());
  w.form.NextButton->click();
  EXPECT_EQ(pages.currentIndex(), vl::output::PageInternet);

  w.form.PurposeComboBox->setCurrentIndex(0);
  w.form.IncludePlayerCheckBox->setChecked(false);
  w.dialogs->AnswerMessage(ModalResult::OK);
  // A single-file output needs the replayer, so clicking this forces the player on and locks it,
  // with one message answered by the queued OK.
  w.form.SingleFileCheckBox->click();
  EXPECT_TRUE(w.form.IncludePlayerCheckBox->isChecked());
  EXPECT_FALSE(w.form.IncludePlayerCheckBox->isEnabled());
  EXPECT_EQ(w.Messages().size(), 1u);
}

TEST(OutputForm, SettingsAreStoredOnCloseOnly) {
  Wizard w;
  // The form is hidden because Execute shows it again, modally.
  w.form.hide();
  // As the Output command runs it: inside an edit of the project's document, which keeps its step
  // only when the project's written form changed.
  TProjectDocument document;
  document.FileName = w.show.project->FileName;
  document.ReplaceProject(std::move(w.show.project));
  TPrjDataSaved& project = document.Project();
  // The project's size settings are made to match the values the wizard proposes, and the project
  // is marked unmodified.
  project.SetMaxWidth(project.GetFrameWidth());
  project.SetMaxHeight(project.GetFrameHeight());
  project.SetUseMaxSize(true);
  const bool navigator = project.GetNavigatorVisible();
  project.SetModified(false);
  const auto run = [&](QPushButton* button, const char* scale) {
    // The timer fires inside Execute's modal loop. It changes the scale, flips the navigator, sets
    // AspectW and then presses the given button.
    QTimer::singleShot(0, [&w, button, scale, navigator] {
      w.form.ScalePctEdit->setText(scale);
      w.form.NavigatorVisibleCheckBox->setChecked(!navigator);
      w.form.MemTable.FieldByName("AspectW").SetAsFloat(1.5);
      button->click();
    });
    // The edit spans the whole dialog. It ends when the lambda returns, after Execute.
    const TProjectEdit edit = document.Edit(ProjectCaption("Output..."));
    return w.form.Execute(project);
  };

  // Cancel stores nothing, so the scale stays at 100 and no undo step is kept.
  EXPECT_FALSE(run(w.form.CancelButton, "50"));
  EXPECT_EQ(project.GetScalePct(), 100);
  EXPECT_EQ(project.GetNavigatorVisible(), navigator);
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(document.CanUndo());

  // Close stores all three changes, marks the project modified and leaves a 'Project -> Output'
  // undo step.
  EXPECT_TRUE(run(w.form.CloseButton, "50"));
  EXPECT_EQ(project.GetScalePct(), 50);
  EXPECT_EQ(project.GetNavigatorVisible(), !navigator);
  EXPECT_EQ(project.Settings->ValueByName("AspectW")->GetFloat(), 1.5);
  EXPECT_TRUE(project.IsModified());
  EXPECT_EQ(document.UndoDescription(), "'Project -> Output'");

  // The same values are applied again with a cleared undo history, so this Close alters nothing.
  project.SetModified(false);
  document.ClearUndo();
  const std::string written = ProjectText(project);
  EXPECT_TRUE(run(w.form.CloseButton, "50"));
  EXPECT_FALSE(project.IsModified()) << "closing without a change changes nothing";
  EXPECT_EQ(ProjectText(project), written) << "closing without a change writes nothing";
  EXPECT_FALSE(document.CanUndo()) << "closing without a change leaves no undo step";

  // A size that is no number keeps the dialog open on Close; Cancel then leaves the project alone.
  w.dialogs->AnswerMessage(ModalResult::OK);
  QTimer::singleShot(0, [&w] {
    w.form.MinHeightEdit->setText("tall");
    w.form.CloseButton->click();
    // The dialog stays open after Close with a bad height, so Cancel can still be pressed.
    EXPECT_TRUE(w.form.isVisible());
    w.form.CancelButton->click();
  });
  {
    // The braces end the edit right after Execute, before the undo history is checked.
    const TProjectEdit edit = document.Edit(ProjectCaption("Output..."));
    EXPECT_FALSE(w.form.Execute(project));
  }
  EXPECT_EQ(w.Messages().back(), "Min. height must be a whole number.");
  EXPECT_FALSE(document.CanUndo());
  EXPECT_EQ(w.dialogs->PendingAnswers(), 0u);
}

}  // namespace
