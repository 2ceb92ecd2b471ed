/*
 * Builds and drives the preview behind the transitions dialog. Build makes a three-object sample
 * frame, hands it to the view, and loads the one-record table from the animated object's property
 * list. After that, SetChoice, Choice and the table's change handler keep that list in step with
 * the table. Animate wraps PlayOnce in the animating_ flag, so a request that arrives during a run
 * only sets animatePending_ and the loop plays once more after it. A small-objects switch made
 * during a run is parked and applied after PlayOnce returns, before OnAnimated reports the name.
 */
#include "editor/frame/TransitionPreview_VL.h"

#include <algorithm>

#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "model/VLObjectList_Prj.h"
#include "model/gfx/Utils_VL.h"
#include "model/transitions/WipesDefs_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/Assert.h"
#include "pool/FlagScope.h"

namespace {

// The fields copied both ways between the table and a property list, in this order, by
// LoadFromList and SaveToList.
const char* const kFields[] = {"WipeGroupIdx", "WipeIdx", "InheritWipeIdx"};

}  // namespace

QSize TTransitionPreview::FittedSize(int width, int height, int boxWidth, int boxHeight) {
  width = std::max(1, width);
  height = std::max(1, height);
  boxWidth = std::max(1, boxWidth);
  boxHeight = std::max(1, boxHeight);
  // The clamps above turn a zero or negative side into 1, so neither division below can be by
  // zero; a picture that fits keeps its own size.
  if (width <= boxWidth && height <= boxHeight) return {width, height};
  // The side that meets the box first sets the scale; the other follows, rounded, at least 1.
  if (static_cast<long long>(width) * boxHeight >= static_cast<long long>(height) * boxWidth) {
    // Width limits when width/height >= boxWidth/boxHeight, tested by cross-multiplying in 64
    // bits; half the divisor is added to round to nearest. E.g. 4000x3000 in a 600x500 box:
    // 2000000 >= 1800000, so width 600 and height (1800000+2000)/4000 = 450.
    const long long h = (static_cast<long long>(height) * boxWidth + width / 2) / width;
    return {boxWidth, static_cast<int>(std::clamp<long long>(h, 1, boxHeight))};
  }
  // Height limits otherwise. E.g. 1000x3000 in 600x500 gives height 500 and width
  // (500000+1500)/3000 = 167.
  const long long w = (static_cast<long long>(width) * boxHeight + height / 2) / height;
  return {static_cast<int>(std::clamp<long long>(w, 1, boxWidth)), boxHeight};
}

TTransitionPreview::TTransitionPreview() {
  DataSet.AddField("WipeGroupIdx", vl::FieldType::Integer);
  DataSet.AddField("WipeIdx", vl::FieldType::Integer);
  DataSet.AddField("InheritWipeIdx", vl::FieldType::Boolean);
  // The animated object always carries the chosen transition.
  DataSet.OnFieldChange = [this](vl::RecordField& field) {
    // Only a WipeIdx change saves, and only once LoadFromList has set ValueList; the save writes
    // all three fields, so a new group reaches the list together with the entry change that
    // follows it.
    if (field.Name() == "WipeIdx" && ValueList) SaveToList(*ValueList);
  };
  View.CheckerboardVisible = true;
}

TTransitionPreview::~TTransitionPreview() {
  // SampleFrame is declared after View, so it is destroyed first; detaching it here keeps the view
  // from pointing at a freed frame.
  View.SetNode(nullptr);
}

