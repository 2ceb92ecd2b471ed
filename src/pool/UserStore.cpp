/*
 * Maps a key path to one INI file under the user's configuration folder, and reads and writes its
 * values as text. Every operation builds a new TFastMemIniFile from the file, so nothing is kept
 * between calls. A write sets one value and saves the whole file. DeleteValue and EraseSection
 * instead copy every section into a Snapshot, drop what goes and write the rest back through
 * SaveSnapshot. Integers and booleans are stored as decimal text and parsed here by ParseInt.
 */
#include "pool/UserStore.h"

#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "pool/Assert.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

namespace vl {

namespace {

// Splits at either separator and drops empty parts, so "\\kestro//Vellumark\\" gives {"kestro",
// "Vellumark"}; part is cleared after each move because a moved-from string need not be empty.
std::vector<std::string> SplitKeyPath(const std::string& keyPath) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : keyPath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::filesystem::path ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only as an absolute path; a relative or empty value falls through to
  // HOME, and with no usable HOME the temporary folder is used.
  if (xdg != nullptr && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".config";
  return std::filesystem::temp_directory_path() / ".config";
}

// Names and values go into a line-based file: a line break would split an entry or forge a section.
void CheckName(const std::string& section, const std::string& name) {
  // The section may be empty (the key itself) but must not hold ']', which would close its header
  // line early.
  VL_ASSERT(section.find_first_of("\r\n]") == std::string::npos, "UserStore: bad section name");
  // A value name must be non-empty and free of '=', since the first '=' on a line separates name
  // from value.
  VL_ASSERT(!name.empty() && name.find_first_of("\r\n=") == std::string::npos, "UserStore: bad value name");
}

std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

// Accepts leading blanks, one sign, decimal digits and trailing blanks; anything else, or no text
// after the sign, gives false. Stopping once v passes 2^40 keeps v*10 far from long long overflow,
// and ReadInteger narrows the rest to int.
bool ParseInt(const std::string& text, long long& out) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' || c == '\t') break;
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 1LL << 40) return false;
  }
  for (; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\t') return false;
  out = negative ? -v : v;
  return true;
}

// One whole-file snapshot: sections in order, each with its name=value pairs in order.
struct Snapshot {
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
};

// Splits each line at its first '=', so a value may itself contain '='; lines without '=' are
// skipped.
Snapshot TakeSnapshot(const TFastMemIniFile& ini) {
  Snapshot s;
  std::vector<std::string> names;
  ini.ReadSections(names);
  for (const std::string& section : names) {
    std::vector<std::string> lines;
    ini.ReadSectionValues(section, lines);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : lines) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    s.sections.emplace_back(section, std::move(entries));
  }
  return s;
}

// Creates the file's folders first, since a new key's file may lie several folders deep;
// create_directories reports through ec instead of raising.
void Save(const std::filesystem::path& file, TFastMemIniFile& ini) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  ini.UpdateFile();
}

// Writes Snapshot as the whole file.
void SaveSnapshot(const std::filesystem::path& file, const Snapshot& s) {
  TFastMemIniFile ini(file.string());
  // Clear drops what the constructor read, so only the snapshot is written; a section left without
  // entries is not written and so leaves the file.
  ini.Clear();
  for (const auto& [section, entries] : s.sections) {
    if (entries.empty()) continue;
    for (const auto& [name, value] : entries) ini.WriteString(section, name, value);
  }
  Save(file, ini);
}

bool SameName(const std::string& a, const std::string& b) {
  return IniSameName(a, b);
}

// Compares without case: with root "A", the sections "a", "A\\B" and "A/B" match but "AB" does
// not; an empty root matches every section.
bool IsAtOrBelow(const std::string& section, const std::string& root) {
  if (root.empty()) return true;
  if (section.size() < root.size()) return false;
  if (!SameName(section.substr(0, root.size()), root)) return false;
  return section.size() == root.size() || section[root.size()] == '\\' || section[root.size()] == '/';
}

}  // namespace

UserStore::UserStore(const std::string& keyPath) : file_(FileForKey(keyPath)) {}

