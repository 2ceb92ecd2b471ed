#include "model/PrjDataSaved_Prj.h"
#include "pool/FlagScope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/MediaPaths.h"
#include "model/ModelHost.h"
#include "model/NodeMediaPaths.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "model/PropValue.h"
#include "pool/FastIniFile.h"
#include "pool/FileExtension.h"

namespace {

using vl::FlagScope;
using vl::LowerExtension;

// The relative media paths of a project that is saved into another folder, rewritten to name the same
// files from there (vl::RebasedMediaPath). Values change in place, without change notices: the save
// that follows clears the flags, and a save that fails puts every old text back.
class MediaPathRebase {
 public:
  MediaPathRebase(TPrjData& project, const std::string& newFileName) {
    const std::string oldFileName = project.FileName;
    // A project saved in its own folder keeps every path: no need to look at each.
    if (!vl::MediaPathsMayMove(oldFileName, newFileName)) return;
    const auto rebase = [&](TPropValue& value) {
      std::string moved = vl::RebasedMediaPath(value.StrValue, oldFileName, newFileName);
      if (moved == value.StrValue) return;
      changed_.emplace_back(&value, value.StrValue);
      value.StrValue = std::move(moved);
    };
    for (const char* name : {"LogoImageFileName", "LogoMaskFileName"})
      if (TPropValue* value = project.Settings->ValueByName(name); value && value->HasValue) rebase(*value);
    for (int i = 0; i < project.GetCount(); ++i)
      if (TVLNodeData* node = project.GetItem(i)) vl::ForEachMediaPath(*node, rebase);
  }
  void Undo() {
    for (auto& [value, text] : changed_) value->StrValue = text;
    changed_.clear();
  }

 private:
  std::vector<std::pair<TPropValue*, std::string>> changed_;
};

}  // namespace

TPrjDataSaved::TPrjDataSaved() : Styles(std::make_unique<TElementStyles>()) {
  Styles->Parent = vl::Host() ? vl::Host()->DefaultElementStyles() : nullptr;
}

TPrjDataSaved::~TPrjDataSaved() = default;

void TPrjDataSaved::LoadFromIniFile(const std::string& fileName, bool convert) {
  // One read of the file serves the project and its element styles.
  const TFastMemIniFile ini(fileName);
  LoadFromParsedFile(ini, fileName, convert);
  Styles->LoadFromIni(ini, "Project", -1);
  Styles->Ini = nullptr;  // the file is gone after this scope
}

void TPrjDataSaved::SaveToIniFile(const std::string& fileName) {
  const std::string oldFileName = FileName;
  SetVersion(CurrentVersion);
  MediaPathRebase rebase(*this, fileName);
  try {
    TPrjIniFileSaver saver;
    saver.FileName = fileName;
    saver.Project = this;
    saver.Execute(false);
  } catch (...) {
    FileName = oldFileName;
    rebase.Undo();
    Styles->Ini = nullptr;
    throw;
  }
  Styles->Ini = nullptr;
  SetModified(false);
}

void TPrjDataSaved::Assign(const TPrjDataSaved& source) {
  if (&source == this) return;
  FlagScope loading(Loading);
  Clear();
  SetSettings(std::make_unique<TPropValueList>(*source.Settings));
  FileName = source.FileName;
  for (int i = 0; i < source.GetCount(); ++i) {
    const TVLNodeData* node = source.GetItem(i);
    if (!node) continue;
    InsertNode(GetCount(), TVLNodeData::CloneNode(*node, Settings.get(), this));
  }
}

bool TPrjDataSaved::HasNodeOfKind(int kind) const {
  for (int i = 0; i < GetCount(); ++i)
    if (const TVLNodeData* node = GetItem(i); node && node->GetKind() == kind) return true;
  return false;
}

bool TPrjDataSaved::HasMusicBefore(int index) const {
  for (int i = 0; i < std::min(index, GetCount()); ++i) {
    const TVLNodeData* node = GetItem(i);
    if (!node || node->GetKind() != TVLNodeData::KindAudio) continue;
    const std::string ext = LowerExtension(node->GetMediaFilePath());
    if (ext == ".mid" || ext == ".midi" || ext == ".mp3") return true;
  }
  return false;
}
