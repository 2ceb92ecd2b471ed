// A published show folder is what the replayer reads: its loader takes the project, the ring gets a
// player for every node, and every picture a frame names loads through the replayer's own loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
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

TEST(PublishReplay, AShowFolderLoadsInTheReplayerAndBuildsItsRing) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  show.Picture("beach.jpg", 400, 300, 0x3366CC, "JPG");
  show.Picture("bg.png", 320, 240, 0x228822, "PNG");
  vl::test::WriteFileBytes(show.dir / "song.mp3", std::string(100, 'm'));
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

}  // namespace
