// A published show folder is what the replayer reads: its loader takes the project, the ring gets a
// player for every node, and every picture a frame names loads through the replayer's own loader.
#include <gtest/gtest.h>

#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TargaPictures.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/Bitmap32.h"
#include "replayer/LoadGfx_VL.h"
#include "replayer/div/RingBuilder.h"

namespace fs = std::filesystem;

namespace {

class KindPlayer : public TVLPlayer {
 public:
  KindPlayer(TVLNodeData* node, int index) : TVLPlayer(node, index) {}
};

class CountingFactory : public TPlayerFactory {
 public:
  std::unique_ptr<TVLPlayer> MakeFramePlayer(TVLNodeData* node, int index) override {
    made += "F";
    return std::make_unique<KindPlayer>(node, index);
  }
  std::unique_ptr<TVLPlayer> MakeAudioPlayer(TVLNodeData* node, int index) override {
    made += "A";
    return std::make_unique<KindPlayer>(node, index);
  }
  std::string made;
};

// Plays the show published to dest with its own replayer, offscreen and without sound, and expects it
// to end by itself after its last slide, with exit 0.
void ExpectPlaysToItsEnd(const fs::path& dest) {
  QProcess replayer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("SDL_AUDIODRIVER", "dummy");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // The show's stand-in Qt settings lead Qt to the show's own plugins, which hold no offscreen one.
  environment.insert("QT_PLUGIN_PATH", QLibraryInfo::path(QLibraryInfo::PluginsPath));
  environment.insert("VELLUMARK_APPDIR", QString::fromStdString(dest.string()));
  replayer.setProcessEnvironment(environment);
  replayer.setWorkingDirectory(QString::fromStdString(dest.string()));
  replayer.start(QString::fromStdString((dest / "Start.exe").string()),
                 {QString::fromStdString((dest / "AUTOSHOW.VLP").string()), "38406NoSplash"});
  ASSERT_TRUE(replayer.waitForStarted(10000));
  // A show stopped by a message would wait for its OK, unseen offscreen: the bound fails it.
  const bool ended = replayer.waitForFinished(60000);
  if (!ended) replayer.kill();
  ASSERT_TRUE(ended) << "the show ends after its last slide";
  EXPECT_EQ(replayer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(replayer.exitCode(), 0) << replayer.readAllStandardError().toStdString();
}

TEST(PublishReplay, AShowFolderLoadsInTheReplayerAndBuildsItsRing) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  show.Picture("beach.jpg", 400, 300, 0x3366CC, "JPG");
  show.Picture("bg.png", 320, 240, 0x228822, "PNG");
  show.Sound("song.mp3");
  show.project->SetFrameWidth(320);
  show.project->SetFrameHeight(240);
  show.AddImage("beach.jpg");
  TFrameNodeData* frame = show.AddFrame("bg.png");
  show.AddText(*frame, "Shadowed", true, 20);
  show.AddText(*frame, "Plain", false, 80);
  show.Add(TVLNodeData::KindMenu);
  auto* slide = static_cast<TFrameNodeData*>(show.Add(TVLNodeData::KindSlide));
  show.AddText(*slide, "Headline", true, 20);
  show.AddAudio("song.mp3");
  show.Save();
  const fs::path dest = vl::test::MakeTempDir("show");
  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeCD, dest, true, true)->Run(false));

  // As the replayer loads it: the project file beside the replayer.
  TPrjData project;
  project.LoadFromIniFile((dest / "AUTOSHOW.VLP").string(), true);
  CountingFactory factory;
  const TBuiltRing built = BuildRing(project, factory);

  EXPECT_EQ(factory.made, "FFFFA");
  EXPECT_FALSE(built.AudioOnly);
  EXPECT_EQ(built.Ring->Count(), 5);
  EXPECT_EQ(project.GetFrameWidth(), 320);
  for (int i = 0; i < project.GetCount(); ++i) {
    const auto* node = dynamic_cast<const TFrameNodeData*>(project.GetItem(i));
    for (int j = 0; node && j < node->GetObjectCount(); ++j) {
      auto* image = dynamic_cast<TVLImageObject*>(node->GetObject(j));
      if (image == nullptr || image->GetNormPict_FileName().empty()) continue;
      SCOPED_TRACE(image->GetNormPict_FileName());
      const std::string file = image->ResolvedFileName();
      ASSERT_TRUE(fs::is_regular_file(file));
      std::unique_ptr<TInBitmap> picture;
      ASSERT_NO_THROW(picture = LoadGfx(file));
      EXPECT_FALSE(picture->Empty());
    }
  }
}

// A valid PCM WAV file of silence, a tenth of a second long.
std::string SilentWav() {
  const auto u32 = [](std::uint32_t v) {
    return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
  };
  const auto u16 = [](std::uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8 & 0xFF)}; };
  const std::string samples(2 * 2205, '\0');
  return "RIFF" + u32(36 + samples.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
         u32(44100) + u16(2) + u16(16) + "data" + u32(samples.size()) + samples;
}

