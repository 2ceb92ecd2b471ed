// What a publishing run must never do to the user: write over the files it reads, stamp a logo it
// could not load, leave its logo behind for later saves, or pass a show with missing pictures for a
// complete one.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "CancelledProgress.h"
#include "DamagedPictures.h"
#include "FifoTraps.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/MediaObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Exceptions.h"
#include "publish/PrjVisitorOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::ReadFileBytes;
using vl::test::WriteFileBytes;

namespace {

constexpr const char* kFailed = "Slide show output failed. \r\n\r\n";

QImage Decode(const fs::path& file) {
  return QImage(QString::fromStdString(file.string()));
}

void UseLogo(PublishShow& show, const std::string& file) {
  TPropValueList& settings = *show.project->Settings;
  settings.ValueByName("UseCustomLogo")->SetBool(true);
  settings.ValueByName("LogoImageFileName")->SetString(file);
  settings.ValueByName("LogoTransp")->SetInt(0);
  settings.ValueByName("LogoPlace")->SetInt(0);
  settings.ValueByName("LogoAlignment")->SetInt(0);
}

// ------------------------------------------------------------------------- the run's own sources

TEST(PublishSafety, ARunNeverWritesOverItsOwnSources) {
  struct Case {
    const char* what;
    bool keepSourceNames;
    bool throughLink;  // the destination is the source folder reached by another path
    std::vector<std::string> slides;
    std::string refused;  // the file the message names
  };
  const Case cases[] = {
      {"kept names into the originals' folder", true, false, {"Photo.JPG"}, "Photo.JPG"},
      {"originals named like the generated names, crossed",
       false,
       false,
       {"Slide002.JPG", "Slide001.JPG"},
       "Slide001.JPG"},
      {"the same folder through a link", false, true, {"Slide002.JPG", "Slide001.JPG"}, "Slide001.JPG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    show.Picture("Photo.JPG", 400, 300, 0x3366CC, "JPG");
    show.Picture("Slide001.JPG", 400, 300, 0x228822, "JPG");
    show.Picture("Slide002.JPG", 400, 300, 0xCC2222, "JPG");
    show.project->SetUseMaxSize(true);
    show.project->SetMaxWidth(200);
    show.project->SetMaxHeight(150);
    for (const std::string& slide : c.slides) show.AddImage(slide);
    show.Save();
    const std::map<std::string, std::string> before = {
        {"Photo.JPG", ReadFileBytes(show.dir / "Photo.JPG")},
        {"Slide001.JPG", ReadFileBytes(show.dir / "Slide001.JPG")},
        {"Slide002.JPG", ReadFileBytes(show.dir / "Slide002.JPG")},
        {"My show.VLP", ReadFileBytes(show.dir / "My show.VLP")}};
    fs::path dest = show.dir;
    if (c.throughLink) {
      dest = MakeTempDir("elsewhere") / "link";
      fs::create_directory_symlink(show.dir, dest);
    }
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
    visitor->Settings.KeepSourceNames = c.keepSourceNames;

    EXPECT_THROW(visitor->Run(false), EAbort);

    EXPECT_EQ(visitor->FailureMessage.rfind(kFailed, 0), 0u) << visitor->FailureMessage;
    EXPECT_NE(visitor->FailureMessage.find((dest / c.refused).string()), std::string::npos)
        << visitor->FailureMessage;
    for (const auto& [name, bytes] : before)
      EXPECT_EQ(ReadFileBytes(show.dir / name), bytes) << name << " intact";
    EXPECT_FALSE(fs::exists(show.dir / "AUTOSHOW.VLP"));
  }
}

TEST(PublishSafety, OriginalsBesideTheOutputThatAreNotWrittenStayAndTheRunSucceeds) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("beach.jpg", 400, 300, 0x3366CC, "JPG");
  show.AddImage("beach.jpg");
  show.Save();
  const std::string original = ReadFileBytes(show.dir / "beach.jpg");

  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, show.dir)->Run(false));

  EXPECT_EQ(ReadFileBytes(show.dir / "beach.jpg"), original);
  EXPECT_TRUE(fs::is_regular_file(show.dir / "Slide001.JPG"));
  EXPECT_TRUE(fs::is_regular_file(show.dir / "AUTOSHOW.VLP"));
}

