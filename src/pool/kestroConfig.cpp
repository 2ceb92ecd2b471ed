/*
 * Every read goes to the file named by the derived class's GetFileName through the profile-file
 * functions, so nothing is cached; ReadInteger and ReadBool use ProfileFileReader's parsing.
 */
#include "pool/kestroConfig.h"

#include "pool/ProfileFile.h"

std::string TConfig::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  return vl::ReadProfileString(GetFileName(), section, key, def);
}

int TConfig::ReadInteger(const std::string& section, const std::string& key, int def) const {
  return vl::ProfileFileReader(GetFileName()).ReadInteger(section, key, def);
}

bool TConfig::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return vl::ProfileFileReader(GetFileName()).ReadBool(section, key, def);
}
