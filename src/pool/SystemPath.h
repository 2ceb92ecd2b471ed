#pragma once
// Paths as the system reads them. The kernel follows a link before it takes the ".." after it, so
// "L/../x" with L a link to "real/deep/proj" names "real/deep/x", not the "x" beside L that folding the
// text would give. Whoever turns a path into another text that must name the same file, or asks whether
// two folders are one, does it here.

#include <filesystem>

namespace vl {

// The path made absolute from the working folder, without "." parts, each ".." taken after the links
// before it are followed, as the system does; the parts without a ".." after them keep their links as
// written. A path whose folders do not exist (yet) is folded as far as its text allows.
std::filesystem::path SystemAbsolutePath(const std::filesystem::path& path);

// Whether the two paths name one folder as the system finds them: the same text, or the same folder
// reached through links (or other mounts of it). Folders that do not exist are only equal as text.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vl
