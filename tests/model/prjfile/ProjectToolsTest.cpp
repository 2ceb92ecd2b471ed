// The project tools run as a user runs them on damaged projects: what the model says about a damaged
// frame reaches the terminal, instead of a complaint that nobody can answer it.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "LinkedFolderShow.h"
#include "TestEnvironment.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "pool/DialogService.h"

namespace fs = std::filesystem;

namespace {

// Records what the model says, answered as the tools answer it.
class RecordingTerminalDialogs : public vl::TerminalDialogService {
 public:
  explicit RecordingTerminalDialogs(std::vector<std::string>& texts) : texts_(texts) {}
  vl::MessageAnswer MessageBox(const vl::MessageRequest& request) override {
    std::string text;
    for (char c : request.text)
      if (c != '\r') text += c;
    texts_.push_back(text);
    return TerminalDialogService::MessageBox(request);
  }

 private:
  std::vector<std::string>& texts_;
};

// The messages the model gives while it reads the project.
std::vector<std::string> ModelMessages(const std::string& project) {
  std::vector<std::string> texts;
  auto previous = vl::InstallDialogService(std::make_unique<RecordingTerminalDialogs>(texts));
  try {
    TPrjDataSaved loaded;
    loaded.LoadFromIniFile(project, true);
  } catch (const std::exception&) {
    // The tools print a refusal as their own last line.
  }
  vl::InstallDialogService(std::move(previous));
  return texts;
}

std::string RunTool(const char* program, const QStringList& args, const fs::path& workingFolder = {}) {
  QProcess tool;
  if (!workingFolder.empty()) tool.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
  static const fs::path runtime = vl::test::MakeTempDir("runtime");
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  tool.setProcessEnvironment(environment);
  tool.start(QString::fromUtf8(program), args);
  EXPECT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
  return tool.readAllStandardError().toStdString();
}

TEST(ProjectTools, PrintWhatTheModelSaysAboutDamagedFrames) {
  const fs::path out = vl::test::MakeTempDir("tools");
  for (const char* name : {"SelfAnchor.VLP", "SelfParent.VLP", "ParentCycle.VLP", "BadIndex.VLP"}) {
    SCOPED_TRACE(name);
    const std::string project = std::string(VL_DAMAGED_FRAMES) + "/" + name;
    const std::vector<std::string> messages = ModelMessages(project);
    ASSERT_FALSE(messages.empty()) << "the fixture is not damaged";
    const QString in = QString::fromStdString(project);
    const struct {
      const char* program;
      QStringList args;
    } runs[] = {
        {VL_PROJECT_ROUNDTRIP_PROGRAM, {in, QString::fromStdString((out / name).string())}},
        {VL_RENDER_FRAME_PROGRAM,
         {in, "--node", "0", "--out", QString::fromStdString((out / "frame.png").string())}},
    };
    for (const auto& run : runs) {
      SCOPED_TRACE(run.program);
      const std::string err = RunTool(run.program, run.args);
      EXPECT_EQ(err.find("No dialog service"), std::string::npos) << err;
      for (const std::string& message : messages) EXPECT_NE(err.find(message), std::string::npos) << err;
    }
  }
}

// The round trip into another folder, named from the working folder as a user types the names, keeps
// the slide's own picture although the new folder holds another one of the same name.
TEST(ProjectTools, ARoundTripIntoAnotherFolderKeepsTheSlidesOwnPicture) {
  const fs::path root = vl::test::MakeTempDir("tools-moved");
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(root / folder);
    vl::test::WriteFileBytes(root / folder / "pic1.jpg", folder);
  }
  vl::test::WriteFileBytes(root / "a" / "AUTOSHOW.VLP",
                           "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"pic1.jpg\"\r\n\r\n"
                           "[Settings]\r\nVersion=3\r\n");
  const std::string err = RunTool(VL_PROJECT_ROUNDTRIP_PROGRAM, {"a/AUTOSHOW.VLP", "b/Moved.VLP"}, root);
  ASSERT_TRUE(fs::exists(root / "b" / "Moved.VLP")) << err;
  TPrjDataSaved moved;
  moved.LoadFromIniFile((root / "b" / "Moved.VLP").string(), true);
  ASSERT_EQ(moved.GetCount(), 1);
  const std::string shown = moved.GetItem(0)->ResolvedMediaPath();
  EXPECT_EQ(shown, (root / "a" / "pic1.jpg").string());
  EXPECT_EQ(vl::test::ReadFileBytes(shown), "a");
}

// A project opened through a linked folder stores its pictures as "../pics/x.bmp", which the system
// reads after following the link. Saved over itself, beside itself, into another folder or into the
// folder the link leads to, every slide of the written project still shows that picture, not the one
// of the same name beside the link.
TEST(ProjectTools, ARoundTripThroughALinkedFolderKeepsTheSlidesOwnPicture) {
  using vl::test::LinkedFolderShow;
  const struct {
    const char* what;
    fs::path (*target)(const LinkedFolderShow&);
  } cases[] = {
      {"saved over itself", [](const LinkedFolderShow& s) { return s.Project(); }},
      {"saved beside itself", [](const LinkedFolderShow& s) { return s.Link / "Again.VLP"; }},
      {"saved into another folder", [](const LinkedFolderShow& s) { return s.Root / "out" / "Show.VLP"; }},
      {"saved where the link leads", [](const LinkedFolderShow& s) { return s.RealFolder / "Again.VLP"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LinkedFolderShow show = vl::test::MakeLinkedFolderShow(vl::test::MakeTempDir("linked"));
    const fs::path target = c.target(show);
    fs::create_directories(target.parent_path());
    const std::string err =
        RunTool(VL_PROJECT_ROUNDTRIP_PROGRAM,
                {QString::fromStdString(show.Project().string()), QString::fromStdString(target.string())});
    ASSERT_TRUE(fs::exists(target)) << err;
    for (const char* node : {"0", "1"}) {
      SCOPED_TRACE(std::string("slide ") + node);
      const fs::path frame = show.Root / "frame.png";
      const std::string rendered =
          RunTool(VL_RENDER_FRAME_PROGRAM, {QString::fromStdString(target.string()), "--node", node, "--out",
                                            QString::fromStdString(frame.string())});
      const QImage picture(QString::fromStdString(frame.string()));
      ASSERT_FALSE(picture.isNull()) << rendered;
      EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2) & 0xFFFFFFu,
                LinkedFolderShow::kShownColor);
      fs::remove(frame);
    }
  }
}

}  // namespace
