// The editor asked to stop by the system (a logout, `kill`, Ctrl+C) while it runs as a program of its
// own: it ends in order, as closing its window does, and unsaved changes go to a recovery copy, never
// over the project file, which the next start offers.
//
// This program is also the stopped editor: run with kEditedEditor, it runs the whole editor as the
// program's main does, in the environment it was given, and once the last project has opened it makes
// an edit, as a user would, and says so on its output. Run with kPublishingEditor, it also makes an
// edit, then publishes the project (with the output wizard or the Run command) and asks itself to stop
// once the publish is under way, as `kill` would.
#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/main/DialogCommands_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/PreviewRun_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "editor/viewers/OutputF_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "platform/widgets/kestroProgressDialog.h"
#include "pool/DialogService.h"
#include "pool/UserStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEditedEditor = "--edited-editor";
constexpr const char* kEditedLine = "edited";
constexpr const char* kPublishingEditor = "--publishing-editor";
constexpr const char* kReplayerLine = "replayer started";
// The slides of the published project: enough that publishing them all takes a while.
constexpr int kPublishedSlides = 300;

// The first project view of the editor's window that shows at least `slides` slides, else null.
TPrjView* OpenProjectView(int slides) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<TMainForm*>(window);
    TPrjView* view = form ? form->ProjectView() : nullptr;
    if (view != nullptr && view->Count() >= slides) return view;
  }
  return nullptr;
}

TMainForm* EditorWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TMainForm*>(window)) return form;
  return nullptr;
}

// The picture files in folder (what a publish writes per slide).
int PicturesIn(const fs::path& folder) {
  int count = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".bmp" || ext == ".gif") ++count;
  }
  return count;
}

// Nobody answers boxes in the publishing editor: every message is answered as its default would be.
class AnsweringDialogs : public vl::NoPickerDialogService {
 public:
  vl::MessageAnswer MessageBox(const vl::MessageRequest& request) override {
    return {request.buttons & vl::mbYes ? vl::ModalResult::Yes : vl::ModalResult::OK, false};
  }
};

// The edited editor: the slide that opens the project moves to third place.
int RunEditedEditor(int argc, char** argv) {
  TEditorApplication app(argc, argv);
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&poll] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* form = dynamic_cast<TMainForm*>(window);
      TPrjView* view = form ? form->ProjectView() : nullptr;
      if (view == nullptr || view->Count() < 3) continue;
      poll.stop();
      {
        const TProjectEdit edit = view->Document().Edit("Drag-move within project");
        view->MoveItem(0, 2);
      }
      std::printf("%s\n", kEditedLine);
      std::fflush(stdout);
      return;
    }
  });
  poll.start(10);
  return RunEditor(app);
}

// The publishing editor: argv[2] is "output" (into the folder argv[3]) or "preview". It asks itself
// to stop as soon as the publish's progress shows, and says on its output when the replayer would
// have started on a preview.
int RunPublishingEditor(int argc, char** argv) {
  const std::string how = argv[2];
  const fs::path dest = argv[3];
  TEditorApplication app(argc, argv);
  // Runs in the publish's own event processing: the stop comes while the publish is under way.
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&stopper] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (dynamic_cast<TProgressDialog*>(window) != nullptr && window->isVisible()) {
        stopper.stop();
        ::raise(SIGTERM);
        return;
      }
  });
  QTimer wizard;
  QObject::connect(&wizard, &QTimer::timeout, [&] {
    TOutputForm* form = EditorWindow() ? EditorWindow()->Dialogs().OutputForm() : nullptr;
    if (form == nullptr || !form->isVisible()) return;
    wizard.stop();
    form->DestPathEdit->setText(QString::fromStdString(dest.string()));
    form->GoButtonClick();
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TPrjView* view = OpenProjectView(kPublishedSlides);
    if (view == nullptr) return;
    poll.stop();
    {
      const TProjectEdit edit = view->Document().Edit("Drag-move within project");
      view->MoveItem(0, 2);
    }
    vl::InstallDialogService(std::make_unique<AnsweringDialogs>());
    TMainForm& form = *EditorWindow();
    form.PreviewRunner = [](const std::string&, const std::vector<std::string>&) {
      std::printf("%s\n", kReplayerLine);
      return true;
    };
    stopper.start(1);
    if (how == "output") {
      wizard.start(5);
      form.Actions->Action(TCommandId::OutputPrj)->trigger();
    } else {
      form.Actions->Action(TCommandId::RunProject)->trigger();
    }
  });
  poll.start(10);
  const int result = RunEditor(app);
  std::fflush(stdout);
  return result;
}

std::unique_ptr<TEditorSession> Start() {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  return StartEditor();
}

