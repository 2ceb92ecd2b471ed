#pragma once
// What the transitions preview does, without a screen: it builds the sample frame (a picture, the
// program's narrow side picture and a short text, the last two kept out of sight), keeps the
// chosen transition in a one-record table (WipeGroupIdx, WipeIdx, InheritWipeIdx) that it copies
// into the animated object's property list, and plays that transition on the view control.
//
// A transition lets events through between its frames, so a request to animate that arrives while
// one runs (a timer tick, a second click) is kept and played once the running one has ended,
// never inside it.

#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/NodeViewControl_VL.h"
#include "platform/Bitmap32.h"
#include "pool/RecordBuffer.h"

class TFrameNodeData;
class TPropValueList;
class TVLImageObject;
class TVLMediaObject;
class TVLTextObject;

// A transition setting as a page holds it; an empty value varies between the selected items.
struct TTransitionChoice {
  std::optional<int> WipeGroupIdx;
  std::optional<int> WipeIdx;
  std::optional<bool> InheritWipeIdx;
  bool operator==(const TTransitionChoice&) const = default;
};

class TTransitionPreview {
 public:
  // The sample text (object 2).
  static constexpr const char* kSampleText = "Sample text";

  TTransitionPreview();
  ~TTransitionPreview();
  TTransitionPreview(const TTransitionPreview&) = delete;
  TTransitionPreview& operator=(const TTransitionPreview&) = delete;

  // The size a width x height picture is shown at in a boxWidth x boxHeight box: its own when it
  // fits, else shrunk with its proportions until it fits.
  static QSize FittedSize(int width, int height, int boxWidth, int boxHeight);

  // Builds the sample frame on parentList (not owned): the picture fitted into boxWidth x boxHeight
  // (shrunk whole when larger) as object 0, the side picture as object 1 and the text as object 2, both
  // suppressed; object 0 is the animated one. The view takes the frame and shows it at once.
  // Loads the table from the animated object's list.
  void Build(TPropValueList* parentList, const vl::Bitmap32& picture, const vl::Bitmap32& sidePicture,
             int boxWidth, int boxHeight);

  // The table from values (which it keeps as ValueList), without running the change handling.
  void LoadFromList(TPropValueList& values);
  // The table's three fields into values; NULL fields leave their properties alone.
  void SaveToList(TPropValueList& values);

  // The caller's setting into the table, as the user would choose it (the animated object takes
  // it; nothing plays), and back.
  void SetChoice(const TTransitionChoice& choice);
  TTransitionChoice Choice();

  // Plays the chosen transition; while one runs, the request waits and is played after it (several
  // waiting requests are played once).
  void Animate();
  bool Animating() const { return animating_; }
  // On the small text object (true) or on the whole picture; asked while a transition runs, from
  // the next one on.
  void SetShowOnSmallObjects(bool on);
  bool ShowOnSmallObjects() const { return smallObjects_; }

  // The name of the transition played last ("None yet" before the first).
  const std::string& LastTransitionName() const { return lastName_; }

  vl::RecordBuffer DataSet;
  TNodeViewControl View;
  std::unique_ptr<TFrameNodeData> SampleFrame;
  TVLImageObject* BackgroundObject = nullptr;
  TVLImageObject* SidePictureObject = nullptr;
  TVLTextObject* TextObject = nullptr;
  TVLMediaObject* AnimatedObject = nullptr;
  TPropValueList* ValueList = nullptr;
  TPropValueList* ParentList = nullptr;
  // Runs after each played transition.
  std::function<void()> OnAnimated;

 private:
  void PlayOnce();

  bool animating_ = false;
  bool animatePending_ = false;
  bool smallObjects_ = false;
  std::optional<bool> pendingSmallObjects_;
  std::string lastName_ = "None yet";
};
