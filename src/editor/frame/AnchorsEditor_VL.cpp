/*
 * Backs the anchors dialog with a one-record table. Load reads each side's anchor of a frame
 * object into an integer ID field (kNone, kParent, or the anchor's index in the frame's object
 * list) and a Boolean flag field, and builds the lookup list of choices. While the user edits,
 * IdChanged clears a side's flag whenever its ID becomes None or Parent, and FlagEnabled reports
 * the same rule. Apply posts any pending edit, skips the sides that Refused rejects, and writes
 * the rest through the object's setters. Load must run before ChosenAnchor, Refused or Apply,
 * since they read object_.
 */
#include "editor/frame/AnchorsEditor_VL.h"

#include <algorithm>

#include "model/FrameObjectOwner.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"

namespace {

// Returns a reference to the side's anchor pointer; the default branch covers Right.
TVLObject*& AnchorOf(TVLObject& object, TAnchorsEditor::Side side) {
  switch (side) {
    case TAnchorsEditor::Top:
      return object.AnchorTopObject;
    case TAnchorsEditor::Bottom:
      return object.AnchorBottomObject;
    case TAnchorsEditor::Left:
      return object.AnchorLeftObject;
    default:
      return object.AnchorRightObject;
  }
}

bool FlagOf(TVLObject& object, TAnchorsEditor::Side side) {
  switch (side) {
    case TAnchorsEditor::Top:
      return object.GetAnchorTopToBottomSide();
    case TAnchorsEditor::Bottom:
      return object.GetAnchorBottomToTopSide();
    case TAnchorsEditor::Left:
      return object.GetAnchorLeftToRightSide();
    default:
      return object.GetAnchorRightToLeftSide();
  }
}

// Writes through the side's setter, which takes the anchor and its flag together; AnchorOf is used
// only for reading.
void SetAnchor(TVLObject& object, TAnchorsEditor::Side side, TVLObject* anchor, bool flag) {
  switch (side) {
    case TAnchorsEditor::Top:
      object.SetTopAnchor(anchor, flag);
      break;
    case TAnchorsEditor::Bottom:
      object.SetBottomAnchor(anchor, flag);
      break;
    case TAnchorsEditor::Left:
      object.SetLeftAnchor(anchor, flag);
      break;
    default:
      object.SetRightAnchor(anchor, flag);
      break;
  }
}

// Null when the object has no parent or its parent is not a TVLObject; Load then offers no Parent
// choice.
TVLObject* ParentObjectOf(const TVLObject& object) {
  return dynamic_cast<TVLObject*>(object.Parent());
}

}  // namespace

// The three name tables are indexed by the enum value, so their order must stay Top, Bottom, Left,
// Right, as in Side.
const char* TAnchorsEditor::IdField(Side side) {
  static const char* const names[] = {"TopAnchorID", "BottomAnchorID", "LeftAnchorID", "RightAnchorID"};
  return names[side];
}

const char* TAnchorsEditor::FlagField(Side side) {
  static const char* const names[] = {"AnchorTopToBottomSide", "AnchorBottomToTopSide",
                                      "AnchorLeftToRightSide", "AnchorRightToLeftSide"};
  return names[side];
}

const char* TAnchorsEditor::SideName(Side side) {
  static const char* const names[] = {"top", "bottom", "left", "right"};
  return names[side];
}

TAnchorsEditor::TAnchorsEditor() {
  // The four Integer ID fields are added before the four Boolean flag fields, so the record holds
  // eight fields.
  for (Side side : kSides) dataSet_.AddField(IdField(side), vl::FieldType::Integer);
  for (Side side : kSides) dataSet_.AddField(FlagField(side), vl::FieldType::Boolean);
  // Every field change comes through IdChanged, which acts only on the ID fields.
  dataSet_.OnFieldChange = [this](vl::RecordField& field) { IdChanged(field); };
}

