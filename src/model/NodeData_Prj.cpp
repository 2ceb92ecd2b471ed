/*
 * Implements the node base and the node factory. A fixed table of five classes pairs each kind
 * with a class name, a type and two constructors. ClassOfKind maps kind numbers onto that table,
 * folding the old sound and MIDI kinds into audio. ClassOfNode maps an object's exact type back,
 * and CreateOfClass builds from a table entry and attaches the owner. Property values live in
 * Props on one descriptor list that all nodes share and that is built once; change state is Props'
 * flag plus the node's own Modified, and an owner that notifies hears of changes through the
 * installed host.
 */
#include "model/NodeData_Prj.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <type_traits>
#include <typeinfo>

#include "model/DamagedFile.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/PrjData_Prj.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Assert.h"
#include "pool/FastIniFile.h"
#include "pool/FileExtension.h"
#include "pool/kestroError.h"
#include "pool/kestroStrings.h"

namespace {

using vl::LowerExtension;

template <class T>
std::unique_ptr<TVLNodeData> Construct(TPropValueList* parentList) {
  return std::make_unique<T>(parentList, true);
}

// The if constexpr names the frame node's object-less tag constructor only for frame classes,
// which are the only ones that have it; every other class gets the ordinary constructor.
template <class T>
std::unique_ptr<TVLNodeData> ConstructForReading(TPropValueList* parentList) {
  if constexpr (std::is_base_of_v<TFrameNodeData, T>)
    return std::make_unique<T>(parentList, true, TFrameNodeData::TWithoutObjects{});
  else
    return std::make_unique<T>(parentList, true);
}

// A function-local static, so the table is built on first use whatever the order of static
// initialisation across files.
const std::array<TVLNodeClass, 5>& NodeClasses() {
  static const std::array<TVLNodeClass, 5> classes{{
      {TVLNodeData::KindMenu, "TMenuNodeData", typeid(TMenuNodeData), &Construct<TMenuNodeData>,
       &ConstructForReading<TMenuNodeData>},
      {TVLNodeData::KindSlide, "TSlideNodeData", typeid(TSlideNodeData), &Construct<TSlideNodeData>,
       &ConstructForReading<TSlideNodeData>},
      {TVLNodeData::KindImage, "TImageNodeData", typeid(TImageNodeData), &Construct<TImageNodeData>,
       &ConstructForReading<TImageNodeData>},
      {TVLNodeData::KindFrame, "TFrameNodeData", typeid(TFrameNodeData), &Construct<TFrameNodeData>,
       &ConstructForReading<TFrameNodeData>},
      {TVLNodeData::KindAudio, "TAudioNode", typeid(TAudioNode), &Construct<TAudioNode>,
       &ConstructForReading<TAudioNode>},
  }};
  return classes;
}

// Linear search over the five entries; ClassOfKind passes only kinds that are in the table.
const TVLNodeClass& ClassWithKind(uint8_t kind) {
  for (const TVLNodeClass& c : NodeClasses())
    if (c.Kind == kind) return c;
  VL_ASSERT(false, "No node class of kind " + std::to_string(kind));
}

// Holds the shared base descriptors for the life of the program: every node's Props points into
// this list, and nothing here ever resets it.
std::unique_ptr<TPropDescrList>& BaseDescriptorHolder() {
  static std::unique_ptr<TPropDescrList> list;
  return list;
}

}  // namespace

TPropDescrList* TVLNodeData::BaseDescriptors() {
  auto& list = BaseDescriptorHolder();
  if (!list) {
    list = std::make_unique<TPropDescrList>();
    // NoCopy keeps Kind out of AssignFrom's copy, so a clone keeps the kind of its own class.
    list->AddInt("Kind", false)->NoCopy = true;
    list->AddBool("ShortCut", false)->SetDefaultBool(true);
    list->AddString("MediaFilePath", false, "FilePath");
    list->AddString("Signature", false);
    list->AddString("Description", false);
    list->AddBool("HideInMenu", false);
  }
  return list.get();
}

