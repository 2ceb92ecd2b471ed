#include "model/PrjIniFileSaver_Prj.h"

#include <filesystem>

#include "model/FrameObjectOwner.h"
#include "model/ModelHost.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"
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

std::string BareName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sets a node's media path for the time of writing: no change mark, no notice.
void SetMediaPathQuietly(TVLNodeData& node, const std::string& path) {
  const bool wasModified = node.Props->Modified;
  const bool notifies = node.Props->NotifyChanges;
  node.Props->NotifyChanges = false;
  node.SetMediaFilePath(path);
  node.Props->Modified = wasModified;
  node.Props->NotifyChanges = notifies;
}

}  // namespace

TPrjIniFileSaver::TPrjIniFileSaver() = default;
TPrjIniFileSaver::~TPrjIniFileSaver() = default;

std::string TPrjIniFileSaver::NodeSectionName(int index) const {
  return "Nodes" + std::to_string(index < 0 ? 0 : index);
}

void TPrjIniFileSaver::OpenFile() {
  Ini = std::make_unique<TFastMemIniFile>(FileName);
  Ini->Clear();
}

void TPrjIniFileSaver::CloseFile() {
  VL_ASSERT(Ini != nullptr, "The project writer has no open file");
  Ini->UpdateFile();
  Ini.reset();
}

void TPrjIniFileSaver::WriteNodeCount(int count) {
  Ini->WriteInteger("Nodes", "Count", count);
}

void TPrjIniFileSaver::WriteNodeInteger(const std::string& key, int nodeIndex, int value) {
  Ini->WriteInteger(NodeSectionName(nodeIndex), key, value);
}

void TPrjIniFileSaver::VisitNodeAt(TVLNodeData& node, int index) {
  CurrentIndex = index;
  Accept(node, *this);
}

void TPrjIniFileSaver::WriteNode(TVLNodeData& node) {
  const std::string mediaPath = node.GetMediaFilePath();
  const std::string sourceFile = node.SourceFile;
  bool substituted = false;
  if (Project) {
    VL_ASSERT(!Project->FileName.empty(), "The project has no file name");
    const std::string folder = FolderPart(mediaPath);
    if (!folder.empty() && folder == FolderPart(Project->FileName)) {
      SetMediaPathQuietly(node, BareName(mediaPath));
      substituted = true;
    }
  }
  try {
    node.SaveToIni(*Ini, CurrentIndex);
  } catch (...) {
    if (substituted) SetMediaPathQuietly(node, mediaPath);
    node.SourceFile = sourceFile;
    throw;
  }
  if (substituted) SetMediaPathQuietly(node, mediaPath);
  node.SourceFile = sourceFile;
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
