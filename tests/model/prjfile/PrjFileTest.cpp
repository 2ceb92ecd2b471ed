/*
 * Tests for saving and loading project files. Each test builds a TPrjDataSaved in memory and
 * writes it with SaveToIniFile into a fresh temporary folder. It then checks the written bytes,
 * sections or values through TFastMemIniFile, or loads the file back and compares it. Golden
 * comparisons pin whole files, and FixSettings sets RandSeed before saving so the bytes repeat
 * from run to run. Other tests cover stored media paths, left-out inherited values, version
 * upgrades, stale temporaries, failed saves, pasted pictures answered through scripted dialogs,
 * single nodes written by TPrjIniFileSaver, and copies made with Assign.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace fs = std::filesystem;

namespace {

// Fixtures live under the folder the build passes in as VL_PRJFILE_FIXTURES; name is a path
// relative to it, such as "empty/Empty.VLP".
fs::path Golden(const std::string& name) {
  return fs::path(VL_PRJFILE_FIXTURES) / name;
}

// Compares written bytes with a golden file; VL_UPDATE_GOLDEN=1 rewrites the golden file instead.
void ExpectGolden(const fs::path& written, const std::string& golden) {
  const std::string bytes = vl::test::ReadFileBytes(written);
  // When the variable is exactly "1", the golden file is overwritten first, so the comparison
  // below passes by construction. Any other value, or none, only compares.
  if (const char* update = std::getenv("VL_UPDATE_GOLDEN"); update && std::string(update) == "1")
    vl::test::WriteFileBytes(Golden(golden), bytes);
  // The golden name is streamed on failure, so the report names the fixture that differed.
  EXPECT_EQ(bytes, vl::test::ReadFileBytes(Golden(golden))) << golden;
}

// Creates a node of the given kind whose parent properties are the project's Settings, sets its
// signature and moves it into the project. The raw pointer is taken before the move and stays
// usable while the project owns the node, so callers can go on configuring it.
TVLNodeData* AddNode(TPrjDataSaved& project, int kind, const std::string& signature) {
  auto node = TVLNodeData::CreateOfKind(kind, project.Settings.get(), &project);
  node->SetSignature(signature);
  TVLNodeData* added = node.get();
  project.AddNode(std::move(node));
  return added;
}

// Fixed settings, so that no drawn default reaches the file.
void FixSettings(TPrjDataSaved& project) {
  project.Settings->ValueByName("RandSeed")->SetInt(4711);
}

// Every node kind, media in the project's folder and elsewhere, quoted and multi-line text and an own
// element style. folder ends with '/'.
void BuildMixed(TPrjDataSaved& project, const std::string& folder) {
  FixSettings(project);
  project.SetLoop(true);
  project.SetFrameWidth(800);
  project.SetFrameHeight(600);
  project.SetInstPath("/srv/show");
  // The quotes and the comma test that a value needing quotes survives the write and the read; the
  // round-trip test asserts it comes back unchanged.
  project.SetAlternateTextCustom("Holiday, \"2026\"");
  auto headline = std::make_unique<TElementStyle>();
  headline->ElementKind = 1;
  headline->FontName = "Liberation Sans";
  headline->FontColor = 0x0000FF;
  headline->FontSize = 28;
  headline->FontStyle.Bold = true;
  headline->WipeIdx = 3;
  // Style slot 1 becomes an own style; the round-trip test finds it again with FindOwnStyle(1) and
  // checks its font name.
  project.Styles->SetStyle(1, std::move(headline));

  AddNode(project, TVLNodeData::KindImage, "Beach")->SetMediaFilePath(folder + "Beach.jpg");
  // The comma in the signature tests quoting, and the folder outside the project tests that a
  // foreign path is stored in full.
  AddNode(project, TVLNodeData::KindImage, "Hills, far")->SetMediaFilePath("/pictures/Hills.jpg");
  TVLNodeData* hidden = AddNode(project, TVLNodeData::KindImage, "Hidden");
  hidden->Props->ValueByName("HideInMenu")->SetBool(true);
  // A CR LF inside a value must come back unchanged; the round-trip test reads it from node 2, the
  // third node added here.
  hidden->Props->ValueByName("Description")->SetString("Line one\r\nLine two");
  // Object 0 shows a picture in the project's folder (objects keep full paths); a text object of two
  // lines hangs below the border.
  auto* frame = static_cast<TFrameNodeData*>(AddNode(project, TVLNodeData::KindFrame, "Frame"));
  frame->SetMediaFilePath(folder + "Sky.jpg");
  // The text object is added relative to object 1; the section tests show that a fresh frame
  // already holds objects 0 and 1.
  auto* text = static_cast<TVLTextObject*>(frame->AddObject(TVLObject::TypeText, frame->GetObject(1)));
  text->SetText("First line\r\nSecond line");
  AddNode(project, TVLNodeData::KindSlide, "Template");
  AddNode(project, TVLNodeData::KindMenu, "Index");
  AddNode(project, TVLNodeData::KindAudio, "Tune")->SetMediaFilePath("/music/Tune.mp3");
}

// Returns the section names as TFastMemIniFile reports them; the tests compare them with lists in
// text order.
std::vector<std::string> Sections(const fs::path& file) {
  TFastMemIniFile ini(file.string());
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  return sections;
}

TEST(PrjFileTest, EmptyProjectMatchesItsGoldenFile) {
  const fs::path file = vl::test::MakeTempDir("empty") / "Empty.VLP";
  TPrjDataSaved project;
  FixSettings(project);
  project.SaveToIniFile(file.string());
  ExpectGolden(file, "empty/Empty.VLP");
  // Even an empty project writes all five sections. '.' sorts before capitals, so ".styles" comes
  // first.
  EXPECT_EQ(Sections(file), (std::vector<std::string>{".styles", "Div", "Nodes", "Paths", "Settings"}));
  TFastMemIniFile ini(file.string());
  // The default -1 makes a missing key fail instead of passing as 0.
  EXPECT_EQ(ini.ReadInteger("Nodes", "Count", -1), 0);
}

TEST(PrjFileTest, MixedProjectIsWrittenAsGoldenAndReadBackUnchanged) {
  const fs::path folder = vl::test::MakeTempDir("mixed");
  const fs::path file = folder / "Show.VLP";
  {
    // The saving project is destroyed at the end of this block, before the golden comparison and
    // the reload, so nothing read later can come from it.
    TPrjDataSaved project;
    BuildMixed(project, folder.string() + "/");
    project.SaveToIniFile(file.string());
    // A successful save clears the modified mark and takes the target path as FileName.
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(project.FileName, file.string());
    // Only the file holds the bare name; the node keeps its full path.
    EXPECT_EQ(project.GetItem(0)->GetMediaFilePath(), folder.string() + "/Beach.jpg");
  }
  ExpectGolden(file, "mixed/Show.VLP");

  TPrjDataSaved loaded;
  loaded.LoadFromIniFile(file.string(), true);
  EXPECT_FALSE(loaded.IsModified());
  ASSERT_NE(loaded.Styles->FindOwnStyle(1), nullptr);
  EXPECT_EQ(loaded.Styles->FindOwnStyle(1)->FontName, "Liberation Sans");
  EXPECT_EQ(loaded.GetAlternateTextCustom(), "Holiday, \"2026\"");
  EXPECT_EQ(loaded.GetItem(2)->GetDescription(), "Line one\r\nLine two");
  const fs::path again = folder / "Again.VLP";
  loaded.SaveToIniFile(again.string());
  // Saving the loaded project must reproduce the first file byte for byte, so load and save
  // neither lose nor add anything for the mixed content.
  EXPECT_EQ(vl::test::ReadFileBytes(again), vl::test::ReadFileBytes(file));
}

TEST(PrjFileTest, SectionsAreSortedAsText) {
  const fs::path file = vl::test::MakeTempDir("order") / "Order.VLP";
  TPrjDataSaved project;
  FixSettings(project);
  // Twelve nodes give two-digit indices, so text order puts Nodes10 and Nodes11 before Nodes2.
  // Node 1 is a frame, so its two object sections follow Nodes1 directly.
  for (int i = 0; i < 12; ++i)
    AddNode(project, i == 1 ? TVLNodeData::KindFrame : TVLNodeData::KindImage, "n" + std::to_string(i));
  project.SaveToIniFile(file.string());
  EXPECT_EQ(Sections(file), (std::vector<std::string>{
                                ".styles", "Div", "Nodes", "Nodes0", "Nodes1", "Nodes1 Object0",
                                "Nodes1 Object1", "Nodes10", "Nodes11", "Nodes2", "Nodes3", "Nodes4",
                                "Nodes5", "Nodes6", "Nodes7", "Nodes8", "Nodes9", "Paths", "Settings"}));
}

TEST(PrjFileTest, OnlyMediaInTheProjectFolderItselfIsStoredByBareName) {
  const fs::path folder = vl::test::MakeTempDir("bare");
  const std::string dir = folder.string() + "/";
  // An upper-cased copy of the folder tests that the bare-name rule matches case exactly: c.jpg
  // under the upper-cased folder keeps its full path.
  std::string upper = dir;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Each case pairs the path set on a node with the FilePath expected in the file. Only a file
  // directly in the project folder loses its folder; a subfolder, a differently cased folder, an
  // already bare name and a foreign folder are kept as given.
  const struct {
    std::string media;
    std::string stored;
  } cases[] = {
      {dir + "a.jpg", "a.jpg"}, {dir + "sub/b.jpg", dir + "sub/b.jpg"},   {upper + "c.jpg", upper + "c.jpg"},
      {"d.jpg", "d.jpg"},       {"/elsewhere/e.jpg", "/elsewhere/e.jpg"},
  };
  TPrjDataSaved project;
  FixSettings(project);
  for (const auto& c : cases) AddNode(project, TVLNodeData::KindImage, "x")->SetMediaFilePath(c.media);
  project.SaveToIniFile(dir + "Paths.VLP");
  TFastMemIniFile ini(dir + "Paths.VLP");
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    // The stored value includes the surrounding quotes, and the default "?" makes a missing key
    // fail visibly.
    EXPECT_EQ(ini.ReadString("Nodes" + std::to_string(i), "FilePath", "?"), "\"" + cases[i].stored + "\"")
        << cases[i].media;
    // Saving changes only the file; each node keeps the path it was given.
    EXPECT_EQ(project.GetItem(i)->GetMediaFilePath(), cases[i].media);
  }
}

TEST(PrjFileTest, InheritedNodeValuesAreLeftOutUntilTheSwitchIsTurnedOff) {
  const fs::path folder = vl::test::MakeTempDir("inherit");
  TPrjDataSaved project;
  FixSettings(project);
  project.SetFrameWidth(1024);
  project.SetFrameHeight(768);
  AddNode(project, TVLNodeData::KindImage, "follows");
  // Setting only the width on node 1 turns its InheritFrameSize off, and its height is still
  // written, taken from the project's 768.
  static_cast<TImageNodeData*>(AddNode(project, TVLNodeData::KindImage, "own"))->SetFrameWidth(640);
  project.SaveToIniFile((folder / "Inherit.VLP").string());

  TFastMemIniFile ini((folder / "Inherit.VLP").string());
  std::vector<std::string> follows;
  ini.ReadSectionValues("Nodes0", follows);
  // A node that inherits everything writes only its kind and signature.
  EXPECT_EQ(follows, (std::vector<std::string>{"Kind=6", "Signature=\"follows\""}));
  std::vector<std::string> own;
  ini.ReadSectionValues("Nodes1", own);
  EXPECT_EQ(own, (std::vector<std::string>{"Kind=6", "Signature=\"own\"", "InheritFrameSize=0",
                                           "FrameWidth=640", "FrameHeight=768"}));
}

TEST(PrjFileTest, SavingWritesVersion3AndReplacesTheWholeFile) {
  const fs::path folder = vl::test::MakeTempDir("version");
  const fs::path file = folder / "Old.VLP";
  // The input is a version-2 file with an unknown section and node kind 9; loading it marks the
  // project modified.
  vl::test::WriteFileBytes(file,
                           "[Settings]\r\nVersion=2\r\nLoop=1\r\n\r\n[Stray]\r\nKey=1\r\n\r\n"
                           "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=9\r\nSignature=\"Tune\"\r\n\r\n");
  TPrjDataSaved project;
  project.LoadFromIniFile(file.string(), true);
  EXPECT_TRUE(project.IsModified());
  project.SaveToIniFile(file.string());
  const std::string first = vl::test::ReadFileBytes(file);
  TFastMemIniFile ini(file.string());
  // The save writes version 3, adds the InheritFrameSize setting, writes kind 9 as 13 (the audio
  // kind, by the visitor tests) and drops the unknown section.
  EXPECT_EQ(ini.ReadInteger("Settings", "Version", 0), 3);
  EXPECT_TRUE(ini.ValueExists("Settings", "InheritFrameSize"));
  EXPECT_EQ(ini.ReadInteger("Nodes0", "Kind", 0), 13);
  EXPECT_FALSE(ini.SectionExists("Stray"));
  // A second save must give the same bytes, so the upgraded output is stable.
  project.SaveToIniFile(file.string());
  EXPECT_EQ(vl::test::ReadFileBytes(file), first);
}

TEST(PrjFileTest, SavingRemovesTheProjectsTemporariesOfEndedSaves) {
  const fs::path folder = vl::test::MakeTempDir("leftovers");
  // The ended process id stands for a save that is over; the test's own pid stands for one still
  // running.
  const std::string dead = std::to_string(vl::test::EndedProcessId());
  const std::string live = std::to_string(::getpid());
  // Only this name is expected to go: a dot-prefixed temporary of Show.VLP carrying the ended id.
  // Each kept name differs from it in one part.
  const fs::path killed = folder / (".Show.VLP.tmp" + dead + "_0_4711");
  const fs::path kept[] = {
      folder / (".Show.VLP.tmp" + live + "_0_4711"),   // a save of a run still going
      folder / (".Other.VLP.tmp" + dead + "_0_4711"),  // another project's
      folder / (".Show.VLP.tmp" + dead + "x_0_4711"),  // not a name this program makes
      folder / ("Show.VLP.tmp" + dead + "_0_4711"),
  };
  vl::test::WriteFileBytes(killed, "[Settings]\r\n");
  for (const fs::path& file : kept) vl::test::WriteFileBytes(file, "x");
  // A directory with a matching name must survive, so the cleanup is expected to touch files only.
  const fs::path deadFolder = folder / (".Show.VLP.tmp" + dead + "_1_1");
  fs::create_directory(deadFolder);

  TPrjDataSaved project;
  project.SaveToIniFile((folder / "Show.VLP").string());
  EXPECT_TRUE(fs::exists(folder / "Show.VLP"));
  EXPECT_FALSE(fs::exists(killed));
  for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_directory(deadFolder));
}

TEST(PrjFileTest, FailedSaveKeepsTheOldFileTheNameAndTheModifiedMark) {
  const fs::path folder = vl::test::MakeTempDir("failed");
  const fs::path good = folder / "Good.VLP";
  TPrjDataSaved project;
  FixSettings(project);
  AddNode(project, TVLNodeData::KindImage, "one");
  project.SaveToIniFile(good.string());
  const std::string before = vl::test::ReadFileBytes(good);

  AddNode(project, TVLNodeData::KindImage, "two");
  // A plain file named NotAFolder makes the target's parent a file, so writing there must fail
  // with EStreamError.
  vl::test::WriteFileBytes(folder / "NotAFolder", "x");
  EXPECT_THROW(project.SaveToIniFile((folder / "NotAFolder" / "Show.VLP").string()), EStreamError);
  // After the failure the project is still modified and keeps its earlier FileName, and neither
  // the earlier file nor the blocking file has changed.
  EXPECT_TRUE(project.IsModified());
  EXPECT_EQ(project.FileName, good.string());
  EXPECT_EQ(vl::test::ReadFileBytes(good), before);
  EXPECT_EQ(vl::test::ReadFileBytes(folder / "NotAFolder"), "x");
}

TEST(PrjFileTest, SingleNodesAreWrittenWithoutProject) {
  const fs::path folder = vl::test::MakeTempDir("nodes");
  TPrjDataSaved project;
  const std::string dir = folder.string() + "/";
  // Only FileName is set, and no project save happens.
  project.FileName = dir + "Show.VLP";
  AddNode(project, TVLNodeData::KindImage, "a")->SetMediaFilePath(dir + "a.jpg");
  AddNode(project, TVLNodeData::KindFrame, "b");
  AddNode(project, TVLNodeData::KindAudio, "c");

  // Writes the first count nodes through a bare TPrjIniFileSaver, calling OpenFile, the visits and
  // CloseFile in that order. The Nodes section is written only when WriteNodeCount is called.
  const auto write = [&](const fs::path& file, int count, bool withCount) {
    TPrjIniFileSaver saver;
    saver.FileName = file.string();
    saver.OpenFile();
    for (int i = 0; i < count; ++i) saver.VisitNodeAt(*project.GetItem(i), i);
    if (withCount) saver.WriteNodeCount(count);
    saver.CloseFile();
  };
  write(folder / "One.VLN", 1, false);
  // Without WriteNodeCount, only the node's own section appears: no Settings, Paths or Nodes.
  EXPECT_EQ(Sections(folder / "One.VLN"), (std::vector<std::string>{"Nodes0"}));
  TFastMemIniFile one((folder / "One.VLN").string());
  EXPECT_EQ(one.ReadString("Nodes0", "FilePath", ""), "\"" + dir + "a.jpg\"");  // full path kept

  write(folder / "Clip.tmp", 3, true);
  EXPECT_EQ(
      Sections(folder / "Clip.tmp"),
      (std::vector<std::string>{"Nodes", "Nodes0", "Nodes1", "Nodes1 Object0", "Nodes1 Object1", "Nodes2"}));
  TFastMemIniFile clip((folder / "Clip.tmp").string());
  EXPECT_EQ(clip.ReadInteger("Nodes", "Count", 0), 3);
  // Node 2 was added as audio and is written with kind 13.
  EXPECT_EQ(clip.ReadInteger("Nodes2", "Kind", 0), 13);
}

// Four picture nodes, with node 3 pointing at a pasted bitmap in a separate temp folder; that node
// is held in memory and is not a shortcut. Each test saves the project into folder_.
class PastedPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = vl::test::MakeTempDir("show").string() + "/";
    pasted_ = (vl::test::MakeTempDir("pasted") / "Pasted1.bmp").string();
    vl::test::WriteFileBytes(pasted_, "pasted");
    FixSettings(project_);
    for (int i = 0; i < 4; ++i) AddNode(project_, TVLNodeData::KindImage, "n" + std::to_string(i));
    // node_ stays valid because project_ owns the node for the fixture's whole life.
    node_ = project_.GetItem(3);
    node_->SetMediaFilePath(pasted_);
    node_->SetInMemory(true);
    node_->SetShortCut(false);
  }

  std::string folder_;
  std::string pasted_;
  TPrjDataSaved project_;
  TVLNodeData* node_ = nullptr;
};

TEST_F(PastedPictureTest, PictureIsSavedBesideTheProject) {
  project_.SaveToIniFile(folder_ + "Show.VLP");
  // The pasted bitmap is copied beside the project as Picture4.bmp for node 3. The node then
  // points at that copy as a shortcut and is no longer in memory.
  EXPECT_EQ(vl::test::ReadFileBytes(folder_ + "Picture4.bmp"), "pasted");
  EXPECT_EQ(node_->GetMediaFilePath(), folder_ + "Picture4.bmp");
  EXPECT_FALSE(node_->InMemory);
  EXPECT_TRUE(node_->GetShortCut());
  TFastMemIniFile ini(folder_ + "Show.VLP");
  // The copy lies in the project folder, so it is stored by bare name.
  EXPECT_EQ(ini.ReadString("Nodes3", "FilePath", ""), "\"Picture4.bmp\"");
}

TEST_F(PastedPictureTest, AnExistingPictureIsReplacedOnlyOnYes) {
  // No must keep the old file and Yes must overwrite it. In both cases the node points at the
  // project-folder copy afterwards.
  const struct {
    vl::ModalResult answer;
    const char* content;
  } cases[] = {{vl::ModalResult::No, "old"}, {vl::ModalResult::Yes, "pasted"}};
  for (const auto& c : cases) {
    // Each round restores the existing file and the pasted in-memory state, because the previous
    // save changed both.
    vl::test::WriteFileBytes(folder_ + "Picture4.bmp", "old");
    node_->SetMediaFilePath(pasted_);
    node_->SetInMemory(true);
    // Scripted dialogs answer the single expected overwrite question with the case's answer and
    // record its text.
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(c.answer);
    project_.SaveToIniFile(folder_ + "Show.VLP");
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_NE(dialogs->MessageTexts()[0].find("Picture \"" + folder_ + "Picture4.bmp\" allready exists."),
              std::string::npos);
    EXPECT_EQ(vl::test::ReadFileBytes(folder_ + "Picture4.bmp"), c.content);
    EXPECT_EQ(node_->GetMediaFilePath(), folder_ + "Picture4.bmp");
  }
}

TEST_F(PastedPictureTest, AFailedCopyKeepsThePastedPictureAndSaves) {
  // Removing the source makes the copy fail. The message is answered with OK, the project file is
  // still written, and the node keeps its pasted path and stays in memory.
  fs::remove(pasted_);
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  project_.SaveToIniFile(folder_ + "Show.VLP");
  EXPECT_EQ(dialogs->MessageTexts(),
            (std::vector<std::string>{"Unable to save file \"" + folder_ + "Picture4.bmp\""}));
  EXPECT_EQ(node_->GetMediaFilePath(), pasted_);
  EXPECT_TRUE(node_->InMemory);
  EXPECT_TRUE(fs::exists(folder_ + "Show.VLP"));
}

TEST(PrjDataSavedTest, DeepCopyHoldsItsOwnNodesAndIsModified) {
  TPrjDataSaved source;
  BuildMixed(source, "/show/");
  source.FileName = "/show/Show.VLP";
  // The source is marked unmodified, so the copy's modified mark comes from Assign itself.
  source.SetModified(false);

  TPrjDataSaved copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.IsModified());
  EXPECT_FALSE(copy.Loading);
  EXPECT_EQ(copy.FileName, source.FileName);
  EXPECT_TRUE(copy.GetLoop());
  // The copy shares the source's Settings parent list, yet the own style in slot 1 is not carried
  // over.
  EXPECT_EQ(copy.Settings->ParentList, source.Settings->ParentList);
  EXPECT_EQ(copy.Styles->FindOwnStyle(1), nullptr);
  ASSERT_EQ(copy.GetCount(), source.GetCount());
  for (int i = 0; i < copy.GetCount(); ++i) {
    // Each node is a separate object owned by the copy and inheriting from the copy's Settings, so
    // changing the copy leaves the source as it was.
    EXPECT_NE(copy.GetItem(i), source.GetItem(i));
    EXPECT_EQ(copy.GetItem(i)->GetKind(), source.GetItem(i)->GetKind());
    EXPECT_EQ(copy.GetItem(i)->GetSignature(), source.GetItem(i)->GetSignature());
    EXPECT_EQ(copy.GetItem(i)->GetOwner(), &copy);
    EXPECT_EQ(copy.GetItem(i)->ParentProps, copy.Settings.get());
  }
  copy.SetLoop(false);
  EXPECT_TRUE(source.GetLoop());
}

TEST(PrjDataSavedTest, KindAndMusicQueries) {
  TPrjDataSaved project;
  AddNode(project, TVLNodeData::KindImage, "a");
  AddNode(project, TVLNodeData::KindAudio, "wav")->SetMediaFilePath("/m/a.wav");
  // The folder name contains a dot and the extension is upper case.
  AddNode(project, TVLNodeData::KindAudio, "mid")->SetMediaFilePath("/m.x/b.MIDI");
  AddNode(project, TVLNodeData::KindImage, "b");
  EXPECT_TRUE(project.HasNodeOfKind(TVLNodeData::KindAudio));
  EXPECT_FALSE(project.HasNodeOfKind(TVLNodeData::KindMenu));
  const struct {
    int index;
    bool music;
  } cases[] = {{0, false}, {2, false}, {3, true}, {99, true}};
  for (const auto& c : cases) EXPECT_EQ(project.HasMusicBefore(c.index), c.music) << c.index;
}

}  // namespace

namespace {

// The bundled show is what the project writer writes, so it reads back as it was meant.
TEST(PrjFileTest, TheBundledShowsWelcomeTextIsBoldAndTheShowRoundTrips) {
  const fs::path folder = vl::test::MakeTempDir("bundled");
  // The sample show is copied into a temp folder, so saving over it leaves the source tree alone.
  fs::copy(fs::path(VL_SAMPLES_DIR) / "Show", folder, fs::copy_options::recursive);
  const fs::path file = folder / "Show.VLP";
  const std::string original = vl::test::ReadFileBytes(file);
  TPrjDataSaved project;
  project.LoadFromIniFile(file.string(), true);
  auto* welcome = dynamic_cast<TFrameNodeData*>(project.GetItem(1));
  ASSERT_NE(welcome, nullptr);
  // The dynamic_cast checks and the asserts before them stop the test cleanly if node 1 is not a
  // frame or its object 2 is not text.
  auto* text = dynamic_cast<TVLTextObject*>(welcome->GetObject(2));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->Font.Bold);
  EXPECT_FALSE(text->Font.Italic);

  project.SaveToIniFile(file.string());
  // Saving over the copy must reproduce the sample byte for byte.
  EXPECT_EQ(vl::test::ReadFileBytes(file), original);
}

}  // namespace
