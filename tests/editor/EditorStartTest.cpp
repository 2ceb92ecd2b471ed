// The editor as it starts: with and without the splash, exceptions that reach the event loop, the
// main window's layout across two runs, and the cleaning of dead runs' pasted pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include <unistd.h>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/app/MainDM_VL.h"
#include "editor/app/StartUp_VL.h"
#include "editor/base/Config_VL.h"
#include "editor/base/DataFolders_VL.h"
#include "editor/base/JobLog_Prj.h"
#include "editor/base/PastedPictures_VL.h"
#include "editor/browsers/ExplorerFolder_VL.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/main/Actions_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/SplashF_VL.h"
#include "editor/main/WindowPlacement_VL.h"
#include "editor/project/PreviewRun_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "pool/Exceptions.h"
#include "pool/UserStore.h"
#include "pool/kestroEssentials.h"

namespace fs = std::filesystem;

namespace {

// Writes the text as Config.dat in the program folder; each test calls it before StartEditor so
// the start reads it, and "[Div]\r\nShowSplash=0\r\n" turns the splash off.
void WriteConfig(const std::string& text) {
  vl::test::WriteFileBytes(vl::test::AppDir() / "Config.dat", text);
}

// An object whose event handler fails the way a command can.
class Failing : public QObject {
 public:
  // Must hold an exception before any event reaches the object, since rethrowing an empty
  // exception_ptr is undefined behaviour.
  std::exception_ptr error;
  // Never returns normally: every event rethrows the stored exception, so it leaves the handler
  // and reaches whatever the application does with exceptions from event delivery.
  bool event(QEvent*) override { std::rethrow_exception(error); }
};

// With no Config.dat and no demo folder, the start shows the splash with its timer running, brings
// the main form up finished, creates the Data folder and opens on the program folder.
TEST(EditorStart, ComesUpWithTheSplash) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  // Asserted first so the following lines never dereference a null splash.
  ASSERT_NE(OpenSplashScreen(), nullptr);
  EXPECT_TRUE(OpenSplashScreen()->isVisible());
  EXPECT_TRUE(OpenSplashScreen()->SplashTimer.isActive());
  EXPECT_TRUE(session->MainForm().isVisible());
  EXPECT_TRUE(session->MainForm().StartupDone());
  EXPECT_EQ(session->MainForm().windowTitle(), "Vellumark");
  EXPECT_TRUE(fs::is_directory(vl::test::AppDir() / "Data"));
  // The start-up folder: the demo folder when it exists, else the program folder.
  EXPECT_EQ(session->MainForm().CurrentFolder(), vl::test::AppDir().string());
  // A normal start raises no dialog of any kind.
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
}

TEST(EditorStart, ComesUpWithoutTheSplashWhenConfigSaysSo) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  // With ShowSplash=0 no splash form exists at all, yet the main form still completes its start.
  EXPECT_EQ(OpenSplashScreen(), nullptr);
  EXPECT_TRUE(session->MainForm().isVisible());
  EXPECT_TRUE(session->MainForm().StartupDone());
}

TEST(EditorStart, OpensOnTheDemoFolder) {
  // Creating Demos/About Vellumark below the program folder is what makes the start-up folder
  // switch to it.
  const fs::path demo = vl::test::AppDir() / "Demos" / "About Vellumark";
  fs::create_directories(demo);
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  EXPECT_EQ(session->MainForm().CurrentFolder(), demo.string());
}