void TTransitionPreview::Build(TPropValueList* parentList, const vl::Bitmap32& picture,
                               const vl::Bitmap32& sidePicture, int boxWidth, int boxHeight) {
  // Build runs once; the raw object pointers set below all point into SampleFrame.
  VL_ASSERT(!SampleFrame, "The sample frame is built once");
  ParentList = parentList;
  SampleFrame = std::make_unique<TFrameNodeData>(parentList, true, TFrameNodeData::TWithoutObjects{});
  auto* background = dynamic_cast<TVLImageObject*>(SampleFrame->AddObject(TVLObject::TypeImage, nullptr));
  VL_ASSERT(background != nullptr, "Object 0 of the sample frame must be an image object");
  BackgroundObject = background;
  // The picture starts as the animated object; SetShowOnSmallObjects can switch this to the text.
  AnimatedObject = background;
  // The picture is shown whole: one larger than the box (a camera's photo) is shrunk once, here, to
  // fit it with its proportions, so that each frame of a transition draws the small copy.
  const QSize fitted = FittedSize(picture.Width(), picture.Height(), boxWidth, boxHeight);
  const int width = fitted.width();
  const int height = fitted.height();
  background->SetBounds(0, 0, width, height);
  background->SetShrinkToFit(false);
  background->SetEnlargeToFit(false);
  // Resampling runs only when the fitted size differs from the picture's own.
  if (width == picture.Width() && height == picture.Height())
    background->SetSourceCopy(picture);
  else
    background->SetSourceCopy(vl::Resized(picture, width, height, vl::ResampleFilter::Box));
  SampleFrame->SetFrameWidth(width);
  SampleFrame->SetFrameHeight(height);

  SidePictureObject = dynamic_cast<TVLImageObject*>(SampleFrame->AddObject(TVLObject::TypeImage, background));
  // Bounds stay at least 1x1 even for an empty side picture.
  SidePictureObject->SetBounds(10, 17, std::max(1, sidePicture.Width()), std::max(1, sidePicture.Height()));
  SidePictureObject->SetSourceCopy(sidePicture);
  // Nothing in this file clears this flag, since the small-objects switch only touches objects
  // from index 2 on.
  SidePictureObject->Suppressed = true;

  TextObject = dynamic_cast<TVLTextObject*>(SampleFrame->AddObject(TVLObject::TypeText, background));
  TextObject->SetBounds(75, 177, 151, 70);
  TextObject->SetHorzAutoSize(true);
  TextObject->SetText(kSampleText);
  TextObject->Font.Size = 18;
  TextObject->FontColor = 0x000000;
  TextObject->FontToProps();
  TextObject->Suppressed = true;

  View.SetBounds(0, 0, width, height);
  View.SetNode(SampleFrame.get());
  View.Show();
  // The first showing is at once: nothing plays before the user asks.
  vl::TransitionHost* presenter = View.Presenter;
  // The presenter is put back on both the throwing and the normal path, so later transitions still
  // present through it.
  View.Presenter = nullptr;
  try {
    View.ShowObjects(false, true);
  } catch (...) {
    View.Presenter = presenter;
    throw;
  }
  View.Presenter = presenter;
  // Loads last, from object 0's properties, which also sets ValueList for the change handler.
  LoadFromList(AnimatedObject->Props);
}

void TTransitionPreview::LoadFromList(TPropValueList& values) {
  ValueList = &values;
  vl::LoadingScope loading(DataSet);
  VL_ASSERT(!DataSet.Editing(), "The preview's table is loaded once");
  DataSet.Edit();
  for (const char* name : kFields) TVLUtils::CopyPropToField(values, DataSet, name);
  // Posts the copied values, then reopens the edit so later writes by the chooser or SetChoice
  // land in an open record.
  DataSet.Post();
  DataSet.Edit();
}

void TTransitionPreview::SaveToList(TPropValueList& values) {
  vl::LoadingScope loading(DataSet);
  // An open edit is posted so its values are committed before the copy, then reopened as
  // LoadFromList leaves it.
  if (DataSet.Editing()) DataSet.Post();
  for (const char* name : kFields) TVLUtils::CopyFieldToProp(values, DataSet, name);
  DataSet.Edit();
}

void TTransitionPreview::SetChoice(const TTransitionChoice& choice) {
  DataSet.Edit();
  // The group first: a new group resets the entry.
  vl::RecordField& group = DataSet.FieldByName("WipeGroupIdx");
  // The entry is written after the group, so the caller's WipeIdx replaces the entry the group
  // change set; an empty optional clears the field to NULL.
  choice.WipeGroupIdx ? group.SetAsInteger(*choice.WipeGroupIdx) : group.Clear();
  vl::RecordField& wipe = DataSet.FieldByName("WipeIdx");
  // This write sets off OnFieldChange, which saves all three fields into ValueList.
  choice.WipeIdx ? wipe.SetAsInteger(*choice.WipeIdx) : wipe.Clear();
  vl::RecordField& inherit = DataSet.FieldByName("InheritWipeIdx");
  choice.InheritWipeIdx ? inherit.SetAsBoolean(*choice.InheritWipeIdx) : inherit.Clear();
}

