#pragma once
// Links another user planted in a shared folder, for the tests of writers that must not write through
// them. Giving a link to another user needs root (the suite runs as root); tests that need it skip
// with ForeignLinksSkipReason() otherwise.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vl::test {

// A user that is not this process's ("nobody").
constexpr uid_t kOtherUser = 65534;

// Why links of another user cannot be made here; "" when they can.
std::string ForeignLinksSkipReason();

// Makes folder (created when missing) sticky and writable by everyone, like /tmp.
void MakeSharedFolder(const std::filesystem::path& folder);

// Gives path (a link itself, never what it points at) to owner.
void GiveTo(const std::filesystem::path& path, uid_t owner);

// A link at `link` to `target`, owned by kOtherUser.
void PlantForeignLink(const std::filesystem::path& target, const std::filesystem::path& link);

}  // namespace vl::test
