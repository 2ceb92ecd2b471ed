// Slides copied to the clipboard name their files in full, the frame objects' pictures as well as the
// slides' own files, so they show the same pictures wherever they are pasted; and an index slide pasted
// together with its slides keeps linking to them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "FakeEditStrip.h"
#include "TestEnvironment.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "editor/project/NodeClipboard_VL.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "model/VLObject_VL.h"

namespace fs = std::filesystem;

namespace {

void WritePicture(const fs::path& file, int width, int height, Qt::GlobalColor color) {
  fs::create_directories(file.parent_path());
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG"));
}

QImage Render(TVLNodeData& node) {
  std::unique_ptr<TInBitmap> bitmap = node.CreateBitmap(false);
  EXPECT_NE(bitmap, nullptr);
  return bitmap ? bitmap->ToQImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QColor At(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

// A project file beside its pictures, as a user saves one: a complex slide of 80 x 60 whose background
// (red) is stored by bare name and whose picture object (green, at 10,10) by a Windows-style path
// into a sub-folder.
const char* kSourceProject =
    "[Nodes]\nCount=1\n"
    "[Nodes0]\nKind=10\nFilePath=red.png\nInheritFrameSize=0\nFrameWidth=80\nFrameHeight=60\n"
    "ObjectCount=2\n"
    "[Nodes0 Object0]\nType=3\nWidth=80\nHeight=60\nIsBackground=1\nNormPictPathName=red.png\n"
    "[Nodes0 Object1]\nType=3\nLeft=10\nTop=10\nWidth=20\nHeight=20\nParentIdx=0\n"
    "NormPictPathName=pictures\\green.png\n"
    "[Settings]\nVersion=3\n";

TEST(NodeClipboardMediaPathsTest, AFrameSlidePastedIntoAnotherFolderOrANewProjectRendersAsTheSource) {
  const fs::path source = vl::test::MakeTempDir("source");
  WritePicture(source / "red.png", 80, 60, Qt::red);
  WritePicture(source / "pictures" / "green.png", 20, 20, Qt::green);
  vl::test::WriteFileBytes(source / "Source.VLP", kSourceProject);
  TPrjDataSaved project;
  project.LoadFromIniFile((source / "Source.VLP").string(), true);
  project.FileName = (source / "Source.VLP").string();
  ASSERT_EQ(project.GetCount(), 1);
  const QImage expected = Render(*project.GetItem(0));
  ASSERT_EQ(expected.size(), QSize(80, 60));
  EXPECT_EQ(At(expected, 5, 5), QColor(Qt::red));
  EXPECT_EQ(At(expected, 20, 20), QColor(Qt::green));

  const std::string text = NodesToClipboardText(project, {0});
  for (const std::string& target :
       {(vl::test::MakeTempDir("other") / "Target.VLP").string(), std::string()}) {
    FakeEditStrip strip;
    strip.Project().FileName = target;
    ASSERT_TRUE(PasteNodesText(strip, text)) << target;
    ASSERT_EQ(strip.Project().GetCount(), 1);
    const QImage pasted = Render(*strip.Project().GetItem(0));
    EXPECT_EQ(pasted, expected) << "pasted into \"" << target << "\"";
  }
}

// The files as the clipboard names them: of a picture slide, and of a complex slide's background and
// of the picture object on top of it.
struct CopiedPaths {
  std::string slide;
  std::string background;
  std::string picture;
};

TVLImageObject& ImageObject(const TVLNodeData& frame, int index) {
  return dynamic_cast<TVLImageObject&>(*static_cast<const TFrameNodeData&>(frame).GetObject(index));
}

CopiedPaths CopySlides(const std::string& projectFile, const std::string& stored) {
  FakeEditStrip strip;
  strip.Project().FileName = projectFile;
  strip.AddSlide("Picture", stored);
  std::unique_ptr<TVLNodeData> frame =
      TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, strip.Project().Settings.get(), nullptr);
  auto& frameNode = static_cast<TFrameNodeData&>(*frame);
  frameNode.AddObject(TVLObject::TypeImage, frameNode.GetObject(1));  // inside the border
  if (!stored.empty()) {
    ImageObject(*frame, 0).SetNormPict_FileName(stored);
    ImageObject(*frame, 2).SetNormPict_FileName(stored);
  }
  strip.Project().AddNode(std::move(frame));

  const std::string text = NodesToClipboardText(strip.Project(), {0, 1});
  // Copying leaves the slides themselves as they were.
  EXPECT_EQ(strip.Project().GetItem(0)->GetMediaFilePath(), stored);
  EXPECT_EQ(ImageObject(*strip.Project().GetItem(1), 0).GetNormPict_FileName(), stored);
  EXPECT_EQ(ImageObject(*strip.Project().GetItem(1), 2).GetNormPict_FileName(), stored);
  // Read back as a paste reads it, without resolving anything against the project pasted into.
  std::string error;
  const auto read = TPrjData::ReadNodesFromText(text, strip.Project().Settings.get(), error);
  EXPECT_EQ(error, "");
  if (read.size() != 2) return {};
  return {read[0]->GetMediaFilePath(), ImageObject(*read[1], 0).GetNormPict_FileName(),
          ImageObject(*read[1], 2).GetNormPict_FileName()};
}

TEST(NodeClipboardMediaPathsTest, EveryStoredPathIsCopiedUnderTheNameOfTheFileItNames) {
  const struct {
    const char* project;
    const char* stored;
    const char* copied;
  } cases[] = {
      {"/shows/Trip/Trip.VLP", "Beach.jpg", "/shows/Trip/Beach.jpg"},
      {"/shows/Trip/Trip.VLP", "media/Beach.jpg", "/shows/Trip/media/Beach.jpg"},
      {"/shows/Trip/Trip.VLP", "media\\Beach.jpg", "/shows/Trip/media/Beach.jpg"},
      // A file beside the project held in full must not come out bare either.
      {"/shows/Trip/Trip.VLP", "/shows/Trip/Beach.jpg", "/shows/Trip/Beach.jpg"},
      {"/shows/Trip/Trip.VLP", "/pictures/Beach.jpg", "/pictures/Beach.jpg"},
      {"/shows/Trip/Trip.VLP", "C:\\Pictures\\Beach.jpg", "C:\\Pictures\\Beach.jpg"},
      {"C:\\Shows\\Trip.VLP", "Beach.jpg", "C:/Shows/Beach.jpg"},
      {"/shows/Trip/Trip.VLP", "", ""},
      // A project never saved has no folder to resolve against: its paths go as they are.
      {"", "/pictures/Beach.jpg", "/pictures/Beach.jpg"},
      {"", "Beach.jpg", "Beach.jpg"},
  };
  for (const auto& c : cases) {
    const CopiedPaths copied = CopySlides(c.project, c.stored);
    EXPECT_EQ(copied.slide, c.copied) << c.project << " " << c.stored;
    EXPECT_EQ(copied.background, c.copied) << c.project << " " << c.stored;
    EXPECT_EQ(copied.picture, c.copied) << c.project << " " << c.stored;
  }
}

// From the fixture: an index slide whose picture (at 10,10, 40 x 30) links to the red complex slide
// after it; pasted after the second of three slides of another project.
TEST(NodeClipboardMediaPathsTest, AnIndexSlidePastedWithItsSlidesLinksToThePastedSlides) {
  TPrjDataSaved source;
  source.LoadFromIniFile((vl::test::DataDir() / "indexslide" / "Index.VLP").string(), true);
  ASSERT_EQ(source.GetCount(), 2);
  const QImage expected = Render(*source.GetItem(0));
  ASSERT_EQ(At(expected, 30, 25), QColor(Qt::red));  // the linked slide fills the picture

  const auto linkOf = [](TVLNodeData& node) {
    return dynamic_cast<TVLMediaObject&>(*static_cast<TFrameNodeData&>(node).GetObject(2)).GetNodeRefIdx();
  };
  const struct {
    std::vector<int> copied;
    int link;  // of the pasted index slide, which lands at 2
  } cases[] = {
      {{0, 1}, 3},  // pasted along: the link follows the pasted slide
      {{0}, -1},    // left behind: no link to whatever slide the target holds there
  };
  for (const auto& c : cases) {
    FakeEditStrip strip;
    strip.Project().Settings->AssignFrom(*source.Settings);  // the same frame size
    for (const char* name : {"A", "B", "C"}) strip.AddSlide(name);
    strip.SelectCurrent(1);
    ASSERT_TRUE(PasteNodesText(strip, NodesToClipboardText(source, c.copied)));
    ASSERT_EQ(strip.Project().GetCount(), 3 + static_cast<int>(c.copied.size()));
    TVLNodeData& menu = *strip.Project().GetItem(2);
    EXPECT_EQ(linkOf(menu), c.link) << c.copied.size();
    if (c.link != -1) {
      EXPECT_EQ(Render(menu), expected);
    }
  }
  // A number in the text beyond the pasted slides links nowhere.
  std::string text = NodesToClipboardText(source, {0, 1});
  const std::string link = "NodeRef=1";
  ASSERT_NE(text.find(link), std::string::npos) << text;
  text.replace(text.find(link), link.size(), "NodeRef=2");
  FakeEditStrip strip;
  for (const char* name : {"A", "B", "C"}) strip.AddSlide(name);
  ASSERT_TRUE(PasteNodesText(strip, text));
  EXPECT_EQ(linkOf(*strip.Project().GetItem(0)), -1);
}

}  // namespace
