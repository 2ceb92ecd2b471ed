#pragma once
// File names that must fit the file system's limit on one name's length (255 bytes on most), made
// from names the user chose, which may be longer.

#include <cstddef>
#include <filesystem>
#include <string>

namespace vl {

// name as it is when it has at most limit bytes; else cut there, never inside a UTF-8 character, and
// ended by "~" and a short hash of the whole name, so two long names that start alike stay apart and
// the same name gives the same result in every run.
std::string FittedName(const std::string& name, std::size_t limit);

// The longest name the file system takes in folder (NAME_MAX when it does not say).
std::size_t FileNameLimit(const std::filesystem::path& folder);

}  // namespace vl
