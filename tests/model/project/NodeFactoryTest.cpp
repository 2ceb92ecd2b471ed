/*
 * Tests the static node factory on TVLNodeData. It maps integer kinds to node classes, picks a
 * kind from a file name's extension, builds nodes from media files and from saved node files, and
 * clones nodes. It also writes node files, which the tests read back through TFastMemIniFile.
 * Errors are checked either by their message text, caught through MessageOf, or by exception type.
 * Every node is parented to the project's Settings list, and the node files go into a temporary
 * directory made for the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestEnvironment.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

namespace {

// Runs fn and returns the message of the E it throws. If fn returns normally, the marker text
// comes back instead, so any Contains check on an expected error fails. Exceptions of other types
// propagate to the test.
template <class E>
std::string MessageOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const E& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class NodeFactoryTest : public ::testing::Test {
 protected:
  // Full path of name inside the fixture's temporary directory.
  std::string PathOf(const std::string& name) { return (dir / name).string(); }

  TPrjData project;
  // Initialised from project, which is declared above, so the Settings list already exists when
  // the pointer is taken.
  TPropValueList* parent = project.Settings.get();
  std::filesystem::path dir = vl::test::MakeTempDir("nodes");
};

TEST_F(NodeFactoryTest, KindsMapToClassesAndBack) {
  // Kinds 8, 9 and 13 all give TAudioNode. The other kinds each have their own class.
  const std::vector<std::pair<int, const char*>> known = {
      {4, "TMenuNodeData"}, {5, "TSlideNodeData"},  {6, "TImageNodeData"}, {8, "TAudioNode"},
      {9, "TAudioNode"},    {10, "TFrameNodeData"}, {13, "TAudioNode"},
  };
  for (const auto& [kind, name] : known) {
    SCOPED_TRACE(kind);
    const TVLNodeClass* nodeClass = TVLNodeData::ClassOfKind(kind);
    ASSERT_NE(nodeClass, nullptr);
    EXPECT_STREQ(nodeClass->Name, name);
    // The owner passed here must come back from GetOwner, and a fresh node must start unmodified.
    std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(kind, parent, &project);
    // A node's kind is its class's: audio nodes are 13 whatever kind made them.
    const int expectedKind = kind == 8 || kind == 9 ? 13 : kind;
    EXPECT_EQ(node->GetKind(), expectedKind);
    EXPECT_EQ(TVLNodeData::KindOfNode(*node), expectedKind);
    EXPECT_EQ(node->GetOwner(), &project);
    EXPECT_FALSE(node->IsModified());
  }
}

// Unknown kinds fail in one of three ways. Kind 0 raises an EProgError with the uninitialised
// text. Kinds 1, 2, 3, 7, 11 and 12 raise one from ClassOfKind itself. Kinds outside the table
// make ClassOfKind return nullptr, and CreateOfKind then refuses them with the can't-convert text.
TEST_F(NodeFactoryTest, KindsWithoutClassAreRefused) {
  EXPECT_TRUE(Contains(MessageOf<EProgError>([] { TVLNodeData::ClassOfKind(0); }), "464356 - Uninitialised"));
  for (int kind : {1, 2, 3, 7, 11, 12}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(Contains(MessageOf<EProgError>([&] { TVLNodeData::ClassOfKind(kind); }),
                         "6786586- Can't convert node kind"));
  }
  // 256 + 6 shows that a kind is not cut down to a byte: it does not turn into kind 6.
  for (int kind : {14, 255, 256 + 6, -2}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(TVLNodeData::ClassOfKind(kind), nullptr);
    EXPECT_TRUE(Contains(MessageOf<EProgError>([&] { TVLNodeData::CreateOfKind(kind, parent, nullptr); }),
                         "6786586- Can't convert node kind"));
  }
}

// A subclass declared here is unknown to the factory, so KindOfNode fails an assertion on it.
// Building a bare TVLNodeData fails the same way.
TEST_F(NodeFactoryTest, ClassesOutsideTheFactoryHaveNoKind) {
  struct StrayNode : TImageNodeData {
    using TImageNodeData::TImageNodeData;
  };
  StrayNode node(parent, true);
  EXPECT_THROW(TVLNodeData::KindOfNode(node), EAssertionFailed);
  EXPECT_THROW(TVLNodeData(parent, false), EAssertionFailed);
}

TEST_F(NodeFactoryTest, KindOfFileGoesByTheExtension) {
  // Only the last extension of the file name counts, and letter case is ignored: "a.VLN" gives 0
  // and "a.JPG" gives 6. An unknown or missing extension gives 6. A dot in a directory name
  // ("dir.mp3/x") is not taken as an extension. Both backslash and slash end a directory name.
  const std::vector<std::pair<const char*, int>> cases = {
      {"a.vln", 0},
      {"a.VLN", 0},
      {"a.bmp", 6},
      {"a.gif", 6},
      {"a.JPG", 6},
      {"a.mid", 13},
      {"a.WAV", 13},
      {"a.mp3", 13},
      {"a.vlm", 4},
      {"a.txt", 6},
      {"noext", 6},
      {"dir.mp3/x", 6},
      {"C:\\Music\\Tune.Mp3", 13},
      {"/music.d/tune.wav", 13},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(TVLNodeData::KindOfFile(name), kind) << name;
}

TEST_F(NodeFactoryTest, DroppedFilesBecomeNodesOfTheirKind) {
  struct Case {
    std::string file;
    int kind;
    std::string signature;
  };
  // The signature is the file name without its directory and without only its last extension:
  // "read.me.txt" gives "read.me".
  const std::vector<Case> cases = {
      {"/pictures/Photo.JPG", 6, "Photo"},
      {"/notes/read.me.txt", 6, "read.me"},
      {"/music/Tune.mp3", 13, "Tune"},
      {"C:\\Shows\\Menu.vlm", 4, "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TVLNodeData> node = TVLNodeData::ProduceNodeData(c.file, parent, &project);
    EXPECT_EQ(node->GetKind(), c.kind);
    EXPECT_EQ(node->GetMediaFilePath(), c.file);
    EXPECT_EQ(node->SourceFile, c.file);
    // A node made from a media file is not a shortcut. One read from a node file is, as the round
    // trip below shows.
    EXPECT_FALSE(node->GetShortCut());
    EXPECT_EQ(node->GetSignature(), c.signature);
  }
}

TEST_F(NodeFactoryTest, NodeFileRoundTripKeepsClassAndValues) {
  std::unique_ptr<TVLNodeData> original = TVLNodeData::CreateOfKind(10, parent, &project);
  original->SetMediaFilePath("/pictures/back.png");
  original->SetSignature("Title slide");
  original->Props->ValueByName("Description")->SetString("line one\r\nline two");
  original->Props->ValueByName("HideInMenu")->SetBool(true);
  const std::string file = PathOf("Title.vln");
  // The node is written as the section Nodes0, holding its Kind.
  original->SaveToNodeFile(file);

  TFastMemIniFile written(file);
  std::vector<std::string> sections;
  written.ReadSections(sections);
  // A frame node carries its objects (the background picture and its border) in its node file.
  EXPECT_EQ(sections, (std::vector<std::string>{"Nodes0", "Nodes0 Object0", "Nodes0 Object1"}));
  EXPECT_EQ(written.ReadInteger("Nodes0", "Kind", -1), 10);

  // The class comes from the stored Kind, not from the .vln extension. The node is marked as a
  // shortcut whose SourceFile is the node file.
  std::unique_ptr<TVLNodeData> read = TVLNodeData::ProduceNodeData(file, parent, &project);
  EXPECT_EQ(typeid(*read), typeid(TFrameNodeData));
  EXPECT_TRUE(read->GetShortCut());
  EXPECT_EQ(read->SourceFile, file);
  EXPECT_EQ(read->GetMediaFilePath(), "/pictures/back.png");
  EXPECT_EQ(read->GetSignature(), "Title slide");
  // The CR LF inside the description survives the save and the read.
  EXPECT_EQ(read->GetDescription(), "line one\r\nline two");
  EXPECT_TRUE(read->GetHideInMenu());
}

TEST_F(NodeFactoryTest, ANodeFileNamesPicturesBesideTheProjectInFull) {
  // A node file lies anywhere: a bare name would name a file beside the node file, not the project.
  project.FileName = PathOf("Show.VLP");
  std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(10, parent, &project);
  node->SetMediaFilePath(PathOf("back.png"));
  const std::string file = PathOf("Back.vln");
  node->SaveToNodeFile(file);

  TFastMemIniFile written(file);
  // The stored path is encoded. Decoded, it is the full path given, not a name taken relative to
  // Show.VLP.
  EXPECT_EQ(vl::DecodePropString(written.ReadString("Nodes0 Object0", "NormPictPathName", "")),
            PathOf("back.png"));
  // Saving leaves the node's owner unchanged.
  EXPECT_EQ(node->GetOwner(), &project);
}

// A node file written by hand with kind 9 loads as TAudioNode with kind 13. After a save, the file
// holds 13, so the old kind is gone.
TEST_F(NodeFactoryTest, AudioNodeOfAnOldKindIsWrittenBackAsAudioFile) {
  const std::string file = PathOf("Old.vln");
  // Raw bytes with CR LF line ends, written as a stored node file would be.
  vl::test::WriteFileBytes(file, "[Nodes0]\r\nKind=9\r\nFilePath=/music/old.mid\r\n");
  std::unique_ptr<TVLNodeData> node = TVLNodeData::ProduceNodeData(file, parent, nullptr);
  EXPECT_EQ(typeid(*node), typeid(TAudioNode));
  EXPECT_EQ(node->GetKind(), 13);
  node->SaveToNodeFile(file);
  EXPECT_EQ(TFastMemIniFile(file).ReadInteger("Nodes0", "Kind", -1), 13);
}

// Saving to an existing file replaces the whole file. Nothing from the first node is merged into
// the second.
TEST_F(NodeFactoryTest, SavingTwiceLeavesOnlyTheSecondNode) {
  const std::string file = PathOf("Twice.vln");
  std::unique_ptr<TVLNodeData> first = TVLNodeData::CreateOfKind(10, parent, nullptr);
  first->Props->ValueByName("HideInMenu")->SetBool(true);
  first->SetSignature("first");
  first->SaveToNodeFile(file);
  std::unique_ptr<TVLNodeData> second = TVLNodeData::CreateOfKind(6, parent, nullptr);
  second->SetMediaFilePath("/b.jpg");
  second->SaveToNodeFile(file);

  TFastMemIniFile written(file);
  EXPECT_EQ(written.ReadInteger("Nodes0", "Kind", -1), 6);
  // The first node's HideInMenu and Signature entries are absent, not left over.
  EXPECT_FALSE(written.ValueExists("Nodes0", "HideInMenu"));
  EXPECT_FALSE(written.ValueExists("Nodes0", "Signature"));
  EXPECT_EQ(vl::DecodePropString(written.ReadString("Nodes0", "FilePath", "")), "/b.jpg");
}

TEST_F(NodeFactoryTest, DamagedNodeFilesAreRefused) {
  const std::string noKind = PathOf("NoKind.vln");
  vl::test::WriteFileBytes(noKind, "[Nodes0]\r\nFilePath=a.jpg\r\n");
  // The file's fault, said as such: which file and what is wrong with it.
  EXPECT_EQ(MessageOf<ERuntimeError>([&] { TVLNodeData::ProduceNodeData(noKind, parent, nullptr); }),
            "The node file \"" + noKind + "\" is damaged: its slide has no kind. It was not opened.");
  const std::string badKind = PathOf("BadKind.vln");
  vl::test::WriteFileBytes(badKind, "[Nodes0]\r\nKind=300\r\n");
  EXPECT_EQ(MessageOf<ERuntimeError>([&] { TVLNodeData::ProduceNodeData(badKind, parent, nullptr); }),
            "The node file \"" + badKind +
                "\" is damaged: its slide is of the kind \"300\", which no slide has. It was not opened.");
  // A missing file is refused with an assertion failure, not with the runtime error given for
  // damaged contents.
  EXPECT_THROW(TVLNodeData::ProduceNodeData(PathOf("Missing.vln"), parent, nullptr), EAssertionFailed);
}

TEST_F(NodeFactoryTest, CloneCopiesEveryValueButTheKind) {
  std::unique_ptr<TVLNodeData> source = TVLNodeData::CreateOfKind(6, parent, &project);
  source->SetMediaFilePath("/p/a.jpg");
  source->SetSignature("A");
  source->SetShortCut(false);
  source->Props->ValueByName("Description")->SetString("about A");
  source->Props->ValueByName("HideInMenu")->SetBool(true);
  source->SetKind(99);  // a stray stored kind is not carried over

  // CloneNode builds the source's class and copies its values, but the kind comes from that class,
  // so 99 becomes 6. The owner is the one passed in, here nullptr.
  std::unique_ptr<TVLNodeData> copy = TVLNodeData::CloneNode(*source, parent, nullptr);
  EXPECT_EQ(typeid(*copy), typeid(TImageNodeData));
  EXPECT_EQ(copy->GetKind(), 6);
  EXPECT_EQ(copy->GetMediaFilePath(), "/p/a.jpg");
  EXPECT_EQ(copy->GetSignature(), "A");
  EXPECT_FALSE(copy->GetShortCut());
  EXPECT_EQ(copy->GetDescription(), "about A");
  EXPECT_TRUE(copy->GetHideInMenu());
  EXPECT_EQ(copy->GetOwner(), nullptr);
}

// A kind-13 node's bitmap is 32 by 32. Comparing the two corner pixels checks that the image is
// even at those two points only.
TEST_F(NodeFactoryTest, TheBaseBitmapIsABlank32By32Picture) {
  std::unique_ptr<TVLNodeData> node = TVLNodeData::CreateOfKind(13, parent, nullptr);
  std::unique_ptr<TInBitmap> bitmap = node->CreateBitmap(false);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 32);
  EXPECT_EQ(bitmap->Height(), 32);
  EXPECT_EQ(bitmap->Pixel(31, 31), bitmap->Pixel(0, 0));
}

}  // namespace
