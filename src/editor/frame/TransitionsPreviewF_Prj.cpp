/*
 * Implements the transitions preview dialog in two uses. Browse shows it in mode 0 with a close
 * button only; Choose runs it on a slide's settings and returns the table's choice when accepted.
 * Prepare builds the TTransitionPreview, wraps its view in a widget, and installs a
 * TransitionInputGate and a Host as the view's presenter, so each frame repaints the widget and
 * pumps events between frames. Because events are pumped mid-transition, closeEvent and done park
 * a close or result while Preview is animating, and AnimateClick completes it once the run and its
 * replays end.
 */
#include "editor/frame/TransitionsPreviewF_Prj.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

#include "editor/frame/TransitionInputGate_VL.h"
#include "editor/frame/TransitionSelectFr_Prj.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "model/widgets/NodeViewWidget.h"
#include "platform/effects/FramePacing.h"
#include "pool/Assert.h"

// Presents the transition's frames on the sample view and waits between them through the gate.
class TTransitionsPreviewForm::Host : public vl::TransitionHost {
 public:
  Host(vl::NodeViewWidget& view, TransitionInputGate& gate, const IdleHook& idle)
      : view_(view), gate_(gate), idle_(idle) {}

  // Repaints only the changed rectangle, at once, so each frame is on screen before the wait that
  // follows.
  void Present(const vl::Bitmap32&, const vl::Rect& changed) override {
    // While a transition runs the view paints its canvas.
    if (!changed.IsEmpty()) view_.repaint(changed.Left, changed.Top, changed.Width(), changed.Height());
  }
  // Events are pumped first through the gate; the wait is then spent in the injected hook, or by
  // sleeping for at most kMaxIdleSleep.
  void Idle(std::chrono::microseconds wait) override {
    gate_.Pump();
    if (idle_)
      idle_(wait);
    else
      std::this_thread::sleep_for(std::min(wait, vl::kMaxIdleSleep));
  }

 private:
  vl::NodeViewWidget& view_;
  TransitionInputGate& gate_;
  // Refers to the form's idle_ member, which can be empty.
  const IdleHook& idle_;
};

TTransitionsPreviewForm::TTransitionsPreviewForm(QWidget* parent, vl::EffectClock* clock, IdleHook idle)
    : TksEditPopup(parent), clock_(clock ? *clock : steadyClock_), idle_(std::move(idle)) {
  setObjectName("TransitionsPreviewForm");
  setSizeGripEnabled(true);
  resize(700, 686);
  auto* column = new QVBoxLayout(EditPanel);
  column->setContentsMargins(0, 0, 0, 0);

  TransitionSelectFrame = new TTransitionSelectFrame(EditPanel);
  TransitionSelectFrame->setFixedHeight(73);
  column->addWidget(TransitionSelectFrame);

  auto* lastPanel = new QHBoxLayout;
  lastPanel->addWidget(new QLabel("Transition Last Displayed", EditPanel));
  CurrentTransitionLabel = new QLabel("None yet", EditPanel);
  CurrentTransitionLabel->setObjectName("CurrentTransitionLabel");
  QFont bold = CurrentTransitionLabel->font();
  bold.setBold(true);
  CurrentTransitionLabel->setFont(bold);
  lastPanel->addWidget(CurrentTransitionLabel, 1);
  column->addLayout(lastPanel);

  ScrollBox = new QScrollArea(EditPanel);
  ScrollBox->setObjectName("ScrollBox");
  column->addWidget(ScrollBox, 1);

  auto* bottom = new QHBoxLayout;
  AnimateButton = new QPushButton("&Animate", EditPanel);
  AnimateButton->setObjectName("AnimateButton");
  AutoAnimateCheckBox = new QCheckBox("Auto Animate", EditPanel);
  FastButton = new QRadioButton("Fast", EditPanel);
  MediumButton = new QRadioButton("Medium", EditPanel);
  SlowButton = new QRadioButton("Slow", EditPanel);
  MediumButton->setChecked(true);
  SlowMotionCheckBox = new QCheckBox("Slow Motion", EditPanel);
  ShowOnSmallObjectsCheckBox = new QCheckBox("Show on Small Objects", EditPanel);
  for (QWidget* w :
       std::initializer_list<QWidget*>{AnimateButton, AutoAnimateCheckBox, FastButton, MediumButton,
                                       SlowButton, SlowMotionCheckBox, ShowOnSmallObjectsCheckBox})
    bottom->addWidget(w);
  bottom->addStretch(1);
  column->addLayout(bottom);

  AutoAnimateTimer = new QTimer(this);
  AutoAnimateTimer->setSingleShot(false);

  connect(AnimateButton, &QPushButton::clicked, this, [this] { AnimateClick(); });
  connect(AutoAnimateCheckBox, &QCheckBox::clicked, this, [this] { AutoAnimateClick(); });
  connect(AutoAnimateTimer, &QTimer::timeout, this, [this] { AutoAnimateTimerTimer(); });
  // Slow motion is a global in TWipeUtils; the destructor resets it.
  connect(SlowMotionCheckBox, &QCheckBox::toggled, this, [](bool on) { TWipeUtils::SlowMotion = on; });
  connect(ShowOnSmallObjectsCheckBox, &QCheckBox::toggled, this, [this](bool on) {
    Preview.SetShowOnSmallObjects(on);
    // A switch change plays at once; during a run both the switch and the play wait for its end.
    AnimateClick();
  });

  // FormCreate.
  TransitionSelectFrame->InheritTransitionDBCheckBox->setEnabled(true);
  // InitFrame runs before Bind, so the group list exists when the binders first show the table.
  TransitionSelectFrame->InitFrame();
  TransitionSelectFrame->Bind(&Preview.DataSet);
  // Every choice plays at once once the dialog shows.
  TransitionSelectFrame->OnListClick = [this] {
    // Picks made before the dialog shows, or while Auto Animate is on, do not play; repaint draws
    // the new choice before the transition starts.
    if (!WasShown || !AnimateButton->isEnabled()) return;
    repaint();
    AnimateClick();
  };
  Preview.OnAnimated = [this] {
    CurrentTransitionLabel->setText(QString::fromStdString(Preview.LastTransitionName()));
  };
  // Auto Animate starts cleared, so Animate starts enabled.
  UpdateAnimateButton();
}

