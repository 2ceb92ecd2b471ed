/*
 * Tests the picture node: how its frame size follows the project until set, its values on the
 * built-in defaults, how stored frame sizes and old transition indexes are read, the bitmap it
 * draws, and pictures pasted from memory that are kept as files in a folder named for this
 * process. Every test starts from a project that SmallFrame in SetUp gives an 80 by 60 frame.
 * Nodes are either added with AddNodeOf or read from INI text through Read. PastedPictureNodeTest
 * reuses the same fixture for the pasted-picture cases.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "NodeTestSupport.h"
#include "model/GlobalDefaults_Prj.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace fs = std::filesystem;
using namespace vl::test;

namespace {

class ImageNodeTest : public ::testing::Test {
 protected:
  // The 80 and 60 that the tests expect come from this setup, so it must run before any node is
  // added.
  void SetUp() override { SmallFrame(project_); }

  // Reads node 0 of the INI text into a fresh picture node of the project.
  TImageNodeData* Read(const std::string& text, bool convert) {
    // The INI lives only in memory, and SetText fills it before the node reads its Nodes0 section.
    TFastMemIniFile ini("");
    ini.SetText(text);
    // The node is added to the project before it reads, so any value it inherits already comes
    // from the project's settings.
    auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
    // The convert flag is passed straight through; only the transition test sets it to true.
    node->LoadFromIni(ini, 0, convert, -1);
    return node;
  }

  TPrjDataSaved project_;
};

TEST_F(ImageNodeTest, FollowsTheProjectUntilSet) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  EXPECT_EQ(node->GetKind(), TVLNodeData::KindImage);
  EXPECT_EQ(node->GetFrameWidth(), 80);
  // While InheritFrameSize is still on, a change to the project reaches the node, so 80 becomes
  // 120.
  project_.SetFrameWidth(120);
  EXPECT_EQ(node->GetFrameWidth(), 120);
  // Setting the width on the node turns InheritFrameSize off, and both sizes are frozen from then
  // on.
  node->SetFrameWidth(50);
  EXPECT_FALSE(node->Props->ValueByName("InheritFrameSize")->GetBool());
  // The project's later 90 no longer reaches the node, which keeps 50 and the height of 60 it had
  // when the switch went off.
  project_.SetFrameWidth(90);
  EXPECT_EQ(node->GetFrameWidth(), 50);
  EXPECT_EQ(node->GetFrameHeight(), 60);  // frozen with the switch
}

TEST_F(ImageNodeTest, OnTheBuiltInDefaultsTakesTheirValues) {
  TDefaultPrjProperties* defaults = TDefaultPrjProperties::GetInstance();
  // The node is built on the built-in defaults rather than on a project's settings, so its width
  // is the defaults' FrameWidth.
  TImageNodeData node(defaults, true);
  EXPECT_EQ(node.GetFrameWidth(), defaults->ValueByName("FrameWidth")->GetInt());
  EXPECT_FALSE(node.Props->ValueByName("InheritFrameSize")->GetBool());
  EXPECT_FALSE(node.GetUseTimeOut());
  EXPECT_TRUE(node.GetWaitForNarration());
  EXPECT_FALSE(node.IsModified());
}

// A stored width of 0 or -1, or a height of -1, makes the node follow the project's 80 by 60 in
// both sizes even though InheritFrameSize=0; only the pair 50 by 40 is kept as stored.
TEST_F(ImageNodeTest, StoredEmptyFrameSizeFollowsTheProject) {
  const struct {
    const char* keys;
    int width, height;
  } cases[] = {
      {"FrameWidth=0\nFrameHeight=40\n", 80, 60},
      {"FrameWidth=-1\nFrameHeight=40\n", 80, 60},
      {"FrameWidth=50\nFrameHeight=-1\n", 80, 60},
      {"FrameWidth=50\nFrameHeight=40\n", 50, 40},
  };
  for (const auto& c : cases) {
    // Each case appends its own keys to a shared header that turns inheritance off.
    TImageNodeData* node = Read(std::string("[Nodes0]\nKind=6\nInheritFrameSize=0\n") + c.keys, false);
    EXPECT_EQ(node->GetFrameWidth(), c.width) << c.keys;
    EXPECT_EQ(node->GetFrameHeight(), c.height) << c.keys;
  }
}

// At version 2 with conversion on, the stored WipeIdx is mapped to a group and an index: 0 gives
// 0/2, 1 gives 1/3, 5 gives 1/7, 9 and -1 give 1/0, and 8 and 40 keep their index in group 1; the
// stored group of 7 is not kept. At version 3 the stored 7 and 5 stay as they are.
TEST_F(ImageNodeTest, OldProjectsConvertTheirTransition) {
  const struct {
    int version, stored, group, index;
  } cases[] = {
      {2, 0, 0, 2}, {2, 1, 1, 3},  {2, 2, 1, 2},   {2, 5, 1, 7}, {2, 8, 1, 8},
      {2, 9, 1, 0}, {2, -1, 1, 0}, {2, 40, 1, 40}, {3, 5, 7, 5},
  };
  for (const auto& c : cases) {
    // Conversion depends on the project's version, so it is set before each read.
    project_.SetVersion(c.version);
    TImageNodeData* node =
        Read("[Nodes0]\nKind=6\nInheritWipeIdx=0\nWipeGroupIdx=7\nWipeIdx=" + std::to_string(c.stored) + "\n",
             true);
    EXPECT_EQ(node->GetWipeGroupIdx(), c.group) << c.version << " " << c.stored;
    EXPECT_EQ(node->GetWipeIdx(), c.index) << c.version << " " << c.stored;
    EXPECT_FALSE(node->Props->ValueByName("InheritWipeIdx")->GetBool());
  }
}

TEST_F(ImageNodeTest, BitmapIsThePictureOrBlank) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  // Without a media file the node still draws a blank bitmap, 32 pixels wide.
  auto blank = node->CreateBitmap(false);
  EXPECT_EQ(blank->Width(), 32);
  node->SetMediaFilePath(WritePicture(7, 5, kGreen));
  auto picture = node->CreateBitmap(false);
  ASSERT_EQ(picture->Width(), 7);
  EXPECT_EQ(picture->Height(), 5);
  // Rgb ignores alpha, so the comparison is with the opaque green.
  EXPECT_EQ(Rgb(*picture, 3, 2), kGreen);
}

// ---- pasted pictures ----

class PastedPictureNodeTest : public ImageNodeTest {};

// Pasting writes the bitmap to a file whose folder name carries this process's id, clears
// ShortCut, sets InMemory and gives the node a fixed signature.
TEST_F(PastedPictureNodeTest, PasteSavesAPrivatePicture) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  node->SetShortCut(true);
  node->SetInMemoryPicture(vl::Bitmap32(4, 3, kBlue));
  const std::string file = node->GetMediaFilePath();
  // rfind with a start of 0 finds only a match at the start, so this checks that the path begins
  // with the pasted-pictures folder.
  EXPECT_EQ(file.rfind(TImageNodeData::PastedPicturesFolder(), 0), 0u);
  EXPECT_NE(file.find("VellumarkInMemoryPictures-" + std::to_string(::getpid()) + "/Picture"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(node->InMemory);
  EXPECT_FALSE(node->GetShortCut());
  EXPECT_EQ(node->GetSignature(), "Pasted from clipboard");
  auto picture = node->CreateBitmap(false);
  ASSERT_EQ(picture->Width(), 4);
  EXPECT_EQ(Rgb(*picture, 1, 1), kBlue);

  // An empty Bitmap32 is refused with EAssertionFailed.
  EXPECT_THROW(node->SetInMemoryPicture(vl::Bitmap32()), EAssertionFailed);
}

// Three kinds of copy are checked: a cloned picture node, a frame node made from it, and a clone
// of that frame node. Each one must get its own path under the pasted folder, holding the same
// bytes as its source.
TEST_F(PastedPictureNodeTest, ACopyKeepsItsOwnPastedPicture) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  node->SetInMemoryPicture(vl::Bitmap32(4, 3, kBlue));
  // A picture node copied, a frame node made from it, and that frame node copied.
  auto image = TVLNodeData::CloneNode(*node, project_.Settings.get(), &project_);
  auto frame = TFrameNodeData::CreateFromImageNode(*node, project_.Settings.get(), &project_);
  auto frameCopy = TVLNodeData::CloneNode(*frame, project_.Settings.get(), &project_);
  const std::pair<const TVLNodeData*, const TVLNodeData*> copies[] = {
      {node, image.get()}, {node, frame.get()}, {frame.get(), frameCopy.get()}};
  for (const auto& [source, copy] : copies) {
    EXPECT_TRUE(copy->InMemory);
    const std::string file = copy->GetMediaFilePath();
    EXPECT_NE(file, source->GetMediaFilePath());
    EXPECT_EQ(file.rfind(TImageNodeData::PastedPicturesFolder(), 0), 0u) << file;
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes(source->GetMediaFilePath()));
  }
}

TEST_F(PastedPictureNodeTest, AFailedCopyIsReported) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  node->SetInMemoryPicture(vl::Bitmap32(4, 3, kBlue));
  // Deleting the pasted file makes the file copy inside AssignFrom fail.
  fs::remove(node->GetMediaFilePath());
  auto copy = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project_.Settings.get(), &project_);
  try {
    copy->AssignFrom(*node);
    // Reached only if AssignFrom returned without throwing.
    FAIL() << "no error";
  } catch (const Exception& e) {
    // The message must start with the copy failure and the source path in the pasted folder.
    EXPECT_EQ(
        e.Message().rfind("Unable to copy file \"" + TImageNodeData::PastedPicturesFolder() + "Picture", 0),
        0u)
        << e.Message();
  }
}

TEST_F(PastedPictureNodeTest, CleaningRemovesOnlyThisProgramsPictures) {
  auto* node = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
  node->SetInMemoryPicture(vl::Bitmap32(2, 2, kBlue));
  // The pasted folder path ends in a separator, as the "Picture" concatenation above shows, so the
  // first parent_path only drops that separator and the second reaches the folder that holds every
  // process's folder; the sibling is named with id 1.
  const fs::path other = fs::path(TImageNodeData::PastedPicturesFolder()).parent_path().parent_path() /
                         "VellumarkInMemoryPictures-1";
  fs::create_directories(other);
  WriteFileBytes(other / "Picture1.bmp", "other");
  // Only this process's folder must go; the sibling's file has to survive.
  TImageNodeData::RemovePastedPictures();
  EXPECT_FALSE(fs::exists(TImageNodeData::PastedPicturesFolder()));
  EXPECT_TRUE(fs::exists(other / "Picture1.bmp"));
}

}  // namespace
