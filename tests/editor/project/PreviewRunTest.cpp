// The preview publishes the show into its own temporary folder with the preview settings and then
// starts the replayer on the written project, skipping the splash; a cancelled or empty run starts
// nothing. The real replayer plays a short preview to its end while the editor waits.
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/PreviewRun_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/PropValue.h"
#include "platform/widgets/ProgramRunner.h"
#include "platform/widgets/kestroProgressDialog.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace {

namespace fs = std::filesystem;
using vl::ModalResult;
using vl::TPreviewRun;

// Records each start of the replayer and what the published project held at that moment.
struct RecordingRunner {
  // One recorded start. publishedNodes stays -1 when the first argument names no existing file, so
  // an unread project can be told apart from a project with no nodes.
  struct Start {
    std::string program;
    std::vector<std::string> arguments;
    int publishedNodes = -1;
  };
  std::vector<Start> starts;

  // Install replaces the preview's Runner, so no program is started. The lambda captures this, so
  // the RecordingRunner must outlive every run that uses it. At the moment of each start it reads
  // back the project named by the first argument, while that file is still in the preview folder.
  // It then returns true for every start.
  void Install(TPreviewRun& run) {
    run.Runner = [this](const std::string& program, const std::vector<std::string>& arguments) {
      Start start{program, arguments};
      // Only the first argument is taken as the project file. The check covers both an empty
      // argument list and a path that was never written.
      if (!arguments.empty() && fs::exists(arguments[0])) {
        TPrjData published;
        published.LoadFromIniFile(arguments[0], true);
        start.publishedNodes = published.GetCount();
      }
      starts.push_back(start);
      return true;
    };
  }
};

// A show of `slides` one-colour pictures, saved beside them.
void AddPictures(vl::test::PublishShow& show, int slides) {
  // Slides are named p0.png, p1.png and so on, and each gets a different colour: slide 0 is
  // 0x203040, slide 1 is 0x304050 and slide 2 is 0x405060.
  for (int i = 0; i < slides; ++i) {
    const std::string name = "p" + std::to_string(i) + ".png";
    show.Picture(name, 64, 48, 0x203040u + 0x101010u * i, "PNG");
    show.AddImage(name);
  }
  // Save runs once, after every picture has been added to the show.
  show.Save();
}

// The running children of this process started from program, read from /proc.
std::vector<pid_t> ChildrenStartedFrom(const std::string& program) {
  std::vector<pid_t> found;
  std::error_code ec;
  // Errors while opening or advancing the /proc listing end the loop through ec instead of
  // throwing, because processes can vanish while the listing is read.
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    // Only entries whose names are all digits are processes. Others, such as "self", are skipped.
    // This check also means stol below parses the whole name.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream statFile(it->path() / "stat");
    std::string stat;
    // A process that exited between the listing and this read yields no line and is skipped.
    if (!std::getline(statFile, stat)) continue;
    // "pid (name) state ppid ...": the name may hold spaces, so the fields are read after it.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    pid_t parent = 0;
    // After the closing parenthesis the fields are the state letter, then the parent's pid.
    fields >> state >> parent;
    // Only direct children of this test process count. Zombies (state Z) are skipped: an exited
    // child that has not been reaped still has a stat entry but is no longer running.
    if (parent != ::getpid() || state == "Z") continue;
    std::ifstream commandLine(it->path() / "cmdline");
    std::string argv0;
    // cmdline holds the arguments separated by NUL bytes, so reading up to the first NUL gives
    // argv[0]. It must equal program exactly, string for string.
    std::getline(commandLine, argv0, '\0');
    if (argv0 == program) found.push_back(static_cast<pid_t>(std::stol(pid)));
  }
  return found;
}

// Both kinds of run are expected to pass the same two arguments: AUTOSHOW.VLP inside the preview
// folder, then a fixed flag.
std::vector<std::string> ExpectedArguments() {
  return {TPreviewRun::PreviewFolder() + "/AUTOSHOW.VLP", "38406NoSplash"};
}