TTransitionsPreviewForm::~TTransitionsPreviewForm() {
  // Resets the global so slow motion does not carry over past this dialog.
  TWipeUtils::SlowMotion = false;
  AutoAnimateTimer->stop();
  // The view widget goes before the view control it shows.
  delete ViewControl;
  // The view's pointers to host_ and to the clock are then cleared before the members they point
  // at are destroyed.
  ViewControl = nullptr;
  Preview.View.Presenter = nullptr;
  Preview.View.Clock = nullptr;
}

void TTransitionsPreviewForm::Browse(QWidget* parent, const QString& commandCaption) {
  // Mode 0 on the project's global properties; the dialog's result is ignored.
  TTransitionsPreviewForm form(parent);
  form.setWindowTitle(PlainCaption(commandCaption));
  form.Prepare(0);
  form.exec();
}

std::optional<TTransitionChoice> TTransitionsPreviewForm::Choose(QWidget* parent,
                                                                 const QString& buttonCaption, int mode,
                                                                 TPropValueList* parentList,
                                                                 const std::string& pictureFile,
                                                                 const TTransitionChoice& current) {
  TTransitionsPreviewForm form(parent);
  form.setWindowTitle(PlainCaption(buttonCaption));
  form.ParentList = parentList;
  form.SamplePictureFile = pictureFile;
  form.Prepare(mode);
  // Set after Prepare, whose Build loads the table from the animated object, so the caller's
  // choice replaces those loaded values.
  form.Preview.SetChoice(current);
  // Any result but Accepted, Close included, returns no choice.
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Preview.Choice();
}

QString TTransitionsPreviewForm::PlainCaption(const QString& caption) {
  QString plain = caption;
  // E.g. "&Preview..." becomes "Preview".
  plain.remove("...");
  plain.remove('&');
  return plain;
}