std::filesystem::path UserStore::FileForKey(const std::string& keyPath) {
  std::vector<std::string> parts = SplitKeyPath(keyPath);
  // Only one leading "Software" is dropped, in any case, and "Software" alone leaves no parts and
  // fails the assertion. "." and ".." are refused so no part climbs out of ConfigHome:
  // "Software\\kestro\\Vellumark" gives ConfigHome/kestro/Vellumark.ini.
  if (!parts.empty() && SameName(parts.front(), "Software")) parts.erase(parts.begin());
  VL_ASSERT(!parts.empty(), "UserStore: empty key path");
  std::filesystem::path file = ConfigHome();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    VL_ASSERT(parts[i] != "." && parts[i] != "..", "UserStore: bad key path");
    file /= parts[i];
  }
  VL_ASSERT(parts.back() != "." && parts.back() != "..", "UserStore: bad key path");
  file /= parts.back() + ".ini";
  return file;
}

std::string UserStore::ReadString(const std::string& section, const std::string& name,
                                  const std::string& def) const {
  TFastMemIniFile ini(file_.string());
  if (!ini.ValueExists(section, name)) return def;
  return ini.ReadString(section, name, def);
}

void UserStore::WriteString(const std::string& section, const std::string& name, const std::string& value) {
  CheckName(section, name);
  // The file is read again right before the change, so values another store wrote since then are
  // kept when the whole file is written back.
  TFastMemIniFile ini(file_.string());
  ini.WriteString(section, name, OneLine(value));
  Save(file_, ini);
}

int UserStore::ReadInteger(const std::string& section, const std::string& name, int def) const {
  long long v = 0;
  // Reading with "" as default makes a missing value fail ParseInt and give def; "3000000000"
  // parses but lies above 2147483647, so it gives def too.
  if (!ParseInt(ReadString(section, name, ""), v)) return def;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

void UserStore::WriteInteger(const std::string& section, const std::string& name, int value) {
  WriteString(section, name, std::to_string(value));
}

bool UserStore::ReadBool(const std::string& section, const std::string& name, bool def) const {
  long long v = 0;
  // Any whole number but 0 is true ("2", "-1"); text such as "true" does not parse and gives def.
  if (!ParseInt(ReadString(section, name, ""), v)) return def;
  return v != 0;
}

void UserStore::WriteBool(const std::string& section, const std::string& name, bool value) {
  WriteString(section, name, value ? "1" : "0");
}

bool UserStore::ValueExists(const std::string& section, const std::string& name) const {
  TFastMemIniFile ini(file_.string());
  return ini.ValueExists(section, name);
}

bool UserStore::SectionExists(const std::string& section) const {
  TFastMemIniFile ini(file_.string());
  return ini.SectionExists(section);
}

void UserStore::DeleteValue(const std::string& section, const std::string& name) {
  TFastMemIniFile ini(file_.string());
  // A missing value leaves the file untouched; otherwise every entry of that name, in every
  // section of that name, is removed before the file is rebuilt.
  if (!ini.ValueExists(section, name)) return;
  Snapshot s = TakeSnapshot(ini);
  for (auto& [sectionName, entries] : s.sections) {
    if (!SameName(sectionName, section)) continue;
    for (size_t i = 0; i < entries.size();) {
      if (SameName(entries[i].first, name))
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
  }
  SaveSnapshot(file_, s);
}

void UserStore::EraseSection(const std::string& section) {
  TFastMemIniFile ini(file_.string());
  Snapshot s = TakeSnapshot(ini);
  size_t before = s.sections.size();
  std::erase_if(s.sections, [&](const auto& entry) {
    // "" is the key itself: only its own values go, not the subkeys below it.
    return section.empty() ? entry.first.empty() : IsAtOrBelow(entry.first, section);
  });
  if (s.sections.size() != before) SaveSnapshot(file_, s);
}

std::vector<std::string> UserStore::SectionNames() const {
  TFastMemIniFile ini(file_.string());
  std::vector<std::string> names;
  ini.ReadSections(names);
  return names;
}

std::vector<std::string> UserStore::ValueNames(const std::string& section) const {
  TFastMemIniFile ini(file_.string());
  std::vector<std::string> names;
  if (ini.SectionExists(section)) ini.ReadSection(section, names);
  return names;
}

}  // namespace vl