TEST(PublishReplay, TheReplayerPlaysAPublishedShowToItsEnd) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  fs::copy_file(VL_START_PROGRAM, vl::test::AppDir() / "Elements" / "Start.exe",
                fs::copy_options::overwrite_existing);
  show.Picture("a.png", 160, 120, 0x3366CC, "PNG");
  show.Picture("b.jpg", 320, 240, 0x228822, "JPG");
  vl::test::WriteFileBytes(show.dir / "tick.wav", SilentWav());
  show.project->SetFrameWidth(160);
  show.project->SetFrameHeight(120);
  show.project->SetUseTimeOut(true);
  show.project->SetTimeOutSecs(1);
  show.project->SetLoop(false);
  show.AddAudio("tick.wav");
  show.AddFrame("a.png");
  show.AddImage("b.jpg");
  show.Save();
  const fs::path dest = vl::test::MakeTempDir("show");
  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false));

  ExpectPlaysToItsEnd(dest);
}

// A template slide never opened holds no objects; it is published as its empty frame (the show's
// background colour over the frame) and the replayer plays the show on past it, to its end.
TEST(PublishReplay, ATemplateSlideNeverOpenedPlaysAsItsEmptyFrame) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  fs::copy_file(VL_START_PROGRAM, vl::test::AppDir() / "Elements" / "Start.exe",
                fs::copy_options::overwrite_existing);
  show.Picture("a.png", 160, 120, 0x3366CC, "PNG");
  show.Picture("b.jpg", 160, 120, 0x228822, "JPG");
  show.project->SetFrameWidth(160);
  show.project->SetFrameHeight(120);
  show.project->Settings->Value<"BkgColor">()->SetColor(0x00A0FF);
  show.project->SetUseTimeOut(true);
  show.project->SetTimeOutSecs(1);
  show.project->SetLoop(false);
  show.AddFrame("a.png");
  auto* slide = static_cast<TFrameNodeData*>(show.Add(TVLNodeData::KindSlide));
  slide->Objects().Clear();
  show.AddImage("b.jpg");
  show.Save();
  const fs::path dest = vl::test::MakeTempDir("show");
  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false));

  TPrjData published;
  published.LoadFromIniFile((dest / "AUTOSHOW.VLP").string(), true);
  ASSERT_EQ(published.GetCount(), 3);
  auto* empty = dynamic_cast<TFrameNodeData*>(published.GetItem(1));
  ASSERT_NE(empty, nullptr);
  ASSERT_GE(empty->GetObjectCount(), 1);
  auto* background = dynamic_cast<TVLImageObject*>(empty->GetObject(0));
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->GetIsBackground());
  EXPECT_EQ(background->GetBkgColor(), 0x00A0FF);
  EXPECT_EQ(background->Width(), 160);
  EXPECT_EQ(background->Height(), 120);

  ExpectPlaysToItsEnd(dest);
}

void ExpectTopRedBottomBlue(const vl::Bitmap32& picture) {
  ASSERT_GE(picture.Height(), 2);
  const vl::Color32 top = picture.Pixel(picture.Width() / 2, 0);
  const vl::Color32 bottom = picture.Pixel(picture.Width() / 2, picture.Height() - 1);
  EXPECT_GT(vl::RedOf(top), 200);
  EXPECT_LT(vl::BlueOf(top), 60);
  EXPECT_LT(vl::RedOf(bottom), 60);
  EXPECT_GT(vl::BlueOf(bottom), 200);
}

// Both origins, under all three names: the editor's load (what the previewer shows), the published
// picture and the replayer's load of it have the top row at the top.
TEST(PublishReplay, TargaPicturesOfEitherOriginStayTheRightWayUp) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  show.project->SetFrameWidth(8);
  show.project->SetFrameHeight(6);
  std::vector<std::string> names;
  for (const char* ext : {".tga", ".vst", ".afi"})
    for (const bool topLeft : {false, true}) {
      const std::string name = std::string(topLeft ? "topleft" : "bottomleft") + ext;
      vl::test::WriteFileBytes(show.dir / name, vl::test::TargaTopRedBottomBlue(topLeft));
      names.push_back(name);
      SCOPED_TRACE("editor: " + name);
      TGfxMachine machine;
      machine.LoadFromFile((show.dir / name).string());
      ASSERT_FALSE(machine.LoadFailed) << machine.LoadError;
      ExpectTopRedBottomBlue(*machine.Current);
      show.AddImage(name);
    }
  show.Save();
  const fs::path dest = vl::test::MakeTempDir("show");
  ASSERT_TRUE(show.Visitor(TPrjVisitorOutput::PurposeDisk, dest)->Run(false));
  TPrjData published;
  published.LoadFromIniFile((dest / "AUTOSHOW.VLP").string(), true);
  ASSERT_EQ(published.GetCount(), static_cast<int>(names.size()));
  for (int i = 0; i < published.GetCount(); ++i) {
    SCOPED_TRACE("published: " + names[static_cast<std::size_t>(i)]);
    auto* frame = dynamic_cast<TFrameNodeData*>(published.GetItem(i));
    ASSERT_NE(frame, nullptr);
    auto* background = dynamic_cast<TVLImageObject*>(frame->GetObject(0));
    ASSERT_NE(background, nullptr);
    std::unique_ptr<TInBitmap> picture;
    ASSERT_NO_THROW(picture = LoadGfx(background->ResolvedFileName()));
    ExpectTopRedBottomBlue(*picture);
  }
}

}  // namespace
