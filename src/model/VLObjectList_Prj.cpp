/*
 * Keeps a frame node's objects as an owning vector of unique pointers, object 0 being the
 * background, and keeps parent and anchor links consistent when objects are removed or replaced.
 * LoadFrameObjects reads a node's objects from an ini file, skips those that cannot be read, maps
 * the stored parent and anchor indices to list positions, drops or repairs links that do not hold
 * and returns a short report of the problems. LayoutFrameObjects fits the background to the frame
 * and resolves every object's sides in repeated passes. PrepareFrameObjects and AttachFrameObjects
 * hide and level the objects and hang object 0 under a view control.
 */
#include "model/VLObjectList_Prj.h"

#include <algorithm>

#include "model/MediaObject_VL.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"

// Destroying the list destroys every object it owns.
TVLObjectList::~TVLObjectList() {
  Clear();
}

// Returns the new object's index, which is always the last one.
int TVLObjectList::Add(std::unique_ptr<TVLObject> object) {
  VL_ASSERT(object != nullptr, "Only frame objects can be added");
  VL_ASSERT(IndexOf(object.get()) < 0, "The object is already in the list");
  items_.push_back(std::move(object));
  return Count() - 1;
}

TVLObject* TVLObjectList::Get(int index) const {
  // A slot can hold null only for the short time ReplaceAt has emptied it.
  VL_ASSERT(index >= 0 && index < Count(), "List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<size_t>(index)].get();
}

int TVLObjectList::IndexOf(const TVLObject* object) const {
  if (!object) return -1;
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)].get() == object) return i;
  return -1;
}

// Remove takes ownership in every case: an object not in the list is deleted at once.
void TVLObjectList::Remove(TVLObject* object) {
  if (!object) return;
  const int index = IndexOf(object);
  if (index < 0) {
    delete object;
    return;
  }
  // Hand the children to the removed object's parent, at the same place in the frame.
  vl::Control* parent = object->Parent();
  const std::vector<vl::Control*> children = object->Children();
  for (vl::Control* child : children) {
    child->SetParent(parent);
    if (auto* o = dynamic_cast<TVLObject*>(child)) {
      // Child offsets are relative to the removed object; adding its position keeps them in place:
      // a child at left 10 under an object at left 100 ends at 110 under the new parent.
      o->SetLeft(o->Left() + object->Left());
      o->SetTop(o->Top() + object->Top());
    }
  }
  for (auto& item : items_)
    if (item) item->DropAnchorsTo(object);
  // Erasing destroys the object and moves every later object down one index.
  items_.erase(items_.begin() + index);
}

// Only fills an emptied slot; it never replaces a live object.
void TVLObjectList::PutAt(int index, std::unique_ptr<TVLObject> object) {
  VL_ASSERT(object != nullptr, "Only frame objects can be stored");
  VL_ASSERT(index >= 0 && index < Count() && !items_[static_cast<size_t>(index)], "The slot is not empty");
  VL_ASSERT(IndexOf(object.get()) < 0, "The object is already in the list");
  items_[static_cast<size_t>(index)] = std::move(object);
}

// Children are detached before the old object is destroyed and reattached to the replacement
// afterwards.
void TVLObjectList::ReplaceAt(int index, std::unique_ptr<TVLObject> object) {
  TVLObject* old = Get(index);
  VL_ASSERT(object != nullptr && old != nullptr, "ReplaceAt needs an old and a new object");
  const std::vector<vl::Control*> children = old->Children();
  for (vl::Control* child : children) child->SetParent(nullptr);
  TVLObject* replacement = object.get();
  for (auto& item : items_)
    if (item) item->RedirectAnchors(old, replacement);
  // The replacement is not in the list yet, so the loop above did not reach it; its own anchors to
  // the old object are cleared rather than pointed at itself.
  replacement->RedirectAnchors(old, nullptr);
  items_[static_cast<size_t>(index)].reset();
  PutAt(index, std::move(object));
  for (vl::Control* child : children) child->SetParent(replacement);
}

// True when any media object links to a node, that is, its NodeRefIdx is not -1.
bool TVLObjectList::HasNodeLinks() const {
  for (const auto& item : items_)
    if (auto* media = dynamic_cast<TVLMediaObject*>(item.get()); media && media->GetNodeRefIdx() != -1)
      return true;
  return false;
}

void TVLObjectList::AutoSizeAll() {
  for (auto& item : items_)
    if (item) item->ApplyAutoSize();
}

void TVLObjectList::HideAll() {
  for (auto& item : items_)
    if (item) item->Hide();
}