// A first start opens on most of the screen, not on the small designed form: four fifths of the work
// area each way, centred, on a desktop screen as on a laptop's with a panel at its top.
TEST(EditorStart, TheFirstWindowTakesMostOfTheScreen) {
  // Worked numbers: 1920*4/5 = 1536 and (1920-1536)/2 = 192; 1080*4/5 = 864 and (1080-864)/2 =
  // 108. On the laptop, 1366*0.8 = 1092.8 becomes 1092, (1366-1092)/2 = 137; 736*0.8 = 588.8
  // becomes 588, and the top is 32 + (736-588)/2 = 106, so the panel's offset is kept.
  EXPECT_EQ(FirstWindowGeometry(QRect(0, 0, 1920, 1080)), QRect(192, 108, 1536, 864));
  EXPECT_EQ(FirstWindowGeometry(QRect(0, 32, 1366, 736)), QRect(137, 106, 1092, 588));
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  TMainForm& form = session->MainForm();
  // availableGeometry is the work area, without panels or docks, which is what FirstWindowGeometry
  // takes.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The test's screen is small: the window cannot be smaller than its controls need.
  EXPECT_EQ(form.size(), FirstWindowGeometry(screen).size().expandedTo(form.minimumSizeHint()));
}

// The folder tree shows the folder it has selected, however many folders above it are read later.
TEST(EditorStart, TheFolderTreeShowsItsSelectedFolder) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  const fs::path parent = vl::test::MakeTempDir("camera");
  // Eighty "Album" folders sort before "Zoo", so the selected folder lands far down a long list
  // once the parent is read.
  for (int i = 0; i < 80; ++i) fs::create_directory(parent / ("Album " + std::to_string(100 + i)));
  fs::create_directory(parent / "Zoo");
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  TMainForm& form = session->MainForm();
  bool parentRead = false;
  // Sets the flag only when the folder model reports that the parent itself has been read, the
  // moment the tree's rows above the selection grow.
  QObject::connect(form.FolderModel, &QFileSystemModel::directoryLoaded, &form,
                   [&](const QString& path) { parentRead |= path.toStdString() == parent.string(); });
  // GoToFolder reports success as a bool; the rest of the test is meaningless if the folder was
  // not selected.
  ASSERT_TRUE(form.GoToFolder((parent / "Zoo").string()));
  // Processes events until the parent has been read, so the later check sees the tree after the
  // rows above Zoo exist.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return parentRead; }));
  // The selection counts as shown only when its whole item rectangle lies inside the tree's
  // viewport.
  const auto shown = [&] {
    const QRect item = form.FolderTree->visualRect(form.FolderTree->currentIndex());
    return form.FolderTree->viewport()->rect().contains(item);
  };
  EXPECT_TRUE(vl::test::ServeUntil(shown, 5)) << "the selected folder is scrolled out of view";
}

// An Exception escaping an event handler becomes one error message and a job log line.
TEST(EditorStart, AnExceptionInTheLoopIsShownAndLogged) {
  vl::test::ScopedScriptedDialogs dialogs;
  // Points the job log at JobLogFileName so the handler's entry ends up in JobLog.txt in the
  // program folder.
  PrjJobLog().FileName = JobLogFileName();
  Failing target;
  target.error = std::make_exception_ptr(Exception("The picture could not be written"));
  // Queues the answer for the message box the handler will show, so the test does not block on it.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  QEvent event(QEvent::User);
  // sendEvent returns false: the exception is handled before it leaves sendEvent and the event
  // counts as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  // The message gains a closing full stop, while the log line below keeps the bare text after the
  // "Action: Unhandled exception: " prefix.
  EXPECT_EQ(dialogs->MessageTexts()[0], "The picture could not be written.");
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
  const std::string log = vl::test::ReadFileBytes(vl::test::AppDir() / "JobLog.txt");
  EXPECT_NE(log.find("Action: Unhandled exception: The picture could not be written"), std::string::npos)
      << log;
}

TEST(EditorStart, AnAbortStaysSilent) {
  vl::test::ScopedScriptedDialogs dialogs;
  PrjJobLog().FileName = JobLogFileName();
  Failing target;
  // EAbort is handled without a message and without writing a job log, so no JobLog.txt is
  // created.
  target.error = std::make_exception_ptr(EAbort());
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&target, &event);
  EXPECT_EQ(dialogs->Recorded().size(), 0u);
  EXPECT_FALSE(fs::exists(vl::test::AppDir() / "JobLog.txt"));
}

