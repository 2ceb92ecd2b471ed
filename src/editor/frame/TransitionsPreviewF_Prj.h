#pragma once
// The transitions preview dialog: the transition chooser above a sample frame on which the chosen
// transition plays, once ("&Animate") or again and again ("Auto Animate"), at three paces, slowed
// down threefold ("Slow Motion") or on a small text instead of the whole picture.
//
// Modes: 0 browse (the "Preview Transitions..." command: no inherit switch, no OK, Cancel reads
// "&Close"), 1 slide (a slide page: the slide's picture, no "Show on Small Objects"), 2 project (the
// project settings: no inherit switch). The caller sets the sample pictures and, in mode 1, the
// slide's picture file and parent list, calls Prepare, writes its choice (Preview.SetChoice), shows
// the dialog modally and on OK reads Preview.Choice().
//
// The transitions read the injected clock and wait between frames through the idle hook (by default
// a short sleep), after the pending events were handled: every control acts at once, but a close,
// OK, Cancel or another "&Animate" waits until the running transition has ended, and a click on the
// sample view or Esc cuts it short.

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "editor/frame/TransitionPreview_VL.h"
#include "platform/effects/EffectClock.h"
#include "platform/widgets/kestroEditPopup.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TTransitionSelectFrame;
class TransitionInputGate;
namespace vl {
class NodeViewWidget;
}

class TTransitionsPreviewForm : public TksEditPopup {
 public:
  // Waits up to the given time between two frames (the time until the next one is due).
  using IdleHook = std::function<void(std::chrono::microseconds wait)>;

  // Without a clock the steady clock runs the transitions; without a hook the wait is a sleep.
  explicit TTransitionsPreviewForm(QWidget* parent = nullptr, vl::EffectClock* clock = nullptr,
                                   IdleHook idle = {});
  ~TTransitionsPreviewForm() override;

  // The program's sample pictures, installed at start-up: the splash picture and the narrow side
  // picture. A form whose own pictures are empty takes these (a grey square without them).
  static inline std::function<vl::Bitmap32()> DefaultSplashPicture;
  static inline std::function<vl::Bitmap32()> DefaultSidePicture;

  // "Preview Transitions...": the dialog for browsing (mode 0), captioned after the command, modal.
  static void Browse(QWidget* parent, const QString& commandCaption);
  // A page's "Preview Transitions" (mode 1 for a slide, with its picture file, 2 for the project
  // settings): the dialog starts at current; the choice comes back on OK, nothing on Cancel.
  static std::optional<TTransitionChoice> Choose(QWidget* parent, const QString& buttonCaption, int mode,
                                                 TPropValueList* parentList, const std::string& pictureFile,
                                                 const TTransitionChoice& current);
  // A command's or button's caption without its "&" and "...".
  static QString PlainCaption(const QString& caption);

  // Mode 0, 1 or 2 (another fails an assertion): sets the controls up and builds the sample frame.
  void Prepare(int mode);

  // "&Animate": plays the chosen transition (after the running one, while one runs).
  void AnimateClick();
  void UpdateAnimateButton();
  // A tick of AutoAnimateTimer: plays, then waits the chosen pace ("Slow" 2 s, "Medium" 1 s, "Fast"
  // 0.5 s) plus the transition's own time before the next.
  void AutoAnimateTimerTimer();
  // A click on "Auto Animate": the timer runs exactly while it is checked, first after half a second.
  void AutoAnimateClick();

  // Sample pictures, set before Prepare: the splash picture (modes 0 and 2) and the narrow side picture.
  vl::Bitmap32 SplashPicture;
  vl::Bitmap32 SidePicture;
  // Mode 1: the slide's picture file (a file that cannot be read shows the error picture, none an
  // empty frame) and the slide's parent list (not owned). Mode 2: the project's settings being edited.
  std::string SamplePictureFile;
  TPropValueList* ParentList = nullptr;

  TTransitionPreview Preview;
  int PreviewMode = -1;
  bool WasShown = false;

  TTransitionSelectFrame* TransitionSelectFrame;
  QLabel* CurrentTransitionLabel;
  QScrollArea* ScrollBox;
  vl::NodeViewWidget* ViewControl = nullptr;
  QPushButton* AnimateButton;
  QCheckBox* AutoAnimateCheckBox;
  QRadioButton* FastButton;
  QRadioButton* MediumButton;
  QRadioButton* SlowButton;
  QCheckBox* SlowMotionCheckBox;
  QCheckBox* ShowOnSmallObjectsCheckBox;
  QTimer* AutoAnimateTimer;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Host;
  // A close asked for while a transition ran, carried out once it has ended.
  void FinishPendingClose();

  vl::SteadyEffectClock steadyClock_;
  vl::EffectClock& clock_;
  IdleHook idle_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<TransitionInputGate> gate_;
  std::optional<int> pendingDone_;
  bool pendingClose_ = false;
};