// A range is two or more selected indices that form a run with no gap, in any order, and it is
// returned as (lowest, highest). For example, {5, 3, 4} gives (3, 5). {1, 3} has a gap and {3} is
// too short, so neither gives a range.
TEST(PreviewRun, SelectedSlideRangeIsOneUnbrokenRunOfTwoOrMore) {
  struct Case {
    std::vector<int> selected;
    bool isRange;
    int first, last;
  };
  const Case cases[] = {
      {{}, false, 0, 0},     {{3}, false, 0, 0},       {{2, 3}, true, 2, 3},       {{5, 3, 4}, true, 3, 5},
      {{1, 3}, false, 0, 0}, {{1, 2, 4}, false, 0, 0}, {{0, 1, 2, 3}, true, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selected));
    const auto range = vl::SelectedSlideRange(c.selected);
    // This is an ASSERT, so the loop stops before dereferencing a range whose presence did not
    // match.
    ASSERT_EQ(range.has_value(), c.isRange);
    if (range) {
      EXPECT_EQ(*range, std::make_pair(c.first, c.last));
    }
  }
}

// The same two-slide show is published twice, first as a project run and then as a folder run.
// OnSetUp captures the settings each publish used, and they are compared against one table.
TEST(PreviewRun, PublishesWithThePreviewSettingsOfEachCommand) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  AddPictures(show, 2);
  // UseMaxSize is set on the source so the test can see it turned off in the published copy (the
  // table expects 0) while the source keeps it.
  show.project->SetUseMaxSize(true);

  std::map<std::string, int> run, folder;
  std::string runTitle, folderTitle, runDest, folderDest;
  // capture returns a callback bound by reference to the given map and strings, so they must
  // outlive both preview calls. Each call overwrites the map, so only the last setup of a run is
  // kept. The palette pointer is reduced to whether it is set.
  const auto capture = [](std::map<std::string, int>& seen, std::string& title, std::string& dest) {
    return [&seen, &title, &dest](TPrjVisitorOutput& v) {
      seen = {{"Purpose", v.Settings.Purpose},
              {"PreventGfxChange", v.Settings.PreventGfxChange},
              {"MinDigits", v.Settings.MinDigits},
              {"SingleFile", v.Settings.SingleFile},
              {"KeepSourceNames", v.Settings.KeepSourceNames},
              {"DisplayIconTextInMenus", v.Settings.DisplayIconTextInMenus},
              {"DropImageSlideTexts", v.Settings.DropImageSlideTexts},
              {"JpegQuality", v.Settings.JpegQuality},
              {"UserPalette", v.Settings.UserPalette != nullptr},
              {"ColourReduction", v.Settings.ColourReduction},
              {"ColourDepth", v.Settings.ColourDepth},
              {"Format", v.Settings.Format},
              {"Split", v.Settings.Split},
              {"Autorun", v.Settings.Autorun},
              {"IncludePlayer", v.Settings.IncludePlayer},
              {"UseMaxSize", v.SourceProject->GetUseMaxSize()}};
      title = v.Settings.JobTitle;
      dest = v.Settings.DestFolder;
    };
  };

  TPreviewRun preview;
  RecordingRunner runner;
  runner.Install(preview);
  preview.OnSetUp = capture(run, runTitle, runDest);
  dialogs->AnswerMessage(ModalResult::OK);  // the hint about previewing a range
  ASSERT_TRUE(preview.RunProject(*show.project, {}, "Run"));
  EXPECT_TRUE(show.project->GetUseMaxSize()) << "only the published copy changes";

  // RunFolder takes node pointers rather than a project. These are borrowed from the saved show,
  // which has to stay alive through the call.
  std::vector<const TVLNodeData*> items;
  for (int i = 0; i < show.project->GetCount(); ++i) items.push_back(show.project->GetItem(i));
  preview.OnSetUp = capture(folder, folderTitle, folderDest);
  dialogs->AnswerMessage(ModalResult::OK);  // what the folder show is for
  ASSERT_TRUE(preview.RunFolder(items, 800, 600, "Run Folder as a Slide Show"));

  struct Row {
    const char* setting;
    int run, folder;
  };
  // The columns hold the project run and the folder run. Only DropImageSlideTexts and Format
  // differ between the two commands.
  const Row table[] = {
      {"Purpose", 4, 4},
      {"PreventGfxChange", 0, 0},
      {"MinDigits", 3, 3},
      {"SingleFile", 0, 0},
      {"KeepSourceNames", 0, 0},
      {"DisplayIconTextInMenus", 0, 0},
      {"DropImageSlideTexts", 0, 1},
      {"JpegQuality", 70, 70},
      {"UserPalette", 0, 0},
      {"ColourReduction", 3, 3},
      {"ColourDepth", 2, 2},
      {"Format", 0, 2},
      {"Split", 0, 0},
      {"Autorun", 0, 0},
      {"IncludePlayer", 0, 0},
      {"UseMaxSize", 0, 0},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.setting);
    // at() is used instead of [] so that a misspelt row name throws, rather than reading a
    // silently inserted 0.
    EXPECT_EQ(run.at(row.setting), row.run);
    EXPECT_EQ(folder.at(row.setting), row.folder);
  }
  EXPECT_EQ(runTitle, "Preparing \"Run\"");
  EXPECT_EQ(folderTitle, "Preparing \"Run Folder as a Slide Show\"");
  EXPECT_EQ(runDest, TPreviewRun::PreviewFolder());
  EXPECT_EQ(folderDest, TPreviewRun::PreviewFolder());
  // The preview folder's name is a fixed prefix followed by the application's pid, so each running
  // process gets a folder of its own.
  EXPECT_EQ(fs::path(runDest).filename().string(),
            "DtaSdr34-" + std::to_string(QCoreApplication::applicationPid()));

  ASSERT_EQ(runner.starts.size(), 2u);
  for (const auto& start : runner.starts) {
    EXPECT_EQ(start.program, preview.Program);
    EXPECT_EQ(start.arguments, ExpectedArguments());
    // Both runs publish exactly the show's two picture nodes.
    EXPECT_EQ(start.publishedNodes, 2);
  }
}