TEST(EditorStart, ThrowsOtherThanExceptionsAreReportedToo) {
  vl::test::ScopedScriptedDialogs dialogs;
  Failing target;
  // A thrown int, which is no Exception at all, still gets a message, with the generic text.
  target.error = std::make_exception_ptr(42);
  dialogs->AnswerMessage(vl::ModalResult::OK);
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&target, &event);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0], "An unknown error occurred.");
}

TEST(EditorStart, TheLayoutComesBackInTheNextRun) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  // The inner block ends the first session, so the layout is saved before the stores are read.
  vl::test::ScopedScriptedDialogs dialogs;
  {
    std::unique_ptr<TEditorSession> session = StartEditor();
    TMainForm& form = session->MainForm();
    form.resize(900, 600);
    form.TreeSplitter->setSizes({300, 600});
    form.close();
  }
  // Layout values live under the Vellumark2 key, form size under Vellumark in a section named
  // after the form; -1 as the default tells a missing value from a stored one.
  vl::UserStore layout("Software\\kestro\\Vellumark2");
  EXPECT_EQ(layout.ReadInteger("Layout", "TreePanelWidth", -1), 300);
  vl::UserStore forms("Software\\kestro\\Vellumark");
  EXPECT_EQ(forms.ReadInteger("Form state for MainForm", "Width", -1), 900);

  // A second session started after the first ended must restore both the width and the tree
  // panel's width.
  std::unique_ptr<TEditorSession> again = StartEditor();
  EXPECT_EQ(again->MainForm().width(), 900);
  EXPECT_EQ(again->MainForm().TreeSplitter->sizes().value(0), 300);
}

TEST(EditorStart, TheStripHeightComesBackInTheNextRun) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  vl::test::ScopedScriptedDialogs dialogs;
  {
    std::unique_ptr<TEditorSession> session = StartEditor();
    TMainForm& form = session->MainForm();
    form.resize(900, 700);
    // A new project shows the slide show panel, the lower pane of PrjSplitter whose height is
    // stored.
    form.Actions->Action(TCommandId::PrjNew)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return form.SlideShowPanel->isVisible(); }));
    const int total = form.PrjSplitter->height();
    // Gives the lower pane 260 pixels out of the splitter's current height.
    form.PrjSplitter->setSizes({total - 260, 260});
    // QSplitter::setSizes does not emit splitterMoved, and the stored strip height follows that
    // signal, so it is emitted by hand.
    emit form.PrjSplitter->splitterMoved(total - 260, 1);  // as the user's drag
    form.close();
  }
  // Read after the session has ended, so the closing save has taken place.
  EXPECT_EQ(vl::UserStore("Software\\kestro\\Vellumark2").ReadInteger("Layout", "StripHeight", -1), 260);

  std::unique_ptr<TEditorSession> again = StartEditor();
  TMainForm& form = again->MainForm();
  // The strip height is checked only after a new project shows the panel again in the second run.
  form.Actions->Action(TCommandId::PrjNew)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return form.SlideShowPanel->isVisible(); }));
  EXPECT_EQ(form.PrjSplitter->sizes().value(1), 260);
}

// The explorer folder keeps its width between runs, and the tree's stored width never includes it.
TEST(EditorStart, TheExplorerFolderWidthComesBackAndTheTreeWidthExcludesIt) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  vl::test::ScopedScriptedDialogs dialogs;
  // The stored explorer folder width is set before the start so the panel opens at 180.
  vl::UserStore("Software\\kestro\\Vellumark2").WriteInteger("Layout", "ShellListWidth", 180);
  {
    std::unique_ptr<TEditorSession> session = StartEditor();
    TMainForm& form = session->MainForm();
    form.resize(900, 600);
    form.TreeSplitter->setSizes({300, 600});
    form.Actions->Action(TCommandId::ViewExplorerFolder)->trigger();
    ASSERT_TRUE(vl::test::ServeUntil([&] { return form.ShellList->isVisible(); }));
    // Allows four pixels either way around the stored 180.
    EXPECT_NEAR(form.ShellList->width(), 180, 4);
    form.close();
  }
  vl::UserStore layout("Software\\kestro\\Vellumark2");
  // The tree's stored width stays at 300 even though the explorer folder took part of the window.
  EXPECT_EQ(layout.ReadInteger("Layout", "TreePanelWidth", -1), 300);
  EXPECT_NEAR(layout.ReadInteger("Layout", "ShellListWidth", -1), 180, 4);
}

