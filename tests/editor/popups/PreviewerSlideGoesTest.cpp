// The slide the previewer shows goes while it shows it: deleted from the previewer's Tools menu (or,
// docked, from the main window), cut from the main window, put back by Undo, or taken with its project
// by Close or Open. Whatever the slide (a picture, a complex slide of a background picture, an inset
// picture and a text, a template slide, an index slide the previewer moved to after a delete) and
// however the previewer shows it (docked, floating, full screen), the editor keeps running, the
// previewer shows only slides of the open project, it closes as always, and the project holds every
// slide the person kept.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "TestEnvironment.h"
#include "editor/browsers/FilesView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/PrjView_VL.h"
#include "editor/main/MainF_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObject_VL.h"

namespace fs = std::filesystem;

namespace {

using vl::viewers::PreviewMode;

enum class TCommand { DeleteSlide, DeleteFile, Cut, Undo, Close, Open };
enum class TSlide { Picture, Complex, Template, Index };

struct GoesCase {
  TCommand Command;
  PreviewMode Mode;
  TSlide Slide;
};

const char* CommandName(TCommand c) {
  switch (c) {
    case TCommand::DeleteSlide:
      return "DeleteSlide";
    case TCommand::DeleteFile:
      return "DeleteFile";
    case TCommand::Cut:
      return "Cut";
    case TCommand::Undo:
      return "Undo";
    case TCommand::Close:
      return "Close";
    case TCommand::Open:
      return "Open";
  }
  return "";
}

const char* ModeName(PreviewMode m) {
  return m == PreviewMode::Docked ? "Docked" : m == PreviewMode::Floating ? "Floating" : "FullScreen";
}

const char* SlideName(TSlide s) {
  switch (s) {
    case TSlide::Picture:
      return "Picture";
    case TSlide::Complex:
      return "Complex";
    case TSlide::Template:
      return "Template";
    case TSlide::Index:
      return "Index";
  }
  return "";
}

std::string CaseName(const GoesCase& c) {
  return std::string(CommandName(c.Command)) + ModeName(c.Mode) + SlideName(c.Slide);
}

void PrintTo(const GoesCase& c, std::ostream* os) {
  *os << CaseName(c);
}

// Every command in every mode on every kind of slide, as far as the program has the combination: the
// previewer shows an index slide only when a delete from its own menu moved it there, which a docked
// previewer has no menu for.
std::vector<GoesCase> Cases() {
  std::vector<GoesCase> cases;
  for (TCommand command : {TCommand::DeleteSlide, TCommand::DeleteFile, TCommand::Cut, TCommand::Undo,
                           TCommand::Close, TCommand::Open})
    for (PreviewMode mode : {PreviewMode::Docked, PreviewMode::Floating, PreviewMode::FullScreen})
      for (TSlide slide : {TSlide::Picture, TSlide::Complex, TSlide::Template, TSlide::Index})
        if (!(mode == PreviewMode::Docked && slide == TSlide::Index)) cases.push_back({command, mode, slide});
  return cases;
}

// The slides of the project, in order, by their signatures.
const std::vector<std::string> kSlides = {"Picture", "Complex", "Template", "Before", "Index", "Last"};

std::vector<std::string> Signatures(const TPrjData& project) {
  std::vector<std::string> names;
  for (int i = 0; i < project.GetCount(); ++i) names.push_back(project.GetItem(i)->GetSignature());
  return names;
}

std::vector<std::string> Without(std::vector<std::string> names, const std::string& name) {
  std::erase(names, name);
  return names;
}

// The editor with a project open and the previewer driven as a person drives it.
class PreviewerSlidesTest : public MainWindowTest {
 protected:
  // A picture file of one colour in dir; its path.
  static std::string Picture(const fs::path& dir, const std::string& name, QRgb colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const fs::path path = dir / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "BMP"));
    return path.string();
  }

  static void Add(TPrjDataSaved& project, std::unique_ptr<TVLNodeData> node, const std::string& name) {
    node->SetSignature(name);
    project.AddNode(std::move(node));
  }

  TViewerActions& Viewer() { return Form().Viewer(); }
  TPrjDataSaved& Project() { return Form().ProjectView()->Project(); }
  TPrjListView& Strip() { return Form().ProjectView()->List(); }
  TVLNodeIconView& Slide(const std::string& name) {
    return *Strip().Items(Project().GetItemIndex(ItemNamed(name)));
  }
  TVLNodeData* ItemNamed(const std::string& name) {
    for (int i = 0; i < Project().GetCount(); ++i)
      if (Project().GetItem(i)->GetSignature() == name) return Project().GetItem(i);
    return nullptr;
  }

  // The node the previewer's view shows, or null.
  TVLNodeData* Shown() { return Viewer().HasView() ? Viewer().Previewer()->View()->Node : nullptr; }

  // The slide selected in the strip and shown in the previewer in the mode, as a person gets there.
  void ShowSlide(const std::string& name, PreviewMode mode) {
    ASSERT_NO_FATAL_FAILURE(PreviewInMode(Slide(name), mode));
    ASSERT_EQ(Shown(), ItemNamed(name));
  }

  // The command of the previewer's Tools menu, chosen with the mouse.
  void ChooseFromTools(QAction* command) {
    TViewControllerForm& previewer = *Viewer().Previewer();
    previewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&previewer));
    QMenuBar* bar = previewer.MainMenu();
    ASSERT_TRUE(bar->isVisible());
    QMenu* tools = nullptr;
    for (QAction* item : bar->actions())
      if (item->text() == "&Tools") tools = item->menu();
    ASSERT_NE(tools, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(tools->menuAction()).center());
    ASSERT_EQ(OpenedMenu(), tools);
    ASSERT_TRUE(command->isEnabled()) << command->text().toStdString() << " is greyed";
    QTest::mouseClick(tools, Qt::LeftButton, Qt::NoModifier, tools->actionGeometry(command).center());
  }

  // The shown slide deleted: from the previewer's menu, or docked from the main window's.
  void Delete(bool withFile, PreviewMode mode) {
    if (withFile) dialogs->AnswerMessage(vl::ModalResult::Yes);  // move the files to the recycle bin
    if (mode == PreviewMode::Docked) {
      Form().activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
      ASSERT_TRUE(Form().IsProjectActive());
      Act(withFile ? TCommandId::DelFileInProject : TCommandId::DelSlide)->trigger();
    } else {
      ChooseFromTools(withFile ? Viewer().DeleteFileAction : Viewer().DeleteSlideInPrjAction);
    }
  }

  void Serve() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // The previewer closed as a person closes it: Close Preview, and docked Close Preview Window.
  void ClosePreviewer() {
    if (Viewer().HasView() && !Viewer().Previewer()->Docked()) {
      Viewer().CloseAction->trigger();
      ASSERT_TRUE(
          vl::test::ServeUntil([&] { return !Viewer().HasView() || Viewer().Previewer()->Docked(); }, 5));
    }
    if (Viewer().HasView()) Viewer().CloseDockedAction->trigger();
    Serve();
    EXPECT_FALSE(Viewer().Previewer() != nullptr && Viewer().Previewer()->isVisible());
  }

  std::vector<std::string> Saved(const fs::path& path) {
    TPrjDataSaved saved;
    saved.LoadFromIniFile(path.string(), true);
    return Signatures(saved);
  }

  fs::path file;
};

