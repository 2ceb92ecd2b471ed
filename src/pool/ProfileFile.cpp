/*
 * Looks up one value in a profile-style settings file, scanning it line by line from the start on
 * each call. The lookup is exposed through the INI reader interface so the inherited typed readers
 * convert its text. The writers assert, and the listing calls return empty lists.
 */
#include "pool/ProfileFile.h"

#include <fstream>
#include <sstream>

#include "pool/Assert.h"
#include "pool/FastIniFile.h"

namespace vl {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
  return IniSameName(a, b);
}

// Strips one pair only when both ends hold the same quote mark: "a" becomes a, while "a' stays as
// it is.
std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string ReadProfileString(const std::string& fileName, const std::string& section,
                              const std::string& name, const std::string& def) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return def;
  const std::string wantSection = Trim(section);
  const std::string wantName = Trim(name);
  bool inSection = false;
  bool sectionSeen = false;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    // These three leading bytes are dropped from any line that starts with them, not only the
    // first line, and the rest is trimmed again.
    if (t.size() >= 3 && static_cast<unsigned char>(t[0]) == 0xEF &&
        static_cast<unsigned char>(t[1]) == 0xBB && static_cast<unsigned char>(t[2]) == 0xBF)
      t = Trim(t.substr(3));
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      // A header after the matching section ends the search, so a name found only in a later
      // section of the same name gives the default.
      if (inSection) break;  // only the first matching section is searched
      size_t close = t.find(']');
      // Without a closing bracket, the rest of the line is the section name.
      std::string sectionName = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      inSection = !sectionSeen && SameName(sectionName, wantSection);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // The name ends at the first '=', so a=b=c gives the value b=c.
    if (!SameName(Trim(t.substr(0, eq)), wantName)) continue;
    std::string value = Unquote(Trim(t.substr(eq + 1)));
    if (value.size() > kProfileValueLimit) value.resize(kProfileValueLimit);
    return value;
  }
  return def;
}

std::string ProfileFileReader::ReadString(const std::string& section, const std::string& ident,
                                          const std::string& def) const {
  return ReadProfileString(FileName, section, ident, def);
}

void ProfileFileReader::WriteString(const std::string&, const std::string&, const std::string&) {
  VL_ASSERT(false, "ProfileFileReader is read only");
}

// The listing members return empty lists rather than reading the file.
void ProfileFileReader::ReadSection(const std::string&, std::vector<std::string>& strings) const {
  strings.clear();
}

void ProfileFileReader::ReadSections(std::vector<std::string>& strings) const {
  strings.clear();
}

void ProfileFileReader::ReadSectionValues(const std::string&, std::vector<std::string>& strings) const {
  strings.clear();
}

void ProfileFileReader::UpdateFile() {
  VL_ASSERT(false, "ProfileFileReader is read only");
}

}  // namespace vl