TEST(EditorStart, TheFilesTabLaysItsThumbnailsOutAtThePreferredSize) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  const fs::path demo = vl::test::AppDir() / "Demos" / "About Vellumark";
  fs::create_directories(demo);
  // Three 64x48 bitmaps in the demo folder, which the Files tab opens on.
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    picture.save(QString::fromStdString((demo / name).string()), "BMP");
  }
  vl::test::ScopedScriptedDialogs dialogs;
  {
    std::unique_ptr<TEditorSession> session = StartEditor();
    // The thumbnail size is changed in one run and saved when it closes; the next run must lay the
    // files out with it.
    session->MainDM().Prefs().SetThumbnailSize({320, 240});
    session->MainForm().close();
  }
  std::unique_ptr<TEditorSession> session = StartEditor();
  TFilesView& files = *session->MainForm().FilesView;
  // Waits until all three files are listed and the finder reports them ready, so widths and
  // positions are final.
  ASSERT_TRUE(vl::test::ServeUntil([&] { return files.Count() == 3 && files.FinderHandler().FilesReady(); }));
  for (int i = 0; i < files.Count(); ++i) EXPECT_GE(files.Items(i)->width(), 320);
  // Side by side, never over each other.
  for (int i = 1; i < files.Count(); ++i) {
    const QRect before = files.Items(i - 1)->geometry();
    EXPECT_FALSE(before.intersects(files.Items(i)->geometry())) << i;
  }
}

TEST(EditorStart, ADamagedStoredTreeWidthKeepsBothPanels) {
  WriteConfig("[Div]\r\nShowSplash=0\r\n");
  // A width far beyond any window; both panes must still keep a positive size.
  vl::UserStore("Software\\kestro\\Vellumark2").WriteInteger("Layout", "TreePanelWidth", 100000);
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  const QList<int> sizes = session->MainForm().TreeSplitter->sizes();
  EXPECT_GT(sizes.value(1), 0);
  EXPECT_GT(sizes.value(0), 0);
}

TEST(EditorStart, RemovesDeadRunsPastedPictures) {
  const fs::path temp = ksEssentials().TempDir();
  // Folders for a dead process (77), a live one (78) and a suffix that is no number at all.
  const fs::path dead = temp / "VellumarkInMemoryPictures-77";
  const fs::path live = temp / "VellumarkInMemoryPictures-78";
  const fs::path other = temp / "VellumarkInMemoryPictures-x1";
  for (const fs::path& p : {dead, live, other}) {
    fs::create_directories(p);
    std::ofstream(p / "Picture0.bmp") << "BM";
  }
  // The liveness callback calls only 78 alive; the result is the count removed, here only the dead
  // run's folder, with its picture.
  EXPECT_EQ(RemoveDeadPastedPictureFolders(temp.string(), [](long pid) { return pid == 78; }), 1);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live / "Picture0.bmp"));
  EXPECT_TRUE(fs::exists(other));
}

TEST(EditorStart, ThisRunsPastedPicturesSurviveTheStartOfAnother) {
  // The folder named after this process's own id.
  const fs::path mine = fs::path(ksEssentials().TempDir()) /
                        ("VellumarkInMemoryPictures-" + std::to_string(QCoreApplication::applicationPid()));
  fs::create_directories(mine);
  // With the real ProcessIsAlive, this process counts as alive, so nothing of its own is removed.
  EXPECT_EQ(RemoveDeadPastedPictureFolders(ksEssentials().TempDir(), ProcessIsAlive), 0);
  EXPECT_TRUE(fs::exists(mine));
}