// Starts program in this test's sandbox (its HOME, XDG folders, TMPDIR and program folder).
void StartInSandbox(QProcess& process, const QString& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start(program, arguments);
}

// Sends the signal once the program answers it itself (the default action would end it at once, not
// in order); a program that never does fails here. Then waits for its end.
void StopWith(QProcess& process, int signal) {
  const qint64 pid = process.processId();
  const auto readyBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (process.state() == QProcess::Running && !vl::test::CatchesSignal(pid, signal) &&
         std::chrono::steady_clock::now() < readyBy)
    process.waitForFinished(10);
  ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
  ASSERT_TRUE(vl::test::CatchesSignal(pid, signal)) << "the editor never took the signal";
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);
  const bool ended = process.waitForFinished(30000);
  if (!ended) {
    process.kill();
    process.waitForFinished(10000);
  }
  ASSERT_TRUE(ended) << "the editor still ran 30 s after the signal";
}

TEST(EditorSignal, TheProgramEndsInOrderOnEachStopSignal) {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", "[Div]\r\nShowSplash=0\r\n");
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vl::UserStore layout("Software\\kestro\\Vellumark2");
    layout.EraseSection("Layout");
    QProcess editor;
    StartInSandbox(editor, VL_EDITOR_PROGRAM, {});
    ASSERT_TRUE(editor.waitForStarted(20000));
    StopWith(editor, c.signal);
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
    // The window closed as it does when the user closes it: its layout was stored.
    EXPECT_TRUE(layout.ValueExists("Layout", "TreePanelWidth"));
  }
}

// Runs the edited editor, which opens the last project and changes it, and stops it with SIGTERM once
// it has; err: what it wrote on its terminal.
void StopAnEditedEditor(std::string& err) {
  QProcess editor;
  StartInSandbox(editor, QCoreApplication::applicationFilePath(), {kEditedEditor});
  ASSERT_TRUE(editor.waitForStarted(20000));
  const auto editedBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (editor.state() == QProcess::Running && !editor.canReadLine() &&
         std::chrono::steady_clock::now() < editedBy)
    editor.waitForReadyRead(100);
  ASSERT_EQ(editor.readLine().trimmed().toStdString(), kEditedLine)
      << editor.readAllStandardError().toStdString();
  StopWith(editor, SIGTERM);
  err = editor.readAllStandardError().toStdString();
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(editor.exitCode(), 0) << err;
}

// Opens file in the editor and closes it, so that the next start opens it as the last project.
void MakeLastProject(const fs::path& file) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = Start();
  ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
  session->MainForm().close();
}

TEST(EditorSignal, UnsavedChangesGoToARecoveryCopyThatTheNextStartOffers) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows") / "Sample");
  ASSERT_NO_FATAL_FAILURE(MakeLastProject(file));
  const std::string saved = vl::test::ReadFileBytes(file);
  TPrjDataSaved original;
  original.LoadFromIniFile(file.string(), true);
  const int menuKind = original.GetItem(0)->GetKind();

  std::string err;
  ASSERT_NO_FATAL_FAILURE(StopAnEditedEditor(err));

  // Nobody was asked; the project file is as it was; the edit is in the recovery copy.
  EXPECT_EQ(vl::test::ReadFileBytes(file), saved);
  const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies();
  ASSERT_EQ(pending.size(), 1u);
  const TRecoveryCopy copy = pending[0];
  EXPECT_EQ(copy.Origin, file.string());
  EXPECT_EQ(fs::path(copy.File).parent_path().parent_path(),
            vl::test::SandboxDir() / "data" / "Vellumark" / "Recovery");
  {
    TPrjDataSaved recovered;
    recovered.LoadFromIniFile(copy.File, true);
    ASSERT_EQ(recovered.GetCount(), original.GetCount());
    EXPECT_EQ(recovered.GetItem(2)->GetKind(), menuKind);
  }

  // The next start names the copy and opens it on Yes, with the edit and every picture.
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  std::unique_ptr<TEditorSession> session = Start();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return dialogs->PendingAnswers() == 0; }));
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("\"" + copy.File + "\""), std::string::npos);
  EXPECT_NE(dialogs->MessageTexts()[0].find("\"" + file.string() + "\""), std::string::npos);
  TPrjView* view = session->MainForm().ProjectView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Document().FileName, copy.File);
  EXPECT_EQ(view->Project().GetItem(2)->GetKind(), menuKind);
  for (int i = 0; i < view->Count(); ++i) {
    const TVLNodeData* node = view->Project().GetItem(i);
    if (!node->GetMediaFilePath().empty()) {
      EXPECT_TRUE(fs::is_regular_file(node->ResolvedMediaPath())) << node->GetMediaFilePath();
    }
  }
  // Opened, the copy is the recovered project until it is saved elsewhere or declined.
  EXPECT_EQ(session->MainForm().windowTitle(), "Vellumark - \"Sample.VLP\" (recovered)");
  EXPECT_EQ(PendingRecoveryCopies().size(), 1u);
}

