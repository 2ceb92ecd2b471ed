#include "model/PrjIniFileSaver_Prj.h"

#include <filesystem>
#include <optional>

#include "model/FrameObjectOwner.h"
#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/NodeMediaPaths.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValue.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"
#include "pool/AtomicFile.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"
#include "pool/kestroShellOps.h"

namespace {

// The folder part of a path including its final separator ("" for a bare name). Paths made on
// Windows separate with '\'.
std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The node's own media path value, replaced for the time of writing and put back exactly as it was:
// its own-value state and text, without change marks or notices (a frame node's objects are not
// touched; they are written after the restore).
class MediaPathOverride {
 public:
  MediaPathOverride(TVLNodeData& node, const std::string& path)
      : value_(node.Props->ValueByName("MediaFilePath")),
        hadValue_(value_->HasValue),
        text_(value_->StrValue) {
    value_->HasValue = true;
    value_->StrValue = path;
  }
  ~MediaPathOverride() {
    value_->HasValue = hadValue_;
    value_->StrValue = text_;
  }
  MediaPathOverride(const MediaPathOverride&) = delete;
  MediaPathOverride& operator=(const MediaPathOverride&) = delete;

 private:
  TPropValue* value_;
  bool hadValue_;
  std::string text_;
};

// A node written without a project, taken out of its own project for the time of writing, so that
// nothing in it (its frame objects' pictures) is named relative to that project's folder: a node file or
// the clipboard's text lies anywhere. Owner and change notices come back as they were.
class DetachedFromOwner {
 public:
  explicit DetachedFromOwner(TVLNodeData& node)
      : node_(node), owner_(node.GetOwner()), notifies_(node.Props->NotifyChanges) {
    if (owner_) node_.SetOwner(nullptr);
  }
  ~DetachedFromOwner() {
    if (!owner_) return;
    node_.SetOwner(owner_);
    node_.Props->NotifyChanges = notifies_;
  }
  DetachedFromOwner(const DetachedFromOwner&) = delete;
  DetachedFromOwner& operator=(const DetachedFromOwner&) = delete;

 private:
  TVLNodeData& node_;
  TPrjData* const owner_;
  const bool notifies_;
};

}  // namespace

TPrjIniFileSaver::TPrjIniFileSaver() = default;
TPrjIniFileSaver::~TPrjIniFileSaver() = default;

std::string TPrjIniFileSaver::NodeSectionName(int index) const {
  return "Nodes" + std::to_string(index < 0 ? 0 : index);
}

void TPrjIniFileSaver::OpenFile() {
  // Nothing of an older file survives: the file is not read at all.
  Ini = std::make_unique<TFastMemIniFile>(FileName, TFastMemIniFile::TStartEmpty{});
}

void TPrjIniFileSaver::CloseFile() {
  VL_ASSERT(Ini != nullptr, "The project writer has no open file");
  Ini->UpdateFile();
  Ini.reset();
  // A save that was killed midway left its temporary file beside the project.
  vl::RemoveDeadTemporariesOf(FileName);
}

void TPrjIniFileSaver::WriteNodeCount(int count) {
  Ini->WriteInteger("Nodes", "Count", count);
}

void TPrjIniFileSaver::WriteNodeInteger(const std::string& key, int nodeIndex, int value) {
  Ini->WriteInteger(NodeSectionName(nodeIndex), key, value);
}

void TPrjIniFileSaver::VisitNodeAt(TVLNodeData& node, int index) {
  CurrentIndex = index;
  // Without a project the text lies anywhere: every path is written in full, taken from the project
  // the node belongs to.
  std::optional<vl::FullMediaPaths> full;
  std::optional<DetachedFromOwner> detached;
  if (!Project) {
    full.emplace(node, node.GetOwner() ? node.GetOwner()->FileName : std::string());
    detached.emplace(node);
  }
  Accept(node, *this);
}

