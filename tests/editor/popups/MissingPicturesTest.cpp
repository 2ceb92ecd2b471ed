// A project whose pictures are gone from where it names them, opened in the real main window: a file
// the editor finds by itself in their place (one of the same name beside the project, perhaps another
// person's) or one the person points to is named in one message after opening; the project then counts
// as changed, so Save keeps the file used now and Close asks, while the project file stays as it was
// until then. A name that leads to something that is no file (a device, a pipe) is said to be that.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FifoTraps.h"
#include "MainWindowFixture.h"
#include "PictureSlideFiles.h"
#include "TestEnvironment.h"
#include "editor/base/ConfirmF_Prj.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "model/gfx/Utils_VL.h"

namespace fs = std::filesystem;

namespace {

constexpr QRgb kMine = qRgb(200, 0, 0);
constexpr QRgb kTheirs = qRgb(0, 0, 200);

using vl::test::WritePicture;
using vl::test::WriteProject;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What the message after opening says of one missing picture and the file in its place.
std::string Replaced(const fs::path& missing, const fs::path& standIn) {
  return "\"" + missing.string() + "\"\n    is replaced by \"" + standIn.string() + "\"";
}

// My picture, gone from where the project names it, and another person's of the same name beside the
// project.
struct SameNameFiles {
  explicit SameNameFiles(const char* folder) : root(vl::test::MakeTempDir(folder)) {}
  fs::path root;
  fs::path mine = root / "mine" / "01 Strand.bmp";
  fs::path theirs = root / "theirs" / "01 Strand.bmp";
  fs::path project = root / "theirs" / "Show.VLP";
};

class MissingPicturesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The question where a picture went is the editor's own three-button box: answered as a person
    // clicks it, from what the test queued; one the test did not expect fails it (and is declined).
    QObject::connect(&person_, &QTimer::timeout, [this] {
      auto* box = dynamic_cast<TConfirmForm*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      questions_.push_back(box->MessageLabel->text().toStdString());
      if (buttons_.empty()) {
        ADD_FAILURE() << "Unexpected question: " << questions_.back();
        box->Button3->click();
        return;
      }
      QPushButton* TConfirmForm::*button = buttons_.front();
      buttons_.pop_front();
      (box->*button)->click();
    });
    person_.start(5);
  }
  // The folder last pointed to is the program run's; a later test starts without it.
  void TearDown() override {
    person_.stop();
    TVLUtils::LastPickedFolder.clear();
    MainWindowTest::TearDown();
  }

  // The next question is answered with the button (Button2 "Yes", Button3 "No").
  void AnswerQuestion(QPushButton* TConfirmForm::*button) { buttons_.push_back(button); }
  // The questions asked since the test last looked.
  std::vector<std::string> NewQuestions() { return std::exchange(questions_, {}); }

  // File > Open as a person uses it; the boxes it shows are answered from what the test queued after
  // the file's name.
  void Open(const fs::path& file) {
    dialogs->AnswerFile({true, {file.string()}, 1});
    Act(TCommandId::PrjOpen)->trigger();
  }
  // Queues the file for File > Open, to come before the answers queued next.
  void QueueOpen(const fs::path& file) { dialogs->AnswerFile({true, {file.string()}, 1}); }
  void OpenQueued() { Act(TCommandId::PrjOpen)->trigger(); }
  // File > Open of a project whose opening tells of pictures in place of missing ones: the message is
  // answered OK.
  void OpenToldOfReplacements(const fs::path& file) {
    QueueOpen(file);
    dialogs->AnswerMessage(vl::ModalResult::OK);
    OpenQueued();
  }

  // The messages shown since the test last asked.
  std::vector<std::string> NewMessages() {
    const std::vector<std::string> texts = dialogs->MessageTexts();
    std::vector<std::string> fresh(texts.begin() + static_cast<std::ptrdiff_t>(seen_), texts.end());
    seen_ = texts.size();
    return fresh;
  }

  // The colour in the middle of the strip's thumbnail of the first slide, once it is the wanted one
  // (or when the wait ends).
  QRgb ThumbnailColour(QRgb wanted) {
    TPrjView* view = Form().ProjectView();
    if (view == nullptr || view->List().Count() == 0) return 0;
    TVLNodeIconView& slide = *view->List().Items(0);
    const auto middle = [&]() -> QRgb {
      const QImage& image = slide.Thumbnail();
      return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) | 0xFF000000u;
    };
    vl::test::ServeUntil([&] { return middle() == (wanted | 0xFF000000u); }, 5);
    return middle();
  }

  // The project as the editor shows it: open, and its file.
  std::string OpenProjectFile() const {
    const TPrjView* view = session->MainForm().ProjectView();
    return view ? view->Project().FileName : std::string();
  }

 private:
  std::size_t seen_ = 0;
  QTimer person_;
  std::deque<QPushButton * TConfirmForm::*> buttons_;
  std::vector<std::string> questions_;
};

