// The Repository browser: storing nodes under fresh numbers, listing the folder past damaged files,
// deleting only after the user agreed, and the lists' index of a view.
#include "editor/browsers/Repository_VL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>

#include "BrowserTestSupport.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/browsers/BrowserDelete_VL.h"
#include "editor/browsers/NodeIconView.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "pool/FastIniFile.h"
#include "pool/Trash.h"

namespace {

namespace fs = std::filesystem;

// Builds an image node from the default project properties and with no owner, so its picture path
// is stored exactly as given.
std::unique_ptr<TVLNodeData> ImageNode(const fs::path& picture, const std::string& signature) {
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::CreateOfKind(TVLNodeData::KindImage, TDefaultPrjProperties::GetInstance(), nullptr);
  node->SetMediaFilePath(picture.string());
  node->SetSignature(signature);
  return node;
}

// Each test gets a fresh temporary folder holding a 64 by 48 BMP that its stored nodes can point
// at.
class RepositoryTest : public testing::Test {
 protected:
  RepositoryTest() : pictures(vl::test::MakeTempDir("pictures")) {
    picture = pictures / "sunset.bmp";
    vl::test::WriteBmp(picture, 64, 48);
  }
  // A node file of an image node on the test picture, written into the repository folder.
  void StoreNodeFile(const fs::path& folder, int number, const std::string& signature) {
    // Creates the folder if it is missing and leaves an existing one as it is.
    fs::create_directories(folder);
    // Writes straight to "<number>.vln" without going through the counter, so tests can set up
    // numbers that are already taken.
    ImageNode(picture, signature)->SaveToNodeFile(folder.string() + "/" + std::to_string(number) + ".vln");
  }

  vl::test::ThumbnailRig rig;
  fs::path pictures;
  fs::path picture;
};

// The default repository lives in the application's data folder and creates it. The first node
// gets number 0, and the counter then holds 1. The listed item keeps the signature and picture
// path, records the .vln it came from and has a thumbnail.
TEST_F(RepositoryTest, TheFirstStoredNodeIsZeroInTheDataFolder) {
  TRepository repository;
  EXPECT_EQ(fs::path(repository.Folder()), vl::test::AppDir() / "Repository");
  EXPECT_TRUE(fs::is_directory(repository.Folder()));

  const std::string stored = repository.AddToRepository(*ImageNode(picture, "Sunset"));
  EXPECT_EQ(fs::path(stored), vl::test::AppDir() / "Repository" / "0.vln");
  EXPECT_EQ(TFastMemIniFile(repository.Folder() + "/Counter.dat").ReadInteger("", "Count", -1), 1);
  ASSERT_EQ(repository.Count(), 1);
  EXPECT_EQ(repository.Items(0)->NodeData()->GetSignature(), "Sunset");
  EXPECT_EQ(repository.Items(0)->NodeData()->GetMediaFilePath(), picture.string());
  EXPECT_EQ(repository.Items(0)->NodeData()->SourceFile, stored);
  EXPECT_FALSE(repository.Items(0)->Thumbnail().isNull());
}

// With no Counter.dat, 0.vln is already taken, so the new node must go to 1.vln and the old file's
// bytes stay unchanged.
TEST_F(RepositoryTest, AStoredNodeIsNeverOverwrittenWhenTheCounterFileIsLost) {
  const fs::path folder = vl::test::MakeTempDir("repo");
  StoreNodeFile(folder, 0, "Kept");
  const std::string keptBytes = vl::test::ReadFileBytes(folder / "0.vln");

  TRepository repository(folder.string(), nullptr);
  const std::string stored = repository.AddToRepository(*ImageNode(picture, "New"));

  EXPECT_EQ(fs::path(stored), folder / "1.vln");
  EXPECT_EQ(vl::test::ReadFileBytes(folder / "0.vln"), keptBytes);
  ASSERT_EQ(repository.Count(), 2);  // the folder was listed before the node was added
  EXPECT_EQ(repository.Items(0)->NodeData()->GetSignature(), "Kept");
  EXPECT_EQ(repository.Items(1)->NodeData()->GetSignature(), "New");
}

// The node names its picture by a bare name relative to the project file's folder. The stored copy
// must carry the full path, because the repository folder is elsewhere.
TEST_F(RepositoryTest, AProjectNodeKeepsItsPictureWhenStoredOutsideTheProjectFolder) {
  const fs::path show = vl::test::MakeTempDir("show");
  vl::test::WriteBmp(show / "beach.bmp", 32, 24);
  TPrjData project;
  project.FileName = (show / "Show.VLP").string();
  std::unique_ptr<TVLNodeData> node = ImageNode("beach.bmp", "Beach");  // stored as a bare name
  node->SetOwner(&project);

  TRepository repository(vl::test::MakeTempDir("repo").string(), nullptr);
  const std::string stored = repository.AddToRepository(*node);

  const std::unique_ptr<TVLNodeData> copy =
      TVLNodeData::ProduceNodeData(stored, TDefaultPrjProperties::GetInstance(), nullptr);
  EXPECT_EQ(copy->GetMediaFilePath(), (show / "beach.bmp").string());
  EXPECT_EQ(node->GetMediaFilePath(), "beach.bmp");  // the project's node is left alone
}

// Both the frame's background and its added image object are resolved against the project folder,
// including the backslash-separated relative path. The added object is read back at index 2.
TEST_F(RepositoryTest, AProjectComplexSlideKeepsEveryPictureWhenStoredOutsideTheProjectFolder) {
  const fs::path show = vl::test::MakeTempDir("show");
  vl::test::WriteBmp(show / "beach.bmp", 32, 24);
  fs::create_directories(show / "pictures");
  vl::test::WriteBmp(show / "pictures" / "shell.bmp", 8, 8);
  TPrjData project;
  project.FileName = (show / "Show.VLP").string();
  std::unique_ptr<TVLNodeData> node =
      TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, TDefaultPrjProperties::GetInstance(), nullptr);
  auto& frame = static_cast<TFrameNodeData&>(*node);
  frame.SetMediaFilePath("beach.bmp");  // the background, by bare name
  auto* shell = dynamic_cast<TVLImageObject*>(frame.AddObject(TVLObject::TypeImage, frame.GetObject(1)));
  shell->SetNormPict_FileName("pictures\\shell.bmp");
  node->SetOwner(&project);