class PreviewerSlideGoesTest : public PreviewerSlidesTest, public testing::WithParamInterface<GoesCase> {
 protected:
  void SetUp() override {
    PreviewerSlidesTest::SetUp();
    if (HasFatalFailure()) return;
    const fs::path dir = vl::test::MakeTempDir("show");
    file = dir / "Show.VLP";
    other = dir / "Other.VLP";
    WriteProject(dir);
    ASSERT_TRUE(fs::exists(file));
    fs::copy_file(file, other);
    dialogs->AnswerFile({true, {file.string()}, 1});
    Act(TCommandId::PrjOpen)->trigger();
    ASSERT_NE(Form().ProjectView(), nullptr);
    ASSERT_EQ(Signatures(Project()), kSlides);
  }

  // A picture slide, a complex slide (a background picture, an inset picture and a text), a template
  // slide with its objects, a picture, an index slide and a last picture, each picture a file of its own.
  void WriteProject(const fs::path& dir) {
    TPrjDataSaved project;
    const auto picture = [&](const std::string& name, QRgb colour) { return Picture(dir, name, colour); };
    const auto add = [&](std::unique_ptr<TVLNodeData> node, const std::string& name) {
      Add(project, std::move(node), name);
    };
    add(TVLNodeData::ProduceNodeData(picture("first.bmp", qRgb(0, 128, 0)), project.Settings.get(), &project),
        "Picture");
    auto complex = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
    complex->SetMediaFilePath(picture("back.bmp", qRgb(0, 0, 128)));
    auto* inset =
        dynamic_cast<TVLImageObject*>(complex->AddObject(TVLObject::TypeImage, complex->GetObject(1)));
    ASSERT_NE(inset, nullptr);
    inset->SetNormPict_FileName(picture("inset.bmp", qRgb(128, 128, 0)));
    auto* text = dynamic_cast<TVLTextObject*>(complex->AddObject(TVLObject::TypeText, complex->GetObject(1)));
    ASSERT_NE(text, nullptr);
    text->SetText("Hello");
    add(std::move(complex), "Complex");
    add(std::make_unique<TSlideNodeData>(project.Settings.get(), true), "Template");
    add(TVLNodeData::ProduceNodeData(picture("before.bmp", qRgb(128, 0, 0)), project.Settings.get(),
                                     &project),
        "Before");
    add(std::make_unique<TMenuNodeData>(project.Settings.get(), true), "Index");
    add(TVLNodeData::ProduceNodeData(picture("last.bmp", qRgb(0, 128, 128)), project.Settings.get(),
                                     &project),
        "Last");
    project.SaveToIniFile(file.string());
  }

