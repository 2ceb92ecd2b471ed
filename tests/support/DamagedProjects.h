#pragma once
// Project files damaged so that no project can be read from them (tests/data/damagedprojects), with
// what the message about each must say is wrong. Every program that opens a project meets them.

#include <filesystem>
#include <string>
#include <vector>

#include "TestEnvironment.h"

namespace vl::test {

struct DamagedProject {
  const char* file;
  const char* problem;
};

inline const std::vector<DamagedProject>& DamagedProjects() {
  static const std::vector<DamagedProject> cases = {
      {"NoKind.VLP", "slide 2 has no kind"},
      {"UnknownKind.VLP", "slide 1 is of the kind \"99\", which no slide has"},
      {"UninitialisedKind.VLP", "slide 1 is of the kind \"0\", which no slide has"},
      {"RetiredKind.VLP", "slide 1 is of the kind \"3\", which no slide has"},
      {"WordKind.VLP", "slide 1 is of the kind \"Frame\", which no slide has"},
      // A title of 65600 characters, beyond the 64 KiB any entry may hold.
      {"LongTitle.VLP",
       "the entry \"Signature\" of the section \"Nodes0\" is 65602 bytes long, more than the 65536 an entry "
       "may hold"},
  };
  return cases;
}

inline std::filesystem::path DamagedProjectFile(const std::string& name) {
  return DataDir() / "damagedprojects" / name;
}

// The texts of a fault of the program, which a damaged file must never get.
inline bool SaysProgramError(const std::string& message) {
  return message.find("Possible program error") != std::string::npos ||
         message.find("invalid state") != std::string::npos ||
         message.find("Terminating program") != std::string::npos;
}

}  // namespace vl::test