// ------------------------------------------------------------------------------------- the logo

TEST(PublishSafety, ALogoThatCannotBeLoadedEndsTheRunNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(PublishShow&)> arrange;
    std::string logo;
  };
  const Case cases[] = {
      {"missing", [](PublishShow&) {}, "gone.png"},
      {"not a picture", [](PublishShow& s) { WriteFileBytes(s.dir / "logo.bmp", "BM but no picture"); },
       "logo.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    show.Picture("bg.bmp", 100, 80, 0x0000FF, "BMP");
    c.arrange(show);
    UseLogo(show, c.logo);
    show.AddFrame("bg.bmp");
    show.Save();
    const fs::path dest = MakeTempDir("dest");

    EXPECT_THROW(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false), EAbort);

    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    const std::string message = dialogs->MessageTexts()[0];
    EXPECT_EQ(message.rfind(kFailed, 0), 0u) << message;
    EXPECT_NE(message.find((show.dir / c.logo).string()), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(dest / "Slide001.JPG")) << "no picture is stamped with an error picture";
    EXPECT_EQ(GfxMachine().Logo, nullptr);
  }
}

TEST(PublishSafety, TheRunsLogoIsGoneFromTheImageMachineHoweverTheRunEnds) {
  struct Case {
    const char* what;
    std::function<void(PublishShow&, TPrjVisitorOutput&)> arrange;
  };
  vl::test::CancelledProgress cancel;
  const Case cases[] = {
      {"success", [](PublishShow&, TPrjVisitorOutput&) {}},
      {"failure", [](PublishShow& s, TPrjVisitorOutput&) { s.AddAudio("gone.mp3"); }},
      {"cancel", [&cancel](PublishShow&, TPrjVisitorOutput& v) { v.Progress = &cancel; }},
      {"abort",
       [](PublishShow&, TPrjVisitorOutput& v) {
         v.Settings.ColourDepth = 0;
         v.Settings.ColourReduction = 2;  // a user palette without its picture
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    show.Picture("bg.bmp", 100, 80, 0x0000FF, "BMP");
    show.Picture("logo.bmp", 10, 10, 0xFF0000, "BMP");
    UseLogo(show, "logo.bmp");
    show.AddFrame("bg.bmp");
    show.AddFrame("bg.bmp");
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
    c.arrange(show, *visitor);
    show.Save();

    try {
      visitor->Run(false);
    } catch (const EAbort&) {
    }

    EXPECT_EQ(GfxMachine().Logo, nullptr);
    // A later save of the machine stamps nothing.
    GfxMachine().SetCurrentCopy(vl::Bitmap32(30, 30, 0xFFFFFFFFu));
    GfxMachine().SaveToFile((dest / "later.bmp").string(), false, -1);
    EXPECT_EQ(Decode(dest / "later.bmp").pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  }
}

// -------------------------------------------------------------------------- missing pictures

// Reads pictures through the image machine, as the editor's model does: a file it cannot read is
// known to have failed, not only a missing one.
class MachinePictureSource : public vl::ObjectPictureSource {
 public:
  MachinePictureSource() { previous_ = vl::InstallPictureSource(this); }
  ~MachinePictureSource() override { vl::InstallPictureSource(previous_); }
  vl::Bitmap32 LoadPicture(const std::string& fileName) override {
    GfxMachine().LoadFromFile(fileName);
    return *GfxMachine().Current;
  }

 private:
  vl::ObjectPictureSource* previous_ = nullptr;
};

TEST(PublishSafety, PicturesThatCannotBeFoundOrReadAreNamedAtTheEndAndKeepTheErrorPicture) {
  struct Case {
    const char* what;
    std::uint8_t purpose;
    bool machineSource;
    std::vector<std::string> slides;
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a missing slide picture",
       TPrjVisitorOutput::PurposeDisk,
       false,
       {"fine.bmp", "gone.jpg", "fine.bmp", "gone.jpg"},
       {"gone.jpg"}},
      {"slide pictures read through the image machine",
       TPrjVisitorOutput::PurposeDisk,
       true,
       {"fine.bmp", "broken.jpg", "gone.jpg"},
       {"broken.jpg", "gone.jpg"}},
      {"graphics processing",
       TPrjVisitorOutput::PurposeGraphics,
       false,
       {"fine.bmp", "broken.jpg", "gone.jpg"},
       {"broken.jpg", "gone.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<MachinePictureSource> source;
    if (c.machineSource) source.emplace();
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
    WriteFileBytes(show.dir / "broken.jpg", "\xFF\xD8 not really a JPEG");
    for (const std::string& slide : c.slides) show.AddImage(slide);
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(c.purpose, dest);

    ASSERT_TRUE(visitor->Run(false));

    std::vector<std::string> named, expected;
    for (const TUnreadPicture& entry : visitor->UnreadPictures.Entries()) named.push_back(entry.File);
    for (const std::string& name : c.named) expected.push_back((show.dir / name).string());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, expected);
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    const std::string message = dialogs->MessageTexts()[0];
    for (const std::string& file : expected)
      EXPECT_NE(message.find("\"" + file + "\""), std::string::npos) << message;
    EXPECT_EQ(message.find("fine.bmp"), std::string::npos) << message;
    // The slides are written all the same, with the error picture in place of the missing one.
    EXPECT_FALSE(Decode(dest / "Slide002.JPG").isNull());
  }
}

// A FIFO named like a picture would hold the run for good, and a device linked as a picture exists
// yet holds none: as a picture slide and as a complex slide's picture, each is refused at once and
// named at the end as no regular file, and the run goes on.
TEST(PublishSafety, PicturesThatAreNoRegularFilesAreRefusedAtOnceAndNamed) {
  for (const std::uint8_t purpose : {TPrjVisitorOutput::PurposeDisk, TPrjVisitorOutput::PurposeGraphics})
    for (const bool machineSource : {false, true}) {
      SCOPED_TRACE(std::to_string(purpose) + (machineSource ? ", through the image machine" : ""));
      std::optional<MachinePictureSource> source;
      if (machineSource) source.emplace();
      vl::test::ScopedScriptedDialogs dialogs;
      dialogs->AnswerMessage(vl::ModalResult::OK);
      PublishShow show;
      show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
      vl::test::MakeFifo(show.dir / "pipe.jpg");
      fs::create_symlink("/dev/zero", show.dir / "zero.jpg");
      show.AddImage("fine.bmp");
      show.AddImage("pipe.jpg");
      show.AddImage("zero.jpg");
      show.AddFrame("pipe.jpg");
      show.AddFrame("zero.jpg");
      show.Save();
      const fs::path dest = MakeTempDir("dest");
      auto visitor = show.Visitor(purpose, dest);

      bool ran = false;
      EXPECT_TRUE(vl::test::ReturnsPromptly([&] { ran = visitor->Run(false); }, {show.dir / "pipe.jpg"}));
      ASSERT_TRUE(ran);

      std::map<std::string, std::string> reasons;
      for (const TUnreadPicture& entry : visitor->UnreadPictures.Entries())
        reasons[fs::path(entry.File).filename().string()] = entry.Reason;
      EXPECT_EQ(reasons, (std::map<std::string, std::string>{
                             {"pipe.jpg", "The file \"pipe.jpg\" is not a regular file"},
                             {"zero.jpg", "The file \"zero.jpg\" is not a regular file"}}));
      ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
      EXPECT_EQ(dialogs->MessageTexts()[0].find("does not exist"), std::string::npos)
          << dialogs->MessageTexts()[0];
      EXPECT_FALSE(Decode(dest / "Slide002.JPG").isNull());
    }
}

TEST(PublishSafety, PicturesCutShortAreNamedWithThoseThatCannotBeRead) {
  for (const std::uint8_t purpose : {TPrjVisitorOutput::PurposeDisk, TPrjVisitorOutput::PurposeGraphics})
    for (const bool machineSource : {false, true}) {
      SCOPED_TRACE(std::to_string(purpose) + (machineSource ? ", through the image machine" : ""));
      std::optional<MachinePictureSource> source;
      if (machineSource) source.emplace();
      vl::test::ScopedScriptedDialogs dialogs;
      dialogs->AnswerMessage(vl::ModalResult::OK);
      PublishShow show;
      show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
      WriteFileBytes(show.dir / "cut.jpg", vl::test::CutShort(vl::test::BusyJpeg()));
      WriteFileBytes(show.dir / "cut.png", vl::test::CutShort(vl::test::BusyPng()));
      WriteFileBytes(show.dir / "cut.bmp", vl::test::CutShortBmp(2000, 2000));
      for (const char* slide : {"fine.bmp", "cut.jpg", "cut.png", "cut.bmp"}) show.AddImage(slide);
      show.Save();
      auto visitor = show.Visitor(purpose, MakeTempDir("dest"));

      ASSERT_TRUE(visitor->Run(false));

      std::vector<std::string> named, expected;
      for (const TUnreadPicture& entry : visitor->UnreadPictures.Entries()) named.push_back(entry.File);
      for (const char* name : {"cut.jpg", "cut.png", "cut.bmp"})
        expected.push_back((show.dir / name).string());
      EXPECT_EQ(named, expected);
      ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
      for (const std::string& file : expected)
        EXPECT_NE(dialogs->MessageTexts()[0].find("\"" + file + "\""), std::string::npos)
            << dialogs->MessageTexts()[0];
    }
}

// What one run of the publishing tool came to.
struct ToolOutcome {
  bool started = false;
  bool ended = false;
  int exitCode = -1;
  std::string err;
};

// Publishes the show into dest with the publishing tool (purpose 0, then the further arguments) and
// waits for it to end; the bound is for a hang, not a speed figure.
ToolOutcome PublishWithTool(
    const PublishShow& show, const fs::path& dest, const QStringList& further = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(VL_PUBLISH_PROGRAM,
             QStringList{QString::fromStdString((show.dir / "My show.VLP").string()), "--purpose", "0",
                         "--to", QString::fromStdString(dest.string())} +
                 further);
  ToolOutcome outcome;
  outcome.started = tool.waitForStarted(10000);
  if (!outcome.started) return outcome;
  outcome.ended = tool.waitForFinished(60000);
  if (!outcome.ended) {
    tool.kill();
    tool.waitForFinished(10000);
  }
  outcome.exitCode = tool.exitCode();
  outcome.err = tool.readAllStandardError().toStdString();
  return outcome;
}

TEST(PublishSafety, ThePublishingToolFailsWhenPicturesAreMissingOrMediaIsLeftOut) {
  struct Case {
    const char* what;
    const char* slide;  // "" for none
    bool picture;       // a picture slide, else an audio slide
    bool written;       // the file is there (as text)
  };
  const Case cases[] = {
      {"complete", "", true, false},
      {"a missing picture", "gone.jpg", true, false},
      {"a sound that is text", "notes.wav", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool faulty = *c.slide != '\0';
    PublishShow show;
    show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
    show.AddImage("fine.bmp");
    if (c.written) WriteFileBytes(show.dir / c.slide, "not a sound at all");
    if (faulty && c.picture) show.AddImage(c.slide);
    if (faulty && !c.picture) show.AddAudio(c.slide);
    show.Save();
    const fs::path dest = MakeTempDir("dest");

    const ToolOutcome outcome = PublishWithTool(show, dest);
    ASSERT_TRUE(outcome.started);
    ASSERT_TRUE(outcome.ended);

    const std::string& errors = outcome.err;
    EXPECT_EQ(outcome.exitCode, faulty ? 1 : 0) << errors;
    if (faulty) {
      EXPECT_NE(errors.find((show.dir / c.slide).string()), std::string::npos) << errors;
    }
    EXPECT_TRUE(fs::is_regular_file(dest / "AUTOSHOW.VLP")) << "the show is written all the same";
  }
}

// A slide's picture whose name holds a terminal's control sequence is named on the error output
// escaped, so the name cannot recolour or move what the terminal shows.
TEST(PublishSafety, ThePublishingToolEscapesTheControlCharactersOfANameItPrints) {
  PublishShow show;
  show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
  show.AddImage("fine.bmp");
  const std::string missing = "<b>bad<i>\x1B[31m.jpg";
  show.AddImage(missing);
  show.Save();
  const fs::path dest = MakeTempDir("dest");

  const ToolOutcome outcome = PublishWithTool(show, dest);
  ASSERT_TRUE(outcome.started);
  ASSERT_TRUE(outcome.ended);

  const std::string& errors = outcome.err;
  EXPECT_EQ(outcome.exitCode, 1) << errors;
  EXPECT_NE(errors.find((show.dir / "<b>bad<i>\\x1B[31m.jpg").string()), std::string::npos) << errors;
  EXPECT_EQ(errors.find("\x1B[31m"), std::string::npos) << "the name's own sequence never goes out raw";
}

}  // namespace

namespace {

// Publishes a show of one picture into dest as the single file "Trip.exe" with the publishing tool,
// its temporary and runtime folders being tmp and runtime.
ToolOutcome PublishTrip(const fs::path& dest, const fs::path& tmp, const fs::path& runtime) {
  PublishShow show;
  WriteFileBytes(vl::test::AppDir() / "Elements" / "Extractor.exe", "STUB");
  show.Picture("fine.bmp", 40, 30, 0x00FF00, "BMP");
  show.AddImage("fine.bmp");
  show.Save();
  return PublishWithTool(show, dest, {"--single-file", "Trip"}, vl::test::ToolEnvironment(tmp, runtime));
}

// A single-file run works in a folder of its own below the temporary folder; the tool leaves nothing
// there when it ends, not even the empty folder of its user.
TEST(PublishSafety, ThePublishingToolLeavesNothingInTheTemporaryFolder) {
  const fs::path dest = MakeTempDir("dest");
  const fs::path tmp = MakeTempDir("tmp");
  const fs::path runtime = MakeTempDir("runtime");
  const ToolOutcome outcome = PublishTrip(dest, tmp, runtime);
  ASSERT_TRUE(outcome.ended);

  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_TRUE(fs::is_regular_file(dest / "Trip.exe"));
  std::string left;
  for (const fs::path& folder : {tmp, runtime})
    for (const auto& entry : fs::recursive_directory_iterator(folder)) left += entry.path().string() + "\n";
  EXPECT_EQ(left, "");
}

// A FIFO under the single file's name stays a FIFO (renamed over, what reads it would get nothing
// more), and the tool says why it wrote nothing.
TEST(PublishSafety, ASingleFileNeverReplacesAFifoUnderItsName) {
  const fs::path dest = MakeTempDir("dest");
  vl::test::MakeFifo(dest / "Trip.exe");
  const ToolOutcome outcome = PublishTrip(dest, MakeTempDir("tmp"), MakeTempDir("runtime"));
  ASSERT_TRUE(outcome.ended);

  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(outcome.err.find("is not a regular file"), std::string::npos) << outcome.err;
  EXPECT_TRUE(fs::is_fifo(dest / "Trip.exe"));
  std::string left;
  for (const auto& entry : fs::directory_iterator(dest))
    if (entry.path().filename() != "Trip.exe") left += entry.path().string() + "\n";
  EXPECT_EQ(left, "");
}

// Published again into the same folder, a show whose sound's copy was replaced by a FIFO meanwhile
// leaves the FIFO as it is, and the tool says why.
TEST(PublishSafety, ACopiedSoundNeverReplacesAFifoUnderItsName) {
  PublishShow show;
  show.Sound("tone.wav");
  show.AddAudio("tone.wav");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  const std::vector<std::string> args = {(show.dir / "My show.VLP").string(), "--purpose", "0", "--to",
                                         dest.string()};
  const vl::test::ToolRun first = vl::test::RunTool(VL_PUBLISH_PROGRAM, args);
  ASSERT_EQ(first.ExitCode, 0) << first.Said;
  fs::path copied;
  for (const auto& entry : fs::directory_iterator(dest))
    if (entry.path().extension() == ".WAV") copied = entry.path();
  ASSERT_FALSE(copied.empty()) << "the sound was not copied";
  fs::remove(copied);
  vl::test::MakeFifo(copied);

  const vl::test::ToolRun again = vl::test::RunTool(VL_PUBLISH_PROGRAM, args);
  EXPECT_NE(again.ExitCode, 0);
  EXPECT_NE(again.Said.find("is not a regular file"), std::string::npos) << again.Said;
  EXPECT_TRUE(fs::is_fifo(copied));
}

}  // namespace
