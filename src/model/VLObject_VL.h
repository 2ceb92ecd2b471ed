#pragma once
// Frame objects: the rectangles that make up a complex slide. Each object is a control of our own
// control tree (vl::Control): its bounds are its position and size inside its parent object, object 0
// (the background picture) is a child of the host control. Settings live in a persistent property
// list; anchors tie an object's sides to sides of its parent or of other objects of the same frame; the
// layout pass turns anchors into positions; render levels load, render and paint each object over the
// frame bitmap, in list order.
//
// Objects are owned by their frame's TVLObjectList, never by their parent object; parent and anchor
// objects are plain references that the list keeps valid.

#include <memory>
#include <string>

#include "model/FrameObjectOwner.h"
#include "model/PropValueList.h"
#include "platform/Bitmap32.h"
#include "platform/controls/Control.h"

class TCustomFastIniFile;
class TFastMemIniFile;
class TPrjData;
class TVLObject;

namespace vl {
// Positions and sizes read from files are clamped to these before any control or picture uses them.
constexpr int kMaxObjectCoord = 8192;
constexpr int kMaxObjectSize = 8192;
}  // namespace vl

// Process-wide switches and references of the frame objects (main thread only).
// The control where absolute object positions stop (the host control of the attached frame), or null.
extern vl::Control* RootViewControl;
// The host control that last bound a frame node, or null.
extern vl::Control* CurrentNodeView;
// The frame editor's current object, or null.
extern TVLObject* DesignSelectedObject;
// Frame editor switches: Paint draws object outlines / hatch patterns.
extern bool ShowObjectOutlines;
extern bool PaintTestMode;

void SetRootViewControl(vl::Control* control);

// Brings an object's values up to date for a write (its bounds, links and font): no change the user
// made, so for the scope the list sends no change notices and it ends as modified as it began. A
// write is not only a save: a copy to the clipboard writes too, and must leave the project as it was.
class TValuesSyncedForWrite {
 public:
  explicit TValuesSyncedForWrite(TPropValueList& props)
      : props_(props), modified_(props.Modified), notifies_(props.NotifyChanges) {
    props_.NotifyChanges = false;
  }
  ~TValuesSyncedForWrite() {
    props_.Modified = modified_;
    props_.NotifyChanges = notifies_;
  }
  TValuesSyncedForWrite(const TValuesSyncedForWrite&) = delete;
  TValuesSyncedForWrite& operator=(const TValuesSyncedForWrite&) = delete;

 private:
  TPropValueList& props_;
  bool modified_;
  bool notifies_;
};

class TVLObject : public vl::Control {
 public:
  // Object types as stored under the key "Type".
  static constexpr int TypeSimple = 0;
  static constexpr int TypeBorder = 1;
  static constexpr int TypeMedia = 2;
  static constexpr int TypeImage = 3;
  static constexpr int TypeText = 4;

  // The factory: a new object of the type, its values inheriting from the node's values (media objects
  // only), owned by the caller. An unknown type is a program error ("Unknown type").
  static std::unique_ptr<TVLObject> CreateMediaObjectType(int type, vl::FrameObjectOwner* node);
  // The type stored in the object's section. A section without "Type" raises Exception; -1 fails an
  // assertion.
  static int ReadObjectType(const TCustomFastIniFile& ini, int nodeIndex, int objectIndex);
  // The descriptors every object has (first in every object class's list).
  static TPropDescrList* ObjectDescriptors();

  // Construction goes through the factory: viaFactory must be true.
  TVLObject(bool viaFactory, TPropValueList* parentProps);
  ~TVLObject() override;

