/*
 * Exercises TPrjData::LoadFromIniFile, on fixture projects and on files written by the tests. It
 * covers settings and nodes read, version handling, bounds on node counts and on the length of
 * names and entries, damage reports, stop requests, and handing missing media files to the host.
 * Damage is raised as an ERuntimeError or another Exception whose message names the file. After
 * every failure Loading is false again, and the node list holds only what the test expects. Some
 * tests change state shared across the process: the global frame-size defaults, the wipe seed and,
 * for the length of one block, a signal handler.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "DamagedProjects.h"
#include "RecordingModelHost.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/QuitOnSignals.h"
#include "pool/kestroError.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(VL_PROJECT_FIXTURES) + "/" + name;
}

// Writes a project file with the given [Settings] lines (CR LF) and no nodes.
std::string WriteProject(const std::string& settings, const std::string& extra = "") {
  const std::filesystem::path file = vl::test::MakeTempDir("prj") / "Show.VLP";
  // extra is written before [Settings], so any node sections in it come ahead of the settings in
  // the file.
  vl::test::WriteFileBytes(file, extra + "[Settings]\r\n" + settings);
  return file.string();
}

TEST(ProjectLoadTest, ReadsSettingsAndNodes) {
  TPrjData project;
  project.LoadFromIniFile(Fixture("TwoNodes.VLP"), true);
  EXPECT_EQ(project.FileName, Fixture("TwoNodes.VLP"));
  EXPECT_EQ(project.GetInstPath(), "/media/show");
  EXPECT_TRUE(project.GetLoop());
  EXPECT_EQ(project.GetFrameWidth(), 1024);
  EXPECT_EQ(project.GetFrameHeight(), 768);
  EXPECT_EQ(project.GetScalePct(), 100);  // absent: the initial value stays
  // Loading the project also sets the process-wide WipeRandSeed.
  EXPECT_EQ(TWipeUtils::WipeRandSeed, 4711u);
  ASSERT_EQ(project.GetCount(), 2);
  EXPECT_EQ(typeid(*project.GetItem(0)), typeid(TAudioNode));
  EXPECT_EQ(project.GetItem(0)->GetKind(), 13);
  EXPECT_EQ(project.GetItem(0)->GetSignature(), "Tune");
  EXPECT_EQ(project.GetItem(1)->GetKind(), 6);
  EXPECT_TRUE(project.GetItem(1)->GetHideInMenu());
  // Each loaded node is owned by the project that read it.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(project.GetItem(i)->GetOwner(), &project);
  EXPECT_FALSE(project.Loading);
  EXPECT_FALSE(project.IsModified());
}

TEST(ProjectLoadTest, OnlyTheCurrentVersionLoadsUnmodified) {
  const struct {
    const char* settings;
    bool modified;
    int version;
  } cases[] = {
      {"Version=3\r\n", false, 3},
      {"Version=2\r\n", true, 2},
      {"Loop=1\r\n", true, 0},  // no Version: the initial 0
      {"Version=4\r\n", true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    TPrjData project;
    project.LoadFromIniFile(WriteProject(c.settings), true);
    EXPECT_EQ(project.GetVersion(), c.version);
    EXPECT_EQ(project.IsModified(), c.modified);
  }
}

TEST(ProjectLoadTest, EmptyAndMissingFilesGiveNoNodes) {
  // A count of 0, a missing [Nodes] section and a missing file each give an empty project without
  // throwing.
  for (const std::string& file :
       {WriteProject("Version=3\r\n", "[Nodes]\r\nCount=0\r\n"), WriteProject("Version=3\r\n"),
        (vl::test::MakeTempDir("none") / "Missing.VLP").string()}) {
    SCOPED_TRACE(file);
    TPrjData project;
    project.LoadFromIniFile(file, true);
    EXPECT_EQ(project.GetCount(), 0);
  }
}

TEST(ProjectLoadTest, ZeroFrameSizeInheritsTheGlobalDefaults) {
  // Changes the shared global defaults for the rest of the test run.
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameWidth")->SetInt(640);
  TGlobalPrjProperties::GetInstance()->ValueByName("FrameHeight")->SetInt(480);
  TPrjData project;
  // InheritFrameSize=0 is read, but it ends up true because FrameWidth is 0. Both sizes then come
  // from the globals, 640 by 480, and FrameHeight=900 is dropped.
  project.LoadFromIniFile(
      WriteProject("Version=3\r\nInheritFrameSize=0\r\nFrameWidth=0\r\nFrameHeight=900\r\n"), true);
  EXPECT_TRUE(project.Settings->ValueByName("InheritFrameSize")->GetBool());
  EXPECT_EQ(project.GetFrameWidth(), 640);
  EXPECT_EQ(project.GetFrameHeight(), 480);
}

TEST(ProjectLoadTest, ReadingAgainReplacesTheNodes) {
  TPrjData project;
  project.AddNode(TVLNodeData::CreateOfKind(10, project.Settings.get(), nullptr));
  project.LoadFromIniFile(Fixture("TwoNodes.VLP"), true);
  // Loading clears the nodes already there: the result is 2, not 1 + 2.
  EXPECT_EQ(project.GetCount(), 2);
}

TEST(ProjectLoadTest, MissingNodeSectionStopsWithTheNodesReadSoFar) {
  TPrjData project;
  try {
    project.LoadFromIniFile(Fixture("MissingNodeSection.VLP"), true);
    ADD_FAILURE() << "no error";
  } catch (const ERuntimeError& e) {
    EXPECT_EQ(e.Message(), "The project file \"" + Fixture("MissingNodeSection.VLP") +
                               "\" is damaged: slide 3 is missing. It was not opened.");
  }
  // The two nodes read before the missing section stay in the project. Slides are counted from 1,
  // so "slide 3" is the section Nodes2.
  EXPECT_EQ(project.GetCount(), 2);
  EXPECT_FALSE(project.Loading);
}

// A damaged file is the file's fault: the message names it and what is wrong, never a program error.
TEST(ProjectLoadTest, ADamagedProjectIsRefusedNamingTheFileAndTheDamage) {
  for (const vl::test::DamagedProject& c : vl::test::DamagedProjects()) {
    SCOPED_TRACE(c.file);
    const std::string file = vl::test::DamagedProjectFile(c.file).string();
    TPrjData project;
    try {
      project.LoadFromIniFile(file, true);
      ADD_FAILURE() << "the damaged project was read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                "The project file \"" + file + "\" is damaged: " + c.problem + ". It was not opened.");
      // The message must match exactly and must not read as a program error.
      EXPECT_FALSE(vl::test::SaysProgramError(e.Message())) << e.Message();
    }
    EXPECT_FALSE(project.Loading);
  }
}

// Section names are held to the bound of keys and values: one of 64 KiB still opens, a longer one (even
// of 64 MiB) makes the file damaged, named with its first 40 bytes.
TEST(ProjectLoadTest, ASectionNameBeyondTheBoundOfKeysAndValuesMakesTheFileDamaged) {
  // The messages below show this bound as 65536, so 64 KiB still opens.
  const std::size_t bound = TPrjData::MaxValueBytes;
  const std::string shown = std::string(40, 'x') + "...";
  const struct {
    const char* what;
    std::size_t sectionName;  // the bytes of a section's name, or 0
    std::size_t key;          // the bytes of a key in a short-named section, or 0
    std::string problem;      // empty: the file opens
  } cases[] = {
      {"a section name at the bound", bound, 0, ""},
      {"a section name one byte beyond", bound + 1, 0,
       "the name of the section \"" + shown + "\" is 65537 bytes long, more than the 65536 a name may hold"},
      {"a section name of 64 MiB", std::size_t{64} << 20, 0,
       "the name of the section \"" + shown +
           "\" is 67108864 bytes long, more than the 65536 a name may hold"},
      {"a key one byte beyond", 0, bound + 1,
       "the entry \"" + shown +
           "\" of the section \"Extra\" is 65537 bytes long, more than the 65536 an entry " + "may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "[Settings]\r\nVersion=3\r\n[Nodes]\r\nCount=0\r\n";
    // The name is all 'x', so cutting it to its first 40 bytes gives shown. 64 << 20 is 67108864
    // bytes.
    if (c.sectionName > 0) text.append("[").append(c.sectionName, 'x').append("]\r\nA=1\r\n");
    if (c.key > 0) text.append("[Extra]\r\n").append(c.key, 'x').append("=1\r\n");
    const std::string file = (vl::test::MakeTempDir("prj") / "Show.VLP").string();
    vl::test::WriteFileBytes(file, text);
    TPrjData project;
    try {
      project.LoadFromIniFile(file, true);
      // Reached only when nothing was thrown, which a case allows only when its problem is empty.
      EXPECT_EQ(c.problem, "") << "the file opened";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(),
                "The project file \"" + file + "\" is damaged: " + c.problem + ". It was not opened.");
    }
    EXPECT_FALSE(project.Loading);
  }
}

// A program asked to stop (SIGTERM) while it reads a large project, its event loop waiting for the
// reading, stops reading at once: the request is answered, not the rest of the file.
TEST(ProjectLoadTest, AStopRequestEndsTheReadingOfAProject) {
  std::string nodes = "[Nodes]\r\nCount=3\r\n";
  for (int i = 0; i < 3; ++i) nodes += "[Nodes" + std::to_string(i) + "]\r\nKind=6\r\n";
  const std::string file = WriteProject("Version=3\r\n", nodes);
  std::vector<int> asked;
  {
    // While stop is alive, SIGTERM goes to this callback. The first load runs before the signal is
    // raised and reads all three nodes.
    vl::QuitOnSignals stop([&asked](int signal) { asked.push_back(signal); });
    TPrjData project;
    project.LoadFromIniFile(file, true);
    EXPECT_EQ(project.GetCount(), 3);
    ASSERT_EQ(::raise(SIGTERM), 0);
    TPrjData stopped;
    // After the signal, the next load throws EAbort, and the project has no nodes.
    EXPECT_THROW(stopped.LoadFromIniFile(file, true), EAbort);
    EXPECT_EQ(stopped.GetCount(), 0);
    EXPECT_FALSE(stopped.Loading);
  }
  // Once the program no longer listens for stop requests, projects are read whole again.
  TPrjData project;
  project.LoadFromIniFile(file, true);
  EXPECT_EQ(project.GetCount(), 3);
}

TEST(ProjectLoadTest, DamagedCountsAndKindsLoadWithoutHangOrCrash) {
  {
    TPrjData project;
    // A huge count throws, while a negative count (below) loads as an empty project.
    EXPECT_THROW(project.LoadFromIniFile(Fixture("HugeCount.VLP"), true), ERuntimeError);
    EXPECT_EQ(project.GetCount(), 0);
    EXPECT_FALSE(project.Loading);
  }
  {
    TPrjData project;
    project.LoadFromIniFile(Fixture("NegativeCount.VLP"), true);
    EXPECT_EQ(project.GetCount(), 0);
  }
  // Each bad kind, including the non-numeric "x", throws and leaves no node behind.
  for (const char* kind : {"0", "2", "14", "-7", "99999", "x"}) {
    SCOPED_TRACE(kind);
    TPrjData project;
    const std::string file =
        WriteProject("Version=3\r\n", std::string("[Nodes]\r\nCount=1\r\n[Nodes0]\r\nKind=") + kind + "\r\n");
    EXPECT_THROW(project.LoadFromIniFile(file, true), Exception);
    EXPECT_EQ(project.GetCount(), 0);
    EXPECT_FALSE(project.Loading);
  }
}

TEST(ProjectLoadTest, AsManyNodesAsTheProjectHoldsAndNoMore) {
  std::string nodes;
  for (int i = 0; i < TPrjData::MaxNodes; ++i) nodes += "[Nodes" + std::to_string(i) + "]\r\nKind=6\r\n";
  const std::string full = "[Nodes]\r\nCount=" + std::to_string(TPrjData::MaxNodes) + "\r\n" + nodes;
  TPrjData project;
  project.LoadFromIniFile(WriteProject("Version=3\r\n", full), true);
  ASSERT_EQ(project.GetCount(), TPrjData::MaxNodes);
  EXPECT_EQ(project.GetItem(TPrjData::MaxNodes - 1)->GetKind(), 6);

  // The same node sections with Count one higher are refused on the count alone. The message gives
  // 10001, so MaxNodes is 10000.
  const std::string over = "[Nodes]\r\nCount=" + std::to_string(TPrjData::MaxNodes + 1) + "\r\n" + nodes;
  try {
    project.LoadFromIniFile(WriteProject("Version=3\r\n", over), true);
    ADD_FAILURE() << "no error";
  } catch (const ERuntimeError& e) {
    EXPECT_NE(e.Message().find("Illegal node count 10001"), std::string::npos) << e.Message();
  }
  // The failed load also emptied the project that held MaxNodes nodes a moment ago.
  EXPECT_EQ(project.GetCount(), 0);
}

// Damaged frame objects are reported in one message dialog, which is answered OK, and the slide is
// kept. The sentence about the recorded object count (3) must appear, after the reason, only when
// an object was lost.
TEST(ProjectLoadTest, DamagedFrameObjectsAreReportedByWhatIsWrongAndTheCountOnlyWhenObjectsWereLost) {
  struct Case {
    const char* file;
    const char* reason;
    bool objectsLost;
  };
  const Case cases[] = {
      {"SelfParent.VLP", "object 2 has no valid parent: it is its own parent", false},
      {"AnchorOutOfRange.VLP", "an anchor of object 3 is not valid: the index 7 is out of range (0 to 2)",
       false},
      {"LostObject.VLP", "object 2 is missing", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The scripted answers hold only for this pass of the loop.
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    TPrjData project;
    project.LoadFromIniFile(Fixture(c.file), true);
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    const std::string text = dialogs->MessageTexts()[0];
    const size_t reason = text.find("Slide 1: " + std::string(c.reason));
    EXPECT_NE(reason, std::string::npos) << text;
    const size_t count = text.find("There was not the same number of objects for slide 1 as recorded (3).");
    if (c.objectsLost)
      EXPECT_TRUE(count != std::string::npos && count > reason) << text;
    else
      EXPECT_EQ(count, std::string::npos) << text;
    EXPECT_EQ(project.GetCount(), 1);
  }
}

TEST(ProjectLoadTest, MissingFilesAreHandedToTheLocator) {
  vl::test::RecordingModelHost host;
  // replacements maps a missing path to the file found in its place, and asked records each path
  // with its description in order: the nodes first, then the logo and the mask.
  host.replacements["/old/logo.png"] = "/new/logo.png";
  const std::string file = WriteProject(
      "Version=3\r\nLogoImageFileName=\"/old/logo.png\"\r\nLogoMaskFileName=\"/old/mask.png\"\r\n",
      "[Nodes]\r\nCount=2\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"/old/a.jpg\"\r\n"
      "[Nodes1]\r\nKind=6\r\nFilePath=\"/old/b.jpg\"\r\n");
  host.replacements["/old/b.jpg"] = "/new/b.jpg";
  TPrjData project;
  project.LoadFromIniFile(file, true);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"/old/a.jpg", "Slide number 1"},
      {"/old/b.jpg", "Slide number 2"},
      {"/old/logo.png", "the copyright logo image"},
      {"/old/mask.png", "the copyright mask image"},
  };
  EXPECT_EQ(host.asked, expected);
  EXPECT_EQ(project.GetItem(0)->GetMediaFilePath(), "/old/a.jpg");
  // A path with a replacement is changed, and one without it keeps its old value, as the mask
  // below does too.
  EXPECT_EQ(project.GetItem(1)->GetMediaFilePath(), "/new/b.jpg");
  EXPECT_EQ(project.Settings->ValueByName("LogoImageFileName")->GetString(), "/new/logo.png");
  EXPECT_EQ(project.Settings->ValueByName("LogoMaskFileName")->GetString(), "/old/mask.png");
}

}  // namespace

namespace {

TEST(ProjectLoadTest, FrameAndObjectSizesOutOfRangeAreAProblemWithTheShowFile) {
  // A frame node with one background object. Cases add Width or Height lines to that object's
  // section.
  const std::string frame =
      "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=10\r\nObjectCount=1\r\n\r\n"
      "[Nodes0 Object0]\r\nType=3\r\nIsBackground=1\r\n";
  const struct {
    const char* what;
    std::string settings;
    std::string nodes;
    bool sound;
  } cases[] = {
      {"sizes in range", "InheritFrameSize=0\r\nFrameWidth=8192\r\nFrameHeight=1\r\n",
       frame + "Width=8192\r\n", true},
      {"frame width 0 follows the defaults", "InheritFrameSize=0\r\nFrameWidth=0\r\nFrameHeight=600\r\n",
       frame, true},
      {"a huge show frame", "InheritFrameSize=0\r\nFrameWidth=100000\r\nFrameHeight=100000\r\n", frame,
       false},
      {"a negative show frame", "InheritFrameSize=0\r\nFrameWidth=-800\r\nFrameHeight=600\r\n", frame, false},
      {"a huge slide frame", "",
       "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=10\r\nInheritFrameSize=0\r\nFrameWidth=100000\r\n"
       "FrameHeight=600\r\nObjectCount=0\r\n",
       false},
      {"a negative object", "", frame + "Width=-50\r\nHeight=40\r\n", false},
      {"a huge object", "", frame + "Height=9000\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = WriteProject("Version=3\r\n" + c.settings, c.nodes + "\r\n");
    TPrjData project;
    if (c.sound) {
      EXPECT_NO_THROW(project.LoadFromIniFile(file, true));
      continue;
    }
    try {
      project.LoadFromIniFile(file, true);
      ADD_FAILURE() << "the damaged sizes were accepted";
    } catch (const ERuntimeError& e) {
      // Read through what(), which must carry the same file-naming text.
      const std::string message = e.what();
      EXPECT_NE(message.find("There was a problem with the slide show file \"" + file + "\""),
                std::string::npos)
          << message;
    }
    EXPECT_FALSE(project.Loading);
  }
}

}  // namespace
