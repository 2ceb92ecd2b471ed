/*
 * Keeps two lazily built singletons of project defaults. The built-in set fixes a 800x600 frame
 * and two Settings indexes. The global set, loaded from GlobalDefaults.dat, has the built-in set
 * as parent, so values it does not override are inherited. ReleaseInstance writes the global set
 * back to file and destroys it. UseDefaultsFolder must be called before the first GetInstance to
 * affect which file is read.
 */
#include "model/GlobalDefaults_Prj.h"

#include "pool/AtomicFile.h"
#include "pool/FastIniFile.h"
#include "pool/kestroEssentials.h"

namespace {

constexpr int kBuiltInFrameWidth = 800;
constexpr int kBuiltInFrameHeight = 600;

std::unique_ptr<TDefaultPrjProperties>& DefaultHolder() {
  static std::unique_ptr<TDefaultPrjProperties> instance;
  return instance;
}

std::unique_ptr<TGlobalPrjProperties>& GlobalHolder() {
  // The built-in defaults' holder is made first, so it outlives this one at program end.
  DefaultHolder();
  static std::unique_ptr<TGlobalPrjProperties> instance;
  return instance;
}

// The folder named by UseDefaultsFolder; empty for the program folder.
std::string& DefaultsFolder() {
  static std::string folder;
  return folder;
}

// Settings indexes go to the "Settings" section and are written even when they hold their default.
TPropDescr* AddSettingsIndex(TPropDescrList& list, const std::string& name) {
  TPropDescr* d = list.AddInt(name, false);
  d->Section = "Settings";
  d->AlwaysWrite = true;
  return d;
}

}  // namespace

TDefaultPrjProperties* TDefaultPrjProperties::GetInstance() {
  auto& instance = DefaultHolder();
  if (!instance) instance = std::make_unique<TDefaultPrjProperties>();
  return instance.get();
}

// Descriptors must be set before ValueByName can find the values assigned below.
TDefaultPrjProperties::TDefaultPrjProperties() : descriptors_(std::make_unique<TPropDescrList>()) {
  descriptors_->AddInt("FrameWidth", true)->AlwaysWrite = true;
  descriptors_->AddInt("FrameHeight", true)->AlwaysWrite = true;
  AddSettingsIndex(*descriptors_, "WipeGroupIdx");
  AddSettingsIndex(*descriptors_, "WipeIdx");
  Descriptors = descriptors_.get();
  ValueByName("FrameWidth")->SetInt(kBuiltInFrameWidth);
  ValueByName("FrameHeight")->SetInt(kBuiltInFrameHeight);
  // Cleared so the built-in values do not count as unsaved changes.
  Modified = false;
}

TDefaultPrjProperties::~TDefaultPrjProperties() = default;

TGlobalPrjProperties* TGlobalPrjProperties::GetInstance() {
  auto& instance = GlobalHolder();
  if (!instance) instance = std::make_unique<TGlobalPrjProperties>(DefaultsFileName());
  return instance.get();
}

bool TGlobalPrjProperties::HasInstance() {
  return GlobalHolder() != nullptr;
}

void TGlobalPrjProperties::ReleaseInstance() {
  // The holder is emptied before saving, so HasInstance is false during the save, and a later
  // GetInstance reads the file anew.
  std::unique_ptr<TGlobalPrjProperties> instance = std::move(GlobalHolder());
  if (instance) instance->SaveToFile(DefaultsFileName());
}

std::string TGlobalPrjProperties::DefaultsFileName() {
  const std::string& folder = DefaultsFolder();
  // With no folder set, the file is the program folder plus "/GlobalDefaults.dat".
  return (folder.empty() ? ksEssentials().AppDir() : folder) + "/GlobalDefaults.dat";
}

void TGlobalPrjProperties::UseDefaultsFolder(const std::string& folder) {
  DefaultsFolder() = folder;
}

TGlobalPrjProperties::TGlobalPrjProperties(const std::string& fileName)
    : descriptors_(std::make_unique<TPropDescrList>()) {
  // The frame size values are tied to the InheritFrameSize switch, which decides whether they come
  // from the built-in parent.
  TPropDescr* inherit = descriptors_->AddSwitch("InheritFrameSize", true);
  descriptors_->AddInt("FrameWidth", true, "", inherit);
  descriptors_->AddInt("FrameHeight", true, "", inherit);
  AddSettingsIndex(*descriptors_, "WipeGroupIdx");
  AddSettingsIndex(*descriptors_, "WipeIdx");
  Descriptors = descriptors_.get();
  ParentList = TDefaultPrjProperties::GetInstance();

  std::unique_ptr<TFastMemIniFile> ini;
  try {
    ini = std::make_unique<TFastMemIniFile>(fileName);
  } catch (const std::exception&) {
    // An unreadable or missing file loads as empty, so every value comes from the built-in parent.
    ini = std::make_unique<TFastMemIniFile>("");  // unreadable: the built-in defaults apply
  }
  // The zero check below runs after loading, so a file holding width 0 reverts to inheriting
  // 800x600.
  LoadFromIni(*ini, -1, -1);
  // A frame without size cannot be shown; such a file falls back to the built-in size.
  if (ValueByName("FrameWidth")->GetInt() == 0 || ValueByName("FrameHeight")->GetInt() == 0)
    ValueByName("InheritFrameSize")->SetInherited();
  Modified = false;
}

TGlobalPrjProperties::~TGlobalPrjProperties() = default;

void TGlobalPrjProperties::SaveToFile(const std::string& fileName) {
  TFastMemIniFile ini("");
  SaveToIni(ini, -1, -1);
  vl::ReplaceFileAtomically(fileName, ini.GetText());
}
