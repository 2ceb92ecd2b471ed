/*
 * Runs the slide-show output visitor from start to end on small projects built in temporary
 * folders, then reads back what it wrote: the published AUTOSHOW.VLP reloaded as a project, the
 * picture and audio files beside it, the payload packed into a single-file executable, and the
 * texts of the scripted dialogs. Each test builds a PublishShow, saves it, asks it for a visitor
 * with a purpose and a destination, may set the visitor's Settings, Progress, range or the
 * process-wide picture pixel cap, and calls Run. It then checks the result, the files and
 * FailureMessage. Tests that lower the cap read it first and restore it straight after Run, before
 * any assertion can return early. Progress objects are handed over as plain pointers, so they must
 * outlive the run.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "FramePlacementCases.h"
#include "JpegFixtures.h"
#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/SlideNodes_Prj.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"
#include "pool/kestroEssentials.h"
#include "publish/OutputProgress.h"
#include "publish/PrjVisitorOutput_Prj.h"
#include "publish/SingleFileFormat.h"
#include "publish/SingleFileOutput_Prj.h"

namespace fs = std::filesystem;
using vl::test::MakeTempDir;
using vl::test::PublishShow;
using vl::test::ReadFileBytes;
using vl::test::ScopedEnv;
using vl::test::WriteFileBytes;

namespace {

// Every failure text starts with this; tests check it as a prefix with rfind(kFailed, 0) == 0, not
// as the whole text.
constexpr const char* kFailed = "Slide show output failed. \r\n\r\n";

// Reloads the project file the run wrote into dest, so the checks see what the replayer would read
// rather than the visitor's objects in memory; the caller owns the result.
std::unique_ptr<TPrjDataSaved> LoadPublished(const fs::path& dest) {
  auto project = std::make_unique<TPrjDataSaved>();
  project->LoadFromIniFile((dest / "AUTOSHOW.VLP").string(), true);
  return project;
}

// The node kinds in order, so a test can compare the whole published sequence in one expectation.
std::vector<int> Kinds(const TPrjData& project) {
  std::vector<int> kinds;
  for (int i = 0; i < project.GetCount(); ++i) kinds.push_back(project.GetItem(i)->GetKind());
  return kinds;
}

// The picture files of a frame's picture objects, as stored.
std::vector<std::string> PictureFiles(const TVLNodeData* node) {
  std::vector<std::string> files;
  // For a node that is not a frame the cast gives null and the loop condition stops at once, so
  // audio nodes give an empty list.
  const auto* frame = dynamic_cast<const TFrameNodeData*>(node);
  for (int i = 0; frame && i < frame->GetObjectCount(); ++i)
    if (auto* image = dynamic_cast<TVLImageObject*>(frame->GetObject(i)))
      files.push_back(image->GetNormPict_FileName());
  return files;
}

// Counts the text objects left on a frame; 0 for any node that is not a frame.
int TextObjects(const TVLNodeData* node) {
  int count = 0;
  const auto* frame = dynamic_cast<const TFrameNodeData*>(node);
  for (int i = 0; frame && i < frame->GetObjectCount(); ++i)
    if (dynamic_cast<TVLTextObject*>(frame->GetObject(i))) ++count;
  return count;
}

// Gives a null QImage, width and height 0, when the file is missing or cannot be decoded, so size
// checks on it fail rather than crash.
QImage Decode(const fs::path& file) {
  return QImage(QString::fromStdString(file.string()));
}

// A show of every kind the output handles: an image slide, a frame with a text the replayer cannot
// draw and a plain one, an index slide, a template slide, the same song in two audio nodes, MIDI music
// and a last frame.
struct EveryKindShow : PublishShow {
  // The node order is fixed and the disk test depends on it: 0 image slide, 1 frame with two
  // texts, 2 index slide, 3 template slide, 4 and 5 the same song, 6 MIDI, 7 last frame. With the
  // MIDI node dropped there are seven published nodes, and the last frame becomes item 6.
  EveryKindShow() {
    Picture("beach.jpg", 640, 480, 0x3366CC, "JPG");
    Picture("bg.bmp", 320, 240, 0x228822, "BMP");
    Sound("song.mp3");
    WriteFileBytes(dir / "tune.mid", "MThd");
    // Frame and largest size are both 320 x 240, so the 640 x 480 beach picture is published at
    // half its size, which the Slide001.JPG check below expects.
    project->SetFrameWidth(320);
    project->SetFrameHeight(240);
    project->SetUseMaxSize(true);
    project->SetMaxWidth(320);
    project->SetMaxHeight(240);

    AddImage("beach.jpg");
    TFrameNodeData* frame = AddFrame("bg.bmp");
    // The first text is the one the replayer cannot draw and the second the plain one; the
    // published frame keeps exactly one text object.
    AddText(*frame, "Title", true, 10);
    AddText(*frame, "plain words", false, 60);
    Add(TVLNodeData::KindMenu);
    auto* slide = static_cast<TFrameNodeData*>(Add(TVLNodeData::KindSlide));
    // The template slide's first object is its background picture; giving it bg.bmp is why the
    // published slide lists a second, BMP, picture file.
    static_cast<TVLImageObject*>(slide->GetObject(0))->SetNormPict_FileName("bg.bmp");
    AddText(*slide, "Headline", true, 20);
    AddAudio("song.mp3");
    AddAudio("song.mp3");
    AddAudio("tune.mid");
    AddFrame("bg.bmp");
    Save();
  }
};

TEST(PublishVisitor, DiskOutputMakesAShowFolderThatNeedsNothingElse) {
  vl::test::ScopedScriptedDialogs dialogs;
  EveryKindShow show;
  const fs::path dest = MakeTempDir("dest");
  // PurposeDisk with the default player and autorun arguments: the replayer is copied and no
  // AUTORUN.INF is written.
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);

  ASSERT_TRUE(visitor->Run(false));

  EXPECT_EQ(ReadFileBytes(dest / "Start.exe"), PublishShow::kStandInReplayer);
  // The replayer's libraries and Qt settings travel with it, in their folders.
  for (const std::string& name : PublishShow::StandInLibraries())
    EXPECT_EQ(ReadFileBytes(dest / name), "stand-in " + name);
  // Both the program and its parameter come back wrapped in double quotes, built from dest with a
  // forward slash.
  EXPECT_EQ(visitor->RunProgram, "\"" + dest.string() + "/Start.exe\"");
  EXPECT_EQ(visitor->RunParameters, "\"" + dest.string() + "/AUTOSHOW.VLP\"");
  EXPECT_FALSE(fs::exists(dest / "AUTORUN.INF"));

  const auto out = LoadPublished(dest);
  // Image slide, index slide and template slide became frames; the MIDI music is gone.
  EXPECT_EQ(Kinds(*out), (std::vector<int>{10, 10, 10, 10, 13, 13, 10}));
  for (int i = 0; i < out->GetCount(); ++i) {
    SCOPED_TRACE(i);
    const TVLNodeData* node = out->GetItem(i);
    std::vector<std::string> files = PictureFiles(node);
    // The audio nodes' media files join the same list, so the bare-name, existence and
    // no-duplicate checks cover them too.
    if (node->GetKind() == TVLNodeData::KindAudio) files.push_back(node->GetMediaFilePath());
    // An index slide's background without picture stays without one.
    files.erase(std::remove(files.begin(), files.end(), std::string()), files.end());
    for (const std::string& file : files) {
      // A bare name means the published project only points at files beside it, so the folder can
      // be moved as a whole.
      EXPECT_EQ(file.find('/'), std::string::npos) << file << " is stored by its bare name";
      EXPECT_TRUE(fs::is_regular_file(dest / file)) << "\"" << file << "\"";
    }
    // Duplicates would mean two picture objects of one node share a file; the set's size must
    // equal the list's.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size())
        << "one file per picture";
  }
  // Texts with effects became pictures; the plain text stays for the replayer to draw.
  EXPECT_EQ(TextObjects(out->GetItem(1)), 1);
  // The template slide's headline was also drawn into its picture, leaving no text object.
  EXPECT_EQ(TextObjects(out->GetItem(3)), 0);

  // The index slide shows a linked picture of each slide after it, each in a file of its own.
  EXPECT_EQ(PictureFiles(out->GetItem(2)),
            (std::vector<std::string>{"", "Slide003_Image1.JPG", "Slide003_Image2.JPG"}));
  EXPECT_EQ(PictureFiles(out->GetItem(3)), (std::vector<std::string>{"Slide004.JPG", "Slide004_Image1.BMP"}));
  EXPECT_EQ(PictureFiles(out->GetItem(0)).at(0), "Slide001.JPG");
  // 640 x 480 shrunk by half into the 320 x 240 largest size.
  const QImage slide = Decode(dest / "Slide001.JPG");
  EXPECT_EQ(slide.width(), 320);
  EXPECT_EQ(slide.height(), 240);
  // Both audio nodes play the one copy, byte for byte the source.
  EXPECT_EQ(out->GetItem(4)->GetMediaFilePath(), "Audio_005.MP3");
  EXPECT_EQ(out->GetItem(5)->GetMediaFilePath(), "Audio_005.MP3");
  EXPECT_EQ(ReadFileBytes(dest / "Audio_005.MP3"), ReadFileBytes(show.dir / "song.mp3"));
  // No published name holds a character Windows forbids in file names, a backslash or a space.
  for (const auto& entry : fs::directory_iterator(dest)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find_first_of("?*:\"<>|\\ "), std::string::npos) << name;
    EXPECT_NE(name.rfind("Audio_006", 0), 0u) << "the song is copied once";
    EXPECT_NE(name.rfind("Music", 0), 0u) << "MIDI music is left out";
  }
  // A successful run shows no dialog at all.
  EXPECT_TRUE(dialogs->MessageTexts().empty());
}

TEST(PublishVisitor, EachPurposeWritesItsOwnSetOfFiles) {
  struct Case {
    std::uint8_t purpose;
    bool player, autorun;
    bool projectFile, audio, slidePicture, framePicture;
  };
  // One row per purpose: player and autorun are passed to the visitor, and the last four columns
  // say which of the project file, the audio copy and the two slide pictures must exist
  // afterwards.
  const Case cases[] = {
      {TPrjVisitorOutput::PurposeDisk, true, false, true, true, true, true},
      {TPrjVisitorOutput::PurposeCD, true, true, true, true, true, true},
      {TPrjVisitorOutput::PurposeGraphics, false, false, false, true, true, false},
      // The preview converts only what is neither BMP nor JPEG.
      {TPrjVisitorOutput::PurposePreview, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.purpose));
    vl::test::ScopedScriptedDialogs dialogs;
    PublishShow show;
    show.Picture("beach.jpg", 200, 150, 0x3366CC, "JPG");
    show.Picture("bg.png", 64, 48, 0x884400, "PNG");
    show.Sound("song.wav");
    show.AddImage("beach.jpg");
    show.AddFrame("bg.png");
    show.AddAudio("song.wav");
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    // The player and autorun columns are both inputs here and expectations below, for Start.exe,
    // its libraries and AUTORUN.INF.
    auto visitor = show.Visitor(c.purpose, dest, c.player, c.autorun);

    ASSERT_TRUE(visitor->Run(false));

    EXPECT_EQ(fs::exists(dest / "AUTOSHOW.VLP"), c.projectFile);
    EXPECT_EQ(fs::exists(dest / "Start.exe"), c.player);
    if (c.purpose == TPrjVisitorOutput::PurposePreview || c.player) {
      // The program that plays the output is there: the show's own replayer, or the program folder's.
      ASSERT_GE(visitor->RunProgram.size(), 2u);
      // RunProgram is quoted, so the quotes are stripped before asking whether the program file
      // exists.
      EXPECT_TRUE(fs::is_regular_file(visitor->RunProgram.substr(1, visitor->RunProgram.size() - 2)))
          << visitor->RunProgram;
    }
    for (const std::string& name : PublishShow::StandInLibraries())
      EXPECT_EQ(fs::exists(dest / name), c.player);
    // The song is the third node, hence Audio_003; Slide001 comes from the image node and Slide002
    // from the frame, whose picture may be JPEG or BMP depending on the purpose.
    EXPECT_EQ(fs::exists(dest / "Audio_003.WAV"), c.audio);
    EXPECT_EQ(fs::exists(dest / "Slide001.JPG"), c.slidePicture);
    EXPECT_EQ(fs::exists(dest / "Slide002.JPG") || fs::exists(dest / "Slide002.BMP"), c.framePicture);
    if (c.autorun)
      EXPECT_EQ(ReadFileBytes(dest / "AUTORUN.INF"), "[Autorun]\r\nOpen=\"Start.exe\"\r\n");
    else
      EXPECT_FALSE(fs::exists(dest / "AUTORUN.INF"));
    if (c.purpose == TPrjVisitorOutput::PurposePreview) {
      // The preview plays the JPEG and the song where they are; the PNG had to be converted.
      const auto out = LoadPublished(dest);
      EXPECT_EQ(PictureFiles(out->GetItem(0)).at(0), (show.dir / "beach.jpg").string());
      EXPECT_EQ(PictureFiles(out->GetItem(1)).at(0), "Slide002.BMP");
      EXPECT_EQ(out->GetItem(2)->GetMediaFilePath(), (show.dir / "song.wav").string());
    }
  }
}

// An HTML page's picture of a slide whose frame size is not the show's shows the slide where the
// replayer puts it: in the show's frame, on the project's frame colour.
TEST(PublishVisitor, AnHTMLPagePlacesTheSlideInTheShowsFrame) {
  // Each case gives the slide's frame size, the show's frame size and the rectangle where the
  // slide must land on the page.
  for (const vl::test::FramePlacementCase& c : vl::test::FramePlacementCases()) {
    SCOPED_TRACE(testing::Message() << c.frame.X << "x" << c.frame.Y << " in " << c.show.X << "x"
                                    << c.show.Y);
    vl::test::ScopedScriptedDialogs dialogs;
    PublishShow show;
    // The slide was made at its size, which it keeps when the show's frame size changes after.
    show.project->SetFrameWidth(c.frame.X);
    show.project->SetFrameHeight(c.frame.Y);
    show.project->Settings->ValueByName("FrameColor")->SetColor(0xFF0000);  // 0x00BBGGRR: blue
    // The pages' navigation buttons are copied beside them; their pictures do not matter here.
    for (const char* name : {"None.GIF", "Menu.GIF", "Prev.GIF", "Next.GIF", "Exit.GIF"})
      WriteFileBytes(vl::test::AppDir() / "Elements" / name, "GIF89a");
    // An empty file name leaves the frame without a picture, so its solid red background is all
    // that is drawn.
    TFrameNodeData* frame = show.AddFrame("");
    frame->SetFrameWidth(c.frame.X);
    frame->SetFrameHeight(c.frame.Y);
    auto* background = static_cast<TVLImageObject*>(frame->GetObject(0));
    background->SetBkgColor(0x0000FF);  // red
    background->SetSolid(true);
    // The show's size changes only after the frame got its own, which is how a slide ends up at a
    // size that is not the show's.
    show.project->SetFrameWidth(c.show.X);
    show.project->SetFrameHeight(c.show.Y);
    show.Save();
    const fs::path dest = MakeTempDir("html");
    ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeHTML, dest)->Run(false));

    const QImage page(QString::fromStdString((dest / "Slide001.JPG").string()));
    ASSERT_FALSE(page.isNull());
    // The page is as large as the larger of show and frame in each direction, so neither is cut
    // off.
    ASSERT_EQ(page.width(), std::max(c.show.X, c.frame.X));
    ASSERT_EQ(page.height(), std::max(c.show.Y, c.frame.Y));
    // JPEG colours are near, not exact: the strongest channel tells red from blue.
    const auto redAt = [&](int x, int y) {
      const QColor color = page.pixelColor(x, y);
      return color.red() > 200 && color.blue() < 60;
    };
    const auto blueAt = [&](int x, int y) {
      const QColor color = page.pixelColor(x, y);
      return color.blue() > 200 && color.red() < 60;
    };
    // The middle of the expected rectangle; with integer division a 0..320 span gives 160.
    const int midX = (c.place.Left + c.place.Right) / 2, midY = (c.place.Top + c.place.Bottom) / 2;
    EXPECT_TRUE(redAt(midX, midY));
    // Samples sit a few pixels inside the rectangle's edges, clear of the blur where JPEG mixes
    // red into blue.
    EXPECT_TRUE(redAt(c.place.Left + 4, c.place.Top + 4));
    EXPECT_TRUE(redAt(c.place.Right - 5, c.place.Bottom - 5));
    // Blue is only looked for on a side where the rectangle leaves a margin; at 0 there is none.
    if (c.place.Left > 0) {
      EXPECT_TRUE(blueAt(c.place.Left - 5, midY));
    }
    if (c.place.Top > 0) {
      EXPECT_TRUE(blueAt(midX, c.place.Top - 5));
    }
  }
}

TEST(PublishVisitor, FailuresAreReportedAndNothingPassesForSuccess) {
  struct Case {
    const char* what;
    // Gets the show before it is saved and the destination by reference, so a case can add nodes,
    // swap dest for another path or damage the program folder.
    std::function<void(PublishShow&, fs::path&)> arrange;
    std::string message;  // a piece of the failure text
  };
  const Case cases[] = {
      {"missing audio file", [](PublishShow& s, fs::path&) { s.AddAudio("gone.mp3"); },
       "Audio file \"gone.mp3\" not found in slide 2"},
      {"destination is a file",
       [](PublishShow&, fs::path& dest) {
         // The destination becomes a plain file, so no show folder can be made there.
         dest /= "taken";
         WriteFileBytes(dest, "x");
       },
       "taken"},
      {"replayer missing",
       [](PublishShow&, fs::path&) { fs::remove(vl::test::AppDir() / "Elements" / "Start.exe"); },
       "Start.exe"},
      {"replayer's libraries missing",
       [](PublishShow&, fs::path&) { fs::remove_all(vl::test::AppDir() / "Elements" / "StartLibs"); },
       "The replayer's libraries are missing"},
      {"library folder taken by a file",
       [](PublishShow&, fs::path& dest) { WriteFileBytes(dest / "StartLibs", "x"); }, "StartLibs"},
      {"picture cannot be written",
       [](PublishShow&, fs::path& dest) { fs::create_directories(dest / "Slide001.JPG" / "in the way"); },
       "Slide001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vl::test::ScopedScriptedDialogs dialogs;
    // The failure is shown in one message box, which this scripted answer closes.
    dialogs->AnswerMessage(vl::ModalResult::OK);
    PublishShow show;
    show.Picture("beach.jpg", 40, 30, 0x3366CC, "JPG");
    show.AddImage("beach.jpg");
    fs::path dest = MakeTempDir("dest");
    c.arrange(show, dest);
    show.Save();
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);

    // A failed run reports and then throws EAbort; it neither returns nor gives true.
    EXPECT_THROW(visitor->Run(false), EAbort);

    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_EQ(dialogs->MessageTexts()[0].rfind(kFailed, 0), 0u) << dialogs->MessageTexts()[0];
    EXPECT_NE(visitor->FailureMessage.find(c.message), std::string::npos) << visitor->FailureMessage;
    // The stored message and the one shown are the same text.
    EXPECT_EQ(visitor->FailureMessage, dialogs->MessageTexts()[0]);
    // A failed run leaves no project file for the replayer to play.
    EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  }
}

TEST(PublishVisitor, AWorkFolderThatCannotBeMadeFailsTheSingleFileRun) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  PublishShow show;
  show.Picture("beach.jpg", 40, 30, 0x3366CC, "JPG");
  show.AddImage("beach.jpg");
  show.Save();
  // No temporary folder can be had at all.
  ScopedEnv runtime("XDG_RUNTIME_DIR", "");
  ScopedEnv tmp("TMPDIR", (MakeTempDir("tmp") / "missing").string());
  const fs::path dest = MakeTempDir("dest");
  // The last true asks for the single-file executable, the same call the two-run test uses to get
  // My_show.exe.
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest, true, false, true);

  EXPECT_THROW(visitor->Run(false), EAbort);

  EXPECT_EQ(visitor->FailureMessage.rfind(kFailed, 0), 0u) << visitor->FailureMessage;
  // Failing before the work folder leaves the destination empty.
  EXPECT_TRUE(fs::is_empty(dest)) << "no executable is made";
}

// Runs `during` once, at the first step of the run it is given to.
class StepHook : public vl::OutputProgress {
 public:
  explicit StepHook(std::function<void()> during) : during_(std::move(during)) {}
  void StartMainJob(const std::string&, int) override {}
  void StartSubJob(const std::string&, int) override {}
  void Step() override {
    // std::exchange empties during_ before the old function is called, so the hook runs once even
    // if more steps come while it runs or after.
    if (during_) std::exchange(during_, nullptr)();
  }
  // Never cancels, so the outer run goes on after the hook.
  bool Cancelled() const override { return false; }
  void Finish() override {}

 private:
  std::function<void()> during_;
};

// The packed slides of a single-file executable, each with its picture's width.
std::map<std::string, int> PackedSlideWidths(const fs::path& exe) {
  // The whole executable is read into one string; the parsed entries' Offset and Size index into
  // that same string.
  const std::string image = ReadFileBytes(exe);
  const vl::singlefile::ParseResult parsed = vl::singlefile::ParsePayload(image);
  EXPECT_TRUE(parsed.Ok) << parsed.Error;
  std::map<std::string, int> widths;
  for (const vl::singlefile::PackedFile& file : parsed.Files) {
    // The project, the replayer, qt.conf and the libraries are skipped, so only the slide pictures
    // remain, keyed by their packed names.
    if (file.Name == "AUTOSHOW.VLP" || file.Name == "Start.exe" || file.Name == "qt.conf" ||
        file.Name.rfind("StartLibs/", 0) == 0)
      continue;
    // Each picture is decoded from the bytes in place; one that does not decode gets width 0.
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(image.data() + file.Offset),
                                            static_cast<int>(file.Size));
    widths[file.Name] = picture.width();
  }
  return widths;
}

// The second run starts inside the first one's first progress step, so both work folders exist at
// once; the widths 41 and 61 and the slide counts 1 and 3 tell whose files landed in which
// executable.
TEST(PublishVisitor, TwoSingleFileRunsAtOnceEachPackOnlyTheirOwnFiles) {
  vl::test::ScopedScriptedDialogs dialogs;
  WriteFileBytes(vl::test::AppDir() / "Elements" / "Extractor.exe", "STUB");
  PublishShow one;
  one.Picture("one.jpg", 41, 31, 0x3366CC, "JPG");
  one.AddImage("one.jpg");
  one.Save();
  PublishShow other;
  other.Picture("other.jpg", 61, 21, 0xCC6633, "JPG");
  for (int i = 0; i < 3; ++i) other.AddImage("other.jpg");
  other.Save();
  const fs::path oneDest = MakeTempDir("one");
  const fs::path otherDest = MakeTempDir("other");
  auto oneRun = one.Visitor(TPrjVisitorOutput::PurposeDisk, oneDest, true, false, true);
  auto otherRun = other.Visitor(TPrjVisitorOutput::PurposeDisk, otherDest, true, false, true);
  bool otherDone = false;
  // The lambda holds otherRun and otherDone by reference; both live until the end of the test.
  StepHook hook([&] { otherDone = otherRun->Run(false); });
  oneRun->Progress = &hook;

  ASSERT_TRUE(oneRun->Run(false));

  ASSERT_TRUE(otherDone);
  EXPECT_EQ(PackedSlideWidths(oneDest / "My_show.exe"), (std::map<std::string, int>{{"Slide001.JPG", 41}}));
  EXPECT_EQ(PackedSlideWidths(otherDest / "My_show.exe"),
            (std::map<std::string, int>{{"Slide001.JPG", 61}, {"Slide002.JPG", 61}, {"Slide003.JPG", 61}}));
  // Both work folders are gone.
  for (const auto& entry : fs::directory_iterator(ksEssentials().TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("VellumarkSingleFileWork"), std::string::npos)
        << entry.path();
}

TEST(PublishVisitor, TheSourceProjectIsNeverChanged) {
  vl::test::ScopedScriptedDialogs dialogs;
  EveryKindShow show;
  // Saves a copy under another name and puts FileName back as it was, so the two snapshots can
  // only differ if the run changed the project.
  const auto saved = [&show](const char* name) {
    const std::string file = show.project->FileName;
    show.project->SaveToIniFile((show.dir / name).string());
    show.project->FileName = file;
    return ReadFileBytes(show.dir / name);
  };
  const std::string before = saved("before.VLP");
  const int count = show.project->GetCount();
  const fs::path dest = MakeTempDir("dest");

  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false));

  // The run must add or remove no nodes, and the saved text before and after must match byte for
  // byte.
  EXPECT_EQ(show.project->GetCount(), count);
  EXPECT_EQ(saved("after.VLP"), before);
}

TEST(PublishVisitor, UnchangedBackgroundsAreCopiedByteForByte) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("photo.JPEG", 300, 200, 0x123456, "JPG");
  show.Picture("plain.bmp", 30, 20, 0x654321, "BMP");
  show.project->SetUseMaxSize(true);
  show.project->SetMaxWidth(100);
  show.project->SetMaxHeight(100);
  show.AddFrame("photo.JPEG");
  show.AddFrame("plain.bmp");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  // The pictures exceed the 100 x 100 largest size, yet with this setting they are still copied
  // unchanged.
  visitor->Settings.PreventGfxChange = true;

  ASSERT_TRUE(visitor->Run(false));

  // The source's extension is kept, in lower case: photo.JPEG becomes Slide001.jpeg and plain.bmp
  // becomes Slide002.bmp.
  EXPECT_EQ(ReadFileBytes(dest / "Slide001.jpeg"), ReadFileBytes(show.dir / "photo.JPEG"));
  EXPECT_EQ(ReadFileBytes(dest / "Slide002.bmp"), ReadFileBytes(show.dir / "plain.bmp"));
  const auto out = LoadPublished(dest);
  EXPECT_EQ(PictureFiles(out->GetItem(0)).at(0), "Slide001.jpeg");
}

// A camera photo taken turned is published upright, from a copy decoded at a scale chosen by the
// size it is seen at: stored 1600 x 1200 and seen 1200 x 1600, it fits 200 x 400 as 200 x 267, which
// the stored size would have let come from an eighth (150 x 200 seen) and stay too small.
TEST(PublishVisitor, TurnedBackgroundPhotosArePublishedUprightAtTheirFittedSize) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  // This case supplies both the orientation written into the file and what the upright check
  // expects to see.
  const vl::test::OrientationCase& quarterClockwise = vl::test::OrientationCases()[5];
  WriteFileBytes(show.dir / "turned.jpg",
                 vl::test::WithExifOrientation(vl::test::RgbJpeg(vl::test::CornerMarkedPicture(1600, 1200)),
                                               quarterClockwise.Orientation));
  show.project->SetUseMaxSize(true);
  show.project->SetMaxWidth(200);
  show.project->SetMaxHeight(400);
  show.AddFrame("turned.jpg");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);

  ASSERT_TRUE(visitor->Run(false));

  const std::string published = PictureFiles(LoadPublished(dest)->GetItem(0)).at(0);
  const vl::Bitmap32 slide = vl::Bitmap32::FromQImage(Decode(dest / published));
  // The published file is named by what the reloaded project stores, not assumed.
  vl::test::ExpectSeenUpright(slide, quarterClockwise, 267, 200, published);
}

// A panorama beyond the cap (a lowered cap stands for the machine's) placed on a slide as a picture of
// its own, not the background, is shrunk as it decodes to the size its object shows, not published as
// an error picture.
TEST(PublishVisitor, APanoramaBeyondTheCapOnASlideIsPublishedAtItsObjectsSize) {
  // Both a PNG and a JPEG panorama, since each is decoded by a different reader.
  for (const char* name : {"panorama.png", "panorama.jpg"}) {
    SCOPED_TRACE(name);
    vl::test::ScopedScriptedDialogs dialogs;
    PublishShow show;
    show.Picture("bg.bmp", 320, 240, 0x404040, "BMP");
    QImage panorama(1600, 1200, QImage::Format_RGB32);
    panorama.fill(qRgb(30, 90, 210));
    ASSERT_TRUE(panorama.save(QString::fromStdString((show.dir / name).string()), nullptr, 90));
    show.project->SetFrameWidth(320);
    show.project->SetFrameHeight(240);
    TFrameNodeData* frame = show.AddFrame("bg.bmp");
    // The new picture object is added next to the frame's background object; it is the frame's
    // second picture, files.at(1) below.
    auto* object = dynamic_cast<TVLImageObject*>(frame->AddObject(TVLObject::TypeImage, frame->GetObject(0)));
    ASSERT_NE(object, nullptr);
    object->SetNormPict_FileName(name);
    object->SetLeft(40);
    object->SetTop(30);
    object->SetWidth(160);
    object->SetHeight(120);
    object->SetShrinkToFit(true);
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
    const std::int64_t cap = vl::picture::MaxPicturePixels();
    // 1 << 18 is 262,144 pixels, far below the panorama's 1600 x 1200 = 1,920,000, so a whole
    // decode is refused.
    vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
    const bool published = visitor->Run(false);
    // Restored before any ASSERT can leave the test, so later tests see the machine's cap again.
    vl::picture::SetMaxPicturePixels(cap);

    ASSERT_TRUE(published);
    EXPECT_TRUE(visitor->UnreadPictures.Empty()) << visitor->UnreadPictures.NoticeText();
    const std::vector<std::string> files = PictureFiles(LoadPublished(dest)->GetItem(0));
    ASSERT_EQ(files.size(), 2u);
    const QImage picture = Decode(dest / files.at(1));
    // The 160 x 120 object is a tenth of 1600 x 1200 in each direction.
    EXPECT_EQ(picture.size(), QSize(160, 120)) << files.at(1);
    const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
    // A margin of 8 per channel allows for JPEG loss on the plain fill.
    EXPECT_NEAR(qRed(centre), 30, 8);
    EXPECT_NEAR(qGreen(centre), 90, 8);
    EXPECT_NEAR(qBlue(centre), 210, 8);
  }
}

// The editor's preview of a slide whose background is a PNG panorama beyond the cap shows it shrunk as it
// decodes, not as an error picture.
TEST(PublishVisitor, ThePreviewShowsABackgroundPanoramaBeyondTheCap) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  QImage panorama(1600, 1200, QImage::Format_RGB32);
  panorama.fill(qRgb(30, 90, 210));
  ASSERT_TRUE(panorama.save(QString::fromStdString((show.dir / "panorama.png").string()), "PNG"));
  show.project->SetFrameWidth(320);
  show.project->SetFrameHeight(240);
  show.AddFrame("panorama.png");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  // A preview without the player, as the preview row of the purpose table has.
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposePreview, dest, false);
  const std::int64_t cap = vl::picture::MaxPicturePixels();
  vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
  const bool shown = visitor->Run(false);
  vl::picture::SetMaxPicturePixels(cap);

  ASSERT_TRUE(shown);
  EXPECT_TRUE(visitor->UnreadPictures.Empty()) << visitor->UnreadPictures.NoticeText();
  const std::string file = PictureFiles(LoadPublished(dest)->GetItem(0)).at(0);
  // A preview may store a source's path as it is or a bare name beside the project, so both are
  // resolved.
  const fs::path path = fs::path(file).is_absolute() ? fs::path(file) : dest / file;
  const QImage picture = Decode(path);
  ASSERT_FALSE(picture.isNull()) << file;
  // The test accepts anything from the 320 x 240 frame's width up to 400.
  EXPECT_GE(picture.width(), 320) << file;
  EXPECT_LE(picture.width(), 400) << file;
  const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
  EXPECT_NEAR(qRed(centre), 30, 8);
  EXPECT_NEAR(qGreen(centre), 90, 8);
  EXPECT_NEAR(qBlue(centre), 210, 8);
}

// Processing only the graphics, a picture slide's panorama beyond the cap is written at the show's size.
TEST(PublishVisitor, GraphicsOnlyProcessingWritesAPanoramaBeyondTheCapAtTheShowsSize) {
  for (const char* name : {"panorama.png", "panorama.jpg"}) {
    SCOPED_TRACE(name);
    vl::test::ScopedScriptedDialogs dialogs;
    PublishShow show;
    QImage panorama(1600, 1200, QImage::Format_RGB32);
    panorama.fill(qRgb(30, 90, 210));
    ASSERT_TRUE(panorama.save(QString::fromStdString((show.dir / name).string()), nullptr, 90));
    show.project->SetFrameWidth(320);
    show.project->SetFrameHeight(240);
    show.project->SetUseMaxSize(true);
    show.project->SetMaxWidth(320);
    show.project->SetMaxHeight(240);
    show.AddImage(name);
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeGraphics, dest, false);
    const std::int64_t cap = vl::picture::MaxPicturePixels();
    vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
    const bool published = visitor->Run(false);
    vl::picture::SetMaxPicturePixels(cap);

    ASSERT_TRUE(published);
    EXPECT_TRUE(visitor->UnreadPictures.Empty()) << visitor->UnreadPictures.NoticeText();
    std::vector<fs::path> pictures;
    // Graphics-only output writes just the picture: no project file, no replayer, so the folder
    // holds exactly one file.
    for (const auto& entry : fs::directory_iterator(dest)) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    const QImage picture = Decode(pictures.at(0));
    EXPECT_EQ(picture.size(), QSize(320, 240)) << pictures.at(0);
    const QRgb centre = picture.pixel(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(qRed(centre), 30, 8);
    EXPECT_NEAR(qGreen(centre), 90, 8);
    EXPECT_NEAR(qBlue(centre), 210, 8);
  }
}

// Panoramas beyond what a whole decode may hold (a lowered cap stands for the machine's, so the files
// stay small) are shrunk as they decode and published at the show's size, not as error pictures.
TEST(PublishVisitor, PanoramasBeyondTheCapArePublishedAtTheShowsSize) {
  // With a largest size for the show's pictures, and with the slide's frame alone fitting them.
  for (const bool maxSize : {true, false}) {
    SCOPED_TRACE(maxSize ? "largest size" : "frame");
    vl::test::ScopedScriptedDialogs dialogs;
    PublishShow show;
    QImage panorama(1600, 1200, QImage::Format_RGB32);
    panorama.fill(qRgb(30, 90, 210));
    ASSERT_TRUE(panorama.save(QString::fromStdString((show.dir / "panorama.png").string()), "PNG"));
    ASSERT_TRUE(panorama.save(QString::fromStdString((show.dir / "panorama.jpg").string()), "JPG", 90));
    show.project->SetFrameWidth(320);
    show.project->SetFrameHeight(240);
    // With false the largest size is off and only the 320 x 240 frame fits the picture.
    show.project->SetUseMaxSize(maxSize);
    show.project->SetMaxWidth(320);
    show.project->SetMaxHeight(240);
    show.AddImage("panorama.png");
    show.AddImage("panorama.jpg");
    show.Save();
    const fs::path dest = MakeTempDir("dest");
    auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
    const std::int64_t cap = vl::picture::MaxPicturePixels();
    vl::picture::SetMaxPicturePixels(std::int64_t{1} << 18);
    const bool published = visitor->Run(false);
    vl::picture::SetMaxPicturePixels(cap);

    ASSERT_TRUE(published);
    EXPECT_TRUE(visitor->UnreadPictures.Empty());
    const std::unique_ptr<TPrjDataSaved> project = LoadPublished(dest);
    for (int slide = 0; slide < 2; ++slide) {
      const std::string file = PictureFiles(project->GetItem(slide)).at(0);
      const QImage picture = Decode(dest / file);
      EXPECT_EQ(picture.size(), QSize(320, 240)) << file;
      // 160, 120 is the centre of a 320 x 240 picture.
      const QRgb centre = picture.pixel(160, 120);
      EXPECT_NEAR(qRed(centre), 30, 8) << file;
      EXPECT_NEAR(qGreen(centre), 90, 8) << file;
      EXPECT_NEAR(qBlue(centre), 210, 8) << file;
    }
  }
}

TEST(PublishVisitor, TheProjectsLogoBesideItIsStampedOnSlides) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("bg.bmp", 100, 80, 0x0000FF, "BMP");
  show.Picture("logo.bmp", 10, 10, 0xFF0000, "BMP");
  show.project->SetFrameWidth(100);
  show.project->SetFrameHeight(80);
  TPropValueList& settings = *show.project->Settings;
  // The logo file is named relative to the project's folder; the three zero settings give the
  // placement the top-left check below expects.
  settings.ValueByName("UseCustomLogo")->SetBool(true);
  settings.ValueByName("LogoImageFileName")->SetString("logo.bmp");
  settings.ValueByName("LogoTransp")->SetInt(0);
  settings.ValueByName("LogoPlace")->SetInt(0);
  settings.ValueByName("LogoAlignment")->SetInt(0);
  show.AddFrame("bg.bmp");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  visitor->Settings.Format = 0;

  ASSERT_TRUE(visitor->Run(false));

  const QImage slide = Decode(dest / "Slide001.BMP");
  ASSERT_EQ(slide.size(), QSize(100, 80));
  // Masking drops the alpha byte; BMP is lossless, so the colours must match exactly.
  EXPECT_EQ(slide.pixel(2, 2) & 0xFFFFFF, 0xFF0000u) << "the logo in the top left corner";
  // 90, 70 lies outside the 10 x 10 logo, where the blue background remains.
  EXPECT_EQ(slide.pixel(90, 70) & 0xFFFFFF, 0x0000FFu);
}

TEST(PublishVisitor, AnInheritedFrameSizeIsPublishedAsTheShowsOwn) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("bg.bmp", 30, 20, 0x654321, "BMP");
  show.AddFrame("bg.bmp");
  show.project->Settings->ValueByName("InheritFrameSize")->SetInherited();
  show.Save();
  // The value is read before publishing, from a project whose saved file has no FrameWidth line,
  // as the next check proves.
  const std::string width = "FrameWidth=" + std::to_string(show.project->GetFrameWidth()) + "\r\n";
  ASSERT_EQ(ReadFileBytes(show.dir / "My show.VLP").find("FrameWidth="), std::string::npos);
  const fs::path dest = MakeTempDir("dest");

  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false));

  const std::string published = ReadFileBytes(dest / "AUTOSHOW.VLP");
  // The published file writes the inherited width out as a line of its own.
  EXPECT_NE(published.find(width), std::string::npos) << published;
  EXPECT_NE(published.find("FrameHeight="), std::string::npos);
}

TEST(PublishVisitor, APreviewRangeKeepsItsNodesWhenMusicInFrontIsDropped) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("a.png", 30, 20, 0x111111, "PNG");
  show.Picture("b.png", 30, 20, 0x222222, "PNG");
  WriteFileBytes(show.dir / "tune.midi", "MThd");
  show.AddFrame("a.png");
  show.AddAudio("tune.midi");
  show.AddFrame("a.png");
  show.AddFrame("b.png");
  show.AddFrame("a.png");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposePreview, dest);
  // Range ends are zero-based positions in the whole project, MIDI node included: nodes 2 and 3
  // are the a.png frame and the b.png frame.
  visitor->RangeFirst = 2;
  visitor->RangeLast = 3;

  ASSERT_TRUE(visitor->Run(true));

  const auto out = LoadPublished(dest);
  ASSERT_EQ(out->GetCount(), 2);
  // Nodes 3 and 4 of the whole project, named after their place in it.
  EXPECT_EQ(PictureFiles(out->GetItem(0)).at(0), "Slide003.BMP");
  EXPECT_EQ(PictureFiles(out->GetItem(1)).at(0), "Slide004.BMP");
  // Slide004 holds b.png's colour; had the range been counted after the MIDI node was dropped, it
  // would have taken the b.png and last a.png frames instead.
  EXPECT_EQ(Decode(dest / "Slide004.BMP").pixel(0, 0) & 0xFFFFFF, 0x222222u);
  EXPECT_FALSE(fs::exists(dest / "Slide001.BMP"));
  EXPECT_FALSE(fs::exists(dest / "Slide005.BMP"));
}

// Cancels once the given number of nodes are done.
class CancellingProgress : public vl::OutputProgress {
 public:
  // after is the number of steps after which Cancelled turns true; 1 stops after the first node.
  explicit CancellingProgress(int after) : after_(after) {}
  void StartMainJob(const std::string& name, int length) override {
    mainJob = name + " " + std::to_string(length);
  }
  // Records sub-job names, one per node started, so a test can see how far the run went.
  void StartSubJob(const std::string& name, int) override { subJobs.push_back(name); }
  void Step() override { ++steps; }
  bool Cancelled() const override { return steps >= after_; }
  void Finish() override { ++finished; }

  std::string mainJob;
  std::vector<std::string> subJobs;
  int steps = 0;
  int finished = 0;

 private:
  int after_;
};

// Three frames and a cancel after one: only Slide001 is made and Run returns false.
TEST(PublishVisitor, CancellingStopsAfterTheCurrentNodeWithoutAMessage) {
  vl::test::ScopedScriptedDialogs dialogs;
  PublishShow show;
  show.Picture("a.png", 30, 20, 0x111111, "PNG");
  for (int i = 0; i < 3; ++i) show.AddFrame("a.png");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  CancellingProgress progress(1);
  visitor->Progress = &progress;

  EXPECT_FALSE(visitor->Run(false));

  // The main job's name is followed by its length, here the three nodes.
  EXPECT_EQ(progress.mainJob, "Generating Slide Show 3");
  EXPECT_EQ(progress.subJobs, std::vector<std::string>{"Slide 1"});
  // Finish is called once even when the run is cancelled.
  EXPECT_EQ(progress.finished, 1);
  EXPECT_TRUE(fs::exists(dest / "Slide001.JPG"));
  EXPECT_FALSE(fs::exists(dest / "Slide002.JPG"));
  // No project file: the replayer would play the slides that were not made as missing ones.
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
  // Cancelling is not a failure: no stored message and no dialog.
  EXPECT_TRUE(visitor->FailureMessage.empty());
  EXPECT_TRUE(dialogs->MessageTexts().empty());
}

TEST(PublishVisitor, AMissingUserPaletteAbortsWithItsOwnMessage) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  PublishShow show;
  show.Picture("beach.jpg", 40, 30, 0x3366CC, "JPG");
  show.AddImage("beach.jpg");
  show.Save();
  const fs::path dest = MakeTempDir("dest");
  auto visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest);
  // This pair of settings calls for a user palette that the show does not have.
  visitor->Settings.ColourDepth = 0;
  visitor->Settings.ColourReduction = 2;
  // 1000 steps never come in a one-slide show; the progress is there only to count Finish.
  CancellingProgress progress(1000);
  visitor->Progress = &progress;

  // Unlike the failures above, this ends with false and no EAbort, and its message is the only one
  // shown.
  EXPECT_FALSE(visitor->Run(false));

  EXPECT_EQ(progress.finished, 1) << "the progress ends with the run";
  EXPECT_EQ(
      dialogs->MessageTexts(),
      std::vector<std::string>{
          "A bitmappicture with a 256-colour palette must be selected in \"Graphics/Color reduction\""});
  EXPECT_TRUE(visitor->FailureMessage.empty());
  EXPECT_FALSE(fs::exists(dest / "AUTOSHOW.VLP"));
}

// The factory gives a visitor for a known purpose and throws Exception for one it does not know.
TEST(PublishVisitor, ProducingAVisitorForAnUnknownPurposeIsAProgramError) {
  EXPECT_NE(ProduceVisitor(TPrjVisitorOutput::PurposePreview), nullptr);
  EXPECT_THROW(ProduceVisitor(5), Exception);
}

}  // namespace