// Objects are destroyed from the last to the first.
void TVLObjectList::Clear() {
  while (!items_.empty()) items_.pop_back();
}

namespace vl {
namespace {

// An object's links as the file stores them, in file indices, before they are mapped to list
// positions; the anchors are in the order left, right, top, bottom.
struct StoredLinks {
  int Stored = -1;  // the object's own index in the file
  int Parent = -1;
  int Anchors[4] = {-1, -1, -1, -1};
};

// An object as the user counts them: the file's index + 1.
std::string ObjectName(int stored) {
  // The addition is done in long long so that a stored INT_MAX does not overflow.
  return "object " + std::to_string(static_cast<long long>(stored) + 1);
}

}  // namespace

// Returns an empty string when the node loaded without any problem.
std::string LoadFrameObjects(const TFastMemIniFile& ini, int nodeIndex, int storedCount,
                             FrameObjectOwner* owner, TVLObjectList& list) {
  list.Clear();
  // The first few problems are named, the rest counted, so a badly damaged node costs no more.
  constexpr size_t kShown = 5;
  std::vector<std::string> problems;
  size_t more = 0;
  auto note = [&](const std::string& text) {
    // A message already noted is neither shown again nor counted.
    if (std::find(problems.begin(), problems.end(), text) != problems.end()) return;
    if (problems.size() < kShown)
      problems.push_back(text);
    else
      ++more;
  };
  // Clamped: a negative count reads as 0, one above kMaxFrameObjects as kMaxFrameObjects.
  int count = storedCount;
  if (count < 0) {
    note("the object count " + std::to_string(storedCount) + " is not valid");
    count = 0;
  } else if (count > kMaxFrameObjects) {
    note("the object count " + std::to_string(storedCount) + " is too large");
    count = kMaxFrameObjects;
  }

  // Read what can be read; remember where each stored index landed.
  std::vector<int> storedToList(static_cast<size_t>(count), -1);
  std::vector<StoredLinks> links;
  // Sections past the last one that exists cannot be read: find it once instead of probing each.
  int last = count - 1;
  while (last >= 0 && !ini.SectionExists(TPropValue::SectionName(nodeIndex, last))) --last;
  // For count 10 with sections only up to index 6, last is 6 and the note reads "objects 8 to 10
  // are missing", in the user's counting from 1.
  if (last < count - 1)
    note("objects " + std::to_string(last + 2) + " to " + std::to_string(count) + " are missing");
  for (int stored = 0; stored <= last; ++stored) {
    const std::string section = TPropValue::SectionName(nodeIndex, stored);
    if (!ini.SectionExists(section)) {
      note("object " + std::to_string(stored + 1) + " is missing");
      continue;
    }
    std::unique_ptr<TVLObject> object;
    try {
      // Only these four types are accepted; any other throws and is noted through the catch, just
      // like a failed read.
      const int type = TVLObject::ReadObjectType(ini, nodeIndex, stored);
      if (type != TVLObject::TypeSimple && type != TVLObject::TypeBorder && type != TVLObject::TypeImage &&
          type != TVLObject::TypeText)
        throw Exception("Unknown object type " + std::to_string(type) + " in section " + section);
      object = TVLObject::CreateMediaObjectType(type, owner);
      object->LoadFromIni(ini, nodeIndex, stored);
    } catch (const Exception& e) {
      // The failed object is not added, so its entry in storedToList stays -1 and links to it are
      // dropped later.
      note(e.Message());
      continue;
    }
    StoredLinks l;
    l.Stored = stored;
    l.Parent = object->GetParentIdx();
    l.Anchors[0] = object->GetAnchorLeftObjectIdx();
    l.Anchors[1] = object->GetAnchorRightObjectIdx();
    l.Anchors[2] = object->GetAnchorTopObjectIdx();
    l.Anchors[3] = object->GetAnchorBottomObjectIdx();
    // links and the list grow together, only on success, so links[k] always describes list item k.
    storedToList[static_cast<size_t>(stored)] = list.Add(std::move(object));
    links.push_back(l);
  }

  // Maps a file index to the list index, or -1 when it is out of range or the object was not read.
  auto map = [&](int stored) {
    return stored >= 0 && stored < count ? storedToList[static_cast<size_t>(stored)] : -1;
  };
  // What is wrong with a stored link, said the way the file says it; empty when the link can be kept.
  const auto linkProblem = [&](int target, int self) -> std::string {
    if (target == self) return "it names itself";
    if (target < 0 || target >= count)
      return "the index " + std::to_string(target) + " is out of range (0 to " + std::to_string(count - 1) +
             ")";
    if (map(target) < 0) return ObjectName(target) + " could not be read";
    return {};
  };
  // Runs after all objects are loaded, so a link may name any of them.
  for (int i = 0; i < list.Count(); ++i) {
    TVLObject* object = list.Get(i);
    const StoredLinks& l = links[static_cast<size_t>(i)];
    const std::string name = ObjectName(l.Stored);
    // Object 0, the background, gets no parent here.
    if (i > 0) {
      const int parent = map(l.Parent);
      // Only an earlier object is accepted as parent, which rules out parent cycles; any other
      // case falls back to object 0, the background.
      if (parent >= 0 && parent < i) {
        object->SetParent(list.Get(parent));
      } else {
        std::string why = l.Parent == l.Stored ? "it is its own parent"
                          : l.Parent == -1     ? "none is named"
                                               : linkProblem(l.Parent, l.Stored);
        if (why.empty()) why = "its parent, " + ObjectName(l.Parent) + ", comes after it";
        note(name + " has no valid parent: " + why);
        object->SetParent(list.Get(0));
      }
    }
    // An anchor to the far side of the object's own parent is refused.
    const bool opposite[4] = {object->GetAnchorLeftToRightSide(), object->GetAnchorRightToLeftSide(),
                              object->GetAnchorTopToBottomSide(), object->GetAnchorBottomToTopSide()};
    TVLObject** fields[4] = {&object->AnchorLeftObject, &object->AnchorRightObject, &object->AnchorTopObject,
                             &object->AnchorBottomObject};
    for (int side = 0; side < 4; ++side) {
      if (l.Anchors[side] == -1) continue;
      const int target = map(l.Anchors[side]);
      TVLObject* anchor = target >= 0 ? list.Get(target) : nullptr;
      if (!anchor || anchor == object || (anchor == object->Parent() && opposite[side])) {
        std::string why =
            anchor == object ? "it is anchored to itself" : linkProblem(l.Anchors[side], l.Stored);
        if (why.empty()) why = "it is anchored to the far side of its own parent";
        note("an anchor of " + name + " is not valid: " + why);
        // A refused anchor is skipped; its field is not set here.
        continue;
      }
      *fields[side] = anchor;
    }
  }
  std::string text;
  // The named problems are joined with "; ", followed by the count of the ones not shown.
  for (const std::string& p : problems) text += (text.empty() ? "" : "; ") + p;
  if (more > 0) text += "; and " + std::to_string(more) + " more problems";
  return text;
}

// The flags are reset first, so sides resolved in an earlier layout are worked out again.
void LayoutFrameObjects(TVLObjectList& list, int frameWidth, int frameHeight) {
  const int n = list.Count();
  for (int i = 0; i < n; ++i)
    if (TVLObject* o = list.Get(i)) o->ResetLayoutFlags();
  if (n == 0) return;
  if (TVLObject* background = list.Get(0)) {
    background->SetWidth(frameWidth);
    background->SetHeight(frameHeight);
    // The background is fixed to the frame's size and counts as resolved on every side from the
    // start.
    background->LeftResolved = background->RightResolved = background->TopResolved =
        background->BottomResolved = true;
  }
  // At most n passes; sides that never resolve, for example through anchors that depend on each
  // other, stay unresolved once the passes run out.
  for (int pass = 0; pass < n; ++pass) {
    bool open = false;
    for (int i = 0; i < n; ++i) {
      TVLObject* o = list.Get(i);
      if (!o) continue;
      o->ResolveLeft();
      o->ResolveRight();
      o->ResolveTop();
      o->ResolveBottom();
      open = open || !(o->LeftResolved && o->RightResolved && o->TopResolved && o->BottomResolved);
    }
    if (!open) break;  // every side placed: later passes would change nothing
  }
}

}  // namespace vl

namespace vl {

// Every object is hidden first, then given the level and the frame bitmap.
void PrepareFrameObjects(TVLObjectList& list, Bitmap32* frame, int level) {
  list.HideAll();
  for (int i = 0; i < list.Count(); ++i)
    if (TVLObject* o = list.Get(i)) o->SetLevel(level, frame);
}

// Only object 0 is given the control as its parent; with an empty list or an empty slot 0 nothing
// is attached.
void AttachFrameObjects(TVLObjectList& list, Control* control) {
  if (list.Count() == 0 || !list.Get(0)) return;
  list.Get(0)->SetParent(control);
  SetRootViewControl(control);
}

}  // namespace vl
