/*
 * Exercises the slide clipboard end to end over FakeEditStrip. Copying puts the project writer's
 * own INI text of the selected slides under ClipboardFormat, cutting removes them as an undoable
 * step, and pasting reads that text back, inserting and selecting the slides after the current
 * one. A raw image pasted becomes an in-memory picture slide, and text without valid slides
 * inserts nothing and shows one message. Pasting asks no missing-file question, and saving copies
 * into the project's folder only a picture pasted in this run. Several tests share the system
 * clipboard, each copy replacing what an earlier test left there.
 */
#include "editor/project/NodeClipboard_VL.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "FakeEditStrip.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/project/ClipboardCommands_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/ModelHost.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "pool/FastIniFile.h"

namespace {

// Counts the missing-file questions the model asks.
class CountingHost : public vl::ModelHost {
 public:
  // Installs itself as the model host and keeps the host it replaced, which the destructor
  // restores. Hosts therefore unwind in scope order, and counting lasts only while the test's
  // local lives.
  CountingHost() : previous_(vl::InstallModelHost(this)) {}
  ~CountingHost() override { vl::InstallModelHost(previous_); }
  // Counts each question and answers false, so no file is ever located.
  bool LocateMissingFile(std::string&, const TPrjData*, const std::string&) override {
    ++asked;
    return false;
  }
  int asked = 0;