TTransitionChoice TTransitionPreview::Choice() {
  TTransitionChoice choice;
  const vl::RecordField& group = DataSet.FieldByName("WipeGroupIdx");
  // NULL fields stay empty optionals, so a setting that varied between items comes back as
  // varying.
  if (!group.IsNull()) choice.WipeGroupIdx = group.AsInteger();
  const vl::RecordField& wipe = DataSet.FieldByName("WipeIdx");
  if (!wipe.IsNull()) choice.WipeIdx = wipe.AsInteger();
  const vl::RecordField& inherit = DataSet.FieldByName("InheritWipeIdx");
  if (!inherit.IsNull()) choice.InheritWipeIdx = inherit.AsBoolean();
  return choice;
}

void TTransitionPreview::SetShowOnSmallObjects(bool on) {
  if (animating_) {
    // The running transition keeps the objects it started with; the next one takes the change.
    pendingSmallObjects_ = on;
    return;
  }
  // A direct call drops any parked value, so a stale one cannot override it after the next run.
  pendingSmallObjects_.reset();
  smallObjects_ = on;
  TVLObjectList& objects = SampleFrame->Objects();
  // Starting at 2 leaves the side picture (object 1) suppressed; only the text and any later
  // object follow the switch.
  for (int i = 2; i < objects.Count(); ++i) objects.Get(i)->Suppressed = !on;
  AnimatedObject = on ? static_cast<TVLMediaObject*>(TextObject) : BackgroundObject;
  View.Invalidate();
}

void TTransitionPreview::Animate() {
  if (!SampleFrame) return;
  if (animating_) {
    // A call arriving through events pumped between frames only marks a replay; several such calls
    // give one more run.
    animatePending_ = true;
    return;
  }
  do {
    animatePending_ = false;
    {
      // The flag is set only around PlayOnce, so the parked switch below is applied rather than
      // parked again.
      vl::FlagScope running(animating_);
      PlayOnce();
    }
    if (pendingSmallObjects_) SetShowOnSmallObjects(*pendingSmallObjects_);
    if (OnAnimated) OnAnimated();
  } while (animatePending_);
}

void TTransitionPreview::PlayOnce() {
  TVLObjectList& objects = SampleFrame->Objects();
  // Objects from the animated one to the end are hidden first; with the picture animated this is
  // every object, with the text only the text and those after it.
  const int first = objects.IndexOf(AnimatedObject);
  VL_ASSERT(first >= 0, "The animated object is not in the sample frame");
  for (int i = first; i < objects.Count(); ++i) objects.Get(i)->Hide();
  // An earlier transition cut short must not turn this one into the default wipe.
  TransitionAborted = false;
  vl::ObjectTransitionPlayer* previous = TVLMediaObject::TransitionPlayer;
  // The global player is the view only when it has a presenter; the previous player is restored on
  // both paths below.
  TVLMediaObject::TransitionPlayer = View.Presenter ? &View : nullptr;
  try {
    if (smallObjects_) {
      // A random entry gives every object the same transition within one run.
      const uint32_t seed = TWipeUtils::WipeRandSeed;
      // The seed is reset after every object but the last, so each draws the same random entry;
      // after the last it is left as that object left it.
      for (int i = first; i < objects.Count(); ++i) {
        auto* object = dynamic_cast<TVLMediaObject*>(objects.Get(i));
        if (!object) continue;
        // Each object takes the table's choice into its own properties before it shows.
        SaveToList(object->Props);
        object->ShowObject(false, true);
        if (i + 1 < objects.Count()) TWipeUtils::WipeRandSeed = seed;
      }
    } else {
      SaveToList(AnimatedObject->Props);
      AnimatedObject->ShowObject(false, true);
      // After the picture has played, the objects hidden above are marked shown again without a
      // transition.
      for (int i = first; i < objects.Count(); ++i) objects.Get(i)->Show();
    }
  } catch (...) {
    TVLMediaObject::TransitionPlayer = previous;
    // On an exception every object hidden above is shown again before rethrowing.
    for (int i = first; i < objects.Count(); ++i) objects.Get(i)->Show();
    throw;
  }
  TVLMediaObject::TransitionPlayer = previous;
  const int index = TWipeDefs::FindId(TWipeUtils::LastWipeId);
  // An unknown id leaves the previous name, "None yet" before any match.
  if (index >= 0) lastName_ = std::string(TWipeDefs::GetWipeDef(index).Name);
}
