#pragma once
// The small base of objects that read and write themselves as INI sections (element styles and
// their sets). LoadFromIni and SaveToIni remember the INI file and the prefix they were given; the
// helpers then read and write single keys in SectionName(index) of that file.

#include <cstdint>
#include <string>

class TCustomFastIniFile;

class TMemIniFilePersistent {
 public:
  TMemIniFilePersistent() = default;
  TMemIniFilePersistent(const TMemIniFilePersistent&) = delete;
  TMemIniFilePersistent& operator=(const TMemIniFilePersistent&) = delete;
  virtual ~TMemIniFilePersistent() = default;

  // Empty for index -1, else the index in decimal.
  virtual std::string SectionName(int index) const;
  // Reads the object from the file (LoadFromIni with an empty prefix and index -1); a missing file
  // reads as empty.
  virtual void LoadFromFile(const std::string& fileName);
  // Writes the object into the file, keeping the file's other content; the file is replaced
  // atomically.
  virtual void SaveToFile(const std::string& fileName);
  virtual void LoadFromIni(const TCustomFastIniFile& ini, const std::string& prefix, int index);
  virtual void SaveToIni(TCustomFastIniFile& ini, const std::string& prefix, int index);

  // The file of the last read or write (not owned; null once LoadFromFile or SaveToFile is done).
  const TCustomFastIniFile* Ini = nullptr;
  std::string Prefix;

 protected:
  // One key in SectionName(index) of Ini. Missing keys read as -1, false and "".
  int32_t ReadInt(int index, const std::string& key) const;
  bool ReadBool(int index, const std::string& key) const;
  std::string ReadStr(int index, const std::string& key) const;
  // Only after SaveToIni (the file being written).
  void WriteInt(int index, const std::string& key, int32_t value);
  void WriteBool(int index, const std::string& key, bool value);
  // Written raw, without quoting.
  void WriteStr(int index, const std::string& key, const std::string& value);

 private:
  TCustomFastIniFile* writeIni_ = nullptr;
};