// What killed editors and publishing runs left goes at the next start; what running ones use, and
// what is not ours, stays.
TEST(EditorStart, RemovesWhatEndedRunsLeftInTheTemporaryFolder) {
  const fs::path temp = ksEssentials().TempDir();
  // The id of a process that has already ended.
  const std::string dead = std::to_string(vl::test::EndedProcessId());
  // Both gone folders hold a file, so the cleaning must remove folders with contents.
  const fs::path gone[] = {temp / ("DtaSdr34-" + dead),
                           temp / ("VellumarkSingleFileWork-" + dead + "-x1Y2z3")};
  // Kept: process 1 is treated as running, an extra character after the id breaks the name
  // pattern, and Other- is not a prefix the editor owns.
  const fs::path kept[] = {temp / "DtaSdr34-1", temp / ("DtaSdr34-" + dead + "x"),
                           temp / ("VellumarkSingleFileWork-1-x1Y2z3"), temp / ("Other-" + dead)};
  for (const fs::path& folder : gone) vl::test::WriteFileBytes(folder / "AUTOSHOW.VLP", "x");
  for (const fs::path& folder : kept) fs::create_directories(folder);
  // A plain file whose name ends in a different number stays too, as the check below expects a
  // regular file.
  vl::test::WriteFileBytes(temp / ("DtaSdr34-" + dead + "0"), "a file, not a preview folder");

  vl::test::ScopedScriptedDialogs dialogs;
  // The cleaning happens during StartEditor; the session is still open when the folders are
  // checked.
  std::unique_ptr<TEditorSession> session = StartEditor();

  for (const fs::path& folder : gone) EXPECT_FALSE(fs::exists(folder)) << folder;
  for (const fs::path& folder : kept) EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_TRUE(fs::is_regular_file(temp / ("DtaSdr34-" + dead + "0")));
}

TEST(EditorStart, TheEditorRemovesItsPreviewFolderWhenItEnds) {
  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session = StartEditor();
  const fs::path preview = vl::TPreviewRun::PreviewFolder();
  vl::test::WriteFileBytes(preview / "Slide001.BMP", "BM");
  // Ending the session removes this run's preview folder with what it holds, but TempDir still
  // yields an existing folder afterwards.
  session.reset();
  EXPECT_FALSE(fs::exists(preview));
  EXPECT_TRUE(fs::is_directory(ksEssentials().TempDir()));
}

TEST(EditorStart, TheEditorLeavesNoEmptyTemporaryFolderBehind) {
  // XDG_RUNTIME_DIR chooses a per-user folder inside it; without it the folder sits in TMPDIR,
  // named with the user's id.
  const struct {
    const char* name;
    bool runtime;  // XDG_RUNTIME_DIR names a private folder
    fs::path folder;
  } cases[] = {
      {"in the runtime folder", true, vl::test::SandboxDir() / "runtime" / "vellumark"},
      {"in TMPDIR", false, vl::test::SandboxDir() / "tmp" / ("vellumark-" + std::to_string(::getuid()))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<vl::test::ScopedEnv> noRuntime;
    // The optional holds the override only for the TMPDIR case, and it is destroyed at the end of
    // each loop pass.
    if (!c.runtime) noRuntime.emplace("XDG_RUNTIME_DIR", "");
    {
      vl::test::ScopedScriptedDialogs dialogs;
      std::unique_ptr<TEditorSession> session = StartEditor();
      // Appending an empty part adds a trailing separator, matching the form in which TempDir
      // returns the folder.
      ASSERT_EQ(fs::path(ksEssentials().TempDir()), c.folder / "");
      EXPECT_TRUE(fs::is_directory(c.folder));
    }
    // Once the session ends, the folder it created and left empty is gone.
    EXPECT_FALSE(fs::exists(c.folder));
  }
  // A folder that holds another run's file stays, with the file.
  const fs::path other = fs::path(ksEssentials().TempDir()) / "DtaSdr34-1" / "AUTOSHOW.VLP";
  vl::test::WriteFileBytes(other, "x");
  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = StartEditor();
  }
  EXPECT_TRUE(fs::is_regular_file(other));
}

