// The editor asked to stop by the system (a logout, `kill`, Ctrl+C) while it runs as a program of its
// own: it ends in order, as closing its window does, and unsaved changes go to a recovery copy, never
// over the project file, which the next start offers.
//
// This program is also the stopped editor: run with kEditedEditor, it runs the whole editor as the
// program's main does, in the environment it was given, and once the last project has opened it makes
// an edit, as a user would, and says so on its output.
#include <signal.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/EditorApplication.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/ProjectDocuments_VL.h"
#include "editor/project/ProjectRecovery_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/UserStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kEditedEditor = "--edited-editor";
constexpr const char* kEditedLine = "edited";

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

TEST(EditorSignal, UnsavedChangesGoToARecoveryCopyThatTheNextStartOffers) {
  const fs::path file = vl::test::CopySampleProject(vl::test::MakeTempDir("shows") / "Sample");
  {
    // The project is the last one, so the editor opens it at start.
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = Start();
    ASSERT_TRUE(session->MainDM().Documents().OpenFile(file.string()));
    session->MainForm().close();
  }
  const std::string saved = vl::test::ReadFileBytes(file);
  TPrjDataSaved original;
  original.LoadFromIniFile(file.string(), true);
  const int menuKind = original.GetItem(0)->GetKind();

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
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(editor.exitCode(), 0);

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
  EXPECT_TRUE(PendingRecoveryCopies().empty());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kEditedEditor) return RunEditedEditor(argc, argv);
  vl::test::SandboxDir();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TEditorApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
