// The transitions preview on a virtual clock: its frames are grabbed between the frames of a
// running transition, where the tests also knock on the dialog (close it, press keys, click).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <vector>

#include "TestEnvironment.h"
#include "editor/frame/TransitionSelectFr_Prj.h"
#include "editor/frame/TransitionsPreviewF_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "model/widgets/NodeViewWidget.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr vl::Color32 kSplash = 0xFF2050A0u;
// "Side blinds from left - size 2" of the group of all transitions: it suits a background.
constexpr int kGroup = 0;
constexpr int kEntry = 4;

struct Frame {
  microseconds at;
  vl::Bitmap32 picture;
};

struct PreviewFixture : ::testing::Test {
  vl::VirtualEffectClock clock;
  std::vector<Frame> frames;
  // Runs between two frames of a transition (after the dialog's events were handled).
  std::function<void()> during;
  int idleDepth = 0;
  int maxIdleDepth = 0;
  std::unique_ptr<TTransitionsPreviewForm> form;

  void SetUp() override {
    form = std::make_unique<TTransitionsPreviewForm>(nullptr, &clock, [this](microseconds wait) {
      ++idleDepth;
      maxIdleDepth = std::max(maxIdleDepth, idleDepth);
      frames.push_back({clock.Now(), form->Preview.View.Picture()});
      if (during) during();
      clock.Advance(std::max(wait, microseconds(milliseconds(5))));
      --idleDepth;
    });
    form->SplashPicture = vl::Bitmap32(320, 320, kSplash);
    form->SidePicture = vl::Bitmap32(40, 285, 0xFFFFFF00u);
  }
  void TearDown() override {
    form.reset();
    TWipeUtils::SlowMotion = false;
  }
  void PrepareBrowsing() {
    form->Prepare(0);
    form->Preview.SetChoice({kGroup, kEntry, false});
  }
  // The view's picture with the picture object hidden: where every transition starts.
  vl::Bitmap32 StartPicture() {
    form->Preview.BackgroundObject->Hide();
    vl::Bitmap32 picture = form->Preview.View.Picture();
    form->Preview.BackgroundObject->Show();
    return picture;
  }
  // Plays once; the virtual time it took.
  microseconds Animate() {
    frames.clear();
    const microseconds start = clock.Now();
    form->AnimateClick();
    return clock.Now() - start;
  }
};

TEST_F(PreviewFixture, AMidRunFrameDiffersFromTheStartAndTheEnd) {
  ASSERT_NE(TWipeUtils::ChooseWipeId(kGroup, kEntry, true), 0);
  PrepareBrowsing();
  const vl::Bitmap32 start = StartPicture();
  const vl::Bitmap32 end = form->Preview.View.Picture();
  ASSERT_EQ(end.Pixel(5, 5), kSplash);
  Animate();
  ASSERT_GE(frames.size(), 3u);
  const vl::Bitmap32& mid = frames[frames.size() / 2].picture;
  EXPECT_NE(mid, start);
  EXPECT_NE(mid, end);
  EXPECT_EQ(form->Preview.View.Picture(), end);
  EXPECT_EQ(form->CurrentTransitionLabel->text().toStdString(), "Side blinds from left - size 2");
}

TEST_F(PreviewFixture, SlowMotionIsStillMidWayAtTheNormalDuration) {
  PrepareBrowsing();
  const vl::Bitmap32 end = form->Preview.View.Picture();
  const microseconds normal = Animate();
  ASSERT_GT(normal.count(), 0);
  form->SlowMotionCheckBox->setChecked(true);
  EXPECT_TRUE(TWipeUtils::SlowMotion);
  const microseconds start = clock.Now();
  const microseconds slow = Animate();
  EXPECT_GE(slow, normal * 5 / 2);
  const Frame* atNormal = nullptr;
  for (const Frame& f : frames)
    if (f.at - start >= normal) {
      atNormal = &f;
      break;
    }
  ASSERT_NE(atNormal, nullptr);
  EXPECT_NE(atNormal->picture, end);
  // The switch is the process's while the dialog lives, and ends with it.
  form.reset();
  EXPECT_FALSE(TWipeUtils::SlowMotion);
}