TVLNodeData::TVLNodeData(TPropValueList* parentProps, bool mustBeTrue)
    : Props(std::make_unique<TPropValueList>()), ParentProps(parentProps) {
  VL_ASSERT(mustBeTrue, "A node is constructed with its flag set");
  Props->Descriptors = BaseDescriptors();
}

TVLNodeData::~TVLNodeData() = default;

void TVLNodeData::SetInMemory(bool flag) {
  InMemory = flag;
}

std::string TVLNodeData::GetMediaFilePath() const {
  return Props->Value<"MediaFilePath">()->GetString();
}

void TVLNodeData::SetMediaFilePath(const std::string& path) {
  Props->Value<"MediaFilePath">()->SetString(path);
  SourceFile = path;
}

void TVLNodeData::SetSignature(const std::string& text) {
  Props->Value<"Signature">()->SetString(text);
}

void TVLNodeData::ClearUnsetValues() {
  Props->ClearUnsetValues();
}

bool TVLNodeData::IsModified() const {
  return Props->IsModified() || Modified;
}

bool TVLNodeData::OwnerNotifies() const {
  return owner_ && owner_->GetNotifyChanges();
}

// Setting true leaves Props' own flag as it is; only false clears both flags, through
// ClearChangeFlags.
void TVLNodeData::SetModified(bool flag) {
  if (flag) {
    Modified = true;
    if (OwnerNotifies() && vl::Host()) vl::Host()->ProjectChanged(owner_);
    return;
  }
  ClearChangeFlags();
  // The notice is sent after the flags are cleared, so a host that asks IsModified at that point
  // sees false.
  if (OwnerNotifies() && vl::Host()) vl::Host()->ProjectNotModified(owner_);
}

std::unique_ptr<TInBitmap> TVLNodeData::CreateBitmap(bool) {
  return std::make_unique<TInBitmap>(32, 32);
}

std::string TVLNodeData::ResolvedMediaPath() const {
  // Without an owner the empty project name makes ResolveMediaPath return the stored path with '/'
  // separators, e.g. media\x.jpg becomes media/x.jpg.
  return vl::ResolveMediaPath(GetMediaFilePath(), owner_ ? owner_->FileName : std::string());
}

void TVLNodeData::ClearChangeFlags() {
  Props->SetModified(false);
  Modified = false;
}

void TVLNodeData::LoadFromIni(const TFastMemIniFile& ini, int nodeIndex, bool convertOld, int objectIndex) {
  // The kind is taken before reading because Props->LoadFromIni overwrites it with the file's
  // number; e.g. an audio node that reads Kind=8 is set back to 13.
  const int kind = GetKind();
  Props->LoadFromIni(ini, nodeIndex, objectIndex);
  // The kind belongs to the class; a file of an older kind number (audio 8 or 9) reads as the class's.
  if (GetKind() != kind) SetKind(kind);

  std::string description = "Slide";
  // The description numbers the slide as the owner's current node count plus one, e.g. "Slide
  // number 4" when the owner holds three nodes.
  if (owner_) description += " number " + std::to_string(owner_->GetCount() + 1);
  std::string path = GetMediaFilePath();
  // SetMediaFilePath runs only when the locator reports a replacement, so an unlocated path stays
  // as it was read.
  if (owner_ && owner_->LocateMissingMedia(path, description)) SetMediaFilePath(path);
}

void TVLNodeData::SaveToIni(TCustomFastIniFile& ini, int nodeIndex) {
  // Writing fixes up the stored kind; that is no change the user made.
  const bool wasModified = Props->Modified;
  const bool notifies = Props->NotifyChanges;
  // With NotifyChanges off, SetKind sends no project-changed notice; restoring Modified afterwards
  // keeps the fix from marking the node changed.
  Props->NotifyChanges = false;
  SetKind(KindOfNode(*this));
  Props->Modified = wasModified;
  Props->NotifyChanges = notifies;
  Props->SaveToIni(ini, nodeIndex, -1);
}