// A selection with no gap brings a question. Yes publishes only the two selected slides and No
// publishes all four. A broken or single-slide selection gets the "You can preview" hint instead
// and publishes all four. In every case the source project keeps its four slides.
TEST(PreviewRun, ASelectedRangeIsPreviewedAloneWhenTheUserAgrees) {
  struct Case {
    std::vector<int> selected;
    ModalResult answer;  // None: no question, the hint instead
    int publishedNodes;
  };
  const Case cases[] = {
      {{1, 2}, ModalResult::Yes, 2},
      {{1, 2}, ModalResult::No, 4},
      {{1, 3}, ModalResult::None, 4},
      {{2}, ModalResult::None, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selected));
    // The dialogs, show, preview and runner are rebuilt for each case, so answers and messages do
    // not carry over from one case to the next.
    vl::test::ScopedScriptedDialogs dialogs;
    vl::test::PublishShow show;
    AddPictures(show, 4);
    TPreviewRun preview;
    RecordingRunner runner;
    runner.Install(preview);
    // Hint cases answer the hint with OK. The other cases answer the question with the case's own
    // answer.
    dialogs->AnswerMessage(c.answer == ModalResult::None ? ModalResult::OK : c.answer);

    ASSERT_TRUE(preview.RunProject(*show.project, c.selected, "Run"));
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    // rfind(prefix, 0) == 0 is a starts-with test: the one message must begin with the expected
    // text.
    EXPECT_EQ(dialogs->MessageTexts()[0].rfind(
                  c.answer == ModalResult::None ? "You can preview" : "You have selected", 0),
              0u);
    ASSERT_EQ(runner.starts.size(), 1u);
    EXPECT_EQ(runner.starts[0].publishedNodes, c.publishedNodes);
    EXPECT_EQ(show.project->GetCount(), 4);
  }
}

TEST(PreviewRun, ACancelledPublishStartsNothing) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  AddPictures(show, 3);
  TPreviewRun preview;
  RecordingRunner runner;
  runner.Install(preview);
  dialogs->AnswerMessage(ModalResult::OK);  // the range hint

  // The user presses Cancel in the progress dialog while the first slide is published.
  bool clicked = false;
  // A zero-delay timer fires the first time events are processed, which in this test happens
  // inside RunProject. It clicks the close button of any progress dialog that is visible. clicked
  // proves such a dialog was really showing.
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = dynamic_cast<TProgressDialog*>(widget); dialog && dialog->isVisible()) {
        dialog->CloseButton->click();
        clicked = true;
      }
  });
  // A cancelled publish returns false.
  EXPECT_FALSE(preview.RunProject(*show.project, {}, "Run"));
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(runner.starts.empty());
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u) << "the user's own cancel needs no message";
}