TEST_F(PreviewFixture, AutoAnimateWaitsHalfASecondThenTheChosenPace) {
  PrepareBrowsing();
  struct Case {
    QRadioButton* pace;
    int interval;
  };
  const Case cases[] = {{form->SlowButton, 2000}, {form->MediumButton, 1000}, {form->FastButton, 500}};
  for (const Case& c : cases) {
    c.pace->setChecked(true);
    form->AutoAnimateCheckBox->click();
    ASSERT_TRUE(form->AutoAnimateCheckBox->isChecked());
    EXPECT_TRUE(form->AutoAnimateTimer->isActive());
    EXPECT_EQ(form->AutoAnimateTimer->interval(), 500);
    EXPECT_FALSE(form->AnimateButton->isEnabled());
    frames.clear();
    form->AutoAnimateTimerTimer();               // the timer's tick
    EXPECT_FALSE(frames.empty()) << c.interval;  // it played
    EXPECT_TRUE(form->AutoAnimateTimer->isActive());
    EXPECT_EQ(form->AutoAnimateTimer->interval(), c.interval);
    form->AutoAnimateCheckBox->click();
    EXPECT_FALSE(form->AutoAnimateTimer->isActive());
    EXPECT_TRUE(form->AnimateButton->isEnabled());
  }
}

TEST_F(PreviewFixture, ACloseOrASecondAnimateDuringARunWaitsForItsEnd) {
  PrepareBrowsing();
  form->show();
  const vl::Bitmap32 end = form->Preview.View.Picture();
  int played = 0;
  auto label = form->Preview.OnAnimated;
  form->Preview.OnAnimated = [&] {
    ++played;
    label();
  };
  bool visibleDuringRun = true;
  int knocks = 0;
  during = [&] {
    visibleDuringRun = visibleDuringRun && form->isVisible();
    if (knocks++ > 0) return;
    form->AnimateButton->click();
    form->close();
    form->reject();
  };
  form->AnimateClick();
  EXPECT_TRUE(visibleDuringRun);
  EXPECT_EQ(maxIdleDepth, 1);  // never a run inside a run
  EXPECT_EQ(played, 2);        // the second one after the first
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(form->Preview.View.Picture(), end);
  form.reset();  // freed right after a run: nothing is left pointing at it
}

// Clicks given while a transition plays, as the window system delivers them (posted, handled between
// two frames).
void PostClick(QWidget* w) {
  const QPointF p = QRectF(w->rect()).center();
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, w->mapToGlobal(p),
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p),
                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// During a run every control acts: "&Animate" plays once more after it, Close closes once it has
