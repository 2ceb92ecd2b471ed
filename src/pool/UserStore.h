#pragma once
// The per-user settings store: a key path such as "Software\\kestro\\Vellumark" names one INI file
// under the user's configuration folder ($XDG_CONFIG_HOME, else $HOME/.config); the leading
// "Software" is dropped and the last part becomes the file name ("kestro/Vellumark.ini").
// Each subkey below the key is one section, named by the subkey path as the caller writes it
// ("Layout\\Main"); the key itself is the section "". Values are text.
//
// Every change is written through at once (atomic replace), and the file is read anew before each
// read and each change, so two stores on one file never lose each other's writes. Names compare
// without regard to ASCII case. A file that cannot be read behaves as empty; a file that cannot be
// written raises EFCreateError naming it.

#include <filesystem>
#include <string>
#include <vector>

namespace vl {

class UserStore {
 public:
  // KeyPath uses "\\" or "/" between parts.
  explicit UserStore(const std::string& keyPath);

  // The file that holds the values of KeyPath.
  static std::filesystem::path FileForKey(const std::string& keyPath);
  const std::filesystem::path& FileName() const { return file_; }

  std::string ReadString(const std::string& section, const std::string& name, const std::string& def) const;
  void WriteString(const std::string& section, const std::string& name, const std::string& value);
  // A missing value or one that is not a whole number in range gives Def.
  int ReadInteger(const std::string& section, const std::string& name, int def) const;
  void WriteInteger(const std::string& section, const std::string& name, int value);
  // Stored as "1"/"0"; any whole number other than 0 reads as true, other text gives Def.
  bool ReadBool(const std::string& section, const std::string& name, bool def) const;
  void WriteBool(const std::string& section, const std::string& name, bool value);

  bool ValueExists(const std::string& section, const std::string& name) const;
  bool SectionExists(const std::string& section) const;
  // Removing what does not exist is no fault.
  void DeleteValue(const std::string& section, const std::string& name);
  // Removes the section and every section below it ("A" takes "A\\B" along), as deleting a key does;
  // "" removes only the key's own values.
  void EraseSection(const std::string& section);

  // All sections in file order.
  std::vector<std::string> SectionNames() const;
  // The value names of one section in file order (empty when the section does not exist).
  std::vector<std::string> ValueNames(const std::string& section) const;

 private:
  std::filesystem::path file_;
};

}  // namespace vl