void TVLNodeData::AssignFrom(const TVLNodeData& other) {
  Props->AssignFrom(*other.Props);
}

void TVLNodeData::RemapNodeRefs(const std::vector<int>&) {}

// Example with oldToNew {2, 0, -1}: ref 0 gives 2, ref 1 gives 0, ref 2 gives the table's -1, and
// ref 3 or -1 gives -1.
int TVLNodeData::MapNodeRef(const std::vector<int>& oldToNew, int ref) {
  if (ref < 0 || ref >= static_cast<int>(oldToNew.size())) return -1;
  return oldToNew[static_cast<size_t>(ref)];
}

std::string TVLNodeData::GetDescription() const {
  return Props->Value<"Description">()->GetString();
}

bool TVLNodeData::GetHideInMenu() const {
  return Props->Value<"HideInMenu">()->GetBool();
}

int TVLNodeData::GetKind() const {
  return Props->Value<"Kind">()->GetInt();
}

void TVLNodeData::SetKind(int kind) {
  Props->Value<"Kind">()->SetInt(kind);
}

bool TVLNodeData::GetShortCut() const {
  return Props->Value<"ShortCut">()->GetBool();
}

void TVLNodeData::SetShortCut(bool flag) {
  Props->Value<"ShortCut">()->SetBool(flag);
}

std::string TVLNodeData::GetSignature() const {
  return Props->Value<"Signature">()->GetString();
}

void TVLNodeData::SetOwner(TPrjData* owner) {
  VL_ASSERT(Props != nullptr, "A node gets an owner only with its values");
  owner_ = owner;
  // Props notifies only when there is an owner and that owner notifies, so clearing the owner
  // silences Props.
  Props->NotifyChanges = owner && owner->GetNotifyChanges();
}

void TVLNodeData::LoadFromNodeFile(const std::string& fileName) {
  TFastMemIniFile ini(fileName);
  LoadFromIni(ini, 0, false, -1);
  // SourceFile is set after the read, so a media path that the locator replaces during LoadFromIni
  // does not leave SourceFile naming the media file.
  SourceFile = fileName;
}

void TVLNodeData::SaveToNodeFile(const std::string& fileName) {
  // The project-file writer without project, so frame nodes carry their objects.
  TPrjIniFileSaver saver;
  saver.FileName = fileName;
  saver.OpenFile();
  // Written as index 0, the index that LoadFromNodeFile and ProduceNodeData read back from section
  // Nodes0.
  saver.VisitNodeAt(*this, 0);
  saver.CloseFile();
}

const TVLNodeClass* TVLNodeData::ClassOfKind(int kind) {
  switch (kind) {
    case KindUninitialised:
      ksError().ProgError("464356 - Uninitialised", "");
      return nullptr;  // not reached: the report raises
    case 1:
    case 2:
    case 3:
    case 7:
    case 11:
    case 12:
      ksError().ProgError("6786586- Can't convert node kind", "");
      return nullptr;  // not reached: the report raises
    // Both old kinds map to the audio class, so an old file's sound or MIDI node becomes an audio
    // node that saves as 13.
    case KindSound:
    case KindMidi:
      return &ClassWithKind(KindAudio);
    case KindMenu:
    case KindSlide:
    case KindImage:
    case KindFrame:
    case KindAudio:
      return &ClassWithKind(static_cast<uint8_t>(kind));
    default:
      return nullptr;
  }
}

const TVLNodeClass& TVLNodeData::ClassOfNode(const TVLNodeData& node) {
  // Compares exact dynamic types, so a subclass of a listed class matches no entry.
  const std::type_index type(typeid(node));
  for (const TVLNodeClass& c : NodeClasses())
    if (c.Type == type) return c;
  VL_ASSERT(false, std::string("No node kind for class ") + typeid(node).name());
}