  TRepository repository(vl::test::MakeTempDir("repo").string(), nullptr);
  const std::unique_ptr<TVLNodeData> copy = TVLNodeData::ProduceNodeData(
      repository.AddToRepository(*node), TDefaultPrjProperties::GetInstance(), nullptr);
  const auto& stored = static_cast<const TFrameNodeData&>(*copy);
  EXPECT_EQ(stored.GetMediaFilePath(), (show / "beach.bmp").string());
  EXPECT_EQ(dynamic_cast<TVLImageObject&>(*stored.GetObject(2)).GetNormPict_FileName(),
            (show / "pictures" / "shell.bmp").string());
  EXPECT_EQ(shell->GetNormPict_FileName(), "pictures\\shell.bmp");  // the project's slide is left alone
}

// Files 3 and 4 cannot be loaded: one has no node data at all and one has an unknown kind. Both
// are skipped, and the browser still counts as filled.
TEST_F(RepositoryTest, UnreadableFilesAreLeftOutWithOneMessageNamingThem) {
  const fs::path folder = vl::test::MakeTempDir("repo");
  StoreNodeFile(folder, 2, "Two");
  StoreNodeFile(folder, 10, "Ten");
  vl::test::WriteFileBytes(folder / "3.vln", "not a node at all");
  vl::test::WriteFileBytes(folder / "4.vln", "[Nodes0]\r\nKind=99\r\n");
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);

  TRepository repository(folder.string(), nullptr);
  repository.FillRepository();

  ASSERT_EQ(repository.Count(), 2);
  // Numeric order puts 2 before 10, although 10.vln would come first by text.
  EXPECT_EQ(repository.Items(0)->NodeData()->GetSignature(), "Two");  // by number, not by name
  EXPECT_EQ(repository.Items(1)->NodeData()->GetSignature(), "Ten");
  // A single error message lists every unreadable path and none of the good ones.
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  const std::string message = dialogs->MessageTexts()[0];
  EXPECT_EQ(dialogs->Recorded()[0].message.kind, vl::MsgKind::Error);
  EXPECT_NE(message.find((folder / "3.vln").string()), std::string::npos) << message;
  EXPECT_NE(message.find((folder / "4.vln").string()), std::string::npos) << message;
  EXPECT_EQ(message.find("2.vln"), std::string::npos) << message;
  EXPECT_TRUE(repository.Filled());
}