  virtual int ObjectType() const { return TypeSimple; }
  virtual std::string TypeName() const { return "simple object"; }
  virtual std::string DisplayName() const { return {}; }
  virtual void AdjustBounds();
  // Paints the object's rendered face with its top-left corner at the context's origin.
  virtual void PaintTo(vl::PaintContext& context) {}
  virtual void ApplyAutoSize() {}
  virtual bool PrepareTransition(vl::Control* control, bool useDefaultWipe) { return true; }
  virtual void ShowObject(bool applyBounds, bool withTransition);
  virtual void LoadSource(vl::Bitmap32* frame);
  virtual void Render(vl::Bitmap32* frame);
  virtual void FreeRendered();
  virtual void FreeSource();
  virtual void LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex);
  virtual void SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex);
  virtual void AssignFrom(const TVLObject& source);

  // Value accessors.
  int GetParentIdx();
  void SetParentIdx(int value);
  void SetObjectType(int value);
  int GetAnchorLeftObjectIdx();
  void SetAnchorLeftObjectIdx(int value);
  int GetAnchorRightObjectIdx();
  void SetAnchorRightObjectIdx(int value);
  int GetAnchorTopObjectIdx();
  void SetAnchorTopObjectIdx(int value);
  int GetAnchorBottomObjectIdx();
  void SetAnchorBottomObjectIdx(int value);
  bool GetAnchorLeftToRightSide();
  void SetAnchorLeftToRightSide(bool value);
  bool GetAnchorRightToLeftSide();
  void SetAnchorRightToLeftSide(bool value);
  bool GetAnchorTopToBottomSide();
  void SetAnchorTopToBottomSide(bool value);
  bool GetAnchorBottomToTopSide();
  void SetAnchorBottomToTopSide(bool value);

  // Each writes the value and moves or sizes the control (clamped to the object limits).
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  int GetLeft() const { return Left(); }
  int GetTop() const { return Top(); }
  int GetWidth() const { return Width(); }
  int GetHeight() const { return Height(); }
  // Copies the control's bounds into the four values.
  void BoundsToProps();

  TPrjData* GetProject() const;
  void SetOwnerNode(vl::FrameObjectOwner* node);
  // The object's position in the owning node's list, -1 for none or without node.
  int IndexInNode(const TVLObject* object) const;
  // The parent object; none for the background object (which must be object 0).
  virtual TVLObject* ParentObject() const;
  // The object's position summed over its parents, stopping before RootViewControl.
  int AbsoluteLeft() const;
  int AbsoluteTop() const;
  // The object's position summed over its parent objects only. Kept by the control tree from the
  // parent's, so asking it for every object of a frame costs one step per object, however deep.
  int FrameLeft() const;
  int FrameTop() const;

  bool IsModified() const { return Props.IsModified(); }
  // Only false is accepted.
  void SetModified(bool flag);
  void ClearUnsetValues() { Props.ClearUnsetValues(); }
  std::string GetDescription() const;

  // Anchor setters refuse (assertion "must not anchor to opposite site on parent") an anchor that would
  // close a cycle, the object itself, and an anchor to the parent's opposite side.
  void SetLeftAnchor(TVLObject* anchor, bool toRightSide);
  void SetRightAnchor(TVLObject* anchor, bool toLeftSide);
  void SetTopAnchor(TVLObject* anchor, bool toBottomSide);
  void SetBottomAnchor(TVLObject* anchor, bool toTopSide);
  // True when this object is reached from other by following anchor objects.
  bool IsAnchorOf(const TVLObject* other) const;
  // Drops every anchor to the object (the list calls it before freeing an object).
  void DropAnchorsTo(const TVLObject* object);
  // Points every anchor at from to to instead.
  void RedirectAnchors(const TVLObject* from, TVLObject* to);

  // Layout.
  void ResetLayoutFlags();
  void ResolveLeft();
  void ResolveRight();
  void ResolveTop();
  void ResolveBottom();
  int RightEdge() const { return Left() + Width(); }
  int BottomEdge() const { return Top() + Height(); }
  void SetRightEdge(int x);
  void SetBottomEdge(int y);

  // Moves the object to the render level, loading, rendering and painting into frame on the way up.
  void SetLevel(int target, vl::Bitmap32* frame);
  // SetLevel(0) on the object and then on its child objects, depth first.
  void ReleaseTree();

  // Where the object paints in the frame: its frame position cut to every parent object.
  vl::Rect FrameClipRect() const;

  bool Suppressed = false;
  int Level = 0;
  TPropValueList Props;
  vl::FrameObjectOwner* OwnerNode = nullptr;
  bool LeftResolved = false;
  bool RightResolved = false;
  bool TopResolved = false;
  bool BottomResolved = false;
  TVLObject* AnchorLeftObject = nullptr;
  TVLObject* AnchorRightObject = nullptr;
  TVLObject* AnchorTopObject = nullptr;
  TVLObject* AnchorBottomObject = nullptr;

 protected:
  // For derived classes: the values get the class's whole descriptor list from the start, so the values
  // set while the object is built lie in one block sized for every property of the class.
  TVLObject(bool viaFactory, TPropValueList* parentProps, TPropDescrList* descriptors);
  void Paint(vl::PaintContext& context) override;
  // The editor's design aids (outlines, hatch).
  void PaintDesignAids(vl::PaintContext& context);
  int DesignDepth() const;

 private:
  void CheckAnchor(TVLObject* anchor, bool toOppositeSide) const;
  // Reads make no value: most anchors and links are never set, and a frame is read for every object.
  template <TPropName Name>
  int IntValue() {
    return Props.IntOf<Name>();
  }
  template <TPropName Name>
  bool BoolValue() {
    return Props.BoolOf<Name>();
  }
};

// Draws nothing in a show; reserves four margins inside which child objects are anchored.
class TVLBorderObject : public TVLObject {
 public:
  static TPropDescrList* BorderDescriptors();

  TVLBorderObject(bool viaFactory, TPropValueList* parentProps);

  int ObjectType() const override { return TypeBorder; }
  std::string TypeName() const override { return "Border"; }

  void SetBorderSizes(int left, int right, int top, int bottom);
  int GetLeftSize();
  int GetRightSize();
  int GetTopSize();
  int GetBottomSize();

 protected:
  void Paint(vl::PaintContext& context) override;
};