// Both an empty project and an empty item list give one notice each and return false. StopAudio is
// never called, so audio keeps playing when there is nothing to preview. One OK is queued for each
// notice.
TEST(PreviewRun, NothingToShowGivesANoticeAndStartsNothing) {
  vl::test::ScopedScriptedDialogs dialogs;
  TPrjDataSaved empty;
  TPreviewRun preview;
  RecordingRunner runner;
  runner.Install(preview);
  int audioStops = 0;
  preview.StopAudio = [&] { ++audioStops; };
  dialogs->AnswerMessage(ModalResult::OK);
  dialogs->AnswerMessage(ModalResult::OK);

  EXPECT_FALSE(preview.RunProject(empty, {}, "Run"));
  EXPECT_FALSE(preview.RunFolder({}, 800, 600, "Run Folder as a Slide Show"));
  EXPECT_EQ(dialogs->MessageTexts(), (std::vector<std::string>{"There are no slides in the project.",
                                                               "There are no slides to view."}));
  EXPECT_TRUE(runner.starts.empty());
  EXPECT_EQ(audioStops, 0);
}

// A folder run is published at the given screen size (1024 by 768). Every node is marked as a
// shortcut and each image's time-out is inherited. Audio is stopped and the view repainted exactly
// once, and none of this touches the source nodes.
TEST(PreviewRun, AFolderShowFillsTheScreenAndFollowsTheShowsAutoAdvance) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  AddPictures(show, 2);
  // Node 0 gets its own time-out and a frame width of 64. The published copy is expected to drop
  // both (inherited, 1024 wide), while this node keeps them.
  auto* own = static_cast<TImageNodeData*>(show.project->GetItem(0));
  own->SetUseTimeOut(true);
  own->SetFrameWidth(64);
  // Writing 100 bytes makes the audio file exist on disk. It becomes the third node that OnSetUp
  // sees.
  show.AddAudio("song.mp3");
  vl::test::WriteFileBytes(show.dir / "song.mp3", std::string(100, 'm'));

  std::vector<const TVLNodeData*> items;
  for (int i = 0; i < show.project->GetCount(); ++i) items.push_back(show.project->GetItem(i));
  TPreviewRun preview;
  RecordingRunner runner;
  runner.Install(preview);
  int audioStops = 0, repaints = 0;
  preview.StopAudio = [&] { ++audioStops; };
  preview.Repaint = [&] { ++repaints; };
  struct Seen {
    int kind, width, height;
    bool shortCut, timeOutInherited;
  };
  std::vector<Seen> seen;
  int projectWidth = 0, projectHeight = 0;
  // OnSetUp sees the project being published, not the show. For each node it records the kind, the
  // frame size, the shortcut flag and whether UseTimeOut is inherited. Nodes that are not images
  // record 0 sizes and false.
  preview.OnSetUp = [&](TPrjVisitorOutput& v) {
    projectWidth = v.SourceProject->GetFrameWidth();
    projectHeight = v.SourceProject->GetFrameHeight();
    for (int i = 0; i < v.SourceProject->GetCount(); ++i) {
      TVLNodeData* node = v.SourceProject->GetItem(i);
      auto* image = dynamic_cast<TImageNodeData*>(node);
      seen.push_back({node->GetKind(), image ? image->GetFrameWidth() : 0,
                      image ? image->GetFrameHeight() : 0, node->GetShortCut(),
                      image && image->Props->ValueByName("UseTimeOut")->IsInherited()});
    }
  };
  dialogs->AnswerMessage(ModalResult::OK);

  ASSERT_TRUE(preview.RunFolder(items, 1024, 768, "Run Folder as a Slide Show"));
  EXPECT_NE(dialogs->MessageTexts().at(0).find("\"Run Folder as a Slide Show\" option will automatically"),
            std::string::npos);
  EXPECT_EQ(projectWidth, 1024);
  EXPECT_EQ(projectHeight, 768);
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, TVLNodeData::KindImage);
    EXPECT_EQ(seen[i].width, 1024);
    EXPECT_EQ(seen[i].height, 768);
    EXPECT_TRUE(seen[i].shortCut);
    EXPECT_TRUE(seen[i].timeOutInherited);
  }
  EXPECT_EQ(seen[2].kind, TVLNodeData::KindAudio);
  EXPECT_TRUE(seen[2].shortCut);
  EXPECT_EQ(audioStops, 1);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(runner.starts.size(), 1u);
  // The Files view's own nodes stay as they were.
  EXPECT_EQ(own->GetFrameWidth(), 64);
  EXPECT_FALSE(own->Props->ValueByName("UseTimeOut")->IsInherited());
}