struct RootCase {
  bool writable;
  std::string xdg, home, expectedData, expectedCache;
};

TEST(EditorStart, WritableRootTable) {
  // A writable program folder is used as is; otherwise an absolute first path gains /Vellumark for
  // both roots; an empty or relative one falls back to the home's .local/share and .cache; with no
  // home either, both become /tmp/Vellumark.
  const RootCase cases[] = {
      {true, "/x", "/h", "/opt/vm", "/opt/vm"},
      {false, "/x", "/h", "/x/Vellumark", "/x/Vellumark"},
      {false, "", "/h", "/h/.local/share/Vellumark", "/h/.cache/Vellumark"},
      {false, "relative", "/h", "/h/.local/share/Vellumark", "/h/.cache/Vellumark"},
      {false, "", "", "/tmp/Vellumark", "/tmp/Vellumark"},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.xdg + " " + c.home);
    EXPECT_EQ(ChooseWritableRoot("/opt/vm", c.writable, c.xdg, c.home), c.expectedData);
    EXPECT_EQ(ChooseCacheRoot("/opt/vm", c.writable, c.xdg, c.home), c.expectedCache);
  }
}

// Every name in a folder tree, folders with a trailing "/".
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  // Names are relative to the folder, and a trailing "/" on folders makes a file replaced by a
  // folder of the same name count as a change.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.insert(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
  return names;
}

TEST(EditorStart, AnInstalledProgramFolderIsNeverWrittenThoughTheUserMayWriteThere) {
  const fs::path app = vl::test::AppDir();
  // The marker makes the program folder count as installed even though the test user can write to
  // it.
  vl::test::WriteFileBytes(app / kInstalledMarker, "installed\n");
  const fs::path demo = app / "Demos" / "About Vellumark";
  fs::create_directories(demo);
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(QString::fromStdString((demo / "Harbour.jpg").string())));
  // Names are taken before the start and compared after the session ends, so any file or folder
  // added or removed below the program folder fails the test; contents are not compared.
  const std::set<std::string> before = NamesIn(app);
  const std::string data = std::string(std::getenv("XDG_DATA_HOME")) + "/Vellumark";
  const std::string cache = std::string(std::getenv("XDG_CACHE_HOME")) + "/Vellumark";

  {
    vl::test::ScopedScriptedDialogs dialogs;
    std::unique_ptr<TEditorSession> session = StartEditor();
    ASSERT_TRUE(session->MainForm().StartupDone());
    EXPECT_EQ(session->MainForm().CurrentFolder(), demo.string());
    // Data, the job log and the defaults go below XDG_DATA_HOME/Vellumark, thumbnails below
    // XDG_CACHE_HOME/Vellumark.
    EXPECT_EQ(WritableRoot(), data);
    EXPECT_EQ(JobLogFileName(), data + "/JobLog.txt");
    EXPECT_EQ(PrjConfig().ThumbnailFolder(), cache + "/Thumbnails");
    EXPECT_EQ(TGlobalPrjProperties::DefaultsFileName(), data + "/GlobalDefaults.dat");
    EXPECT_TRUE(fs::is_directory(data + "/Data"));
  }
  EXPECT_EQ(NamesIn(app), before);
}

TEST(EditorStart, AReadOnlyProgramFolderWritesBelowXdgDataHome) {
  const fs::path app = vl::test::AppDir();
  // Write permission is removed only for the one WritableRoot call and given back at once, so
  // neither a failing expectation nor the skip leaves the folder unwritable.
  fs::permissions(app, fs::perms::owner_write, fs::perm_options::remove);
  const std::string root = WritableRoot();
  fs::permissions(app, fs::perms::owner_write, fs::perm_options::add);
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  EXPECT_EQ(root, std::string(std::getenv("XDG_DATA_HOME")) + "/Vellumark");
}

}  // namespace