// The recovery folder cannot be written (a file has its place): the copy goes to a private folder in
// the temporary folder, the editor says where on its terminal, and the next start offers it there.
TEST(EditorSignal, WhenTheRecoveryFolderCannotBeWrittenTheCopyGoesToTheTemporaryFolder) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows") / "Sample");
  ASSERT_NO_FATAL_FAILURE(MakeLastProject(file));
  vl::test::WriteFileBytes(RecoveryFolder(), "a file where the folder should be");

  std::string err;
  ASSERT_NO_FATAL_FAILURE(StopAnEditedEditor(err));

  const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies();
  ASSERT_EQ(pending.size(), 1u) << err;
  const TRecoveryCopy copy = pending[0];
  EXPECT_EQ(copy.Origin, file.string());
  EXPECT_EQ(fs::path(copy.File).parent_path().parent_path().parent_path(), vl::test::SandboxDir() / "tmp");
  EXPECT_NE(err.find("the unsaved changes were kept in \"" + copy.File + "\""), std::string::npos) << err;

  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  std::unique_ptr<TEditorSession> session = Start();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return dialogs->PendingAnswers() == 0; }));
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("\"" + copy.File + "\""), std::string::npos);
  ASSERT_NE(session->MainForm().ProjectView(), nullptr);
  EXPECT_EQ(session->MainForm().ProjectView()->Document().FileName, copy.File);
  EXPECT_EQ(session->MainForm().windowTitle(), "Vellumark - \"Sample.VLP\" (recovered)");
}

// A stop during a publish cancels it as its Cancel button does: it ends at its next slide and leaves no
// half-written file, a preview starts no replayer, and the editor ends in order with its recovery copy,
// instead of publishing every slide first.
TEST(EditorSignal, AStopDuringAPublishCancelsItAndTheEditorEnds) {
  struct Case {
    const char* how;
  };
  for (const Case c : {Case{"output"}, Case{"preview"}}) {
    SCOPED_TRACE(c.how);
    fs::path project;
    {
      vl::test::PublishShow show;
      for (int i = 0; i < kPublishedSlides; ++i) {
        const std::string name = "P" + std::to_string(i) + ".JPG";
        show.Picture(name, 8, 6, 0x102030u * static_cast<unsigned>(i % 7 + 1), "JPG");
        show.AddImage(name);
      }
      show.Save();
      project = show.dir / "My show.VLP";
    }
    {
      // The project is the last one, so the editor opens it at start.
      vl::test::ScopedScriptedDialogs dialogs;
      std::unique_ptr<TEditorSession> session = Start();
      ASSERT_TRUE(session->MainDM().Documents().OpenFile(project.string()));
      session->MainForm().close();
    }
    const fs::path dest = vl::test::MakeTempDir("published");

    QProcess editor;
    StartInSandbox(editor, QCoreApplication::applicationFilePath(),
                   {kPublishingEditor, c.how, QString::fromStdString(dest.string())});
    ASSERT_TRUE(editor.waitForStarted(20000));
    const bool ended = editor.waitForFinished(120000);
    if (!ended) {
      editor.kill();
      editor.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the editor did not end";
    const std::string err = editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(editor.exitCode(), 0) << err;
    const std::string out = editor.readAllStandardOutput().toStdString();
    EXPECT_EQ(out.find(kReplayerLine), std::string::npos) << "the preview ran after its publish was stopped";
    if (std::string(c.how) == "output") {
      // Stopped before its last slide, with every picture written whole and no temporary file left.
      EXPECT_LT(PicturesIn(dest), kPublishedSlides);
      for (const fs::directory_entry& entry : fs::directory_iterator(dest)) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with(".") || name.find(".tmp") != std::string::npos)
            << "a half-written file was left: " << name;
        if (entry.path().extension() == ".JPG") {
          EXPECT_FALSE(QImage(QString::fromStdString(entry.path().string())).isNull()) << name;
        }
      }
    }
    // The unsaved edit went to a recovery copy (the next case's editors are not to offer it).
    const std::vector<TRecoveryCopy> pending = PendingRecoveryCopies();
    EXPECT_EQ(pending.size(), 1u) << err;
    for (const TRecoveryCopy& copy : pending) MarkRecoveryOffered(copy);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kEditedEditor) return RunEditedEditor(argc, argv);
  if (argc == 4 && std::string(argv[1]) == kPublishingEditor) return RunPublishingEditor(argc, argv);
  vl::test::SandboxDir();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TEditorApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
