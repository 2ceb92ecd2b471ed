/*
 * Defines the property layouts, loading, copying and rendering of two slide node kinds: a picture
 * node that shows one media file, and a frame node, derived from it, that owns an ordered object
 * list whose object 0 is the background. The descriptor lists are each built once and chained,
 * frame on picture on base, and each node's values fall back to its parent property list. After
 * loading or copying, a frame's objects carry parent and anchor links as indexes, which
 * ResolveObjectLinks turns into pointers. Rendering raises objects' levels in list order, so later
 * objects draw over earlier ones. Pasted pictures are numbered files in a per-process temporary
 * folder.
 */
#include "model/ImageNodes_Prj.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/Defs_Prj.h"
#include "model/ElementStyles_Prj.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/ModelHost.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/VLObject_VL.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"
#include "pool/kestroEssentials.h"
#include "pool/kestroShellOps.h"

namespace fs = std::filesystem;

namespace {

// Function-local static, so the picture descriptor list is built on the first ImageDescriptors
// call, shared by every picture node and freed at program end.
std::unique_ptr<TPropDescrList>& ImageDescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

// Same lazy holder for the frame descriptor list, which FrameDescriptors fills on its first call.
std::unique_ptr<TPropDescrList>& FrameDescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

// The pasted-picture counter without an editor (the replayer never pastes; tests may).
int NextPastedNumber() {
  // Used only when there is no host; the first pasted picture gets number 1.
  static int counter = 0;
  // With a host, the number comes from the host, so the names follow its counter instead of this
  // one.
  if (vl::Host()) return vl::Host()->NextPastedPictureNumber();
  return ++counter;
}

// Transition indexes of the old catalogue mapped to the current one (group 1).
int ConvertedWipeIdx(int old) {
  // Called only for old indexes other than 0, which the caller handles itself. Example: old 5
  // becomes 7; old 9 and -1 both become 0.
  switch (old) {
    case 1:
      return 3;
    case 3:
      return 5;
    case 5:
      return 7;
    case 7:
      return 9;
    case 9:
    case -1:
      return 0;
    default:
      return old;  // 2, 4, 6 and 8 keep their number, as do indexes the old catalogue did not have
  }
}

// Keeps the trailing separator and accepts both '/' and '\\'. Example: "/shows/a.vls" gives
// "/shows/"; a bare "a.vls" gives an empty string.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Keeps a node from rendering itself again while it renders (a picture that shows the node itself).
class RenderGuard {
 public:
  // The destructor clears the flag even when rendering throws; callers test the flag before making
  // a guard, so it is always false beforehand.
  explicit RenderGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~RenderGuard() { flag_ = false; }
  RenderGuard(const RenderGuard&) = delete;
  RenderGuard& operator=(const RenderGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- picture node ----------------------------------------------------------------------------------

TPropDescrList* TImageNodeData::ImageDescriptors() {
  // Each Inherit switch is passed to the values after it, so FrameWidth and FrameHeight share one
  // switch, as do WipeIdx and WipeGroupIdx; the two aspect values are added without a switch.
  auto& list = ImageDescriptorHolder();
  if (!list) {
    auto d = std::make_unique<TPropDescrList>(BaseDescriptors());
    TPropDescr* frameSize = d->AddSwitch("InheritFrameSize", true);
    d->AddInt("FrameWidth", true, "", frameSize);
    d->AddInt("FrameHeight", true, "", frameSize);
    TPropDescr* wipe = d->AddSwitch("InheritWipeIdx", true);
    d->AddInt("WipeIdx", true, "", wipe);
    d->AddInt("WipeGroupIdx", true, "", wipe);
    TPropDescr* useTimeOut = d->AddSwitch("InheritUseTimeOut", true);
    d->AddBool("UseTimeOut", true, "", useTimeOut);
    TPropDescr* narration = d->AddSwitch("InheritWaitForNarration", true);
    d->AddBool("WaitForNarration", true, "", narration);
    TPropDescr* timeOut = d->AddSwitch("InheritTimeOutSecs", true);
    d->AddInt("TimeOutSecs", true, "", timeOut);
    d->AddInt("AspectSelectedSideX", false);
    d->AddInt("AspectSelectedSideY", false);
    list = std::move(d);
  }
  return list.get();
}

TImageNodeData::TImageNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TVLNodeData(parentProps, mustBeTrue) {
  // Replaces the descriptor list the base constructor set, and links the parent list so that
  // values without their own setting resolve through ParentProps.
  Props->Descriptors = ImageDescriptors();
  Props->ParentList = ParentProps;
  SetKind(KindImage);
  // Only a node whose parent is the built-in defaults gets its own values: the frame size copied
  // from those defaults, no timeout, waiting for narration. Under global defaults or project
  // settings these stay as the parent gives them.
  if (parentProps && parentProps == TDefaultPrjProperties::GetInstance()) {
    SetFrameWidth(parentProps->Value<"FrameWidth">()->GetInt());
    SetFrameHeight(parentProps->Value<"FrameHeight">()->GetInt());
    SetUseTimeOut(false);
    SetWaitForNarration(true);
  }
  // The setters above mark the list as modified; this flag is cleared so that a freshly built node
  // counts as unchanged.
  Props->Modified = false;
}

int TImageNodeData::GetFrameWidth() const {
  return IntValue<"FrameWidth">();
}
// The setters write into this node's own Props; the getters read through IntValue and BoolValue.
void TImageNodeData::SetFrameWidth(int value) {
  Props->Value<"FrameWidth">()->SetInt(value);
}
int TImageNodeData::GetFrameHeight() const {
  return IntValue<"FrameHeight">();
}
void TImageNodeData::SetFrameHeight(int value) {
  Props->Value<"FrameHeight">()->SetInt(value);
}
int TImageNodeData::GetTimeOutSecs() const {
  return IntValue<"TimeOutSecs">();
}
bool TImageNodeData::GetUseTimeOut() const {
  return BoolValue<"UseTimeOut">();
}
void TImageNodeData::SetUseTimeOut(bool value) {
  Props->Value<"UseTimeOut">()->SetBool(value);
}
bool TImageNodeData::GetWaitForNarration() const {
  return BoolValue<"WaitForNarration">();
}
void TImageNodeData::SetWaitForNarration(bool value) {
  Props->Value<"WaitForNarration">()->SetBool(value);
}
int TImageNodeData::GetWipeIdx() const {
  return IntValue<"WipeIdx">();
}
void TImageNodeData::SetWipeIdx(int value) {
  Props->Value<"WipeIdx">()->SetInt(value);
}
int TImageNodeData::GetWipeGroupIdx() const {
  return IntValue<"WipeGroupIdx">();
}
void TImageNodeData::SetWipeGroupIdx(int value) {
  Props->Value<"WipeGroupIdx">()->SetInt(value);
}
int TImageNodeData::GetAspectSelectedSideX() const {
  return IntValue<"AspectSelectedSideX">();
}
void TImageNodeData::SetAspectSelectedSideX(int value) {
  Props->Value<"AspectSelectedSideX">()->SetInt(value);
}
int TImageNodeData::GetAspectSelectedSideY() const {
  return IntValue<"AspectSelectedSideY">();
}
void TImageNodeData::SetAspectSelectedSideY(int value) {
  Props->Value<"AspectSelectedSideY">()->SetInt(value);
}

void TImageNodeData::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld,
                                 int objectIndex) {
  TVLNodeData::LoadFromIni(ini, nodeIndex, convertOld, objectIndex);

  // An own width of -1 or 0 goes back to inheriting; for the height only -1 does.
  TPropValue* width = Props->Value<"FrameWidth">();
  if (width->HasValue && !width->IsInherited() && (width->GetInt() == -1 || width->GetInt() == 0))
    width->SetInherited(true);
  TPropValue* height = Props->Value<"FrameHeight">();
  if (height->HasValue && !height->IsInherited() && height->GetInt() == -1) height->SetInherited(true);

  // Runs only while converting a file from before project version 3. Old index 0 becomes group 0,
  // index 2; any other index is mapped into group 1, e.g. old 3 becomes group 1, index 5.
  if (convertOld && GetOwner() && GetOwner()->GetVersion() < 3) {
    const int old = GetWipeIdx();
    if (old == 0) {
      SetWipeGroupIdx(0);
      SetWipeIdx(2);
    } else {
      SetWipeIdx(ConvertedWipeIdx(old));
      SetWipeGroupIdx(1);
    }
  }
}

// Returns the base bitmap when there is no media path, or when the graphics machine yields no
// picture from the file. keep reaches only the base call.
std::unique_ptr<TInBitmap> TImageNodeData::CreateBitmap(bool keep) {
  std::unique_ptr<TInBitmap> bitmap = TVLNodeData::CreateBitmap(keep);
  if (GetMediaFilePath().empty()) return bitmap;
  TGfxMachine& machine = GfxMachine();
  machine.LoadFromFile(ResolvedMediaPath());
  if (std::unique_ptr<TInBitmap> picture = machine.ExtractCurrent()) return picture;
  return bitmap;
}

// Copies the values first. A pasted source picture then gets a new numbered file for this node, so
// the two nodes never share one temporary file. A failed copy is rethrown naming the target file.
void TImageNodeData::AssignFrom(const TVLNodeData& other) {
  TVLNodeData::AssignFrom(other);
  if (!other.InMemory) return;
  const std::string target = NewPastedPictureName();
  try {
    CopyFileTo(other.GetMediaFilePath(), target);
  } catch (const Exception&) {
    throw Exception("Unable to copy file \"" + target + "\"");
  }
  // The qualified call sets only the node's own path; the frame override of SetMediaFilePath,
  // which would also change object 0, is not reached here.
  TVLNodeData::SetMediaFilePath(target);
  SetInMemory(true);
}

// Saves the bitmap as a new numbered file in the pasted-pictures folder. The call to
// SetMediaFilePath is virtual, so on a frame node it also points object 0 at that file.
void TImageNodeData::SetInMemoryPicture(const vl::Bitmap32& bitmap) {
  SetInMemory(true);
  VL_ASSERT(bitmap.Width() > 0 && bitmap.Height() > 0, "A pasted picture must not be empty");
  const std::string file = NewPastedPictureName();
  TGfxMachine& machine = GfxMachine();
  machine.SetCurrentCopy(bitmap);
  machine.SaveToFile(file, true, -1);
  SetMediaFilePath(file);
  SetSignature("Pasted from clipboard");
  SetShortCut(false);
}

std::string TImageNodeData::PastedPicturesFolder() {
  // The process id in the folder name keeps processes running at the same time from sharing or
  // deleting each other's pasted pictures.
  return ksEssentials().TempDir() + "VellumarkInMemoryPictures-" + std::to_string(::getpid()) + "/";
}

std::string TImageNodeData::NewPastedPictureName() {
  const std::string folder = PastedPicturesFolder();
  std::error_code error;
  // Creating the folder on every call costs little when it already exists, and it recreates the
  // folder after RemovePastedPictures. Example result: folder + "Picture3.bmp".
  fs::create_directories(folder, error);
  if (error) throw EFCreateError("Unable to create the folder \"" + folder + "\" (" + error.message() + ")");
  return folder + "Picture" + std::to_string(NextPastedNumber()) + ".bmp";
}

void TImageNodeData::RemovePastedPictures() {
  std::error_code error;
  // The error_code overload does not throw; a folder that is missing or cannot be removed is
  // ignored.
  fs::remove_all(PastedPicturesFolder(), error);
}

// ---- frame node ------------------------------------------------------------------------------------

TPropDescrList* TFrameNodeData::FrameDescriptors() {
  auto& list = FrameDescriptorHolder();
  if (!list) {
    // The frame list is the picture list plus WasImageSlide, so a frame keeps all picture
    // settings.
    auto d = std::make_unique<TPropDescrList>(ImageDescriptors());
    d->AddBool("WasImageSlide", false);
    list = std::move(d);
  }
  return list.get();
}

// Delegates to the constructor without objects, then adds the default background and border.
// Making those objects sets modified flags, which are cleared afterwards.
TFrameNodeData::TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : TFrameNodeData(parentProps, mustBeTrue, TWithoutObjects{}) {
  TFrameNodeData::CreateDefaultObjects();
  Props->Modified = false;
  for (int i = 0; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->SetModified(false);
}

// Leaves the object list empty for callers that fill it themselves, as CreateFromImageNode does.
TFrameNodeData::TFrameNodeData(TPropValueList* parentProps, bool mustBeTrue, TWithoutObjects)
    : TImageNodeData(parentProps, mustBeTrue) {
  Props->Descriptors = FrameDescriptors();
  SetKind(KindFrame);
  Props->Modified = false;
}

TFrameNodeData::~TFrameNodeData() {
  // Objects are freed here, in the destructor body, before the base parts of the node are
  // destroyed; each object was given this node as owner.
  objects_.Clear();
}

TVLObject* TFrameNodeData::GetObject(int index) const {
  // Asserts both the range and that the slot is not null, so callers may dereference the result.
  VL_ASSERT(index >= 0 && index < objects_.Count(), "Object index out of range: " + std::to_string(index));
  TVLObject* object = objects_.Get(index);
  VL_ASSERT(object != nullptr, "Unexpected object type (none)");
  return object;
}

// A frame's media file is the file of object 0 when that is a picture object, not the node's own
// value; otherwise it is empty.
std::string TFrameNodeData::GetMediaFilePath() const {
  if (objects_.Count() == 0) return {};
  auto* picture = dynamic_cast<TVLImageObject*>(objects_.Get(0));
  return picture ? picture->GetNormPict_FileName() : std::string();
}

// Keeps the node's own value and object 0's file in step; with no objects, only the node's value
// is set.
void TFrameNodeData::SetMediaFilePath(const std::string& path) {
  TVLNodeData::SetMediaFilePath(path);
  if (objects_.Count() == 0) return;
  if (auto* picture = dynamic_cast<TVLImageObject*>(objects_.Get(0))) picture->SetNormPict_FileName(path);
}

void TFrameNodeData::SetSignature(const std::string& text) {
  TVLNodeData::SetSignature(text);
}

void TFrameNodeData::ClearUnsetValues() {
  TVLNodeData::ClearUnsetValues();
  for (int i = 0; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->ClearUnsetValues();
}

// A frame counts as modified when its own values or any of its objects changed.
bool TFrameNodeData::IsModified() const {
  if (TVLNodeData::IsModified()) return true;
  for (int i = 0; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i); o && o->IsModified()) return true;
  return false;
}

void TFrameNodeData::ClearChangeFlags() {
  TVLNodeData::ClearChangeFlags();
  for (int i = 0; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->SetModified(false);
}

std::unique_ptr<TInBitmap> TFrameNodeData::CreateBitmap(bool keep) {
  // A width of -1 yields no bitmap at all (null). Unless keep is set, the object tree is released
  // after rendering.
  if (GetFrameWidth() == -1) return nullptr;
  return RenderToBitmap(!keep, nullptr);
}

void TFrameNodeData::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld,
                                 int objectIndex) {
  TImageNodeData::LoadFromIni(ini, nodeIndex, convertOld, objectIndex);
  // Only a file being converted is old; a never-saved project's version 0 says nothing about the file.
  storedVersion_ = convertOld && GetOwner() ? GetOwner()->GetVersion() : TPrjData::CurrentVersion;
  // The old objects go and the next Prepare must run again for the new ones.
  Prepared = false;
  objects_.Clear();
  // A missing ObjectCount reads as -1 and leaves the frame with no objects.
  const int count = ini.ReadInteger(TPropValue::SectionName(nodeIndex, -1), "ObjectCount", -1);
  if (count == -1) return;  // a node stored without objects
  const std::string problems = vl::LoadFrameObjects(ini, nodeIndex, count, this, objects_);
  if (problems.empty()) return;
  // What is wrong comes first; the count is blamed only when objects were really lost.
  const std::string slide = std::to_string(nodeIndex + 1);
  std::string text =
      "There was a problem with the slide show file. \r\nSlide " + slide + ": " + problems + ".";
  // Example: the file records ObjectCount 5 but only 4 objects loaded, so the count sentence is
  // added after the problems.
  if (objects_.Count() != count)
    text += " There was not the same number of objects for slide " + slide + " as recorded (" +
            std::to_string(count) + ").";
  text += " This may be because of an error while saving the file in the first place.";
  vl::ShowMessage(vl::MsgKind::Error, text, vl::mbOK);
}

void TFrameNodeData::AssignFrom(const TVLNodeData& other) {
  // Old objects and preparation are dropped first, so nothing of the previous content survives the
  // copy.
  Prepared = false;
  objects_.Clear();
  TImageNodeData::AssignFrom(other);
  // A pasted picture was copied to a file of this node: the copied background must show that file.
  const std::string copiedPicture =
      InMemory && other.InMemory ? TVLNodeData::GetMediaFilePath() : std::string();

  const auto* source = dynamic_cast<const TFrameNodeData*>(&other);
  // A plain picture node as source copies only values and leaves the object list empty.
  if (!source) return;
  const TVLObjectList& from = source->objects_;
  std::vector<TVLObject*> copies;
  for (int i = 0; i < from.Count(); ++i) {
    const TVLObject* original = from.Get(i);
    if (!original) continue;
    std::unique_ptr<TVLObject> copy = TVLObject::CreateMediaObjectType(original->ObjectType(), this);
    copy->AssignFrom(*original);
    // The parent pointer of the copied values belongs to the source list; it is cleared and
    // rebuilt from indexes below.
    copy->SetParent(nullptr);
    copies.push_back(copy.get());
    objects_.Add(std::move(copy));
  }
  // Positions in the source list, through the objects really copied.
  auto indexOf = [&](const TVLObject* o) { return o ? from.IndexOf(o) : -1; };
  // Each copy gets its parent and anchors as indexes into the source list; ResolveObjectLinks then
  // turns them into pointers into this node's own list.
  for (size_t i = 0; i < copies.size(); ++i) {
    const TVLObject* original = from.Get(static_cast<int>(i));
    TVLObject* copy = copies[i];
    copy->SetParentIdx(indexOf(dynamic_cast<const TVLObject*>(original->Parent())));
    copy->SetAnchorLeftObjectIdx(indexOf(original->AnchorLeftObject));
    copy->SetAnchorRightObjectIdx(indexOf(original->AnchorRightObject));
    copy->SetAnchorTopObjectIdx(indexOf(original->AnchorTopObject));
    copy->SetAnchorBottomObjectIdx(indexOf(original->AnchorBottomObject));
  }
  ResolveObjectLinks();
  // Points object 0 of the copied list at this node's own copy of the pasted picture.
  if (!copiedPicture.empty()) SetMediaFilePath(copiedPicture);
}

// Rewrites the node references of media objects through the old-to-new table; a negative reference
// means none and stays as it is.
void TFrameNodeData::RemapNodeRefs(const std::vector<int>& oldToNew) {
  for (int i = 0; i < objects_.Count(); ++i) {
    auto* media = dynamic_cast<TVLMediaObject*>(objects_.Get(i));
    if (!media) continue;
    const int ref = media->GetNodeRefIdx();
    if (ref >= 0) media->SetNodeRefIdx(MapNodeRef(oldToNew, ref));
  }
}

void TFrameNodeData::CreateDefaultObjects() {
  // Precondition: an empty list, so the background becomes object 0 and the border the last
  // object, which CreateFromImageNode relies on.
  VL_ASSERT(objects_.Count() == 0, "The default objects need an empty frame");
  auto* background = dynamic_cast<TVLImageObject*>(AddObject(TVLObject::TypeImage, nullptr));
  background->SetIsBackground(true);
  TPrjData* project = GetOwner();
  // Without an owner project, the background colour is 0.
  background->SetBkgColor(project ? project->Settings->Value<"BkgColor">()->GetColor() : 0);
  background->SetSolid(true);
  background->SetWidth(GetFrameWidth());
  background->SetHeight(GetFrameHeight());

  // The border is a child of the background, anchored to all four of its sides with zero sizes, so
  // it covers the whole frame until captions add margins.
  auto* border = dynamic_cast<TVLBorderObject*>(AddObject(TVLObject::TypeBorder, background));
  border->SetBorderSizes(0, 0, 0, 0);
  border->SetLeftAnchor(background, false);
  border->SetRightAnchor(background, false);
  border->SetTopAnchor(background, false);
  border->SetBottomAnchor(background, false);
  Layout();
}

void TFrameNodeData::Layout() {
  vl::LayoutFrameObjects(objects_, GetFrameWidth(), GetFrameHeight());
}

void TFrameNodeData::ResolveObjectLinks() {
  const int n = objects_.Count();
  // Object 0 must have no parent index; its parent is cleared below in any case.
  if (n > 0 && objects_.Get(0))
    VL_ASSERT(objects_.Get(0)->GetParentIdx() == -1, "First object cannot have parent");
  auto at = [&](int index) { return index >= 0 && index < n ? objects_.Get(index) : nullptr; };
  for (int i = 0; i < n; ++i) {
    TVLObject* object = objects_.Get(i);
    if (!object) continue;
    if (i == 0) {
      object->SetParent(nullptr);
    } else {
      const int parent = object->GetParentIdx();
      // A parent must come before its child; anything else (a damaged or hand-made index) goes to object 0.
      object->SetParent(parent >= 0 && parent < i && at(parent) ? at(parent) : at(0));
    }
    // Indexes out of range resolve to null, and an anchor to the object itself is dropped, so no
    // object is anchored to itself.
    TVLObject* anchors[4] = {at(object->GetAnchorLeftObjectIdx()), at(object->GetAnchorRightObjectIdx()),
                             at(object->GetAnchorTopObjectIdx()), at(object->GetAnchorBottomObjectIdx())};
    for (TVLObject*& a : anchors)
      if (a == object) a = nullptr;
    object->AnchorLeftObject = anchors[0];
    object->AnchorRightObject = anchors[1];
    object->AnchorTopObject = anchors[2];
    object->AnchorBottomObject = anchors[3];
  }
}

std::unique_ptr<TInBitmap> TFrameNodeData::RenderScaled(double scale) {
  VL_ASSERT(scale > 0 && scale <= 1, "RenderScaled needs a scale in (0, 1]");
  // The frame size is clamped to 1..kMaxObjectSize before scaling. Example: 800 by 600 at 0.25
  // gives 200 by 150; a result that rounds to 0 becomes 1.
  const int width =
      std::max(1, static_cast<int>(std::lround(std::clamp(GetFrameWidth(), 1, vl::kMaxObjectSize) * scale)));
  const int height =
      std::max(1, static_cast<int>(std::lround(std::clamp(GetFrameHeight(), 1, vl::kMaxObjectSize) * scale)));
  auto bitmap = std::make_unique<TInBitmap>(width, height, vl::Color32FromARGB(255, 0, 0, 0));
  // A render that reaches itself again gets the opaque black bitmap.
  if (rendering_) return bitmap;
  RenderGuard guard(rendering_);
  // The sources loaded here only; what was loaded before (a frame shown somewhere) stays.
  std::vector<TVLObject*> loaded;
  struct Unload {
    std::vector<TVLObject*>& Objects;
    ~Unload() {
      for (TVLObject* object : Objects) object->SetLevel(0, nullptr);
    }
  } unload{loaded};
  for (int i = 0; i < objects_.Count(); ++i) {
    TVLObject* object = objects_.Get(i);
    if (!object) continue;
    if (object->Level == 0) {
      // A text drawn with the effect mixes the frame beneath into its picture at the frame's own size:
      // it gets what is drawn so far, enlarged, so that it looks as it does where the frame is drawn
      // whole (without it, the text stood on a box of its background colour here alone).
      auto* text = dynamic_cast<TVLTextObject*>(object);
      // Stays empty for every other object, which then gets null as its backdrop.
      vl::Bitmap32 beneath;
      if (text && !text->IsPlainText())
        beneath =
            vl::Resized(*bitmap, std::clamp(GetFrameWidth(), 1, vl::kMaxObjectSize),
                        std::clamp(GetFrameHeight(), 1, vl::kMaxObjectSize), vl::ResampleFilter::Linear);
      object->SetLevel(1, beneath.Empty() ? nullptr : &beneath);
      loaded.push_back(object);
    }
    // Only media objects paint here, each scaled onto the small bitmap over the ones painted
    // before it.
    if (auto* media = dynamic_cast<TVLMediaObject*>(object)) media->PaintScaled(*bitmap, scale);
  }
  return bitmap;
}

std::unique_ptr<TInBitmap> TFrameNodeData::RenderToBitmap(bool release, TVLObject* upTo) {
  // The bitmap has the clamped frame size and starts opaque black.
  const int width = std::clamp(GetFrameWidth(), 1, vl::kMaxObjectSize);
  const int height = std::clamp(GetFrameHeight(), 1, vl::kMaxObjectSize);
  auto bitmap = std::make_unique<TInBitmap>(width, height, vl::Color32FromARGB(255, 0, 0, 0));
  // The node shows its own picture somewhere inside itself: that inner showing stays blank.
  if (rendering_) return bitmap;
  RenderGuard guard(rendering_);

  int n = objects_.Count();
  // Only the objects before upTo are drawn; an upTo not in the list draws them all.
  if (upTo) {
    const int index = objects_.IndexOf(upTo);
    if (index >= 0) n = index;
  }
  for (int i = 0; i < n; ++i) {
    TVLObject* object = objects_.Get(i);
    if (!object) continue;
    // Objects not yet at level 2 are raised to it against the bitmap as drawn so far; those
    // already at level 2 paint their face, and only when their clip rectangle is not empty.
    if (object->Level >= 2) {
      // Already rendered: it paints its face at its place in the frame.
      vl::PaintContext context(*bitmap, {object->FrameLeft(), object->FrameTop()}, object->FrameClipRect());
      if (!context.Clip().IsEmpty()) object->PaintTo(context);
    } else {
      object->SetLevel(2, bitmap.get());
    }
  }
  // Releasing the tree of object 0 also covers its children.
  if (release && objects_.Count() > 0 && objects_.Get(0)) objects_.Get(0)->ReleaseTree();
  return bitmap;
}

std::unique_ptr<TInBitmap> TFrameNodeData::RenderBackgroundToBitmap() {
  // Precondition: object 0 exists; it is rendered to level 2 against a frame-sized bitmap.
  VL_ASSERT(objects_.Count() > 0 && objects_.Get(0) != nullptr, "The frame has no objects");
  const int width = std::clamp(GetFrameWidth(), 1, vl::kMaxObjectSize);
  const int height = std::clamp(GetFrameHeight(), 1, vl::kMaxObjectSize);
  auto frame = std::make_unique<TInBitmap>(width, height, vl::Color32FromARGB(255, 0, 0, 0));
  TVLObject* background = objects_.Get(0);
  background->SetLevel(2, frame.get());
  auto* media = dynamic_cast<TVLMediaObject*>(background);
  // Without a rendered picture of its own, the frame-sized bitmap is returned.
  if (!media || !media->RenderedPicture || media->RenderedPicture->Empty()) return frame;
  const vl::Bitmap32& picture = *media->RenderedPicture;
  auto result =
      std::make_unique<TInBitmap>(picture.Width(), picture.Height(), vl::Color32FromARGB(255, 0, 0, 0));
  vl::CopyRect(*result, 0, 0, picture, picture.BoundsRect());
  // Opaque like the frame it stands for.
  vl::Color32* bits = result->Bits();
  // The count is computed in 64 bits, so width times height cannot overflow int; setting the top
  // byte keeps each colour and makes it opaque.
  for (std::int64_t i = 0, n = std::int64_t{result->Width()} * result->Height(); i < n; ++i)
    bits[i] |= 0xFF000000u;
  return result;
}

void TFrameNodeData::LevelObjectsFrom(TVLObject* object, int level) {
  // An object not in the list counts as object 0, so every object changes level against a blank
  // black bitmap, since nothing comes before it.
  int index = objects_.IndexOf(object);
  if (index < 0) index = 0;
  // Draws everything before the object once; the object and all after it then take that bitmap as
  // their backdrop.
  std::unique_ptr<TInBitmap> below =
      RenderToBitmap(false, index < objects_.Count() ? objects_.Get(index) : nullptr);
  for (int i = index; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->SetLevel(level, below.get());
}

void TFrameNodeData::RenderObjectsFrom(TVLObject* object) {
  LevelObjectsFrom(object, 2);
}

void TFrameNodeData::LoadObjectsFrom(TVLObject* object) {
  LevelObjectsFrom(object, 1);
}

void TFrameNodeData::FreeObjectsFrom(TVLObject* object) {
  // Unloads the object and all after it; an object not in the list unloads them all.
  int index = objects_.IndexOf(object);
  if (index < 0) index = 0;
  for (int i = index; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->SetLevel(0, nullptr);
}

namespace {

// The text objects of the frame that are linked to an element kind.
template <class F>
void ForEachLinkedText(TVLObjectList& objects, F f) {
  for (int i = 0; i < objects.Count(); ++i) {
    auto* text = dynamic_cast<TVLTextObject*>(objects.Get(i));
    // A link kind of 0 means the text is not linked and is skipped.
    if (text && text->GetLinkElementKind() != 0) f(*text);
  }
}

// The style of the kind in the set or its parents, or none.
const TElementStyle* EffectiveStyle(const TElementStyles& styles, int kind) {
  // Walks the Parent chain; the first set holding its own style of the kind wins.
  for (const TElementStyles* set = &styles; set; set = set->Parent)
    if (const TElementStyle* style = set->FindOwnStyle(kind)) return style;
  return nullptr;
}

}  // namespace

std::unique_ptr<TElementStyles> TFrameNodeData::ExtractStyles() {
  auto styles = std::make_unique<TElementStyles>();
  // With a host, the new set's parent is the current project's styles, or the host's defaults;
  // without one it has no parent.
  if (vl::Host()) {
    auto* current = dynamic_cast<TPrjDataSaved*>(vl::Host()->CurrentProject());
    styles->Parent = current && current->Styles ? current->Styles.get() : vl::Host()->DefaultElementStyles();
  }
  ForEachLinkedText(objects_, [&](TVLTextObject& text) {
    // Only texts with all their style settings of their own give a style; it records their current
    // font and wipe.
    if (text.InheritsAnyStyle()) return;
    auto style = std::make_unique<TElementStyle>();
    style->ElementKind = static_cast<uint8_t>(text.GetLinkElementKind());
    style->FontName = text.Font.Name;
    style->FontColor = text.FontColor;
    style->FontSize = text.Font.Size;
    style->FontStyle = {text.Font.Bold, text.Font.Italic, text.Font.Underline, text.Font.StrikeOut};
    style->WipeIdx = text.GetWipeIdx();
    const int kind = style->ElementKind;
    styles->SetStyle(kind, std::move(style));
  });
  return styles;
}

void TFrameNodeData::ApplyStyles(const TElementStyles& styles) {
  ForEachLinkedText(objects_, [&](TVLTextObject& text) {
    const int kind = text.GetLinkElementKind();
    const TElementStyle* style = EffectiveStyle(styles, kind);
    if (!style && styles.Parent) style = styles.GetStyle(kind);  // fails its assertion
    // Only a style of the given set itself counts as own; one found in a parent set leaves the
    // text inheriting.
    const bool own = styles.FindOwnStyle(kind) != nullptr;
    text.SetInheritsFontStyle(!own);
    text.SetInheritsWipeInStyle(!own);
    text.SetInheritsWipeOutStyle(!own);
    // Without any style set above the node (the replayer) the object keeps the font stored with it.
    if (!style) return;
    text.Font.Name = style->FontName;
    text.Font.Size = style->FontSize;
    text.Font.Bold = style->FontStyle.Bold;
    text.Font.Italic = style->FontStyle.Italic;
    text.Font.Underline = style->FontStyle.Underline;
    text.Font.StrikeOut = style->FontStyle.StrikeOut;
    text.FontColor = style->FontColor;
    // Stores the font just set into the text's properties.
    text.FontToProps();
    text.SetWipeIdx(style->WipeIdx);
  });
}

void TFrameNodeData::RefreshStyles() {
  // A round trip: texts with their own style feed it into the set and take it back unchanged,
  // while inheriting texts take the project's or default styles.
  std::unique_ptr<TElementStyles> styles = ExtractStyles();
  ApplyStyles(*styles);
}

// Appends the object; the list owns it and the returned pointer is only borrowed.
TVLObject* TFrameNodeData::AddObject(int type, vl::Control* parent) {
  std::unique_ptr<TVLObject> object = CreateDetachedObject(type, parent);
  TVLObject* result = object.get();
  objects_.Add(std::move(object));
  return result;
}

// Not added to the list; the caller owns the object and decides whether to add it.
std::unique_ptr<TVLObject> TFrameNodeData::CreateDetachedObject(int type, vl::Control* parent) {
  std::unique_ptr<TVLObject> object = TVLObject::CreateMediaObjectType(type, this);
  object->SetParent(parent);
  object->BringToFront();
  object->SetOwnerNode(this);
  return object;
}

std::unique_ptr<TFrameNodeData> TFrameNodeData::CreateFromImageNode(TImageNodeData& imageNode,
                                                                    TPropValueList* parentList,
                                                                    TPrjData* project) {
  auto frame = std::make_unique<TFrameNodeData>(parentList, true);
  frame->SetOwner(imageNode.GetOwner());
  // Drops the defaults made by the constructor, so the list is empty when CreateDefaultObjects
  // asserts it.
  frame->objects_.Clear();
  frame->AssignFrom(imageNode);
  // A pasted picture was copied for the new node; the frame shows that copy.
  const std::string picture = frame->InMemory && imageNode.InMemory ? frame->TVLNodeData::GetMediaFilePath()
                                                                    : imageNode.GetMediaFilePath();
  frame->TVLNodeData::SetMediaFilePath("");
  frame->CreateDefaultObjects();
  auto* background = dynamic_cast<TVLImageObject*>(frame->objects_.Get(0));
  VL_ASSERT(background != nullptr, "The background of a frame must be a picture object");
  background->SetNormPict_FileName(picture);
  background->SetVertAlign(1);
  background->SetHorzAlign(1);
  // The background's wipe values go back to inheriting.
  background->Props.Value<"WipeIdx">()->SetInherited();
  background->Props.Value<"WipeGroupIdx">()->SetInherited();
  // Without a project, enlarging is off; shrinking is always on.
  background->SetEnlargeToFit(project ? project->GetEnlargeToFit() : false);
  background->SetShrinkToFit(true);
  // A caption is added only when the project shows text on picture slides and the signature is not
  // empty.
  if (project && project->GetShowTextInImageSlides() && !frame->GetSignature().empty()) {
    // The last object is the border, since CreateDefaultObjects adds the background and then the
    // border.
    auto* border = dynamic_cast<TVLBorderObject*>(frame->objects_.Get(frame->objects_.Count() - 1));
    VL_ASSERT(border != nullptr, "The last default object must be the background border");
    frame->AddAutoCaption(border);
  }
  frame->SetWasImageSlide(true);
  return frame;
}

void TFrameNodeData::AddAutoCaption(TVLBorderObject* border) {
  VL_ASSERT(border != nullptr, "The caption needs a border object");
  // Settings come from the parent list, or from the built-in defaults when the node has none.
  TPropValueList& settings = ParentProps ? *ParentProps : *TDefaultPrjProperties::GetInstance();
  auto intValue = [&](const char* name) { return settings.ValueByName(name)->GetInt(); };
  auto colorValue = [&](const char* name) { return settings.ValueByName(name)->GetColor(); };

  // Four margin objects, children of the border, each anchored to three of its sides and sized by
  // the matching AutoText margin.
  auto margin = [&]() { return AddObject(TVLObject::TypeBorder, border); };
  TVLObject* left = margin();
  left->SetLeftAnchor(border, false);
  left->SetTopAnchor(border, false);
  left->SetBottomAnchor(border, false);
  left->SetWidth(intValue("AutoTextLeftMargin"));
  TVLObject* right = margin();
  right->SetRightAnchor(border, false);
  right->SetTopAnchor(border, false);
  right->SetBottomAnchor(border, false);
  right->SetWidth(intValue("AutoTextRightMargin"));
  TVLObject* top = margin();
  top->SetLeftAnchor(border, false);
  top->SetRightAnchor(border, false);
  top->SetTopAnchor(border, false);
  top->SetHeight(intValue("AutoTextTopMargin"));
  TVLObject* bottom = margin();
  bottom->SetLeftAnchor(border, false);
  bottom->SetRightAnchor(border, false);
  bottom->SetBottomAnchor(border, false);
  bottom->SetHeight(intValue("AutoTextBottomMargin"));

  // The caption is anchored to the inner sides of the four margins, so it fills what the margins
  // leave.
  auto* text = dynamic_cast<TVLTextObject*>(AddObject(TVLObject::TypeText, border));
  text->SetLeftAnchor(left, true);
  text->SetRightAnchor(right, true);
  text->SetTopAnchor(top, true);
  text->SetBottomAnchor(bottom, true);
  // This flag lets FindCaptionObject find the caption later.
  text->Props.Value<"WasAutoText1">()->SetBool(true);
  text->SetText(GetSignature());
  auto* background = dynamic_cast<TVLMediaObject*>(objects_.Get(0));
  VL_ASSERT(background != nullptr && background->GetIsBackground(), "Object 0 must be the background");
  text->SetBkgColor(background->GetBkgColor());
  text->Font.Name = settings.Value<"AutoTextFontName">()->GetString();
  text->FontColor = colorValue("AutoTextFontColor");
  text->Font.Size = intValue("AutoTextFontSize");
  const vl::FontStyles style = vl::TypoToFontStyle(intValue("AutoTextFontTypo"));
  text->Font.Bold = style.Bold;
  text->Font.Italic = style.Italic;
  text->Font.Underline = false;
  text->Font.StrikeOut = false;
  text->FontToProps();
  text->SetTransparent(false);
  text->SetFontTransp(intValue("AutoTextFontTransp"));
  text->SetTVTextEffectOn(settings.Value<"AutoTextTVTextEffectOn">()->GetBool());
  text->SetTVTextBkgColor(colorValue("AutoTextTVTextBkgColor"));
  text->SetTVTextBkgTransp(intValue("AutoTextTVTextBkgTransp"));
  text->SetTVTextExtraWidth(intValue("AutoTextTVTextExtraWidth"));
  text->SetTVTextExtraHeight(intValue("AutoTextTVTextExtraHeight"));
  text->SetVertAlign(intValue("AutoTextPlace"));
  text->SetHorzAlign(intValue("AutoTextAlignment"));
  text->SetWipeGroupIdx(0);
  text->SetWipeIdx(211);

  // Sizes are settled before layout, so the anchors see the final margin and text sizes.
  objects_.AutoSizeAll();
  Layout();
}

// Returns the first text with WasAutoText1 set, or null when the frame has no caption.
TVLTextObject* TFrameNodeData::FindCaptionObject() const {
  for (int i = 0; i < objects_.Count(); ++i) {
    auto* text = dynamic_cast<TVLTextObject*>(objects_.Get(i));
    if (text && text->Props.Value<"WasAutoText1">()->GetBool()) return text;
  }
  return nullptr;
}

void TFrameNodeData::UpdateCaptionText() {
  // Without a caption this does nothing.
  if (TVLTextObject* caption = FindCaptionObject()) caption->SetText(GetSignature());
}

std::string TFrameNodeData::GetSignatureFromCaption() {
  // Copies the caption text back into the signature first, so edits made in the caption win.
  if (TVLTextObject* caption = FindCaptionObject()) SetSignature(caption->GetText());
  return GetSignature();
}

bool TFrameNodeData::GetWasImageSlide() const {
  return Props->Value<"WasImageSlide">()->GetBool();
}

void TFrameNodeData::SetWasImageSlide(bool flag) {
  Props->Value<"WasImageSlide">()->SetBool(flag);
}

bool TFrameNodeData::ProjectNotifies() const {
  return GetOwner() && GetOwner()->GetNotifyChanges();
}

std::string TFrameNodeData::ProjectFolder() const {
  // Example: a project file "/shows/a.vls" gives "/shows/"; no owner gives an empty string.
  return GetOwner() ? FolderOf(GetOwner()->FileName) : std::string();
}

void TFrameNodeData::Prepare(vl::Bitmap32& frame, int level) {
  // Runs once until Unprepare, LoadFromIni or AssignFrom clears Prepared; the styles are refreshed
  // before the objects are prepared.
  if (Prepared) return;
  RefreshStyles();
  vl::PrepareFrameObjects(objects_, &frame, level);
  Prepared = true;
}

void TFrameNodeData::Unprepare() {
  Prepared = false;
  // Hides every object and unloads it to level 0, so the next Prepare starts again from nothing.
  objects_.HideAll();
  for (int i = 0; i < objects_.Count(); ++i)
    if (TVLObject* o = objects_.Get(i)) o->SetLevel(0, nullptr);
}

void TFrameNodeData::AttachToControl(vl::Control* control) {
  // A null control is allowed with an empty list; attaching to a real control needs at least one
  // object.
  if (control) VL_ASSERT(objects_.Count() > 0, "No objects not allowed");
  vl::AttachFrameObjects(objects_, control);
}
