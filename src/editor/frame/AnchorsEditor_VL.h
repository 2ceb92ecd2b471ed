#pragma once
// What the anchors dialog does, without a screen: for each side of an object, the object it is
// anchored to (none, the parent object, or a sibling: an object of the same frame under the same
// parent) and whether it is tied to the anchor's opposite side, in a one-record table with a lookup
// list of the choices. A sibling is named by its index in the frame's list.
//
// Applying never stores an anchor the object's own setters would refuse: a choice that would close a
// cycle (the chosen object already depends on this one through anchors), or tie a side to the opposite
// side of the parent, leaves that side as it was, and the caller is told which sides kept their anchor.

#include <string>
#include <vector>

#include "model/gfx/Utils_VL.h"
#include "pool/RecordBuffer.h"

class TVLObject;

class TAnchorsEditor {
 public:
  static constexpr int kNone = -1;
  static constexpr int kParent = -2;
  enum Side { Top, Bottom, Left, Right };
  static constexpr Side kSides[] = {Top, Bottom, Left, Right};

  // The ID field of the side and the field of its flag (the anchor's opposite side).
  static const char* IdField(Side side);
  static const char* FlagField(Side side);
  static const char* SideName(Side side);

  TAnchorsEditor();

  // Fills the lookup list and the table from the object (which must belong to a frame).
  void Load(TVLObject& object);
  const TLookupTable& Lookup() const { return lookup_; }
  vl::RecordBuffer& DataSet() { return dataSet_; }
  TVLObject* Object() const { return object_; }

  // A side's flag can be set only when its anchor is a sibling.
  bool FlagEnabled(Side side);
  // Every side without anchor.
  void ClearAll();
  // The sides whose choice would be refused (a cycle or the parent's opposite side).
  std::vector<Side> RefusedSides();
  // Writes the table into the object; refused sides keep their anchor and flag. Returns the text that
  // tells the user about refused sides, empty when every side took its choice.
  std::string Apply();

 private:
  TVLObject* ChosenAnchor(Side side);
  bool Refused(Side side);
  void IdChanged(vl::RecordField& field);

  vl::RecordBuffer dataSet_;
  TLookupTable lookup_;
  TVLObject* object_ = nullptr;
};