  fs::path other;
};

TEST_P(PreviewerSlideGoesTest, TheEditorKeepsRunningAndThePersonsSlides) {
  const GoesCase& c = GetParam();
  // A step to take back: the last slide deleted from the main window.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  Click(Slide("Last"));
  Act(TCommandId::DelSlide)->trigger();
  ASSERT_EQ(Signatures(Project()), Without(kSlides, "Last"));
  std::vector<std::string> beforeLastStep = Signatures(Project());
  beforeLastStep.push_back("Last");

  std::string target = SlideName(c.Slide);
  if (c.Slide == TSlide::Index) {
    // The picture before it deleted from the previewer: it moves on to the index slide.
    ShowSlide("Before", c.Mode);
    if (HasFatalFailure()) return;
    beforeLastStep = Signatures(Project());
    Delete(false, c.Mode);
    if (HasFatalFailure()) return;
    Serve();
    ASSERT_EQ(Signatures(Project()), Without(beforeLastStep, "Before"));
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Viewer().HasView() && Shown() == ItemNamed("Index"); }, 5));
    ASSERT_EQ(Viewer().Previewer()->Mode(), c.Mode);
  } else {
    ShowSlide(target, c.Mode);
    if (HasFatalFailure()) return;
  }
  const std::vector<std::string> kept = Signatures(Project());

  std::vector<std::string> expected = kept;  // the open project afterwards
  std::vector<std::string> savedBefore;      // the project's file when it was left
  switch (c.Command) {
    case TCommand::DeleteSlide:
    case TCommand::DeleteFile:
      Delete(c.Command == TCommand::DeleteFile, c.Mode);
      expected = Without(kept, target);
      break;
    case TCommand::Cut:
      // From the main window, where the slide is the current one.
      Form().activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
      ASSERT_TRUE(Form().IsProjectActive());
      Act(TCommandId::Cut)->trigger();
      expected = Without(kept, target);
      break;
    case TCommand::Undo:
      Act(TCommandId::Undo)->trigger();
      expected = beforeLastStep;
      break;
    case TCommand::Close:
      dialogs->AnswerMessage(vl::ModalResult::Yes);  // save the changes
      Act(TCommandId::PrjClose)->trigger();
      savedBefore = kept;
      break;
    case TCommand::Open:
      dialogs->AnswerMessage(vl::ModalResult::Yes);  // save the changes
      dialogs->AnswerFile({true, {other.string()}, 1});
      Act(TCommandId::PrjOpen)->trigger();
      savedBefore = kept;
      expected = kSlides;
      break;
  }
  if (HasFatalFailure()) return;
  Serve();

  // The previewer shows nothing but a slide of the project now open.
  if (c.Command == TCommand::Close) {
    ASSERT_EQ(Form().ProjectView(), nullptr);
    EXPECT_FALSE(Viewer().HasView());
  } else {
    ASSERT_NE(Form().ProjectView(), nullptr);
    EXPECT_EQ(Signatures(Project()), expected);
    if (TVLNodeData* node = Shown()) {
      EXPECT_GE(Project().GetItemIndex(node), 0) << "a slide of no project shown";
    }
  }
  if (c.Command == TCommand::DeleteSlide || c.Command == TCommand::DeleteFile) {
    // It moved on to the slide that took the place of the one that went, in the mode it was in; docked,
    // the main window's delete closed it.
    if (c.Mode == PreviewMode::Docked) {
      EXPECT_FALSE(Viewer().HasView());
    } else {
      ASSERT_TRUE(Viewer().HasView());
      EXPECT_EQ(Shown(), Strip().CurrentItem()->NodeData());
      EXPECT_EQ(Viewer().Previewer()->Mode(), c.Mode);
    }
  }
  // Cut from the main window, it went as it goes with the main window's delete.
  if (c.Command == TCommand::Cut) {
    EXPECT_FALSE(Viewer().HasView());
  }
  ClosePreviewer();
  if (HasFatalFailure()) return;

  // Nothing the person kept is lost: the project saves as it stands, and a project left was saved.
  if (!savedBefore.empty()) {
    EXPECT_EQ(Saved(file), savedBefore);
  }
  if (c.Command != TCommand::Close) {
    Act(TCommandId::PrjSave)->trigger();
    const fs::path saved = c.Command == TCommand::Open ? other : file;
    EXPECT_EQ(Saved(saved), expected);
  }
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewerSlideGoesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<GoesCase>& info) { return CaseName(info.param); });