// ended, a switch switches at once; a click on the view or Esc cuts it short.
TEST_F(PreviewFixture, DuringARunEveryControlActsAndTheViewOrEscCutsItShort) {
  PrepareBrowsing();
  form->show();
  const microseconds full = Animate();
  int played = 0;
  auto label = form->Preview.OnAnimated;
  form->Preview.OnAnimated = [&] {
    ++played;
    label();
  };
  struct Case {
    const char* what;
    std::function<void()> knock;
    int plays;
    bool cutShort;
    bool staysOpen;
  };
  const Case cases[] = {
      {"a click on Animate", [&] { PostClick(form->AnimateButton); }, 2, false, true},
      {"a click on Slow Motion", [&] { PostClick(form->SlowMotionCheckBox); }, 1, false, true},
      {"a click on Close", [&] { PostClick(form->CancelButton); }, 1, false, false},
      {"Esc on Close",
       [&] {
         QCoreApplication::postEvent(form->CancelButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
       },
       1, true, true},
      {"a click on the view", [&] { PostClick(form->ViewControl); }, 1, true, true},
  };
  for (const Case& c : cases) {
    form->show();
    int knocks = 0;
    during = [&] {
      if (knocks++ == 0) c.knock();
    };
    played = 0;
    const bool slow = TWipeUtils::SlowMotion;
    const microseconds took = Animate();
    EXPECT_EQ(played, c.plays) << c.what;
    EXPECT_EQ(form->isVisible(), c.staysOpen) << c.what;
    if (c.cutShort) {
      EXPECT_LT(took, full) << c.what;
    } else {
      EXPECT_GE(took, full * c.plays) << c.what;
    }
    EXPECT_EQ(form->Preview.View.Picture().Pixel(5, 5), kSplash) << c.what;
    if (std::string(c.what) == "a click on Slow Motion") {
      EXPECT_TRUE(form->SlowMotionCheckBox->isChecked());
      EXPECT_NE(TWipeUtils::SlowMotion, slow);
      form->SlowMotionCheckBox->setChecked(false);
    }
  }
}

// With "Auto Animate" and "Slow Motion" on, one click clears "Auto Animate" while a transition plays:
// the timer stops and "&Animate" can be pressed again.
TEST_F(PreviewFixture, OneClickClearsAutoAnimateWhileATransitionPlays) {
  PrepareBrowsing();
  form->show();
  form->SlowMotionCheckBox->click();
  form->AutoAnimateCheckBox->click();
  ASSERT_TRUE(form->AutoAnimateCheckBox->isChecked());
  ASSERT_TRUE(form->AutoAnimateTimer->isActive());
  int knocks = 0;
  bool ranWhenClicked = false;
  during = [&] {
    if (knocks++ > 0) return;
    ranWhenClicked = form->Preview.Animating();
    PostClick(form->AutoAnimateCheckBox);
  };
  frames.clear();
  form->AutoAnimateTimerTimer();  // the timer's tick plays
  ASSERT_TRUE(ranWhenClicked);
  EXPECT_FALSE(frames.empty());
  EXPECT_FALSE(form->AutoAnimateCheckBox->isChecked());
  EXPECT_FALSE(form->AutoAnimateTimer->isActive());
  EXPECT_TRUE(form->AnimateButton->isEnabled());
}

// "Show on Small Objects" clicked during a run changes the objects of the next run, not the running
// one, and plays that next run.
TEST_F(PreviewFixture, SmallObjectsChosenDuringARunApplyFromTheNextRun) {
  PrepareBrowsing();
  form->show();
  int played = 0;
  auto label = form->Preview.OnAnimated;
  form->Preview.OnAnimated = [&] {
    ++played;
    label();
  };
  int knocks = 0;
  bool firstOnThePicture = true;
  during = [&] {
    if (played == 0)
      firstOnThePicture = firstOnThePicture && form->Preview.AnimatedObject == form->Preview.BackgroundObject;
    if (knocks++ == 0) PostClick(form->ShowOnSmallObjectsCheckBox);
  };
  Animate();
  EXPECT_TRUE(form->ShowOnSmallObjectsCheckBox->isChecked());
  EXPECT_TRUE(firstOnThePicture);
  EXPECT_EQ(played, 2);
  EXPECT_TRUE(form->Preview.ShowOnSmallObjects());
  EXPECT_EQ(form->Preview.AnimatedObject, form->Preview.TextObject);
}

TEST_F(PreviewFixture, AGroupChosenWhileShownStartsAtItsFirstEntryAndPlays) {
  PrepareBrowsing();
  form->show();
  QComboBox* groups = form->TransitionSelectFrame->TransitionGroupDBLookupComboBox;
  groups->setCurrentIndex(1);
  emit groups->activated(1);
  EXPECT_EQ(form->Preview.Choice(), (TTransitionChoice{1, 0, false}));
  EXPECT_FALSE(frames.empty());
  // The animated object carries the choice.
  EXPECT_EQ(form->Preview.AnimatedObject->GetWipeGroupIdx(), 1);
  EXPECT_EQ(form->Preview.AnimatedObject->GetWipeIdx(), 0);
}

TEST_F(PreviewFixture, PreparingAndTheCallersChoicePlayNothing) {
  form->show();
  PrepareBrowsing();
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(form->CurrentTransitionLabel->text(), "None yet");
  EXPECT_FALSE(form->TransitionSelectFrame->InheritTransitionDBCheckBox->isVisibleTo(form.get()));
  EXPECT_FALSE(form->OKButton->isVisibleTo(form.get()));
  EXPECT_EQ(form->CancelButton->text(), "&Close");
}

TEST_F(PreviewFixture, AnUnreadableSlidePictureShowsTheErrorPicture) {
  form->SamplePictureFile = (vl::test::SandboxDir() / "missing.jpg").string();
  form->Prepare(1);
  TGfxMachine machine;
  machine.LoadFromFile(form->SamplePictureFile);
  ASSERT_TRUE(machine.LoadFailed);
  const vl::Bitmap32& error = *machine.Current;
  TVLImageObject* background = form->Preview.BackgroundObject;
  ASSERT_NE(background->Source, nullptr);
  EXPECT_EQ(background->Source->Width(), error.Width());
  EXPECT_EQ(*background->Source, error);
  EXPECT_FALSE(form->ShowOnSmallObjectsCheckBox->isVisibleTo(form.get()));
  EXPECT_TRUE(form->TransitionSelectFrame->InheritTransitionDBCheckBox->isVisibleTo(form.get()));
}

// A slide's photo larger than the preview is shown whole, shrunk to fit with its proportions, not
// as a cut-out of its top-left corner.
TEST_F(PreviewFixture, ASlidePictureLargerThanThePreviewIsShownWholeAndFitted) {
  constexpr int kWidth = 1500;
  constexpr int kHeight = 1000;
  QImage photo(kWidth, kHeight, QImage::Format_RGB32);
  photo.fill(Qt::red);
  for (int y = 0; y < kHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < kWidth; ++x)
      if (y >= kHeight * 3 / 4)
        row[x] = qRgb(0, 255, 0);
      else if (x >= kWidth / 2)
        row[x] = qRgb(0, 0, 255);
  }
  form->SamplePictureFile = (vl::test::SandboxDir() / "photo.png").string();
  ASSERT_TRUE(photo.save(QString::fromStdString(form->SamplePictureFile)));
  form->Prepare(1);

  const QSize box = form->ScrollBox->maximumViewportSize();
  const vl::Bitmap32 shown = form->Preview.View.Picture();
  const int w = shown.Width();
  const int h = shown.Height();
  ASSERT_GT(w, 0);
  EXPECT_LE(w, box.width());
  EXPECT_LE(h, box.height());
  // It fills the box on one side and keeps the photo's proportions.
  EXPECT_TRUE(w == box.width() || h == box.height()) << w << "x" << h;
  EXPECT_NEAR(static_cast<double>(w) / h, 1.5, 0.02) << w << "x" << h;
  // Every part of the photo is there: red top left, blue top right, green along the bottom.
  EXPECT_EQ(shown.Pixel(2, 2) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(shown.Pixel(w - 3, 2) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(shown.Pixel(2, h - 3) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(shown.Pixel(w - 3, h - 3) & 0xFFFFFFu, 0x00FF00u);
}

TEST(PreviewFitTest, LargerPicturesShrinkWithTheirProportionsSmallerOnesKeepTheirSize) {
  const struct {
    int w, h, boxW, boxH;
    QSize fitted;
  } cases[] = {
      {320, 320, 684, 505, {320, 320}},    // the splash picture: as it is
      {6000, 4000, 684, 505, {684, 456}},  // a 24 MP landscape photo: as wide as the box
      {4000, 6000, 684, 505, {337, 505}},  // upright: as high as the box
      {684, 505, 684, 505, {684, 505}},    // exactly the box
      {100000, 1, 684, 505, {684, 1}},     // a line keeps at least one row
      {0, 0, 684, 505, {1, 1}},            // no picture: one pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(TTransitionPreview::FittedSize(c.w, c.h, c.boxW, c.boxH), c.fitted) << c.w << "x" << c.h;
}

TEST_F(PreviewFixture, OnSmallObjectsTheTextComesInAndTheWholePictureStays) {
  PrepareBrowsing();
  form->show();
  const vl::Bitmap32 before = form->Preview.View.Picture();
  form->ShowOnSmallObjectsCheckBox->setChecked(true);
  EXPECT_EQ(form->Preview.AnimatedObject, form->Preview.TextObject);
  ASSERT_FALSE(frames.empty());
  // The first frame shows the picture without the text: the background does not take part.
  EXPECT_EQ(frames.front().picture.Pixel(5, 5), kSplash);
  EXPECT_NE(form->Preview.View.Picture(), before);  // the text shows now
  form->ShowOnSmallObjectsCheckBox->setChecked(false);
  EXPECT_EQ(form->Preview.AnimatedObject, form->Preview.BackgroundObject);
  EXPECT_EQ(form->Preview.View.Picture(), before);
}

}  // namespace

namespace {

// Runs action on the modal dialog once it shows.
void OnModal(std::function<void(TTransitionsPreviewForm&)> action) {
  QTimer::singleShot(0, [action] {
    auto* form = dynamic_cast<TTransitionsPreviewForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    action(*form);
  });
}

TEST(PreviewEntryTest, APageGetsTheChoiceBackOnOkAndNothingOnCancel) {
  TTransitionsPreviewForm::DefaultSplashPicture = [] { return vl::Bitmap32(64, 64, kSplash); };
  const TTransitionChoice current{1, 2, true};
  OnModal([](TTransitionsPreviewForm& form) {
    EXPECT_EQ(form.windowTitle(), "Preview Transitions");
    EXPECT_EQ(form.Preview.Choice(), (TTransitionChoice{1, 2, true}));
    form.reject();
  });
  EXPECT_EQ(TTransitionsPreviewForm::Choose(nullptr, "&Preview Transitions...", 2, nullptr, "", current),
            std::nullopt);
  OnModal([](TTransitionsPreviewForm& form) {
    form.AutoAnimateCheckBox->setChecked(true);  // no playing here: the choice is what matters
    form.AutoAnimateClick();
    QComboBox* entries = form.TransitionSelectFrame->TransitionDBLookupComboBox;
    entries->setCurrentIndex(3);
    emit entries->activated(3);
    form.OKButton->click();
  });
  EXPECT_EQ(TTransitionsPreviewForm::Choose(nullptr, "&Preview Transitions...", 2, nullptr, "", current),
            (TTransitionChoice{1, 3, false}));
  TTransitionsPreviewForm::DefaultSplashPicture = nullptr;
}

TEST(PreviewEntryTest, TheCaptionDropsTheHotkeyAndTheDots) {
  const std::pair<const char*, const char*> cases[] = {
      {"Preview &Transitions...", "Preview Transitions"}, {"&Preview", "Preview"}, {"Plain", "Plain"}};
  for (const auto& [caption, plain] : cases)
    EXPECT_EQ(TTransitionsPreviewForm::PlainCaption(caption).toStdString(), plain);
}

}  // namespace
