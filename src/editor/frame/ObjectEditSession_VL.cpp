/*
 * Keeps a copy of an object's property list and bounds, and of a text object's font and colour,
 * and turns off the list's change notice until the session ends. Commit compares the live values
 * with the copy and marks the list modified only when they differ. Restore copies the kept values
 * back. Both end the session, which puts the notice flag back. The destructor calls Restore, so a
 * session that is never answered rolls back.
 */
#include "editor/frame/ObjectEditSession_VL.h"

#include <algorithm>

#include "model/MediaObject_VL.h"
#include "model/VLObject_VL.h"

TObjectEditSession::TObjectEditSession(TVLObject& object)
    : object_(object), backup_(object.Props), bounds_(object.BoundsRect()) {
  // The edits reach the project only when they are kept: a preview or a browsed picture that is
  // cancelled afterwards must not mark the project changed.
  notified_ = object.Props.NotifyChanges;
  object.Props.NotifyChanges = false;
  if (auto* text = dynamic_cast<TVLTextObject*>(&object)) {
    isText_ = true;
    font_ = text->Font;
    fontColor_ = text->FontColor;
  }
}

TObjectEditSession::~TObjectEditSession() {
  Restore();
}

bool TObjectEditSession::Commit() {
  if (ended_) return false;
  const bool changed = Changed();
  End();
  // SetModified runs after End has put back NotifyChanges, so the change is reported under the
  // list's original notice setting.
  if (changed) object_.Props.SetModified(true);
  return changed;
}

void TObjectEditSession::Restore() {
  if (ended_) return;
  CopyValues(backup_, object_.Props);
  // The bounds are kept and compared apart from Props, so they are restored on their own.
  object_.SetBounds(bounds_.Left, bounds_.Top, bounds_.Width(), bounds_.Height());
  if (isText_) {
    auto& text = dynamic_cast<TVLTextObject&>(object_);
    text.Font = font_;
    text.FontColor = fontColor_;
  }
  End();
}

bool TObjectEditSession::Changed() const {
  return !SameValues(backup_, object_.Props) || object_.BoundsRect() != bounds_;
}

void TObjectEditSession::End() {
  ended_ = true;
  object_.Props.NotifyChanges = notified_;
}

namespace {

bool HoldsValue(const TPropValue* value) {
  return value != nullptr && value->HasValue;
}

}  // namespace

bool TObjectEditSession::SameValues(const TPropValueList& a, const TPropValueList& b) {
  // The larger count is used so that a slot present in only one list is compared against null. For
  // example, counts 5 and 7 check slots 0 to 6, and slots 5 and 6 of the shorter list count as
  // holding no value.
  const int count = std::max(a.GetCount(), b.GetCount());
  for (int i = 0; i < count; ++i) {
    const TPropValue* x = a.ExistingValue(i);
    const TPropValue* y = b.ExistingValue(i);
    if (HoldsValue(x) != HoldsValue(y)) return false;
    if (!HoldsValue(x)) continue;
    if (x->StrValue != y->StrValue || x->Value.Bool != y->Value.Bool || x->Value.Int != y->Value.Int ||
        x->Value.Float != y->Value.Float)
      return false;
  }
  return true;
}

void TObjectEditSession::CopyValues(const TPropValueList& source, TPropValueList& target) {
  const int count = std::max(source.GetCount(), target.GetCount());
  for (int i = 0; i < count; ++i) {
    const TPropValue* from = source.ExistingValue(i);
    // When the source has the slot, the target's slot is fetched through ValueByIndex. Otherwise
    // only a target slot that already exists is touched, and it is cleared.
    TPropValue* to = from ? target.ValueByIndex(i) : target.ExistingValue(i);
    if (to == nullptr) continue;
    to->HasValue = from != nullptr && from->HasValue;
    to->StrValue = from ? from->StrValue : std::string();
    to->Value = from ? from->Value : TPropValue::TValueSlot{};
  }
  // The modified flag is copied as well, so a restore leaves the list's modified state as it was
  // at the start.
  target.Modified = source.Modified;
}
