#pragma once
// Reads single values from a settings file in the classic profile form, the way the installation
// settings ("Config.dat") are read: the file is opened anew on every call, so edits made while the
// program runs are seen at once.
//
// Rules: "[Section]" lines open a section; "name=value" lines inside it are entries; lines that
// start with ";" and lines without "=" are ignored. Section and value names compare without regard
// to ASCII case and with blanks around them ignored; the first matching section and, inside it, the
// first matching name win. Blanks around a value are trimmed and one pair of equal quotes (" or ')
// around it is removed. Results are cut to 2047 bytes. A missing or unreadable file, section or
// name gives the default.

#include <string>

#include "pool/FastIniFile.h"

namespace vl {

inline constexpr size_t kProfileValueLimit = 2047;

std::string ReadProfileString(const std::string& fileName, const std::string& section,
                              const std::string& name, const std::string& def);

// The typed readers of the INI class (integers, Booleans, numbers) on top of ReadProfileString, so
// both kinds of settings file convert text by the same rules. Read only: writers raise.
class ProfileFileReader : public TCustomFastIniFile {
 public:
  explicit ProfileFileReader(std::string fileName) : TCustomFastIniFile(std::move(fileName)) {}

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, std::vector<std::string>& strings) const override;
  void ReadSections(std::vector<std::string>& strings) const override;
  void ReadSectionValues(const std::string& section, std::vector<std::string>& strings) const override;
  void UpdateFile() override;
};

}  // namespace vl