 private:
  vl::ModelHost* previous_;
};

// The project writer's own text of the nodes, numbered from 0.
std::string WriterText(TPrjDataSaved& project, const std::vector<int>& indexes) {
  TPrjIniFileSaver saver;
  saver.OpenFile();
  int written = 0;
  for (const int index : indexes) saver.VisitNodeAt(*project.GetItem(index), written++);
  saver.WriteNodeCount(written);
  return saver.Ini->GetText();
}

std::string ClipboardNodes() {
  // Takes the size explicitly, so zero bytes inside the data are kept.
  const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(ClipboardFormat());
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

TEST(NodeClipboardTest, CopyingNoneOrThreeSlidesPutsTheWritersBytes) {
  FakeEditStrip strip;
  for (const char* name : {"A", "B", "C", "D"})
    strip.AddSlide(name, std::string("/pictures/") + name + ".jpg");
  // The fifth node, made with kind 10, is part of the {0, 2, 4} case alongside the picture slides.
  strip.Project().AddNode(TVLNodeData::CreateOfKind(10, strip.Project().Settings.get(), nullptr));
  struct Case {
    std::vector<int> selected;
    int count;
  };
  for (const Case& c : {Case{{}, 0}, Case{{0, 2, 4}, 3}}) {
    // Sets the selection directly without SelectCurrent, so the current index stays -1.
    strip.selected = {c.selected.begin(), c.selected.end()};
    CopySelectedSlides(strip, false);
    const std::string copied = ClipboardNodes();
    EXPECT_EQ(copied, WriterText(strip.Project(), c.selected));
    // A default of -1 tells a missing Count apart from the empty selection's Count=0.
    TFastMemIniFile ini("", TFastMemIniFile::TStartEmpty{});
    ini.SetText(copied);
    EXPECT_EQ(ini.ReadInteger("Nodes", "Count", -1), c.count);
  }
  // Copy changes nothing: no slide goes, no step is recorded.
  EXPECT_EQ(strip.Project().GetCount(), 5);
}

TEST(NodeClipboardTest, ARelativePictureIsCopiedUnderItsFullName) {
  FakeEditStrip strip;
  strip.Project().FileName = "/shows/Trip/Trip.VLP";
  strip.AddSlide("Beach", "Beach.jpg");
  const std::string text = NodesToClipboardText(strip.Project(), {0});
  EXPECT_NE(text.find("/shows/Trip/Beach.jpg"), std::string::npos) << text;
  // The clipboard names the file resolved against /shows/Trip, while the slide keeps its relative
  // name.
  EXPECT_EQ(strip.Project().GetItem(0)->GetMediaFilePath(), "Beach.jpg");  // the slide itself keeps its name
}

TEST(NodeClipboardTest, PasteInsertsAfterTheCurrentSlideInOrderAndSelectsThem) {
  FakeEditStrip strip;
  for (const char* name : {"A", "B", "C"}) strip.AddSlide(name);
  strip.selected = {0, 2};
  CopySelectedSlides(strip, false);
  // A and C were copied; selecting B makes it current, so insertion lands at index 2: A B, then A
  // C, then C. The pasted pair then sits at indexes 2 and 3.
  strip.SelectCurrent(1);
  // Clearing the undo history makes the caption checked below the paste's own.
  strip.Document().ClearUndo();

  ASSERT_TRUE(PasteFromClipboard(&strip));
  EXPECT_EQ(strip.Signatures(), "A B A C C");
  EXPECT_EQ(strip.SelectedIndexes(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(strip.Project().GetItem(2)->GetShortCut());
  EXPECT_EQ(strip.Document().UndoActionCaption(), "&Undo 'Project -> Paste'");
}

TEST(NodeClipboardTest, CutRemovesTheSlidesAsAnUndoableStepAndPastesThemBack) {
  FakeEditStrip strip;
  for (const char* name : {"A", "B", "C"}) strip.AddSlide(name);
  strip.SelectCurrent(1);
  strip.Document().ClearUndo();
  // FakeEditStrip's delete resets the current index to -1, so InsertionIndex becomes 0 and the cut
  // slide returns at the front.
  CopySelectedSlides(strip, true);
  EXPECT_EQ(strip.Signatures(), "A C");
  EXPECT_EQ(strip.Document().UndoDescription(), "'Thumbnail -> Cut'");

  ASSERT_TRUE(PasteFromClipboard(&strip));  // no current slide: at the front
  EXPECT_EQ(strip.Signatures(), "B A C");
}

TEST(NodeClipboardTest, NodesWinOverAPictureOnTheClipboard) {
  FakeEditStrip strip;
  strip.AddSlide("Node");
  QMimeData both;
  const std::string text = NodesToClipboardText(strip.Project(), {0});
  both.setData(ClipboardFormat(), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  QImage red(8, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  both.setImageData(red);

  ASSERT_TRUE(PasteMimeData(strip, both));
  // Two slides with the same signature show the node text was pasted; the picture slide would be
  // signed differently.
  EXPECT_EQ(strip.Signatures(), "Node Node");
}

TEST(NodeClipboardTest, APastedPictureBecomesAPictureSlideOfItsOwnFile) {
  FakeEditStrip strip;
  strip.AddSlide("A");
  strip.SelectCurrent(0);
  QImage red(8, 6, QImage::Format_RGB32);
  red.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(red);

  // With A current, the picture is inserted at index 1.
  ASSERT_TRUE(PasteFromClipboard(&strip));
  ASSERT_EQ(strip.Project().GetCount(), 2);
  auto* pasted = dynamic_cast<TImageNodeData*>(strip.Project().GetItem(1));
  ASSERT_NE(pasted, nullptr);
  EXPECT_TRUE(pasted->InMemory);
  EXPECT_EQ(pasted->GetSignature(), "Pasted from clipboard");
  EXPECT_TRUE(std::filesystem::exists(pasted->GetMediaFilePath()));
  EXPECT_EQ(strip.SelectedIndexes(), (std::vector<int>{1}));

  // Copied and pasted again, it stays a pasted picture, so saving still keeps it beside the project.
  strip.selected = {1};
  CopySelectedSlides(strip, false);
  ASSERT_TRUE(PasteFromClipboard(&strip));
  EXPECT_TRUE(strip.Project().GetItem(2)->InMemory);
}

TEST(NodeClipboardTest, ClipboardTextWithoutSlidesInsertsNothingAndSaysSo) {
  const char* garbage[] = {
      "",
      "just some text",
      "[Nodes]\nCount=-1\n",
      "[Nodes]\nCount=99999999\n",
      "[Nodes]\nCount=1\n[Nodes0]\nKind=7\n",
      "[Nodes]\nCount=1\n[Nodes0]\nKind=0\n",
      "[Nodes]\nCount=1\n[Nodes0]\nKind=250\n",
      "[Nodes]\nCount=2\n[Nodes0]\nKind=6\n",  // the second node is missing
      "[Nodes]\nCount=1\n[Nodes0]\nKind=10\nInheritFrameSize=0\nFrameWidth=100000\nFrameHeight=600\n"
      "ObjectCount=0\n",
      "[Nodes]\nCount=1\n[Nodes0]\nKind=10\nObjectCount=1\n[Nodes0 Object0]\nType=3\nIsBackground=1\n"
      "Width=-50\nHeight=40\n",
  };
  for (const char* text : garbage) {
    vl::test::ScopedScriptedDialogs dialogs;
    // Each iteration scripts one OK answer and uses a fresh strip and dialog scope, so every text
    // must show exactly one message.
    dialogs->AnswerMessage(vl::ModalResult::OK);
    FakeEditStrip strip;
    strip.AddSlide("A");
    strip.Document().ClearUndo();
    // These cases include empty text, a negative or huge count, nodes missing, and negative or
    // very large sizes. None may insert a slide or leave an undo step.
    EXPECT_FALSE(PasteNodesText(strip, text)) << text;
    EXPECT_EQ(strip.Signatures(), "A") << text;
    EXPECT_FALSE(strip.Document().CanUndo()) << text;
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u) << text;
    EXPECT_NE(dialogs->MessageTexts()[0].find("no slides that can be pasted"), std::string::npos);
  }
}

TEST(NodeClipboardTest, PastedSlidesWithMissingFilesAskNothing) {
  // Installed before any paste, so every question the paste would ask is counted.
  CountingHost host;
  FakeEditStrip source;
  source.AddSlide("Gone", (vl::test::SandboxDir() / "gone.jpg").string());
  auto frame = TVLNodeData::CreateOfKind(10, source.Project().Settings.get(), nullptr);
  frame->SetMediaFilePath((vl::test::SandboxDir() / "gone too.jpg").string());
  source.Project().AddNode(std::move(frame));
  const std::string text = NodesToClipboardText(source.Project(), {0, 1});

  FakeEditStrip strip;
  ASSERT_TRUE(PasteNodesText(strip, text));
  EXPECT_EQ(strip.Project().GetCount(), 2);
  EXPECT_EQ(host.asked, 0);
}

// A picture pasted in this run is saved beside the project with it; the clipboard's text is outside
// input, and a path that only begins with the pasted-picture folder names some other file, which
// saving must not copy into the project's folder.
TEST(NodeClipboardTest, OnlyAPicturePastedInThisRunIsCopiedIntoTheProjectsFolder) {
  namespace fs = std::filesystem;
  // A name in the pasted-picture folder; writing the picture there makes it a real pasted picture
  // of this run.
  const fs::path pasted = TImageNodeData::NewPastedPictureName();
  const fs::path folder = pasted.parent_path();
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(QString::fromStdString(pasted.string()), "BMP"));
  const fs::path secret = vl::test::MakeTempDir("outside") / "Secret.bmp";
  vl::test::WriteFileBytes(secret, "the secret");
  // The same secret where the paths that climb out of the folder lead.
  const fs::path above = (folder / ".." / ".." / "Secret.bmp").lexically_normal();
  const fs::path beside = (folder / ".." / "Secret.bmp").lexically_normal();
  // Real copies of the outside file sit where the climbing paths resolve, so each refused case
  // names a readable file. An empty show folder can then only mean the path was refused.
  fs::copy_file(secret, above, fs::copy_options::overwrite_existing);
  fs::copy_file(secret, beside, fs::copy_options::overwrite_existing);
  fs::create_directories(folder / "sub");
  fs::create_symlink(secret, folder / "Link.bmp");
  struct Case {
    const char* what;
    std::string path;
    bool copied;
  };
  const Case cases[] = {
      {"a picture pasted in this run", pasted.string(), true},
      {"up out of the folder", folder.string() + "/../../Secret.bmp", false},
      {"down, then up out of the folder", folder.string() + "/sub/../../Secret.bmp", false},
      {"a link in the folder to a file elsewhere", (folder / "Link.bmp").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEditStrip source;
    source.AddSlide("Picture", c.path);
    const std::string text = NodesToClipboardText(source.Project(), {0});
    // The path must travel through the clipboard text as written, not resolved, for the save to
    // judge it.
    ASSERT_NE(text.find(c.path), std::string::npos) << text;

    FakeEditStrip strip;
    ASSERT_TRUE(PasteNodesText(strip, text));
    const fs::path show = vl::test::MakeTempDir("show");
    strip.Project().SaveToIniFile((show / "Show.VLP").string());
    std::vector<std::string> pictures;
    // Every file in the show folder other than the project file is a copied picture.
    for (const fs::directory_entry& entry : fs::directory_iterator(show))
      if (entry.path().filename() != "Show.VLP") pictures.push_back(vl::test::ReadFileBytes(entry.path()));
    if (c.copied) {
      ASSERT_EQ(pictures.size(), 1u);
      EXPECT_EQ(pictures[0], vl::test::ReadFileBytes(pasted));
    } else {
      EXPECT_TRUE(pictures.empty()) << "a file from outside was copied into the project's folder";
    }
  }
  // These copies lie outside the folders the test creates, so they are removed here.
  fs::remove(above);
  fs::remove(beside);
}

TEST(NodeClipboardTest, PasteWithoutProjectTellsTheUser) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  // A null strip makes the paste return false after a single message.
  EXPECT_FALSE(PasteFromClipboard(nullptr));
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
}

}  // namespace