// The project's only slide deleted from the previewer: nothing is left to show, and it closes.
class PreviewerOnlySlideGoesTest : public PreviewerSlideGoesTest {};

TEST_P(PreviewerOnlySlideGoesTest, ThePreviewerClosesAndTheEditorKeepsRunning) {
  const GoesCase& c = GetParam();
  const std::string target = SlideName(c.Slide);
  // Every other slide deleted from the main window.
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  for (const std::string& name : kSlides) {
    if (name == target) continue;
    Click(Slide(name));
    Act(TCommandId::DelSlide)->trigger();
  }
  ASSERT_EQ(Signatures(Project()), std::vector<std::string>{target});
  ShowSlide(target, c.Mode);
  if (HasFatalFailure()) return;

  Delete(c.Command == TCommand::DeleteFile, c.Mode);
  if (HasFatalFailure()) return;
  Serve();

  EXPECT_EQ(Strip().Count(), 0);
  EXPECT_TRUE(
      vl::test::ServeUntil([&] { return !Viewer().HasView() && !Viewer().Previewer()->isVisible(); }, 5));
  Act(TCommandId::PrjSave)->trigger();
  EXPECT_TRUE(Saved(file).empty());
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

std::vector<GoesCase> OnlySlideCases() {
  std::vector<GoesCase> cases;
  for (TCommand command : {TCommand::DeleteSlide, TCommand::DeleteFile})
    for (PreviewMode mode : {PreviewMode::Floating, PreviewMode::FullScreen})
      for (TSlide slide : {TSlide::Complex, TSlide::Template}) cases.push_back({command, mode, slide});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewerOnlySlideGoesTest, testing::ValuesIn(OnlySlideCases()),
                         [](const testing::TestParamInfo<GoesCase>& info) { return CaseName(info.param); });

// The slide that takes the place of the one deleted from the previewer is one the previewer does not
// show: an audio slide, or a template slide never opened, which holds no objects yet. The previewer
// treats it as Next and Previous do: it goes on to the nearest slide it shows, later ones first, and
// the strip's selection follows; with none left it closes. No error, the slide that stays untouched.
enum class TUnshown { Audio, UnopenedTemplate };
// Where a slide the previewer shows stays: after the unshown one, before the deleted one, nowhere.
enum class TShowable { Later, Earlier, None };

struct UnshownCase {
  TCommand Command;
  PreviewMode Mode;
  TUnshown Unshown;
  TShowable Showable;
};

std::string UnshownCaseName(const UnshownCase& c) {
  const char* showable = c.Showable == TShowable::Later     ? "PictureLater"
                         : c.Showable == TShowable::Earlier ? "PictureEarlier"
                                                            : "Alone";
  return std::string(CommandName(c.Command)) + ModeName(c.Mode) +
         (c.Unshown == TUnshown::Audio ? "Audio" : "UnopenedTemplate") + showable;
}

void PrintTo(const UnshownCase& c, std::ostream* os) {
  *os << UnshownCaseName(c);
}

class PreviewerUnshownSlideNextTest : public PreviewerSlidesTest,
                                      public testing::WithParamInterface<UnshownCase> {
 protected:
  void SetUp() override {
    PreviewerSlidesTest::SetUp();
    if (HasFatalFailure()) return;
    const UnshownCase& c = GetParam();
    const fs::path dir = vl::test::MakeTempDir("show");
    file = dir / "Show.VLP";
    fs::copy_file(vl::test::AppDir() / "Demos" / "About Vellumark" / "tone.wav", dir / "tone.wav");
    TPrjDataSaved project;
    const auto picture = [&](const std::string& name) {
      Add(project,
          TVLNodeData::ProduceNodeData(Picture(dir, name + ".bmp", qRgb(0, 128, 0)), project.Settings.get(),
                                       &project),
          name);
    };
    if (c.Showable == TShowable::Earlier) picture("Earlier");
    picture("Shown");
    if (c.Unshown == TUnshown::Audio)
      Add(project,
          TVLNodeData::ProduceNodeData((dir / "tone.wav").string(), project.Settings.get(), &project),
          "Unshown");
    else
      Add(project,
          std::make_unique<TSlideNodeData>(project.Settings.get(), true, TFrameNodeData::TWithoutObjects{}),
          "Unshown");
    if (c.Showable == TShowable::Later) picture("Later");
    project.SaveToIniFile(file.string());
    dialogs->AnswerFile({true, {file.string()}, 1});
    Act(TCommandId::PrjOpen)->trigger();
    ASSERT_NE(Form().ProjectView(), nullptr);
    ASSERT_EQ(Project().GetCount(), c.Showable == TShowable::None ? 2 : 3);
    if (c.Unshown == TUnshown::Audio) {
      ASSERT_EQ(ItemNamed("Unshown")->GetKind(), TVLNodeData::KindAudio);
    } else {
      ASSERT_TRUE(vl::viewers::IsUneditedSlide(ItemNamed("Unshown")));
    }
  }
};

TEST_P(PreviewerUnshownSlideNextTest, ThePreviewerGoesOnAsNextDoesWithoutAnError) {
  const UnshownCase& c = GetParam();
  ShowSlide("Shown", c.Mode);
  if (HasFatalFailure()) return;
  const std::vector<std::string> expected = Without(Signatures(Project()), "Shown");

  Delete(c.Command == TCommand::DeleteFile, c.Mode);
  if (HasFatalFailure()) return;
  Serve();

  // The only box the person saw is the question whether the file goes too.
  const std::vector<std::string> asked = dialogs->MessageTexts();
  ASSERT_EQ(asked.size(), c.Command == TCommand::DeleteFile ? 1u : 0u) << asked.back();
  ASSERT_NE(Form().ProjectView(), nullptr);
  EXPECT_EQ(Signatures(Project()), expected);
  if (c.Showable == TShowable::None) {
    EXPECT_TRUE(
        vl::test::ServeUntil([&] { return !Viewer().HasView() && !Viewer().Previewer()->isVisible(); }, 5));
  } else {
    const std::string next = c.Showable == TShowable::Later ? "Later" : "Earlier";
    ASSERT_TRUE(vl::test::ServeUntil([&] { return Viewer().HasView() && Shown() == ItemNamed(next); }, 5))
        << "the previewer does not show " << next;
    EXPECT_EQ(Viewer().Previewer()->Mode(), c.Mode);
    EXPECT_TRUE(Viewer().Previewer()->isVisible());
    ASSERT_NE(Strip().CurrentItem(), nullptr);
    EXPECT_EQ(Strip().CurrentItem()->NodeData(), ItemNamed(next));
  }
  // The slide that stayed is as it was: a template still unopened, and the previewer still closes.
  if (c.Unshown == TUnshown::UnopenedTemplate) {
    EXPECT_TRUE(vl::viewers::IsUneditedSlide(ItemNamed("Unshown")));
  }
  ClosePreviewer();
  if (HasFatalFailure()) return;
  Act(TCommandId::PrjSave)->trigger();
  EXPECT_EQ(Saved(file), expected);
  EXPECT_EQ(dialogs->MessageTexts(), asked);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

std::vector<UnshownCase> UnshownCases() {
  std::vector<UnshownCase> cases;
  for (TCommand command : {TCommand::DeleteSlide, TCommand::DeleteFile})
    for (PreviewMode mode : {PreviewMode::Floating, PreviewMode::FullScreen})
      for (TUnshown unshown : {TUnshown::Audio, TUnshown::UnopenedTemplate})
        for (TShowable showable : {TShowable::Later, TShowable::Earlier, TShowable::None})
          cases.push_back({command, mode, unshown, showable});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewerUnshownSlideNextTest, testing::ValuesIn(UnshownCases()),
                         [](const testing::TestParamInfo<UnshownCase>& info) {
                           return UnshownCaseName(info.param);
                         });

// The same from the Files tab: its last picture shown deleted with Delete File, the sound after it in
// its place. The previewer goes back to the picture before, as Previous would; the sound stays on disk.
class PreviewerFileGoesBeforeSoundTest : public PreviewerSlidesTest,
                                         public testing::WithParamInterface<PreviewMode> {};

TEST_P(PreviewerFileGoesBeforeSoundTest, ThePreviewerShowsThePictureBeforeWithoutAnError) {
  const PreviewMode mode = GetParam();
  TFilesView& files = *Form().FilesView;
  const fs::path dir = files.Folder();
  ASSERT_GT(files.IndexOfView(&FilesItem("tone.wav")), files.IndexOfView(&FilesItem("c.bmp")));
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  Click(FilesItem("c.bmp"));
  Act(TCommandId::ViewFullscreen)->trigger();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return Viewer().HasView(); }, 5));
  if (mode == PreviewMode::Floating) Viewer().FloatingWindowAction->trigger();
  ASSERT_TRUE(
      vl::test::ServeUntil([&] { return Viewer().HasView() && Viewer().Previewer()->Mode() == mode; }, 5));
  ASSERT_EQ(Shown(), FilesItem("c.bmp").NodeData());

  dialogs->AnswerMessage(vl::ModalResult::Yes);  // move the file to the recycle bin
  ChooseFromTools(Viewer().DeleteFileAction);
  if (HasFatalFailure()) return;
  Serve();

  // The only box the person saw is the question whether the file goes.
  const std::vector<std::string> texts = dialogs->MessageTexts();
  ASSERT_EQ(texts.size(), 1u) << texts.back();
  ASSERT_TRUE(
      vl::test::ServeUntil([&] { return Viewer().HasView() && Shown() == FilesItem("b.bmp").NodeData(); }, 5))
      << "the previewer does not show b.bmp";
  EXPECT_EQ(Viewer().Previewer()->Mode(), mode);
  EXPECT_EQ(files.CurrentItem(), &FilesItem("b.bmp"));
  EXPECT_FALSE(fs::exists(dir / "c.bmp"));
  EXPECT_TRUE(fs::exists(dir / "tone.wav"));
  ClosePreviewer();
  if (HasFatalFailure()) return;
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, PreviewerFileGoesBeforeSoundTest,
                         testing::Values(PreviewMode::Floating, PreviewMode::FullScreen),
                         [](const testing::TestParamInfo<PreviewMode>& info) {
                           return ModeName(info.param);
                         });

}  // namespace
