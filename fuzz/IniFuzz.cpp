// Feeds arbitrary bytes to the INI parser as a file's content, then checks what must hold for any
// input: the section list is sorted, every listed section and entry is found again, writing back is
// a fixed point (the written text parses to the same text), and writes read back as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TFastMemIniFile ini("");
  ini.SetText(text);
  const std::string written = ini.GetText();

  TFastMemIniFile again("");
  again.SetText(written);
  Require(again.GetText() == written);

  std::vector<std::string> sections;
  ini.ReadSections(sections);
  for (size_t i = 1; i < sections.size(); ++i) Require(IniCompareNames(sections[i - 1], sections[i]) <= 0);

  std::vector<std::string> names;
  for (size_t i = 0; i < sections.size() && i < 64; ++i) {
    const std::string& section = sections[i];
    Require(ini.SectionExists(section));
    ini.ReadSection(section, names);
    for (size_t k = 0; k < names.size() && k < 64; ++k) {
      Require(ini.ValueExists(section, names[k]));
      ini.ReadString(section, names[k], "");
      ini.ReadInteger(section, names[k], 0);
      ini.ReadBool(section, names[k], false);
      ini.ReadFloat(section, names[k], 0);
      ini.ReadDate(section, names[k], 0);
      ini.ReadTime(section, names[k], 0);
      ini.ReadDateTime(section, names[k], 0);
    }
  }

  // Writes through names taken from the input: accepted ones read back exactly, refused ones (line
  // breaks or NUL) leave the content alone.
  const size_t third = size / 3;
  const std::string section = text.substr(0, third);
  const std::string ident = text.substr(third, third);
  const std::string value = text.substr(2 * third);
  const std::string before = ini.GetText();
  try {
    ini.WriteString(section, ident, value);
    if (ident.find('=') == std::string::npos) Require(ini.ReadString(section, ident, value + "?") == value);
    // A written line whose name begins with ";" reads back as a comment, one that begins with "["
    // (and whose value ends with "]") as a section header; any other write survives a reload.
    TFastMemIniFile reread("");
    reread.SetText(ini.GetText());
    Require(reread.GetText() == ini.GetText() || ident[0] == ';' || ident[0] == '[');
  } catch (const Exception&) {
    Require(text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos);
    Require(ini.GetText() == before);
  }
  return 0;
}