void TAnchorsEditor::Load(TVLObject& object) {
  VL_ASSERT(object.OwnerNode != nullptr, "The object belongs to no frame");
  object_ = &object;
  TVLObjectList& list = object.OwnerNode->Objects();
  // The list is rebuilt on each Load: None first, Parent only when there is a parent object, then
  // each sibling under its list index. For a list [background, border, A, B] with A and B under
  // border, loading A offers B with ID 3.
  lookup_.clear();
  lookup_.push_back({kNone, "None"});
  if (ParentObjectOf(object) != nullptr) lookup_.push_back({kParent, "Parent"});
  for (int i = 0; i < list.Count(); ++i) {
    TVLObject* other = list.Get(i);
    // Skips null entries, the object itself and objects under another parent, so a listed choice
    // is always a sibling.
    if (other == nullptr || other == &object || other->Parent() != object.Parent()) continue;
    // The choice list shows 50 characters of a description.
    lookup_.push_back({i, other->GetDescription().substr(0, 50)});
  }

  vl::LoadingScope loading(dataSet_);
  dataSet_.Edit();
  for (Side side : kSides) {
    TVLObject* anchor = AnchorOf(object, side);
    // An anchor equal to the parent maps to kParent; any other anchor maps to its list index.
    int id = kNone;
    if (anchor != nullptr && anchor == object.Parent())
      id = kParent;
    else if (anchor != nullptr)
      id = list.IndexOf(anchor);
    // Negative IDs other than kParent are stored as kNone, so an anchor that IndexOf cannot find
    // shows as None.
    dataSet_.FieldByName(IdField(side)).SetAsInteger(id < 0 && id != kParent ? kNone : id);
    dataSet_.FieldByName(FlagField(side)).SetAsBoolean(FlagOf(object, side));
  }
  dataSet_.Post();
  // Clearing the modified mark after the load keeps the freshly loaded record unmodified until the
  // user edits it.
  dataSet_.ClearModified();
}

void TAnchorsEditor::IdChanged(vl::RecordField& field) {
  for (Side side : kSides) {
    if (field.Name() != IdField(side)) continue;
    const int id = field.AsInteger();
    // Choosing None or Parent forces the flag off; with a sibling, the flag keeps its value.
    if (id == kNone || id == kParent) dataSet_.FieldByName(FlagField(side)).SetAsBoolean(false);
  }
}

bool TAnchorsEditor::FlagEnabled(Side side) {
  vl::RecordBuffer& data = dataSet_;
  const int id = data.FieldByName(IdField(side)).AsInteger();
  // Uses the same rule as IdChanged: only a sibling ID (zero or more) enables the flag.
  return id != kNone && id != kParent;
}

// Leaves the record posted with every side at None and unflagged; Apply still has to write it into
// the object.
void TAnchorsEditor::ClearAll() {
  dataSet_.Edit();
  for (Side side : kSides) {
    dataSet_.FieldByName(IdField(side)).SetAsInteger(kNone);
    dataSet_.FieldByName(FlagField(side)).SetAsBoolean(false);
  }
  dataSet_.Post();
}

TVLObject* TAnchorsEditor::ChosenAnchor(Side side) {
  vl::RecordBuffer& data = dataSet_;
  const int id = data.FieldByName(IdField(side)).AsInteger();
  if (id == kNone) return nullptr;
  if (id == kParent) return ParentObjectOf(*object_);
  TVLObjectList& list = object_->OwnerNode->Objects();
  // An ID outside 0..Count()-1 yields null, so Apply would clear that side's anchor.
  return id >= 0 && id < list.Count() ? list.Get(id) : nullptr;
}

bool TAnchorsEditor::Refused(Side side) {
  TVLObject* anchor = ChosenAnchor(side);
  if (anchor == nullptr) return false;
  vl::RecordBuffer& data = dataSet_;
  const bool flag = data.FieldByName(FlagField(side)).AsBoolean();
  // A side is refused when the choice is the object itself, when object_->IsAnchorOf(anchor)
  // holds, or when the choice is the parent with the flag set. A null choice is never refused.
  return anchor == object_ || object_->IsAnchorOf(anchor) || (anchor == object_->Parent() && flag);
}

std::vector<TAnchorsEditor::Side> TAnchorsEditor::RefusedSides() {
  std::vector<Side> refused;
  // Before any Load there is nothing to check, so the list is empty.
  if (object_ == nullptr) return refused;
  for (Side side : kSides)
    if (Refused(side)) refused.push_back(side);
  return refused;
}

std::string TAnchorsEditor::Apply() {
  VL_ASSERT(object_ != nullptr, "The anchors dialog is not loaded");
  // Posting first makes an edit that is still open reach the fields read below.
  if (dataSet_.Editing()) dataSet_.Post();
  const std::vector<Side> refused = RefusedSides();
  for (Side side : kSides) {
    // Refused sides are skipped entirely, so their old anchor and flag stay.
    if (std::find(refused.begin(), refused.end(), side) != refused.end()) continue;
    SetAnchor(*object_, side, ChosenAnchor(side), dataSet_.FieldByName(FlagField(side)).AsBoolean());
  }
  if (refused.empty()) return {};
  std::string sides;
  // Joins the side names with commas; for example, Top and Left refused gives "top, left".
  for (Side side : refused) sides += std::string(sides.empty() ? "" : ", ") + SideName(side);
  return "These sides keep their old anchor: " + sides +
         ".\r\n\r\nThe chosen object already follows this object through its own anchors (or is the parent, "
         "tied to its opposite side), so the anchors would go round in a circle.";
}
