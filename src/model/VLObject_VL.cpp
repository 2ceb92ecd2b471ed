/*
 * Implements the frame object: a control whose settings live in a property list built from shared
 * descriptor lists, and which is created only through the type factory. The position and size
 * setters store the raw value and give the control a clamped copy, so stored values may lie
 * outside the limits the control keeps. Anchors are plain object pointers, checked when set so
 * they cannot form a cycle. The layout pass calls the four Resolve methods, and each one places
 * its side only once the anchor's matching side is resolved. SetLevel moves an object up through
 * load and render, painting into the frame bitmap, or down through the matching frees. Saving
 * turns parent and anchor pointers back into list indexes through the owner node.
 */
#include "model/VLObject_VL.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "model/MediaObject_VL.h"
#include "model/VLObjectList_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

// Shared by every frame object; the destructor clears RootViewControl and DesignSelectedObject
// when they point at the object being freed, so neither is left pointing at a freed object.
vl::Control* RootViewControl = nullptr;
vl::Control* CurrentNodeView = nullptr;
TVLObject* DesignSelectedObject = nullptr;
bool ShowObjectOutlines = false;
bool PaintTestMode = false;

void SetRootViewControl(vl::Control* control) {
  RootViewControl = control;
}

namespace {

// The same text serves the anchor setters' check and the Resolve methods' assertions on an anchor
// to the parent's opposite side.
constexpr const char* kAnchorMessage = "must not anchor to opposite site on parent";

// Example: 10000 becomes 8192 and -9000 becomes -8192; values inside the range pass unchanged.
int ClampCoord(int v) {
  return std::clamp(v, -vl::kMaxObjectCoord, vl::kMaxObjectCoord);
}
// Sizes cannot go negative: -5 becomes 0, and 9000 becomes 8192.
int ClampSize(int v) {
  return std::clamp(v, 0, vl::kMaxObjectSize);
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

TPropDescrList* TVLObject::ObjectDescriptors() {
  // The list is built once, on the first call, and kept for the whole process; BorderDescriptors
  // builds its list on top of this one.
  static TPropDescrList* list = [] {
    auto* l = new TPropDescrList();
    l->AddInt("ObjectType", true, "Type")->AlwaysWrite = true;
    l->AddInt("Left", false, "Left");
    l->AddInt("Top", false, "Top");
    l->AddInt("Width", true, "Width")->AlwaysWrite = true;
    l->AddInt("Height", true, "Height")->AlwaysWrite = true;
    // -1 is the "no object" index; IndexInNode returns the same -1 for a missing object or node,
    // so an object without a parent or anchor saves as the default.
    l->AddInt("ParentIdx", false, "ParentIdx")->SetDefaultInt(-1);
    l->AddInt("AnchorLeftObjectIdx", false, "AnchorLeftObjectIdx")->SetDefaultInt(-1);
    l->AddBool("AnchorLeftToRightSide", false, "AnchorLeftToRightSide");
    l->AddInt("AnchorRightObjectIdx", false, "AnchorRigthObjectIdx")->SetDefaultInt(-1);
    l->AddBool("AnchorRightToLeftSide", false, "AnchorRightToLeftSide");
    l->AddInt("AnchorTopObjectIdx", false, "AnchorTopObjectIdx")->SetDefaultInt(-1);
    l->AddBool("AnchorTopToBottomSide", false, "AnchorTopToBottomSide");
    l->AddInt("AnchorBottomObjectIdx", false, "AnchorBottomObjectIdx")->SetDefaultInt(-1);
    l->AddBool("AnchorBottomToTopSide", false, "AnchorBottomToTopSide");
    return l;
  }();
  return list;
}

std::unique_ptr<TVLObject> TVLObject::CreateMediaObjectType(int type, vl::FrameObjectOwner* node) {
  // Without a node the object gets no parent values to inherit from.
  TPropValueList* parent = nullptr;
  if (node) {
    parent = node->NodeProps();
    VL_ASSERT(parent != nullptr, "The frame node has no property list");
  }
  std::unique_ptr<TVLObject> object;
  // TypeMedia has no case here, so it falls to the default error like any unlisted number.
  switch (type) {
    case TypeSimple:
      object = std::make_unique<TVLObject>(true, parent);
      break;
    case TypeBorder:
      object = std::make_unique<TVLBorderObject>(true, parent);
      break;
    case TypeImage:
      object = std::make_unique<TVLImageObject>(true, parent);
      break;
    case TypeText:
      object = std::make_unique<TVLTextObject>(true, parent);
      break;
    default:
      ksError().ProgError("Unknown type", "45693");
  }
  // Setting the owner also decides whether this object's values send change notices.
  object->SetOwnerNode(node);
  return object;
}

TVLObject::TVLObject(bool viaFactory, TPropValueList* parentProps)
    : TVLObject(viaFactory, parentProps, ObjectDescriptors()) {}

TVLObject::TVLObject(bool viaFactory, TPropValueList* parentProps, TPropDescrList* descriptors)
    : vl::Control(vl::Control::FramePart{}) {
  VL_ASSERT(viaFactory, "This must not be called directly. Use CreateMediaObjectType");
  Props.Descriptors = descriptors;
  // These setters write the four values and the control bounds, so a new object starts at 0,0 with
  // size 100 by 70 in both.
  SetLeft(0);
  SetTop(0);
  SetWidth(100);
  SetHeight(70);
}

TVLObject::~TVLObject() {
  if (DesignSelectedObject == this) DesignSelectedObject = nullptr;
  if (RootViewControl == this) RootViewControl = nullptr;
}

void TVLObject::AdjustBounds() {
  // Frame objects are positioned by the layout pass, so this only reports the call.
  ksError().Inform("Do not call AdjustBounds", "TVLObject.AdjustBounds");
}

// ---- values ---------------------------------------------------------------------------------------

int TVLObject::GetParentIdx() {
  // IntValue reads without creating a value, so the default of -1 comes back for an index that was
  // never set.
  return IntValue<"ParentIdx">();
}
void TVLObject::SetParentIdx(int value) {
  Props.Value<"ParentIdx">()->SetInt(value);
}
void TVLObject::SetObjectType(int value) {
  Props.Value<"ObjectType">()->SetInt(value);
}
int TVLObject::GetAnchorLeftObjectIdx() {
  return IntValue<"AnchorLeftObjectIdx">();
}
void TVLObject::SetAnchorLeftObjectIdx(int value) {
  Props.Value<"AnchorLeftObjectIdx">()->SetInt(value);
}
int TVLObject::GetAnchorRightObjectIdx() {
  return IntValue<"AnchorRightObjectIdx">();
}
void TVLObject::SetAnchorRightObjectIdx(int value) {
  Props.Value<"AnchorRightObjectIdx">()->SetInt(value);
}
int TVLObject::GetAnchorTopObjectIdx() {
  return IntValue<"AnchorTopObjectIdx">();
}
void TVLObject::SetAnchorTopObjectIdx(int value) {
  Props.Value<"AnchorTopObjectIdx">()->SetInt(value);
}
int TVLObject::GetAnchorBottomObjectIdx() {
  return IntValue<"AnchorBottomObjectIdx">();
}
void TVLObject::SetAnchorBottomObjectIdx(int value) {
  Props.Value<"AnchorBottomObjectIdx">()->SetInt(value);
}
bool TVLObject::GetAnchorLeftToRightSide() {
  return BoolValue<"AnchorLeftToRightSide">();
}
void TVLObject::SetAnchorLeftToRightSide(bool value) {
  Props.Value<"AnchorLeftToRightSide">()->SetBool(value);
}
bool TVLObject::GetAnchorRightToLeftSide() {
  return BoolValue<"AnchorRightToLeftSide">();
}
void TVLObject::SetAnchorRightToLeftSide(bool value) {
  Props.Value<"AnchorRightToLeftSide">()->SetBool(value);
}
bool TVLObject::GetAnchorTopToBottomSide() {
  return BoolValue<"AnchorTopToBottomSide">();
}
void TVLObject::SetAnchorTopToBottomSide(bool value) {
  Props.Value<"AnchorTopToBottomSide">()->SetBool(value);
}
bool TVLObject::GetAnchorBottomToTopSide() {
  return BoolValue<"AnchorBottomToTopSide">();
}
void TVLObject::SetAnchorBottomToTopSide(bool value) {
  Props.Value<"AnchorBottomToTopSide">()->SetBool(value);
}

void TVLObject::SetLeft(int value) {
  // The raw value is stored and only the control gets the clamped one: SetLeft(9000) stores 9000
  // while the control's Left becomes 8192.
  Props.Value<"Left">()->SetInt(value);
  SetBounds(ClampCoord(value), Top(), Width(), Height());
}
void TVLObject::SetTop(int value) {
  Props.Value<"Top">()->SetInt(value);
  SetBounds(Left(), ClampCoord(value), Width(), Height());
}
void TVLObject::SetWidth(int value) {
  Props.Value<"Width">()->SetInt(value);
  SetBounds(Left(), Top(), ClampSize(value), Height());
}
void TVLObject::SetHeight(int value) {
  Props.Value<"Height">()->SetInt(value);
  SetBounds(Left(), Top(), Width(), ClampSize(value));
}

// After this runs, the stored values equal the control's clamped bounds, so a value out of range
// in the file is saved clamped.
void TVLObject::BoundsToProps() {
  Props.Value<"Left">()->SetInt(Left());
  Props.Value<"Top">()->SetInt(Top());
  Props.Value<"Width">()->SetInt(Width());
  Props.Value<"Height">()->SetInt(Height());
}

// ---- owner and position ---------------------------------------------------------------------------

TPrjData* TVLObject::GetProject() const {
  return OwnerNode ? OwnerNode->OwnerProject() : nullptr;
}

void TVLObject::SetOwnerNode(vl::FrameObjectOwner* node) {
  OwnerNode = node;
  // Notices go out only when the node belongs to a project and that project notifies.
  Props.NotifyChanges = node && node->OwnerProject() && node->ProjectNotifies();
}

int TVLObject::IndexInNode(const TVLObject* object) const {
  if (!object || !OwnerNode) return -1;
  return OwnerNode->Objects().IndexOf(object);
}

TVLObject* TVLObject::ParentObject() const {
  return dynamic_cast<TVLObject*>(Parent());
}

int TVLObject::AbsoluteLeft() const {
  int x = 0;
  // The sum includes this object and stops before RootViewControl. Example: an object at Left 10
  // inside a parent at 30 whose parent is the root gives 40.
  for (const vl::Control* c = this; c && c != RootViewControl; c = c->Parent()) x += c->Left();
  return x;
}
int TVLObject::AbsoluteTop() const {
  int y = 0;
  for (const vl::Control* c = this; c && c != RootViewControl; c = c->Parent()) y += c->Top();
  return y;
}
int TVLObject::FrameLeft() const {
  return FrameOffset().X;
}
int TVLObject::FrameTop() const {
  return FrameOffset().Y;
}

vl::Rect TVLObject::FrameClipRect() const {
  return FrameClip();
}

void TVLObject::SetModified(bool flag) {
  VL_ASSERT(!flag, "SetModified accepts only false");
  Props.SetModified(false);
}

std::string TVLObject::GetDescription() const {
  return TypeName() + ": " + DisplayName() + " at " + std::to_string(Left()) + "," + std::to_string(Top()) +
         " size " + std::to_string(Width()) + "," + std::to_string(Height());
}

// ---- anchors --------------------------------------------------------------------------------------

bool TVLObject::IsAnchorOf(const TVLObject* other) const {
  // Walks anchor pointers from other, depth first. The visited set lets the walk end even when the
  // existing anchors already form a cycle. Example: if A's left anchor is B and B's top anchor is
  // C, then C->IsAnchorOf(A) is true.
  if (!other) return false;
  std::unordered_set<const TVLObject*> visited;
  std::vector<const TVLObject*> pending{other};
  while (!pending.empty()) {
    const TVLObject* o = pending.back();
    pending.pop_back();
    if (!visited.insert(o).second) continue;
    for (const TVLObject* a :
         {o->AnchorLeftObject, o->AnchorRightObject, o->AnchorTopObject, o->AnchorBottomObject}) {
      // An anchor equal to RootViewControl is not followed any further.
      if (!a || a == RootViewControl) continue;
      if (a == this) return true;
      pending.push_back(a);
    }
  }
  return false;
}

void TVLObject::CheckAnchor(TVLObject* anchor, bool toOppositeSide) const {
  if (!anchor) return;
  // The anchor is refused when it is the object itself, when it already reaches this object
  // through its own anchors (storing it would close a cycle), or when it is the parent's opposite
  // side.
  const bool refused = anchor == this || IsAnchorOf(anchor) || (anchor == Parent() && toOppositeSide);
  VL_ASSERT(!refused, kAnchorMessage);
}

void TVLObject::SetLeftAnchor(TVLObject* anchor, bool toRightSide) {
  // The check runs before the pointer is stored. Only the side flag is written to the values here;
  // the anchor index is written at save time.
  CheckAnchor(anchor, toRightSide);
  AnchorLeftObject = anchor;
  SetAnchorLeftToRightSide(toRightSide);
}
void TVLObject::SetRightAnchor(TVLObject* anchor, bool toLeftSide) {
  CheckAnchor(anchor, toLeftSide);
  AnchorRightObject = anchor;
  SetAnchorRightToLeftSide(toLeftSide);
}
void TVLObject::SetTopAnchor(TVLObject* anchor, bool toBottomSide) {
  CheckAnchor(anchor, toBottomSide);
  AnchorTopObject = anchor;
  SetAnchorTopToBottomSide(toBottomSide);
}
void TVLObject::SetBottomAnchor(TVLObject* anchor, bool toTopSide) {
  CheckAnchor(anchor, toTopSide);
  AnchorBottomObject = anchor;
  SetAnchorBottomToTopSide(toTopSide);
}

void TVLObject::DropAnchorsTo(const TVLObject* object) {
  RedirectAnchors(object, nullptr);
}

void TVLObject::RedirectAnchors(const TVLObject* from, TVLObject* to) {
  // Each of the four anchor slots is checked, so one object anchored on several sides to from is
  // redirected on all of them.
  for (TVLObject** a : {&AnchorLeftObject, &AnchorRightObject, &AnchorTopObject, &AnchorBottomObject})
    if (*a == from) *a = to;
}

// ---- layout ---------------------------------------------------------------------------------------

void TVLObject::ResetLayoutFlags() {
  // Must run on every object before a layout pass; otherwise sides resolved in an earlier pass
  // would keep their positions.
  LeftResolved = RightResolved = TopResolved = BottomResolved = false;
}

void TVLObject::ResolveLeft() {
  // A side with no anchor counts as resolved at once. An anchored side waits, returning still
  // unresolved, until the anchor's matching side is resolved, and a later call in the pass tries
  // again.
  if (LeftResolved) return;
  TVLObject* a = AnchorLeftObject;
  if (a) {
    if (!a->LeftResolved) return;
    int left;
    if (GetAnchorLeftToRightSide()) {
      VL_ASSERT(a != Parent(), kAnchorMessage);
      left = a->RightEdge();
    } else if (a == Parent()) {
      auto* border = dynamic_cast<TVLBorderObject*>(a);
      left = border ? border->GetLeftSize() : 0;
    } else {
      left = a->Left();
    }
    SetLeft(left);
  }
  LeftResolved = true;
}

void TVLObject::ResolveRight() {
  if (RightResolved) return;
  TVLObject* a = AnchorRightObject;
  if (a) {
    // This side waits on the anchor's right side, even when it takes the anchor's left.
    if (!a->RightResolved) return;
    int x;
    if (GetAnchorRightToLeftSide()) {
      VL_ASSERT(a != Parent(), kAnchorMessage);
      x = a->Left();
    } else if (a == Parent()) {
      auto* border = dynamic_cast<TVLBorderObject*>(a);
      // Example: a parent 200 wide with a right margin of 10 puts the right edge at 190.
      x = a->Width() - (border ? border->GetRightSize() : 0);
    } else {
      x = a->RightEdge();
    }
    SetRightEdge(x);
  }
  RightResolved = true;
}

void TVLObject::ResolveTop() {
  if (TopResolved) return;
  TVLObject* a = AnchorTopObject;
  if (a) {
    if (!a->TopResolved) return;
    int top;
    if (GetAnchorTopToBottomSide()) {
      VL_ASSERT(a != Parent(), kAnchorMessage);
      top = a->BottomEdge();
    } else if (a == Parent()) {
      auto* border = dynamic_cast<TVLBorderObject*>(a);
      top = border ? border->GetTopSize() : 0;
    } else {
      top = a->Top();
    }
    SetTop(top);
  }
  TopResolved = true;
}

void TVLObject::ResolveBottom() {
  if (BottomResolved) return;
  TVLObject* a = AnchorBottomObject;
  if (a) {
    if (!a->BottomResolved) return;
    int y;
    if (GetAnchorBottomToTopSide()) {
      VL_ASSERT(a != Parent(), kAnchorMessage);
      y = a->Top();
    } else if (a == Parent()) {
      auto* border = dynamic_cast<TVLBorderObject*>(a);
      // As on the right side: a parent 150 high with a bottom margin of 20 puts the bottom edge at
      // 130.
      y = a->Height() - (border ? border->GetBottomSize() : 0);
    } else {
      y = a->BottomEdge();
    }
    SetBottomEdge(y);
  }
  BottomResolved = true;
}

void TVLObject::SetRightEdge(int x) {
  // With the left side anchored, the left stays and the width changes; otherwise the width stays
  // and the object moves. Example: left 20 and x 190 give width 170; an unanchored object 50 wide
  // moves to left 140.
  if (AnchorLeftObject)
    SetWidth(x - Left());
  else
    SetLeft(x - Width());
}

void TVLObject::SetBottomEdge(int y) {
  // Same rule as SetRightEdge, on the vertical axis: an anchored top keeps the top and changes the
  // height.
  if (AnchorTopObject)
    SetHeight(y - Top());
  else
    SetTop(y - Height());
}

// ---- render levels --------------------------------------------------------------------------------

void TVLObject::LoadSource(vl::Bitmap32* frame) {
  // Level 0 means nothing is loaded, 1 means the source is loaded and 2 means rendered; the base
  // class only records the level.
  Level = 1;
}
void TVLObject::Render(vl::Bitmap32* frame) {
  Level = 2;
}
void TVLObject::FreeRendered() {
  VL_ASSERT(Level == 2, "FreeRendered needs a rendered object");
  Level = 1;
}
void TVLObject::FreeSource() {
  VL_ASSERT(Level == 1, "FreeSource needs an object at level 1");
  Level = 0;
}

// Downward steps run first, then upward ones. From 0 to 2 it loads, renders and paints; from 0 to
// 1 it only loads; from 2 to 0 it frees the rendered form and then the source.
void TVLObject::SetLevel(int target, vl::Bitmap32* frame) {
  if (target < 2 && Level == 2) FreeRendered();
  if (target == 0 && Level == 1) FreeSource();
  if (Level == 0 && target > 0) LoadSource(frame);
  if (Level < 2 && Level < target) {
    Render(frame);
    if (frame) {
      // Painted at the object's place in the frame, cut to its parents, as the host control shows it.
      vl::PaintContext context(*frame, {FrameLeft(), FrameTop()}, FrameClipRect());
      // An object whose clip is empty (it lies wholly outside its parents) is rendered but not
      // painted.
      if (!context.Clip().IsEmpty()) PaintTo(context);
    }
  }
}

void TVLObject::ReleaseTree() {
  // Depth first through a list of objects still to release, so a deep tree needs no deep stack.
  std::vector<TVLObject*> pending{this};
  while (!pending.empty()) {
    TVLObject* object = pending.back();
    pending.pop_back();
    object->SetLevel(0, nullptr);
    const std::vector<vl::Control*>& children = object->Children();
    // Children are pushed in reverse so they are popped, and released, in their own order.
    // Children that are not frame objects are skipped.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (auto* child = dynamic_cast<TVLObject*>(*it)) pending.push_back(child);
  }
}

void TVLObject::ShowObject(bool applyBounds, bool withTransition) {
  if (applyBounds) Invalidate();
  Show();
}

// ---- files ----------------------------------------------------------------------------------------

int TVLObject::ReadObjectType(const TCustomFastIniFile& ini, int nodeIndex, int objectIndex) {
  // A marker default tells a missing key apart from bad text: a missing key raises Exception,
  // while text that does not convert gives -1 and fails the assertion.
  const std::string section = TPropValue::SectionName(nodeIndex, objectIndex);
  static const std::string key = "Type";
  static const std::string absent = "\x01";
  // One read, converted as ReadInteger converts; the message is made only for a section that fails.
  const std::string stored = ini.ReadString(section, key, absent);
  if (stored == absent) throw Exception("No type found in section " + section);
  const int type = IniTextToInteger(stored, -1);
  VL_ASSERT(type != -1, "No type found in section " + section);
  return type;
}

void TVLObject::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, int objectIndex) {
  // The values are loaded first, since the bounds below are taken from them.
  Props.LoadFromIni(ini, nodeIndex, objectIndex);
  // The values stay as read; the control takes them clamped.
  SetBounds(ClampCoord(IntValue<"Left">()), ClampCoord(IntValue<"Top">()), ClampSize(IntValue<"Width">()),
            ClampSize(IntValue<"Height">()));
}

void TVLObject::SaveToIni(TCustomFastIniFile& ini, int nodeIndex, int objectIndex) {
  {
    // The guard covers only the syncing writes. Its scope ends before Props.SaveToIni, so the
    // modified flag and notice setting are restored by the time the values are written out.
    const TValuesSyncedForWrite synced(Props);
    SetObjectType(ObjectType());
    BoundsToProps();
    // Object 0's parent is the host control, not a frame object, so the cast gives null and the
    // saved index is -1.
    SetParentIdx(IndexInNode(dynamic_cast<TVLObject*>(Parent())));
    SetAnchorLeftObjectIdx(IndexInNode(AnchorLeftObject));
    SetAnchorRightObjectIdx(IndexInNode(AnchorRightObject));
    SetAnchorTopObjectIdx(IndexInNode(AnchorTopObject));
    SetAnchorBottomObjectIdx(IndexInNode(AnchorBottomObject));
  }
  Props.SaveToIni(ini, nodeIndex, objectIndex);
}

void TVLObject::AssignFrom(const TVLObject& source) {
  // Only values, bounds, handlers, visibility and parent are copied; the anchor pointers stay as
  // they were, although the copied values carry the source's stored anchor indexes.
  Props.AssignFrom(source.Props);
  SetLeft(source.Left());
  SetTop(source.Top());
  SetWidth(source.Width());
  SetHeight(source.Height());
  OnMouseDown = source.OnMouseDown;
  OnMouseUp = source.OnMouseUp;
  OnMouseMove = source.OnMouseMove;
  OnClick = source.OnClick;
  SetVisible(source.Visible());
  SetEnabled(source.Enabled());
  // This runs last, so the object joins the source's parent after its bounds are set.
  SetParent(source.Parent());
}

// ---- design aids ----------------------------------------------------------------------------------

int TVLObject::DesignDepth() const {
  // Returns -1 unless the selected object is a strict ancestor of this one; otherwise it counts
  // the levels of frame objects below this one.
  if (!DesignSelectedObject) return -1;
  bool below = false;
  for (const vl::Control* c = Parent(); c && !below; c = c->Parent()) below = c == DesignSelectedObject;
  if (!below) return -1;
  // Levels of objects below this one, counted level by level (a deep tree needs no deep stack). The
  // outline's pen is never wider than the object and its colour stops changing after a few levels, so
  // levels past both limits change nothing and are not counted.
  const int limit = std::max(std::min(Width(), Height()), 4);
  int depth = 0;
  std::vector<const vl::Control*> level{this}, next;
  while (depth < limit) {
    next.clear();
    for (const vl::Control* c : level)
      for (const vl::Control* child : c->Children())
        if (dynamic_cast<const TVLObject*>(child)) next.push_back(child);
    if (next.empty()) break;
    ++depth;
    level.swap(next);
  }
  return depth;
}

void TVLObject::PaintDesignAids(vl::PaintContext& context) {
  // The depth is looked for only where outlines are drawn: it walks up to the selected object.
  const int d = ShowObjectOutlines ? DesignDepth() + 1 : 0;
  if (d > 0) {
    vl::Color32 color;
    switch (d) {
      case 1:
        color = vl::Color32FromARGB(255, 64, 64, 64);
        break;
      case 2:
        color = vl::Color32FromARGB(255, 128, 128, 128);
        break;
      case 3:
        color = vl::Color32FromARGB(255, 128, 196, 128);
        break;
      case 4:
        color = vl::Color32FromARGB(255, 128, 196, 196);
        break;
      default:
        color = vl::Color32FromARGB(255, 0, 0, 255);
        break;
    }
    // Only the innermost level draws from the corner; deeper outlines start one pixel in.
    const int from = d == 1 ? 0 : 1;
    context.FrameRect({from, from, Width(), Height()}, d, color);
  }
  if (PaintTestMode) {
    // Test mode draws a white fill with a black line every 8 pixels in both directions, then a
    // one-pixel frame.
    context.FillRect(ClientRect(), 0xFFFFFFFFu);
    for (int x = 0; x < Width(); x += 8) context.FillRect({x, 0, x + 1, Height()}, 0xFF000000u);
    for (int y = 0; y < Height(); y += 8) context.FillRect({0, y, Width(), y + 1}, 0xFF000000u);
    context.FrameRect(ClientRect(), 1, 0xFF000000u);
  }
}

void TVLObject::Paint(vl::PaintContext& context) {
  PaintDesignAids(context);
}

// ---- border object --------------------------------------------------------------------------------

TPropDescrList* TVLBorderObject::BorderDescriptors() {
  static TPropDescrList* list = [] {
    // Border objects add their four margins after the common object descriptors.
    auto* l = new TPropDescrList(TVLObject::ObjectDescriptors());
    l->AddInt("LeftSize", false, "LeftSize");
    l->AddInt("RightSize", false, "RightSize");
    l->AddInt("TopSize", false, "TopSize");
    l->AddInt("BottomSize", false, "BottomSize");
    return l;
  }();
  return list;
}

TVLBorderObject::TVLBorderObject(bool viaFactory, TPropValueList* parentProps)
    : TVLObject(viaFactory, parentProps, BorderDescriptors()) {}

void TVLBorderObject::SetBorderSizes(int left, int right, int top, int bottom) {
  Props.Value<"LeftSize">()->SetInt(left);
  Props.Value<"RightSize">()->SetInt(right);
  Props.Value<"TopSize">()->SetInt(top);
  Props.Value<"BottomSize">()->SetInt(bottom);
}

// Margins read from files are clamped to the object limits where the layout uses them.
int TVLBorderObject::GetLeftSize() {
  // ClampCoord, not ClampSize: a margin of -20 stays -20, while 9000 becomes 8192.
  return ClampCoord(Props.Value<"LeftSize">()->GetInt());
}
int TVLBorderObject::GetRightSize() {
  return ClampCoord(Props.Value<"RightSize">()->GetInt());
}
int TVLBorderObject::GetTopSize() {
  return ClampCoord(Props.Value<"TopSize">()->GetInt());
}
int TVLBorderObject::GetBottomSize() {
  return ClampCoord(Props.Value<"BottomSize">()->GetInt());
}

void TVLBorderObject::Paint(vl::PaintContext& context) {
  PaintDesignAids(context);
  // Outside test mode a border object draws only its design aids.
  if (!PaintTestMode) return;
  const vl::Color32 grey = vl::Color32FromARGB(255, 128, 128, 128);
  const int w = Width(), h = Height();
  const int ls = GetLeftSize(), ts = GetTopSize(), rs = GetRightSize(), bs = GetBottomSize();
  // The left, top, right and bottom margin strips; the corners where strips overlap are visited
  // twice.
  const vl::Rect strips[] = {{0, 0, ls, h}, {0, 0, w, ts}, {w - rs, 0, w, h}, {0, h - bs, w, h}};
  // Every pixel whose x + y is a multiple of 8 is filled, which makes a diagonal hatch; for
  // example pixels (3,5) and (0,8) are filled.
  for (const vl::Rect& s : strips)
    for (int y = s.Top; y < s.Bottom; ++y)
      for (int x = s.Left; x < s.Right; ++x)
        if ((x + y) % 8 == 0) context.FillRect({x, y, x + 1, y + 1}, grey);
}
