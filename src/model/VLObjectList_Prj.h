#pragma once
// The objects of one frame, in order: object 0 (the background) first, parents before their children.
// The order is the painting order and the index space of stored parent and anchor indexes. The list
// owns its objects and keeps every parent and anchor reference among them valid.

#include <memory>
#include <string>
#include <vector>

class TFastMemIniFile;
class TVLObject;

namespace vl {
class Bitmap32;
class Control;
class FrameObjectOwner;
}  // namespace vl

class TVLObjectList {
 public:
  TVLObjectList() = default;
  TVLObjectList(const TVLObjectList&) = delete;
  TVLObjectList& operator=(const TVLObjectList&) = delete;
  virtual ~TVLObjectList();

  // Appends the object (which must not be null) and returns its index.
  int Add(std::unique_ptr<TVLObject> object);
  // The object at index (assertion outside the range; null for an empty slot).
  TVLObject* Get(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  int IndexOf(const TVLObject* object) const;
  int IndexOfObject(const TVLObject* object) const { return IndexOf(object); }
  // Frees the object. Its child objects move to its parent (keeping their place in the frame), anchors
  // to it are dropped; an object not in the list is freed and the list stays unchanged.
  void Remove(TVLObject* object);
  // Stores an object into an empty slot (assertion when the slot is occupied).
  void PutAt(int index, std::unique_ptr<TVLObject> object);
  // Frees the object at index and puts the new one there; the old object's children become children of
  // the new one (in their order) and anchors to the old object point at the new one.
  void ReplaceAt(int index, std::unique_ptr<TVLObject> object);
  // True when some media object shows another node.
  bool HasNodeLinks() const;
  void AutoSizeAll();
  void HideAll();
  // Frees the objects from the last to the first (children before parents). The whole list goes, so
  // no child is handed to another parent and no anchor is dropped one by one, as Remove does for an
  // object leaving a list that stays: each control leaves its parent and lets its children go itself.
  void Clear();

 private:
  std::vector<std::unique_ptr<TVLObject>> items_;
};

namespace vl {

// Reads a frame's objects from a node's sections into list (emptied first) and links them. The stored
// object count and every stored index are outside input: at most kMaxFrameObjects objects are read, an
// object whose section cannot be read is left out, stored parent and anchor indexes are mapped through
// the objects that were really read, a parent must come before its child (otherwise the child goes to
// object 0), anchors that do not map, or that tie a side to the opposite side of the object's own
// parent, are dropped. Returns the problems met as one text (empty when the objects read cleanly), so the
// caller reports once per node.
constexpr int kMaxFrameObjects = 10000;
std::string LoadFrameObjects(const TFastMemIniFile& ini, int nodeIndex, int storedCount,
                             FrameObjectOwner* owner, TVLObjectList& list);

// The layout pass: object 0 takes the frame's size and counts as placed; then one pass per object
// resolves the sides in list order. Sides caught in an anchor cycle keep their positions.
void LayoutFrameObjects(TVLObjectList& list, int frameWidth, int frameHeight);

// The steps a frame node takes to prepare and attach its objects: every object hidden and moved to the
// level in list order (loading, rendering and painting each over frame); object 0 made a child of the
// control (none releases it) and the control the root of absolute positions.
void PrepareFrameObjects(TVLObjectList& list, Bitmap32* frame, int level);
void AttachFrameObjects(TVLObjectList& list, Control* control);

}  // namespace vl