TEST_F(MissingPicturesTest, APictureOfTheSameNameBesideTheProjectIsNamedAndTheFileStaysAsItWas) {
  const SameNameFiles files("same-name");
  const auto& [root, mine, theirs, project] = files;
  WritePicture(mine, kMine);
  WritePicture(theirs, kTheirs);
  WriteProject(project, mine.string());
  const std::string stored = vl::test::ReadFileBytes(project);
  fs::rename(mine, root / "mine" / "01 Strand (old).bmp");

  // Each opening tells once which file stands in for the missing one.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    OpenToldOfReplacements(project);
    ASSERT_EQ(OpenProjectFile(), project.string());
    const std::vector<std::string> told = NewMessages();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(Contains(told[0], Replaced(mine, theirs))) << told[0];
    EXPECT_EQ(ThumbnailColour(kTheirs), kTheirs | 0xFF000000u);
    EXPECT_EQ(vl::test::ReadFileBytes(project), stored);

    // Close asks whether to keep the file used now; No leaves the project file as it was.
    dialogs->AnswerMessage(vl::ModalResult::No);
    Act(TCommandId::PrjClose)->trigger();
    EXPECT_EQ(Form().ProjectView(), nullptr);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{"Save changes to the current project?"});
    EXPECT_EQ(vl::test::ReadFileBytes(project), stored);
  }
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST_F(MissingPicturesTest, SaveKeepsThePictureUsedNowAndTheNextOpeningSaysNothing) {
  const SameNameFiles files("kept");
  const auto& [root, mine, theirs, project] = files;
  WritePicture(theirs, kTheirs);
  WriteProject(project, mine.string());
  OpenToldOfReplacements(project);
  ASSERT_EQ(NewMessages().size(), 1u);

  Act(TCommandId::PrjSave)->trigger();
  Act(TCommandId::PrjClose)->trigger();
  ASSERT_EQ(Form().ProjectView(), nullptr);
  Open(project);
  ASSERT_EQ(OpenProjectFile(), project.string());
  EXPECT_EQ(ThumbnailColour(kTheirs), kTheirs | 0xFF000000u);
  Act(TCommandId::PrjClose)->trigger();
  EXPECT_EQ(NewMessages(), std::vector<std::string>{});
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST_F(MissingPicturesTest, APicturePointedToWhenAskedIsNamedAndCloseOffersToKeepIt) {
  const fs::path root = vl::test::MakeTempDir("asked");
  const fs::path gone = root / "gone" / "pic.bmp";
  const fs::path moved = root / "moved" / "renamed.bmp";
  const fs::path project = root / "show" / "Show.VLP";
  WritePicture(moved, kMine);
  WriteProject(project, gone.string());
  const std::string stored = vl::test::ReadFileBytes(project);

  QueueOpen(project);
  AnswerQuestion(&TConfirmForm::Button2);
  dialogs->AnswerFile({true, {moved.string()}, 1});
  dialogs->AnswerMessage(vl::ModalResult::OK);
  OpenQueued();
  ASSERT_EQ(OpenProjectFile(), project.string());
  const std::vector<std::string> asked = NewQuestions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(Contains(asked[0], "\"" + gone.string() + "\" associated with Slide number 1 was not found"))
      << asked[0];
  const std::vector<std::string> told = NewMessages();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(Contains(told[0], Replaced(gone, moved))) << told[0];
  EXPECT_EQ(ThumbnailColour(kMine), kMine | 0xFF000000u);
  EXPECT_EQ(vl::test::ReadFileBytes(project), stored);

  // Close asks; Yes saves the picture's new place, so the next opening asks nothing.
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  Act(TCommandId::PrjClose)->trigger();
  ASSERT_EQ(Form().ProjectView(), nullptr);
  EXPECT_EQ(NewMessages(), std::vector<std::string>{"Save changes to the current project?"});
  Open(project);
  ASSERT_EQ(OpenProjectFile(), project.string());
  EXPECT_EQ(ThumbnailColour(kMine), kMine | 0xFF000000u);
  EXPECT_EQ(NewMessages(), std::vector<std::string>{});
  EXPECT_EQ(NewQuestions(), std::vector<std::string>{});
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

TEST_F(MissingPicturesTest, ManyPicturesInPlaceOfMissingOnesAreListedUpToTenAndCounted) {
  const fs::path root = vl::test::MakeTempDir("many");
  const fs::path project = root / "show" / "Show.VLP";
  const auto name = [](int i) { return "pic" + std::to_string(100 + i) + ".bmp"; };
  std::string nodes;
  for (int i = 0; i < 12; ++i) {
    WritePicture(root / "show" / name(i), kTheirs);
    nodes += "[Nodes" + std::to_string(i) + "]\r\nKind=6\r\nFilePath=\"" +
             (root / "gone" / name(i)).string() + "\"\r\n\r\n";
  }
  vl::test::WriteFileBytes(project, "[Nodes]\r\nCount=12\r\n\r\n" + nodes + "[Settings]\r\nVersion=3\r\n");

  OpenToldOfReplacements(project);
  ASSERT_EQ(OpenProjectFile(), project.string());
  const std::vector<std::string> told = NewMessages();
  ASSERT_EQ(told.size(), 1u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(Contains(told[0], Replaced(root / "gone" / name(i), root / "show" / name(i))), i < 10)
        << i << ": " << told[0];
  EXPECT_TRUE(Contains(told[0], "... and 2 more.")) << told[0];
}

// Something that is there but is no file: the question says what it is, nothing waits on it or reads
// it, and declined, nothing stands in for it and the project is as its file says.
struct NoFileCase {
  const char* name;
  bool fifo;
};

class NoRegularFileTest : public MissingPicturesTest, public testing::WithParamInterface<NoFileCase> {};

TEST_P(NoRegularFileTest, TheQuestionSaysItIsNoRegularFileAndNothingWaitsOnIt) {
  const fs::path root = vl::test::MakeTempDir("no-file");
  fs::create_directories(root / "pipes");
  const fs::path fifo = root / "pipes" / "pipe.bmp";
  if (GetParam().fifo) vl::test::MakeFifo(fifo);
  const std::string named = GetParam().fifo ? fifo.string() : "/dev/zero";
  const fs::path project = root / "show" / "Show.VLP";
  WriteProject(project, named);
  const std::string stored = vl::test::ReadFileBytes(project);

  QueueOpen(project);
  AnswerQuestion(&TConfirmForm::Button3);
  ASSERT_TRUE(vl::test::ReturnsPromptly(
      [&] {
        OpenQueued();
        vl::test::ServeUntil([&] { return Form().ProjectView() && !Form().ProjectView()->IdleWorkActive(); });
      },
      GetParam().fifo ? std::vector<fs::path>{fifo} : std::vector<fs::path>{}));
  ASSERT_EQ(OpenProjectFile(), project.string());
  EXPECT_FALSE(Form().ProjectView()->IdleWorkActive());
  const std::vector<std::string> asked = NewQuestions();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(Contains(asked[0], "\"" + named + "\" associated with Slide number 1 is not a regular file."))
      << asked[0];
  EXPECT_FALSE(Contains(asked[0], "not found")) << asked[0];
  EXPECT_EQ(NewMessages(), std::vector<std::string>{});

  // Nothing was replaced: the project closes without a question and its file is as it was.
  Act(TCommandId::PrjClose)->trigger();
  EXPECT_EQ(Form().ProjectView(), nullptr);
  EXPECT_EQ(NewMessages(), std::vector<std::string>{});
  EXPECT_EQ(vl::test::ReadFileBytes(project), stored);
}

INSTANTIATE_TEST_SUITE_P(Targets, NoRegularFileTest,
                         testing::Values(NoFileCase{"Device", false}, NoFileCase{"Fifo", true}),
                         [](const testing::TestParamInfo<NoFileCase>& info) { return info.param.name; });

}  // namespace