// One confirmation answer, and whether that answer should delete the selected node.
struct DeleteCase {
  const char* name;
  vl::ModalResult answer;
  bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
  *out << c.name;
}

// Adds parameters to the fixture, so each case also gets the test picture.
class RepositoryDeleteTest : public RepositoryTest, public testing::WithParamInterface<DeleteCase> {};

// Only item 0 is selected. The question must be asked exactly once, and the return value tells
// whether anything was deleted. On Yes, 0.vln goes to the trash, while 1.vln and the picture it
// refers to stay.
TEST_P(RepositoryDeleteTest, DeleteAsksFirstAndTrashesOnlyTheNodeFile) {
  const fs::path folder = vl::test::MakeTempDir("repo");
  StoreNodeFile(folder, 0, "Zero");
  StoreNodeFile(folder, 1, "One");
  TRepository repository(folder.string(), nullptr);
  repository.FillRepository();
  repository.SelectItem(0, true, Qt::NoModifier, false);
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(GetParam().answer);

  EXPECT_EQ(ConfirmDeleteSelected(repository), GetParam().deleted);

  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0], kDeleteThumbnailsQuestion);
  EXPECT_EQ(repository.Count(), GetParam().deleted ? 1 : 2);
  EXPECT_EQ(fs::exists(folder / "0.vln"), !GetParam().deleted);
  EXPECT_EQ(fs::exists(vl::HomeTrashDir() / "files" / "0.vln"), GetParam().deleted);
  EXPECT_TRUE(fs::exists(folder / "1.vln"));
  EXPECT_TRUE(fs::exists(picture));  // a stored node only refers to its picture
}

// Each case's name becomes the test name's suffix through the lambda.
INSTANTIATE_TEST_SUITE_P(Answers, RepositoryDeleteTest,
                         testing::Values(DeleteCase{"No", vl::ModalResult::No, false},
                                         DeleteCase{"Yes", vl::ModalResult::Yes, true}),
                         [](const testing::TestParamInfo<DeleteCase>& info) {
                           return std::string(info.param.name);
                         });

// No answer is queued, so any dialog would show up in Recorded; with nothing selected the command
// returns false without asking.
TEST_F(RepositoryTest, DeleteWithNothingSelectedAsksNothing) {
  const fs::path folder = vl::test::MakeTempDir("repo");
  StoreNodeFile(folder, 0, "Zero");
  TRepository repository(folder.string(), nullptr);
  repository.FillRepository();
  vl::test::ScopedScriptedDialogs dialogs;

  EXPECT_FALSE(ConfirmDeleteSelected(repository));
  EXPECT_TRUE(dialogs->Recorded().empty());
  EXPECT_EQ(repository.Count(), 1);
}

// Two repositories filled from the same folder hold separate view objects. IndexOfView matches the
// view object itself, so a view from the other list and a null pointer both give -1.
TEST_F(RepositoryTest, IndexOfViewIsMinusOneForAViewOfAnotherList) {
  const fs::path folder = vl::test::MakeTempDir("repo");
  StoreNodeFile(folder, 0, "Zero");
  StoreNodeFile(folder, 1, "One");
  TRepository repository(folder.string(), nullptr);
  TRepository other(folder.string(), nullptr);
  repository.FillRepository();
  other.FillRepository();

  EXPECT_EQ(repository.IndexOfView(repository.Items(0)), 0);
  EXPECT_EQ(repository.IndexOfView(repository.Items(1)), 1);
  EXPECT_EQ(repository.IndexOfView(other.Items(0)), -1);
  EXPECT_EQ(repository.IndexOfView(nullptr), -1);
}

}  // namespace
