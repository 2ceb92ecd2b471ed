#pragma once
// Base of the read-only installation settings objects: each names its settings file through
// GetFileName and reads it value by value. Every read opens the file anew (see ProfileFile.h), so
// getters that read on each call see edits made while the program runs; a missing file or value
// gives the caller's default.
//
// C++ calls no override from a base constructor, so each derived class calls its own Load at the
// end of its constructor.

#include <string>

class TConfig {
 public:
  TConfig() = default;
  virtual ~TConfig() = default;
  TConfig(const TConfig&) = delete;
  TConfig& operator=(const TConfig&) = delete;

  virtual std::string GetFileName() const { return "-"; }
  virtual void Load() {}
  virtual void Save() {}

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // Whole numbers by the INI class's rules (decimal, "$"/"0x" hexadecimal); other text gives Def.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // The integer rule: non-zero is true; text that is no number gives Def.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
};