void TTransitionsPreviewForm::Prepare(int mode) {
  VL_ASSERT(mode >= 0 && mode <= 2, "Unknown preview mode " + std::to_string(mode));
  VL_ASSERT(PreviewMode == -1, "The preview is prepared once");
  PreviewMode = mode;
  // Mode 0 browses the project's defaults, mode 1 shows the slide's picture file with the inherit
  // switch, and mode 2 hides the switch.
  if (mode == 0) {
    TransitionSelectFrame->InheritTransitionDBCheckBox->hide();
    OKButton->hide();
    CancelButton->setText("&Close");
    ParentList = TGlobalPrjProperties::GetInstance();
  } else if (mode == 1) {
    ShowOnSmallObjectsCheckBox->hide();
  } else {
    TransitionSelectFrame->InheritTransitionDBCheckBox->hide();
  }

  // The hooks fill a picture only when the caller set none.
  if (SplashPicture.Empty() && DefaultSplashPicture) SplashPicture = DefaultSplashPicture();
  if (SidePicture.Empty() && DefaultSidePicture) SidePicture = DefaultSidePicture();
  // A slide without a picture of its own (a template slide never opened in the slide editor) shows an
  // empty frame; a picture that cannot be read gives the image machine's error picture: the dialog
  // still opens.
  vl::Bitmap32 picture = mode == 1 ? vl::Bitmap32() : SplashPicture;
  // Mode 1 never uses the splash picture; when the file gives nothing, the fill below applies.
  if (mode == 1 && !SamplePictureFile.empty()) {
    TGfxMachine machine;
    machine.LoadFromFile(SamplePictureFile);
    if (machine.Current) picture = *machine.Current;
  }
  // Any picture still empty becomes a uniform 320x320 bitmap, so Build always gets a nonempty
  // picture.
  if (picture.Empty()) picture = vl::Bitmap32(320, 320, 0xFF808080u);

  // The dialog has not been shown yet: its layouts are laid out now to learn the box's size.
  layout()->activate();
  EditPanel->layout()->activate();
  // The scroll area's largest viewport is the box the picture is fitted into.
  const QSize box = ScrollBox->maximumViewportSize();
  Preview.Build(ParentList, picture, SidePicture, box.width(), box.height());

  const int width = Preview.View.Width();
  const int height = Preview.View.Height();
  ViewControl = new vl::NodeViewWidget(Preview.View);
  ViewControl->setObjectName("ViewControl");
  // Fixed to the fitted size, so the scroll area scrolls only when the dialog is made smaller than
  // the picture.
  ViewControl->setFixedSize(width, height);
  ScrollBox->setWidget(ViewControl);
  // A widget that has not been shown hears of its size only when it shows.
  Preview.View.SetBounds(0, 0, width, height);
  // Every control acts while a transition plays ("Auto Animate" cleared with one click): a close, OK
  // or Cancel and another "&Animate" wait for its end, a new choice applies to the next one.
  gate_ = std::make_unique<TransitionInputGate>(
      ViewControl,
      [this] {
        if (Preview.View.ActiveRunner) Preview.View.ActiveRunner->Abort();
      },
      TransitionInputGate::Controls::Act);
  // From here on AnimateClick plays; before this host_ is null and it returns at once.
  host_ = std::make_unique<Host>(*ViewControl, *gate_, idle_);
  Preview.View.Presenter = host_.get();
  Preview.View.Clock = &clock_;
  // ValueList was set by Build through LoadFromList, so the chooser's inherit switch reads the
  // animated object's parent values.
  TransitionSelectFrame->ValueList = Preview.ValueList;
}

void TTransitionsPreviewForm::AnimateClick() {
  if (!host_) return;
  Preview.Animate();
  // Only the outermost call, after the run and its replays, finishes a parked close; a nested call
  // returns while still animating.
  if (!Preview.Animating()) FinishPendingClose();
}

void TTransitionsPreviewForm::UpdateAnimateButton() {
  AnimateButton->setEnabled(!AutoAnimateCheckBox->isChecked());
}

void TTransitionsPreviewForm::AutoAnimateClick() {
  // The interval is reset to 500 ms only when the timer is stopped, so the first tick comes after
  // 500 ms and later ones follow the speed.
  if (!AutoAnimateTimer->isActive()) AutoAnimateTimer->setInterval(500);
  if (AutoAnimateCheckBox->isChecked())
    AutoAnimateTimer->start();
  else
    AutoAnimateTimer->stop();
  UpdateAnimateButton();
}

void TTransitionsPreviewForm::AutoAnimateTimerTimer() {
  // Stopped during the play, because the gate pumps timers and a tick inside would only mark a
  // replay; the interval is then Slow 2000, Medium 1000 or Fast 500 ms.
  AutoAnimateTimer->stop();
  AutoAnimateTimer->setInterval(SlowButton->isChecked() ? 2000 : MediumButton->isChecked() ? 1000 : 500);
  AnimateClick();
  if (AutoAnimateCheckBox->isChecked()) AutoAnimateTimer->start();
}

void TTransitionsPreviewForm::showEvent(QShowEvent* event) {
  TksEditPopup::showEvent(event);
  // OnListClick plays picks only once this is set.
  WasShown = true;
}

void TTransitionsPreviewForm::closeEvent(QCloseEvent* event) {
  if (Preview.Animating()) {
    // Ignored and remembered while animating; FinishPendingClose closes once the run ends.
    pendingClose_ = true;
    event->ignore();
    return;
  }
  TksEditPopup::closeEvent(event);
}

void TTransitionsPreviewForm::done(int result) {
  if (Preview.Animating()) {
    // A result given mid-run, such as OK or Cancel, is kept; a later one overwrites it.
    pendingDone_ = result;
    return;
  }
  TksEditPopup::done(result);
}

void TTransitionsPreviewForm::FinishPendingClose() {
  // A parked result wins over a parked close and drops it.
  if (pendingDone_) {
    const int result = *pendingDone_;
    pendingDone_.reset();
    pendingClose_ = false;
    // No longer animating, so done now reaches the dialog.
    done(result);
  } else if (pendingClose_) {
    pendingClose_ = false;
    close();
  }
}
