/*
 * Shortens over-long names with a hash tail, and asks the file system for its name-length limit.
 */
#include "pool/FittedName.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vl {

std::string FittedName(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same name gives the same hash in every run
  for (const unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char tail[16];
  std::snprintf(tail, sizeof tail, "~%08x", static_cast<unsigned>(hash));
  // The tail is nine bytes, so a limit of 255 keeps 246 bytes of the name; a limit of nine or less
  // keeps none.
  std::size_t cut = limit > std::strlen(tail) ? limit - std::strlen(tail) : 0;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut) + tail;
}

std::size_t FileNameLimit(const std::filesystem::path& folder) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? std::min<std::size_t>(static_cast<std::size_t>(limit), NAME_MAX) : NAME_MAX;
}

}  // namespace vl