uint8_t TVLNodeData::KindOfNode(const TVLNodeData& node) {
  return ClassOfNode(node).Kind;
}

std::unique_ptr<TVLNodeData> TVLNodeData::CreateOfClass(const TVLNodeClass& nodeClass,
                                                        TPropValueList* parentList, TPrjData* owner,
                                                        bool forReading) {
  VL_ASSERT(parentList != nullptr, "A node is created on a parent list");
  std::unique_ptr<TVLNodeData> node =
      forReading ? nodeClass.ConstructForReading(parentList) : nodeClass.Construct(parentList);
  // The owner is set after construction so that Props takes the owner's NotifyChanges setting.
  node->SetOwner(owner);
  return node;
}

std::unique_ptr<TVLNodeData> TVLNodeData::CreateOfKind(int kind, TPropValueList* parentList, TPrjData* owner,
                                                       bool forReading) {
  VL_ASSERT(parentList != nullptr, "A node is created on a parent list");
  const TVLNodeClass* nodeClass = ClassOfKind(kind);
  // Kinds without class come only from damaged files or stray numbers; no node can be made of them.
  if (!nodeClass) ksError().ProgError("6786586- Can't convert node kind", "");
  return CreateOfClass(*nodeClass, parentList, owner, forReading);
}

std::unique_ptr<TVLNodeData> TVLNodeData::CloneNode(const TVLNodeData& node, TPropValueList* parentList,
                                                    TPrjData* owner) {
  // The copy is made from the source's exact class, so AssignFrom runs as that class defines it,
  // and Kind, which is not copied, is already right.
  std::unique_ptr<TVLNodeData> copy = CreateOfClass(ClassOfNode(node), parentList, owner);
  copy->AssignFrom(node);
  return copy;
}

int TVLNodeData::KindOfFile(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  // Kind 0 here means the kind is in the file itself; ProduceNodeData reads such files before it
  // would call this.
  if (ext == ".vln") return KindUninitialised;
  if (ext == ".mid" || ext == ".wav" || ext == ".mp3") return KindAudio;
  if (ext == ".vlm") return KindMenu;
  // Anything unrecognised becomes an image, e.g. photo.JPG lowers to .jpg and gives kind 6.
  return KindImage;
}

std::unique_ptr<TVLNodeData> TVLNodeData::ProduceNodeData(const std::string& fileName,
                                                          TPropValueList* parentList, TPrjData* owner) {
  if (LowerExtension(fileName) == ".vln") {
    std::error_code error;
    VL_ASSERT(std::filesystem::is_regular_file(fileName, error), "Node file \"" + fileName + "\" not found");
    int kind;
    {
      TFastMemIniFile ini(fileName);
      // The section is checked before its Kind is used, so a damaged file goes to ThrowDamagedFile
      // instead of reaching CreateOfKind with a bad kind.
      if (std::string problem = vl::NodeKindProblem(ini, "Nodes0", "its slide"); !problem.empty())
        vl::ThrowDamagedFile("node file", fileName, problem);
      kind = ini.ReadInteger("Nodes0", "Kind", -1);
    }
    std::unique_ptr<TVLNodeData> node = CreateOfKind(kind, parentList, owner);
    node->LoadFromNodeFile(fileName);
    // Set after loading, so it overrides whatever ShortCut the node file stored.
    node->SetShortCut(true);
    return node;
  }
  std::unique_ptr<TVLNodeData> node = CreateOfKind(KindOfFile(fileName), parentList, owner);
  node->SetMediaFilePath(fileName);
  node->SetShortCut(false);
  // The signature is the name without folder and extension, e.g. C:/show/beach.jpg gives beach.
  node->SetSignature(FileNameNoExt(fileName));
  return node;
}