TEST(PreviewRun, ALongPreviewFolderReachesTheReplayerWhole) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  AddPictures(show, 1);
  // The current TMPDIR is saved so it can be restored right after the run.
  const std::string oldTmp = std::getenv("TMPDIR");
  fs::path longTmp = vl::test::MakeTempDir("tmp");
  // Three components of 100 characters each make the temporary path longer than 300 characters.
  for (int i = 0; i < 3; ++i) longTmp /= std::string(100, char('a' + i));
  fs::create_directories(longTmp);
  setenv("TMPDIR", longTmp.c_str(), 1);
  const std::string oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  // With XDG_RUNTIME_DIR unset, the preview folder is expected under TMPDIR, as the prefix check
  // below shows.
  unsetenv("XDG_RUNTIME_DIR");

  TPreviewRun preview;
  RecordingRunner runner;
  runner.Install(preview);
  dialogs->AnswerMessage(ModalResult::OK);
  const bool ran = preview.RunProject(*show.project, {}, "Run");
  // The environment is restored before any ASSERT, so a failure cannot leave it changed for the
  // tests that follow.
  setenv("TMPDIR", oldTmp.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);

  ASSERT_TRUE(ran);
  ASSERT_EQ(runner.starts.size(), 1u);
  // An argument over 300 characters long that starts with longTmp shows the path reached the
  // runner whole, not shortened.
  EXPECT_GT(runner.starts[0].arguments[0].size(), 300u);
  EXPECT_EQ(runner.starts[0].arguments[0].rfind(longTmp.string(), 0), 0u);
  EXPECT_EQ(runner.starts[0].publishedNodes, 1);
}

// One 160 by 120 slide with a one-second time-out and looping off means the show ends on its own,
// so RunProject should return without help.
TEST(PreviewRun, TheRealReplayerPlaysAOneSecondShowToItsEndAndTheRunReturns) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  show.project->SetFrameWidth(160);
  show.project->SetFrameHeight(120);
  show.project->SetUseTimeOut(true);
  show.project->SetTimeOutSecs(1);
  show.project->SetLoop(false);
  AddPictures(show, 1);

  TPreviewRun preview;
  // No RecordingRunner is installed here, so the preview starts the program named by
  // VL_START_PROGRAM.
  preview.Program = VL_START_PROGRAM;
  dialogs->AnswerMessage(ModalResult::OK);

  // Watches the replayer while the editor waits for it; a show that does not end by itself is
  // stopped after a generous limit, so the test fails instead of hanging.
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  std::optional<Clock::time_point> firstSeen;
  bool stopped = false;
  // The timer ticks every 20 ms, but only while RunProject processes events. firstSeen is set on
  // the first tick that sees a replayer child while ProgramRunner reports it is waiting, so
  // firstSeen can lag the real start by up to one 20 ms tick.
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const std::vector<pid_t> replayers = ChildrenStartedFrom(VL_START_PROGRAM);
    if (!replayers.empty() && vl::ProgramRunner::Waiting() && !firstSeen) firstSeen = Clock::now();
    // Past 60 seconds, every replayer seen is killed with SIGKILL and stopped is set, so the
    // assertions fail instead of the test hanging.
    if (Clock::now() - started > std::chrono::seconds(60)) {
      for (pid_t replayer : replayers) ::kill(replayer, SIGKILL);
      stopped = true;
    }
  });
  watch.start();
  const bool ran = preview.RunProject(*show.project, {}, "Run");
  const auto returned = Clock::now();
  watch.stop();

  EXPECT_TRUE(ran);
  EXPECT_FALSE(stopped) << "the show did not end by itself";
  ASSERT_TRUE(firstSeen.has_value()) << "the editor never waited on the replayer";
  // Its one slide stands for a second: a replayer that ends sooner did not play the show.
  EXPECT_GE(returned - *firstSeen, std::chrono::milliseconds(1000 - 20));
  // After the return no replayer child is left running (zombies are not counted), and the runner
  // no longer reports waiting.
  EXPECT_TRUE(ChildrenStartedFrom(VL_START_PROGRAM).empty());
  EXPECT_FALSE(vl::ProgramRunner::Waiting());
}

}  // namespace