void TPrjIniFileSaver::WriteNode(TVLNodeData& node) {
  std::unique_ptr<MediaPathOverride> stored;
  if (Project) {
    VL_ASSERT(!Project->FileName.empty(), "The project has no file name");
    // A file beside the project by bare name, every other one in full (vl::StoredMediaPath).
    const std::string mediaPath = node.GetMediaFilePath();
    const std::string written = vl::StoredMediaPath(mediaPath, Project->FileName);
    if (written != mediaPath) stored = std::make_unique<MediaPathOverride>(node, written);
  }
  node.SaveToIni(*Ini, CurrentIndex);
}

void TPrjIniFileSaver::BeginVisit() {
  VL_ASSERT(Project != nullptr, "The project writer has no project");
  Project->FileName = FileName;
  OpenFile();
  if (Project->Styles) Project->Styles->SaveToIni(*Ini, "Project", -1);
  Project->Settings->SaveToIni(*Ini, -1, -1);
  Ini->WriteString("Div", "Info", kProjectFileInfo);
  Ini->WriteString("Div", "IMPORTANT", kProjectFileWarning);
  WriteNodeCount(Project->GetCount());
}

void TPrjIniFileSaver::EndVisit() {
  if (!Ini) return;
  if (Finished) {
    CloseFile();
  } else {
    Ini.reset();  // a half-written project must not replace the file on disk
  }
}

void TPrjIniFileSaver::SavePastedPicture(TImageNodeData& node) {
  if (vl::Host())
    vl::Host()->InformSilenceable("PicturesSavedWithProject",
                                  "Pictures that belong to the project and have not been saved yet are saved "
                                  "as individual files together with the project file.");
  node.SetInMemory(false);
  const std::string target =
      FolderPart(Project->FileName) + "Picture" + std::to_string(CurrentIndex + 1) + ".bmp";
  std::error_code error;
  const bool exists = std::filesystem::exists(target, error);
  if (!exists ||
      vl::ShowMessage(vl::MsgKind::Confirmation,
                      "Picture \"" + target +
                          "\" allready exists.  Override? (if no, then the thumbnail will point to "
                          "the file that was not overridden)",
                      vl::mbYes | vl::mbNo) == vl::ModalResult::Yes) {
    try {
      CopyFileTo(node.GetMediaFilePath(), target);
      node.SetMediaFilePath(target);
    } catch (const Exception&) {
      // The picture stays pasted, so the next save tries again and it is not lost.
      node.SetInMemory(true);
      vl::ShowMessage(vl::MsgKind::Error, "Unable to save file \"" + target + "\"", vl::mbOK);
    }
  } else {
    node.SetMediaFilePath(target);
  }
  node.SetShortCut(true);
  if (vl::Host()) vl::Host()->RefreshNodeIcon(Project, CurrentIndex);
}

void TPrjIniFileSaver::VisitImageNode(TImageNodeData& node) {
  if (node.InMemory && Project) SavePastedPicture(node);
  WriteNode(node);
}

void TPrjIniFileSaver::VisitFrameNode(TFrameNodeData& node) {
  TPrjIniFileSaver::VisitImageNode(node);
  auto* owner = dynamic_cast<vl::FrameObjectOwner*>(static_cast<TVLNodeData*>(&node));
  if (!owner) {
    WriteNodeInteger("ObjectCount", CurrentIndex, 0);
    return;
  }
  TVLObjectList& objects = owner->Objects();
  WriteNodeInteger("ObjectCount", CurrentIndex, objects.Count());
  for (int j = 0; j < objects.Count(); ++j)
    if (TVLObject* object = objects.Get(j)) object->SaveToIni(*Ini, CurrentIndex, j);
}

void TPrjIniFileSaver::VisitMenuNode(TMenuNodeData& node) {
  VisitFrameNode(node);
}

void TPrjIniFileSaver::VisitAudioNode(TAudioNode& node) {
  WriteNode(node);
}
