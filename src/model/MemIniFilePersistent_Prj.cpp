/*
 * Binds a persistent object to one INI file for the span of a load or save. LoadFromFile and
 * SaveToFile open the file and run the virtual LoadFromIni or SaveToIni, which subclasses extend
 * and which here only record Ini, writeIni_ and Prefix. Both then drop the pointers, whether the
 * work succeeds or throws. The Read and Write helpers act on whichever file is recorded, so they
 * work only inside that span: reads need Ini, and writes need writeIni_, which only SaveToIni
 * sets.
 */
#include "model/MemIniFilePersistent_Prj.h"

#include "pool/Assert.h"
#include "pool/FastIniFile.h"

std::string TMemIniFilePersistent::SectionName(int index) const {
  return index == -1 ? std::string() : std::to_string(index);
}

void TMemIniFilePersistent::LoadFromFile(const std::string& fileName) {
  TFastMemIniFile ini(fileName);
  try {
    LoadFromIni(ini, "", -1);
  } catch (...) {
    // The local ini dies with this frame, so Ini is cleared before rethrowing to keep it from
    // pointing at a destroyed file.
    Ini = nullptr;
    throw;
  }
  Ini = nullptr;
}

void TMemIniFilePersistent::SaveToFile(const std::string& fileName) {
  TFastMemIniFile ini(fileName);
  try {
    SaveToIni(ini, "", -1);
    // UpdateFile runs only after SaveToIni returns, so an exception from a subclass's writes skips
    // it.
    ini.UpdateFile();
  } catch (...) {
    Ini = nullptr;
    writeIni_ = nullptr;
    throw;
  }
  Ini = nullptr;
  writeIni_ = nullptr;
}

void TMemIniFilePersistent::LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index) {
  Ini = &ini;
  // Clearing writeIni_ makes a Write helper called while reading fail its assertion instead of
  // writing into a file bound by an earlier SaveToIni.
  writeIni_ = nullptr;
  Prefix = prefix;
}

void TMemIniFilePersistent::SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index) {
  Ini = &ini;
  writeIni_ = &ini;
  Prefix = prefix;
}

int32_t TMemIniFilePersistent::ReadInt(int index, const std::string& key) const {
  VL_ASSERT(Ini, "No INI file to read from");
  // -1 is the fallback for a missing key, so a stored -1 and an absent key read the same.
  return Ini->ReadInteger(SectionName(index), key, -1);
}

bool TMemIniFilePersistent::ReadBool(int index, const std::string& key) const {
  VL_ASSERT(Ini, "No INI file to read from");
  return Ini->ReadBool(SectionName(index), key, false);
}

std::string TMemIniFilePersistent::ReadStr(int index, const std::string& key) const {
  VL_ASSERT(Ini, "No INI file to read from");
  return Ini->ReadString(SectionName(index), key, "");
}

void TMemIniFilePersistent::WriteInt(int index, const std::string& key, int32_t value) {
  VL_ASSERT(writeIni_, "No INI file to write to");
  writeIni_->WriteInteger(SectionName(index), key, value);
}

void TMemIniFilePersistent::WriteBool(int index, const std::string& key, bool value) {
  VL_ASSERT(writeIni_, "No INI file to write to");
  writeIni_->WriteBool(SectionName(index), key, value);
}

void TMemIniFilePersistent::WriteStr(int index, const std::string& key, const std::string& value) {
  VL_ASSERT(writeIni_, "No INI file to write to");
  writeIni_->WriteString(SectionName(index), key, value);
}
