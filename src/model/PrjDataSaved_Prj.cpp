#include "model/PrjDataSaved_Prj.h"
#include "pool/FlagScope.h"

#include <algorithm>

#include "model/ModelHost.h"
#include "model/PrjIniFileSaver_Prj.h"
#include "pool/FastIniFile.h"

namespace {

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext;
}

using vl::FlagScope;

}  // namespace

TPrjDataSaved::TPrjDataSaved() : Styles(std::make_unique<TElementStyles>()) {
  Styles->Parent = vl::Host() ? vl::Host()->DefaultElementStyles() : nullptr;
}

TPrjDataSaved::~TPrjDataSaved() = default;

void TPrjDataSaved::LoadFromIniFile(const std::string& fileName, bool convert) {
  TPrjData::LoadFromIniFile(fileName, convert);
  TFastMemIniFile ini(fileName);
  Styles->LoadFromIni(ini, "Project", -1);
  Styles->Ini = nullptr;  // the file is gone after this scope
}

void TPrjDataSaved::SaveToIniFile(const std::string& fileName) {
  const std::string oldFileName = FileName;
  SetVersion(CurrentVersion);
  try {
    TPrjIniFileSaver saver;
    saver.FileName = fileName;
    saver.Project = this;
    saver.Execute(false);
  } catch (...) {
    FileName = oldFileName;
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
