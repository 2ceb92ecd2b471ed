/*
 * Root-only helpers that make a shared folder and hand paths or links to another user through
 * chmod and lchown, asserting each step.
 */
#include "ForeignLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace vl::test {

std::string ForeignLinksSkipReason() {
  return ::geteuid() == 0 ? std::string() : "giving a link to another user needs root";
}

void MakeSharedFolder(const fs::path& folder) {
  fs::create_directories(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 01777), 0) << folder;
}

void GiveTo(const fs::path& path, uid_t owner) {
  // lchown changes the link itself, and a group of -1 leaves the group as it was.
  ASSERT_EQ(::lchown(path.c_str(), owner, static_cast<gid_t>(-1)), 0) << path;
}

void PlantForeignLink(const fs::path& target, const fs::path& link) {
  fs::create_symlink(target, link);
  GiveTo(link, kOtherUser);
}

}  // namespace vl::test
